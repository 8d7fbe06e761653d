#include "exl/TextTable.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>

#include "TempFile.h"
#include "exl/WorkbookError.h"

namespace {

constexpr size_t InitialSlots = 1024;
// The stored texts go to the file in pieces of this size, and are read
// back in pieces of this size when read in order.
constexpr size_t PieceSize = 128 * 1024;
constexpr size_t CacheSize = 4096;
constexpr size_t LongestCached = 128;

size_t HashOf(std::string_view Text) { return std::hash<std::string_view>()(Text); }

// The bits of a hash kept per text: the top ones, as the index's slot
// comes from the bottom ones.
std::uint16_t TagOf(size_t Hash) { return static_cast<std::uint16_t>(Hash >> (8 * sizeof(size_t) - 16)); }

// Slots for Count texts: at most four fifths used, so probes stay short.
bool Crowded(size_t Count, size_t Slots) { return Count * 5 > Slots * 4; }

}  // namespace

TTextTable::TTextTable() : FSlots(InitialSlots), FCache(CacheSize) {}

TTextTable::~TTextTable() = default;

std::uint32_t TTextTable::Length(std::uint32_t Id) const {
  if (FLengths[Id] != LongText) return FLengths[Id];
  auto Found = std::lower_bound(FLongLengths.begin(), FLongLengths.end(), std::pair(Id, std::uint32_t(0)));
  return Found->second;
}

std::uint32_t TTextTable::Place(std::uint32_t Id) const {
  std::uint32_t From = Id - Id % GroupSize, Place = FGroupPlaces[Id / GroupSize];
  // A text is mostly read again, or after the one before it: the place found
  // last saves adding up the lengths of the group before it.
  if (FLastPlaced.first >= From && FLastPlaced.first <= Id) std::tie(From, Place) = FLastPlaced;
  for (; From < Id; ++From) Place += Length(From);
  FLastPlaced = {Id, Place};
  return Place;
}

std::string_view TTextTable::Stored(std::uint32_t Place, std::uint32_t Length, bool Onward) const {
  if (Place >= FTailPlace) return std::string_view(FTail.data() + (Place - FTailPlace), Length);
  if (Place >= FWindowPlace && Place - FWindowPlace + Length <= FWindow.size())
    return std::string_view(FWindow.data() + (Place - FWindowPlace), Length);
  // Texts read in order of their ids come in pieces; a text looked up on
  // its own is read alone.
  size_t Size = Onward ? std::max<size_t>(Length, std::min<size_t>(PieceSize, FTailPlace - Place)) : Length;
  FWindow.reserve(Size);  // exactly: a window grown by doubling would sit half idle
  FWindow.resize(Size);
  FWindowPlace = Place;
  FFile->ReadAt(Place, std::span(reinterpret_cast<Byte*>(FWindow.data()), Size));
  return std::string_view(FWindow.data(), Length);
}

String TTextTable::Text(std::uint32_t Id) const { return String(Stored(Place(Id), Length(Id), true)); }

void TTextTable::Remember(std::uint32_t Id, std::string_view Text, size_t Hash) const {
  if (Text.size() > LongestCached) return;
  TCached& Cached = FCache[Hash % CacheSize];
  Cached.Id = Id;
  Cached.Text.assign(Text);
}

bool TTextTable::Holds(std::uint32_t Id, std::string_view Text, size_t Hash) const {
  if (Length(Id) != Text.size()) return false;
  const TCached& Cached = FCache[Hash % CacheSize];
  if (Cached.Id == Id) return Cached.Text == Text;
  if (Stored(Place(Id), Length(Id), false) != Text) return false;
  Remember(Id, Text, Hash);
  return true;
}

void TTextTable::Add(std::string_view Text, size_t Hash) {
  if (Text.size() > UINT32_MAX - FEnd) throw EWorkbookError("The workbook holds more texts than it can keep");
  auto Size = static_cast<std::uint32_t>(Text.size());
  if (!FTail.empty() && FTail.size() + Size > PieceSize) {
    if (!FFile) FFile = std::make_unique<TTempFile>("the texts of the workbook");
    FFile->Write(std::span(reinterpret_cast<const Byte*>(FTail.data()), FTail.size()));
    FTail.clear();
    FTailPlace = FEnd;
  }
  auto Id = Count();
  if (Id % GroupSize == 0) FGroupPlaces.push_back(FEnd);
  FTags.push_back(TagOf(Hash));
  if (Size < LongText) {
    FLengths.push_back(static_cast<std::uint8_t>(Size));
  } else {
    FLengths.push_back(LongText);
    FLongLengths.emplace_back(Id, Size);
  }
  // Grown by doubling up to a piece and no further: a tail twice the size
  // of a piece would sit half idle.
  if (FTail.capacity() < FTail.size() + Size)
    FTail.reserve(std::max(FTail.size() + Size, std::min(PieceSize, 2 * FTail.capacity())));
  FTail.insert(FTail.end(), Text.begin(), Text.end());
  FEnd += Size;
}

// Hashes are not kept whole, so the texts are read back, in order, to place
// them. The old index goes before the new one is made, so the two are never
// held at once.
void TTextTable::Rehash(size_t Slots) {
  FSlots = std::vector<std::uint32_t>();
  FSlots.resize(Slots);
  size_t Mask = Slots - 1;
  std::uint32_t Place = 0;
  for (std::uint32_t Id = 0; Id < Count(); ++Id) {
    std::uint32_t Length = this->Length(Id);
    size_t Slot = HashOf(Stored(Place, Length, true)) & Mask;
    Place += Length;
    while (FSlots[Slot]) Slot = (Slot + 1) & Mask;
    FSlots[Slot] = Id + 1;
  }
}

void TTextTable::Reserve(std::uint32_t Count) {
  size_t Slots = std::max(FSlots.size(), InitialSlots);
  while (Crowded(Count, Slots)) Slots *= 2;
  if (Slots != FSlots.size()) Rehash(Slots);
}

void TTextTable::DropIndex() { FSlots = std::vector<std::uint32_t>(); }

std::uint32_t TTextTable::Intern(std::string_view Text) {
  if (FSlots.empty()) Reserve(Count());
  size_t Mask = FSlots.size() - 1;
  size_t Hash = HashOf(Text);
  std::uint16_t Tag = TagOf(Hash);
  size_t Slot = Hash & Mask;
  for (; FSlots[Slot]; Slot = (Slot + 1) & Mask) {
    std::uint32_t Id = FSlots[Slot] - 1;
    if (FTags[Id] == Tag && Holds(Id, Text, Hash)) return Id;
  }
  std::uint32_t Id = Count();
  Add(Text, Hash);
  FSlots[Slot] = Id + 1;
  Remember(Id, Text, Hash);
  if (Crowded(Count(), FSlots.size())) Rehash(FSlots.size() * 2);
  return Id;
}
