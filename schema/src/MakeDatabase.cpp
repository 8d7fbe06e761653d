// kelvarin_makedb OUTPUT [--clients N --groups N --coupons N]
// Builds the service's database: the demo data, or a generated large data
// set of the given size.
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include "SchemaBuilder.h"

int main(int Argc, char** Argv) {
  try {
    if (Argc < 2) throw std::invalid_argument("usage: kelvarin_makedb OUTPUT [--clients N --groups N --coupons N]");
    std::optional<TLargeDataSize> Size;
    for (int I = 2; I < Argc; I += 2) {
      std::string Option = Argv[I];
      if (I + 1 >= Argc) throw std::invalid_argument(Option + " needs a number");
      std::int64_t Value = std::stoll(Argv[I + 1]);
      if (Value <= 0) throw std::invalid_argument(Option + " must be positive");
      if (!Size) Size = TLargeDataSize{1000, 50, 20};
      if (Option == "--clients") Size->Clients = Value;
      else if (Option == "--groups") Size->Groups = Value;
      else if (Option == "--coupons") Size->CouponsPerClient = Value;
      else throw std::invalid_argument("unknown option " + Option);
    }
    BuildKelvarinDatabase(Argv[1], KELVARIN_SCHEMA_DIR, Size);
    return EXIT_SUCCESS;
  } catch (const std::exception& E) {
    std::cerr << "kelvarin_makedb: " << E.what() << "\n";
    return EXIT_FAILURE;
  }
}
