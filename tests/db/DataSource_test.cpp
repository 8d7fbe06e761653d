/*
 * Checks what a data link hears when its data set moves, changes, opens or closes, with a data
 * source standing between the two. A recording link turns each notification into a word, and the
 * tests compare the words collected after an operation. Also covered are the silence while
 * controls are disabled and the destruction of link, source and data set in differing orders.
 */
#include "db/DataSource.h"

#include <gtest/gtest.h>

#include "DbTestSupport.h"

namespace {

// What a grid or navigator hears, one word per notification.
class TRecordingLink : public TDataLink {
public:
  // Empties the record as it returns it, so each check sees just what came since the previous
  // call.
  String Take() {
    String Result = FText;
    FText.clear();
    return Result;
  }

protected:
  void ActiveChanged() override { Add("Active"); }
  void DataSetChanged() override { Add("Changed"); }
  void DataSetScrolled(Integer Distance) override { Add("Scrolled(" + IntToStr(Distance) + ")"); }
  void RecordChanged(TField* Field) override { Add("Record(" + Field->FieldName() + ")"); }
  void EditingChanged() override { Add("Editing"); }

private:
  void Add(const String& Word) { FText += (FText.empty() ? "" : " ") + Word; }
  String FText;
};

class DataLinks : public ::testing::Test {
protected:
  DataLinks() : DS(MakeTable("Clients", {{"ID", ftInteger}, {"WHO", ftInteger}}, {{1, 1}, {2, 0}, {3, 1}})) {
    Source.SetDataSet(DS.get());
    Link.SetDataSource(&Source);
    // Wiring up may already notify the link; dropping that lets each test start from an empty
    // record.
    Link.Take();
  }
  // Members are destroyed in reverse order: first the link, then the source, then the data set.
  std::unique_ptr<TClientDataSet> DS;
  TDataSource Source{nullptr};
  TRecordingLink Link;
};

TEST_F(DataLinks, HearWhatTheDataSetDoes) {
  struct TStep {
    const char* Name;
    std::function<void(TDataSet&)> Operation;
    const char* Heard;
  };
  // The steps share one data set and build on each other. The write sets WHO to 0 in row 1, so the
  // filter WHO=1 leaves ID 3 alone, and that is the row Delete removes. Scroll distances are
  // signed: Last goes from row 2 to 3, First from 3 back to 1.
  const TStep Steps[] = {
      {"Next", [](TDataSet& D) { D.Next(); }, "Scrolled(1)"},
      {"Last", [](TDataSet& D) { D.Last(); }, "Scrolled(1)"},
      {"First", [](TDataSet& D) { D.First(); }, "Scrolled(-2)"},
      {"Edit", [](TDataSet& D) { D.Edit(); }, "Editing"},
      {"write", [](TDataSet& D) { D.FieldByName("WHO")->SetAsInteger(0); }, "Record(WHO)"},
      {"Post", [](TDataSet& D) { D.Post(); }, "Editing Changed"},
      {"filter", [](TDataSet& D) { D.SetFilter("WHO=1"); D.SetFiltered(true); }, "Changed"},
      {"Delete", [](TDataSet& D) { D.Delete(); }, "Changed"},
      {"Close", [](TDataSet& D) { D.Close(); }, "Active"},
      {"Open", [](TDataSet& D) { D.Open(); }, "Active"},
  };
  for (const auto& Step : Steps) {
    Step.Operation(*DS);
    EXPECT_EQ(Link.Take(), Step.Heard) << Step.Name;
  }
}

TEST_F(DataLinks, AreQuietWhileControlsAreDisabledAndHearOneChangeAfter) {
  DS->DisableControls();
  // Disabling nests: after two calls, the first EnableControls still leaves the link silent.
  DS->DisableControls();
  DS->Next();
  DS->Last();
  DS->EnableControls();
  EXPECT_EQ(Link.Take(), "");
  EXPECT_TRUE(DS->ControlsDisabled());
  DS->EnableControls();
  EXPECT_EQ(Link.Take(), "Changed");
  DS->DisableControls();
  DS->Close();
  DS->Open();
  DS->EnableControls();
  // Closing and reopening counts as a change of activity even though the data set ends up open as
  // before.
  EXPECT_EQ(Link.Take(), "Active");
}

TEST_F(DataLinks, FollowTheirSourceAndItsDataSet) {
  EXPECT_TRUE(Link.Active());
  // The link becomes inactive although the data set stays open, and moves no longer reach it.
  Source.SetEnabled(false);
  EXPECT_EQ(Link.Take(), "Active");
  EXPECT_FALSE(Link.Active());
  DS->Next();
  EXPECT_EQ(Link.Take(), "");
  Source.SetEnabled(true);
  Source.SetDataSet(nullptr);
  // One word for enabling the source and one for taking its data set away.
  EXPECT_EQ(Link.Take(), "Active Active");
  EXPECT_EQ(Link.DataSet(), nullptr);
  Source.SetDataSet(DS.get());
  Link.Take();
  // Destroying the data set must clear the source's pointer to it, leaving the source inactive and
  // not dangling.
  DS.reset();
  EXPECT_EQ(Link.Take(), "Active Active");
  EXPECT_EQ(Source.DataSet(), nullptr);
  EXPECT_EQ(Source.State(), dsInactive);
}

TEST(DataSourceLifetime, ALinkOutlivesItsSourceAndTheSourceItsLinks) {
  auto DS = MakeTable("Clients", {{"ID", ftInteger}}, {{1}});
  TRecordingLink Link;
  {
    TDataSource Source(nullptr);
    Source.SetDataSet(DS.get());
    {
      // Destroyed before the source it is attached to, so the source must forget it before
      // notifying its links again.
      TRecordingLink ShortLived;
      ShortLived.SetDataSource(&Source);
    }
    Link.SetDataSource(&Source);
    Link.Take();
  }
  // The source is gone at the end of the block; it has told the link and cleared the link's
  // pointer to it.
  EXPECT_EQ(Link.Take(), "Active");
  EXPECT_EQ(Link.DataSource(), nullptr);
  DS->Next();  // the data set no longer knows the source
}

}  // namespace
