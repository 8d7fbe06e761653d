#pragma once
// A measurer with round numbers, so that tests can count pixels: every
// character is 7 pixels wide (8 in bold) at 10 points and lines are 17
// pixels tall, both in proportion to the size.
#include "exl/TextMetrics.h"
#include "rtl/Strings.h"

class TFixedMeasurer : public TTextMeasurer {
public:
  TFontMetrics Metrics(const TCellFont& Font) override {
    return {static_cast<Integer>(17 * Font.Size / 10), static_cast<Integer>(7 * Font.Size / 10)};
  }
  double TextWidth(const TCellFont& Font, std::string_view Text) override {
    return Length(String(Text)) * (Font.Bold ? 8 : 7) * Font.Size / 10;
  }
};
