// The three coupon reports run from the console's form by scripts on the
// demo database, as an operator runs them: the workbooks each output mode
// gives, read back by an independent reader and counted against the
// database, and what a run that cannot go says and leaves behind.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "../service/ReportSheet.h"
#include "ConsoleRun.h"
#include "rtl/DateTime.h"

namespace {

using namespace console_test;

// Each report's workbook name in its folder, and its coupons per client in
// the period (?1 its first day, ?2 the day after its last) by direct SQL.
struct TReport {
  const char* File;
  const char* CountSql;
};
const TReport Reports[] = {
    {"Талоны_клиентов.xls",
     "SELECT ID_CLIENT, COUNT(*) FROM COUPONS WHERE DATE_CREATE >= ?1 AND DATE_CREATE < ?2 "
     "GROUP BY ID_CLIENT"},
    {"Реализация_талонов_по_дате_погашения.xls",
     "SELECT ID_CLIENT, COUNT(*) FROM COUPONS WHERE KW_STATE_ID = 4 AND DATE_SERVICE >= ?1 "
     "AND DATE_SERVICE < ?2 GROUP BY ID_CLIENT"},
    {"Неотоваренные_талоны.xls",
     "SELECT ID_CLIENT, COUNT(*) FROM COUPONS WHERE DATE_SERVICE IS NULL AND DATE_CREATE >= ?1 "
     "AND DATE_CREATE < ?2 GROUP BY ID_CLIENT"},
};

using TCounts = std::map<std::string, size_t>;  // coupon rows by client id

// Every demo coupon is younger than 200 days.
const TDateTime From = Date() - 200, To = Date();

std::string IsoDate(TDateTime Day) { return FormatDateTime("yyyy-mm-dd", Day); }

// Two firms ticked, the three reports and the output mode.
std::string TwoFirmsAndAllReports(const char* Mode) {
  return "click ToolButton3\nfocus dbgClients\nkey Space\ngoto dbgClients next\nkey Space\n"
         "select MainPageControl TabSheet2\ncheck RepItemBox 1 on\ncheck RepItemBox 2 on\n"
         "check RepItemBox 3 on\nmode " + std::string(Mode) + "\n";
}

const std::string ThePeriod = "period " + IsoDate(From) + " " + IsoDate(To) + "\n";

// Then the first client group ticked instead, on the groups page.
const char* const FirstGroupInstead =
    "select MainPageControl TabSheet1\nselect pgcClients tsGroups\nclick ToolButton3\n"
    "focus dbgGroup\nkey Space\nselect MainPageControl TabSheet2\n";

class ConsoleReports : public ::testing::Test {
protected:
  ConsoleReports() : Copy(RealModule()) {}

  // The report's coupon rows by client, for the clients of Ids that have any.
  TCounts Expected(const TReport& Report, const std::set<std::string>& Ids) {
    sqlite3* Db = nullptr;
    EXPECT_EQ(sqlite3_open_v2((Copy.Folder / "Kelvarin.db").c_str(), &Db, SQLITE_OPEN_READONLY,
                              nullptr),
              SQLITE_OK);
    sqlite3_stmt* Query = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(Db, Report.CountSql, -1, &Query, nullptr), SQLITE_OK)
        << sqlite3_errmsg(Db);
    const std::string First = IsoDate(From), End = IsoDate(To + 1);
    sqlite3_bind_text(Query, 1, First.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(Query, 2, End.c_str(), -1, SQLITE_TRANSIENT);
    TCounts Counts;
    while (sqlite3_step(Query) == SQLITE_ROW) {
      const std::string Id = reinterpret_cast<const char*>(sqlite3_column_text(Query, 0));
      if (Ids.count(Id)) Counts[Id] = size_t(sqlite3_column_int64(Query, 1));
    }
    sqlite3_finalize(Query);
    sqlite3_close(Db);
    return Counts;
  }

  // The workbook's coupon rows by client, read by the independent reader.
  static TCounts Counted(const fs::path& Workbook) {
    TCounts Counts;
    for (const auto& [Id, Rows] : RowsByClient(ReadSheetRows(Workbook.string())))
      Counts[Id] = Rows.size();
    return Counts;
  }

  // Each report's workbook in Folder holds the coupons of the clients Ids.
  void ExpectReportsOf(const fs::path& Folder, const std::set<std::string>& Ids) {
    for (const TReport& Report : Reports)
      EXPECT_EQ(Counted(Folder / Report.File), Expected(Report, Ids)) << Report.File;
  }

  std::string Ticked() { return Marked(Copy.Folder / "Kelvarin.db", "v_kmrclient", "OraQuery1"); }

  ConsoleCopy Copy;
};

// Saved for two ticked firms, for a ticked group, then for a private person,
// into save folders the run makes; the summary names every workbook saved.
TEST_F(ConsoleReports, SaveModeWritesEachReportWithTheCouponsOfTheTickedClientsOrGroup) {
  const fs::path Out = Copy.Folder / "out", Clients = Out / "clients", Group = Out / "group",
                 Person = Out / "person";
  TRun Run = RunScript(
      Copy.Folder,
      TwoFirmsAndAllReports("save") + ThePeriod + "folder save " + Clients.string() +
          "\nclick RepBtn\nwait 1.1\n" + FirstGroupInstead + "folder save " + Group.string() +
          "\nclick RepBtn\nwait 1.1\nselect MainPageControl TabSheet1\n" +
          "select pgcClients tsClients\nselect WHOBox \"Частные лица\"\nfocus dbgClients\n" +
          "key Space\nselect MainPageControl TabSheet2\nfolder save " + Person.string() +
          "\nclick RepBtn\n");
  ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
  for (const fs::path& Folder : {Clients, Group, Person})
    for (const TReport& Report : Reports)
      EXPECT_NE(Run.Output.find(" <" + (Folder / Report.File).string() + ">\n"), std::string::npos)
          << Report.File << "\n" << Run.Output;
  ExpectReportsOf(Clients, {"101", "102"});
  // The first group on its page, [13], has the firms 106 and 112.
  ExpectReportsOf(Group, {"106", "112"});
  ExpectReportsOf(Person, {"201"});
  size_t GroupHeaders = 0;
  for (const auto& Row : ReadSheetRows((Group / Reports[0].File).string()))
    GroupHeaders += IsGroupHeader(Row) && Row[2].rfind("[13] ", 0) == 0;
  EXPECT_EQ(GroupHeaders, 1u);
}

// Shown, each workbook goes to the viewer, which the console names.
TEST_F(ConsoleReports, ShowModeHandsEachWorkbookToTheViewer) {
  TRun Run = RunScript(Copy.Folder, TwoFirmsAndAllReports("show") + ThePeriod + "click RepBtn\n");
  ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
  std::vector<fs::path> Shown;
  for (size_t At = 0; (At = Run.Output.find("[workbook] ", At)) != std::string::npos;) {
    const size_t Line = Run.Output.find('\n', At) + 1;
    At = Run.Output.find('\n', Line);
    Shown.push_back(Run.Output.substr(Line, At - Line));
  }
  ASSERT_EQ(Shown.size(), std::size(Reports)) << Run.Output;
  for (size_t I = 0; I < Shown.size(); ++I) {
    EXPECT_EQ(Counted(Shown[I]), Expected(Reports[I], {"101", "102"})) << Shown[I];
    fs::remove(Shown[I]);
  }
}

// Files of the console's folder given other contents for one run, and put
// back (or removed) afterwards.
class TPlanted {
public:
  explicit TPlanted(const std::vector<std::pair<fs::path, std::string>>& Files) {
    for (const auto& [File, Bytes] : Files) {
      Kept.emplace_back(File, ReadFile(File));
      std::ofstream(File, std::ios::binary) << Bytes;
    }
  }
  ~TPlanted() {
    for (const auto& [File, Bytes] : Kept)
      if (Bytes) std::ofstream(File, std::ios::binary) << *Bytes;
      else fs::remove(File);
  }

private:
  std::vector<std::pair<fs::path, std::optional<std::string>>> Kept;
};

// A run that cannot go says why, in the output, and leaves the ticks and the
// save folder's old workbook as they were.
TEST_F(ConsoleReports, ARunThatCannotGoSaysWhyAndKeepsWhatWasThere) {
  const fs::path Out = Copy.Folder / "out", Old = Out / Reports[0].File;
  fs::create_directories(Out);
  const std::string OldBytes = "an earlier workbook";
  std::ofstream(Old, std::ios::binary) << OldBytes;
  const fs::path Template = Copy.Folder / "ReportTemplates" / "Kelvarin.xls";
  const std::string Save = TwoFirmsAndAllReports("save") + "folder save " + Out.string() + "\n";
  const auto Dotted = [](TDateTime Day) { return FormatDateTime("dd.mm.yyyy", Day); };
  struct TCase {
    std::string Script;
    std::vector<std::pair<fs::path, std::string>> Planted;
    std::string Said;
    std::string Ticked;  // afterwards
  };
  const TCase Cases[] = {
      {Save + ThePeriod + "select MainPageControl TabSheet1\nclick ToolButton3\nclick RepBtn\n",
       {},
       "[information] Проверьте параметры\nНе выделены записи для отчета\n",
       ""},
      {Save + ThePeriod + "click DisSelBtn\nclick RepBtn\n",
       {},
       "[information] Проверьте параметры\nНе выбран ни один отчет\n",
       "101,102"},
      // Reversed in the form settings, saved today, and so brought back.
      {Save + "click RepBtn\n",
       {{Copy.Folder / "Settings.ini", "[COM_SETTINGS]\nCurrDay=1\n"},
        {Copy.Folder / "ComFormKTW.INI", "[KMR/Kelvarin.dll/Period]\nSTARTING=" + Dotted(To) +
                                             "\nENDING=" + Dotted(From) + "\nCLOSING=" +
                                             Dotted(Date()) + "\n"}},
       "[error] Отчеты\nНеверный период: начало " + DateTimeToStr(To) + " позже окончания " +
           DateTimeToStr(From) + "\n",
       "101,102"},
      // A folder inside a file cannot be made.
      {Save + ThePeriod + "folder save " + (Old / "sub").string() + "\nclick RepBtn\n",
       {},
       "[warning] Проверьте параметры\nПапка «" + (Old / "sub").string() +
           "» не существует и не может быть создана\r\nПроверьте правильность имени папки\n",
       "101,102"},
      // Each report is built, then cannot be written.
      {Save + ThePeriod + "click RepBtn\n",
       {{Template, "not a workbook"}},
       "Не сохранены:\nНеотоваренные талоны\t <" + (Out / Reports[2].File).string() +
           ": Cannot read workbook \"" + Template.string() + "\"",
       "101,102"},
  };
  for (const TCase& Case : Cases) {
    TRun Run = [&] {
      TPlanted Planted(Case.Planted);
      return RunScript(Copy.Folder, Case.Script);
    }();
    EXPECT_EQ(Run.ExitCode, 0) << Run.Output;
    EXPECT_NE(Run.Output.find(Case.Said), std::string::npos) << Case.Said << "\n--\n" << Run.Output;
    EXPECT_EQ(Ticked(), Case.Ticked) << Case.Script;
    std::vector<fs::path> Files;
    for (const auto& Entry : fs::directory_iterator(Out)) Files.push_back(Entry.path());
    EXPECT_EQ(Files, std::vector<fs::path>{Old}) << Case.Script;
    EXPECT_EQ(ReadFile(Old), OldBytes) << Case.Script;
  }
}

size_t Occurrences(const std::string& Text, const std::string& What) {
  size_t Count = 0;
  for (size_t At = Text.find(What); At != std::string::npos; At = Text.find(What, At + 1)) ++Count;
  return Count;
}

// A click right after a run is taken for the same request; one after a wait
// past the repeat window runs again.
TEST_F(ConsoleReports, ARepeatedClickRunsOnlyAfterTheRepeatWindow) {
  const fs::path Out = Copy.Folder / "out";
  TRun Run = RunScript(Copy.Folder, TwoFirmsAndAllReports("save") + ThePeriod + "folder save " +
                                        Out.string() + "\ncheck RepItemBox 2 off\n" +
                                        "check RepItemBox 3 off\nclick RepBtn\nclick RepBtn\n" +
                                        "wait 1.1\nclick RepBtn\n");
  ASSERT_EQ(Run.ExitCode, 0) << Run.Output;
  EXPECT_EQ(Occurrences(Run.Output, "Результаты формирования отчетов"), 2u) << Run.Output;
  EXPECT_TRUE(fs::exists(Out / "Талоны_клиентов.xls"));
  EXPECT_TRUE(fs::exists(Out / "Талоны_клиентов0.xls"));
  EXPECT_FALSE(fs::exists(Out / "Талоны_клиентов1.xls"));
}

}  // namespace
