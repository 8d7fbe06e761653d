/*
 * Turns a report number into a report ready to be read. CreateCouponModule picks the class and
 * copies the settings in; PrepareCouponModule then sets title and period, runs Prepare and hands
 * the module over as an interface. AppendChosenClient fills the client rows the report reads, so
 * it has to run before PrepareCouponModule.
 */
#include "uCouponReportFactory.h"

#include "uEXLTesmoraClient.h"
#include "uEXLTesmoraRealiz.h"
#include "uEXLTesmoraUnrealiz.h"

TEXLBaseTesmoraReport* CreateCouponModule(Integer AReportNo, TComponent* AOwner, TOraSession* ASession,
                                          const String& AShema, TDataSet* AClients,
                                          const TCouponModuleSettings& ASettings) {
  TEXLBaseTesmoraReport* Module = nullptr;
  switch (AReportNo) {
    case 0: Module = Construct<TEXLTesmoraClient>(AOwner, ASession, AShema, AClients); break;
    case 1: Module = Construct<TEXLTesmoraRealiz>(AOwner, ASession, AShema, AClients); break;
    case 2: Module = Construct<TEXLTesmoraUnrealiz>(AOwner, ASession, AShema, AClients); break;
    default: return nullptr;
  }
  // These go in before PrepareCouponModule: SetTitle reads the client-group mode, and the query
  // parameters take the other two.
  Module->FNeedSrvList = ASettings.NeedSrvList;
  Module->FClientGroupMode = ASettings.ClientGroupMode;
  Module->FWho = ASettings.Who;
  return Module;
}

IPtr<IServiceReport> PrepareCouponModule(TEXLBaseTesmoraReport* AModule, const String& ATitle,
                                         TDateTime ABeginDate, TDateTime AEndDate, bool AUseCurrentRecord) {
  try {
    if (AModule->GetTitle().empty()) AModule->SetTitle(ATitle);
    AModule->SetPeriod(ABeginDate, AEndDate);
    AModule->UseCurrentRecord = AUseCurrentRecord;
    AModule->Prepare();
  } catch (...) {
    // No interface holds the module yet, so it is freed here; after an exception the caller's
    // pointer is dangling and must not be used.
    Free(AModule);
    throw;
  }
  return IPtr<IServiceReport>(AModule);
}

void AppendChosenClient(TDataSet* AClients, TDataSet* ASource, double AGroupId, const String& AGroupName) {
  AClients->Append();
  AClients->FieldByName("RCHECK")->SetAsString("+");
  AClients->FieldByName("NAME")->SetAsString(ASource->FieldByName("Name")->AsString());
  AClients->FieldByName("ID")->SetAsFloat(ASource->FieldByName("ID")->AsFloat());
  AClients->FieldByName("WHO")->SetAsFloat(ASource->FieldByName("WHO")->AsFloat());
  AClients->FieldByName("NAME_FOR_REPORT")->SetAsString(ASource->FieldByName("NAME_FOR_REPORT")->AsString());
  AClients->FieldByName("id_group")->SetAsFloat(AGroupId);
  AClients->FieldByName("name_group")->SetAsString(AGroupName);
  AClients->Post();
}
