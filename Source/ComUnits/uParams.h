#pragma once
// Named, typed parameters with a null state, read-only flags and get/set
// events: a report form's own parameters and the service's configuration
// parameters, which the parameter library builds and hands back.
#include <memory>

#include "rtl/Classes.h"
#include "rtl/Types.h"
#include "rtl/Variant.h"
#include "vcl/Classes.h"

enum TMyParamType : Byte {
  ptUnknown,
  ptString,
  ptInteger,
  ptBoolean,
  ptFloat,
  ptDate,
  ptTime,
  ptDateTime,
  ptVariant,
  ptPointer,
  ptPersistent
};

// A parameter of unknown type takes the type of the first value written;
// a declared type never changes by a write. ptPointer and ptPersistent
// parameters keep their value in their own fields, not in Value.
class TMyParam : public TCollectionItem {
  RTL_CLASS(TMyParam, TCollectionItem)
public:
  explicit TMyParam(TCollection* Collection);
  ~TMyParam() override;

  TMyParamType GetDataType() const { return FDataType; }
  // Leaving ptPointer clears the pointer; leaving ptPersistent frees the object.
  void SetDataType(TMyParamType Value);
  const String& Name() const { return FName; }
  void SetName(const String& Value) { FName = Value; }

  bool IsNull() const;
  // Each fires OnBeforeGetParam first (its handler may refresh the value);
  // a null parameter gives False, 0 or "".
  bool GetAsBoolean();
  Integer GetAsInteger();
  String GetAsString();

  // Fires OnBeforeGetParam unless the type is ptPointer or ptPersistent.
  Variant GetValue();
  // Raises when read-only; fires OnAfterSetParam unless the type is
  // ptPointer or ptPersistent.
  void SetValue(const Variant& V);
  // A second name for Value, with the same accessors.
  Variant ValueAsPointer() { return GetValue(); }
  void SetValueAsPointer(const Variant& V) { SetValue(V); }

  TNotifyEvent OnAfterSetParam;
  TNotifyEvent OnBeforeGetParam;

  // Set by the parameter library that builds the parameter.
  void* Pointer() const { return FPointer; }
  void SetPointer(void* Value) { FPointer = Value; }
  TPersistent* Persistent() const { return FPersistent.get(); }
  // Takes ownership.
  void SetPersistent(TPersistent* Value) { FPersistent.reset(Value); }
  TObject* Object() const { return FObject.get(); }
  // Takes ownership.
  void SetObject(TObject* Value) { FObject.reset(Value); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  bool ReadOnlyAlways() const { return FReadOnlyAlways; }
  void SetReadOnlyAlways(bool Value) { FReadOnlyAlways = Value; }

  // Fails an assertion naming the parameter: code 0 a refused write, code 1
  // a name that a lookup needed and did not find.
  [[noreturn]] void _ShowError(Byte Code) const;

private:
  void CheckReadOnly() const;
  void DoAfterSetParam();
  void DoBeforeGetParam();

  bool FInAfterSet = false;
  Variant FValue;
  std::unique_ptr<TObject> FObject;
  void* FPointer = nullptr;
  std::unique_ptr<TPersistent> FPersistent;
  bool FIsNull = false;
  String FName;
  TMyParamType FDataType = ptUnknown;
  bool FReadOnly = false;
  bool FReadOnlyAlways = false;
};

class TMyParams : public TCollection {
  RTL_CLASS(TMyParams, TCollection)
public:
  TMyParams();

  // The first parameter of that name, compared without regard to case; nil when none.
  TMyParam* FindParam(const String& Name) const;
};
