/*
 * Implements the typed fields of a dataset, the list that holds them and the definitions that
 * create them. A field keeps no value of its own: reads fetch a variant from the owning dataset,
 * and writes hand a converted variant back to it. The base class does the common work of checking
 * which accesses a kind offers and of answering for blank values, then calls the kind's GetAs or
 * From method for the conversion. Name, kind, size and dataset can change only while the dataset
 * passes its inactive check. Definitions build a matching field object, which still has to be
 * attached to a dataset before its value can be used.
 */
#include "db/Fields.h"

#include <cmath>
#include <limits>
#include <utility>

#include "db/DataSet.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"

// Types without a case of their own give "Unknown", so the name can be put into an error message
// for whatever type a definition carries.
String FieldTypeName(TFieldType Type) {
  switch (Type) {
    case ftString: return "String";
    case ftSmallint: return "Smallint";
    case ftInteger: return "Integer";
    case ftWord: return "Word";
    case ftBoolean: return "Boolean";
    case ftFloat: return "Float";
    case ftCurrency: return "Currency";
    case ftBCD: return "BCD";
    case ftDate: return "Date";
    case ftTime: return "Time";
    case ftDateTime: return "DateTime";
    case ftAutoInc: return "AutoInc";
    case ftBlob: return "Blob";
    case ftMemo: return "Memo";
    case ftFmtMemo: return "FmtMemo";
    case ftCursor: return "Cursor";
    case ftFixedChar: return "FixedChar";
    case ftWideString: return "WideString";
    case ftLargeint: return "Largeint";
    case ftOraBlob: return "OraBlob";
    case ftOraClob: return "OraClob";
    case ftVariant: return "Variant";
    case ftTimeStamp: return "TimeStamp";
    case ftFMTBcd: return "FMTBcd";
    default: return "Unknown";
  }
}

namespace {

// Memo types are left out on purpose of this test: Size limits, the default display width and the
// direct text copy apply to string fields alone.
bool IsTextType(TFieldType Type) {
  return Type == ftString || Type == ftFixedChar || Type == ftWideString;
}

// Round half to even, as the class library's Round does.
long double RoundHalfEven(double Value) { return std::nearbyint(static_cast<long double>(Value)); }

// Null and Empty count alike as "no value" wherever a field is read.
bool IsBlank(const Variant& V) { return VarIsNull(V) || VarIsEmpty(V); }

// A text of no more bytes than Size fits without counting its characters.
bool FitsIn(std::string_view Text, Integer Size) {
  // The test for Size <= 0 has to come first, because it means "no limit" and because a negative
  // Size would become a huge number in the cast. With Size 3, a text of 4 bytes that holds 3
  // characters fails the byte test but passes the character count.
  return Size <= 0 || Text.size() <= size_t(Size) || Length(Text) <= Size;
}

// Text cut to Size characters (0: no limit), copied once into the value.
Variant FitText(std::string_view Text, Integer Size) {
  // The cut counts characters from 1, so "abcde" with Size 3 becomes "abc". The extra String is
  // built only for a text that is too long.
  if (!FitsIn(Text, Size)) return Variant(Copy(String(Text), 1, Size));
  return Variant(Text);
}

}  // namespace

// --- TField ---------------------------------------------------------------

TField::TField(TComponent* AOwner, TFieldType DataType, Integer Size, unsigned Offers)
    : TComponent(AOwner), FDataType(DataType), FSize(Size), FOffers(Offers) {}

// The dataset holds a plain pointer to this field, so it must be told before the object is gone.
TField::~TField() {
  if (FDataSet) FDataSet->FieldDestroyed(this);
}

// Moves the field from one dataset's list to another's; nullptr just detaches it. A field is in
// the list of FDataSet exactly as long as FDataSet points there, and both sides are changed
// together here.
void TField::SetDataSet(TDataSet* DataSet) {
  if (DataSet == FDataSet) return;
  // Both datasets are checked before anything changes, so a refusal by either one leaves the field
  // where it was.
  if (FDataSet) FDataSet->CheckInactive();
  if (DataSet) DataSet->CheckInactive();
  if (FDataSet) {
    auto& List = FDataSet->Fields().FList;
    // The result of the search is erased without a test for end(), which relies on an attached
    // field being in its dataset's list.
    List.erase(std::find(List.begin(), List.end(), this));
  }
  FDataSet = DataSet;
  // The field goes to the end of the list, so its index is the number of fields attached before
  // it.
  if (FDataSet) FDataSet->Fields().FList.push_back(this);
}

// Found by a search through the list at each call, so it follows any move in the list; a detached
// field gives -1.
Integer TField::Index() const { return FDataSet ? FDataSet->Fields().IndexOf(this) : -1; }

void TField::SetFieldName(const String& Value) {
  if (FDataSet) FDataSet->CheckInactive();
  FFieldName = Value;
}

void TField::SetFieldKind(TFieldKind Value) {
  if (FDataSet) FDataSet->CheckInactive();
  FFieldKind = Value;
}

void TField::SetSize(Integer Value) {
  if (FDataSet) FDataSet->CheckInactive();
  // For types other than text the value is ignored without an error, which lets a definition pass
  // its size on for any type. A negative size is stored as 0, meaning no limit.
  if (IsTextType(FDataType)) FSize = Value < 0 ? 0 : Value;
}

// An explicit width wins. Otherwise a text field of size 20 shows 20 characters, while an
// unlimited text field or a number falls back to 10.
Integer TField::DisplayWidth() const {
  if (FDisplayWidth > 0) return FDisplayWidth;
  return IsTextType(FDataType) && FSize > 0 ? FSize : 10;
}

// Single way in to the dataset's data for the readers below. A detached field has no storage to
// read, hence the error rather than a null.
Variant TField::Stored() const {
  if (!FDataSet) DatabaseError("Field '" + DisplayName() + "' has no dataset");
  return FDataSet->FieldData(*this);
}

// Stores the variant as it is, so callers must already have brought it to the field's own type and
// range through Convert or a From method.
void TField::SetStored(Variant Value) {
  if (!FDataSet) DatabaseError("Field '" + DisplayName() + "' has no dataset");
  FDataSet->SetFieldData(*this, std::move(Value));
}

bool TField::IsNull() const { return IsBlank(Stored()); }

Variant TField::Value() const {
  Variant Data = Stored();
  // An Empty variant is reported as Null, so callers have one form of "no value" to test for.
  if (IsBlank(Data)) return Null();
  return Variant(std::as_const(Data));  // a copy has its own text, which the stored value may not
}
// Convert is the kind's own: it settles type, range and size before the dataset sees the value.
void TField::SetValue(const Variant& Value) { SetStored(Convert(Value)); }

// A blank value reads as an empty text, so the kind's GetAsString is never handed one. IsNull
// tells a null from a text that is really empty.
String TField::AsString() const {
  Variant Data = Stored();
  return IsBlank(Data) ? String() : GetAsString(Data);
}
void TField::SetAsString(const String& Value) { SetStored(FromString(Value)); }

// Fields of text types are string fields, whose texts are cut to their size.
void TField::SetAsStringOf(const TField& Source) {
  // If either side is not a text field, the copy goes through the ordinary text conversion, with
  // its parsing and errors.
  if (!IsTextType(DataType()) || !IsTextType(Source.DataType())) return SetAsString(Source.AsString());
  Variant Data = Source.Stored();
  // The text is viewed inside Data and copied once by FitText; Data must therefore live until the
  // call is done. A blank source is stored as an empty text, just as the longer way through
  // AsString would do.
  SetStored(FitText(IsBlank(Data) ? std::string_view() : Data.TextView(), Size()));
}

Integer TField::AsInteger() const {
  // Checked before the value is read, so an access the kind does not offer fails on null values
  // too and does not depend on the current record. A blank value then reads as 0.
  CheckOffers(acInteger);
  Variant Data = Stored();
  return IsBlank(Data) ? 0 : GetAsInteger(Data);
}

void TField::SetAsInteger(Integer Value) {
  CheckOffers(acInteger);
  SetStored(FromInteger(Value));
}

double TField::AsFloat() const {
  CheckOffers(acFloat);
  Variant Data = Stored();
  return IsBlank(Data) ? 0 : GetAsFloat(Data);
}

void TField::SetAsFloat(double Value) {
  CheckOffers(acFloat);
  SetStored(FromFloat(Value));
}

bool TField::AsBoolean() const {
  CheckOffers(acBoolean);
  Variant Data = Stored();
  return IsBlank(Data) ? false : GetAsBoolean(Data);
}

void TField::SetAsBoolean(bool Value) {
  CheckOffers(acBoolean);
  SetStored(FromBoolean(Value));
}

TDateTime TField::AsDateTime() const {
  CheckOffers(acDateTime);
  Variant Data = Stored();
  return IsBlank(Data) ? 0 : GetAsDateTime(Data);
}

void TField::SetAsDateTime(TDateTime Value) {
  CheckOffers(acDateTime);
  SetStored(FromDateTime(Value));
}

// FOffers is a set of bits given by the kind's constructor. A kind built with acInteger | acFloat
// passes for those two and is refused for Boolean and DateTime.
void TField::CheckOffers(TAccess Access) const {
  if (!(FOffers & Access)) AccessError(Access);
}

// Reached only by a kind that offers a conversion it does not implement.
Integer TField::GetAsInteger(const Variant&) const { AccessError(acInteger); }
double TField::GetAsFloat(const Variant&) const { AccessError(acFloat); }
bool TField::GetAsBoolean(const Variant&) const { AccessError(acBoolean); }
TDateTime TField::GetAsDateTime(const Variant&) const { AccessError(acDateTime); }
Variant TField::FromInteger(Integer) const { AccessError(acInteger); }
Variant TField::FromFloat(double) const { AccessError(acFloat); }
Variant TField::FromBoolean(bool) const { AccessError(acBoolean); }
Variant TField::FromDateTime(TDateTime) const { AccessError(acDateTime); }

void TField::AccessError(TAccess Access) const {
  const char* TypeName = Access == acInteger ? "Integer" : Access == acFloat ? "Float" : Access == acBoolean ? "Boolean" : "DateTime";
  DatabaseError("Cannot access field '" + DisplayName() + "' as type " + TypeName);
}

// Reports the value as the caller gave it together with the limits of the kind, not of the type
// used to carry them.
void TField::RangeError(long double Value, long double Min, long double Max) const {
  auto Text = [](long double V) {
    // Whole numbers are written without exponent or decimals, so a limit shows as 2147483647.
    // Other values, such as 70000.5, keep their fraction.
    return std::floor(V) == V ? Format("%.0f", {double(V)}) : FloatToStr(double(V));
  };
  DatabaseError(Text(Value) + " is not a valid value for field '" + DisplayName() +
                "'. The allowed range is " + Text(Min) + " to " + Text(Max));
}

// --- TStringField ---------------------------------------------------------

TStringField::TStringField(TComponent* AOwner, TFieldType DataType) : TField(AOwner, DataType, 20, acInteger | acFloat | acBoolean | acDateTime) {
  Assert(IsTextType(DataType), "TStringField: not a text type");
}

// Any non-blank value is accepted by way of its text, and only the length is adjusted: a long text
// is cut without an error.
Variant TStringField::Convert(const Variant& Value) const {
  if (VarIsNull(Value) || VarIsEmpty(Value)) return Null();
  // A text variant is cut from a view of its own characters, which saves the copy that AsString
  // would make.
  if (Value.Type() == varString) return FitText(Value.TextView(), Size());
  return FitText(Value.AsString(), Size());
}

// True if the value is already in the form Convert would give it: a text variant within the size.
// Null answers false here, although Convert accepts it.
bool TStringField::KeepsValue(const Variant& Value) const {
  return Value.Type() == varString && FitsIn(Value.TextView(), Size());
}

// Numbers and dates are parsed from the text at each read, so a text that is no number fails here
// and not when it was stored.
Integer TStringField::GetAsInteger(const Variant& Stored) const { return StrToInt(Stored.AsString()); }
double TStringField::GetAsFloat(const Variant& Stored) const { return StrToFloat(Stored.AsString()); }
TDateTime TStringField::GetAsDateTime(const Variant& Stored) const {
  return StrToDateTime(Stored.AsString());
}

// Only the first character decides: "True", "yes" and "Y" are true, while "1", " T" and an empty
// text are false. No text raises an error.
bool TStringField::GetAsBoolean(const Variant& Stored) const {
  String S = Stored.AsString();
  return !S.empty() && (S[0] == 'T' || S[0] == 't' || S[0] == 'Y' || S[0] == 'y');
}

// An empty text stays a text here, whereas the number, boolean and date fields turn blank text
// into Null.
Variant TStringField::FromString(const String& Value) const { return FitText(Value, Size()); }

// The converters below share FromString, so their texts are cut to Size as well: 12345 in a field
// of size 3 is stored as "123".
Variant TStringField::FromInteger(Integer Value) const { return FromString(IntToStr(Value)); }
Variant TStringField::FromFloat(double Value) const { return FromString(FloatToStr(Value)); }
// The single letters fit even a field of size 1, and GetAsBoolean reads them back correctly.
Variant TStringField::FromBoolean(bool Value) const { return FromString(Value ? "T" : "F"); }
Variant TStringField::FromDateTime(TDateTime Value) const { return FromString(DateTimeToStr(Value)); }

// --- integer fields -------------------------------------------------------

TIntegerField::TIntegerField(TComponent* AOwner, TFieldType DataType)
    : TIntegerField(AOwner, DataType, std::numeric_limits<Integer>::min(),
                    std::numeric_limits<Integer>::max()) {
  // Smallint and Word fields use the other constructor, which takes their narrower limits.
  Assert(DataType == ftInteger || DataType == ftAutoInc, "TIntegerField: not an integer type");
}

TIntegerField::TIntegerField(TComponent* AOwner, TFieldType DataType, Integer Min, Integer Max)
    : TField(AOwner, DataType, 0, acInteger | acFloat), FMin(Min), FMax(Max) {}

TSmallintField::TSmallintField(TComponent* AOwner) : TIntegerField(AOwner, ftSmallint, -32768, 32767) {}
TWordField::TWordField(TComponent* AOwner) : TIntegerField(AOwner, ftWord, 0, 65535) {}

Variant TIntegerField::Convert(const Variant& Value) const {
  if (VarIsNull(Value) || VarIsEmpty(Value)) return Null();
  // Read as 64 bits so that a value beyond the Integer range reaches the test below whole. 70000
  // in a Word field or 40000 in a Smallint field is refused, not wrapped.
  Int64 V = Value.AsInt64();
  if (V < FMin || V > FMax) RangeError(V, FMin, FMax);
  return Variant(static_cast<Integer>(V));
}

// The type is tested first, so AsInteger is called only on an integer variant. A number of another
// type still needs Convert, even if its value is in range.
bool TIntegerField::KeepsValue(const Variant& Value) const {
  return Value.Type() == varInteger && Value.AsInteger() >= FMin && Value.AsInteger() <= FMax;
}

String TIntegerField::GetAsString(const Variant& Stored) const { return IntToStr(Stored.AsInt64()); }

// Blank text means Null, not 0. The text is parsed as 64 bits and then passes through Convert for
// the range test.
Variant TIntegerField::FromString(const String& Value) const {
  if (Trim(Value).empty()) return Null();
  return Convert(Variant(StrToInt64(Value)));
}

Variant TIntegerField::FromInteger(Integer Value) const { return Convert(Variant(Value)); }

Variant TIntegerField::FromFloat(double Value) const {
  // Rounding comes before the range test, so the limits apply to the result: 65535.4 fits a Word
  // field as 65535, but 32767.5 rounds to 32768 and is refused by a Smallint field. Halves go to
  // the even side, 2.5 to 2 and 3.5 to 4.
  long double R = RoundHalfEven(Value);
  // Written as a negated "inside" test because comparisons with NaN are false: NaN lands in the
  // error instead of in the cast, where it has no defined result.
  if (!(R >= FMin && R <= FMax)) RangeError(Value, FMin, FMax);
  return Variant(static_cast<Integer>(R));
}

TLargeintField::TLargeintField(TComponent* AOwner) : TField(AOwner, ftLargeint, 0, acInteger | acFloat) {}

Variant TLargeintField::Convert(const Variant& Value) const {
  if (VarIsNull(Value) || VarIsEmpty(Value)) return Null();
  return Variant(Value.AsInt64());
}

bool TLargeintField::KeepsValue(const Variant& Value) const {
  return Value.Type() == varInt64;
}

String TLargeintField::GetAsString(const Variant& Stored) const { return IntToStr(Stored.AsInt64()); }

// The stored value may need all 64 bits, so narrowing it is checked at each read; 3000000000 gives
// a range error while AsString still shows it.
Integer TLargeintField::GetAsInteger(const Variant& Stored) const {
  Int64 V = Stored.AsInt64();
  constexpr Integer Min = std::numeric_limits<Integer>::min(), Max = std::numeric_limits<Integer>::max();
  if (V < Min || V > Max) RangeError(V, Min, Max);
  return static_cast<Integer>(V);
}

Variant TLargeintField::FromString(const String& Value) const {
  if (Trim(Value).empty()) return Null();
  return Variant(StrToInt64(Value));
}

Variant TLargeintField::FromFloat(double Value) const {
  constexpr long double Min = std::numeric_limits<Int64>::min(), Max = std::numeric_limits<Int64>::max();
  long double R = RoundHalfEven(Value);
  // The negated form refuses NaN too, as in TIntegerField. The message shows the unrounded value.
  if (!(R >= Min && R <= Max)) RangeError(Value, Min, Max);
  return Variant(static_cast<Int64>(R));
}

// --- TFloatField ----------------------------------------------------------

TFloatField::TFloatField(TComponent* AOwner) : TField(AOwner, ftFloat, 0, acInteger | acFloat) {}

Variant TFloatField::Convert(const Variant& Value) const {
  if (VarIsNull(Value) || VarIsEmpty(Value)) return Null();
  return Variant(Value.AsDouble());
}

bool TFloatField::KeepsValue(const Variant& Value) const {
  return Value.Type() == varDouble;
}

String TFloatField::GetAsString(const Variant& Stored) const { return FloatToStr(Stored.AsDouble()); }

// Rounds halves to even like the integer fields, so 2.5 reads as 2 and -1.5 as -2; a value outside
// Integer, or NaN, is an error.
Integer TFloatField::GetAsInteger(const Variant& Stored) const {
  constexpr Integer Min = std::numeric_limits<Integer>::min(), Max = std::numeric_limits<Integer>::max();
  double V = Stored.AsDouble();
  long double R = RoundHalfEven(V);
  if (!(R >= Min && R <= Max)) RangeError(V, Min, Max);
  return static_cast<Integer>(R);
}

// Blank text becomes Null; other text must parse as a number, with no range or rounding applied.
Variant TFloatField::FromString(const String& Value) const {
  if (Trim(Value).empty()) return Null();
  return Variant(StrToFloat(Value));
}

// --- TBooleanField --------------------------------------------------------

TBooleanField::TBooleanField(TComponent* AOwner) : TField(AOwner, ftBoolean, 0, acBoolean) {}

Variant TBooleanField::Convert(const Variant& Value) const {
  if (VarIsNull(Value) || VarIsEmpty(Value)) return Null();
  return Variant(Value.AsBoolean());
}

bool TBooleanField::KeepsValue(const Variant& Value) const {
  return Value.Type() == varBoolean;
}

String TBooleanField::GetAsString(const Variant& Stored) const {
  return Stored.AsBoolean() ? "True" : "False";
}

// Accepts the full words in any case and with blanks around them; blank text is Null. Shorter
// forms such as "T" or "1" are errors, unlike the loose reading in TStringField.
Variant TBooleanField::FromString(const String& Value) const {
  String S = Trim(Value);
  if (S.empty()) return Null();
  if (SameText(S, "True")) return Variant(true);
  if (SameText(S, "False")) return Variant(false);
  DatabaseError("'" + Value + "' is not a valid boolean value for field '" + DisplayName() + "'");
}

// --- date and time fields -------------------------------------------------

TDateTimeField::TDateTimeField(TComponent* AOwner, TFieldType DataType)
    : TField(AOwner, DataType, 0, acFloat | acDateTime) {
  Assert(DataType == ftDateTime || DataType == ftTimeStamp || DataType == ftDate || DataType == ftTime,
         "TDateTimeField: not a date or time type");
}

Variant TDateTimeField::Convert(const Variant& Value) const {
  if (VarIsNull(Value) || VarIsEmpty(Value)) return Null();
  // Goes through FromDateTime, which the date and time kinds replace, so their trimming also
  // applies to values set as variants.
  return FromDateTime(Value.AsDateTime());
}

bool TDateTimeField::KeepsValue(const Variant& Value) const {
  return Value.Type() == varDate;
}

String TDateTimeField::GetAsString(const Variant& Stored) const { return DateTimeToStr(Stored.AsDouble()); }

Variant TDateTimeField::FromString(const String& Value) const {
  if (Trim(Value).empty()) return Null();
  return FromDateTime(StrToDateTime(Value));
}

Variant TDateTimeField::FromDateTime(TDateTime Value) const { return VarFromDateTime(Value); }

TDateField::TDateField(TComponent* AOwner) : TDateTimeField(AOwner, ftDate) {}

// The stored variant is a day count with the time of day as its fraction; each kind differs only
// in which part it prints.
String TDateField::GetAsString(const Variant& Stored) const { return DateToStr(Stored.AsDouble()); }

// Uses the date-only parser, then FromDateTime, so text and variants end in the same stored form.
Variant TDateField::FromString(const String& Value) const {
  if (Trim(Value).empty()) return Null();
  return FromDateTime(StrToDate(Value));
}

// Drops the time of day: 45000.75 is stored as 45000, so two values of the same day compare equal.
Variant TDateField::FromDateTime(TDateTime Value) const { return VarFromDateTime(DateOf(Value)); }

TTimeField::TTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftTime) {}

String TTimeField::GetAsString(const Variant& Stored) const { return TimeToStr(Stored.AsDouble()); }

Variant TTimeField::FromString(const String& Value) const {
  if (Trim(Value).empty()) return Null();
  return FromDateTime(StrToTime(Value));
}

// Drops the day and keeps the fraction: 45000.75 is stored as 0.75, which is 18:00.
Variant TTimeField::FromDateTime(TDateTime Value) const { return VarFromDateTime(TimeOf(Value)); }

// --- TMemoField -----------------------------------------------------------

TMemoField::TMemoField(TComponent* AOwner, TFieldType DataType) : TField(AOwner, DataType, 0, 0) {
  // The base constructor is given no offers, so AsInteger, AsFloat, AsBoolean and AsDateTime are
  // refused for a memo, whatever its text.
  Assert(DataType == ftMemo || DataType == ftFmtMemo || DataType == ftOraClob, "TMemoField: not a memo type");
}

Variant TMemoField::Convert(const Variant& Value) const {
  if (VarIsNull(Value) || VarIsEmpty(Value)) return Null();
  // The whole text is kept: unlike a string field, a memo has no size to cut it to.
  return Variant(Value.AsString());
}

bool TMemoField::KeepsValue(const Variant& Value) const {
  return Value.Type() == varString;
}

// --- TFields --------------------------------------------------------------

TField* TFields::Fields(Integer Index) const {
  // Both ends are checked before the list is touched; in an empty list even index 0 is an error.
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return FList[Index];
}

Integer TFields::IndexOf(const TField* Field) const {
  for (size_t I = 0; I < FList.size(); ++I)
    if (FList[I] == Field) return static_cast<Integer>(I);
  return -1;
}

// Compares names without regard to case, in list order, so the first of two equal names is found.
// The caller must handle nullptr.
TField* TFields::FindField(const String& Name) const {
  for (TField* F : FList)
    if (AnsiSameText(F->FieldName(), Name)) return F;
  return nullptr;
}

// For callers that cannot go on without the field: a missing name is an error here, so the result
// needs no test.
TField* TFields::FieldByName(const String& Name) const {
  TField* F = FindField(Name);
  if (!F) DatabaseError("Field '" + Name + "' not found", FDataSet);
  return F;
}

// --- field definitions ----------------------------------------------------

TField* TFieldDef::CreateField(TComponent* Owner) const {
  TField* F;
  // Each case picks the class whose constructor accepts the type; the asserts there must agree
  // with this list when a type is added.
  switch (FDataType) {
    case ftString:
    case ftFixedChar:
    case ftWideString: F = new TStringField(Owner, FDataType); break;
    case ftSmallint: F = new TSmallintField(Owner); break;
    case ftInteger:
    case ftAutoInc: F = new TIntegerField(Owner, FDataType); break;
    case ftWord: F = new TWordField(Owner); break;
    case ftLargeint: F = new TLargeintField(Owner); break;
    case ftFloat: F = new TFloatField(Owner); break;
    case ftBoolean: F = new TBooleanField(Owner); break;
    case ftDate: F = new TDateField(Owner); break;
    case ftTime: F = new TTimeField(Owner); break;
    case ftDateTime:
    case ftTimeStamp: F = new TDateTimeField(Owner, FDataType); break;
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob: F = new TMemoField(Owner, FDataType); break;
    // Raised before an object is created, so nothing is left behind with Owner.
    default: DatabaseError("Field '" + FName + "' is of an unsupported type " + FieldTypeName(FDataType));
  }
  // The field has no dataset yet, so the setters below run without an inactive check.
  F->SetFieldName(FName);
  // Replaces the size of 20 that a string field starts with; a definition with size 0 thus makes a
  // text field without a limit.
  F->SetSize(FSize);
  F->SetRequired(FRequired);
  return F;
}

// Keeps two structures in step: the items in order of adding, and an index from upper-case name to
// position.
void TFieldDefs::Add(const String& Name, TFieldType DataType, Integer Size, bool Required) {
  String Key = AnsiUpperCase(Name);
  // "Name" and "NAME" share a key, so the second is refused, before either structure has changed.
  if (FIndex.count(Key)) DatabaseError("Duplicate field name '" + Name + "'");
  FItems.emplace_back(Name, DataType, Size, Required);
  // Runs after the item is added, so Count() - 1 is its position: 0 for the first definition.
  FIndex.emplace(std::move(Key), Count() - 1);
}

const TFieldDef& TFieldDefs::Items(Integer Index) const {
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return FItems[Index];
}

// Folds the name the same way as Add, or the lookup would miss; an unknown name gives -1.
Integer TFieldDefs::IndexOf(const String& Name) const {
  auto Found = FIndex.find(AnsiUpperCase(Name));
  return Found == FIndex.end() ? -1 : Found->second;
}

// Both must be emptied together: a leftover key would block its name in Add and point to a
// position that no longer exists.
void TFieldDefs::Clear() {
  FItems.clear();
  FIndex.clear();
}
