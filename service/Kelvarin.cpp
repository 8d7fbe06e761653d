// The exports through which the console discovers the service and opens it.
#include <type_traits>

#include "ServiceExports.h"
#include "rtl/Modules.h"
#include "rtl/Resources.h"
#include "uBaseFormSettings.h"
#include "uComFormKTW.h"
#include "uComFunctions.h"
#include "uConsoleHandshake.h"
#include "uINIConfig.h"
#include "uQRVResLib.h"
#include "uServiceTables.h"
#include "uTesmora.h"
#include "uVortelineInt.h"

namespace {
// Loading the module starts its units in dependency order; unloading stops
// them in the reverse order.
struct TModuleLifetime {
  TModuleLifetime() {
    InitializeINIConfig();
    InitializeQRVResLib();
    InitializeComFunctions();
    InitializeComFormKTW();
    InitializeBaseFormSettings();
  }
  // FinalizeVortelineInt and FinalizeConsoleHandshake have no counterpart in the constructor, so
  // they run whether or not those units were ever used.
  ~TModuleLifetime() {
    FinalizeBaseFormSettings();
    FinalizeComFormKTW();
    FinalizeVortelineInt();
    FinalizeComFunctions();
    FinalizeConsoleHandshake();
    FinalizeQRVResLib();
    FinalizeINIConfig();
  }
} ModuleLifetime;
}  // namespace

extern "C" {

const char* const* GetServiceList() { return ServiceNames; }

// Attr is filled even for an unknown name: after the message, Index falls back to 0 and the first
// service's data is given. The caption, hint and icon tables are parallel, so one index must fit
// them all.
void GetServiceAttribute(TServiceAttribute* Attr, const char* Name) {
  int Index = FindService(Name);
  if (Index < 0) {
    ShowServiceNotFound(Name);
    Index = 0;
  }
  Attr->Caption = ServiceCaptions[Index];
  Attr->Hint = ServiceHints[Index];
  Attr->Icon = LoadIcon(HInstance(), ServiceIcons[Index]);
  Attr->IconName = ServiceIcons[Index];
}

// Only the first service has a report table. Other names show the message and get nullptr, which
// the caller must check for; GetAccessList works the same way.
const TReportInfo* GetReportList(const char* Name) {
  if (IsFirstService(Name)) return ReportList;
  ShowServiceNotFound(Name);
  return nullptr;
}

const TAccessInfo* GetAccessList(const char* Name) {
  if (IsFirstService(Name)) return AccessList;
  ShowServiceNotFound(Name);
  return nullptr;
}

TCustomForm* InitServiceForm(const char* Name, const String& AMode, TServiceHost* Host) {
  // The call's own reference to the rights string, released however it ends.
  const String Mode = AMode;
  const int Index = FindService(Name);
  if (Index < 0) {
    ShowServiceNotFound(Name);
    return nullptr;
  }
  auto* Form = Construct<TTesmoraFrm>(Mode, Host, ServiceNames[Index], ServiceIcons[Index]);
  Form->SetCaption(ServiceCaptions[Index]);
  return Form;
}

}  // extern "C"

static_assert(std::is_same_v<decltype(&InitServiceForm), TInitServiceForm>);
