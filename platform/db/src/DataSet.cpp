#include "db/DataSet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "db/DataSource.h"
#include "rtl/Strings.h"

namespace {

// The kind of value a row's slot holds: one of the variant types the field
// kinds keep, or another, which lies in a variant of its own. Texts of up
// to eight bytes lie in the payload, their length added to vkInlineText;
// longer ones of digits alone (ids kept as texts) lie there as their number,
// and the rest in the row blocks, the payload pointing at their length and
// bytes.
enum TValueKind : Byte {
  vkEmpty,
  vkNull,
  vkInteger,
  vkInt64,
  vkBoolean,
  vkDouble,
  vkDate,
  vkBlockText,
  vkDigitText,
  vkOther,
  vkInlineText
};

union TPayload {
  Int64 Int;  // integers; Booleans as 1 or 0
  double Float;
  char Inline[sizeof(Int64)];
  const char* Block;
  Variant* Other;  // owned
};

// A text in the row blocks: its length, then its bytes. Most texts are
// short, so a length below LongBlockText takes one byte; a longer one is
// that byte followed by the length in 32 bits, unaligned.
constexpr Byte LongBlockText = 255;

size_t BlockTextBytes(std::string_view Text) {
  return Text.size() < LongBlockText ? 1 + Text.size() : 1 + sizeof(std::uint32_t) + Text.size();
}

void PutBlockText(char* Block, std::string_view Text) {
  if (Text.size() < LongBlockText) {
    *Block++ = static_cast<char>(Text.size());
  } else {
    const auto Length = static_cast<std::uint32_t>(Text.size());
    *Block++ = static_cast<char>(LongBlockText);
    std::memcpy(Block, &Length, sizeof Length);
    Block += sizeof Length;
  }
  std::memcpy(Block, Text.data(), Text.size());
}

std::string_view BlockText(const char* Block) {
  const auto Short = static_cast<Byte>(*Block++);
  if (Short != LongBlockText) return {Block, Short};
  std::uint32_t Length;
  std::memcpy(&Length, Block, sizeof Length);
  return {Block + sizeof Length, Length};
}

// The most digits a text kept as its number may have: every number of as
// many fits in 64 bits.
constexpr size_t LongestDigitText = 18;

// Text as the number it spells when it is digits alone, with no leading
// zero to be lost in printing it back.
bool DigitTextNumber(std::string_view Text, Int64& Number) {
  if (Text.empty() || Text.size() > LongestDigitText || Text[0] == '0') return false;
  Int64 Value = 0;
  for (char C : Text) {
    if (C < '0' || C > '9') return false;
    Value = Value * 10 + (C - '0');
  }
  Number = Value;
  return true;
}

template <class T>
int ThreeWay(T A, T B) {
  return A < B ? -1 : B < A ? 1 : 0;
}

bool IsNullValue(const Variant& V) { return VarIsNull(V) || VarIsEmpty(V); }

bool IsTextField(const TField* F) {
  return F->InheritsFrom(TStringField::StaticClass()) || F->InheritsFrom(TMemoField::StaticClass());
}

// Null first, texts by their characters, everything else as numbers.
int CompareValues(const Variant& A, const Variant& B) {
  bool NullA = IsNullValue(A), NullB = IsNullValue(B);
  if (NullA || NullB) return NullA == NullB ? 0 : NullA ? -1 : 1;
  if (VarIsStr(A) && VarIsStr(B))
    return ThreeWay(A.TextView().compare(B.TextView()), 0);  // byte order, as AnsiCompareStr, with no copies
  auto Number = [](const Variant& V) -> long double {
    switch (V.Type()) {
      case varBoolean: return V.AsBoolean() ? 1 : 0;
      case varSingle:
      case varDouble:
      case varDate:
      case varCurrency: return V.AsDouble();
      default: return static_cast<long double>(V.AsInt64());
    }
  };
  return ThreeWay(Number(A), Number(B));
}

}  // namespace

// A row lies in the data set's row blocks: a header of 16 bytes, a payload
// of 8 bytes per field slot (calculated ones included), then a byte per
// slot with the kind of its value. Large data sets pay no more per row
// than that and the long texts. Positions are 32-bit, as record numbers are.
struct TDataSet::TRow {
  Int64 Id;
  std::uint32_t Order;  // position in FRows
  std::uint32_t Count : 30;
  std::uint32_t Calculated : 1 = 0;
  std::uint32_t HoldsOther : 1 = 0;  // a value lies in a variant of its own

  static size_t Bytes(size_t Count) { return sizeof(TRow) + Count * sizeof(TPayload) + Count; }

  // The value of Slot exactly as it was stored; a long text is read where
  // it lies, so the result lives no longer than the rows.
  Variant Value(size_t Slot) const;
  // Long texts go to Blocks, shared with the Look kept last for Slot.
  void Store(size_t Slot, Variant&& Value, TRowBlocks& Blocks, size_t Look);
  // Frees the variants of their own, as the row goes: most rows hold none
  // and are not read again.
  void Release() noexcept {
    if (!HoldsOther) return;
    const Byte* Kind = Kinds();
    for (size_t Slot = 0, End = Count; Slot < End; ++Slot)
      if (Kind[Slot] == vkOther) delete Payloads()[Slot].Other;
  }

  TPayload* Payloads() noexcept { return reinterpret_cast<TPayload*>(this + 1); }
  const TPayload* Payloads() const noexcept { return reinterpret_cast<const TPayload*>(this + 1); }
  Byte* Kinds() noexcept { return reinterpret_cast<Byte*>(Payloads() + Count); }
  const Byte* Kinds() const noexcept { return reinterpret_cast<const Byte*>(Payloads() + Count); }

private:
  // Before a value is stored; leaves Null.
  void ReleaseValue(size_t Slot) noexcept {
    if (Kinds()[Slot] == vkOther) delete Payloads()[Slot].Other;
    Kinds()[Slot] = vkNull;
  }
};

// The memory rows and their long texts are carved from, in blocks
// that grow with the rows and go all at once when the rows do; a row deleted
// before keeps its bytes until then. Reading many rows costs a few
// allocations, not one per row and text.
class TDataSet::TRowBlocks {
public:
  // Memory for a row and its values.
  void* Allocate(size_t Bytes) {
    constexpr size_t Align = alignof(TRow);
    static_assert(Align <= alignof(std::max_align_t) && alignof(TPayload) <= Align);
    FUsed = (FUsed + Align - 1) & ~(Align - 1);
    return Take((Bytes + Align - 1) & ~(Align - 1));
  }
  // Text as a block text for a value in Slot of a row: one of the Look
  // kept last for Slot when it is the same (rows of reports repeat names,
  // services and states of few kinds), else a copy.
  const char* Share(size_t Slot, std::string_view Text, size_t Look) {
    if (Slot >= FRecent.size()) FRecent.resize(Slot + 1);
    TRecentTexts& Recent = FRecent[Slot];
    const size_t Size = Recent.Blocks.size();
    for (size_t Back = 1; Back <= std::min(Look, Size); ++Back) {
      const char* Kept = Recent.Blocks[(Recent.Next + Size - Back) % Size];
      if (Kept && BlockText(Kept) == Text) return Kept;
    }
    const char* Kept = Keep(Text);
    Recent.Blocks[Recent.Next] = Kept;
    Recent.Next = (Recent.Next + 1) % Size;
    return Kept;
  }
  // Only once no row lives in the blocks.
  void Release() noexcept {
    FBlocks.clear();
    FRecent.clear();
    FUsed = FBlockSize = 0;
  }

private:
  // A block text of Text, living as long as the rows.
  const char* Keep(std::string_view Text) {
    char* Block = static_cast<char*>(Take(BlockTextBytes(Text)));
    PutBlockText(Block, Text);
    return Block;
  }
  void* Take(size_t Bytes) {
    if (FBlocks.empty() || FUsed + Bytes > FBlockSize) {
      // Grown by half: a report keeps many small data sets, and the idle
      // end of each one's last block adds up.
      FBlockSize = std::max(Bytes, FBlocks.empty() ? FirstBlock : std::min(FBlockSize + FBlockSize / 2, LargestBlock));
      FBlocks.push_back(std::make_unique_for_overwrite<std::max_align_t[]>(
          (FBlockSize + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)));
      FUsed = 0;
    }
    void* Memory = reinterpret_cast<char*>(FBlocks.back().get()) + FUsed;
    FUsed += Bytes;
    return Memory;
  }

  static constexpr size_t FirstBlock = 4096, LargestBlock = size_t(1) << 20;
  std::vector<std::unique_ptr<std::max_align_t[]>> FBlocks;
  struct TRecentTexts {
    std::array<const char*, RecentTexts> Blocks{};
    size_t Next = 0;  // the one to replace
  };
  std::vector<TRecentTexts> FRecent;  // per slot
  size_t FBlockSize = 0, FUsed = 0;
};

Variant TDataSet::TRow::Value(size_t Slot) const {
  const TPayload& P = Payloads()[Slot];
  switch (const Byte Kind = Kinds()[Slot]) {
    case vkEmpty: return Variant();
    case vkNull: return Null();
    case vkInteger: return Variant(static_cast<Integer>(P.Int));
    case vkInt64: return Variant(P.Int);
    case vkBoolean: return Variant(P.Int != 0);
    case vkDouble: return Variant(P.Float);
    case vkDate: return VarFromDateTime(P.Float);
    case vkBlockText: return Variant::OverText(BlockText(P.Block));
    case vkDigitText: {
      char Digits[LongestDigitText];
      const char* End = std::to_chars(Digits, Digits + sizeof Digits, P.Int).ptr;
      return Variant(std::string_view(Digits, static_cast<size_t>(End - Digits)));
    }
    case vkOther: return *P.Other;
    default: return Variant(std::string_view(P.Inline, Kind - vkInlineText));
  }
}

void TDataSet::TRow::Store(size_t Slot, Variant&& Value, TRowBlocks& Blocks, size_t Look) {
  ReleaseValue(Slot);
  TPayload& P = Payloads()[Slot];
  auto Number = [&](Byte Kind) {
    P.Int = Value.AsInt64();
    return Kind;
  };
  auto Float = [&](Byte Kind) {
    P.Float = Value.AsDouble();
    return Kind;
  };
  auto Text = [&] {
    std::string_view Chars = Value.TextView();
    if (Chars.size() > sizeof P.Inline) {
      if (DigitTextNumber(Chars, P.Int)) return Byte{vkDigitText};
      P.Block = Blocks.Share(Slot, Chars, Look);
      return Byte{vkBlockText};
    }
    std::memcpy(P.Inline, Chars.data(), Chars.size());
    return static_cast<Byte>(vkInlineText + Chars.size());
  };
  Byte Kind;
  switch (Value.Type()) {
    case varEmpty: Kind = vkEmpty; break;
    case varNull: Kind = vkNull; break;
    case varInteger: Kind = Number(vkInteger); break;
    case varInt64: Kind = Number(vkInt64); break;
    case varBoolean: P.Int = Value.AsBoolean(); Kind = vkBoolean; break;
    case varDouble: Kind = Float(vkDouble); break;
    case varDate: Kind = Float(vkDate); break;
    case varString: Kind = Text(); break;
    default:
      P.Other = new Variant(std::move(Value));
      Kind = vkOther;
      HoldsOther = true;
  }
  Kinds()[Slot] = Kind;
}

// As CompareValues on the two values, without making them where both are
// numbers of one kind (Booleans aside, which compare as 1 and 0) or blank.
int TDataSet::CompareSlot(const TRow& A, const TRow& B, Integer Slot) {
  const Byte Kind = A.Kinds()[Slot];
  if (Kind == B.Kinds()[Slot]) {
    const TPayload &X = A.Payloads()[Slot], &Y = B.Payloads()[Slot];
    switch (Kind) {
      case vkEmpty:
      case vkNull: return 0;
      case vkInteger:
      case vkInt64: return ThreeWay(X.Int, Y.Int);
      case vkDouble:
      case vkDate: return ThreeWay(X.Float, Y.Float);
      default: break;
    }
  }
  return CompareValues(A.Value(Slot), B.Value(Slot));
}

void TDataSet::TRowFree::operator()(TRow* Row) const noexcept {
  Row->Release();
  Row->~TRow();
}

// A row of Null values with the next id, not yet placed.
TDataSet::TRow* TDataSet::MakeRow() {
  static_assert(sizeof(TRow) == 16 && sizeof(TRow) % alignof(TPayload) == 0);
  const auto Count = static_cast<size_t>(FFields.Count());
  void* Memory = FRowBlocks->Allocate(TRow::Bytes(Count));
  TRow* Row = new (Memory) TRow{FNextRowId++, 0, static_cast<std::uint32_t>(Count)};
  std::memset(Row->Kinds(), vkNull, Count);  // a Null's payload is never read
  return Row;
}

void TDataSet::DropRows() {
  FView.clear();
  FUnplaced = 0;
  FRows.clear();
  FRowBlocks->Release();
}

// Field reads see Values (a row being calculated or tested) while it lives.
class TDataSet::TRowScope {
public:
  TRowScope(TDataSet& DataSet, TRowValues Values) : FDataSet(DataSet), FSaved(DataSet.FScan) {
    DataSet.FScan = Values;
  }
  ~TRowScope() { FDataSet.FScan = FSaved; }
  TRowScope(const TRowScope&) = delete;
  TRowScope& operator=(const TRowScope&) = delete;

private:
  TDataSet& FDataSet;
  TRowValues FSaved;
};

// The detail's link to its master's data source; it hears the master even
// while the master's controls are disabled.
class TDataSet::TMasterLink : public TDataLink {
public:
  explicit TMasterLink(TDataSet* Detail) : FDetail(Detail) {}
  TDataSet* Detail() const { return FDetail; }

protected:
  // A master that opens, closes, changes its rows or moves may give other keys, so all three
  // events rebuild the detail. RecordChanged is not overridden: typing in the master does not
  // rebuild it, but Post and Cancel do through DataSetChanged.
  void ActiveChanged() override { Follow(); }
  void DataSetChanged() override { Follow(); }
  void DataSetScrolled(Integer) override { Follow(); }
  bool FollowsDisabledControls() const override { return true; }

private:
  void Follow() {
    if (!FDetail->FMasterFields.empty()) FDetail->MasterChanged();
  }
  TDataSet* FDetail;
};

namespace {

// Puts Target back to its value when the scope ends.
template <class T>
class TRestore {
public:
  // The old value is saved before the body assigns the new one. The destructor also runs on an
  // exception, so FLoadingRows or FState does not stay switched after a failed read or
  // calculation.
  TRestore(T& Target, T Value) : FTarget(Target), FSaved(Target) { Target = Value; }
  ~TRestore() { FTarget = FSaved; }
  TRestore(const TRestore&) = delete;
  TRestore& operator=(const TRestore&) = delete;

private:
  T& FTarget;
  T FSaved;
};

void PutLittleEndian(TBookmark& B, std::uint64_t Value, int Size) {
  for (int K = 0; K < Size; ++K) B.push_back(static_cast<Byte>(Value >> (8 * K)));
}

// Reads eight bytes, so callers check the bookmark's size first. Each byte is widened before the
// shift, since an int cannot be shifted by 32 or more.
Int64 BookmarkRowId(const TBookmark& B) {
  std::uint64_t Id = 0;
  for (int K = 0; K < 8; ++K) Id |= std::uint64_t(B[K]) << (8 * K);
  return static_cast<Int64>(Id);
}

// Eight bytes of row id and four of the record number when the bookmark was taken; only the id is
// used to find the row.
constexpr size_t BookmarkSize = 12;

}  // namespace

TDataSet::TDataSet(TComponent* AOwner)
    : TComponent(AOwner), FRowBlocks(std::make_unique<TRowBlocks>()),
      FFilterExpr(std::make_unique<TFilterExpr>(String())) {}

TDataSet::~TDataSet() {
  // Rows and the fields made on opening go before the links are cut. In a base destructor virtual
  // calls no longer reach a derived class's overrides.
  CloseDataSet(false);
  FMasterLink.reset();
  std::vector<TDataSource*> Sources;
  Sources.swap(FDataSources);
  for (TDataSource* Source : Sources) {
    Source->FDataSet = nullptr;
    Source->LinksActiveChanged();
  }
  // Fields with another owner can outlive the data set, so they must not keep a pointer to it.
  for (TField* F : FFields.FList) F->FDataSet = nullptr;
}

// --- opening and closing --------------------------------------------------

void TDataSet::UpdateFieldDefs() {
  if (!Active()) InternalDescribeFieldDefs();
}

void TDataSet::Open() {
  if (Active()) return;
  DoBeforeOpen();
  try {
    InternalInitFieldDefs();
    BindFields();
    {
      TRestore<bool> Loading(FLoadingRows, true);
      InternalOpen();
    }
    FCanFetch = true;
    FState = dsBrowse;
    if (FFiltered) BindFilter(*FFilterExpr);
    FSortSlots = SortSlots(FSortFieldNames);
    BuildView();
  } catch (...) {
    FState = dsInactive;
    FCanFetch = false;
    DropRows();
    FCurrent = -1;
    try {
      InternalClose();
    } catch (...) {
      // the failure of opening is the one to report
    }
    ReleaseFields();
    throw;
  }
  PositionFirst();
  NotifyLinks(TLinkEvent::ActiveChanged);
  DoAfterOpen();
  DoAfterScroll();
}

void TDataSet::Close() { CloseDataSet(true); }

void TDataSet::CloseDataSet(bool WithEvents) {
  if (!Active()) return;
  if (WithEvents) DoBeforeClose();
  FState = dsInactive;
  FBuffer.clear();
  FEditRow = nullptr;
  FModified = false;
  FScan = {};
  DropRows();
  FCurrent = -1;
  FBof = FEof = true;
  FCanFetch = false;
  try {
    InternalClose();
  } catch (...) {
    ReleaseFields();
    NotifyLinks(TLinkEvent::ActiveChanged);
    throw;
  }
  ReleaseFields();
  NotifyLinks(TLinkEvent::ActiveChanged);
  if (WithEvents) DoAfterClose();
}

void TDataSet::Refresh() {
  ReadyToMove();
  Integer Old = FCurrent;
  try {
    TRestore<bool> Loading(FLoadingRows, true);
    InternalRefresh();
  } catch (...) {
    BuildView();
    PositionFirst();
    NotifyLinks(TLinkEvent::DataSetChanged);
    throw;
  }
  FCanFetch = true;
  for (auto& Row : FRows) Row->Calculated = false;
  BuildView();
  if (Old >= 0 && HasVisible(Old)) FCurrent = Old;
  else FCurrent = static_cast<Integer>(FView.size()) - 1;
  FBof = FEof = FView.empty();
  NotifyLinks(TLinkEvent::DataSetChanged);
  DoAfterRefresh();
}

// Refresh has set FLoadingRows, which keeps ClearRows from telling the links about an empty data
// set before the new rows are in.
void TDataSet::InternalRefresh() {
  ClearRows();
  InternalOpen();
}

void TDataSet::CheckActive() const {
  if (!Active()) DatabaseError("Cannot perform this operation on a closed dataset", this);
}

void TDataSet::CheckInactive() const {
  if (Active()) DatabaseError("Cannot perform this operation on an open dataset", this);
}

// --- fields ---------------------------------------------------------------

void TDataSet::BindFields() {
  FDefaultFields = FFields.Count() == 0;
  if (FDefaultFields) {
    FFields.FList.reserve(static_cast<size_t>(FFieldDefs.Count()));
    for (Integer I = 0; I < FFieldDefs.Count(); ++I) FFieldDefs[I].CreateField(this)->SetDataSet(this);
  }
  FColumnSlots.assign(FFieldDefs.Count(), -1);
  FHasCalcFields = false;
  for (Integer Slot = 0; Slot < FFields.Count(); ++Slot) {
    TField* F = FFields.FList[Slot];
    F->FSlot = Slot;
    if (F->FieldKind() == fkCalculated) {
      FHasCalcFields = true;
      continue;
    }
    // Default fields stand in the order of their definitions.
    Integer Column = FDefaultFields ? Slot : FFieldDefs.IndexOf(F->FieldName());
    if (Column < 0) DatabaseError("Field '" + F->FieldName() + "' not found", this);
    FColumnSlots[Column] = Slot;
  }
}

void TDataSet::ReleaseFields() {
  for (TField* F : FFields.FList) F->FSlot = -1;
  // Persistent fields stay for the next opening; only those BindFields made are deleted.
  if (!FDefaultFields) return;
  FDefaultFields = false;
  std::vector<TField*> Made;
  Made.swap(FFields.FList);
  for (TField* F : Made) {
    F->FDataSet = nullptr;
    delete F;
  }
}

void TDataSet::FieldDestroyed(TField* Field) {
  // A field cannot go while rows hold its values; the owner's teardown
  // fires no events.
  CloseDataSet(false);
  auto& List = FFields.FList;
  // Slots are indexes into this list, so removing a field while open would shift them under the
  // rows; hence the closing above.
  List.erase(std::remove(List.begin(), List.end(), Field), List.end());
}

// Splits at semicolons and trims each part. A blank list gives no fields, but an empty part, as at
// the end of "ID;", is looked up as an empty name, not skipped.
std::vector<TField*> TDataSet::FieldList(const String& Names) const {
  std::vector<TField*> Result;
  if (Trim(Names).empty()) return Result;
  size_t From = 0;
  for (;;) {
    size_t To = Names.find(';', From);
    Result.push_back(FieldByName(Trim(Names.substr(From, To == String::npos ? String::npos : To - From))));
    if (To == String::npos) break;
    From = To + 1;
  }
  return Result;
}

TDataSet::TRowValues TDataSet::CurrentValues() {
  if (FScan.Row || FScan.Loose) return FScan;
  if (FState == dsEdit || FState == dsInsert) return {nullptr, FBuffer.data()};
  if (FCurrent < 0 || FCurrent >= static_cast<Integer>(FView.size())) return {};
  TRow& Row = *FView[FCurrent];
  EnsureCalculated(Row);
  return {&Row, nullptr};
}

Variant TDataSet::FieldData(const TField& Field) {
  if (!Active() || Field.FSlot < 0) return Null();
  const auto Slot = static_cast<size_t>(Field.FSlot);
  TRowValues Values = CurrentValues();
  if (Values.Row) return Values.Row->Value(Slot);
  if (!Values.Loose) return Null();
  // A text is read where it lies, as a row's is: reading makes no copy.
  const Variant& Value = Values.Loose[Slot];
  return Value.Type() == varString ? Variant::OverText(Value.TextView()) : Value;
}

void TDataSet::StoreValue(TRowValues Values, Integer Slot, Variant&& Value) {
  if (Values.Row) Values.Row->Store(static_cast<size_t>(Slot), std::move(Value), *FRowBlocks, RecentTexts);
  else Values.Loose[Slot] = std::move(Value);
}

void TDataSet::SetFieldData(TField& Field, Variant&& Value) {
  if (!Active() || Field.FSlot < 0) DatabaseError("Dataset not in edit or insert mode", this);
  if (FState == dsCalcFields) {
    if (Field.FieldKind() != fkCalculated) DatabaseError("Dataset not in edit or insert mode", this);
    StoreValue(FScan, Field.FSlot, std::move(Value));
    return;
  }
  CheckEditing();
  if (Field.ReadOnly() && Field.FieldKind() == fkData)
    DatabaseError("Field '" + Field.DisplayName() + "' cannot be modified");
  FBuffer[Field.FSlot] = std::move(Value);
  FModified = true;
  if (Field.FieldKind() == fkData) CalculateFields({nullptr, FBuffer.data()});
  if (Field.OnChange) Field.OnChange(&Field);
  NotifyLinks(TLinkEvent::RecordChanged, 0, &Field);
}

void TDataSet::CalculateFields(TRowValues Values) {
  if (!FHasCalcFields) return;
  for (TField* F : FFields.FList)
    if (F->FieldKind() == fkCalculated) StoreValue(Values, F->FSlot, Null());
  TRestore<TDataSetState> State(FState, dsCalcFields);
  TRowScope Scope(*this, Values);
  DoOnCalcFields();
}

void TDataSet::EnsureCalculated(TRow& Row) {
  if (Row.Calculated || !FHasCalcFields) return;
  Row.Calculated = true;  // first, so a handler that reads its own row does not recurse
  try {
    CalculateFields({&Row, nullptr});
  } catch (...) {
    Row.Calculated = false;
    throw;
  }
}

// --- rows and the view ----------------------------------------------------

namespace {

// The values of one row, handed over as a source of rows.
class TOneRow : public TSourceRows {
public:
  explicit TOneRow(const std::vector<Variant>& Values) : FValues(Values) {}
  Integer ColumnCount() const override { return static_cast<Integer>(FValues.size()); }
  bool HasRow() const override { return !FDone; }
  void ReadColumn(Integer Column, Variant& Value) const override { Value = FValues[Column]; }
  void Advance() override { FDone = true; }

private:
  const std::vector<Variant>& FValues;
  bool FDone = false;
};

}  // namespace

void TDataSet::AppendSourceRow(const std::vector<Variant>& Values) {
  TOneRow Row(Values);
  AppendSourceRows(Row, 1);
}

bool TDataSet::AppendSourceRows(TSourceRows& Source, Integer Max) {
  Assert(FLoadingRows, "TDataSet.AppendSourceRows: rows are not being read");
  Assert(static_cast<size_t>(Source.ColumnCount()) == FColumnSlots.size(),
         "TDataSet.AppendSourceRows: one value per field definition");
  for (Integer N = 0; N < Max; ++N) {
    if (!Source.HasRow()) return false;
    std::unique_ptr<TRow, TRowFree> Row(MakeRow());
    Row->Order = static_cast<std::uint32_t>(FRows.size());
    for (size_t Column = 0; Column < FColumnSlots.size(); ++Column) {
      Integer Slot = FColumnSlots[Column];
      if (Slot < 0) continue;
      // A text taken as it is stays in the source until the row stores it.
      Variant Value = Null();
      std::string_view Text;
      if (Source.ReadText(static_cast<Integer>(Column), Text)) Value = Variant::OverText(Text);
      else Source.ReadColumn(static_cast<Integer>(Column), Value);
      const TField* Field = FFields.FList[Slot];
      if (!Field->Keeps(Value)) Value = Field->Convert(Value);
      // A fetch compares with the row before only: a query's rows mostly
      // differ, and that look is what keeps reading cheap.
      Row->Store(static_cast<size_t>(Slot), std::move(Value), *FRowBlocks, 1);
    }
    FRows.push_back(std::move(Row));
    Source.Advance();
  }
  return true;
}

void TDataSet::ClearRows() {
  CheckActive();
  if (FState == dsEdit || FState == dsInsert) {
    FState = dsBrowse;
    FBuffer.clear();
    FEditRow = nullptr;
    FModified = false;
  }
  DropRows();
  FCurrent = -1;
  FBof = FEof = true;
  if (!FLoadingRows) NotifyLinks(TLinkEvent::DataSetChanged);
}

bool TDataSet::Passes(TRow& Row) {
  if (FMasterLink && FMasterLink->DataSource() && !FMasterFields.empty()) {
    if (FMasterBlocksAll) return false;
    for (size_t K = 0; K < FMasterKeys.size(); ++K)
      if (!(Row.Value(static_cast<size_t>(FDetailSlots[K])) == FMasterKeys[K])) return false;
  }
  if (!FFiltered || FFilterExpr->IsEmpty()) return true;
  EnsureCalculated(Row);
  TRowScope Scope(*this, {&Row, nullptr});
  return FFilterExpr->Matches(FFilterOptions);
}

// Copies the master's current keys for Passes, so the master is read once per view and not once
// per row.
void TDataSet::ReadMasterKeys() {
  FMasterKeys.clear();
  FDetailSlots.clear();
  FMasterBlocksAll = false;
  if (!FMasterLink || !FMasterLink->DataSource() || FMasterFields.empty()) return;
  TDataSet* Master = FMasterLink->DataSet();
  if (!FMasterLink->Active() || Master->IsEmpty()) {
    FMasterBlocksAll = true;
    return;
  }
  std::vector<TField*> MasterFields = Master->FieldList(FMasterFields);
  std::vector<TField*> DetailFields = FieldList(FDetailFields.empty() ? FMasterFields : FDetailFields);
  if (MasterFields.size() != DetailFields.size())
    DatabaseError("MasterFields and DetailFields name different numbers of fields", this);
  for (size_t K = 0; K < MasterFields.size(); ++K) {
    Variant Key = MasterFields[K]->Value();
    // A Null master key hides all detail rows, even those whose own key is Null.
    if (IsNullValue(Key)) FMasterBlocksAll = true;
    // Converted by the detail field so that Passes compares values of one type: a master text "42"
    // becomes the number 42 for an integer detail field.
    FMasterKeys.push_back(DetailFields[K]->Convert(Key));
    FDetailSlots.push_back(DetailFields[K]->FSlot);
  }
}

bool TDataSet::RowLess(const TRow* A, const TRow* B) const {
  for (Integer Slot : FSortSlots)
    if (int C = CompareSlot(*A, *B, Slot)) return C < 0;
  return A->Order < B->Order;
}

void TDataSet::BuildView() {
  ReadMasterKeys();
  if (!FSortSlots.empty()) FetchAll();
  FView.clear();
  FUnplaced = 0;
  FView.reserve(FRows.size());
  for (auto& Row : FRows)
    if (Passes(*Row)) FView.push_back(Row.get());
  if (!FSortSlots.empty())
    std::sort(FView.begin(), FView.end(), RowOrder());
}

Integer TDataSet::PlaceRow(TRow* Row, Integer Index) {
  bool Visible = Passes(*Row);
  if (Index >= 0) {
    size_t I = static_cast<size_t>(Index);
    bool InOrder = (I == 0 || RowLess(FView[I - 1], Row)) && (I + 1 == FView.size() || RowLess(Row, FView[I + 1]));
    if (Visible && InOrder) return Index;  // the usual edit: the row stays where it is
    FView.erase(FView.begin() + Index);
  }
  if (!Visible) return -1;
  // Rows posted in the order of the index, as a report fills its data set,
  // go at the end after a single comparison; rows out of it wait there to
  // be merged in all together, rather than each moving the rows after it.
  bool InOrder = FUnplaced == 0 && (FView.empty() || RowLess(FView.back(), Row));
  if (InOrder || !FSortSlots.empty()) {
    FView.push_back(Row);
    if (!InOrder) ++FUnplaced;
    return static_cast<Integer>(FView.size()) - 1;
  }
  auto At = std::lower_bound(FView.begin(), FView.end(), Row, RowOrder());
  auto Place = At - FView.begin();
  FView.insert(At, Row);
  return static_cast<Integer>(Place);
}

void TDataSet::SettleOrder() const {
  if (FUnplaced == 0) return;
  const TRow* Current = FCurrent >= 0 ? FView[FCurrent] : nullptr;
  auto Unplaced = FView.end() - static_cast<std::ptrdiff_t>(FUnplaced);
  std::sort(Unplaced, FView.end(), RowOrder());
  std::inplace_merge(FView.begin(), Unplaced, FView.end(), RowOrder());
  FUnplaced = 0;
  if (Current)
    FCurrent = static_cast<Integer>(std::lower_bound(FView.begin(), FView.end(), Current, RowOrder()) - FView.begin());
}

void TDataSet::Renumber(size_t From) {
  for (size_t I = From; I < FRows.size(); ++I) FRows[I]->Order = static_cast<std::uint32_t>(I);
}

void TDataSet::FetchMore() {
  if (!FCanFetch) return;
  size_t Before = FRows.size();
  try {
    TRestore<bool> Loading(FLoadingRows, true);
    FCanFetch = InternalFetchMore();
  } catch (...) {
    // A source that failed is not asked again until Refresh or the next Open.
    FCanFetch = false;
    throw;
  }
  // Appending needs no sorting, because BuildView fetches everything when sort fields are set;
  // batches that arrive later belong to unsorted views.
  for (size_t I = Before; I < FRows.size(); ++I)
    if (Passes(*FRows[I])) FView.push_back(FRows[I].get());
  if (FRows.size() > Before) DoAfterFetch();
}

void TDataSet::FetchAll() {
  while (FCanFetch) FetchMore();
}

// Fetches only as far as needed, in a loop because a batch may hold no visible row. HasVisible(60)
// stops once the view has 61 rows or the source is exhausted.
bool TDataSet::HasVisible(size_t Index) {
  while (FView.size() <= Index && FCanFetch) FetchMore();
  return FView.size() > Index;
}

Integer TDataSet::ViewIndexOf(Int64 RowId) const {
  for (size_t I = 0; I < FView.size(); ++I)
    if (FView[I]->Id == RowId) return static_cast<Integer>(I);
  return -1;
}

void TDataSet::PositionFirst() {
  FBof = true;
  FEof = !HasVisible(0);
  FCurrent = FEof ? -1 : 0;
}

std::vector<Integer> TDataSet::SortSlots(const String& Names) const {
  std::vector<Integer> Slots;
  for (TField* F : FieldList(Names)) {
    // RowLess reads slots directly, without EnsureCalculated, and could find calculated ones not
    // yet filled.
    if (F->FieldKind() != fkData) DatabaseError("Field '" + F->FieldName() + "' cannot be used in an index", this);
    Slots.push_back(F->FSlot);
  }
  return Slots;
}

// --- navigation -----------------------------------------------------------

void TDataSet::GoTo(Integer Index) {
  DoBeforeScroll();
  Integer Distance = Index - FCurrent;
  FCurrent = Index;
  FBof = FEof = false;
  NotifyLinks(TLinkEvent::Scrolled, Distance);
  DoAfterScroll();
}

void TDataSet::First() {
  ReadyToMove();
  DoBeforeScroll();
  Integer Old = FCurrent;
  PositionFirst();
  NotifyLinks(TLinkEvent::Scrolled, FCurrent - Old);
  DoAfterScroll();
}

void TDataSet::Last() {
  ReadyToMove();
  DoBeforeScroll();
  FetchAll();
  Integer Old = FCurrent;
  FCurrent = static_cast<Integer>(FView.size()) - 1;
  FEof = true;
  FBof = FView.empty();
  NotifyLinks(TLinkEvent::Scrolled, FCurrent - Old);
  DoAfterScroll();
}

Integer TDataSet::MoveBy(Integer Distance) {
  ReadyToMove();
  if (Distance == 0 || (Distance > 0 && FEof) || (Distance < 0 && FBof)) return 0;
  DoBeforeScroll();
  FBof = FEof = false;
  Int64 Target = Int64{FCurrent} + Distance;
  if (Distance > 0 && !HasVisible(static_cast<size_t>(Target))) {
    Target = static_cast<Int64>(FView.size()) - 1;
    FEof = true;
  } else if (Target <= 0 && Distance < 0) {
    FBof = Target < 0;
    Target = 0;
  }
  Integer Moved = static_cast<Integer>(Target) - FCurrent;
  FCurrent = static_cast<Integer>(Target);
  NotifyLinks(TLinkEvent::Scrolled, Moved);
  DoAfterScroll();
  return Moved;
}

Integer TDataSet::RecNo() const {
  if (!Active() || FState == dsInsert || FCurrent < 0) return 0;
  SettleOrder();
  return FCurrent + 1;
}

void TDataSet::SetRecNo(Integer Value) {
  ReadyToMove();
  if (Value < 1 || Value - 1 == FCurrent || !HasVisible(static_cast<size_t>(Value - 1))) return;
  GoTo(Value - 1);
}

// --- editing --------------------------------------------------------------

void TDataSet::ReadyToMove() {
  CheckActive();
  CheckBrowseMode();
  SettleOrder();
}

void TDataSet::CheckBrowseMode() {
  // Ends an edit before the cursor moves or the view is rebuilt. Changes are posted, and a failing
  // Post stops the caller by its exception; an untouched insert is cancelled and adds no row.
  if (FState != dsEdit && FState != dsInsert) return;
  if (FModified) Post();
  else Cancel();
}

void TDataSet::CheckCanModify() const {
  if (FReadOnly) DatabaseError("Cannot modify a read-only dataset", this);
}

void TDataSet::CheckEditing() const {
  if (FState != dsEdit && FState != dsInsert) DatabaseError("Dataset not in edit or insert mode", this);
}

void TDataSet::Edit() {
  CheckActive();
  if (FState == dsEdit || FState == dsInsert) return;
  if (FCurrent < 0) {
    Insert();
    return;
  }
  CheckCanModify();
  SettleOrder();  // an edited row is put back among rows in order
  TRow& Row = *FView[FCurrent];
  EnsureCalculated(Row);
  FBuffer.clear();
  for (size_t Slot = 0; Slot < Row.Count; ++Slot) FBuffer.push_back(Row.Value(Slot));
  FEditRow = &Row;
  FModified = false;
  FState = dsEdit;
  NotifyLinks(TLinkEvent::EditingChanged);
}

void TDataSet::Insert() { StartInsert(false); }
void TDataSet::Append() { StartInsert(true); }

void TDataSet::StartInsert(bool AtEnd) {
  CheckActive();
  CheckBrowseMode();
  CheckCanModify();
  DoBeforeScroll();
  if (AtEnd) {
    FetchAll();
    FCurrent = static_cast<Integer>(FView.size()) - 1;
  }
  FInsertAt = AtEnd || FCurrent < 0 ? FRows.size() : FView[FCurrent]->Order;
  FBuffer.assign(FFields.Count(), Null());
  FEditRow = nullptr;
  FModified = false;
  FState = dsInsert;
  FBof = FEof = false;
  CalculateFields({nullptr, FBuffer.data()});
  NotifyLinks(TLinkEvent::EditingChanged);
  DoAfterScroll();
}

void TDataSet::Post() {
  CheckActive();
  if (FState != dsEdit && FState != dsInsert) return;
  for (TField* F : FFields.FList)
    if (F->Required() && F->FieldKind() == fkData && IsNullValue(FBuffer[F->FSlot]))
      DatabaseError("Field '" + F->DisplayName() + "' must have a value");
  DoBeforePost();
  bool Inserting = FState == dsInsert;
  InternalPost(Inserting);
  TRow* Row = FEditRow;
  if (Inserting) {
    std::unique_ptr<TRow, TRowFree> New(MakeRow());
    Row = New.get();
    FRows.insert(FRows.begin() + static_cast<std::ptrdiff_t>(FInsertAt), std::move(New));
    Renumber(FInsertAt);
  }
  for (size_t Slot = 0; Slot < Row->Count; ++Slot) Row->Store(Slot, std::move(FBuffer[Slot]), *FRowBlocks, RecentTexts);
  Row->Calculated = false;
  FBuffer.clear();
  FEditRow = nullptr;
  FModified = false;
  FState = dsBrowse;
  Integer At = PlaceRow(Row, Inserting ? -1 : FCurrent);
  if (At >= 0) FCurrent = At;
  else if (!HasVisible(static_cast<size_t>(std::max(FCurrent, 0)))) FCurrent = static_cast<Integer>(FView.size()) - 1;
  FBof = FEof = FView.empty();
  NotifyLinks(TLinkEvent::EditingChanged);
  NotifyLinks(TLinkEvent::DataSetChanged);
  DoAfterPost();
}

void TDataSet::Cancel() {
  if (FState != dsEdit && FState != dsInsert) return;
  bool WasInsert = FState == dsInsert;
  // Dropping an insert returns from the new row to the one at FCurrent and so counts as a scroll;
  // cancelling an edit stays on its row.
  if (WasInsert) DoBeforeScroll();
  FState = dsBrowse;
  FBuffer.clear();
  FEditRow = nullptr;
  FModified = false;
  FBof = FEof = FView.empty();
  NotifyLinks(TLinkEvent::EditingChanged);
  NotifyLinks(TLinkEvent::DataSetChanged);
  if (WasInsert) DoAfterScroll();
}

void TDataSet::Delete() {
  CheckActive();
  if (FState == dsInsert) {
    Cancel();
    return;
  }
  if (FCurrent < 0) DatabaseError("Cannot perform this operation on an empty dataset", this);
  CheckCanModify();
  SettleOrder();
  DoBeforeDelete();
  DoBeforeScroll();
  if (FState == dsEdit) {
    FState = dsBrowse;
    FBuffer.clear();
    FEditRow = nullptr;
    FModified = false;
    NotifyLinks(TLinkEvent::EditingChanged);
  }
  InternalDelete();
  TRow* Row = FView[FCurrent];
  FView.erase(FView.begin() + FCurrent);
  size_t At = Row->Order;
  FRows.erase(FRows.begin() + static_cast<std::ptrdiff_t>(At));
  Renumber(At);
  if (!HasVisible(static_cast<size_t>(FCurrent))) FCurrent = static_cast<Integer>(FView.size()) - 1;
  FBof = FEof = FView.empty();
  NotifyLinks(TLinkEvent::DataSetChanged);
  DoAfterScroll();
}

// --- bookmarks, locate and lookup -----------------------------------------

TBookmark TDataSet::GetBookmark() const {
  TBookmark B;
  if (!Active() || FState == dsInsert || FCurrent < 0) return B;
  SettleOrder();
  PutLittleEndian(B, static_cast<std::uint64_t>(FView[FCurrent]->Id), 8);
  PutLittleEndian(B, static_cast<std::uint32_t>(RecNo()), 4);
  return B;
}

bool TDataSet::BookmarkValid(const TBookmark& Bookmark) const {
  return Active() && Bookmark.size() == BookmarkSize && ViewIndexOf(BookmarkRowId(Bookmark)) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& Bookmark) {
  ReadyToMove();
  Integer At = Bookmark.size() == BookmarkSize ? ViewIndexOf(BookmarkRowId(Bookmark)) : -1;
  if (At < 0) DatabaseError("Record not found", this);
  GoTo(At);
}

bool TDataSet::RowMatches(TRow& Row, const std::vector<TField*>& Fields, const std::vector<Variant>& Keys,
                          TLocateOptions Options) {
  EnsureCalculated(Row);
  TRowScope Scope(*this, {&Row, nullptr});
  for (size_t K = 0; K < Fields.size(); ++K) {
    TField* F = Fields[K];
    const Variant& Key = Keys[K];
    if (F->IsNull() || IsNullValue(Key)) {
      if (F->IsNull() != IsNullValue(Key)) return false;
      continue;
    }
    if (IsTextField(F)) {
      String Text = F->AsString(), Wanted = VarToStr(Key);
      if (Options & loCaseInsensitive) {
        Text = AnsiUpperCase(Text);
        Wanted = AnsiUpperCase(Wanted);
      }
      bool Same = Options & loPartialKey ? Text.compare(0, Wanted.size(), Wanted) == 0 : Text == Wanted;
      if (!Same) return false;
      continue;
    }
    Variant Converted;
    try {
      Converted = F->Convert(Key);
    } catch (const Exception&) {
      return false;  // a key that is no value of the field matches no row
    }
    if (!(Converted == F->Value())) return false;
  }
  return true;
}

Integer TDataSet::FindVisible(const std::vector<TField*>& Fields, const std::vector<Variant>& Keys,
                              TLocateOptions Options) {
  // Fetching first means no unread row is missed and FView does not grow during the loop.
  FetchAll();
  for (size_t I = 0; I < FView.size(); ++I)
    if (RowMatches(*FView[I], Fields, Keys, Options)) return static_cast<Integer>(I);
  return -1;
}

namespace {

// A single key field takes Values as it is; several need an array with one element per field,
// whatever its low bound.
std::vector<Variant> KeyList(const Variant& Values, size_t Count, const TComponent* DataSet) {
  if (Count == 1) return {Values};
  if (!VarIsArray(Values) || VarArrayHighBound(Values, 1) - VarArrayLowBound(Values, 1) + 1 != Integer(Count))
    DatabaseError("Key values do not match the key fields", DataSet);
  std::vector<Variant> Keys;
  for (Integer I = VarArrayLowBound(Values, 1); I <= VarArrayHighBound(Values, 1); ++I) Keys.push_back(Values[I]);
  return Keys;
}

}  // namespace

bool TDataSet::Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options) {
  ReadyToMove();
  std::vector<TField*> Fields = FieldList(KeyFields);
  Integer At = FindVisible(Fields, KeyList(KeyValues, Fields.size(), this), Options);
  if (At < 0) return false;
  GoTo(At);
  return true;
}

Variant TDataSet::Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields) {
  ReadyToMove();
  std::vector<TField*> Fields = FieldList(KeyFields);
  std::vector<TField*> Results = FieldList(ResultFields);
  Integer At = FindVisible(Fields, KeyList(KeyValues, Fields.size(), this), 0);
  if (At < 0) return Null();
  TRow& Row = *FView[At];
  EnsureCalculated(Row);
  TRowScope Scope(*this, {&Row, nullptr});
  if (Results.size() == 1) return Results[0]->Value();
  Variant Values = VarArrayCreate(0, static_cast<Integer>(Results.size()) - 1);
  for (size_t K = 0; K < Results.size(); ++K) Values[static_cast<Integer>(K)] = Results[K]->Value();
  return Values;
}

// --- filter, order and master ---------------------------------------------

void TDataSet::BindFilter(TFilterExpr& Expr) {
  try {
    Expr.Bind([this](const String& Name) { return FindField(Name); });
  } catch (const EDatabaseError& E) {
    DatabaseError(E.Message(), this);
  }
}

void TDataSet::ApplyFilterChange() {
  DoBeforeScroll();
  BuildView();
  PositionFirst();
  NotifyLinks(TLinkEvent::DataSetChanged);
  DoAfterScroll();
}

void TDataSet::SetFilter(const String& Value) {
  if (Value == FFilterText) return;
  // Parsed, and bound when filtering is active, before anything is stored, so a malformed text or
  // unknown field raises and the old filter stays. Otherwise binding waits for Open or
  // SetFiltered.
  std::unique_ptr<TFilterExpr> Expr;
  try {
    Expr = std::make_unique<TFilterExpr>(Value);
  } catch (const EDatabaseError& E) {
    DatabaseError(E.Message(), this);
  }
  bool Apply = Active() && FFiltered;
  if (Apply) {
    BindFilter(*Expr);
    CheckBrowseMode();
  }
  FFilterText = Value;
  FFilterExpr = std::move(Expr);
  if (Apply) ApplyFilterChange();
}

void TDataSet::SetFiltered(bool Value) {
  if (Value == FFiltered) return;
  if (Active()) {
    if (Value) BindFilter(*FFilterExpr);
    CheckBrowseMode();
  }
  FFiltered = Value;
  if (Active()) ApplyFilterChange();
}

void TDataSet::SetFilterOptions(TFilterOptions Value) {
  if (Value == FFilterOptions) return;
  bool Apply = Active() && FFiltered;
  if (Apply) CheckBrowseMode();
  FFilterOptions = Value;
  if (Apply) ApplyFilterChange();
}

void TDataSet::SetSortFieldNames(const String& Names) {
  if (Names == FSortFieldNames) return;
  if (!Active()) {
    FSortFieldNames = Names;
    return;
  }
  std::vector<Integer> Slots = SortSlots(Names);
  CheckBrowseMode();
  FSortFieldNames = Names;
  FSortSlots = std::move(Slots);
  // Unlike a filter change, a new order keeps the current row, found again by its id; 0 stands for
  // no current row.
  Int64 CurrentId = FCurrent >= 0 ? FView[FCurrent]->Id : 0;
  BuildView();
  FCurrent = CurrentId ? ViewIndexOf(CurrentId) : -1;
  if (FCurrent < 0 && !FView.empty()) FCurrent = 0;
  FBof = FEof = FView.empty();
  NotifyLinks(TLinkEvent::DataSetChanged);
}

TDataSource* TDataSet::MasterSource() const { return FMasterLink ? FMasterLink->DataSource() : nullptr; }

void TDataSet::SetMasterSource(TDataSource* Value) {
  if (Value == MasterSource()) return;
  // A data set following itself would answer its own DataSetChanged with another rebuild, without
  // end.
  if (Value && Value->DataSet() == this) DatabaseError("Circular datalinks are not allowed", this);
  if (!FMasterLink) FMasterLink = std::make_unique<TMasterLink>(this);
  FMasterLink->SetDataSource(Value);
}

void TDataSet::SetMasterFields(const String& Value) {
  if (Value == FMasterFields) return;
  FMasterFields = Value;
  MasterChanged();
}

void TDataSet::SetDetailFields(const String& Value) {
  if (Value == FDetailFields) return;
  FDetailFields = Value;
  MasterChanged();
}

void TDataSet::MasterChanged() {
  if (!Active()) return;
  // A pending detail edit is posted before the rows change to those of another master row.
  CheckBrowseMode();
  ApplyFilterChange();
}

std::vector<TDataSet*> TDataSet::DetailDataSets() const {
  std::vector<TDataSet*> Details;
  for (TDataSource* Source : FDataSources)
    for (TDataLink* Link : Source->FLinks)
      if (auto* Master = dynamic_cast<TMasterLink*>(Link)) Details.push_back(Master->Detail());
  return Details;
}

// --- controls -------------------------------------------------------------

void TDataSet::EnableControls() {
  if (FDisableCount == 0 || --FDisableCount > 0) return;
  bool ActiveChanged = FActiveChangedWhileDisabled;
  FActiveChangedWhileDisabled = false;
  // Controls get one event for all they missed: ActiveChanged if the data set opened or closed
  // meanwhile, else DataSetChanged. Detail links heard everything as it happened and are left out
  // by MutedOnly.
  NotifyLinks(ActiveChanged ? TLinkEvent::ActiveChanged : TLinkEvent::DataSetChanged, 0, nullptr, true);
}

void TDataSet::NotifyLinks(TLinkEvent Event, Integer Distance, TField* Field, bool MutedOnly) {
  bool Muted = ControlsDisabled();
  if (Muted && Event == TLinkEvent::ActiveChanged) FActiveChangedWhileDisabled = true;
  // Indexes, not iterators: a link may leave its source while it is told.
  for (size_t S = 0; S < FDataSources.size(); ++S) {
    TDataSource* Source = FDataSources[S];
    if (!Source->Enabled()) continue;
    for (size_t L = 0; L < Source->FLinks.size(); ++L) {
      TDataLink* Link = Source->FLinks[L];
      bool Follows = Link->FollowsDisabledControls();
      // While controls are disabled only links that follow regardless are told; MutedOnly reverses
      // this for the event sent by EnableControls.
      if ((Muted && !Follows) || (MutedOnly && Follows)) continue;
      switch (Event) {
        case TLinkEvent::ActiveChanged: Link->ActiveChanged(); break;
        case TLinkEvent::DataSetChanged: Link->DataSetChanged(); break;
        case TLinkEvent::Scrolled: Link->DataSetScrolled(Distance); break;
        case TLinkEvent::RecordChanged: Link->RecordChanged(Field); break;
        case TLinkEvent::EditingChanged: Link->EditingChanged(); break;
      }
    }
  }
}
