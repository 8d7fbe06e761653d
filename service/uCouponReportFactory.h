#pragma once
// The steps that make a coupon report module ready, in one place: the
// service form's report factory runs them, and so does the bench that times
// them.
#include "uEXLBaseTesmoraReport.h"

struct TCouponModuleSettings {
  bool NeedSrvList = false;  // only the services of the temporary id table
  bool ClientGroupMode = false;
  Byte Who = 1;  // 1 firms, 0 private persons
};

// The module of report AReportNo (0 client coupons, 1 realisation,
// 2 unredeemed) on the session and schema, reading the chosen clients of
// AClients, given ASettings; nullptr for a number that names no report.
TEXLBaseTesmoraReport* CreateCouponModule(Integer AReportNo, TComponent* AOwner, TOraSession* ASession,
                                          const String& AShema, TDataSet* AClients,
                                          const TCouponModuleSettings& ASettings);

// ATitle (unless the module has a title of its own), the period, the
// current-record switch, Prepare; then the interface, which owns the module
// from then on. The module is freed when a step fails.
IPtr<IServiceReport> PrepareCouponModule(TEXLBaseTesmoraReport* AModule, const String& ATitle,
                                         TDateTime ABeginDate, TDateTime AEndDate, bool AUseCurrentRecord);

// Appends ASource's current client (its fields "Name", ID, WHO and
// NAME_FOR_REPORT) to the chosen clients AClients, ticked, in the client
// group AGroupId with the full name AGroupName (0 and '' outside group mode).
void AppendChosenClient(TDataSet* AClients, TDataSet* ASource, double AGroupId, const String& AGroupName);
