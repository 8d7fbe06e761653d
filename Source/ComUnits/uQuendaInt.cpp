#include "uQuendaInt.h"

#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "uINIConfig.h"

namespace {

String QuendaPath() { return ConsoleFolder() + PathDelim + "Quenda.dll"; }

template <typename TProc>
TProc FindProc(const char* Name) {
  HMODULE Library = LoadQuendaLib();
  if (!Library)
    throw Exception(Format("uQuendaInt: \"%s\" library is not loaded: %s",
                           {QuendaPath(), LastLibraryError()}));
  void* Address = GetProcAddress(Library, Name);
  Assert(Address != nullptr,
         Format("uQuendaInt: \"%s\" procedure not found in Quenda.dll", {Name}));
  return reinterpret_cast<TProc>(Address);
}

}  // namespace

// By full path only: a library of that name elsewhere is never taken.
HMODULE LoadQuendaLib() { return LoadLibrary(QuendaPath()); }

bool GetServiceList1(TOraSession* Session, const String& Schema, TDBItemList* List) {
  return FindProc<Quenda::TGetServiceList1>("GetServiceList1")(Session, Schema.c_str(), List);
}

void GetSelClientByGroup(TOraSession* Session, const String& Schema, TDataSet* DataSet,
                         bool Firms) {
  FindProc<Quenda::TGetSelClientByGroup>("GetSelClientByGroup")(Session, Schema.c_str(), DataSet,
                                                                Firms);
}
