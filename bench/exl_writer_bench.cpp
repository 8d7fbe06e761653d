// Times the workbook writers on report-sized sheets: 60,000 rows of 12
// cells to .xls and 300,000 rows of 12 cells to .xlsm, with the peak memory
// of the process after each. Files go to the folder given as the argument
// (the temporary folder by default) and are removed afterwards.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "exl/WorkbookFiles.h"

namespace {

constexpr Integer Columns = 12;

double PeakMegabytes() {
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return Usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// A coupon report's rows: clients with their names, coupons with their own
// numbers, services and states from short lists, and two dates.
std::unique_ptr<TWorkbook> CouponSheet(Integer Rows) {
  static const char* Services[] = {"АИ-92", "АИ-95", "ДТ", "Газ", "Мойка"};
  static const char* States[] = {"Выдан", "Погашен", "Просрочен", "Аннулирован"};
  auto Book = std::make_unique<TWorkbook>();
  TWorksheet& Sheet = Book->AddSheet("KestramClient");
  TCellStyle Header;
  Header.Font.Bold = true;
  Header.WrapText = true;
  Header.Borders.Bottom.Line = TBorderLine::Thin;
  TCellStyle Dated;
  Dated.NumberFormat = "dd.mm.yyyy";
  Integer HeaderStyle = Book->AddStyle(Header), DateStyle = Book->AddStyle(Dated);
  for (Integer Col = 1; Col <= Columns; ++Col) {
    Sheet.SetText(1, Col, "Колонка " + std::to_string(Col));
    Sheet.SetStyleIndex(1, Col, HeaderStyle);
    Sheet.SetColumnWidth(Col, 12.7109375);
  }
  for (Integer Row = 2; Row <= Rows; ++Row) {
    Integer Client = Row / 40;
    Sheet.SetNumber(Row, 1, Client);
    Sheet.SetNumber(Row, 2, Client % 3);
    Sheet.SetText(Row, 3, "[" + std::to_string(Client) + "] Клиент номер " + std::to_string(Client));
    Sheet.SetText(Row, 4, std::to_string(1000000 + Row));
    Sheet.SetText(Row, 5, std::to_string(Row % 97));
    Sheet.SetText(Row, 6, "77" + std::to_string(100000000 + Row));
    Sheet.SetNumber(Row, 7, Row % 5);
    Sheet.SetText(Row, 8, Services[Row % 5]);
    Sheet.SetNumber(Row, 9, Row % 4);
    Sheet.SetText(Row, 10, States[Row % 4]);
    Sheet.SetNumber(Row, 11, 45000 + Row % 365 + 0.5);
    Sheet.SetStyleIndex(Row, 11, DateStyle);
    Sheet.SetNumber(Row, 12, 45400 + Row % 365);
    Sheet.SetStyleIndex(Row, 12, DateStyle);
  }
  return Book;
}

void Run(Integer Rows, const std::filesystem::path& File) {
  using Clock = std::chrono::steady_clock;
  auto Start = Clock::now();
  std::unique_ptr<TWorkbook> Book = CouponSheet(Rows);
  auto Built = Clock::now();
  SaveWorkbook(*Book, File.string());
  auto Written = Clock::now();
  auto Seconds = [](auto From, auto To) { return std::chrono::duration<double>(To - From).count(); };
  std::printf("%s: %d x %d cells, model %.2f s, writing %.2f s, file %.1f MB, peak memory %.0f MB\n",
              File.extension().c_str(), Rows, Columns, Seconds(Start, Built), Seconds(Built, Written),
              std::filesystem::file_size(File) / 1048576.0, PeakMegabytes());
  std::filesystem::remove(File);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path Folder = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path();
  try {
    Run(60000, Folder / "exl_writer_bench.xls");
    Run(300000, Folder / "exl_writer_bench.xlsm");
  } catch (const std::exception& E) {
    std::fprintf(stderr, "%s\n", E.what());
    return 1;
  }
  return 0;
}
