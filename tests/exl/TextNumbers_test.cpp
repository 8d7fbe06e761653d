#include "TextNumbers.h"

#include <gtest/gtest.h>

// Numbers stay what they were given whether a stretch of ids keeps one
// shift or breaks it, within one stretch and across them.
TEST(TextNumbers, FindsTheNumberGivenToEachIdAndNoneForOthers) {
  TTextNumbers Numbers;
  for (std::uint32_t Id = 3; Id < 70000; ++Id) Numbers.Add(Id, Id - 3);  // one shift, past a stretch
  Numbers.Add(1, 69997);                                                // breaks the first stretch's shift
  Numbers.Add(200000, 69998);                                           // a stretch of its own, far on
  for (std::uint32_t Id = 3; Id < 70000; Id += 1231) EXPECT_EQ(Numbers.Find(Id), Id - 3);
  EXPECT_EQ(Numbers.Find(69999), 69996u);
  EXPECT_EQ(Numbers.Find(1), 69997u);
  EXPECT_EQ(Numbers.Find(200000), 69998u);
  for (std::uint32_t Id : {0u, 2u, 70000u, 199999u, 200001u, 4000000000u})
    EXPECT_EQ(Numbers.Find(Id), TTextNumbers::None) << Id;
}
