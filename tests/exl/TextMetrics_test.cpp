/*
 * Checks two measurers: one that reads font files and one that estimates from the size alone. The
 * first depends on the fonts installed on the machine, so exact numbers are expected only for
 * Arial through Liberation Sans, and other checks compare widths with each other.
 */
#include "exl/TextMetrics.h"

#include <gtest/gtest.h>

TEST(TextMetrics, MeasuresArialWithItsMetricCompatibleFont) {
  TFontFileMeasurer Measurer;
  TCellFont Arial;
  EXPECT_NE(Measurer.FontFile(Arial).find("LiberationSans-Regular"), String::npos)
      << "fonts-liberation provides the metrics of Arial: " << Measurer.FontFile(Arial);
  TFontMetrics Metrics = Measurer.Metrics(Arial);
  // Excel's numbers for Arial 10: rows of 17 pixels (12.75 points), digits 7 wide.
  EXPECT_EQ(Metrics.LineHeight, 17);
  EXPECT_EQ(Metrics.DigitWidth, 7);
  // Screen advances are whole pixels, as Excel lays text out.
  EXPECT_DOUBLE_EQ(Measurer.TextWidth(Arial, "0000000000"), 10 * Metrics.DigitWidth);
}

TEST(TextMetrics, WidthFollowsTextWeightAndSize) {
  TFontFileMeasurer Measurer;
  TCellFont Regular, Bold, Large;
  Bold.Bold = true;
  Large.Size = 20;
  EXPECT_GT(Measurer.TextWidth(Regular, "WWW"), Measurer.TextWidth(Regular, "iii"));
  EXPECT_GT(Measurer.TextWidth(Bold, "Заголовок"), Measurer.TextWidth(Regular, "Заголовок"));
  // Double size gives about double width, but not exactly, because the advance of each of the nine
  // letters is rounded to whole pixels.
  EXPECT_NEAR(Measurer.TextWidth(Large, "Заголовок"), 2 * Measurer.TextWidth(Regular, "Заголовок"), 8);
  EXPECT_GT(Measurer.Metrics(Large).LineHeight, Measurer.Metrics(Regular).LineHeight);
  EXPECT_EQ(Measurer.TextWidth(Regular, ""), 0);
}

TEST(TextMetrics, UnknownFontsFallBackToAFontOfTheSystem) {
  TFontFileMeasurer Measurer;
  TCellFont Missing;
  Missing.Name = "No Such Font Anywhere";
  // A missing font must still yield a usable file, or texts in it would have no width.
  EXPECT_FALSE(Measurer.FontFile(Missing).empty());
  EXPECT_GT(Measurer.TextWidth(Missing, "abc"), 0);
}

TEST(TextMetrics, EstimatesFromTheSizeAlone) {
  TEstimatedTextMeasurer Estimate;
  TCellFont Arial;
  EXPECT_EQ(Estimate.Metrics(Arial).LineHeight, 17);
  EXPECT_EQ(Estimate.Metrics(Arial).DigitWidth, 7);
  // The Cyrillic text has 3 characters in 6 bytes of UTF-8, so the estimate must count characters.
  EXPECT_DOUBLE_EQ(Estimate.TextWidth(Arial, "абв"), 3 * Estimate.TextWidth(Arial, "a"));
}
