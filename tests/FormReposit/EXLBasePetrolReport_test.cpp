#include "EXLBasePetrolReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "Tarnwell/Ucomrepresources.h"
#include "Tarnwell/Ucomresources.h"
#include "rtl/Strings.h"

namespace {

constexpr TCaptionGroups AllGroups = (TCaptionGroups{1} << CaptionGroupCount) - 1;

// What one walk of the caption table handed over, in order.
struct TWalk {
  std::vector<std::pair<String, String>> Calls;

  TWalk(TCaptionGroups Groups, TCaptionGroups InUse, const String& Currency = "EUR") {
    WalkCaptionTable(Groups, InUse, Currency,
                     [this](const String& Key, const String& Caption) { Calls.emplace_back(Key, Caption); });
  }
  // The caption a dictionary ends with: the last call for the key wins.
  std::map<String, String> Final() const {
    std::map<String, String> Result;
    for (const auto& [Key, Caption] : Calls) Result[Key] = Caption;
    return Result;
  }
  bool Has(const String& Key) const { return Final().count(Key) != 0; }
  // Position of the first call for Key, or -1.
  ptrdiff_t IndexOf(const String& Key) const {
    auto It = std::find_if(Calls.begin(), Calls.end(), [&](const auto& Call) { return Call.first == Key; });
    return It == Calls.end() ? -1 : It - Calls.begin();
  }
};

TEST(CaptionTable, RowCountsOfGroupSets) {
  struct Case {
    TCaptionGroups Groups;
    size_t Rows;
  } Cases[] = {
      {CaptionGroupSet({0, 1, 14}), 160 + 30 + 1},
      {CaptionGroupSet({0, 1, 3, 14}), 160 + 30 + 86 + 1},
      {CaptionGroupSet({0, 1, 3, 14, 20}), 160 + 30 + 86 + 27 + 1},
      {CaptionGroupSet({8}), 1},
      {0, 1},
      {AllGroups, 1008},
  };
  for (const Case& C : Cases) EXPECT_EQ(TWalk(C.Groups, C.Groups).Calls.size(), C.Rows) << std::hex << C.Groups;
}

TEST(CaptionTable, WholeTableHoldsDistinctKeysOfBothCases) {
  TWalk Walk(AllGroups, AllGroups);
  EXPECT_EQ(Walk.Final().size(), 943u);
  // "SmlCard" and "smlCard" are two keys.
  EXPECT_EQ(Walk.Final().at("SmlCard"), AnsiLowerCase(rrstrCards1));
  EXPECT_EQ(Walk.Final().at("smlCard"), AnsiLowerCase(rrstrCard));
}

TEST(CaptionTable, ConditionsLookAtTheGroupsInUse) {
  struct Case {
    std::initializer_list<int> Groups, InUse;
    const char* Key;
    bool Present;
  } Cases[] = {
      {{1}, {1}, "TotalClient", false},
      {{1}, {1, 10}, "TotalClient", true},
      {{1}, {10}, "Title", true},
      {{2}, {2}, "ClientGrp", false},
      {{2}, {2, 8}, "ClientGrp", true},
      {{7}, {7}, "TotalService", false},
      {{7}, {7, 9}, "TotalService", true},
      {{7}, {7, 10}, "TotalService", true},
      {{4}, {4, 8}, "POSGrp", true},
      {{4}, {4, 8}, "TotalPOSGroup", false},
      {{4}, {4, 10}, "TotalPOSGroup", false},
      {{4}, {4, 8, 10}, "TotalPOSGroup", true},
      {{10}, {1, 10}, "TotalClient", false},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(TWalk(CaptionGroupSet(C.Groups), CaptionGroupSet(C.InUse)).Has(C.Key), C.Present) << C.Key;
}

TEST(CaptionTable, BlockOrderDecidesKeysListedTwice) {
  struct Case {
    std::initializer_list<int> Groups;
    const char* Key;
    const String& Caption;
  } Cases[] = {
      {{1}, "From", rrstrFrom},
      {{1, 4}, "From", rrstrDateFrom},
      {{1, 4}, "Act", rrstr_ActOfSmartCard},
      {{1}, "TotalRealized", rrstrTotalRealized},
      {{1, 4}, "TotalRealized", rrstr_TotalRealized},
      {{3}, "Return", rrstrReturn},
      {{3, 12}, "Return", rrstr_Return},
      {{12}, "Expense", rrstr_Expense},
      {{12, 13}, "Expense", rrstrExpense},
      {{5, 10}, "fmtTotal_Emitent", rrstr_fmt_TotalEmitent},
      {{5, 8, 10}, "fmtTotal_Emitent", rrstr_fmt_TotalGroup},
  };
  for (const Case& C : Cases) {
    TCaptionGroups Groups = CaptionGroupSet(C.Groups);
    EXPECT_EQ(TWalk(Groups, Groups).Final().at(C.Key), C.Caption) << C.Key;
  }
}

TEST(CaptionTable, BlocksRunInTheirFixedOrder) {
  TWalk Walk(AllGroups, AllGroups);
  // Group 12 before 9; the row without a group between 25 and 26; 27 last.
  EXPECT_LT(Walk.IndexOf("Balance"), Walk.IndexOf("TotalReport"));
  // Groups 26 and 27 hold the last 22 rows.
  const size_t Middle = Walk.Calls.size() - 23;
  EXPECT_EQ(Walk.Calls[Middle - 1].first, "DiscountThous");
  EXPECT_EQ(Walk.Calls[Middle].first, "MiddleDiscount");
  EXPECT_EQ(Walk.Calls.back().first, "PrevOdometr");
}

TEST(CaptionTable, CaptionSources) {
  std::map<String, String> Captions = TWalk(AllGroups, AllGroups, "EUR").Final();
  struct Case {
    const char* Key;
    String Caption;
  } Cases[] = {
      {"Title", rrstrTitle},
      {"Fax", rstr_Fax},
      {"CFace", rstrCFace},
      {"ForPeriod", rrstr_ForPeriod},
      {"TitleSmall", AnsiLowerCase(rrstrTitle1)},
      {"CardsHolder", rrstrCard + "\n" + rrstrHolder},
      {"FirmPrvPrs", rrstrFirm + "/" + rstrPrivatePersonSmall},
      {"totalSumma", rrstrTotal + " " + AnsiLowerCase(rrstrSum)},
      {"CompensationCurrency", rrstrCompensation + " (EUR)"},
      {"DiscountThous", rrstrDscnt + ", " + rrstrThous + " EUR"},
      {"FDefaultCurrency", "EUR"},
      {"\xD0\xA0hrase_0", rrstrPhrase_0},
      {"MiddleDiscount", rrstrMiddleDiscount},
  };
  for (const Case& C : Cases) EXPECT_EQ(Captions[C.Key], C.Caption) << C.Key;
  EXPECT_EQ(Captions.count("Phrase_0"), 0u);
}

}  // namespace
