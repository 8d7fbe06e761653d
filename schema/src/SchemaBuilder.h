#pragma once
// Builds the service's database file from the scripts of schema/.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct sqlite3;

struct TLargeDataSize {
  std::int64_t Clients = 0;
  std::int64_t Groups = 0;
  std::int64_t CouponsPerClient = 0;
};

// Creates Path anew: the server objects (objects/*.sql in name order), then
// the demo data (demo/demo_data.sql) or, given a size, a generated large
// data set (generate/large_data.sql). The database is built beside Path and
// takes its place only when complete: a failed build leaves an existing
// Path as it was. The file is in write-ahead-log journal mode, with no log
// beside it. Raises std::runtime_error naming the script and statement
// that failed, EOSError when the file cannot be written.
void BuildKelvarinDatabase(const std::string& Path, const std::string& ScriptsFolder,
                           const std::optional<TLargeDataSize>& Size = std::nullopt);

// Runs the statements of the script file in order; a :NAME in a statement
// takes the value of Params["NAME"].
void RunSqlScript(sqlite3* Db, const std::string& ScriptFile,
                  const std::map<std::string, std::int64_t>& Params = {});
