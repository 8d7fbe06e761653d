/*
 * Checks that TDecimalSeparatorGuard switches the global decimal separator for its scope and puts
 * back the value it found, also when nested.
 */
#include "rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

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

  // Stack unwinding must run the guard's destructor, so the comma is back after the throw.
  EXPECT_THROW(
      {
        TDecimalSeparatorGuard Point('.');
        throw std::runtime_error("failed while switched");
      },
      std::runtime_error);
  EXPECT_EQ(FormatSettings.DecimalSeparator, ',');
}

}  // namespace
