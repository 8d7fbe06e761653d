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

// Past pieces gone to the file, index growths and a dropped index, every
// text is still found and read back, in order and out of it; a text longer
// than a piece is kept whole.
TEST(TextTable, TextsAreFoundAndReadBackOnceTheyLeaveMemory) {
  TTextTable Table;
  Table.Reserve(1000);
  auto Numbered = [](int I) { return "coupon " + std::to_string(I); };
  const std::string Long(300 * 1024, 'x');
  for (int I = 0; I < 100000; ++I) ASSERT_EQ(Table.Intern(Numbered(I)), std::uint32_t(I));
  std::uint32_t LongId = Table.Intern(Long);
  for (int I = 0; I < 100000; I += 997) EXPECT_EQ(Table.Intern(Numbered(I)), std::uint32_t(I));
  EXPECT_EQ(Table.Intern("coupon 100000"), 100001u);
  for (int I = 0; I < 100000; ++I) ASSERT_EQ(Table.Text(I), Numbered(I));
  for (int I = 99999; I >= 0; I -= 1013) EXPECT_EQ(Table.Text(I), Numbered(I));
  EXPECT_EQ(Table.Text(LongId), Long);
  EXPECT_EQ(Table.Intern(Long), LongId);
  EXPECT_EQ(Table.Count(), 100002u);
  Table.DropIndex();
  EXPECT_EQ(Table.Text(4242), Numbered(4242));
  EXPECT_EQ(Table.Intern(Numbered(4242)), 4242u);
  EXPECT_EQ(Table.Intern("coupon 100001"), 100002u);
  EXPECT_EQ(Table.Intern(Long), LongId);
}
