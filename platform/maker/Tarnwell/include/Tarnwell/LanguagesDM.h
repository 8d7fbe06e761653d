#pragma once
// The languages module: the user's language and the phrase dictionary that
// translates Russian texts into it.
//
// Both come from files beside the host executable:
//   "Tarnwell.ini"          [LANGUAGE] UserLangId=<id>  (25, Russian, when absent)
//                                      TranslateReports=0|1  (1 when absent)
//   "TarnwellPhrases.txt"   UTF-8, one phrase a line: the Russian text, a tab,
//                           its translation; a line without a tab names a text
//                           that stays as it is. The first line for a text counts.
//   "Tarnwell.ini"          [DICTIONARY] Database=<file>  the translators' phrase dictionary
//                                        (a relative name lies beside the host executable)
//                                        Schema=<name>   its schema (LANG when absent)
// A Russian user gets a module only on a translator's workstation, one with a
// dictionary database; it translates nothing.
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "rtl/Object.h"
#include "rtl/Types.h"

inline constexpr Integer RussianLangId = 25;
inline constexpr const char* LanguageSettingsFileName = "Tarnwell.ini";
inline constexpr const char* PhraseFileName = "TarnwellPhrases.txt";

class TOraSession;

class TLanguagesDM : public TObject {
  RTL_CLASS(TLanguagesDM, TObject)
public:
  // A missing or unreadable phrase file gives an empty dictionary.
  TLanguagesDM(Integer UserLangId, bool TranslateReports, const String& PhraseFile);
  ~TLanguagesDM() override;

  bool IsNecessaryAplTrans() const;
  bool IsNecessaryRepTrans() const;
  Integer GET_USER_APL_LANG_ID() const { return FUserLangId; }
  // S becomes its translation, or the empty text when there is none.
  void RESOURCE_APL_TXT(String& S) const;
  void RESOURCE_REP_TXT(String& S) const;
  // S is one of the texts that are not to be translated (exact text).
  bool IsNotTranslated(const String& S) const;

  // The phrase dictionary: a database file and the schema it is attached
  // under. The session connects at its first use (a file that cannot be
  // opened raises EDatabaseError naming it); nil without a database.
  void SetDictionary(const String& Database, const String& Schema);
  TOraSession* Session();
  const String& DictionarySchema() const { return FDictionarySchema; }

private:
  void LoadPhrases(const String& PhraseFile);
  void Lookup(String& S) const;

  Integer FUserLangId;
  bool FTranslateReports;
  std::unordered_map<String, String> FPhrases;
  std::unordered_set<String> FNotTranslated;
  String FDictionarySchema;
  std::unique_ptr<TOraSession> FSession;
};

// The languages module of this process, made on first use from the files
// beside the host executable and kept to the end of the process; nullptr
// when the user's language is Russian and no dictionary is set, so that
// nothing is translated.
TLanguagesDM* GetComLanguages();

// Test seam: forgets the module, so that the next GetComLanguages reads
// the files again.
void ResetComLanguages();
