// kelvarin_makedb OUTPUT [--clients N --groups N --coupons N]
// Builds the service's database: the demo data, or a generated large data
// set of the given size.
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include "SchemaBuilder.h"

namespace {

// The largest sizes asked for: beyond them a build runs for hours and fills
// the disk, which is never what a typed number meant.
constexpr std::int64_t MaxClients = 10'000'000;
constexpr std::int64_t MaxGroups = 1'000'000;
constexpr std::int64_t MaxCouponsPerClient = 10'000;
constexpr std::int64_t MaxCoupons = 100'000'000;

std::int64_t SizeOption(const std::string& Option, const char* Text, std::int64_t Max) {
  const std::string Value = Text ? Text : "";
  std::int64_t Number = 0;
  const auto [End, Error] = std::from_chars(Value.data(), Value.data() + Value.size(), Number);
  if (Value.empty() || Error != std::errc() || End != Value.data() + Value.size() || Number < 1 || Number > Max)
    throw std::invalid_argument(Option + " takes a whole number from 1 to " + std::to_string(Max) + ", not \"" +
                                Value + "\"");
  return Number;
}

}  // namespace

int main(int Argc, char** Argv) {
  try {
    if (Argc < 2) throw std::invalid_argument("usage: kelvarin_makedb OUTPUT [--clients N --groups N --coupons N]");
    std::optional<TLargeDataSize> Size;
    for (int I = 2; I < Argc; I += 2) {
      const std::string Option = Argv[I];
      const char* Value = I + 1 < Argc ? Argv[I + 1] : nullptr;
      if (!Size) Size = TLargeDataSize{1000, 50, 20};
      if (Option == "--clients") Size->Clients = SizeOption(Option, Value, MaxClients);
      else if (Option == "--groups") Size->Groups = SizeOption(Option, Value, MaxGroups);
      else if (Option == "--coupons") Size->CouponsPerClient = SizeOption(Option, Value, MaxCouponsPerClient);
      else throw std::invalid_argument("unknown option " + Option);
    }
    if (Size && Size->Clients * Size->CouponsPerClient > MaxCoupons)
      throw std::invalid_argument("--clients " + std::to_string(Size->Clients) + " with --coupons " +
                                  std::to_string(Size->CouponsPerClient) + " makes more than " +
                                  std::to_string(MaxCoupons) + " coupons");
    BuildKelvarinDatabase(Argv[1], KELVARIN_SCHEMA_DIR, Size);
    return EXIT_SUCCESS;
  } catch (const std::exception& E) {
    std::cerr << "kelvarin_makedb: " << E.what() << "\n";
    return EXIT_FAILURE;
  }
}
