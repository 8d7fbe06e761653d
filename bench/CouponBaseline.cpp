/*
 * Runs one query over the clients' coupons and streams its rows into a single worksheet, then
 * saves the workbook. RunBaseline drives it: the template gives the styles and the client label,
 * CouponsSql the statement, and TSheetWriter keeps the current row and adds to the figures as it
 * writes. Because the query orders by client first, a change of id is enough to start a new header
 * row. The first timed phase covers template loading, query and cell writing together, the second
 * the save.
 */
#include "CouponBaseline.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>

#include "exl/WorkbookFiles.h"
#include "oda/OraTypes.h"

namespace {

// The template rows of the client-coupons sheet the styles come from.
constexpr Integer ClientRow = 8;
constexpr Integer DetailRow = 10;
// Also the width of the client header, whose merged name runs from column 3 to this one.
constexpr Integer DetailColumns = 8;

// Coupon and RunBaseline read the result by position, so the order of the selected columns is
// fixed. The last day is compared as "before the next day", which keeps its coupons of any hour:
// with To on the 30th, one created at 23:59 that day still counts.
std::string CouponsSql(const TBaselineRequest& R) {
  std::string Sql =
      "SELECT c.ID, c.NAME_FOR_REPORT, k.KW_ID, k.KW_GROUP_ID, k.KW_NUMBER_VIEW, k.SERVICE_ID, s.NAME, "
      "k.KW_STATE_ID, st.DESCRIPTION, k.DATE_CREATE, k.DATE_EXPIRATION "
      "FROM COUPONS k JOIN CLIENTS c ON c.ID = k.ID_CLIENT JOIN SERVICES s ON s.ID = k.SERVICE_ID "
      "JOIN COUPON_STATES st ON st.ID = k.KW_STATE_ID "
      "WHERE c.WHO = ?1 AND k.DATE_CREATE >= ?2 AND k.DATE_CREATE < date(?3, '+1 day')";
  if (!R.Ids.empty()) {
    Sql += " AND c.ID IN (";
    for (std::size_t I = 0; I < R.Ids.size(); ++I) Sql += (I ? "," : "") + std::to_string(R.Ids[I]);
    Sql += ")";
  }
  return Sql + " ORDER BY c.ID, k.DATE_CREATE, k.SERVICE_ID";
}

class TSheetWriter {
public:
  TSheetWriter(TWorksheet& Sheet, const TWorksheet& Template, TRunFigures& Figures)
      : FSheet(Sheet), FFigures(Figures) {
    for (Integer Col = 1; Col <= DetailColumns; ++Col) {
      // The cells take the index AddStyle returns in the new book. The vectors count from 0 and
      // the columns from 1, hence the Col - 1 at every use.
      FClientStyles.push_back(Sheet.Workbook().AddStyle(Template.Style(ClientRow, Col)));
      FDetailStyles.push_back(Sheet.Workbook().AddStyle(Template.Style(DetailRow, Col)));
    }
    FClientLabel = Template.Value(ClientRow, 1).Text;
  }

  void Client(double Id, const std::string& Name) {
    ++FRow;
    Text(1, FClientLabel, FClientStyles);
    Number(2, Id, FClientStyles);
    Text(3, "[" + FormatId(Id) + "] " + Name, FClientStyles);
    // Columns 4 to 8 get the style but no value, as the merge spans them.
    for (Integer Col = 4; Col <= DetailColumns; ++Col) FSheet.SetStyleIndex(FRow, Col, FClientStyles[Col - 1]);
    FSheet.Merge(TCellArea{FRow, 3, FRow, DetailColumns});
  }

  // S must stand on a row. The result is not in sheet order: sheet column 2 takes result column 4,
  // and sheet column 3 takes result column 3.
  void Coupon(sqlite3_stmt* S) {
    ++FRow;
    ++FFigures.Rows;
    Text(1, Column(S, 2), FDetailStyles);
    Text(2, Column(S, 4), FDetailStyles);
    Text(3, Column(S, 3), FDetailStyles);
    Number(4, sqlite3_column_double(S, 5), FDetailStyles);
    Text(5, Column(S, 6), FDetailStyles);
    Text(6, Column(S, 8), FDetailStyles);
    Date(7, Column(S, 9), false);
    // In state 6 the expiry cell stays empty but styled and its stored text is not parsed; in
    // other states a text that does not convert ends the run.
    if (sqlite3_column_int(S, 7) == 6) FSheet.SetStyleIndex(FRow, 8, FDetailStyles[7]);
    else Date(8, Column(S, 10), true);
  }

private:
  // A NULL becomes an empty string. The length is asked for after the text, so that it matches the
  // UTF-8 form just fetched.
  static std::string Column(sqlite3_stmt* S, int C) {
    const unsigned char* Text = sqlite3_column_text(S, C);
    return Text ? std::string(reinterpret_cast<const char*>(Text), std::size_t(sqlite3_column_bytes(S, C)))
                : std::string();
  }
  // Goes through an integer so that id 42 prints as "42" and not "42.000000".
  static std::string FormatId(double Id) { return std::to_string(static_cast<long long>(Id)); }

  void Text(Integer Col, const std::string& Value, const std::vector<Integer>& Styles) {
    FSheet.SetText(FRow, Col, Value);
    FSheet.SetStyleIndex(FRow, Col, Styles[Col - 1]);
    FFigures.CellBytes += static_cast<long long>(Value.size());
  }
  void Number(Integer Col, double Value, const std::vector<Integer>& Styles) {
    FSheet.SetNumber(FRow, Col, Value);
    FSheet.SetStyleIndex(FRow, Col, Styles[Col - 1]);
    // Dates are counted here too, since Date writes through Number.
    FFigures.CellBytes += 8;
  }
  void Date(Integer Col, const std::string& Stored, bool DateOnly) {
    TDateTime Value = 0;
    if (!TryOraTextToDateTime(Stored, Value)) throw std::runtime_error("not a date: " + Stored);
    Number(Col, DateOnly ? DateOf(Value) : Value, FDetailStyles);
  }

  TWorksheet& FSheet;
  TRunFigures& FFigures;
  std::vector<Integer> FClientStyles, FDetailStyles;
  std::string FClientLabel;
  // The last row written; it is raised before each write, so the first client lands on row 1.
  Integer FRow = 0;
};

}  // namespace

void RunBaseline(const TBaselineRequest& Request, TRunFigures& Figures) {
  TPhaseClock Clock(Figures);
  Clock.Phase("query+cells");
  auto Template = LoadWorkbook(Request.Template);
  const TWorksheet* TemplateSheet = Template->FindSheet("KestramClient");
  if (!TemplateSheet) throw std::runtime_error(Request.Template + " has no sheet KestramClient");
  TWorkbook Book;
  TSheetWriter Writer(Book.AddSheet("KestramClient"), *TemplateSheet, Figures);

  sqlite3* Db = nullptr;
  // Read-write, as the session opens it: only such a connection removes the
  // log files of a write-ahead-log database when it closes.
  if (sqlite3_open_v2(Request.Database.c_str(), &Db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    // The message belongs to the connection, so it is copied before the close. SQLite wants the
    // handle closed even after a failed open.
    std::string Message = sqlite3_errmsg(Db);
    sqlite3_close(Db);
    throw std::runtime_error(Request.Database + ": " + Message);
  }
  std::string Sql = CouponsSql(Request);
  sqlite3_stmt* S = nullptr;
  if (sqlite3_prepare_v2(Db, Sql.c_str(), -1, &S, nullptr) != SQLITE_OK) {
    std::string Message = sqlite3_errmsg(Db);
    sqlite3_close(Db);
    throw std::runtime_error(Message);
  }
  sqlite3_bind_int(S, 1, Request.Who);
  sqlite3_bind_text(S, 2, Request.From.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(S, 3, Request.To.c_str(), -1, SQLITE_TRANSIENT);
  double Client = -1;
  while (sqlite3_step(S) == SQLITE_ROW) {
    double Id = sqlite3_column_double(S, 0);
    if (Id != Client) {
      const unsigned char* Name = sqlite3_column_text(S, 1);
      Writer.Client(Id, Name ? reinterpret_cast<const char*>(Name) : "");
      Client = Id;
    }
    Writer.Coupon(S);
  }
  // The statement goes first, because sqlite3_close refuses a connection that still has one.
  sqlite3_finalize(S);
  sqlite3_close(Db);

  Clock.Phase("save");
  SaveWorkbook(Book, Request.FileName);
  Clock.Stop();
  Figures.FileBytes = static_cast<long long>(std::filesystem::file_size(Request.FileName));
}
