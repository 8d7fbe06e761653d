/*
 * Implements a parameter with a variant value, a type, a null flag and hooks around access, and a
 * collection that finds parameters by name. The getters call OnBeforeGetParam first, so a handler
 * can supply the value just in time; SetValue checks the read-only flags, stores, then calls
 * OnAfterSetParam. The types ptPointer and ptPersistent have fields of their own for their
 * content, and GetValue and SetValue skip the hooks for them.
 */
#include "uParams.h"

#include "db/DBConsts.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

namespace {

// The type a written value gives a parameter of unknown type.
TMyParamType SuggestedType(const Variant& V) {
  switch (VarType(V)) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord: return ptInteger;
    case varSingle:
    case varDouble:
    // An unsigned 32-bit value such as 3000000000 exceeds a signed 32-bit integer, but a Double
    // holds it exactly.
    case varLongWord: return ptFloat;
    case varDate: return ptDateTime;
    case varOleStr:
    case varString: return ptString;
    case varBoolean: return ptBoolean;
    // The type stays unknown, so the next write can still settle it.
    default: return ptUnknown;
  }
}

bool HoldsOwnValue(TMyParamType Type) { return Type == ptPointer || Type == ptPersistent; }

}  // namespace

TMyParam::TMyParam(TCollection* Collection) : TCollectionItem(Collection) {}

TMyParam::~TMyParam() {
  FObject.reset();
  FPersistent.reset();
}

void TMyParam::SetDataType(TMyParamType Value) {
  if (Value == FDataType) return;
  // Leaving one of these two types drops its content; FValue and FIsNull are not touched by a
  // change of type.
  if (FDataType == ptPointer) FPointer = nullptr;
  if (FDataType == ptPersistent) FPersistent.reset();
  FDataType = Value;
}

bool TMyParam::IsNull() const {
  // The flag wins over whatever content is held; without it the type decides which field is
  // tested.
  if (FIsNull) return true;
  switch (FDataType) {
    case ptPointer: return FPointer == nullptr;
    case ptPersistent: return FPersistent == nullptr;
    default: return VarIsEmpty(FValue) || VarIsNull(FValue);
  }
}

bool TMyParam::GetAsBoolean() {
  // The hook comes before the null test because its handler may write the value that is about to
  // be read.
  DoBeforeGetParam();
  return IsNull() ? false : FValue.AsBoolean();
}

Integer TMyParam::GetAsInteger() {
  DoBeforeGetParam();
  return IsNull() ? 0 : FValue.AsInteger();
}

String TMyParam::GetAsString() {
  DoBeforeGetParam();
  if (IsNull()) return String();
  if (FDataType == ptBoolean) return FValue.AsBoolean() ? STextTrue : STextFalse;
  return FValue.AsString();
}

Variant TMyParam::GetValue() {
  if (!HoldsOwnValue(FDataType)) DoBeforeGetParam();
  // Unlike the typed getters, this answers an empty or null value as it is, without a substitute.
  return FValue;
}

void TMyParam::SetValue(const Variant& V) {
  // Comes before any field is changed.
  CheckReadOnly();
  FIsNull = VarIsEmpty(V) || VarIsNull(V);
  // Only an unknown type is derived. An Integer written first makes it ptInteger, and a text
  // written later does not change that.
  if (FDataType == ptUnknown) FDataType = SuggestedType(V);
  FValue = V;
  if (!HoldsOwnValue(FDataType)) DoAfterSetParam();
}

void TMyParam::CheckReadOnly() const {
  if (FReadOnly || FReadOnlyAlways) _ShowError(0);
}

void TMyParam::DoAfterSetParam() {
  // A handler that writes the value again must not run itself once more.
  if (FInAfterSet) return;
  FInAfterSet = true;
  struct TReset {
    bool& Flag;
    // The destructor clears the flag even when the handler raises; otherwise the hook would stay
    // silent from then on.
    ~TReset() { Flag = false; }
  } Reset{FInAfterSet};
  if (OnAfterSetParam) OnAfterSetParam(this);
}

void TMyParam::DoBeforeGetParam() {
  if (OnBeforeGetParam) OnBeforeGetParam(this);
}

void TMyParam::_ShowError(Byte Code) const {
  String Detail = "???";
  if (Code == 0) {
    // Tested first because with both flags set, lifting FReadOnly alone would not make the
    // parameter writable.
    if (FReadOnlyAlways)
      Detail = "Parameter always is ReadOnly(FReadOnlyAlways=True).";
    else if (FReadOnly)
      Detail =
          "Parameter is ReadOnly (FReadOnly=True), for writing value execute "
          "SetReadOnLy(False).";
  } else if (Code == 1) {
    Detail = "\"" + FName + "\" parameter is not exists";
  }
  // Codes 0 and 1 are shown as errors 2000 and 2001.
  AssertFailed("uParams.TMyParam._ShowError (Error " + IntToStr(2000 + Code) + ") by operation \"" +
                   FName + "\" : parameter\r\n" + Detail,
               __FILE__, __LINE__);
}

TMyParams::TMyParams() : TCollection(&CollectionItemClass<TMyParam>) {}

TMyParam* TMyParams::FindParam(const String& Name) const {
  for (Integer i = 0; i < Count(); ++i) {
    auto* Param = static_cast<TMyParam*>(Items(i));
    // Case is ignored, so Period finds PERIOD. Among equal names the first in collection order is
    // answered.
    if (AnsiSameText(Param->Name(), Name)) return Param;
  }
  return nullptr;
}
