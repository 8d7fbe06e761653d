/*
 * Checks that a check box keeps its caption in its Properties object, reached by published name,
 * while Hint belongs to the box itself.
 */
#include "vcl/cxCheckBox.h"

#include <gtest/gtest.h>

namespace {

TEST(cxCheckBoxTest, CaptionIsReachedThroughPropertiesByName) {
  TcxCheckBox Box(nullptr);
  SetStrProp(&Box, "Hint", "Mark it");
  TObject* Properties = GetObjectProp(&Box, "Properties");
  ASSERT_EQ(Properties, Box.Properties());
  SetStrProp(Properties, "Caption", "Only new");
  EXPECT_EQ(Box.Properties()->Caption(), "Only new");
  EXPECT_EQ(Box.Hint(), "Mark it");
  EXPECT_FALSE(IsPublishedProp(&Box, "Caption"));
}

}  // namespace
