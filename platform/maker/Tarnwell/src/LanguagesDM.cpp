/*
 * Loads the phrase file into memory and answers lookups from it, for one module shared by the
 * process. GetComLanguages reads the ini file on the first call, builds the module if one is
 * needed and hands out the same pointer afterwards. The dictionary session is separate from the
 * phrases: SetDictionary only configures it, and it connects when Session is called.
 */
#include "Tarnwell/LanguagesDM.h"

#include <fstream>
#include <memory>

#include "rtl/Files.h"
#include "oda/OraSession.h"
#include "rtl/IniFiles.h"

TLanguagesDM::TLanguagesDM(Integer UserLangId, bool TranslateReports, const String& PhraseFile)
    : FUserLangId(UserLangId), FTranslateReports(TranslateReports) {
  LoadPhrases(PhraseFile);
}

// Defined here, where TOraSession is a complete type, as unique_ptr needs to delete it.
TLanguagesDM::~TLanguagesDM() = default;

void TLanguagesDM::SetDictionary(const String& Database, const String& Schema) {
  FSession.reset();
  FDictionarySchema = Schema;
  if (Database.empty()) return;
  FSession = std::make_unique<TOraSession>(nullptr);
  FSession->SetName("LanguagesSession");
  FSession->SetServer(Database);
  FSession->SetUsername(Schema);
}

TOraSession* TLanguagesDM::Session() {
  if (FSession && !FSession->Connected()) FSession->Connect();
  return FSession.get();
}

bool TLanguagesDM::IsNecessaryAplTrans() const { return FUserLangId != RussianLangId; }

bool TLanguagesDM::IsNecessaryRepTrans() const {
  return FTranslateReports && IsNecessaryAplTrans();
}

void TLanguagesDM::RESOURCE_APL_TXT(String& S) const { Lookup(S); }

void TLanguagesDM::RESOURCE_REP_TXT(String& S) const { Lookup(S); }

bool TLanguagesDM::IsNotTranslated(const String& S) const { return FNotTranslated.contains(S); }

// Matches the whole text exactly; a miss and a phrase with an empty translation both give the
// empty text.
void TLanguagesDM::Lookup(String& S) const {
  auto It = FPhrases.find(S);
  S = It == FPhrases.end() ? String() : It->second;
}

void TLanguagesDM::LoadPhrases(const String& PhraseFile) {
  std::ifstream In(PhraseFile, std::ios::binary);
  String Line;
  bool First = true;
  while (std::getline(In, Line)) {
    if (First && Line.starts_with("\xEF\xBB\xBF")) Line.erase(0, 3);
    First = false;
    // The stream is binary, so a CRLF file leaves "\r" on each line; it would otherwise become
    // part of the key or the translation.
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    if (Line.empty()) continue;
    const auto Tab = Line.find('\t');
    // Only the first tab splits the line, and emplace keeps the earlier entry for a repeated text.
    if (Tab == String::npos)
      FNotTranslated.insert(Line);
    else
      FPhrases.emplace(Line.substr(0, Tab), Line.substr(Tab + 1));
  }
}

namespace {

struct TLanguagesState {
  // Tells "not read yet" from "read, and no module needed", both of which have a null Module.
  bool Loaded = false;
  std::unique_ptr<TLanguagesDM> Module;
};

TLanguagesState& State() {
  static TLanguagesState Instance;
  return Instance;
}

std::unique_ptr<TLanguagesDM> LoadComLanguages() {
  const String Folder = ExtractFilePath(HostExecutableName());
  const TIniFile Settings(Folder + LanguageSettingsFileName);
  const Integer LangId = Settings.ReadInteger("LANGUAGE", "UserLangId", RussianLangId);
  String Database = Settings.ReadString("DICTIONARY", "Database", "");
  if (LangId == RussianLangId && Database.empty()) return nullptr;
  const bool TranslateReports = Settings.ReadBool("LANGUAGE", "TranslateReports", true);
  auto Module = std::make_unique<TLanguagesDM>(LangId, TranslateReports, Folder + PhraseFileName);
  if (!Database.empty() && Database[0] != PathDelim) Database = Folder + Database;
  Module->SetDictionary(Database, Settings.ReadString("DICTIONARY", "Schema", "LANG"));
  return Module;
}

}  // namespace

TLanguagesDM* GetComLanguages() {
  TLanguagesState& S = State();
  if (!S.Loaded) {
    S.Module = LoadComLanguages();
    S.Loaded = true;
  }
  return S.Module.get();
}

void ResetComLanguages() {
  TLanguagesState& S = State();
  // Pointers handed out earlier by GetComLanguages dangle after this.
  S.Module.reset();
  S.Loaded = false;
}
