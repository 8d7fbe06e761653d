/*
 * Binds to the library's exported function by name at run time and passes that function's answer
 * back unchanged.
 */
#include "uParamDMInt.h"

#include "rtl/Modules.h"
#include "uQuendaInt.h"

Integer GetIntParamDM(IPtr<IParamDM>& ParamDM, TOraSession* Session, const String& Schema) {
  HMODULE Library = LoadQuendaLib();
  if (!Library) return 0;
  auto Proc = reinterpret_cast<Quenda::TGetIntParamDM>(GetProcAddress(Library, "_GetIntParamDM"));
  if (!Proc) return 0;
  return Proc(&ParamDM, Session, Schema.c_str());
}
