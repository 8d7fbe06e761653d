/*
 * Takes a coupon report from chosen ids to a prepared module. FillChosenClients loads the client
 * rows, CreateCouponReport makes the module over that data set, and PrepareCouponReport hands back
 * the interface. One TCouponRun serves all three steps, as its group mode and kind shape both the
 * rows and the module.
 */
#include "CouponReportBuild.h"

#include <stdexcept>

#include "oda/OraQuery.h"
#include "rtl/Strings.h"
#include "uComFunctions.h"
#include "uCouponReportFactory.h"
#include "uINIConfig.h"
#include "uVortelineInt.h"
#include "uServiceTables.h"

namespace {

// Ids 3 and 5 on column ID give " AND ID IN (3, 5)". No ids give an empty string, which drops the
// restriction. The leading AND means the result can only follow another condition.
String IdCondition(const char* Column, const std::vector<Int64>& Ids) {
  if (Ids.empty()) return String();
  String List;
  for (Int64 Id : Ids) List += (List.empty() ? "" : ", ") + IntToStr(Id);
  return String(" AND ") + Column + " IN (" + List + ")";
}

}  // namespace

TReportUnits::TReportUnits() {
  InitializeINIConfig();
  InitializeComFunctions();
}

// The two units the constructor started are stopped in reverse order.
TReportUnits::~TReportUnits() {
  FinalizeVortelineInt();
  FinalizeComFunctions();
  FinalizeINIConfig();
}

void FillChosenClients(TOraSession& Session, const String& Shema, const TCouponRun& Run, TClientDataSet& Chosen) {
  TOraQuery Source(nullptr);
  Source.SetSession(&Session);
  if (Run.GroupMode) {
    Source.SQL().Add("SELECT g.ID AS GROUP_ID, '[' || g.ID || '] ' || g.NAME AS GROUP_FULL_NAME,");
    Source.SQL().Add("       c.ID, c.NAME, c.WHO, c.NAME_FOR_REPORT");
    Source.SQL().Add("FROM " + Shema + ".V_GROUP g, " + Shema + ".V_GRPCLIENT c");
    Source.SQL().Add("WHERE c.ID_GROUP = g.ID AND g.WHO = " + IntToStr(Run.Who) + IdCondition("g.ID", Run.Ids));
    Source.SQL().Add("ORDER BY g.ID, c.ID");
  } else {
    Source.SQL().Add("SELECT ID, NAME, WHO, NAME_FOR_REPORT FROM " + Shema + ".V_KMRCLIENT");
    Source.SQL().Add("WHERE WHO = " + IntToStr(Run.Who) + IdCondition("ID", Run.Ids) + " ORDER BY ID");
  }
  Source.SetFetchAll(true);
  Source.Open();
  // The fields have to be defined before CreateDataSet, which builds the empty data set from them.
  DefineTempReportFields(&Chosen);
  Chosen.CreateDataSet();
  // The client query has no group columns, so they are asked for in group mode only; otherwise the
  // row gets group 0 and an empty name.
  for (; !Source.Eof(); Source.Next())
    AppendChosenClient(&Chosen, &Source, Run.GroupMode ? Source.FieldByName("GROUP_ID")->AsFloat() : 0,
                       Run.GroupMode ? Source.FieldByName("GROUP_FULL_NAME")->AsString() : String());
}

TEXLBaseTesmoraReport* CreateCouponReport(TComponent* Owner, TOraSession& Session, const String& Shema,
                                          TDataSet* Chosen, const TCouponRun& Run) {
  TEXLBaseTesmoraReport* Module =
      CreateCouponModule(Run.Report, Owner, &Session, Shema, Chosen, {Run.NeedSrvList, Run.GroupMode, Run.Who});
  if (!Module) throw std::invalid_argument("no coupon report number " + std::to_string(Run.Report));
  return Module;
}

// Report indexes the list directly, so it must be one of the list's numbers.
String CouponReportTitle(Integer Report) { return ReportList[Report].Caption; }

IPtr<IServiceReport> PrepareCouponReport(TEXLBaseTesmoraReport* Module, const TCouponRun& Run) {
  return PrepareCouponModule(Module, CouponReportTitle(Run.Report), Run.From, Run.To, false);
}
