// Times the report component against the bare writer: a detail band of 12
// cells over 60,000 records to .xls and 300,000 records to .xlsm. The bare
// run fills the same cells straight into a sheet and writes it; the report
// run builds from a one-row template and a client data set. Prints both
// times and their ratio. Files go to the folder given as the argument (the
// temporary folder by default) and are removed afterwards.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "db/ClientDataSet.h"
#include "exl/EXLReport.h"
#include "exl/WorkbookFiles.h"

namespace {

constexpr Integer Columns = 12;
const char* const Services[] = {"АИ-92", "АИ-95", "ДТ", "Газ", "Мойка"};

double Since(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

String FieldName(Integer Col) { return "F" + std::to_string(Col); }

// Odd columns hold numbers, even ones texts.
Variant CellValue(Integer Record, Integer Col) {
  if (Col % 2) return Record * Columns + Col;
  return String(Services[(Record + Col) % 5]) + " " + std::to_string(Record);
}

double BareWriter(Integer Records, const String& File) {
  auto Start = std::chrono::steady_clock::now();
  TWorkbook Book;
  TWorksheet& Sheet = Book.AddSheet("Detail");
  for (Integer R = 0; R < Records; ++R)
    for (Integer Col = 1; Col <= Columns; ++Col) {
      Variant V = CellValue(R, Col);
      if (Col % 2) Sheet.SetNumber(R + 1, Col, V.AsDouble());
      else Sheet.SetText(R + 1, Col, V.AsString());
    }
  SaveWorkbook(Book, File);
  return Since(Start);
}

double Report(Integer Records, const String& Template, const String& File) {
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
  auto Start = std::chrono::steady_clock::now();
  Report.Show(File);
  return Since(Start);
}

void Compare(Integer Records, const std::filesystem::path& Folder, const String& Extension) {
  String Template = (Folder / "bench-template.xls").string();
  TWorkbook Book;
  TWorksheet& Sheet = Book.AddSheet("Detail");
  for (Integer Col = 1; Col <= Columns; ++Col) Sheet.SetText(1, Col, "{=" + FieldName(Col) + "}");
  SaveWorkbook(Book, Template);
  String File = (Folder / ("bench" + Extension)).string();
  double Bare = BareWriter(Records, File);
  double Built = Report(Records, Template, File);
  std::printf("%s: %d x %d cells, bare writer %.2f s, report %.2f s, ratio %.2f\n", Extension.c_str(), Records,
              Columns, Bare, Built, Built / Bare);
  std::filesystem::remove(File);
  std::filesystem::remove(Template);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path Folder = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path();
  Compare(60000, Folder, ".xls");
  Compare(300000, Folder, ".xlsm");
}
