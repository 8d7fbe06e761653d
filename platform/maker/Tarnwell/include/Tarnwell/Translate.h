#pragma once
// Texts in the user's language.
#include "rtl/Types.h"

// S in the user's language, to be used at once (caption, hint, message or
// Format pattern). S itself is not changed. Without a languages module, for
// a text that is not to be translated, or when the dictionary has no
// translation, the result is S.
String TranslateAplText(String& S);

// Rus for a Russian user (or without a languages module), Eng otherwise.
String CaseMessageTxt(const String& Rus, const String& Eng);

// S holds a Cyrillic letter.
bool RusCharExists(const String& S);
