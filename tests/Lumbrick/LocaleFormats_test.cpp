/*
 * Checks that the locale format helpers read the global FormatSettings at each call and join date
 * and time with one space.
 */
#include "Lumbrick/LocaleFormats.h"

#include <gtest/gtest.h>

#include "rtl/FormatSettings.h"

namespace {

TEST(LocaleFormatsTest, FollowTheUsersFormatSettings) {
  struct {
    const char* ShortDate;
    const char* LongTime;
    const char* DateTime;
  } Cases[] = {{"dd.mm.yyyy", "hh:nn:ss", "dd.mm.yyyy hh:nn:ss"},
               {"M/d/yyyy", "h:nn:ss tt", "M/d/yyyy h:nn:ss tt"}};
  // The settings are shared by the whole process, so they are put back for later tests.
  const TFormatSettings Saved = FormatSettings;
  for (const auto& Case : Cases) {
    FormatSettings.ShortDateFormat = Case.ShortDate;
    FormatSettings.LongTimeFormat = Case.LongTime;
    EXPECT_EQ(GetLocaleDateFormat(), Case.ShortDate);
    EXPECT_EQ(GetLocaleTimeFormat(), Case.LongTime);
    EXPECT_EQ(GetLocaleDateTimeFormat(), Case.DateTime);
  }
  FormatSettings = Saved;
}

}  // namespace
