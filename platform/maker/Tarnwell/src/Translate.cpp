/*
 * Turns texts into the user's language through the process's languages module; without one, or for
 * a Russian user, the Russian text comes back.
 */
#include "Tarnwell/Translate.h"

#include <algorithm>

#include "Tarnwell/LanguagesDM.h"
#include "rtl/Strings.h"

String TranslateAplText(String& S) {
  const TLanguagesDM* Languages = GetComLanguages();
  if (!Languages || !Languages->IsNecessaryAplTrans() || Languages->IsNotTranslated(S)) return S;
  // Looked up on a copy, since RESOURCE_APL_TXT overwrites its argument with the empty text on a
  // miss and S must survive as the fallback.
  String Translated = S;
  Languages->RESOURCE_APL_TXT(Translated);
  return Translated.empty() ? S : Translated;
}

String CaseMessageTxt(const String& Rus, const String& Eng) {
  const TLanguagesDM* Languages = GetComLanguages();
  return Languages && Languages->IsNecessaryAplTrans() ? Eng : Rus;
}

bool RusCharExists(const String& S) {
  const std::u32string Chars = Utf8ToCodePoints(S);
  // The letters of the Cyrillic block and its supplement; U+0482..U+0489
  // are signs and combining marks.
  return std::ranges::any_of(Chars, [](char32_t C) {
    return (C >= 0x0400 && C <= 0x0481) || (C >= 0x048A && C <= 0x052F);
  });
}
