#pragma once
// Builds a coupon report with the service form's own factory steps
// (uCouponReportFactory): the chosen clients copied into the chosen-clients
// data set, the report module made on the session and schema with its
// settings, then title, period, current-record switch and Prepare; the
// caller saves the report through the interface it gets back. Shared by the
// bench and the tests.
#include <vector>

#include "db/ClientDataSet.h"
#include "oda/OraSession.h"
#include "uEXLBaseTesmoraReport.h"

// The module's units started as loading Kelvarin.dll starts them, on the
// settings files of the console's folder (HostExecutableName's), and
// stopped again as unloading stops them.
class TReportUnits {
public:
  TReportUnits();
  ~TReportUnits();
  TReportUnits(const TReportUnits&) = delete;
  TReportUnits& operator=(const TReportUnits&) = delete;
};

struct TCouponRun {
  Integer Report = 0;  // 0 client coupons, 1 realisation, 2 unredeemed
  bool GroupMode = false;
  Byte Who = 1;
  // Client ids, or group ids in group mode; empty for all of the kind.
  std::vector<Int64> Ids;
  TDateTime From = 0, To = 0;
  bool NeedSrvList = false;
};

// Fills Chosen (closed, no fields yet) as the form does: the chosen clients
// of kind Run.Who, or the members of the chosen groups of that kind with
// their group's id and full name, group by group.
void FillChosenClients(TOraSession& Session, const String& Shema, const TCouponRun& Run, TClientDataSet& Chosen);

// The report module of Run.Report, constructed and given its settings;
// raises for an unknown number.
TEXLBaseTesmoraReport* CreateCouponReport(TComponent* Owner, TOraSession& Session, const String& Shema,
                                          TDataSet* Chosen, const TCouponRun& Run);

// The title of the report in the service's report list.
String CouponReportTitle(Integer Report);

// Title (unless the module has one), period, current-record switch off,
// Prepare; then the interface, which owns the module from then on. The
// module is freed when preparing fails.
IPtr<IServiceReport> PrepareCouponReport(TEXLBaseTesmoraReport* Module, const TCouponRun& Run);
