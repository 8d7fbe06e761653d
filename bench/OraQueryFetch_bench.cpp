// oda_query_bench DATABASE [RUNS]
//
// Opens the service form's clients query and reads every row, once through
// TOraQuery (macros, translation, cursor, data set rows) and once through
// the bare SQLite C API with the equivalent SQLite statement, and prints
// the best time of each and their ratio. A timing covers opening and
// reading; the data set's rows are freed after it. The layer should stay
// within twice the bare time. Make the database with the large-data tool
// first:
//
//   kelvarin_makedb /tmp/clients.db --clients 100000
//   oda_query_bench /tmp/clients.db
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "oda/OraQuery.h"

namespace {

const char* ServiceGuid = "A65BE366-01C4-4882-87AF-A68BB7F89F77";
constexpr double Limit = 2.0;

const TStringArray ClientsSql = {
    "SELECT DECODE(x.guid_service, NULL, '-', '+') AS rcheck,",
    "v.*",
    "FROM   &shema.v_kmrclient v,",
    "&shema.x$order_lines_report x",
    "WHERE  &guid_service = x.guid_service(+)",
    "AND    &name_query = x.name_query(+)",
    "AND    v.rowid_query = x.rowid_query(+)",
    "&ORDER &field"};

const char* BareSql =
    "SELECT CASE WHEN x.guid_service IS NULL THEN '-' ELSE '+' END AS rcheck, v.* "
    "FROM V_KMRCLIENT v LEFT JOIN x$order_lines_report x "
    "ON x.guid_service = ?1 AND x.name_query = ?2 AND x.rowid_query = v.rowid_query "
    "ORDER BY v.ID";

// Opens the query as the form does and reads every row; the rows are
// freed after the timing (Release).
class TLayerFetch {
public:
  explicit TLayerFetch(TOraSession& Session) : FSession(Session) {}

  Int64 operator()() {
    FQuery = std::make_unique<TOraQuery>(nullptr);
    FQuery->SetName("OraQuery1");
    FQuery->SetSession(&FSession);
    for (const String& Line : ClientsSql) FQuery->SQL().Add(Line);
    FQuery->MacroByName("shema")->SetValue("KMR");
    FQuery->MacroByName("guid_service")->SetAsString(ServiceGuid);
    FQuery->MacroByName("name_query")->SetAsString("OraQuery1");
    FQuery->MacroByName("ORDER")->SetValue("ORDER BY");
    FQuery->MacroByName("field")->SetValue("ID");
    FQuery->SetFetchAll(true);
    FQuery->Open();
    return FQuery->RecordCount();
  }
  void Release() { FQuery.reset(); }

private:
  TOraSession& FSession;
  std::unique_ptr<TOraQuery> FQuery;
};

// Rows read with the C API: every column of every row, by its stored type.
Int64 FetchThroughSqlite(const std::string& File) {
  sqlite3* Db = nullptr;
  if (sqlite3_open_v2(File.c_str(), &Db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    throw std::runtime_error(File + ": " + sqlite3_errmsg(Db));
  sqlite3_stmt* Statement = nullptr;
  if (sqlite3_prepare_v2(Db, BareSql, -1, &Statement, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(Db));
  sqlite3_bind_text(Statement, 1, ServiceGuid, -1, SQLITE_STATIC);
  sqlite3_bind_text(Statement, 2, "OraQuery1", -1, SQLITE_STATIC);
  Int64 Rows = 0;
  std::size_t Bytes = 0;
  double Numbers = 0;
  while (sqlite3_step(Statement) == SQLITE_ROW) {
    ++Rows;
    for (int C = 0; C < sqlite3_column_count(Statement); ++C) {
      switch (sqlite3_column_type(Statement, C)) {
        case SQLITE_INTEGER: Numbers += double(sqlite3_column_int64(Statement, C)); break;
        case SQLITE_FLOAT: Numbers += sqlite3_column_double(Statement, C); break;
        case SQLITE_NULL: break;
        default: {
          std::string Text(reinterpret_cast<const char*>(sqlite3_column_text(Statement, C)),
                           std::size_t(sqlite3_column_bytes(Statement, C)));
          Bytes += Text.size();
        }
      }
    }
  }
  sqlite3_finalize(Statement);
  sqlite3_close(Db);
  if (Bytes == 0 && Numbers == 0) throw std::runtime_error("the bare query read nothing");
  return Rows;
}

// The best of Runs timings of Fetch, in milliseconds, Release running after
// each timing; every run must read Rows rows.
double BestTime(int Runs, Int64& Rows, const std::function<Int64()>& Fetch, const std::function<void()>& Release) {
  double Best = 0;
  for (int Run = 0; Run < Runs; ++Run) {
    auto Start = std::chrono::steady_clock::now();
    Int64 Read = Fetch();
    double Ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
    Release();
    if (Run > 0 && Read != Rows) throw std::runtime_error("runs read different numbers of rows");
    Rows = Read;
    Best = Run == 0 ? Ms : std::min(Best, Ms);
  }
  return Best;
}

}  // namespace

int main(int Argc, char** Argv) {
  try {
    if (Argc < 2) {
      std::fprintf(stderr, "usage: oda_query_bench DATABASE [RUNS]\n"
                           "make DATABASE with: kelvarin_makedb DATABASE --clients 100000\n");
      return 2;
    }
    std::string File = Argv[1];
    int Runs = Argc > 2 ? std::max(1, std::stoi(Argv[2])) : 5;
    TOraSession Session(nullptr);
    Session.SetServer(File);
    Session.SetUsername("KMR");
    Session.Connect();

    Int64 LayerRows = 0, BareRows = 0;
    TLayerFetch Layer(Session);
    double LayerMs = BestTime(Runs, LayerRows, std::ref(Layer), [&] { Layer.Release(); });
    double BareMs = BestTime(Runs, BareRows, [&] { return FetchThroughSqlite(File); }, [] {});
    if (LayerRows != BareRows) throw std::runtime_error("the two ways read different numbers of rows");

    double Ratio = LayerMs / BareMs;
    std::printf("clients query, %lld rows, best of %d runs\n", static_cast<long long>(LayerRows), Runs);
    std::printf("  TOraQuery     %9.1f ms\n", LayerMs);
    std::printf("  SQLite C API  %9.1f ms\n", BareMs);
    std::printf("  ratio         %9.2f (%s %.0fx)\n", Ratio, Ratio <= Limit ? "within" : "over", Limit);
    return 0;
  } catch (const std::exception& E) {
    std::fprintf(stderr, "oda_query_bench: %s\n", E.what());
    return 1;
  }
}
