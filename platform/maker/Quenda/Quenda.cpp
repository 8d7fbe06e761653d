// The parameter data module: the service parameters of a schema, read once
// when the module is made.
#include <charconv>
#include <cstdio>
#include <type_traits>

#include "Quenda/Quenda.h"
#include "Statements.h"
#include "oda/OraSession.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "uParams.h"

namespace {

// Stored numbers always use "." whatever the workstation's settings.
double StoredFloat(const String& S) {
  double Value = 0;
  // from_chars stops at the first character it cannot use, so End must reach the end of S: "1,5"
  // reads 1, stops at the comma and is refused, as is an empty text.
  auto [End, Error] = std::from_chars(S.data(), S.data() + S.size(), Value);
  if (Error != std::errc() || End != S.data() + S.size())
    throw EConvertError("'" + S + "' is not a valid floating point value");
  return Value;
}

// Dates are stored as YYYY-MM-DD.
Variant StoredDate(const String& S) {
  unsigned Year = 0, Month = 0, Day = 0;
  // Rest catches anything after the day: "2024-03-05x" fills four fields instead of three and is
  // refused.
  char Rest = 0;
  if (std::sscanf(S.c_str(), "%4u-%2u-%2u%c", &Year, &Month, &Day, &Rest) != 3)
    throw EConvertError("'" + S + "' is not a valid date");
  return VarFromDateTime(EncodeDate(Year, Month, Day));
}

// Type must come in upper case; a type not listed here is kept as text. The data type is set
// before the null check, so a null parameter still has its type.
void SetStoredValue(TMyParam& Param, const String& Type, const Variant& Stored) {
  if (Type == "INTEGER") Param.SetDataType(ptInteger);
  else if (Type == "BOOLEAN") Param.SetDataType(ptBoolean);
  else if (Type == "FLOAT") Param.SetDataType(ptFloat);
  else if (Type == "DATE") Param.SetDataType(ptDate);
  else Param.SetDataType(ptString);
  if (VarIsNull(Stored) || VarIsEmpty(Stored)) {
    Param.SetValue(Null());
    return;
  }
  const String Text = Stored.AsString();
  switch (Param.GetDataType()) {
    case ptInteger: Param.SetValue(StrToInt(Text)); break;
    case ptBoolean: Param.SetValue(StrToBool(Text)); break;
    case ptFloat: Param.SetValue(StoredFloat(Text)); break;
    case ptDate: Param.SetValue(StoredDate(Text)); break;
    default: Param.SetValue(Text); break;
  }
}

class TParamDM : public TInterfacedObject, public IParamDM {
public:
  TParamDM(TOraSession& Session, const String& Schema) {
    for (const auto& Row : SelectRows(Session, "SELECT NAME, PARAM_TYPE, VALUE FROM " +
                                                   SchemaObject(Schema, "SERVICE_PARAMS") +
                                                   " ORDER BY NAME")) {
      TMyParam& Param = NewParam(Row[0].AsString());
      // An EConvertError from a bad float or date leaves the constructor, so one such row means no
      // module at all.
      SetStoredValue(Param, UpperCase(Row[1].AsString()), Row[2]);
    }
  }

  // A missing name is added to FParams, so the answer is never nullptr and the new parameter also
  // appears in GetParams.
  TMyParam* ParamByName(const String& Name) override {
    if (TMyParam* Param = FParams.FindParam(Name)) return Param;
    TMyParam& Param = NewParam(Name);
    Param.SetValue(Null());
    return &Param;
  }
  TMyParams* GetParams() override { return &FParams; }

protected:
  bool GetInterface(const TGUID& IntfID, void** Obj) override {
    return GetInterfaceOf<IParamDM>(this, IntfID, Obj) ||
           TInterfacedObject::GetInterface(IntfID, Obj);
  }

private:
  TMyParam& NewParam(const String& Name) {
    // The cast is unchecked: it relies on FParams creating TMyParam items.
    auto* Param = static_cast<TMyParam*>(FParams.Add());
    Param->SetName(Name);
    return *Param;
  }

  TMyParams FParams;
};

}  // namespace

extern "C" Integer _GetIntParamDM(IPtr<IParamDM>* ParamDM, TOraSession* Session,
                                  const char* Schema) {
  if (!Session) Session = DefSession();
  // Without a session ParamDM is left untouched. A nil Schema below becomes the empty one, which
  // leaves the table name unqualified.
  if (!Session) return 0;
  *ParamDM = new TParamDM(*Session, Schema ? String(Schema) : String());
  return 1;
}

static_assert(std::is_same_v<decltype(&_GetIntParamDM), Quenda::TGetIntParamDM>);
