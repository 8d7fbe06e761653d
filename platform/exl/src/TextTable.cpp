#include "exl/TextTable.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

constexpr size_t BlockSize = 256 * 1024;
constexpr size_t InitialSlots = 1024;

size_t HashOf(std::string_view Text) { return std::hash<std::string_view>()(Text); }

}  // namespace

TTextTable::TTextTable() : FSlots(InitialSlots) {}

std::string_view TTextTable::Store(std::string_view Text) {
  if (Text.size() > FBlockFree) {
    size_t Size = std::max(BlockSize, Text.size());
    FBlocks.push_back(std::make_unique<char[]>(Size));
    FBlockEnd = FBlocks.back().get();
    FBlockFree = Size;
  }
  char* Stored = FBlockEnd;
  if (!Text.empty()) std::memcpy(Stored, Text.data(), Text.size());
  FBlockEnd += Text.size();
  FBlockFree -= Text.size();
  return std::string_view(Stored, Text.size());
}

void TTextTable::Rehash(size_t Slots) {
  std::vector<TSlot> Table(Slots);
  size_t Mask = Slots - 1;
  for (const TSlot& Old : FSlots) {
    if (!Old.Id) continue;
    size_t Slot = Old.Hash & Mask;
    while (Table[Slot].Id) Slot = (Slot + 1) & Mask;
    Table[Slot] = Old;
  }
  FSlots = std::move(Table);
}

void TTextTable::Reserve(std::uint32_t Count) {
  FTexts.reserve(Count);
  size_t Slots = FSlots.size();
  while (Slots < size_t(Count) * 2) Slots *= 2;
  if (Slots != FSlots.size()) Rehash(Slots);
}

std::uint32_t TTextTable::Intern(std::string_view Text) {
  size_t Mask = FSlots.size() - 1;
  auto Hash = static_cast<std::uint32_t>(HashOf(Text));
  size_t Slot = Hash & Mask;
  for (; FSlots[Slot].Id; Slot = (Slot + 1) & Mask)
    if (FSlots[Slot].Hash == Hash && FTexts[FSlots[Slot].Id - 1] == Text) return FSlots[Slot].Id - 1;
  auto Id = static_cast<std::uint32_t>(FTexts.size());
  FTexts.push_back(Store(Text));
  FSlots[Slot] = {Hash, Id + 1};
  // Kept at most half full, so probes stay short.
  if (FTexts.size() * 2 > FSlots.size()) Rehash(FSlots.size() * 2);
  return Id;
}
