/*
 * Implements pointer and object lists, string lists with name=value and delimited text forms, and
 * collections whose items free themselves from their owner. TStrings builds its lookups and text
 * conversions on a few primitives such as Count, Strings, Insert and Delete; TStringList supplies
 * the storage and overrides the calls that must respect sorting or owned objects. A sorted
 * TStringList relies on its items being ordered by CompareStrings, because Find searches by
 * halving. Collection items register in their constructor and unregister in their destructor, so
 * deleting an item is what shrinks its collection. Bad indexes raise EListError through shared
 * checks.
 */
#include "rtl/Classes.h"

#include <algorithm>
#include <string>
#include <utility>

#include "rtl/Strings.h"

namespace {

[[noreturn]] void ListIndexError(Integer Index) {
  throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

void CheckListIndex(Integer Index, std::size_t Count) {
  if (Index < 0 || static_cast<std::size_t>(Index) >= Count) ListIndexError(Index);
}

// Unlike CheckListIndex, this accepts Index == Count, the position just after the last item: with
// 3 items, 0 to 3 pass here but only 0 to 2 pass there.
void CheckInsertIndex(Integer Index, std::size_t Count) {
  if (Index < 0 || static_cast<std::size_t>(Index) > Count) ListIndexError(Index);
}

// The text stops at a NUL, as the class library's character pointers did.
std::string_view UpToNul(const String& S) {
  // find answers npos when there is no NUL, and min turns that into the full length. The view
  // points into S, so S must outlive it.
  return std::string_view(S.data(), std::min(S.find('\0'), S.size()));
}

// Control characters such as tab, CR and LF count as blank too. The cast keeps bytes from 0x80 up,
// as in UTF-8 text, from comparing as negative and passing for blanks.
bool IsBlank(char C) { return static_cast<unsigned char>(C) <= ' '; }

String QuoteItem(const String& S, char Quote) {
  String Result(1, Quote);
  for (char C : S) {
    Result += C;
    // A quote inside the item is doubled so that ExtractQuoted can tell it from the closing one:
    // a"b becomes "a""b".
    if (C == Quote) Result += C;
  }
  Result += Quote;
  return Result;
}

String JoinDelimited(const TStrings& Strings, char Delimiter, char Quote) {
  const Integer Count = Strings.Count();
  // One empty item is written as a pair of quotes, since a bare empty result would read back as a
  // list with no items. Among several items an empty one needs no quotes: a,,b splits back into
  // three.
  if (Count == 1 && Strings.Strings(0).empty()) return String(2, Quote);
  String Result;
  for (Integer I = 0; I < Count; ++I) {
    const String S = Strings.Strings(I);
    const bool NeedsQuotes = std::any_of(
        S.begin(), S.end(), [&](char C) { return IsBlank(C) || C == Quote || C == Delimiter; });
    if (I > 0) Result += Delimiter;
    Result += NeedsQuotes ? QuoteItem(S, Quote) : S;
  }
  return Result;
}

// The quoted item starting at Text[Pos] (the opening quote); Pos moves past
// the closing quote, or to the end when the quote is not closed.
String ExtractQuoted(std::string_view Text, std::size_t& Pos, char Quote) {
  String Result;
  ++Pos;
  while (Pos < Text.size()) {
    const char C = Text[Pos++];
    if (C != Quote) {
      // A quote followed by another quote stands for one literal quote; a quote followed by
      // anything else closes the item, with Pos already past it.
      Result += C;
    } else if (Pos < Text.size() && Text[Pos] == Quote) {
      Result += Quote;
      ++Pos;
    } else {
      break;
    }
  }
  return Result;
}

// Blanks end an unquoted item just as the delimiter does, so "a b,c" gives three items. Blanks
// around items are dropped; those inside quotes are kept.
void SplitDelimited(TStrings& Strings, const String& Value, char Delimiter, char Quote) {
  const std::string_view Text = UpToNul(Value);
  const auto SkipBlanks = [&](std::size_t& Pos) {
    while (Pos < Text.size() && IsBlank(Text[Pos])) ++Pos;
  };
  Strings.Clear();
  std::size_t Pos = 0;
  SkipBlanks(Pos);
  while (Pos < Text.size()) {
    if (Text[Pos] == Quote) {
      Strings.Add(ExtractQuoted(Text, Pos, Quote));
    } else {
      const std::size_t Start = Pos;
      while (Pos < Text.size() && !IsBlank(Text[Pos]) && Text[Pos] != Delimiter) ++Pos;
      Strings.Add(String(Text.substr(Start, Pos - Start)));
    }
    SkipBlanks(Pos);
    if (Pos < Text.size() && Text[Pos] == Delimiter) {
      // A delimiter as the very last character means one more, empty item. The loop would end
      // without adding it, so "a," would otherwise give one item instead of two.
      if (Pos + 1 == Text.size()) Strings.Add(String());
      ++Pos;
      SkipBlanks(Pos);
    }
  }
}

}  // namespace

// --- TPersistent -------------------------------------------------------------

void TPersistent::Assign(const TPersistent* Source) {
  // Reached when no override recognised the source, so it reports the failure by raising. A null
  // source is named "nil" in the message.
  const String SourceName = Source ? Source->ClassName() : String("nil");
  throw EConvertError("Cannot assign a " + SourceName + " to a " + ClassName());
}

// --- TList -------------------------------------------------------------------

TList::~TList() = default;

void* TList::Items(Integer Index) const {
  CheckListIndex(Index, FItems.size());
  return FItems[Index];
}

void TList::SetItems(Integer Index, void* Item) {
  CheckListIndex(Index, FItems.size());
  void* Old = std::exchange(FItems[Index], Item);
  // The old item is reported once the slot holds the new one. Storing the same pointer again
  // reports nothing; otherwise an owning list would delete the object it still holds.
  if (Old && Old != Item) ItemRemoved(Old);
}

Integer TList::Add(void* Item) {
  FItems.push_back(Item);
  return Count() - 1;
}

void TList::Insert(Integer Index, void* Item) {
  CheckInsertIndex(Index, FItems.size());
  FItems.insert(FItems.begin() + Index, Item);
}

void TList::Delete(Integer Index) {
  CheckListIndex(Index, FItems.size());
  void* Item = FItems[Index];
  // The slot goes before ItemRemoved runs, so a destructor started from there no longer finds the
  // dying item in the list.
  FItems.erase(FItems.begin() + Index);
  if (Item) ItemRemoved(Item);
}

Integer TList::Remove(void* Item) {
  const Integer Index = IndexOf(Item);
  if (Index >= 0) Delete(Index);
  return Index;
}

Integer TList::IndexOf(void* Item) const {
  const auto It = std::find(FItems.begin(), FItems.end(), Item);
  return It == FItems.end() ? -1 : static_cast<Integer>(It - FItems.begin());
}

void TList::Clear() {
  // Goes through Delete so that ItemRemoved sees the non-null items, and runs backwards so that no
  // erase has to shift later items.
  for (Integer I = Count() - 1; I >= 0; --I) Delete(I);
}

// --- TObjectList -------------------------------------------------------------

TObjectList::~TObjectList() { Clear(); }

// Items are stored as void*, so with FOwnsObjects set each pointer must have been put in as a
// TObject*. The destructor calls Clear itself because a virtual call made from the base destructor
// would no longer reach this override.
void TObjectList::ItemRemoved(void* Item) {
  if (FOwnsObjects) delete static_cast<TObject*>(Item);
}

// --- TStrings ----------------------------------------------------------------

void TStrings::SetStrings(Integer Index, const String& S) {
  TObject* Object = Objects(Index);
  Delete(Index);
  InsertObject(Index, S, Object);
}

// The default for lists that store no objects: reading gives null and SetObjects ignores the
// write, so AddObject and AddStrings still work on them.
TObject* TStrings::Objects(Integer Index) const { return nullptr; }

void TStrings::SetObjects(Integer Index, TObject* Object) {}

Integer TStrings::Add(const String& S) {
  const Integer Index = Count();
  Insert(Index, S);
  return Index;
}

Integer TStrings::AddObject(const String& S, TObject* Object) {
  const Integer Index = Add(S);
  SetObjects(Index, Object);
  return Index;
}

void TStrings::InsertObject(Integer Index, const String& S, TObject* Object) {
  Insert(Index, S);
  SetObjects(Index, Object);
}

void TStrings::AddStrings(const TStrings& Strings) {
  for (Integer I = 0; I < Strings.Count(); ++I) AddObject(Strings.Strings(I), Strings.Objects(I));
}

void TStrings::Assign(const TPersistent* Source) {
  // Without this test, assigning a list to itself would clear the source before it was copied.
  if (Source == this) return;
  if (const auto* Strings = dynamic_cast<const TStrings*>(Source)) {
    Clear();
    AddStrings(*Strings);
    return;
  }
  TPersistent::Assign(Source);
}

// Answers the first match by a linear scan. The comparison is CompareStrings, so a descendant's
// case rule applies here as well.
Integer TStrings::IndexOf(const String& S) const {
  for (Integer I = 0; I < Count(); ++I)
    if (CompareStrings(Strings(I), S) == 0) return I;
  return -1;
}

Integer TStrings::IndexOfName(const String& Name) const {
  for (Integer I = 0; I < Count(); ++I) {
    const String S = Strings(I);
    const auto P = S.find('=');
    // The name ends at the first '=', and lines without one are passed over.
    if (P != String::npos && CompareStrings(S.substr(0, P), Name) == 0) return I;
  }
  return -1;
}

String TStrings::Names(Integer Index) const {
  const String S = Strings(Index);
  const auto P = S.find('=');
  return P == String::npos ? String() : S.substr(0, P);
}

String TStrings::Values(const String& Name) const {
  const Integer Index = IndexOfName(Name);
  if (Index < 0) return String();
  const String S = Strings(Index);
  // Takes everything after the first '=', so the line "a=b=c" gives "b=c" for the name a. A
  // missing name and an empty value both give an empty string.
  return S.substr(S.find('=') + 1);
}

void TStrings::SetValues(const String& Name, const String& Value) {
  const Integer Index = IndexOfName(Name);
  // An empty value removes the line instead of storing "Name=", and does nothing when the name is
  // absent.
  if (Value.empty()) {
    if (Index >= 0) Delete(Index);
  } else if (Index >= 0) {
    SetStrings(Index, Name + "=" + Value);
  } else {
    Add(Name + "=" + Value);
  }
}

String TStrings::Text() const {
  String Result;
  for (Integer I = 0; I < Count(); ++I) {
    Result += Strings(I);
    Result += "\r\n";
  }
  return Result;
}

void TStrings::SetText(const String& Value) {
  const std::string_view Text = UpToNul(Value);
  Clear();
  std::size_t Pos = 0;
  while (Pos < Text.size()) {
    const std::size_t End = std::min(Text.find_first_of("\r\n", Pos), Text.size());
    Add(String(Text.substr(Pos, End - Pos)));
    Pos = End;
    // CR, LF and CR LF each end one line. A break at the very end adds no empty line, so "a\r\n"
    // gives one item, while "a\n\nb" gives three.
    if (Pos < Text.size() && Text[Pos] == '\r') ++Pos;
    if (Pos < Text.size() && Text[Pos] == '\n') ++Pos;
  }
}

String TStrings::DelimitedText() const { return JoinDelimited(*this, FDelimiter, FQuoteChar); }

void TStrings::SetDelimitedText(const String& Value) {
  SplitDelimited(*this, Value, FDelimiter, FQuoteChar);
}

String TStrings::CommaText() const { return JoinDelimited(*this, ',', '"'); }

void TStrings::SetCommaText(const String& Value) { SplitDelimited(*this, Value, ',', '"'); }

Integer TStrings::CompareStrings(const String& S1, const String& S2) const {
  return AnsiCompareText(S1, S2);
}

// --- TStringList -------------------------------------------------------------

TStringList::~TStringList() {
  if (FOwnsObjects)
    for (const TItem& Item : FItems) delete Item.Object;
}

void TStringList::CheckIndex(Integer Index) const { CheckListIndex(Index, FItems.size()); }

// In a sorted list Find picks each position; letting a caller pick one could break the order that
// the binary search needs.
void TStringList::CheckUnsorted() const {
  if (FSorted) throw EListError("Operation not allowed on sorted list");
}

String TStringList::Strings(Integer Index) const {
  CheckIndex(Index);
  return FItems[Index].Text;
}

// The kept lines joined straight into one allocation, with no copy of each.
String TStringList::Text() const {
  size_t Size = 0;
  // The extra 2 is the "\r\n" after each line, which makes the reserved size exact.
  for (const TItem& Item : FItems) Size += Item.Text.size() + 2;
  String Result;
  Result.reserve(Size);
  for (const TItem& Item : FItems) {
    Result += Item.Text;
    Result += "\r\n";
  }
  return Result;
}

// Replaces the text in place, so the object stays attached. The inherited delete-and-insert would
// free an owned object on the way.
void TStringList::SetStrings(Integer Index, const String& S) {
  CheckUnsorted();
  CheckIndex(Index);
  FItems[Index].Text = S;
}

TObject* TStringList::Objects(Integer Index) const {
  CheckIndex(Index);
  return FItems[Index].Object;
}

void TStringList::SetObjects(Integer Index, TObject* Object) {
  CheckIndex(Index);
  FItems[Index].Object = Object;
}

Integer TStringList::Add(const String& S) { return AddObject(S, nullptr); }

Integer TStringList::AddObject(const String& S, TObject* Object) {
  Integer Index = Count();
  // When unsorted, Index stays at Count and the line is appended with no duplicate check. When
  // sorted, Find sets Index to the insertion point even if it answers false. With dupIgnore the
  // existing line's index is returned and nothing is stored.
  if (FSorted && Find(S, Index)) {
    if (FDuplicates == dupIgnore) return Index;
    if (FDuplicates == dupError) throw EListError("String list does not allow duplicates");
  }
  InsertItem(Index, S, Object);
  return Index;
}

void TStringList::Insert(Integer Index, const String& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(Integer Index, const String& S, TObject* Object) {
  CheckUnsorted();
  CheckInsertIndex(Index, FItems.size());
  InsertItem(Index, S, Object);
}

// Does no checking: AddObject, which takes its index from Find or Count, comes straight here to
// get past the sorted check in InsertObject.
void TStringList::InsertItem(Integer Index, const String& S, TObject* Object) {
  FItems.insert(FItems.begin() + Index, TItem{S, Object});
}

void TStringList::Delete(Integer Index) {
  CheckIndex(Index);
  TObject* Object = FItems[Index].Object;
  FItems.erase(FItems.begin() + Index);
  if (FOwnsObjects) delete Object;
}

void TStringList::Clear() {
  std::vector<TItem> Old;
  // The items move to a local first, so the list is already empty while the owned objects'
  // destructors run.
  Old.swap(FItems);
  if (FOwnsObjects)
    for (const TItem& Item : Old) delete Item.Object;
}

Integer TStringList::IndexOf(const String& S) const {
  if (!FSorted) return TStrings::IndexOf(S);
  Integer Index = -1;
  return Find(S, Index) ? Index : -1;
}

bool TStringList::Find(const String& S, Integer& Index) const {
  if (!FSorted) {
    const Integer Found = TStrings::IndexOf(S);
    // A missing string in an unsorted list gets Count, the place where it would be appended.
    Index = Found >= 0 ? Found : Count();
    return Found >= 0;
  }
  bool Result = false;
  Integer L = 0;
  Integer H = Count() - 1;
  while (L <= H) {
    const Integer I = (L + H) / 2;
    const Integer C = CompareStrings(FItems[I].Text, S);
    if (C < 0) {
      L = I + 1;
    } else {
      H = I - 1;
      if (C == 0) {
        Result = true;
        if (FDuplicates != dupAccept) L = I;
      }
    }
  }
  Index = L;
  return Result;
}

void TStringList::Sort() {
  // The comparison must be the one Find uses. Being stable, the sort leaves equal lines in their
  // existing order.
  std::stable_sort(FItems.begin(), FItems.end(), [this](const TItem& A, const TItem& B) {
    return CompareStrings(A.Text, B.Text) < 0;
  });
}

void TStringList::SetSorted(bool Value) {
  if (Value && !FSorted) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (Value == FCaseSensitive) return;
  FCaseSensitive = Value;
  // Changing the case rule changes the order, so a sorted list is sorted again. The flag is set
  // first because CompareStrings reads it.
  if (FSorted) Sort();
}

Integer TStringList::CompareStrings(const String& S1, const String& S2) const {
  return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

// --- TCollection -------------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* Collection) {
  if (Collection) Collection->InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
  if (FCollection) FCollection->RemoveItem(this);
}

Integer TCollectionItem::Index() const {
  if (!FCollection) return -1;
  const auto& Items = FCollection->FItems;
  return static_cast<Integer>(std::find(Items.begin(), Items.end(), this) - Items.begin());
}

TCollection::~TCollection() { Clear(); }

TCollectionItem* TCollection::Add() {
  Assert(FItemClass != nullptr, "TCollection.Add: no item class");
  // Nothing is appended here, because the new item's constructor enters it through InsertItem.
  return FItemClass(this);
}

TCollectionItem* TCollection::Items(Integer Index) const {
  CheckListIndex(Index, FItems.size());
  return FItems[Index];
}

void TCollection::Delete(Integer Index) { delete Items(Index); }

// Each deletion shrinks FItems through the item's destructor and RemoveItem, which is what ends
// the loop.
void TCollection::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

void TCollection::InsertItem(TCollectionItem* Item) {
  FItems.push_back(Item);
  Item->FCollection = this;
  // The ID stays with the item, while its Index shifts as earlier items go.
  Item->FID = FNextID++;
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  // Item must be in FItems, since erase needs a valid position; the destructor's FCollection test
  // sees to that.
  FItems.erase(std::find(FItems.begin(), FItems.end(), Item));
  Item->FCollection = nullptr;
}
