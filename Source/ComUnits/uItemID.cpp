#include "uItemID.h"

#include <algorithm>
#include <array>
#include <utility>

#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomresources.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "rtl/FormatSettings.h"
#include "rtl/Strings.h"
#include "vcl/UIHost.h"

// ---- TDBItem ----

TDBItem::TDBItem(double ID, const String& Name) : IsIDName(true), Name(Name) {
  // The bounds 0 to 0 make an array of exactly one element.
  Keys = VarArrayCreate(0, 0);
  Keys[0] = ID;
}

TDBItem::TDBItem(Variant mas) : Keys(std::move(mas)) {
  if (!VarIsArray(Keys)) ShowMessage("TDBItem.Create(const mas: Variant): \r mas is not an array");
}

TDBItem::TDBItem(Variant mas, const String& Name) : TDBItem(std::move(mas)) { this->Name = Name; }

String TDBItem::GetFullText() const {
  String Text;
  if (VarIsArray(Keys)) {
    // Keys 5 and 7 with the name Main give "[5 7 ] Main"; the blank after the last key stays.
    for (Integer i = VarArrayLowBound(Keys, 1); i <= VarArrayHighBound(Keys, 1); ++i)
      Text += VarToStr(Keys[i]) + ' ';
  } else {
    Text = VarToStr(Keys);
  }
  return Format("[%s] %s", {Text, Name});
}

String TDBItem::GetDisplayText() const {
  if (!DisplayText.empty()) return DisplayText;
  if (IsIDName) return Format("[%s] %s", {FloatToStr(GetID()), Name});
  return Name;
}

double TDBItem::GetID() const {
  if (VarIsEmpty(Keys)) throw Exception("TDBItem.GetID: \rVarIsEmpty");
  if (!VarIsArray(Keys)) throw Exception("TDBItem.GetID: Param is not array");
  if (VarArrayHighBound(Keys, 1) < 0) throw Exception("TDBItem.GetID: no elements in array");
  return Keys[0].AsDouble();
}

// ---- TDBItemList ----

TDBItemList::TDBItemList() = default;

TDBItemList::~TDBItemList() {
  Items.Clear();
  CurrentItem.reset();
}

bool TDBItemList::Add(TDBItem* Item) {
  // In TDBItemListEx this call also records the key, so it must run once per item: asking IsExists
  // separately beforehand would make Add refuse the item.
  if (IsExists(Item)) return false;
  Items.Add(Item);
  Item->Owner = this;
  return true;
}

void TDBItemList::Clear() {
  Items.Clear();
  IsAll = false;
}

bool TDBItemList::IsExists(const TDBItem* Item) {
  for (Integer i = 0; i < Count(); ++i)
    if (this->Item(i)->Keys == Item->Keys) return true;
  return false;
}

String TDBItemList::GetsParamList(Integer ind) const {
  // FloatToStr follows the decimal separator, and a comma there would look like the list's own:
  // 1.5 and 2 must give "1.5,2", not "1,5,2".
  TDecimalSeparatorGuard Separator('.');
  String S;
  for (Integer i = 0; i < Count(); ++i) {
    const Variant& Keys = Item(i)->Keys;
    Assert(VarIsArray(Keys), "TDBItemList.GetsParamList: Param is not VarArray");
    Assert(ind >= 0 && ind <= VarArrayHighBound(Keys, 1),
           "TDBItemList.GetsParamList: Incorrect index ind = " + IntToStr(ind) + "\r\n");
    const Variant& Key = Keys[ind];
    S += (VarIsStr(Key) ? Key.AsString() : FloatToStr(Key.AsDouble())) + ',';
  }
  // Drops the comma after the last key; an empty list has none and answers an empty text.
  if (!S.empty()) S.pop_back();
  return S;
}

String TDBItemList::GetAllText() const { return TranslateAplText(rstrAll); }

// ---- TCardinalList ----

namespace {

// Where Value is or belongs among Count ascending values.
Integer PositionOf(const Cardinal* Values, size_t Count, Cardinal Value, bool& Found) {
  const Cardinal* At = std::lower_bound(Values, Values + Count, Value);
  Found = At != Values + Count && *At == Value;
  return static_cast<Integer>(At - Values);
}

}  // namespace

bool TCardinalList::Find(Cardinal Value, Integer& Index) const {
  bool InSettled, InRecent;
  Index = PositionOf(FItems.data(), SettledCount(), Value, InSettled) +
          PositionOf(FRecent.data(), FRecent.size(), Value, InRecent);
  return InSettled || InRecent;
}

Integer TCardinalList::Add(Cardinal Value, bool& Found) {
  Integer Index;
  Found = Find(Value, Index);
  if (!Found) {
    if (FCount == Capacity()) Grow();
    bool Known;
    FRecent.insert(FRecent.begin() + PositionOf(FRecent.data(), FRecent.size(), Value, Known), Value);
    ++FCount;
    if (FRecent.size() == RecentLimit) Settle();
  }
  return Index;
}

void TCardinalList::Settle() const {
  // Merged from the back, into the room the capacity keeps after the settled values.
  size_t Settled = SettledCount(), Recent = FRecent.size();
  while (Recent > 0) {
    if (Settled > 0 && FItems[Settled - 1] > FRecent[Recent - 1]) {
      FItems[Settled + Recent - 1] = FItems[Settled - 1];
      --Settled;
    } else {
      FItems[Settled + Recent - 1] = FRecent[Recent - 1];
      --Recent;
    }
  }
  FRecent.clear();
}

void TCardinalList::Clear() {
  FCount = 0;
  FRecent.clear();
  if (Capacity() != 0) SetCapacity(0);
}

Cardinal TCardinalList::Items(Integer Index) const {
  if (Index < 0 || Index >= FCount)
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  Settle();
  return FItems[Index];
}

void TCardinalList::Grow() {
  const Integer Old = Capacity();
  // Starting from 0 the capacity runs 4, 8, 12, 28, 44, 60, 76, 95; the last step adds 76 / 4 =
  // 19.
  const Integer Delta = Old > 64 ? Old / 4 : Old > 8 ? 16 : 4;
  SetCapacity(Old + Delta);
}

void TCardinalList::SetCapacity(Integer NewCapacity) {
  // The vector's size serves as the capacity, so slots from FCount on exist but hold no list
  // values.
  FItems.resize(NewCapacity);
  FItems.shrink_to_fit();
}

// ---- TDBItemListEx ----

namespace {

constexpr std::array<Cardinal, 256> MakeCrcTable() {
  std::array<Cardinal, 256> Table{};
  for (Cardinal n = 0; n < 256; ++n) {
    Cardinal c = n;
    // Eight shifts work out the effect of one whole byte in advance, so KeyHash needs a single
    // lookup per byte.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    Table[n] = c;
  }
  return Table;
}

constexpr std::array<Cardinal, 256> CrcTable = MakeCrcTable();

}  // namespace

Cardinal KeyHash(const Variant& Keys) {
  Cardinal Hash = 0xFFFFFFFFu;
  for (Integer i = VarArrayLowBound(Keys, 1); i <= VarArrayHighBound(Keys, 1); ++i)
    VarVisitRawBytes(Keys[i], [&Hash](const Byte* Data, size_t Size) {
      for (size_t k = 0; k < Size; ++k) Hash = CrcTable[(Hash ^ Data[k]) & 0xFF] ^ (Hash >> 8);
    });
  return Hash;
}

void TDBItemListEx::Clear() {
  TDBItemList::Clear();
  Hashes.Clear();
  FKeys = {};
  FKeyHashes = {};
}

bool TDBItemListEx::IsExists(const TDBItem* Item) {
  const Cardinal Hash = KeyHash(Item->Keys);
  bool Found;
  Hashes.Add(Hash, Found);
  // Different keys may share a hash: only an equal key is a duplicate.
  if (Found)
    for (auto It = FKeyHashes.begin(); (It = std::find(It, FKeyHashes.end(), Hash)) != FKeyHashes.end(); ++It)
      if (FKeys[It - FKeyHashes.begin()] == Item->Keys) return true;
  FKeys.push_back(Item->Keys);
  FKeyHashes.push_back(Hash);
  return false;
}
