/*
 * Checks a navigator whose buttons carry hints and glyphs and drive a data set through a data
 * source. Buttons are reached by their position, which also selects the hint line and the glyph
 * id. The data comes from an in-memory client data set filled by the test, and the glyphs from a
 * separate library of resources.
 */
#include "vcl/DBCtrls.h"

#include <gtest/gtest.h>

#include "db/ClientDataSet.h"
#include "rtl/Resources.h"

namespace {

TEST(DBNavigatorTest, HintsGivenReplaceTheButtonsOwnOnes) {
  TDBNavigator Navigator(nullptr);
  EXPECT_EQ(Navigator.ControlCount(), NavigateButtonCount);
  EXPECT_EQ(Navigator.Buttons(nbRefresh)->Hint(), "Refresh data");
  auto* Hints = static_cast<TStrings*>(GetObjectProp(&Navigator, "Hints"));
  Hints->Add("Первая");
  Hints->Add("");
  EXPECT_EQ(Navigator.Buttons(nbFirst)->Hint(), "Первая");
  EXPECT_EQ(Navigator.Buttons(nbPrior)->Hint(), "Prior record");
  Hints->Clear();
  EXPECT_EQ(Navigator.Buttons(nbFirst)->Hint(), "First record");
}

TEST(DBNavigatorTest, ButtonsMoveAndRefreshTheDataSet) {
  TClientDataSet Rows(nullptr);
  Rows.FieldDefs().Add("N", ftInteger);
  Rows.CreateDataSet();
  for (Integer N = 1; N <= 3; ++N) {
    Rows.Append();
    Rows.FieldByName("N")->SetValue(Variant(N));
    Rows.Post();
  }
  TDataSource Source(nullptr);
  Source.SetDataSet(&Rows);
  TDBNavigator Navigator(nullptr);
  Navigator.SetDataSource(&Source);
  struct TCase {
    TNavigateBtn Button;
    Integer RecNo;
  };
  // Each click starts from the row the last one left, so the order of the cases matters: 1, 2, 3,
  // then back to 2.
  for (auto [Button, RecNo] : {TCase{nbFirst, 1}, {nbNext, 2}, {nbLast, 3}, {nbPrior, 2}}) {
    Navigator.Buttons(Button)->Click();
    EXPECT_EQ(Rows.RecNo(), RecNo) << Button;
  }
  Navigator.Buttons(nbRefresh)->Click();
  EXPECT_TRUE(Rows.Active());

  Navigator.SetVisibleButtons({nbFirst, nbRefresh});
  EXPECT_TRUE(Navigator.Buttons(nbRefresh)->Visible());
  EXPECT_FALSE(Navigator.Buttons(nbNext)->Visible());
}

TEST(DBNavigatorTest, GlyphsAreReleasedAndReloadedById) {
  HMODULE Glyphs = LoadLibrary(String(VCLDB_MODULE_DIR) + "/VcldbGlyphs.dll");
  ASSERT_TRUE(Glyphs) << LastLibraryError();
  TDBNavigator Navigator(nullptr);
  for (Integer I = 0; I < NavigateButtonCount; ++I) {
    TNavButton* Button = Navigator.Buttons(static_cast<TNavigateBtn>(I));
    Button->Glyph()->ReleaseHandle();
    Button->SetNumGlyphs(2);
    // The button at index 0 takes id 101, the next one 102, and so on.
    Button->Glyph()->LoadFromResourceID(Glyphs, 101 + I);
    EXPECT_FALSE(Button->Glyph()->Empty()) << I;
  }
  EXPECT_THROW(Navigator.Buttons(nbFirst)->Glyph()->LoadFromResourceID(Glyphs, 111), EResNotFound);
  // Navigator is destroyed after this, so cleaning up its glyphs must not need the library to be
  // loaded.
  FreeLibrary(Glyphs);
}

}  // namespace
