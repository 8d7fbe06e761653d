#pragma once
// The numbers a writer gives interned texts, by text id: a file's string
// table numbers texts in the order its rows show them. A writer mostly
// meets new texts in the order they were interned, so ids of a stretch
// map to numbers by one shift: such a stretch keeps only which of its ids
// were met, a bit each, and a stretch that breaks the pattern keeps a
// number per id.
#include <cstdint>
#include <memory>
#include <vector>

class TTextNumbers {
public:
  static constexpr std::uint32_t None = UINT32_MAX;

  // The number given to Id, or None.
  std::uint32_t Find(std::uint32_t Id) const;
  // Gives Id its number; Id has none yet.
  void Add(std::uint32_t Id, std::uint32_t Number);

private:
  static constexpr unsigned PageBits = 16;
  static constexpr std::uint32_t PageSize = std::uint32_t(1) << PageBits;
  struct TPage {
    std::int64_t Shift = 0;              // number - id, while Numbers is empty
    std::vector<std::uint64_t> Met;      // a bit per id, while Numbers is empty
    std::vector<std::uint32_t> Numbers;  // per id, None for ids not met
  };
  static bool IsMet(const TPage& Page, std::uint32_t Slot) { return Page.Met[Slot / 64] >> (Slot % 64) & 1; }
  static void Spread(TPage& Page, std::uint32_t First);

  std::vector<std::unique_ptr<TPage>> FPages;
};
