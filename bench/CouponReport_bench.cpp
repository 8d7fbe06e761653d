// coupon_report_bench: builds one coupon report through the report modules,
// as the service form's report factory does, and times it. See the README,
// "Coupon report bench", for the options.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CouponBaseline.h"
#include "CouponReportBuild.h"
#include "CouponReportRun.h"
#include "SchemaBuilder.h"
#include "oda/OraTypes.h"
#include "rtl/DateTime.h"
#include "rtl/Files.h"
#include "uComFunctions.h"
#include "vcl/UIHost.h"

namespace {

// The goals: the report at most this many times the floor's time, .xlsm and .xls.
constexpr double XlsmTimeGoal = 1.5, XlsTimeGoal = 2.0;
constexpr double PeakGoalMegabytes = 80;  // for 200,000 coupon rows, .xlsm
constexpr double RowGoalKilobytes = 0.35;

struct TOptions {
  std::string Database;
  std::optional<TLargeDataSize> Generate;
  std::vector<long long> Ids;  // empty: all
  bool GroupMode = false;
  int Who = 1;
  std::string From, To;
  int Report = 0;
  std::string Out;
  std::string Console = KELVARIN_CONSOLE_DIR;
  // --scale: the same coupon rows over few and over many clients.
  bool Scale = false;
  long long ScaleRows = 800000;
  int Rounds = 5;  // of the scale runs, each size once a round
};

// The firms of the scale runs; the generator makes every third client a
// private person, who gets coupons too.
constexpr long long ScaleFirms[] = {500, 8000, 32000};
constexpr double ScaleSpreadGoal = 0.15;

const char* Usage =
    "usage: coupon_report_bench (--db FILE | --make FILE [--clients N] [--groups N] [--coupons N])\n"
    "         --out FOLDER [--report 0|1|2] [--ids all|ID,ID,...] [--group-mode] [--who 0|1]\n"
    "         [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--console FOLDER]\n"
    "       coupon_report_bench --scale --out FOLDER [--rows N] [--rounds N] [--console FOLDER]\n";

// "5,7" gives {5, 7}, and "all" gives an empty list, which the queries take as no filter. Empty
// text is refused, and an item that does not start with a number raises from stoll.
std::vector<long long> ParseIds(const std::string& Text) {
  std::vector<long long> Ids;
  if (Text == "all") return Ids;
  std::istringstream In(Text);
  for (std::string Item; std::getline(In, Item, ',');) Ids.push_back(std::stoll(Item));
  if (Ids.empty()) throw std::invalid_argument("--ids needs ids or all");
  return Ids;
}

std::string IsoDate(TDateTime Value) { return FormatDateTime("yyyy-mm-dd", Value).c_str(); }

TOptions ParseOptions(int Argc, char** Argv) {
  TOptions O;
  auto Size = [&]() -> TLargeDataSize& {
    if (!O.Generate) O.Generate = TLargeDataSize{1000, 50, 20};
    return *O.Generate;
  };
  std::string MakeFile;
  for (int I = 1; I < Argc; ++I) {
    std::string Option = Argv[I];
    if (Option == "--group-mode" || Option == "--scale") {
      (Option == "--scale" ? O.Scale : O.GroupMode) = true;
      continue;
    }
    if (I + 1 >= Argc) throw std::invalid_argument(Option + " needs a value");
    std::string Value = Argv[++I];
    if (Option == "--db") O.Database = Value;
    else if (Option == "--make") MakeFile = Value;
    else if (Option == "--clients") Size().Clients = std::stoll(Value);
    else if (Option == "--groups") Size().Groups = std::stoll(Value);
    else if (Option == "--coupons") Size().CouponsPerClient = std::stoll(Value);
    else if (Option == "--ids") O.Ids = ParseIds(Value);
    else if (Option == "--who") O.Who = std::stoi(Value);
    else if (Option == "--from") O.From = Value;
    else if (Option == "--to") O.To = Value;
    else if (Option == "--report") O.Report = std::stoi(Value);
    else if (Option == "--out") O.Out = Value;
    else if (Option == "--console") O.Console = Value;
    else if (Option == "--rows") O.ScaleRows = std::stoll(Value);
    else if (Option == "--rounds") O.Rounds = std::stoi(Value);
    else throw std::invalid_argument("unknown option " + Option);
  }
  if (O.Rounds < 1) throw std::invalid_argument("--rounds takes a count of at least 1");
  if (O.Scale) {
    if (O.Out.empty() || O.Generate || !O.Database.empty() || !MakeFile.empty())
      throw std::invalid_argument("--scale takes --out and makes its own databases");
  } else if (O.Generate) {
    if (MakeFile.empty()) throw std::invalid_argument("--clients, --groups and --coupons go with --make");
    O.Database = MakeFile;
  } else if (!MakeFile.empty()) {
    O.Generate = TLargeDataSize{1000, 50, 20};
    O.Database = MakeFile;
  }
  if (!O.Scale && (O.Database.empty() || O.Out.empty()))
    throw std::invalid_argument("--db or --make, and --out, are needed");
  if (O.From.empty()) O.From = IsoDate(IncMonth(Date(), -12));
  if (O.To.empty()) O.To = IsoDate(Date());
  return O;
}

// Answers every box with its default button and lets progress run on.
class TQuietUIHost : public TUIHost {
public:
  Integer MessageBox(HWND, const String& Text, const String& Caption, UINT Flags) override {
    std::fprintf(stderr, "box: %s: %s\n", Caption.c_str(), Text.c_str());
    return DefaultButton(Flags);
  }
  void ShowMessage(const String& Text) override { std::fprintf(stderr, "message: %s\n", Text.c_str()); }
  void Beep(UINT) override {}
  void ViewWorkbook(const String&, const String&) override {}
  bool UpdateProgress(const String&, const String&, Integer, Integer) override { return true; }
  void CloseProgress(const String&) override {}
  Integer Choose(const String&, const String&, const std::vector<String>&, Integer Default) override {
    return Default;
  }
  bool InputText(const String&, const String&, String&) override { return true; }
  bool ChooseMany(const String&, const String&, const std::vector<String>&,
                  std::vector<Integer>&) override {
    return true;
  }
};

// Raises on text that is no date, so a mistyped option cannot run on as date 0.
TDateTime ParseDate(const std::string& Text) {
  TDateTime Value = 0;
  if (!TryOraTextToDateTime(Text, Value)) throw std::invalid_argument("not a date: " + Text);
  return Value;
}

// The report built and saved in the phases the form goes through.
void RunReport(const TOptions& O, TRunFigures& F) {
  TQuietUIHost Host;
  SetUIHost(&Host);
  TCouponRun Run;
  Run.Report = O.Report;
  Run.GroupMode = O.GroupMode;
  Run.Who = Byte(O.Who);
  // Copied element by element because the options hold long long and the run holds Int64, which
  // need not be the same type.
  Run.Ids.assign(O.Ids.begin(), O.Ids.end());
  Run.From = ParseDate(O.From);
  Run.To = ParseDate(O.To);

  TPhaseClock Clock(F);
  Clock.Phase("open+chosen-clients");
  TOraSession Session(nullptr);
  Session.SetServer(O.Database);
  Session.SetUsername("KMR");
  Session.Connect();
  TClientDataSet Chosen(nullptr);
  FillChosenClients(Session, "KMR", Run, Chosen);
  Clock.Phase("create-module");
  TEXLBaseTesmoraReport* Module = CreateCouponReport(nullptr, Session, "KMR", &Chosen, Run);
  Clock.Phase("prepare");
  IPtr<IServiceReport> Report = PrepareCouponReport(Module, Run);
  // Module stays usable only while Report holds its reference, so the count is taken before the
  // "free" phase.
  F.Rows = Module->DS->RecordCount();
  Clock.Phase("save");
  // The name is built from the report's title, so the title must be set by now;
  // PrepareCouponReport sees to that. The final name is kept because the file size is read from it
  // later.
  String Target = ExportFileName(MakeValidFileName(O.Out + "/" + Report->GetTitle() + ".xls"));
  if (!Report->SaveToFile(Target)) throw std::runtime_error("nothing was written (an empty report)");
  Clock.Phase("free");
  // Drops the reference so that freeing the module is timed as a phase of its own. Module must not
  // be used after this.
  Report = nullptr;
  Clock.Stop();
  // Read after the clock has stopped, so looking up the file is in no phase.
  F.FileBytes = static_cast<long long>(std::filesystem::file_size(Target));
  std::printf("%s: %d clients -> %s\n", CouponReportTitle(O.Report).c_str(), Chosen.RecordCount(), Target.c_str());
  // Host is a local of this function, so the global pointer to it is cleared before it goes.
  SetUIHost(nullptr);
}

// A failed run prints its error and none of its figures. Sizes are divided by 1048576, so 52428800
// bytes show as 50.0 MB.
void PrintRun(const char* Title, const TRunFigures& F) {
  std::printf("%s\n", Title);
  if (!F.Error.empty()) {
    std::printf("  failed: %s\n", F.Error.c_str());
    return;
  }
  for (const TPhase& P : F.Phases)
    std::printf("  %-22s %9.3f s   peak so far %7.1f MB\n", P.Name.c_str(), P.Seconds, double(P.PeakBytes) / 1048576.0);
  std::printf("  %-22s %9.3f s\n", "total", F.TotalSeconds());
  std::printf("  %-22s %9.1f MB\n", "peak memory", double(F.PeakBytes) / 1048576.0);
  std::printf("  %-22s %9lld\n", "coupon rows", F.Rows);
  // RunReport does not count cell bytes, so this line appears for the baseline and not for the
  // report.
  if (F.CellBytes) std::printf("  %-22s %9.1f MB\n", "cell data", double(F.CellBytes) / 1048576.0);
  std::printf("  %-22s %9.1f MB\n", "file", double(F.FileBytes) / 1048576.0);
}

// The workbook's share of a run: building and saving it from the prepared data.
void PrintWorkbookSide(const TRunFigures& F) {
  const TPhase* Prepare = nullptr;
  for (const TPhase& P : F.Phases) {
    if (P.Name == "prepare") Prepare = &P;
    if (P.Name != "save" || !Prepare || F.Rows == 0) continue;
    std::printf("  %-22s %9.3f s, %.2f us a row, %.1f MB above the prepared data\n", "workbook (save)", P.Seconds,
                P.Seconds * 1e6 / double(F.Rows), double(P.PeakBytes - Prepare->PeakBytes) / 1048576.0);
  }
}

// How far apart times are: the most over the least, less one.
double SpreadOf(const std::vector<double>& Times) {
  auto [Least, Most] = std::minmax_element(Times.begin(), Times.end());
  return *Most / *Least - 1;
}

// The client-coupons report over ScaleRows coupon rows spread over few and
// many clients: its time per row stays the same when its cost grows with
// the rows alone. The sizes take turns, round after round; as this
// machine's speed drifts from one minute to the next, the goal is judged on
// the spread within each round, whose runs follow each other within a
// quarter of a minute, taking the median round. The fastest run of each
// size is compared too.
int RunScale(TOptions O) {
  constexpr size_t Sizes = std::size(ScaleFirms);
  std::vector<double> Fastest(Sizes, 0), RoundSpreads;
  for (int Round = 1; Round <= O.Rounds; ++Round) {
    std::vector<double> PerRows;
    for (size_t Size = 0; Size < Sizes; ++Size) {
      long long Firms = ScaleFirms[Size], PerFirm = O.ScaleRows / Firms;
      // Named by both counts, so that another --rows makes databases of its own.
      O.Database = (std::filesystem::path(O.Out) / ("scale-" + std::to_string(Firms) + "x" + std::to_string(PerFirm) + ".db")).string();
      if (!std::filesystem::exists(O.Database))
        BuildKelvarinDatabase(O.Database, KELVARIN_SCHEMA_DIR, TLargeDataSize{Firms * 3 / 2, 50, PerFirm});
      TRunFigures F = MeasureInChild([&](TRunFigures& Figures) { RunReport(O, Figures); });
      if (!F.Error.empty()) {
        std::printf("%lld firms: failed: %s\n", Firms, F.Error.c_str());
        return EXIT_FAILURE;
      }
      double PerRow = F.TotalSeconds() * 1e6 / double(F.Rows);
      PerRows.push_back(PerRow);
      if (Round == 1 || PerRow < Fastest[Size]) Fastest[Size] = PerRow;
      std::printf("round %d, %lld firms, %lld coupon rows: %.3f s, %.2f us a row, peak %.1f MB\n", Round, Firms,
                  F.Rows, F.TotalSeconds(), PerRow, double(F.PeakBytes) / 1048576.0);
      PrintWorkbookSide(F);
    }
    RoundSpreads.push_back(SpreadOf(PerRows));
    std::printf("round %d: time a row most / least - 1 = %.1f%%\n", Round, RoundSpreads.back() * 100);
  }
  std::printf("fastest run a row:");
  for (size_t Size = 0; Size < Sizes; ++Size) std::printf(" %lld firms %.2f us;", ScaleFirms[Size], Fastest[Size]);
  std::printf(" most / least - 1 = %.1f%%\n", SpreadOf(Fastest) * 100);
  std::sort(RoundSpreads.begin(), RoundSpreads.end());
  size_t Middle = RoundSpreads.size() / 2;
  double Median = RoundSpreads.size() % 2 ? RoundSpreads[Middle] : (RoundSpreads[Middle - 1] + RoundSpreads[Middle]) / 2;
  std::printf("time a row, the median round: most / least - 1 = %.1f%% (goal at most %.0f%%: %s)\n", Median * 100,
              ScaleSpreadGoal * 100, Median <= ScaleSpreadGoal ? "met" : "not met");
  return EXIT_SUCCESS;
}

}  // namespace

int main(int Argc, char** Argv) {
  try {
    TOptions O = ParseOptions(Argc, Argv);
    if (O.Generate) {
      std::printf("generating %s: %lld clients, %lld groups, %lld coupons per client\n", O.Database.c_str(),
                  static_cast<long long>(O.Generate->Clients), static_cast<long long>(O.Generate->Groups),
                  static_cast<long long>(O.Generate->CouponsPerClient));
      BuildKelvarinDatabase(O.Database, KELVARIN_SCHEMA_DIR, O.Generate);
    }
    std::filesystem::create_directories(O.Out);
    // The settings, the templates and the maker's libraries of that folder.
    SetHostExecutableName(O.Console + "/coupon_report_bench");
    TReportUnits Units;
    if (O.Scale) return RunScale(O);

    TRunFigures Built = MeasureInChild([&](TRunFigures& F) { RunReport(O, F); });
    PrintRun("report through the report modules", Built);
    PrintWorkbookSide(Built);
    if (!Built.Error.empty()) return EXIT_FAILURE;
    // The floor exists for the client-coupons report in client mode.
    if (O.Report != 0 || O.GroupMode) return EXIT_SUCCESS;

    TBaselineRequest Base{O.Database, O.Console + "/ReportTemplates/Kelvarin.xls", O.Ids, O.Who, O.From, O.To,
                          (std::filesystem::path(O.Out) / ("baseline" + ExtractFileExt(ExportFileName("baseline.xls"))).c_str()).string()};
    TRunFigures Baseline = MeasureInChild([&](TRunFigures& F) { RunBaseline(Base, F); });
    PrintRun("one SQL query + the bare workbook writer", Baseline);
    if (!Baseline.Error.empty()) return EXIT_FAILURE;
    if (Baseline.Rows != Built.Rows) std::printf("warning: the two wrote different numbers of rows\n");
    bool Xls = ExtractFileExt(ExportFileName("baseline.xls")) == ".xls";
    double TimeGoal = Xls ? XlsTimeGoal : XlsmTimeGoal;
    double TimeRatio = Built.TotalSeconds() / Baseline.TotalSeconds();
    auto Verdict = [](bool Met) { return Met ? "met" : "not met"; };
    std::printf("time: report / floor                 %7.2f (goal at most %.1fx: %s)\n", TimeRatio, TimeGoal,
                Verdict(TimeRatio <= TimeGoal));
    // The memory goals are the .xlsm's.
    auto MemoryGoal = [&](double Limit, const char* Unit, bool Met) {
      char Text[80] = "";
      if (!Xls) std::snprintf(Text, sizeof Text, " (goal at most %g %s: %s)", Limit, Unit, Verdict(Met));
      return std::string(Text);
    };
    double PeakMegabytes = double(Built.PeakBytes) / 1048576.0;
    std::printf("memory: report peak                  %7.1f MB%s\n", PeakMegabytes,
                MemoryGoal(PeakGoalMegabytes, "MB for 200,000 rows", PeakMegabytes <= PeakGoalMegabytes * Built.Rows / 200000).c_str());
    double RowKilobytes = double(Built.PeakBytes) / 1024.0 / double(Built.Rows);
    std::printf("memory: report peak per coupon row   %7.3f KB%s\n", RowKilobytes,
                MemoryGoal(RowGoalKilobytes, "KB", RowKilobytes <= RowGoalKilobytes).c_str());
    std::printf("memory: report peak / floor peak     %7.2f\n", double(Built.PeakBytes) / double(Baseline.PeakBytes));
    std::printf("memory: report peak / file           %7.2f\n", double(Built.PeakBytes) / double(Built.FileBytes));
    return EXIT_SUCCESS;
  } catch (const std::exception& E) {
    std::cerr << "coupon_report_bench: " << E.what() << "\n" << Usage;
    return 2;
  }
}
