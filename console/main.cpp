// The host program: loads the service module from its folder, lists what the
// module offers and answers the module's handshake.
//
//   console [--service NAME] [--answers FILE]
//
// --service asks the module about NAME instead of each service it lists;
// --answers names a file of answers to the module's message boxes, one a line.
#include <iostream>

#include "Console.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "vcl/UIHost.h"

namespace {

struct TOptions {
  String Service;
  String Answers;
};

TOptions ParseOptions(int argc, char** argv) {
  TOptions Options;
  for (int I = 1; I < argc; ++I) {
    String Arg = argv[I];
    if ((Arg == "--service" || Arg == "--answers") && I + 1 < argc)
      (Arg == "--service" ? Options.Service : Options.Answers) = argv[++I];
    else
      throw Exception("unknown argument \"" + Arg + "\"; usage: console [--service NAME] [--answers FILE]");
  }
  return Options;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    TOptions Options = ParseOptions(argc, argv);
    TTerminalUIHost Host(std::cout, Options.Answers);
    TConsole Console(ExtractFilePath(HostExecutableName()), Host);

    TServiceModule& Module = Console.LoadModule("Kelvarin.dll");
    std::cout << "Module " << Module.Path() << "\n";
    std::vector<String> Names = Module.ServiceNames();
    if (!Options.Service.empty()) Names = {Options.Service};
    for (const String& Name : Names) Module.Describe(Name, std::cout);
    return 0;
  } catch (const Exception& E) {
    std::cerr << "console: " << E.Message() << "\n";
    return 1;
  }
}
