/*
 * Names the running module, reads service identifiers from module files and picks the dates a
 * report starts with. GetReportPeriod weighs the debug and CurrDay settings, then takes either the
 * period saved through uComFormKTW or a whole month counted from the clock. The saved period
 * therefore needs the form settings file to be open.
 */
#include "uComFuncOfServices.h"

#include "rtl/Exceptions.h"
#include "rtl/Modules.h"
#include "rtl/Strings.h"
#include "uClock.h"
#include "uComFormKTW.h"
#include "uINIConfig.h"

namespace {

using TGetServiceList = const char* const* (*)();

// Frees the library when the scope ends, however it ends.
class TLibraryRef {
public:
  explicit TLibraryRef(HMODULE Module) : FModule(Module) {}
  ~TLibraryRef() { FreeLibrary(FModule); }
  TLibraryRef(const TLibraryRef&) = delete;
  TLibraryRef& operator=(const TLibraryRef&) = delete;
  HMODULE Module() const { return FModule; }

private:
  HMODULE FModule;
};

// The saved period of Schema; the default one when a bound is missing.
void GetSavedPeriod(TDateTime& Begin, TDateTime& End, const String& Schema) {
  Begin = ReadStartingDate(Schema);
  End = ReadEndingDate(Schema);
  // Both bounds are replaced together, so a saved start is not paired with a default end.
  if (Begin == 0 || End == 0) GetDefaultPeriod(Begin, End);
}

}  // namespace

String GetOwnModuleName() { return Copy(GetModuleFileName(HInstance()), 1, 255); }

String LoadServiceGUID(const String& FileName) {
  TLibraryRef Library(LoadLibrary(FileName));
  auto GetServiceList =
      reinterpret_cast<TGetServiceList>(GetProcAddress(Library.Module(), "GetServiceList"));
  Assert(GetServiceList != nullptr, "GetServiceGUID: @GetServiceList = nil!!!");
  const char* const* Services = GetServiceList();
  // The String is built while Library still holds the module, where the table lives.
  return Services && Services[0] ? String(Services[0]) : String();
}

String GetServiceGUID(const String& FileName) {
  return IsLibrary() ? LoadServiceGUID(FileName) : String();
}

String GetOwnServiceGUID() { return GetServiceGUID(GetOwnModuleName()); }

void GetDefaultPeriod(TDateTime& Begin, TDateTime& End) {
  TDateTime Month = ClockNow();
  // On 15 March, 0 gives the whole of February; another value gives March.
  if (GetDefRepPeriod() == 0) Month = IncMonth(Month, -1);
  Begin = StartOfTheMonth(Month);
  End = EndOfTheMonth(Month);
}

void GetReportPeriod(TDateTime& Begin, TDateTime& End, const String& Schema) {
  // With both debug switches on, CurrDay and the closing date are not consulted.
  if (GetDbgCAN() && GetDbgApply()) {
    if (GetDbgLastPeriod()) GetSavedPeriod(Begin, End, Schema);
    else GetDefaultPeriod(Begin, End);
  } else if (GetCurrDay() && IsClosingToday(Schema)) {
    GetSavedPeriod(Begin, End, Schema);
  } else {
    GetDefaultPeriod(Begin, End);
  }
}
