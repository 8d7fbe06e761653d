// oda_query_bench DATABASE [RUNS]
//
// Opens the service form's clients query and reads every row, once through
// TOraQuery (macros, translation, cursor, data set rows) and once through
// the bare SQLite C API with the equivalent SQLite statement, and prints
// the median time of each side and their ratio, measured two ways:
//
//   in-process      the layer on a connected session against the C API
//                   opening its own database; a timing covers opening and
//                   reading, the data set's rows are freed after it
//   whole processes each run a forked child that connects, reads every
//                   row, closes and exits; the timing ends when it is gone
//
// The layer should stay within 1.5 times the bare time in-process and
// twice as whole processes. Make the database with the large-data tool
// first:
//
//   kelvarin_makedb /tmp/clients.db --clients 100000
//   oda_query_bench /tmp/clients.db
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "oda/OraQuery.h"

namespace {

const char* ServiceGuid = "A65BE366-01C4-4882-87AF-A68BB7F89F77";
constexpr double InProcessLimit = 1.5;
constexpr double ProcessLimit = 2.0;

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

void Connect(TOraSession& Session, const std::string& File) {
  Session.SetServer(File);
  Session.SetUsername("KMR");
  Session.Connect();
}

// A whole run of the layer: connect, read, close, disconnect.
Int64 LayerProcess(const std::string& File) {
  TOraSession Session(nullptr);
  Connect(Session, File);
  TLayerFetch Fetch(Session);
  Int64 Rows = Fetch();
  Fetch.Release();
  Session.Disconnect();
  return Rows;
}

// Rows read with the C API: every column of every row, by its stored type.
Int64 FetchThroughSqlite(const std::string& File) {
  sqlite3* Db = nullptr;
  // Read-write, as the session opens it: only such a connection removes the
  // log files of a write-ahead-log database when it closes.
  if (sqlite3_open_v2(File.c_str(), &Db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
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

double Milliseconds(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
}

double Median(std::vector<double> Times) {
  std::sort(Times.begin(), Times.end());
  size_t Middle = Times.size() / 2;
  return Times.size() % 2 ? Times[Middle] : (Times[Middle - 1] + Times[Middle]) / 2;
}

// The median of Runs timings of Fetch, in milliseconds, Release running
// after each timing; every run must read as many rows as the first.
double MedianTime(int Runs, Int64& Rows, const std::function<Int64()>& Fetch, const std::function<void()>& Release) {
  std::vector<double> Times;
  for (int Run = 0; Run < Runs; ++Run) {
    auto Start = std::chrono::steady_clock::now();
    Int64 Read = Fetch();
    Times.push_back(Milliseconds(Start));
    Release();
    if (Run > 0 && Read != Rows) throw std::runtime_error("runs read different numbers of rows");
    Rows = Read;
  }
  return Median(Times);
}

// The median of Runs timings of Fetch, each in a forked child that exits
// once it is done; a child that fails fails the bench.
double MedianProcessTime(int Runs, const std::function<Int64()>& Fetch) {
  std::vector<double> Times;
  for (int Run = 0; Run < Runs; ++Run) {
    std::fflush(nullptr);
    auto Start = std::chrono::steady_clock::now();
    pid_t Child = fork();
    if (Child < 0) throw std::runtime_error("fork failed");
    if (Child == 0) {
      int Status = 0;
      try {
        Fetch();
      } catch (const std::exception& E) {
        std::fprintf(stderr, "oda_query_bench: child: %s\n", E.what());
        Status = 1;
      }
      std::exit(Status);
    }
    int Status = 0;
    if (waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
      throw std::runtime_error("a child run failed");
    Times.push_back(Milliseconds(Start));
  }
  return Median(Times);
}

void PrintRatio(const char* What, double LayerMs, double BareMs, double Limit) {
  double Ratio = LayerMs / BareMs;
  std::printf("%s\n", What);
  std::printf("  TOraQuery     %9.1f ms\n", LayerMs);
  std::printf("  SQLite C API  %9.1f ms\n", BareMs);
  std::printf("  ratio         %9.2f (%s %.1fx)\n", Ratio, Ratio <= Limit ? "within" : "over", Limit);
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

    // The children first, while this process is still small to fork.
    double LayerProcessMs = MedianProcessTime(Runs, [&] { return LayerProcess(File); });
    double BareProcessMs = MedianProcessTime(Runs, [&] { return FetchThroughSqlite(File); });

    TOraSession Session(nullptr);
    Connect(Session, File);
    Int64 LayerRows = 0, BareRows = 0;
    TLayerFetch Layer(Session);
    double LayerMs = MedianTime(Runs, LayerRows, std::ref(Layer), [&] { Layer.Release(); });
    double BareMs = MedianTime(Runs, BareRows, [&] { return FetchThroughSqlite(File); }, [] {});
    if (LayerRows != BareRows) throw std::runtime_error("the two ways read different numbers of rows");

    std::printf("clients query, %lld rows, medians of %d runs\n", static_cast<long long>(LayerRows), Runs);
    PrintRatio("in-process", LayerMs, BareMs, InProcessLimit);
    PrintRatio("whole processes (connect, read, close)", LayerProcessMs, BareProcessMs, ProcessLimit);
    return 0;
  } catch (const std::exception& E) {
    std::fprintf(stderr, "oda_query_bench: %s\n", E.what());
    return 1;
  }
}
