#include "SchemaBuilder.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "rtl/ReplacingFile.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const std::string& Name) {
  std::ifstream File(Name, std::ios::binary);
  if (!File) throw std::runtime_error("cannot read " + Name);
  std::ostringstream Text;
  Text << File.rdbuf();
  return Text.str();
}

void Exec(sqlite3* Db, const char* Sql) {
  char* Error = nullptr;
  if (sqlite3_exec(Db, Sql, nullptr, nullptr, &Error) != SQLITE_OK) {
    // Copied first, because the message buffer is SQLite's and is freed on the next line.
    std::string Message = Error ? Error : "unknown error";
    sqlite3_free(Error);
    throw std::runtime_error(std::string(Sql) + ": " + Message);
  }
}

}  // namespace

void RunSqlScript(sqlite3* Db, const std::string& ScriptFile,
                  const std::map<std::string, std::int64_t>& Params) {
  std::string Script = ReadFile(ScriptFile);
  const char* Rest = Script.c_str();
  while (*Rest) {
    sqlite3_stmt* Statement = nullptr;
    const char* Start = Rest;
    // Always throws. Why is already a string of its own, so text from sqlite3_errmsg outlives the
    // finalize. Finalizing a null statement, as after a failed prepare, does nothing.
    auto Fail = [&](const std::string& Why) {
      sqlite3_finalize(Statement);
      std::string Head(Start, std::min<size_t>(std::char_traits<char>::length(Start), 120));
      throw std::runtime_error(ScriptFile + ": " + Why + "\n  in: " + Head);
    };
    // Compiles one statement and moves Rest just past it, which is what advances the loop.
    if (sqlite3_prepare_v2(Db, Rest, -1, &Statement, &Rest) != SQLITE_OK) Fail(sqlite3_errmsg(Db));
    if (!Statement) continue;  // blanks and comments at the end
    for (int I = 1; I <= sqlite3_bind_parameter_count(Statement); ++I) {
      const char* Name = sqlite3_bind_parameter_name(Statement, I);
      // Name + 1 skips the prefix character, so ":CLIENTS" looks up "CLIENTS". A bare "?" has no
      // name and fails.
      auto Value = Name ? Params.find(Name + 1) : Params.end();
      if (Value == Params.end()) Fail(std::string("no value for ") + (Name ? Name : "?"));
      sqlite3_bind_int64(Statement, I, Value->second);
    }
    int Rc;
    while ((Rc = sqlite3_step(Statement)) == SQLITE_ROW) {
    }
    if (Rc != SQLITE_DONE) Fail(sqlite3_errmsg(Db));
    sqlite3_finalize(Statement);
  }
}

void BuildKelvarinDatabase(const std::string& Path, const std::string& ScriptsFolder,
                           const std::optional<TLargeDataSize>& Size) {
  std::vector<fs::path> Objects;
  for (const fs::directory_entry& Entry : fs::directory_iterator(fs::path(ScriptsFolder) / "objects"))
    if (Entry.path().extension() == ".sql") Objects.push_back(Entry.path());
  std::sort(Objects.begin(), Objects.end());
  if (Objects.empty()) throw std::runtime_error("no scripts in " + ScriptsFolder + "/objects");

  // The old database stays until the new one is complete.
  TReplacingFile File(Path);
  sqlite3* Db = nullptr;
  if (sqlite3_open_v2(File.TemporaryName().c_str(), &Db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::string Message = Db ? sqlite3_errmsg(Db) : "out of memory";
    sqlite3_close(Db);
    throw std::runtime_error("cannot create " + Path + ": " + Message);
  }
  try {
    Exec(Db, "PRAGMA foreign_keys = ON");
    Exec(Db, "BEGIN");
    for (const fs::path& Script : Objects) RunSqlScript(Db, Script.string());
    if (Size)
      RunSqlScript(Db, (fs::path(ScriptsFolder) / "generate" / "large_data.sql").string(),
                   {{"CLIENTS", Size->Clients}, {"GROUPS", Size->Groups},
                    {"COUPONS_PER_CLIENT", Size->CouponsPerClient}});
    else
      RunSqlScript(Db, (fs::path(ScriptsFolder) / "demo" / "demo_data.sql").string());
    Exec(Db, "COMMIT");
    // The file keeps the mode: a session's calls then take their read lock
    // in shared memory instead of on the file. Set after the build, whose
    // one large transaction would otherwise pass through the log.
    Exec(Db, "PRAGMA journal_mode = WAL");
  } catch (...) {
    sqlite3_close(Db);
    throw;
  }
  // The last connection to close checkpoints the log and removes it with its
  // shared-memory file: what is renamed into place is the whole database.
  if (sqlite3_close(Db) != SQLITE_OK) throw std::runtime_error("cannot close " + Path);
  File.Commit();
}
