#include "exl/TextTable.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "TempFile.h"
#include "exl/WorkbookError.h"

namespace {

constexpr size_t InitialSlots = 1024;
// The stored texts go to the file in pieces of this size, and are read
// back in pieces of this size when read in order.
constexpr size_t PieceSize = 256 * 1024;
constexpr size_t CacheSize = 4096;
constexpr size_t LongestCached = 128;

std::uint32_t HashOf(std::string_view Text) { return static_cast<std::uint32_t>(std::hash<std::string_view>()(Text)); }

// Slots for Count texts: at most three quarters used, so probes stay short.
bool Crowded(size_t Count, size_t Slots) { return Count * 4 > Slots * 3; }

}  // namespace

TTextTable::TTextTable() : FSlots(InitialSlots), FCache(CacheSize) {}

TTextTable::~TTextTable() = default;

std::uint32_t TTextTable::Length(std::uint32_t Id) const {
  std::uint32_t End = Id + 1 < FEntries.size() ? FEntries[Id + 1].Place : FEnd;
  return End - FEntries[Id].Place;
}

std::string_view TTextTable::Stored(std::uint32_t Place, std::uint32_t Length, bool Onward) const {
  if (Place >= FTailPlace) return std::string_view(FTail).substr(Place - FTailPlace, Length);
  if (Place >= FWindowPlace && Place - FWindowPlace + Length <= FWindow.size())
    return std::string_view(FWindow).substr(Place - FWindowPlace, Length);
  // Texts read in order of their ids come in pieces; a text looked up on
  // its own is read alone.
  size_t Size = Onward ? std::max<size_t>(Length, std::min<size_t>(PieceSize, FTailPlace - Place)) : Length;
  FWindow.resize(Size);
  FWindowPlace = Place;
  FFile->ReadAt(Place, std::span(reinterpret_cast<Byte*>(FWindow.data()), Size));
  return std::string_view(FWindow).substr(0, Length);
}

String TTextTable::Text(std::uint32_t Id) const { return String(Stored(FEntries[Id].Place, Length(Id), true)); }

void TTextTable::Remember(std::uint32_t Id, std::string_view Text) const {
  if (Text.size() > LongestCached) return;
  TCached& Cached = FCache[FEntries[Id].Hash % CacheSize];
  Cached.Id = Id;
  Cached.Text.assign(Text);
}

bool TTextTable::Holds(std::uint32_t Id, std::string_view Text) const {
  if (Length(Id) != Text.size()) return false;
  const TCached& Cached = FCache[FEntries[Id].Hash % CacheSize];
  if (Cached.Id == Id) return Cached.Text == Text;
  if (Stored(FEntries[Id].Place, Length(Id), false) != Text) return false;
  Remember(Id, Text);
  return true;
}

void TTextTable::Append(std::string_view Text) {
  if (Text.size() > UINT32_MAX - FEnd) throw EWorkbookError("The workbook holds more texts than it can keep");
  FTail.append(Text);
  FEnd += static_cast<std::uint32_t>(Text.size());
  if (FTail.size() < PieceSize) return;
  if (!FFile) FFile = std::make_unique<TTempFile>("the texts of the workbook");
  FFile->Write(std::span(reinterpret_cast<const Byte*>(FTail.data()), FTail.size()));
  FTail.clear();
  FTailPlace = FEnd;
}

void TTextTable::Rehash(size_t Slots) {
  std::vector<std::uint32_t> Table(Slots);
  size_t Mask = Slots - 1;
  for (std::uint32_t Old : FSlots) {
    if (!Old) continue;
    size_t Slot = FEntries[Old - 1].Hash & Mask;
    while (Table[Slot]) Slot = (Slot + 1) & Mask;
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
  for (; FSlots[Slot]; Slot = (Slot + 1) & Mask) {
    std::uint32_t Id = FSlots[Slot] - 1;
    if (FEntries[Id].Hash == Hash && Holds(Id, Text)) return Id;
  }
  auto Id = static_cast<std::uint32_t>(FEntries.size());
  std::uint32_t Place = FEnd;
  Append(Text);
  FEntries.push_back({Hash, Place});
  FSlots[Slot] = Id + 1;
  Remember(Id, Text);
  if (Crowded(FEntries.size(), FSlots.size())) Rehash(FSlots.size() * 2);
  return Id;
}
