/*
 * Finds an id's number through pages of 65536 ids, each made when the first of its ids is added. A
 * page starts as one shift with a bit per id; the first number off that shift makes Add spread it
 * into a list, and it stays one.
 */
#include "TextNumbers.h"

std::uint32_t TTextNumbers::Find(std::uint32_t Id) const {
  size_t Index = Id >> PageBits;
  if (Index >= FPages.size() || !FPages[Index]) return None;
  const TPage& Page = *FPages[Index];
  std::uint32_t Slot = Id & (PageSize - 1);
  if (!Page.Numbers.empty()) return Page.Numbers[Slot];
  return IsMet(Page, Slot) ? static_cast<std::uint32_t>(Id + Page.Shift) : None;
}

// From a shift and the ids met to a number per id.
void TTextNumbers::Spread(TPage& Page, std::uint32_t First) {
  Page.Numbers.assign(PageSize, None);
  for (std::uint32_t Slot = 0; Slot < PageSize; ++Slot)
    if (IsMet(Page, Slot)) Page.Numbers[Slot] = static_cast<std::uint32_t>(First + Slot + Page.Shift);
  Page.Met = {};
}

void TTextNumbers::Add(std::uint32_t Id, std::uint32_t Number) {
  size_t Index = Id >> PageBits;
  if (Index >= FPages.size()) FPages.resize(Index + 1);
  std::unique_ptr<TPage>& Page = FPages[Index];
  std::uint32_t Slot = Id & (PageSize - 1);
  // Signed, as a number may be below its id: id 70000 with number 5 gives -69995.
  std::int64_t Shift = std::int64_t(Number) - Id;
  if (!Page) {
    Page = std::make_unique<TPage>();
    Page->Shift = Shift;
    Page->Met.assign(PageSize / 64, 0);
  }
  // Spread before storing, while the ids met still follow the old shift.
  if (Page->Numbers.empty() && Shift != Page->Shift) Spread(*Page, Id - Slot);
  if (Page->Numbers.empty())
    Page->Met[Slot / 64] |= std::uint64_t(1) << (Slot % 64);
  else
    Page->Numbers[Slot] = Number;
}
