// The host program: loads the service module from its folder, lists what the
// module offers and answers the module's handshake.
//
//   console [--service NAME] [--answers FILE]
//   console --open [--service NAME] [--rights TEXT] [--script FILE|-] [--answers FILE]
//
// --service asks the module about NAME instead of each service it lists;
// --answers names a file of answers to the module's message boxes, one a line.
// --open opens the service form of NAME (default: the module's first
// service) with the access rights TEXT, shows it and runs commands on it:
// from FILE, from standard input for "-", or typed at a prompt when
// standard input is a terminal.
#include <unistd.h>

#include <fstream>
#include <iostream>

#include "Console.h"
#include "FormDriver.h"
#include "ScriptRunner.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "vcl/Forms.h"
#include "vcl/UIHost.h"

namespace {

struct TOptions {
  bool Open = false;
  String Service;
  String Answers;
  String Rights;
  String Script;
};

constexpr const char* Usage =
    "usage: console [--service NAME] [--answers FILE] | console --open [--service NAME] "
    "[--rights TEXT] [--script FILE|-] [--answers FILE]";

TOptions ParseOptions(int argc, char** argv) {
  TOptions Options;
  for (int I = 1; I < argc; ++I) {
    const String Arg = argv[I];
    String* Value = Arg == "--service"   ? &Options.Service
                    : Arg == "--answers" ? &Options.Answers
                    : Arg == "--rights"  ? &Options.Rights
                    : Arg == "--script"  ? &Options.Script
                                         : nullptr;
    if (Arg == "--open")
      Options.Open = true;
    else if (Value && I + 1 < argc)
      *Value = argv[++I];
    else
      throw Exception("unknown argument \"" + Arg + "\"; " + Usage);
  }
  if (!Options.Open && (!Options.Rights.empty() || !Options.Script.empty()))
    throw Exception(String("--rights and --script need --open; ") + Usage);
  return Options;
}

void Describe(TServiceModule& Module, const TOptions& Options) {
  std::cout << "Module " << Module.Path() << "\n";
  std::vector<String> Names = Module.ServiceNames();
  if (!Options.Service.empty()) Names = {Options.Service};
  for (const String& Name : Names) Module.Describe(Name, std::cout);
}

// Opens the service form and runs the script on it; answers the exit status.
int Open(TConsole& Console, TServiceModule& Module, TTerminalUIHost& Host,
         const TOptions& Options) {
  std::ifstream File;
  if (!Options.Script.empty() && Options.Script != "-") {
    File.open(Options.Script);
    if (!File) throw Exception("cannot read the script \"" + Options.Script + "\"");
  }
  std::istream& In = File.is_open() ? File : std::cin;
  const bool Interactive = Options.Script.empty() && ::isatty(STDIN_FILENO);
  // At the terminal a dialog without an answer waiting asks the person.
  if (Interactive) Host.SetTerminal(&std::cin);

  const String Name = Options.Service.empty() ? Module.ServiceNames().at(0) : Options.Service;
  TCustomForm* Form = Module.InitServiceForm(Name, Options.Rights, &Console.ServiceHost());
  if (!Form) throw Exception("the module opened no form for the service \"" + Name + "\"");
  TFormDriver Driver(*Form, std::cout);
  // A form that is still there when the run ends, however it ends, goes
  // with the console.
  struct TLeftForm {
    TFormDriver& Driver;
    ~TLeftForm() { Free(Driver.Form()); }
  } Left{Driver};
  HandleInput([Form] { Form->Show(); });
  return RunScript(In, Driver, Host, std::cout, std::cerr, Interactive);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    TOptions Options = ParseOptions(argc, argv);
    TTerminalUIHost Host(std::cout, Options.Answers);
    TConsole Console(ExtractFilePath(HostExecutableName()), Host);
    TServiceModule& Module = Console.LoadModule("Kelvarin.dll");
    if (!Options.Open) {
      Describe(Module, Options);
      return 0;
    }
    return Open(Console, Module, Host, Options);
  } catch (const Exception& E) {
    std::cerr << "console: " << E.Message() << "\n";
    return 1;
  }
}
