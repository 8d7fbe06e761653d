#include "uParamDMInt.h"

#include "rtl/Files.h"
#include "rtl/Modules.h"
#include "uINIConfig.h"

Integer GetIntParamDM(IPtr<IParamDM>& ParamDM, TOraSession* Session, const String& Schema) {
  // By full path only: a library of that name elsewhere is never taken.
  HMODULE Library = LoadLibrary(ConsoleFolder() + PathDelim + "Quenda.dll");
  if (!Library) return 0;
  auto Proc = reinterpret_cast<Quenda::TGetIntParamDM>(GetProcAddress(Library, "_GetIntParamDM"));
  if (!Proc) return 0;
  return Proc(&ParamDM, Session, Schema.c_str());
}
