/*
 * Checks that a button takes caption, hint and enabled state from its action, both at binding and
 * on later changes, and that it owns its glyph. Counters tell whether a click reached the action
 * or the button's own handler.
 */
#include "vcl/Buttons.h"

#include <gtest/gtest.h>

#include "rtl/Modules.h"

namespace {

class TCounter {
public:
  void Clicked(TObject*) { ++Clicks; }
  void Executed(TObject*) { ++Executions; }
  int Clicks = 0;
  int Executions = 0;
};

TEST(ButtonTest, FollowsTheActionsStateAndRunsItWithoutAClickHandler) {
  TCounter Counter;
  auto* Action = new TAction(nullptr);
  Action->SetCaption("Run");
  Action->SetHint("Runs the report");
  Action->SetEnabled(false);
  Action->SetOnExecute(MakeEvent<&TCounter::Executed>(&Counter));
  // The button is a local that outlives the action freed below, so its pointer must be cleared by
  // then.
  TBitBtn Button(nullptr);
  Button.SetAction(Action);
  EXPECT_EQ(Button.Caption(), "Run");
  EXPECT_EQ(Button.Hint(), "Runs the report");
  EXPECT_FALSE(Button.Enabled());

  Action->SetEnabled(true);
  Action->SetCaption("Сформировать");
  EXPECT_TRUE(Button.Enabled());
  EXPECT_EQ(Button.Caption(), "Сформировать");
  Button.Click();
  EXPECT_EQ(Counter.Executions, 1);
  Button.SetOnClick(MakeEvent<&TCounter::Clicked>(&Counter));
  Button.Click();
  EXPECT_EQ(Counter.Clicks, 1);
  EXPECT_EQ(Counter.Executions, 1) << "an own handler takes the click";

  Free(Action);
  EXPECT_EQ(Button.Action(), nullptr);
}

TEST(ButtonGlyphTest, GlyphIsACopyAndNumGlyphsStaysInRange) {
  HMODULE Sample = LoadLibrary(String(VCL_MODULE_DIR) + "/VclSample.dll");
  ASSERT_TRUE(Sample) << LastLibraryError();
  TBitmap Picture;
  Picture.LoadFromResourceID(Sample, 7);
  TSpeedButton Button(nullptr);
  Button.SetGlyph(&Picture);
  // Emptying the source shows that the button holds its own copy of the picture.
  Picture.Assign(nullptr);
  EXPECT_FALSE(Button.Glyph()->Empty());
  Button.SetGlyph(nullptr);
  EXPECT_TRUE(Button.Glyph()->Empty());
  // Values are held between 1 and 4: 0 becomes 1, 2 stays and 9 becomes 4.
  for (auto [Asked, Kept] : {std::pair{0, 1}, {2, 2}, {9, 4}}) {
    Button.SetNumGlyphs(Asked);
    EXPECT_EQ(Button.NumGlyphs(), Kept) << Asked;
  }
  FreeLibrary(Sample);
}

}  // namespace
