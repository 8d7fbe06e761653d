/*
 * Checks the class name and message an exception reports, the text, file and line an assertion
 * carries, and the type Abort throws.
 */
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

TEST(Exceptions, ClassNameIsTheOwnClass) {
  try {
    throw EVariantIndexError("bad index");
  } catch (const Exception& E) {
    EXPECT_EQ(E.ClassName(), "EVariantIndexError");
    EXPECT_EQ(E.Message(), "bad index");
  }
}

TEST(Exceptions, AssertionCarriesTextFileAndLine) {
  try {
    Assert(1 + 1 == 3, "pFiles=nil");
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& E) {
    EXPECT_EQ(E.Text(), "pFiles=nil");
    EXPECT_EQ(E.File(), "Exceptions_test.cpp");
    EXPECT_GT(E.Line(), 0);
    // The prefix stops before the number, so moving the test does not break it.
    EXPECT_NE(E.Message().find("pFiles=nil (Exceptions_test.cpp, line "), String::npos);
  }
}

TEST(Exceptions, AbortIsSilentKind) {
  EXPECT_THROW(Abort(), EAbort);
}
