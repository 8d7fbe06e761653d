/*
 * Checks a period control with a begin and an end: its change event, and the properties that forms
 * reach by name.
 */
#include "Lumbrick/ScrollDateTime.h"

#include <gtest/gtest.h>

#include "vcl/TypInfo.h"

namespace {

class TCalls {
public:
  void Fire(TObject*) { ++Count; }
  int Count = 0;
};

TEST(ScrollDateTimeTest, ChangeFiresExactlyWhenAnEndOfThePeriodChanges) {
  TScrollDateTime Period(nullptr);
  TCalls Changes;
  Period.SetOnChange(MakeEvent<&TCalls::Fire>(&Changes));
  // Values are compared with their time of day, so moving the begin from 45292 to 45292.5 fires
  // although the day is the same. Writing an equal value fires nothing.
  struct {
    bool Begin;
    TDateTime Value;
    int Fired;
  } Steps[] = {{true, 45292, 1}, {true, 45292, 0}, {false, 45322.999, 1},
               {false, 45322.999, 0}, {true, 45292.5, 1}};
  for (const auto& Step : Steps) {
    Changes.Count = 0;
    Step.Begin ? Period.SetBeginDate(Step.Value) : Period.SetEndDate(Step.Value);
    EXPECT_EQ(Changes.Count, Step.Fired) << Step.Begin << " " << Step.Value;
  }
  EXPECT_EQ(Period.BeginDate(), 45292.5);
  EXPECT_EQ(Period.EndDate(), 45322.999);
}

TEST(ScrollDateTimeTest, PublishesFormatAndTheStartAsShown) {
  TScrollDateTime Period(nullptr);
  EXPECT_EQ(Period.ClassName(), "TScrollDateTime");
  EXPECT_TRUE(IsPublishedProp(&Period, "SourceReference"));
  Period.SetBeginDate(45292.5);  // 1 January 2024, noon
  SetStrProp(&Period, "Format", "dd.mm.yyyy hh:nn");
  EXPECT_EQ(GetStrProp(&Period, "Format"), "dd.mm.yyyy hh:nn");
  // Date is the begin value rendered through Format, where the fraction .5 becomes 12:00.
  EXPECT_EQ(GetStrProp(&Period, "Date"), "01.01.2024 12:00");
}

}  // namespace
