#include "ServiceModule.h"

#include <ostream>

#include "rtl/Exceptions.h"
#include "rtl/Files.h"

TServiceModule::TServiceModule(const String& ConsoleFolder, const String& FileName)
    : FPath(IncludeTrailingPathDelimiter(ConsoleFolder) + FileName) {
  if (!FileExists(FPath)) throw Exception("Service module \"" + FPath + "\" is not found");
  // A zero handle makes the constructor throw, so the destructor does not run and FreeLibrary is
  // not called with it.
  FHandle = LoadLibrary(FPath);
  if (FHandle == 0)
    throw Exception("Service module \"" + FPath + "\" cannot be loaded: " + LastLibraryError());
}

TServiceModule::~TServiceModule() { FreeLibrary(FHandle); }

template <typename T>
T TServiceModule::Export(const char* Name) const {
  auto Proc = reinterpret_cast<T>(GetProcAddress(FHandle, Name));
  if (!Proc) throw Exception("Service module \"" + FPath + "\" has no " + Name + " export");
  return Proc;
}

std::vector<String> TServiceModule::ServiceNames() const {
  std::vector<String> Names;
  for (const char* const* Name = Export<TGetServiceList>("GetServiceList")(); *Name; ++Name)
    Names.emplace_back(*Name);
  return Names;
}

namespace {
// A String must not be built from a null pointer.
String Text(const char* S) { return S ? S : "(nil)"; }
}  // namespace

void TServiceModule::Describe(const String& Name, std::ostream& Out) const {
  Out << "Service " << Name << "\n";

  // Zeroed first, so text members the module leaves unset print as (nil).
  TServiceAttribute Attr{};
  Export<TGetServiceAttribute>("GetServiceAttribute")(&Attr, Name.c_str());
  Out << "  Caption: " << Text(Attr.Caption) << "\n"
      << "  Hint: " << Text(Attr.Hint) << "\n"
      << "  Icon: " << Text(Attr.IconName) << (Attr.Icon ? "" : " (not loaded)") << "\n";

  const TReportInfo* Reports = Export<TGetReportList>("GetReportList")(Name.c_str());
  if (!Reports) {
    Out << "  Reports: none (unknown service)\n";
  } else {
    Out << "  Reports:\n";
    for (int No = 0; Reports[No].ID; ++No)
      Out << "    " << No << "  " << Reports[No].ID << "  " << Text(Reports[No].Caption) << "  \""
          << Text(Reports[No].Hint) << "\"\n";
  }

  const TAccessInfo* Access = Export<TGetAccessList>("GetAccessList")(Name.c_str());
  if (!Access) {
    Out << "  Access list: none (unknown service)\n";
  } else {
    // The entry with ID -1 ends the list and is not counted: IDs 4, 9, -1 give 2.
    int Count = 0;
    while (Access[Count].ID != -1) ++Count;
    Out << "  Access list: " << (Count ? std::to_string(Count) + " functions" : "empty") << "\n";
  }
}

TCustomForm* TServiceModule::InitServiceForm(const String& Name, const String& Rights,
                                             TServiceHost* Host) const {
  return Export<TInitServiceForm>("InitServiceForm")(Name.c_str(), Rights, Host);
}
