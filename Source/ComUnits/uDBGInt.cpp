/*
 * Passes the debug switches on to functions exported by an optional library. Each wrapper goes
 * through CallFunction or CallProcedure, which get the address from FindExport, and that loads the
 * library through LoadDBGLib first. The handle DBGLib is the only state they share. A library that
 * cannot be loaded gives a silent default, while a loaded one without the export gives a message.
 */
#include "uDBGInt.h"

#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomresources.h"
#include "rtl/Files.h"
#include "rtl/Modules.h"
#include "uINIConfig.h"
#include "vcl/UIHost.h"

namespace {

const char DBGLibName[] = "DBG.dll";

HMODULE DBGLib = nullptr;

// The export, or nil after telling the user which one the library lacks.
template <typename TProc>
TProc FindExport(const char* Name, String MissingText) {
  if (!LoadDBGLib()) return nullptr;
  if (void* Address = GetProcAddress(DBGLib, Name)) return reinterpret_cast<TProc>(Address);
  ShowMessage("uDBGInt: " + TranslateAplText(MissingText) + " " + DBGLibName + ": \"" + Name +
              "\".");
  return nullptr;
}

template <typename TResult, typename... TArgs>
TResult CallFunction(const char* Name, TArgs... Args) {
  // The signature is built from the template arguments alone, so they must match the export
  // exactly.
  auto Proc = FindExport<TResult (*)(TArgs...)>(Name, rstr_msg_NorFoundFunction);
  // TResult() is False for bool, so a switch that cannot be read counts as off.
  return Proc ? Proc(Args...) : TResult();
}

void CallProcedure(const char* Name, bool Value) {
  if (auto Proc = FindExport<void (*)(bool)>(Name, rstr_msg_NorFoundProcedure)) Proc(Value);
}

}  // namespace

bool LoadDBGLib() {
  if (!DBGLib) {
    try {
      DBGLib = LoadLibrary(ConsoleFolder() + PathDelim + DBGLibName);
    } catch (...) {
      DBGLib = nullptr;
    }
  }
  return DBGLib != nullptr;
}

bool CnfDebugOptionsExt(Integer& Code) {
  // Code goes by address so that the library can write it; without the export it keeps the
  // caller's value.
  return CallFunction<bool, Integer*>("_CnfDebugOptionsExt", &Code);
}
bool DbgIsEnable() { return CallFunction<bool>("_DbgIsEnable"); }
bool DbgIsBeforeReport() { return CallFunction<bool>("_DbgIsBeforeReport"); }
void SetDbgIsEnable(bool Value) { CallProcedure("_SetDbgIsEnable", Value); }
void SetDbgIsBeforeReport(bool Value) { CallProcedure("_SetDbgIsBeforeReport", Value); }

void UnloadDBGLib() {
  FreeLibrary(DBGLib);
  DBGLib = nullptr;
}
