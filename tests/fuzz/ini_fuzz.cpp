// Settings files: any text reads without failing, the listings agree with
// the single reads, and a value written reads back while everything else
// reads as before. The workstation settings (sort orders, the report
// period, the report settings) read from the same text, and a period saved
// as it was read reads back the same.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FuzzCheck.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/Strings.h"
#include "uComFormKTW.h"

namespace {

const char* const Schema = "KMR";

// The process id in the name keeps fuzz jobs running side by side out of each other's files.
const std::filesystem::path& ConsoleFolder() {
  static const auto Folder =
      std::filesystem::temp_directory_path() / ("kelvarin-ini-fuzz-" + std::to_string(::getpid()));
  return Folder;
}

// A console's folder of this process's own holds the settings file.
const String& SettingsFile() {
  static const String File = [] {
    std::filesystem::create_directories(ConsoleFolder());
    // The line above has already called ConsoleFolder(), so its static path is built before this
    // handler is registered and still exists when the handler runs. A failed check aborts, which
    // skips atexit handlers and leaves the folder behind.
    std::atexit([] { std::filesystem::remove_all(ConsoleFolder()); });
    SetHostExecutableName((ConsoleFolder() / "console").string());
    InitializeComFormKTW();
    return GetFormSettingsIni()->FileName();
  }();
  return File;
}

struct TEntry {
  String Section, Key, Value;
  friend bool operator==(const TEntry&, const TEntry&) = default;
};

// Every key of every section, as the single reads answer it.
std::vector<TEntry> Entries(const TIniFile& Ini) {
  std::vector<TEntry> Result;
  TStringList Sections, Keys, Values;
  Ini.ReadSections(Sections);
  for (Integer S = 0; S < Sections.Count(); ++S) {
    const String Section = Sections.Strings(S);
    Ini.ReadSection(Section, Keys);
    Ini.ReadSectionValues(Section, Values);
    FuzzCheck(Ini.SectionExists(Section) == (Keys.Count() > 0), "a section with keys exists", Section);
    FuzzCheck(Values.Count() == Keys.Count(), "a section lists a value per key", Section);
    for (Integer K = 0; K < Keys.Count(); ++K) {
      const String Key = Keys.Strings(K);
      FuzzCheck(Ini.ValueExists(Section, Key), "a listed key exists", Key);
      // The unusual default shows up a key that is listed but not found: an empty one would look
      // the same as a key with an empty value.
      const String Value = Ini.ReadString(Section, Key, "\x01");
      FuzzCheck(Values.Strings(K) == Key + "=" + Value, "a listed value is the one read", Key);
      Result.push_back({Section, Key, Value});
    }
  }
  return Result;
}

// The results are dropped: text that is no number or date only has to come back without an
// exception.
void ReadTyped(const TIniFile& Ini, const std::vector<TEntry>& Found) {
  for (const TEntry& E : Found) {
    Ini.ReadInteger(E.Section, E.Key, 0);
    Ini.ReadBool(E.Section, E.Key, false);
    Ini.ReadFloat(E.Section, E.Key, 0);
    Ini.ReadDate(E.Section, E.Key, 0);
    Ini.ReadDateTime(E.Section, E.Key, 0);
  }
}

// Writes Value into a file that held Before and checks that it reads back
// and nothing else changed; answers what the file holds then.
std::vector<TEntry> CheckWrite(TIniFile& Ini, const std::vector<TEntry>& Before, const String& Section,
                               const String& Key, const String& Value) {
  Ini.WriteString(Section, Key, Value);
  FuzzCheck(Ini.ReadString(Section, Key, String()) == Value, "a written value reads back", Section + "/" + Key);
  std::vector<TEntry> Expected;
  // Names are compared without regard to case, and each entry of that name is expected to change.
  // If Before lists "Key" and "KEY" in one section, both must now read Value, each under its own
  // spelling.
  for (const TEntry& E : Before)
    Expected.push_back(AnsiSameText(E.Section, Section) && AnsiSameText(E.Key, Key) ? TEntry{E.Section, E.Key, Value} : E);
  const std::vector<TEntry> Now = Entries(Ini);
  std::vector<TEntry> After = Now;
  // A key that Before lacked is taken out again, so what remains must equal Before, order
  // included. A key that was there stays in and must carry the new value.
  std::erase_if(After, [&](const TEntry& E) {
    return AnsiSameText(E.Section, Section) && AnsiSameText(E.Key, Key) &&
           std::none_of(Before.begin(), Before.end(),
                        [&](const TEntry& B) { return AnsiSameText(B.Section, Section) && AnsiSameText(B.Key, Key); });
  });
  FuzzCheck(After == Expected, "a write changes that value only", Section + "/" + Key);
  return Now;
}

void CheckFile() {
  TIniFile& Ini = *GetFormSettingsIni();
  std::vector<TEntry> Found = Entries(Ini);
  ReadTyped(Ini, Found);
  // The three writes replace a value, add a key to a listed section and add a section, unless the
  // input already holds those names. Each result is the baseline for the next write. Section and
  // Key refer into Found, which is assigned only after CheckWrite has returned.
  if (!Found.empty()) Found = CheckWrite(Ini, Found, Found.front().Section, Found.front().Key, "written");
  TStringList Sections;
  Ini.ReadSections(Sections);
  if (Sections.Count() > 0) Found = CheckWrite(Ini, Found, Sections.Strings(0), "FUZZ_KEY", "appended");
  CheckWrite(Ini, Found, "FUZZ SECTION", "Key", "new");
}

void CheckSortOrders() {
  IsSaveOrderBy(Schema);
  TStringList Keys;
  GetFormSettingsIni()->ReadSection(GetOrderBySection(Schema), Keys);
  for (Integer K = 0; K < Keys.Count(); ++K) {
    String Value, Default;
    FuzzCheck(ReadOrderBy(Schema, Keys.Strings(K), Value), "a listed sort order is read", Keys.Strings(K));
    FuzzCheck(Value == GetFormSettingsIni()->ReadString(GetOrderBySection(Schema), Keys.Strings(K), String()),
              "a sort order reads as its value", Keys.Strings(K));
    ReadDefOrderBy(Schema, Keys.Strings(K), Default);
  }
}

void CheckSettings() {
  TStringList Keys, EMails;
  GetFormSettingsIni()->ReadSection(GetSettingsSection(Schema), Keys);
  for (Integer K = 0; K < Keys.Count(); ++K)
    for (Byte Type = svString; Type <= svTime; ++Type) {
      const auto ValueType = static_cast<TSettingValueType>(Type);
      // This call stands outside the try: whatever the text and type, it has to answer without
      // throwing, while GetSetting may refuse with a message.
      GetSettingOrDefault(Schema, String(), Keys.Strings(K), Variant(0), ValueType);
      try {
        GetSetting(Schema, String(), Keys.Strings(K), Variant(0), ValueType);
      } catch (const Exception& E) {
        FuzzCheck(!E.Message().empty(), "a bad setting is named", Keys.Strings(K));
      }
    }
  TReportSettingsState State{EMails, 0, false, false};
  LoadReportSettings(Schema, State);
}

void CheckPeriod() {
  IsClosingToday(Schema);
  // A TDateTime counts days, so one second is 1/86400, about 0.0000116.
  const TDateTime OneSecond = 1.0 / 86400;
  // All three dates are read before the first is written, so no write can influence what is
  // compared.
  const TDateTime Starting = ReadStartingDate(Schema), Ending = ReadEndingDate(Schema);
  const TDateTime Closing = ReadClosingDate(Schema);
  WriteStartingDate(Schema, Starting);
  WriteEndingDate(Schema, Ending);
  WriteClosingDate(Schema, Closing);
  FuzzCheck(std::fabs(ReadStartingDate(Schema) - Starting) < OneSecond, "a saved start reads back");
  FuzzCheck(std::fabs(ReadEndingDate(Schema) - Ending) < OneSecond, "a saved end reads back");
  // Only the day is kept: a closing date read as 45322.75 must come back as 45322. Whole days are
  // exact in a double, so no tolerance is needed.
  FuzzCheck(ReadClosingDate(Schema) == DateOf(Closing), "a saved closing day reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, size_t Size) {
  // SettingsFile() does the one-time set-up on the first input, so this has to precede the checks.
  // The temporary stream closes at the end of the statement, which puts the whole text on disk
  // before anything reads it.
  std::ofstream(SettingsFile(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
  CheckSortOrders();
  CheckSettings();
  // This check and the next write to the file, so they follow the ones that look at the input's
  // own settings. CheckFile then also meets the dates saved here.
  CheckPeriod();
  CheckFile();
  return 0;
}
