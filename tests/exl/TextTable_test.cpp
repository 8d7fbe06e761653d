#include "exl/TextTable.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextTable, KeepsEachTextOnceInTheOrderFirstSeen) {
  TTextTable Table;
  EXPECT_EQ(Table.Intern("АИ-92"), 0u);
  EXPECT_EQ(Table.Intern(""), 1u);
  EXPECT_EQ(Table.Intern("АИ-95"), 2u);
  EXPECT_EQ(Table.Intern("АИ-92"), 0u);
  EXPECT_EQ(Table.Intern(""), 1u);
  EXPECT_EQ(Table.Count(), 3u);
  EXPECT_EQ(Table.Text(2), "АИ-95");
  EXPECT_EQ(Table.Text(1), "");
}

// Past several blocks and index growths, texts stay where they were and
// every one is still found; a text longer than a block has one of its own.
TEST(TextTable, TextsStayValidAsTheTableGrows) {
  TTextTable Table;
  Table.Reserve(1000);
  std::string_view First = Table.Text(Table.Intern("coupon 0"));
  const std::string Long(300 * 1024, 'x');
  for (int I = 1; I < 100000; ++I) ASSERT_EQ(Table.Intern("coupon " + std::to_string(I)), std::uint32_t(I));
  std::uint32_t LongId = Table.Intern(Long);
  EXPECT_EQ(First, "coupon 0");
  for (int I = 0; I < 100000; I += 997) EXPECT_EQ(Table.Intern("coupon " + std::to_string(I)), std::uint32_t(I));
  EXPECT_EQ(Table.Text(LongId), Long);
  EXPECT_EQ(Table.Intern(Long), LongId);
  EXPECT_EQ(Table.Count(), 100001u);
}
