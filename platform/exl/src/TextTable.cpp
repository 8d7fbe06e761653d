#include "exl/TextTable.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "exl/WorkbookError.h"

namespace {

constexpr unsigned BlockBits = 20;
constexpr size_t BlockSize = size_t(1) << BlockBits;
constexpr size_t MaxBlocks = size_t(1) << (32 - BlockBits);
// A text's length goes before it: one byte below 128, else a marker byte
// and four bytes.
constexpr std::uint8_t LongLength = 0x80;

size_t LengthSize(size_t Length) { return Length < LongLength ? 1 : 1 + sizeof(std::uint32_t); }
constexpr size_t InitialSlots = 1024;

std::uint32_t HashOf(std::string_view Text) { return static_cast<std::uint32_t>(std::hash<std::string_view>()(Text)); }

// Slots for Count texts: at most three quarters used, so probes stay short.
bool Crowded(size_t Count, size_t Slots) { return Count * 4 > Slots * 3; }

}  // namespace

TTextTable::TTextTable() : FSlots(InitialSlots) {}

std::string_view TTextTable::Text(std::uint32_t Id) const {
  std::uint32_t Place = FPlaces[Id];
  const char* At = FBlocks[Place >> BlockBits].get() + (Place & (BlockSize - 1));
  std::uint32_t Length = static_cast<std::uint8_t>(*At);
  if (Length < LongLength) return std::string_view(At + 1, Length);
  std::memcpy(&Length, At + 1, sizeof Length);
  return std::string_view(At + 1 + sizeof Length, Length);
}

std::uint32_t TTextTable::Store(std::string_view Text) {
  size_t Need = LengthSize(Text.size()) + Text.size();
  if (FBlocks.empty() || FSize - FUsed < Need) {
    // A text longer than a block gets one of its own, so it starts at offset 0.
    if (FBlocks.size() == MaxBlocks || Text.size() > UINT32_MAX)
      throw EWorkbookError("The workbook holds more texts than it can keep");
    FSize = std::max(BlockSize, Need);
    FBlocks.push_back(std::make_unique<char[]>(FSize));
    FUsed = 0;
  }
  char* At = FBlocks.back().get() + FUsed;
  auto Length = static_cast<std::uint32_t>(Text.size());
  if (Length < LongLength) {
    *At++ = static_cast<char>(Length);
  } else {
    *At++ = static_cast<char>(LongLength);
    std::memcpy(At, &Length, sizeof Length);
    At += sizeof Length;
  }
  if (!Text.empty()) std::memcpy(At, Text.data(), Text.size());
  auto Place = static_cast<std::uint32_t>(((FBlocks.size() - 1) << BlockBits) | FUsed);
  FUsed += Need;
  return Place;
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
  size_t Slots = FSlots.size();
  while (Crowded(Count, Slots)) Slots *= 2;
  if (Slots != FSlots.size()) Rehash(Slots);
}

std::uint32_t TTextTable::Intern(std::string_view Text) {
  size_t Mask = FSlots.size() - 1;
  std::uint32_t Hash = HashOf(Text);
  size_t Slot = Hash & Mask;
  for (; FSlots[Slot].Id; Slot = (Slot + 1) & Mask)
    if (FSlots[Slot].Hash == Hash && this->Text(FSlots[Slot].Id - 1) == Text) return FSlots[Slot].Id - 1;
  auto Id = static_cast<std::uint32_t>(FPlaces.size());
  FPlaces.push_back(Store(Text));
  FSlots[Slot] = {Hash, Id + 1};
  if (Crowded(FPlaces.size(), FSlots.size())) Rehash(FSlots.size() * 2);
  return Id;
}
