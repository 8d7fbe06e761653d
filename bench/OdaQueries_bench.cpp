// Timings of the data-access layer on a large generated database: the
// clients list with its marks (translated outer join), one client's
// coupons (through the connection, and reopened per client as the reports
// do), whole-query marking, and the translation itself.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>

#include "SchemaBuilder.h"
#include "db/ClientDataSet.h"
#include "oda/OraConnection.h"
#include "oda/OraStoredProc.h"
#include "oda/OracleDialect.h"

namespace {

constexpr std::int64_t Clients = 20000;
constexpr std::int64_t Groups = 200;
constexpr std::int64_t CouponsPerClient = 20;

// The (+) signs make x the optional side of the join: a client without a matching row there still
// appears, with '-' in rcheck, and a marked one shows '+'.
const char* ClientsQuery =
    "SELECT DECODE(x.guid_service, NULL, '-', '+') AS rcheck, v.* "
    "FROM KMR.v_kmrclient v, KMR.x$order_lines_report x "
    "WHERE 'A65BE366-01C4-4882-87AF-A68BB7F89F77' = x.guid_service(+) "
    "AND 'OraQuery1' = x.name_query(+) AND v.rowid_query = x.rowid_query(+)";

// One large database for the whole run, opened the way the session opens it.
class TBenchDatabase {
public:
  TBenchDatabase() {
    FFile = (std::filesystem::temp_directory_path() / "kelvarin-bench.db").string();
    BuildKelvarinDatabase(FFile, KELVARIN_SCHEMA_DIR, TLargeDataSize{Clients, Groups, CouponsPerClient});
    sqlite3_open(":memory:", &FDb);
    sqlite3_exec(FDb, ("ATTACH DATABASE '" + FFile + "' AS KMR; BEGIN").c_str(), nullptr, nullptr, nullptr);
    FConnection = std::make_unique<TOraConnection>(FDb, "KMR");
  }
  ~TBenchDatabase() {
    FConnection.reset();
    sqlite3_close_v2(FDb);
    std::filesystem::remove(FFile);
  }
  TOraConnection& Connection() { return *FConnection; }
  const std::string& File() const { return FFile; }

  // Built on the first call. The benchmarks call this before their timed loops, so generating the
  // database is not measured.
  static TBenchDatabase& Instance() {
    static TBenchDatabase Database;
    return Database;
  }

private:
  std::string FFile;
  sqlite3* FDb = nullptr;
  std::unique_ptr<TOraConnection> FConnection;
};

// G and Q carry the same values that ClientsQuery compares with guid_service and name_query, so
// the marks set here are the ones that query shows.
void MarkAll(TOraConnection& Connection, const char* Operation) {
  TOraParamValues Params{{"G", "A65BE366-01C4-4882-87AF-A68BB7F89F77"}, {"Q", "OraQuery1"},
                         {"S", ClientsQuery}, {"T", Operation}};
  Connection.Prepare("begin KMR.TEMP_SELECT_PACK.RCHECK_ALL(:G, :Q, :S, :T); end;")->Execute(Params);
}

void BM_TranslateClientsQuery(benchmark::State& State) {
  for (auto _ : State) benchmark::DoNotOptimize(TranslateOracleSql(ClientsQuery));
}
BENCHMARK(BM_TranslateClientsQuery);

void BM_OpenAndFetchClientsList(benchmark::State& State) {
  TOraConnection& Connection = TBenchDatabase::Instance().Connection();
  // Inverts the marks before the timing and once more after it, which puts them back as they were.
  MarkAll(Connection, "INVERT");
  std::vector<Variant> Row;
  for (auto _ : State) {
    auto Cursor = Connection.Prepare(std::string(ClientsQuery) + " ORDER BY ID")->Open({});
    std::int64_t Rows = 0;
    while (Cursor->Fetch(Row)) ++Rows;
    // The outer join must return each client exactly once, so a count other than 20000 means the
    // result is wrong and its timing worthless.
    if (Rows != Clients) State.SkipWithError("wrong row count");
  }
  MarkAll(Connection, "INVERT");
  State.SetItemsProcessed(State.iterations() * Clients);
}
BENCHMARK(BM_OpenAndFetchClientsList)->Unit(benchmark::kMillisecond);

void BM_OneClientsCoupons(benchmark::State& State) {
  TOraConnection& Connection = TBenchDatabase::Instance().Connection();
  auto Command = Connection.Prepare(
      "begin :RESULT := KMR.TES_MORAS.GET_CLIENT_COUPONS(:PID_CLIENT, :P_WHO, :P_DATE_START, :P_DATE_END, "
      ":P_NEED_SRV_LIST); end;");
  std::vector<Variant> Row;
  std::int64_t Client = 0;
  for (auto _ : State) {
    // Walks through the ids 100001 to 120000 and starts again, so successive calls ask for
    // different clients. The kind follows from the id: 100001 leaves 2 when divided by 3 and gets
    // 1, while 100002 divides evenly and gets 0.
    std::int64_t Id = 100001 + (Client++ % Clients);
    TOraParamValues Params{{"PID_CLIENT", double(Id)}, {"P_WHO", Id % 3 == 0 ? 0.0 : 1.0},
                           {"P_DATE_START", VarFromDateTime(Date() - 365)}, {"P_DATE_END", VarFromDateTime(Date())},
                           {"P_NEED_SRV_LIST", 0.0}};
    Command->Execute(Params);
    // The result cursor is read from the last parameter after Execute. Its rows are fetched and
    // dropped so that fetching is timed too.
    while (Params.back().Cursor->Fetch(Row)) {
    }
  }
}
BENCHMARK(BM_OneClientsCoupons)->Unit(benchmark::kMicrosecond);

// The reports' way: one stored-function call per client, the query
// unprepared, given the client's parameters, prepared and opened again,
// its rows read. Its cost must not grow with the calls made before.
void BM_ReopenClientsCouponsPerClient(benchmark::State& State) {
  TOraSession Session(nullptr);
  Session.SetServer(TBenchDatabase::Instance().File());
  Session.SetUsername("KMR");
  TOraStoredProc Query(nullptr);
  Query.SetName("CouponsQuery");
  Query.SetSession(&Session);
  Query.SetStoredProcName("KMR.TES_MORAS.GET_CLIENT_COUPONS");
  Query.SQL().Add("begin");
  Query.SQL().Add(":RESULT := KMR.TES_MORAS.GET_CLIENT_COUPONS(:PID_CLIENT, :P_WHO, :P_DATE_START, :P_DATE_END, "
                  ":P_NEED_SRV_LIST);");
  Query.SQL().Add("end;");
  Query.ParamByName("RESULT")->SetDataType(ftCursor);
  Query.ParamByName("RESULT")->SetParamType(TOraParamDirection::Output);
  std::int64_t Client = 0, Rows = 0;
  for (auto _ : State) {
    std::int64_t Id = 100001 + (Client++ % Clients);
    Query.UnPrepare();
    Query.ParamByName("PID_CLIENT")->SetAsFloat(double(Id));
    Query.ParamByName("P_WHO")->SetAsFloat(Id % 3 == 0 ? 0.0 : 1.0);
    Query.ParamByName("P_DATE_START")->SetValue(VarFromDateTime(Date() - 365));
    Query.ParamByName("P_DATE_END")->SetValue(VarFromDateTime(Date()));
    Query.ParamByName("P_NEED_SRV_LIST")->SetAsFloat(0);
    Query.Prepare();
    Query.Open();
    for (; !Query.Eof(); Query.Next()) ++Rows;
  }
  if (Rows == 0) State.SkipWithError("no coupons read");
}
BENCHMARK(BM_ReopenClientsCouponsPerClient)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_ReopenClientsCouponsPerClient)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// The reports' result data set: coupon rows appended and posted one by one
// into a data set kept in the order of its index, the clients coming in
// the index's order (0) or against it (1), and into one without an index
// (2) for the cost of appending alone.
void BM_PostRowsIntoAnIndexedClientDataSet(benchmark::State& State) {
  constexpr Integer RowsPerClient = 25, ClientCount = 2000;
  bool Backwards = State.range(0) == 1, Indexed = State.range(0) != 2;
  for (auto _ : State) {
    TClientDataSet Data(nullptr);
    Data.FieldDefs().Add("WHO", ftFloat);
    Data.FieldDefs().Add("ID", ftFloat);
    Data.FieldDefs().Add("DATE_CREATE", ftDateTime);
    Data.FieldDefs().Add("ID_SERVICE", ftFloat);
    Data.FieldDefs().Add("NAME", ftString, 40);
    if (Indexed) Data.SetIndexFieldNames("WHO;ID;DATE_CREATE;ID_SERVICE");
    Data.CreateDataSet();
    TField* Fields[] = {Data.FieldByName("WHO"), Data.FieldByName("ID"), Data.FieldByName("DATE_CREATE"),
                        Data.FieldByName("ID_SERVICE"), Data.FieldByName("NAME")};
    for (Integer C = 0; C < ClientCount; ++C) {
      Integer Client = Backwards ? ClientCount - C : C;
      for (Integer R = 0; R < RowsPerClient; ++R) {
        Data.Append();
        Fields[0]->SetAsFloat(1);
        Fields[1]->SetAsFloat(100001 + Client);
        Fields[2]->SetAsDateTime(45000 + R);
        Fields[3]->SetAsFloat(R % 5);
        Fields[4]->SetAsString("Client name of some length");
        Data.Post();
      }
    }
    Data.First();  // the rows read in the index's order, as the report reads them
    benchmark::DoNotOptimize(Data.RecordCount());
  }
  State.SetItemsProcessed(State.iterations() * RowsPerClient * ClientCount);
}
BENCHMARK(BM_PostRowsIntoAnIndexedClientDataSet)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Arg(2);

void BM_MarkAndUnmarkTheWholeList(benchmark::State& State) {
  TOraConnection& Connection = TBenchDatabase::Instance().Connection();
  for (auto _ : State) {
    MarkAll(Connection, "ALL");
    MarkAll(Connection, "NOT");
  }
  // Each iteration goes over the list twice, once to mark and once to unmark, so 10 iterations
  // count as 10 * 20000 * 2 = 400000 items.
  State.SetItemsProcessed(State.iterations() * Clients * 2);
}
BENCHMARK(BM_MarkAndUnmarkTheWholeList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
