/*
 * Checks that copies of an AnsiString share one counted text, and that an empty or moved-from
 * string holds none.
 */
#include "rtl/AnsiString.h"

#include <gtest/gtest.h>

TEST(AnsiString, CopiesShareOneTextAndReleaseIt) {
  AnsiString A("4.0.1.0");
  EXPECT_EQ(A.RefCount(), 1);
  {
    AnsiString B = A;
    EXPECT_EQ(A.RefCount(), 2);
    EXPECT_EQ(B.c_str(), A.c_str());
  }
  EXPECT_EQ(A.RefCount(), 1);
  A = A;  // self-assignment keeps the text
  EXPECT_EQ(A.Str(), "4.0.1.0");
}

TEST(AnsiString, EmptyIsTheNullReference) {
  AnsiString Empty("");
  EXPECT_TRUE(Empty.IsEmpty());
  EXPECT_STREQ(Empty.c_str(), "");
  // No text is held, so there is nothing to count, yet c_str() above still gives a readable empty
  // string.
  EXPECT_EQ(Empty.RefCount(), 0);
  AnsiString Moved(AnsiString("x"));
  AnsiString Target;
  Target = std::move(Moved);
  EXPECT_EQ(Target.Str(), "x");
  EXPECT_TRUE(Moved.IsEmpty());  // NOLINT: moved-from state is specified
}
