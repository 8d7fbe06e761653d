#pragma once
// Coupon reports built as the service form builds them, on a copy of the
// demo database, in a console folder of the test's own (its Settings.ini,
// the maker's libraries and the report workbook of the built console), and
// read back with an independent reader.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "../ComUnits/ConsoleFolder.h"
#include "../ComUnits/DemoSession.h"
#include "../exl/WorkbookDump.h"
#include "CouponReportBuild.h"
#include "ReportSheet.h"
#include "rtl/DateTime.h"
#include "rtl/Files.h"
#include "rtl/Format.h"
#include "rtl/Strings.h"
#include "uComFunctions.h"
#include "vcl/UIHost.h"

namespace fs = std::filesystem;

class CouponReportTest : public HostedFolderTest {
public:
  void SetUp() override {
    HostedFolderTest::SetUp();
    fs::path Built = KELVARIN_CONSOLE_DIR;
    fs::create_directories(Folder / "out");
    for (const char* Name : {"Quenda.dll", "Vorteline.dll", "ReportTemplates"})
      fs::create_symlink(Built / Name, Folder / Name);
    SetExportType(0);
    Units = std::make_unique<TReportUnits>();
  }

  void TearDown() override {
    Units.reset();
    HostedFolderTest::TearDown();
  }

  void SetExportType(int Type) {
    std::ofstream(Folder / "Settings.ini") << "[EXPORT_SETTINGS]\nExport_Type=" << Type << "\n";
  }

  // The last 200 days, today included: every demo coupon is younger.
  static TCouponRun RunOf(Integer Report, std::vector<Int64> Ids, bool GroupMode = false, Byte Who = 1) {
    TCouponRun Run;
    Run.Report = Report;
    Run.Ids = std::move(Ids);
    Run.GroupMode = GroupMode;
    Run.Who = Who;
    Run.To = Date();
    Run.From = Run.To - 200;
    return Run;
  }

  // Made and prepared as the form's report factory does.
  IPtr<IServiceReport> Prepare(const TCouponRun& Run) {
    Chosen = std::make_unique<TClientDataSet>(nullptr);
    FillChosenClients(Db.Session, "KMR", Run, *Chosen);
    return PrepareCouponReport(CreateCouponReport(nullptr, Db.Session, "KMR", Chosen.get(), Run), Run);
  }

  // Builds, saves under Name (the extension by the export type) and reads
  // the workbook back. Gnumeric reads it too, without a warning, and what
  // it makes of it holds the same rows.
  TSheetRows Build(const TCouponRun& Run, const std::string& Name = "report") {
    IPtr<IServiceReport> Report = Prepare(Run);
    Saved = ExportFileName(OutFile(Name + ".xls"));
    EXPECT_TRUE(Report->SaveToFile(Saved));
    const std::string Converted = Saved + ".gnumeric.xls";
    ConvertWithSsconvert(Saved, Converted);
    TSheetRows ConvertedRows = ReadRows(Converted);
    TSheetRows Rows = ReadRows(Saved);
    EXPECT_EQ(ConvertedRows, Rows) << Saved;
    return Rows;
  }

  std::string OutFile(const std::string& Name) const { return (Folder / "out" / Name).string(); }

  // Also fills Heights with the rows' own heights, in points.
  TSheetRows ReadRows(const std::string& File) { return ReadSheetRows(File, Heights); }

  // The rows of an Oracle SELECT, every value as text the way the reader
  // prints it (whole numbers without a fraction, trailing empty values
  // left out).
  TSheetRows Query(const String& OracleSql) {
    auto Cursor = Db.Session.Connection().Prepare(OracleSql)->Open({});
    TSheetRows Rows;
    for (std::vector<Variant> Row; Cursor->Fetch(Row);) {
      std::vector<std::string> Cells;
      for (const Variant& V : Row) {
        bool Whole = V.Type() == varDouble && V.AsDouble() == double(Int64(V.AsDouble()));
        Cells.push_back(Whole ? IntToStr(Int64(V.AsDouble())) : VarToStr(V));
      }
      while (!Cells.empty() && Cells.back().empty()) Cells.pop_back();
      Rows.push_back(Cells);
    }
    return Rows;
  }

  // For each client of Ids, the sheet's rows under its header equal the
  // rows of PerClientSql, a Format pattern taking the client id, the first
  // and the day after the last day of the period (clients without rows have
  // no header).
  void ExpectRowsPerClient(const TSheetRows& Sheet, const TCouponRun& Run, const char* PerClientSql) {
    auto Actual = RowsByClient(Sheet);
    String From = FormatDateTime("yyyy-mm-dd", Run.From), End = FormatDateTime("yyyy-mm-dd", Run.To + 1);
    size_t WithRows = 0;
    for (Int64 Id : Run.Ids) {
      TSheetRows Expected = Query(Format(PerClientSql, {Id, From, End}));
      auto Found = Actual.find(IntToStr(Id));
      EXPECT_EQ(Found == Actual.end() ? TSheetRows() : Found->second, Expected) << "client " << Id;
      WithRows += Expected.empty() ? 0 : 1;
    }
    EXPECT_EQ(Actual.size(), WithRows) << "clients shown";
  }

  std::map<int, double> Heights;
  TDemoSession Db;
  using HostedFolderTest::Folder;
  using HostedFolderTest::Host;
  std::unique_ptr<TClientDataSet> Chosen;
  std::string Saved;

private:
  std::unique_ptr<TReportUnits> Units;
};
