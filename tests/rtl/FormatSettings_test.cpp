#include "rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(FormatSettingsTest, DefaultsAreRussian) {
  const TFormatSettings Defaults;
  EXPECT_EQ(Defaults.DecimalSeparator, ',');
  EXPECT_EQ(Defaults.DateSeparator, '.');
  EXPECT_EQ(Defaults.ShortDateFormat, "dd.mm.yyyy");
  EXPECT_EQ(Defaults.LongTimeFormat, "hh:nn:ss");
  EXPECT_EQ(Defaults.LongMonthNames[0], "Январь");
  EXPECT_EQ(Defaults.ShortDayNames[0], "Вс");
}

TEST(FormatSettingsTest, DecimalSeparatorGuardRestoresOnEveryExit) {
  ASSERT_EQ(FormatSettings.DecimalSeparator, ',');
  {
    TDecimalSeparatorGuard Outer('.');
    EXPECT_EQ(FormatSettings.DecimalSeparator, '.');
    {
      TDecimalSeparatorGuard Inner('_');
      EXPECT_EQ(FormatSettings.DecimalSeparator, '_');
    }
    EXPECT_EQ(FormatSettings.DecimalSeparator, '.');
  }
  EXPECT_EQ(FormatSettings.DecimalSeparator, ',');

  EXPECT_THROW(
      {
        TDecimalSeparatorGuard Point('.');
        throw std::runtime_error("failed while switched");
      },
      std::runtime_error);
  EXPECT_EQ(FormatSettings.DecimalSeparator, ',');
}

}  // namespace
