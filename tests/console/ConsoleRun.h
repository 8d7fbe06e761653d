#pragma once
// Running the console program as a user runs it: from a copy of the
// console's folder, with a script, and reading the database it left.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "oda/OraCursor.h"
#include "oda/OraSession.h"

namespace console_test {

namespace fs = std::filesystem;

struct TRun {
  int ExitCode;
  std::string Output;
};

// Runs the console in its folder (what the form makes in the current
// directory lands there) with leak detection on, whatever the environment
// says; a sanitizer report fails the test that ran it. Environment:
// assignments the console starts with ("NAME='value' ...").
inline TRun RunConsole(const fs::path& Folder, const std::string& Arguments,
                const std::string& Environment = "") {
  std::string Command = "cd '" + Folder.string() + "' && env " + Environment +
                        " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1\" '" +
                        (Folder / "console").string() + "' " + Arguments + " 2>&1 </dev/null";
  TRun Run{-1, {}};
  FILE* Pipe = popen(Command.c_str(), "r");
  if (!Pipe) return Run;
  char Buffer[4096];
  size_t Got;
  while ((Got = fread(Buffer, 1, sizeof Buffer, Pipe)) > 0) Run.Output.append(Buffer, Got);
  int Status = pclose(Pipe);
  Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  EXPECT_EQ(Run.Output.find("Sanitizer"), std::string::npos) << Run.Output;
  return Run;
}

inline fs::path ConsoleDir() { return KELVARIN_CONSOLE_DIR; }

// A copy of the console's folder, the report templates included, with
// Kelvarin.dll replaced by Module's bytes, or left out for std::nullopt.
// Settings.ini stays behind: one written there by hand (the benches' output
// format, say) must not change what a test expects.
class ConsoleCopy {
public:
  explicit ConsoleCopy(const std::optional<std::string>& Module)
      : Folder(fs::temp_directory_path() / ("console-copy-" + std::to_string(::getpid()))) {
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    for (const auto& Entry : fs::directory_iterator(ConsoleDir()))
      if (Entry.is_regular_file() && Entry.path().filename() != "Kelvarin.dll" &&
          Entry.path().filename() != "Settings.ini")
        fs::copy_file(Entry.path(), Folder / Entry.path().filename());
    fs::copy(ConsoleDir() / "ReportTemplates", Folder / "ReportTemplates",
             fs::copy_options::recursive);
    if (Module) std::ofstream(Folder / "Kelvarin.dll", std::ios::binary) << *Module;
  }
  ~ConsoleCopy() { fs::remove_all(Folder); }

  const fs::path Folder;
};

// Runs the console on Folder's service form with Script, written to a file
// there.
inline TRun RunScript(const fs::path& Folder, const std::string& Script) {
  const fs::path File = Folder / "script.txt";
  std::ofstream(File) << Script;
  return RunConsole(Folder, "--open --script '" + File.string() + "'");
}

// Each of Expected in Output, one after another; answers where the last ends.
inline size_t ExpectInOrder(const std::string& Output, const std::vector<std::string>& Expected) {
  size_t At = 0;
  for (const std::string& Text : Expected) {
    const size_t Found = Output.find(Text, At);
    EXPECT_NE(Found, std::string::npos) << Text << "\n--\n" << Output;
    if (Found == std::string::npos) break;
    At = Found + Text.size();
  }
  return At;
}

// A file's bytes; std::nullopt when it cannot be read.
inline std::optional<std::string> ReadFile(const fs::path& File) {
  std::ifstream In(File, std::ios::binary);
  if (!In) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(In), {});
}

inline std::string RealModule() { return ReadFile(ConsoleDir() / "Kelvarin.dll").value_or(""); }

// A session on a console's database, as the console's schema.
inline std::unique_ptr<TOraSession> ConnectTo(const fs::path& Database) {
  auto Session = std::make_unique<TOraSession>(nullptr);
  Session->SetServer(Database.string());
  Session->SetUsername("KMR");
  Session->Connect();
  return Session;
}

// The ids of the rows of View that the marks table holds for Query, in order.
inline std::string Marked(const fs::path& Database, const char* View, const char* Query) {
  const std::unique_ptr<TOraSession> Session = ConnectTo(Database);
  auto Cursor = Session->Connection()
                    .Prepare("SELECT v.ID FROM KMR.x$order_lines_report x, KMR." + String(View) +
                             " v WHERE x.name_query = '" + Query +
                             "' AND v.rowid_query = x.rowid_query ORDER BY v.ID")
                    ->Open({});
  std::string Ids;
  for (std::vector<Variant> Row; Cursor->Fetch(Row);)
    Ids += (Ids.empty() ? "" : ",") + VarToStr(Row[0]);
  return Ids;
}

}  // namespace console_test
