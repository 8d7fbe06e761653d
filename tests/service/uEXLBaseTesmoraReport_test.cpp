/*
 * Runs the data module shared by the three coupon reports and reads the outcome from its
 * dictionary, its work query, the output folder and the calls recorded by the host. The
 * dictionary, failure and empty-report tests start with RunOf and Prepare. The client test fills
 * its own one-row dataset and creates the module directly, so that items and query parameters can
 * be checked without building a workbook.
 */
#include "uEXLBaseTesmoraReport.h"

#include <functional>

#include "CouponReportTest.h"
#include "Tarnwell/Ucomrepresources.h"
#include "Tarnwell/Ucomresources.h"

namespace {

class TEXLBaseTesmoraReportTest : public CouponReportTest {
protected:
  // The cast is unchecked and the pointer is borrowed from the report, so the caller keeps Report
  // alive while using it.
  TEXLBaseTesmoraReport* Module(const IPtr<IServiceReport>& Report) {
    return static_cast<TEXLBaseTesmoraReport*>(Report->GetDataModule());
  }
  String Dict(TEXLBaseTesmoraReport* Report, const String& Name) {
    TEXLDictField* Field = Report->ExlRep->Dictionary().FieldByName(Name);
    return Field ? Field->Value() : "<none>";
  }
  size_t Boxes() const {
    size_t Count = 0;
    for (const auto& Call : Host.Calls()) Count += Call.Kind == TRecordingUIHost::ckMessageBox;
    return Count;
  }
};

TEST_F(TEXLBaseTesmoraReportTest, DictionaryOfEachReport) {
  struct TCase {
    Integer Report;
    const char* Name;
    TCaptionGroups Groups;
  } Cases[] = {{0, "EXLTesmoraClient", CaptionGroupSet({0, 1, 3, 14})},
               {1, "EXLTesmoraRealiz", CaptionGroupSet({0, 1, 3, 14, 20})},
               {2, "EXLTesmoraUnrealiz", CaptionGroupSet({0, 1, 3, 14})}};
  for (const TCase& Case : Cases) {
    TCouponRun Run = RunOf(Case.Report, {102});
    IPtr<IServiceReport> Report = Prepare(Run);
    TEXLBaseTesmoraReport* M = Module(Report);
    SCOPED_TRACE(Case.Report);
    // Messages about the module quote its name.
    EXPECT_EQ(Report->GetName(), Case.Name);
    EXPECT_EQ(Dict(M, "Title"), CouponReportTitle(Case.Report) + " (" + rstrClients + ")");
    EXPECT_EQ(Dict(M, "DT1"), FormatDateTime(M->DateTimeFormat(), Run.From));
    EXPECT_EQ(Dict(M, "DT2"), FormatDateTime(M->DateTimeFormat(), Run.To));
    EXPECT_EQ(Dict(M, "DateCaption"), Format(rrstr_fmt_Period, {Dict(M, "DT1"), Dict(M, "DT2")}));
    EXPECT_NE(Dict(M, "Emitent").find("[0027]ООО «Северная топливная компания»"), String::npos);
    EXPECT_EQ(Dict(M, "UserName"), "Смирнова Ольга Викторовна");
    EXPECT_EQ(M->CaptionGroups, Case.Groups);
    // A caption of group 3 everywhere, one of group 20 only in the realisation report.
    EXPECT_NE(Dict(M, "resCardNum"), "<none>");
    EXPECT_EQ(Dict(M, "resChecking") != "<none>", Case.Report == 1);
  }
}

TEST_F(TEXLBaseTesmoraReportTest, ItemsAndParametersOfAClient) {
  TCouponRun Run = RunOf(0, {});
  // The fields have to be defined before CreateDataSet, and the dataset has to exist before a row
  // can be appended.
  Chosen = std::make_unique<TClientDataSet>(nullptr);
  DefineTempReportFields(Chosen.get());
  Chosen->CreateDataSet();
  Chosen->Append();
  Chosen->FieldByName("ID")->SetAsFloat(1234);
  Chosen->FieldByName("NAME")->SetAsString("Иванов");
  Chosen->FieldByName("WHO")->SetAsFloat(0);
  Chosen->FieldByName("NAME_FOR_REPORT")->SetAsString("ИП Иванов И. И.");
  Chosen->FieldByName("id_group")->SetAsFloat(21);
  Chosen->FieldByName("name_group")->SetAsString("[21] Сотрудники партнеров");
  Chosen->Post();
  Run.Who = 0;
  TEXLBaseTesmoraReport* M = CreateCouponReport(nullptr, Db.Session, "KMR", Chosen.get(), Run);
  // The demo schema switches the name for reports on.
  EXPECT_TRUE(M->FNameForReport);
  // The same row is read both ways: with the flag on, the item is named from NAME_FOR_REPORT, with
  // it off from NAME, each behind "[1234] ". Keys[1] holds NAME in both passes. FNeedSrvList
  // shares the flag and must arrive as 1 or 0.
  for (bool NameForReport : {true, false}) {
    M->FNameForReport = NameForReport;
    M->FNeedSrvList = NameForReport;
    std::unique_ptr<TDBItem> Item(M->CreateItem(nullptr, Chosen.get()));
    EXPECT_EQ(Item->Name, NameForReport ? "[1234] ИП Иванов И. И." : "[1234] Иванов");
    EXPECT_EQ(Item->Keys[1].AsString(), "Иванов");
    EXPECT_EQ(Item->Keys[4].AsInteger(), 21);
    EXPECT_EQ(Item->Keys[5].AsString(), "[21] Сотрудники партнеров");
    // The period is set before the item's parameters, and P_DATE_END is expected to be Run.To
    // itself, not the day after.
    M->SetPeriod(Run.From, Run.To);
    M->SetItemParams(Item.get(), M->GetWorkQuery());
    TCustomOraQuery* Q = M->GetWorkQuery();
    // The variant type is checked besides the value, because AsFloat alone could hide a parameter
    // bound as another type.
    EXPECT_EQ(Q->ParamByName("PID_CLIENT")->Value().Type(), varDouble);
    EXPECT_EQ(Q->ParamByName("PID_CLIENT")->AsFloat(), 1234.0);
    EXPECT_EQ(Q->ParamByName("P_WHO")->AsFloat(), 0.0);
    EXPECT_EQ(Q->ParamByName("P_NEED_SRV_LIST")->AsFloat(), NameForReport ? 1.0 : 0.0);
    EXPECT_EQ(Q->ParamByName("P_DATE_START")->AsDateTime(), Run.From);
    EXPECT_EQ(Q->ParamByName("P_DATE_END")->AsDateTime(), Run.To);
  }
  // This module was created directly and is held by a raw pointer, so the test frees it.
  Free(M);
}

// Each leaves no file behind; only a failed build tells the user.
TEST_F(TEXLBaseTesmoraReportTest, FailuresWriteNothing) {
  struct TCase {
    const char* Name;
    // Runs after RunOf and before Prepare, so it can spoil either the run or the fixture's folder
    // and host.
    std::function<void(TEXLBaseTesmoraReportTest&, TCouponRun&)> Arrange;
    size_t Boxes;
  } Cases[] = {
      {"period begins after its end", [](auto&, TCouponRun& Run) { Run.From = Run.To + 1; }, 0},
      {"user cancels the progress", [](auto& T, TCouponRun&) { T.Host.CancelProgress(); }, 0},
      {"no template folder", [](auto& T, TCouponRun&) { fs::remove(T.Folder / "ReportTemplates"); }, 1},
  };
  for (const TCase& Case : Cases) {
    // The address comparison is false for the first case only, which uses the SetUp already done
    // by the test framework. The framework's closing TearDown likewise serves the last case.
    if (&Case != Cases) {  // a fresh console folder and host per case
      TearDown();
      SetUp();
    }
    TCouponRun Run = RunOf(0, {102});
    Case.Arrange(*this, Run);
    // Both steps sit inside the macro, so a case may fail while preparing or while saving.
    EXPECT_ANY_THROW({
      IPtr<IServiceReport> Report = Prepare(Run);
      Report->SaveToFile(OutFile("report.xls"));
    }) << Case.Name;
    EXPECT_TRUE(fs::is_empty(Folder / "out")) << Case.Name;
    EXPECT_EQ(Boxes(), Case.Boxes) << Case.Name;
  }
}

TEST_F(TEXLBaseTesmoraReportTest, EmptyReportRemovesTheOldFile) {
  // The temporary stream closes at the end of this statement, so the old file is complete before
  // the report runs.
  std::ofstream(OutFile("report.xls")) << "old";
  IPtr<IServiceReport> Report = Prepare(RunOf(0, {109}));
  EXPECT_TRUE(Report->IsEmpty());
  // No data is an ordinary result: false and one message, not an exception.
  EXPECT_FALSE(Report->SaveToFile(OutFile("report.xls")));
  EXPECT_FALSE(fs::exists(OutFile("report.xls")));
  ASSERT_EQ(Boxes(), 1u);
  EXPECT_EQ(Host.Calls().back().Text, rstrNoDataOnReps);
}

}  // namespace
