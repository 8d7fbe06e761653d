/*
 * Reads and writes published properties by name. An accessor looks the property up in the class's
 * type information, checks that its kind suits the call, and then calls the function pointer for
 * that kind in Get or Set. GetPropInfo answers an unknown name with null, whereas the accessors
 * throw.
 */
#include "vcl/TypInfo.h"

namespace {

const TPropInfo& Existing(const TObject* Instance, const String& PropName) {
  const TPropInfo* Info = GetPropInfo(Instance, PropName);
  // A null Instance ends up here too, because GetPropInfo returns null for it.
  if (!Info) throw EPropertyError("Property " + PropName + " does not exist");
  return *Info;
}

// Separates the two failures: an unknown name throws EPropertyError from Existing, and a known
// property of another kind throws EPropertyConvertError.
const TPropInfo& OfKind(const TObject* Instance, const String& PropName,
                        std::initializer_list<TPropKind> Kinds) {
  const TPropInfo& Info = Existing(Instance, PropName);
  for (TPropKind Kind : Kinds)
    if (Info.Kind == Kind) return Info;
  throw EPropertyConvertError("Invalid property type: " + PropName);
}

// Tests the same pointer that the setters call for this kind, so the two choices have to stay in
// step.
bool HasSetter(const TPropInfo& Info) {
  switch (Info.Kind) {
    case pkString:
      return Info.Set.Str != nullptr;
    case pkInteger:
      return Info.Set.Int != nullptr;
    case pkBoolean:
      return Info.Set.Bool != nullptr;
    case pkObject:
    case pkStrings:
      return Info.Set.Obj != nullptr;
  }
  return false;
}

void CheckWritable(const TPropInfo& Info, const String& PropName) {
  if (!HasSetter(Info)) throw EPropertyError("Property " + PropName + " is read-only");
}

}  // namespace

const TPropInfo* GetPropInfo(const TClassInfo* Class, const String& PropName) {
  return Class ? Class->FindProperty(PropName) : nullptr;
}

const TPropInfo* GetPropInfo(const TObject* Instance, const String& PropName) {
  return Instance ? GetPropInfo(Instance->ClassType(), PropName) : nullptr;
}

bool IsPublishedProp(const TObject* Instance, const String& PropName) {
  return GetPropInfo(Instance, PropName) != nullptr;
}

String GetStrProp(const TObject* Instance, const String& PropName) {
  return OfKind(Instance, PropName, {pkString}).Get.Str(Instance);
}

void SetStrProp(TObject* Instance, const String& PropName, const String& Value) {
  const TPropInfo& Info = OfKind(Instance, PropName, {pkString});
  // Must come before the call, as a read-only property has a null setter.
  CheckWritable(Info, PropName);
  Info.Set.Str(Instance, Value);
}

Integer GetOrdProp(const TObject* Instance, const String& PropName) {
  const TPropInfo& Info = OfKind(Instance, PropName, {pkInteger, pkBoolean});
  // A Boolean property reads as 0 or 1.
  return Info.Kind == pkBoolean ? Info.Get.Bool(Instance) : Info.Get.Int(Instance);
}

void SetOrdProp(TObject* Instance, const String& PropName, Integer Value) {
  const TPropInfo& Info = OfKind(Instance, PropName, {pkInteger, pkBoolean});
  CheckWritable(Info, PropName);
  // Any nonzero number counts as true, so 5 is passed on as true.
  if (Info.Kind == pkBoolean)
    Info.Set.Bool(Instance, Value != 0);
  else
    Info.Set.Int(Instance, Value);
}

TObject* GetObjectProp(const TObject* Instance, const String& PropName) {
  return OfKind(Instance, PropName, {pkObject, pkStrings}).Get.Obj(Instance);
}

void SetObjectProp(TObject* Instance, const String& PropName, TObject* Value) {
  // String lists go through the same Obj pointers as other objects.
  const TPropInfo& Info = OfKind(Instance, PropName, {pkObject, pkStrings});
  CheckWritable(Info, PropName);
  Info.Set.Obj(Instance, Value);
}
