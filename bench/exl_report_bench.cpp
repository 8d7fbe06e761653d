// Times the report component against the bare writer: a detail band of 12
// cells over 60,000 records to .xls, and over 300,000 and 1,000,000
// records to .xlsm. The bare run fills the same cells straight into a
// sheet and writes it; the report run builds from a one-row template and a
// client data set, handing rows to the file as it finishes them. Each run
// goes in a process of its own; the report's memory is what it took above
// its data set. Prints both times and their ratio. Files go to the folder
// given as the argument (the temporary folder by default) and are removed
// afterwards.
#include <cstdio>
#include <filesystem>
#include <string>

#include "CouponReportRun.h"
#include "db/ClientDataSet.h"
#include "exl/EXLReport.h"
#include "exl/WorkbookFiles.h"

namespace {

constexpr Integer Columns = 12;
const char* const Services[] = {"АИ-92", "АИ-95", "ДТ", "Газ", "Мойка"};

String FieldName(Integer Col) { return "F" + std::to_string(Col); }

// Odd columns hold numbers, even ones texts.
Variant CellValue(Integer Record, Integer Col) {
  if (Col % 2) return Record * Columns + Col;
  return String(Services[(Record + Col) % 5]) + " " + std::to_string(Record);
}

void BareWriter(Integer Records, const String& File, TRunFigures& F) {
  TPhaseClock Clock(F);
  Clock.Phase("bare-writer");
  TWorkbook Book;
  TWorksheet& Sheet = Book.AddSheet("Detail");
  for (Integer R = 0; R < Records; ++R)
    for (Integer Col = 1; Col <= Columns; ++Col) {
      Variant V = CellValue(R, Col);
      if (Col % 2) Sheet.SetNumber(R + 1, Col, V.AsDouble());
      else Sheet.SetText(R + 1, Col, V.AsString());
    }
  SaveWorkbook(Book, File);
  Clock.Stop();
}

void Report(Integer Records, const String& Template, const String& File, TRunFigures& F) {
  TPhaseClock Clock(F);
  Clock.Phase("data-set");
  TClientDataSet Data(nullptr);
  for (Integer Col = 1; Col <= Columns; ++Col)
    Data.FieldDefs().Add(FieldName(Col), Col % 2 ? ftInteger : ftString, Col % 2 ? 0 : 40);
  Data.CreateDataSet();
  for (Integer R = 0; R < Records; ++R) {
    Data.Append();
    for (Integer Col = 1; Col <= Columns; ++Col) Data.Fields()[Col - 1]->SetValue(CellValue(R, Col));
    Data.Post();
  }
  TEXLReport Report(nullptr);
  Report.SetTemplate(Template);
  Report.SetDataSet(&Data);
  Report.Bands().Add(btDetail, "Detail", "A1:L1");
  Clock.Phase("report");
  Report.Show(File);
  Clock.Stop();
}

TRunFigures Measured(const std::function<void(TRunFigures&)>& Run) {
  TRunFigures F = MeasureInChild(Run);
  if (!F.Error.empty()) throw std::runtime_error(F.Error);
  return F;
}

void Compare(Integer Records, const std::filesystem::path& Folder, const String& Extension) {
  String Template = (Folder / "bench-template.xls").string();
  TWorkbook Book;
  TWorksheet& Sheet = Book.AddSheet("Detail");
  for (Integer Col = 1; Col <= Columns; ++Col) Sheet.SetText(1, Col, "{=" + FieldName(Col) + "}");
  SaveWorkbook(Book, Template);
  String File = (Folder / ("bench" + Extension)).string();
  TRunFigures Bare = Measured([&](TRunFigures& F) { BareWriter(Records, File, F); });
  TRunFigures Built = Measured([&](TRunFigures& F) { Report(Records, Template, File, F); });
  const TPhase& Data = Built.Phases.at(0);
  const TPhase& Build = Built.Phases.at(1);
  std::printf("%s: %d x %d cells, bare writer %.2f s (peak %.0f MB), report %.2f s (peak %.0f MB above its data set), "
              "ratio %.2f\n",
              Extension.c_str(), Records, Columns, Bare.TotalSeconds(), double(Bare.PeakBytes) / 1048576.0,
              Build.Seconds, double(Build.PeakBytes - Data.PeakBytes) / 1048576.0, Build.Seconds / Bare.TotalSeconds());
  std::filesystem::remove(File);
  std::filesystem::remove(Template);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path Folder = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path();
  try {
    Compare(60000, Folder, ".xls");
    Compare(300000, Folder, ".xlsm");
    Compare(1000000, Folder, ".xlsm");
  } catch (const std::exception& E) {
    std::fprintf(stderr, "%s\n", E.what());
    return 1;
  }
  return 0;
}
