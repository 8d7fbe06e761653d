// Times the workbook writers on report-sized sheets of coupon rows, 12
// cells a row, each run in a process of its own with its peak memory:
// 60,000 rows to .xls and 300,000 rows to .xlsm, each from a whole sheet;
// the 300,000 rows to .xlsm handed to the writer as they are made; and,
// when the build found it, the same rows through libxlsxwriter in its
// constant-memory mode, with the ratios of the last two. Files go to the
// folder given as the argument (the temporary folder by default) and are
// removed afterwards.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "CouponReportRun.h"
#include "exl/WorkbookFiles.h"

#ifdef KELVARIN_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

namespace {

constexpr Integer Columns = 12;
constexpr double ColumnWidth = 12.7109375;
// The writer takes the finished rows in batches of this many.
constexpr Integer RowsPerWrite = 4096;

// A coupon report's rows: clients with their names, coupons with their own
// numbers, services and states from short lists, and two dates. Sink takes
// Text(Row, Col, Text, Header) and Number(Row, Col, Value, Dated).
template <class TSink>
void CouponRow(TSink& Sink, Integer Row) {
  static const char* Services[] = {"АИ-92", "АИ-95", "ДТ", "Газ", "Мойка"};
  static const char* States[] = {"Выдан", "Погашен", "Просрочен", "Аннулирован"};
  if (Row == 1) {
    for (Integer Col = 1; Col <= Columns; ++Col) Sink.Text(Row, Col, "Колонка " + std::to_string(Col), true);
    return;
  }
  Integer Client = Row / 40;
  Sink.Number(Row, 1, Client, false);
  Sink.Number(Row, 2, Client % 3, false);
  Sink.Text(Row, 3, "[" + std::to_string(Client) + "] Клиент номер " + std::to_string(Client), false);
  Sink.Text(Row, 4, std::to_string(1000000 + Row), false);
  Sink.Text(Row, 5, std::to_string(Row % 97), false);
  Sink.Text(Row, 6, "77" + std::to_string(100000000 + Row), false);
  Sink.Number(Row, 7, Row % 5, false);
  Sink.Text(Row, 8, Services[Row % 5], false);
  Sink.Number(Row, 9, Row % 4, false);
  Sink.Text(Row, 10, States[Row % 4], false);
  Sink.Number(Row, 11, 45000 + Row % 365 + 0.5, true);
  Sink.Number(Row, 12, 45400 + Row % 365, true);
}

class TSheetSink {
public:
  explicit TSheetSink(TWorksheet& Sheet) : FSheet(Sheet) {
    TCellStyle Header;
    Header.Font.Bold = true;
    Header.WrapText = true;
    Header.Borders.Bottom.Line = TBorderLine::Thin;
    TCellStyle Dated;
    Dated.NumberFormat = "dd.mm.yyyy";
    FHeaderStyle = Sheet.Workbook().AddStyle(Header);
    FDateStyle = Sheet.Workbook().AddStyle(Dated);
    for (Integer Col = 1; Col <= Columns; ++Col) Sheet.SetColumnWidth(Col, ColumnWidth);
  }
  void Text(Integer Row, Integer Col, const std::string& Text, bool Header) {
    FSheet.SetText(Row, Col, Text);
    if (Header) FSheet.SetStyleIndex(Row, Col, FHeaderStyle);
  }
  void Number(Integer Row, Integer Col, double Value, bool Dated) {
    FSheet.SetNumber(Row, Col, Value);
    if (Dated) FSheet.SetStyleIndex(Row, Col, FDateStyle);
  }

private:
  TWorksheet& FSheet;
  Integer FHeaderStyle = 0, FDateStyle = 0;
};

// The whole sheet made, then saved.
void WholeSheet(Integer Rows, const std::string& File, TRunFigures& F) {
  TPhaseClock Clock(F);
  Clock.Phase("model");
  TWorkbook Book;
  TSheetSink Sink(Book.AddSheet("KestramClient"));
  for (Integer Row = 1; Row <= Rows; ++Row) CouponRow(Sink, Row);
  Clock.Phase("writing");
  SaveWorkbook(Book, File);
  Clock.Stop();
  F.Rows = Rows;
  F.FileBytes = static_cast<long long>(std::filesystem::file_size(File));
}

// Rows handed to the writer as they are made, as a report hands them.
void RowsAsTheyCome(Integer Rows, const std::string& File, TRunFigures& F) {
  TPhaseClock Clock(F);
  Clock.Phase("rows+writing");
  TWorkbook Book;
  TWorksheet& Sheet = Book.AddSheet("KestramClient");
  TSheetSink Sink(Sheet);
  TWorkbookWriter Writer(Book, File);
  for (Integer Row = 1; Row <= Rows; ++Row) {
    CouponRow(Sink, Row);
    if (Row % RowsPerWrite == 0) Writer.WriteRows(Sheet, Row);
  }
  Writer.Commit();
  Clock.Stop();
  F.Rows = Rows;
  F.FileBytes = static_cast<long long>(std::filesystem::file_size(File));
}

#ifdef KELVARIN_HAVE_XLSXWRITER
class TXlsxWriterSink {
public:
  TXlsxWriterSink(lxw_workbook* Book, lxw_worksheet* Sheet) : FSheet(Sheet) {
    FHeader = workbook_add_format(Book);
    format_set_bold(FHeader);
    format_set_text_wrap(FHeader);
    format_set_bottom(FHeader, LXW_BORDER_THIN);
    FDated = workbook_add_format(Book);
    format_set_num_format(FDated, "dd.mm.yyyy");
    worksheet_set_column(Sheet, 0, Columns - 1, ColumnWidth, nullptr);
  }
  void Text(Integer Row, Integer Col, const std::string& Text, bool Header) {
    worksheet_write_string(FSheet, Row - 1, Col - 1, Text.c_str(), Header ? FHeader : nullptr);
  }
  void Number(Integer Row, Integer Col, double Value, bool Dated) {
    worksheet_write_number(FSheet, Row - 1, Col - 1, Value, Dated ? FDated : nullptr);
  }

private:
  lxw_worksheet* FSheet;
  lxw_format* FHeader = nullptr;
  lxw_format* FDated = nullptr;
};

void LibXlsxWriter(Integer Rows, const std::string& File, TRunFigures& F) {
  TPhaseClock Clock(F);
  Clock.Phase("rows+writing");
  lxw_workbook_options Options{};
  Options.constant_memory = LXW_TRUE;
  lxw_workbook* Book = workbook_new_opt(File.c_str(), &Options);
  if (!Book) throw std::runtime_error("libxlsxwriter cannot start " + File);
  TXlsxWriterSink Sink(Book, workbook_add_worksheet(Book, "KestramClient"));
  for (Integer Row = 1; Row <= Rows; ++Row) CouponRow(Sink, Row);
  if (lxw_error Error = workbook_close(Book); Error != LXW_NO_ERROR)
    throw std::runtime_error(std::string("libxlsxwriter: ") + lxw_strerror(Error));
  Clock.Stop();
  F.Rows = Rows;
  F.FileBytes = static_cast<long long>(std::filesystem::file_size(File));
}
#endif

double Megabytes(long long Bytes) { return double(Bytes) / 1048576.0; }

TRunFigures Measure(const char* Title, void (*Run)(Integer, const std::string&, TRunFigures&), Integer Rows,
                    const std::filesystem::path& File) {
  TRunFigures F = MeasureInChild([&](TRunFigures& Figures) { Run(Rows, File.string(), Figures); });
  std::filesystem::remove(File);
  if (!F.Error.empty()) throw std::runtime_error(std::string(Title) + ": " + F.Error);
  std::printf("%s, %s: %lld x %d cells", File.extension().c_str(), Title, F.Rows, Columns);
  for (const TPhase& P : F.Phases) std::printf(", %s %.2f s", P.Name.c_str(), P.Seconds);
  std::printf(", file %.1f MB, peak memory %.1f MB (process %.1f MB)\n", Megabytes(F.FileBytes),
              Megabytes(F.PeakBytes), Megabytes(F.ProcessPeakBytes));
  return F;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path Folder = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path();
  try {
    Measure("whole sheet", WholeSheet, 60000, Folder / "exl_writer_bench.xls");
    Measure("whole sheet", WholeSheet, 300000, Folder / "exl_writer_bench.xlsm");
    TRunFigures Ours = Measure("rows as they come", RowsAsTheyCome, 300000, Folder / "exl_writer_bench.xlsm");
#ifdef KELVARIN_HAVE_XLSXWRITER
    TRunFigures Theirs =
        Measure("libxlsxwriter, constant memory", LibXlsxWriter, 300000, Folder / "libxlsxwriter.xlsx");
    double Time = Ours.TotalSeconds() / Theirs.TotalSeconds();
    double Memory = double(Ours.PeakBytes) / double(Theirs.PeakBytes);
    double ProcessMemory = double(Ours.ProcessPeakBytes) / double(Theirs.ProcessPeakBytes);
    std::printf("rows as they come / libxlsxwriter: time %.2fx (goal at most 1x), peak memory %.2fx, "
                "process peak %.2fx (goal at most 3x)\n", Time, Memory, ProcessMemory);
#else
    std::printf("libxlsxwriter was not found by the build: no comparison\n");
#endif
  } catch (const std::exception& E) {
    std::fprintf(stderr, "%s\n", E.what());
    return 1;
  }
  return 0;
}
