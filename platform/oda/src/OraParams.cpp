/*
 * Holds the parameters of a statement and maps Oracle and variant types to field types. SetValue
 * infers a type only while none is known, whereas the typed setters impose theirs. In the list,
 * Rebuild fits the parameters to the names in a new text, Assign replaces them all, and
 * AssignValues fills only those with matching names.
 */
#include "oda/OraParams.h"

#include <algorithm>

#include "rtl/Strings.h"

namespace {

TFieldType FieldTypeOfVariant(const Variant& Value) {
  switch (Value.Type()) {
    case varString:
    case varOleStr: return ftString;
    case varBoolean: return ftBoolean;
    case varSingle:
    case varDouble:
    case varCurrency: return ftFloat;
    case varDate: return ftDateTime;
    case varInt64: return ftLargeint;
    case varShortInt:
    case varSmallint:
    case varInteger:
    case varByte:
    case varWord:
    case varLongWord: return ftInteger;
    // Null and empty variants end here, so a parameter set to null can still take its type from a
    // later value.
    default: return ftUnknown;
  }
}

}  // namespace

TFieldType FieldTypeOfOra(TOraDataType Type) {
  switch (Type) {
    case TOraDataType::FixedChar: return ftFixedChar;
    case TOraDataType::Integer: return ftInteger;
    case TOraDataType::Float: return ftFloat;
    case TOraDataType::DateTime: return ftDateTime;
    case TOraDataType::Memo: return ftMemo;
    case TOraDataType::Cursor: return ftCursor;
    // Unknown also becomes ftString, which is why TOraDataSet::Prepare tests for Unknown before
    // calling this.
    default: return ftString;
  }
}

void TOraParam::SetValue(const Variant& Value) {
  // The first typed value decides: after an integer 5 the type is ftInteger, and a later string
  // changes FValue but not the type.
  if (FDataType == ftUnknown) FDataType = FieldTypeOfVariant(Value);
  FValue = Value;
}

void TOraParam::Clear() {
  // The data type survives, so a cleared parameter is a null of its former type.
  FValue = Null();
  FCursor.reset();
}

void TOraParam::SetAsString(const String& Value) {
  // A fixed-length type is kept, as it holds text too; any other type becomes ftString.
  if (FDataType != ftFixedChar) FDataType = ftString;
  FValue = Value;
}

void TOraParam::SetAsInteger(Integer Value) {
  FDataType = ftInteger;
  FValue = Value;
}

void TOraParam::SetAsFloat(double Value) {
  FDataType = ftFloat;
  FValue = Value;
}

void TOraParam::SetAsDateTime(TDateTime Value) {
  FDataType = ftDateTime;
  FValue = VarFromDateTime(Value);
}

void TOraParam::SetAsBoolean(bool Value) {
  FDataType = ftBoolean;
  FValue = Value;
}

void TOraParam::Assign(const TPersistent* Source) {
  const auto* Param = dynamic_cast<const TOraParam*>(Source);
  if (!Param) {
    TPersistent::Assign(Source);
    return;
  }
  FName = Param->FName;
  FDataType = Param->FDataType;
  FParamType = Param->FParamType;
  FValue = Param->FValue;
  FCursor = Param->FCursor;
}

TOraParam* TOraParams::Items(Integer Index) const {
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FItems[static_cast<size_t>(Index)].get();
}

TOraParam* TOraParams::FindParam(const String& Name) const {
  for (const auto& Param : FItems)
    if (SameText(Param->Name(), Name)) return Param.get();
  return nullptr;
}

TOraParam* TOraParams::ParamByName(const String& Name) const {
  TOraParam* Param = FindParam(Name);
  if (!Param) DatabaseError("Parameter '" + Name + "' not found", FOwner);
  return Param;
}

TOraParam* TOraParams::CreateParam(TFieldType DataType, const String& Name, TOraParamDirection ParamType) {
  FItems.push_back(std::make_unique<TOraParam>(Name, DataType, ParamType));
  return FItems.back().get();
}

void TOraParams::Assign(const TPersistent* Source) {
  // Without this test, assigning a list to itself would clear it before the copy.
  if (Source == this) return;
  const auto* Params = dynamic_cast<const TOraParams*>(Source);
  if (!Params) {
    TPersistent::Assign(Source);
    return;
  }
  FItems.clear();
  // The empty name and unknown type are placeholders that the parameter's own Assign overwrites.
  for (const auto& Param : Params->FItems) CreateParam(ftUnknown, "")->Assign(Param.get());
}

void TOraParams::AssignValues(const TOraParams& Source) {
  for (const auto& From : Source.FItems)
    if (TOraParam* To = FindParam(From->Name())) {
      // SetValue keeps a type the target already has, and targets with no namesake in Source are
      // left alone.
      To->SetValue(From->Value());
      To->SetCursor(From->AsCursor());
    }
}

void TOraParams::Rebuild(const TStringArray& Names) {
  std::vector<std::unique_ptr<TOraParam>> Items;
  for (const String& Name : Names) {
    // Moved items leave null pointers behind in FItems, so P is tested before its name is read.
    auto Kept = std::find_if(FItems.begin(), FItems.end(),
                             [&](const std::unique_ptr<TOraParam>& P) { return P && SameText(P->Name(), Name); });
    Items.push_back(Kept != FItems.end() ? std::move(*Kept)
                                         : std::make_unique<TOraParam>(Name, ftUnknown, TOraParamDirection::Input));
  }
  // Parameters whose names are gone are destroyed here, which ends any pointer to them. Kept ones
  // remain the same objects with their values, types and directions, now in the order of Names.
  FItems = std::move(Items);
}
