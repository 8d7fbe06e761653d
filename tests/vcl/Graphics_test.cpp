/*
 * Checks fonts, canvases, bitmaps and icons through their public calls. The font and canvas tests
 * need nothing but the objects they create. The bitmap and icon tests share a fixture that loads
 * the sample library before each test and frees it afterwards, so the ids and names they ask for
 * have to exist in that library.
 */
#include "vcl/Graphics.h"

#include <gtest/gtest.h>

#include "rtl/Exceptions.h"
#include "rtl/Modules.h"

namespace {

TEST(FontTest, SizeAndHeightFollowEachOther) {
  struct TCase {
    Integer Height;
    Integer Size;
  };
  // The pairs fit 96 pixels and 72 points to the inch, rounded to the nearest whole number. Size 8
  // gives 8 * 96 / 72 = 10.67, so height -11, and 11 * 72 / 96 = 8.25 gives 8 back.
  const TCase Cases[] = {{-11, 8}, {-13, 10}, {-16, 12}, {-12, 9}};
  for (const TCase& Case : Cases) {
    TFont Font;
    Font.SetHeight(Case.Height);
    EXPECT_EQ(Font.Size(), Case.Size) << Case.Height;
    Font.SetSize(Case.Size);
    EXPECT_EQ(Font.Height(), Case.Height) << Case.Size;
  }
}

TEST(CanvasTest, RecordsDrawingsWithTheColoursInUse) {
  TCanvas Canvas;
  Canvas.Brush().SetColor(clMoneyGreen);
  Canvas.FillRect(Rect(0, 0, 20, 10));
  Canvas.Font().SetColor(clBlack);
  Canvas.TextOut(1, 1, "x");
  ASSERT_TRUE(DrawFrameControl(Canvas.Handle(), Rect(0, 0, 20, 10), DFC_BUTTON,
                               DFCS_BUTTONCHECK | DFCS_CHECKED));
  // A fatal check, because the indexing below needs three entries.
  ASSERT_EQ(Canvas.Drawings().size(), 3u);
  EXPECT_EQ(Canvas.Drawings()[0].Kind, TCanvas::dkFillRect);
  EXPECT_EQ(Canvas.Drawings()[0].Color, clMoneyGreen);
  EXPECT_EQ(Canvas.Drawings()[1].Text, "x");
  EXPECT_EQ(Canvas.Drawings()[1].Color, clBlack);
  // DFCS_BUTTONCHECK is zero in the Windows API, so the state passed in equals DFCS_CHECKED alone.
  EXPECT_EQ(Canvas.Drawings()[2].State, DFCS_CHECKED);
  EXPECT_FALSE(DrawFrameControl(0, Rect(0, 0, 1, 1), DFC_BUTTON, 0));
}

class BitmapTest : public ::testing::Test {
protected:
  void SetUp() override {
    Sample = LoadLibrary(String(VCL_MODULE_DIR) + "/VclSample.dll");
    // A fatal failure here skips the test body, but TearDown still runs and then frees a null
    // handle.
    ASSERT_TRUE(Sample) << LastLibraryError();
  }
  void TearDown() override { FreeLibrary(Sample); }
  HMODULE Sample = nullptr;
};

TEST_F(BitmapTest, LoadsByIdAndSharesTheImageOnAssign) {
  TBitmap Bitmap;
  Bitmap.LoadFromResourceID(Sample, 7);
  EXPECT_FALSE(Bitmap.Empty());
  EXPECT_GT(Bitmap.Width(), 0);
  EXPECT_GT(Bitmap.Height(), 0);
  TBitmap Copy;
  Copy.Assign(&Bitmap);
  EXPECT_EQ(Copy.Width(), Bitmap.Width());
  Copy.Assign(nullptr);
  EXPECT_TRUE(Copy.Empty());
}

TEST_F(BitmapTest, MissingIdRaisesAndKeepsTheImage) {
  TBitmap Bitmap;
  Bitmap.LoadFromResourceID(Sample, 7);
  // The failed load must leave the image from id 7 in place, not clear it first.
  EXPECT_THROW(Bitmap.LoadFromResourceID(Sample, 999), EResNotFound);
  EXPECT_FALSE(Bitmap.Empty());
}

TEST_F(BitmapTest, ReleaseHandleDropsTheCachedImageOnly) {
  TBitmap Bitmap;
  EXPECT_EQ(Bitmap.Handle(), 0u);
  Bitmap.LoadFromResourceID(Sample, 7);
  const HBITMAP Cached = Bitmap.Handle();
  EXPECT_NE(Cached, 0u);
  EXPECT_EQ(Bitmap.ReleaseHandle(), Cached);
  EXPECT_FALSE(Bitmap.Empty());
  // The image outlives its handle, so asking again makes a new handle, different from the one
  // given away.
  EXPECT_NE(Bitmap.Handle(), Cached);
}

TEST_F(BitmapTest, IconTakesALoadedHandle) {
  TIcon Icon;
  EXPECT_EQ(Icon.Width(), 0);
  Icon.SetHandle(LoadIcon(Sample, "ICON1"));
  EXPECT_FALSE(Icon.Empty());
  EXPECT_GT(Icon.Width(), 0);
}

}  // namespace
