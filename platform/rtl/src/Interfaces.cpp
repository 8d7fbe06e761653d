/*
 * Supplies GUID text, reference counting and interface lookup. A successful QueryInterface adds a
 * reference that the caller must give back with _Release, and the object deletes itself when the
 * count reaches zero. Both Supports overloads end in QueryInterface and leave a null pointer when
 * they fail.
 */
#include "rtl/Interfaces.h"

#include <cstdio>

#include "rtl/Exceptions.h"

void rtl_detail::RaiseInvalidGUID(std::string_view Text) {
  throw EConvertError("'" + String(Text) + "' is not a valid GUID value");
}

String TGUID::ToString() const {
  // 32 hexadecimal digits, four hyphens, two braces and the terminating zero.
  char Buffer[39];
  std::snprintf(Buffer, sizeof Buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", D1, D2,
                D3, D4[0], D4[1], D4[2], D4[3], D4[4], D4[5], D4[6], D4[7]);
  return Buffer;
}

HRESULT TInterfacedObject::QueryInterface(const TGUID& IntfID, void** Obj) {
  *Obj = nullptr;
  if (!GetInterface(IntfID, Obj)) return E_NOINTERFACE;
  _AddRef();
  return S_OK;
}

Integer TInterfacedObject::_AddRef() { return ++FRefCount; }

Integer TInterfacedObject::_Release() {
  // The count is kept in a local because the member is gone after the delete.
  const Integer Count = --FRefCount;
  if (Count == 0) delete this;
  return Count;
}

bool TInterfacedObject::GetInterface(const TGUID& IntfID, void** Obj) {
  return GetInterfaceOf<IInterface>(this, IntfID, Obj);
}

bool Supports(IInterface* Intf, const TGUID& IntfID, void** Obj) {
  *Obj = nullptr;
  if (!Intf) return false;
  if (Intf->QueryInterface(IntfID, Obj) == S_OK && *Obj) return true;
  *Obj = nullptr;
  return false;
}

bool Supports(TObject* Instance, const TGUID& IntfID, void** Obj) {
  // An object without IInterface casts to null, which the other overload answers with false.
  return Supports(dynamic_cast<IInterface*>(Instance), IntfID, Obj);
}
