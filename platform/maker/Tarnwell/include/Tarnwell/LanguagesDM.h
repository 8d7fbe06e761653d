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
#include <unordered_map>
#include <unordered_set>

#include "rtl/Object.h"
#include "rtl/Types.h"

inline constexpr Integer RussianLangId = 25;
inline constexpr const char* LanguageSettingsFileName = "Tarnwell.ini";
inline constexpr const char* PhraseFileName = "TarnwellPhrases.txt";

class TLanguagesDM : public TObject {
  RTL_CLASS(TLanguagesDM, TObject)
public:
  // A missing or unreadable phrase file gives an empty dictionary.
  TLanguagesDM(Integer UserLangId, bool TranslateReports, const String& PhraseFile);

  bool IsNecessaryAplTrans() const;
  bool IsNecessaryRepTrans() const;
  Integer GET_USER_APL_LANG_ID() const { return FUserLangId; }
  // S becomes its translation, or the empty text when there is none.
  void RESOURCE_APL_TXT(String& S) const;
  void RESOURCE_REP_TXT(String& S) const;
  // S is one of the texts that are not to be translated (exact text).
  bool IsNotTranslated(const String& S) const;

private:
  void LoadPhrases(const String& PhraseFile);
  void Lookup(String& S) const;

  Integer FUserLangId;
  bool FTranslateReports;
  std::unordered_map<String, String> FPhrases;
  std::unordered_set<String> FNotTranslated;
};

// The languages module of this process, made on first use from the files
// beside the host executable and kept to the end of the process; nullptr
// when the user's language is Russian, so that nothing is translated.
TLanguagesDM* GetComLanguages();

// Test seam: forgets the module, so that the next GetComLanguages reads
// the files again.
void ResetComLanguages();
