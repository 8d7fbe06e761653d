/*
 * Checks the behaviour that data sets share: events, moves, editing, filters, bookmarks,
 * searching, calculated fields, master and detail, and rows fetched from a source. Most tests
 * start from the three rows of Groups, and their expected positions depend on the order of those
 * rows. Two small descendants supply rows through InternalOpen, one of them in portions through
 * InternalFetchMore, so that fetching and storage can be seen without a database. Row positions
 * count from 1 among the visible rows, and 0 means that there is no such row.
 */
#include "db/DataSet.h"

#include <gtest/gtest.h>

#include <functional>

#include "DbTestSupport.h"
#include "db/DataSource.h"

namespace {

// IDs 12, 7 and 30 are out of numeric order on purpose of telling position from value, and WHO
// splits the rows two to one for the filters. Changing a row here shifts expected values in many
// tests.
std::unique_ptr<TClientDataSet> Groups() {
  return MakeTable("oqGroup", {{"ID", ftFloat}, {"NAME", ftString, 40}, {"WHO", ftInteger}},
                   {{12.0, "Азс Север", 1}, {7.0, "Опт", 1}, {30.0, "Частники", 0}});
}

// --- firing points --------------------------------------------------------

struct TFiringCase {
  const char* Name;
  // May be empty, when the operation starts straight from the second row.
  std::function<void(TDataSet&)> Setup;  // from the second of three rows, before logging
  std::function<void(TDataSet&)> Operation;
  // The full list in firing order, separated by spaces; an empty text means that nothing may fire.
  const char* Events;
};

// The scroll pair does not depend on the row number changing. Next from the last row fires it
// because the data set reaches Eof, though after Last, already at Eof, it fires nothing. A filter
// text matters only while Filtered is on, and setting the same one again is silent. SetRecNo(4) on
// three rows is ignored.
const TFiringCase FiringCases[] = {
    {"Open", [](TDataSet& DS) { DS.Close(); }, [](TDataSet& DS) { DS.Open(); }, "BeforeOpen AfterOpen AfterScroll"},
    {"Close", nullptr, [](TDataSet& DS) { DS.Close(); }, "BeforeClose AfterClose"},
    {"First", nullptr, [](TDataSet& DS) { DS.First(); }, "BeforeScroll AfterScroll"},
    {"Last", nullptr, [](TDataSet& DS) { DS.Last(); }, "BeforeScroll AfterScroll"},
    {"Next", nullptr, [](TDataSet& DS) { DS.Next(); }, "BeforeScroll AfterScroll"},
    {"Next from the last row", [](TDataSet& DS) { DS.SetRecNo(3); }, [](TDataSet& DS) { DS.Next(); },
     "BeforeScroll AfterScroll"},
    {"Next after Last", [](TDataSet& DS) { DS.Last(); }, [](TDataSet& DS) { DS.Next(); }, ""},
    {"Prior at Bof", [](TDataSet& DS) { DS.First(); DS.Prior(); }, [](TDataSet& DS) { DS.Prior(); }, ""},
    {"MoveBy 0", nullptr, [](TDataSet& DS) { DS.MoveBy(0); }, ""},
    {"RecNo to another row", nullptr, [](TDataSet& DS) { DS.SetRecNo(3); }, "BeforeScroll AfterScroll"},
    {"RecNo to the same row", nullptr, [](TDataSet& DS) { DS.SetRecNo(2); }, ""},
    {"RecNo out of range", nullptr, [](TDataSet& DS) { DS.SetRecNo(4); }, ""},
    {"Locate found", nullptr, [](TDataSet& DS) { DS.Locate("ID", 30, 0); }, "BeforeScroll AfterScroll"},
    {"Locate not found", nullptr, [](TDataSet& DS) { DS.Locate("ID", 31, 0); }, ""},
    {"GotoBookmark", nullptr,
     [](TDataSet& DS) {
       // The bookmark is of the current row, so the pair is expected even though the cursor ends
       // where it was.
       TBookmark B = DS.GetBookmark();
       DS.GotoBookmark(B);
     },
     "BeforeScroll AfterScroll"},
    {"Filter changed", [](TDataSet& DS) { DS.SetFiltered(true); }, [](TDataSet& DS) { DS.SetFilter("WHO=1"); },
     "BeforeScroll AfterScroll"},
    {"Same filter again", [](TDataSet& DS) { DS.SetFilter("WHO=1"); DS.SetFiltered(true); },
     [](TDataSet& DS) { DS.SetFilter("WHO=1"); DS.SetFiltered(true); }, ""},
    {"Filter of an unfiltered data set", nullptr, [](TDataSet& DS) { DS.SetFilter("WHO=1"); }, ""},
    {"Filtered switched on", nullptr, [](TDataSet& DS) { DS.SetFiltered(true); }, "BeforeScroll AfterScroll"},
    {"FilterOptions changed", [](TDataSet& DS) { DS.SetFiltered(true); },
     [](TDataSet& DS) { DS.SetFilterOptions(foCaseInsensitive); }, "BeforeScroll AfterScroll"},
    {"Insert", nullptr, [](TDataSet& DS) { DS.Insert(); }, "BeforeScroll AfterScroll"},
    {"Append", nullptr, [](TDataSet& DS) { DS.Append(); }, "BeforeScroll AfterScroll"},
    {"Post of an edit", [](TDataSet& DS) { DS.Edit(); DS.FieldByName("WHO")->SetAsInteger(5); },
     [](TDataSet& DS) { DS.Post(); }, "BeforePost AfterPost"},
    {"Cancel of an insert", [](TDataSet& DS) { DS.Insert(); }, [](TDataSet& DS) { DS.Cancel(); },
     "BeforeScroll AfterScroll"},
    {"Cancel of an edit", [](TDataSet& DS) { DS.Edit(); }, [](TDataSet& DS) { DS.Cancel(); }, ""},
    {"Delete", nullptr, [](TDataSet& DS) { DS.Delete(); }, "BeforeDelete BeforeScroll AfterScroll"},
    {"Next posts a pending edit",
     [](TDataSet& DS) { DS.Edit(); DS.FieldByName("WHO")->SetAsInteger(5); }, [](TDataSet& DS) { DS.Next(); },
     "BeforePost AfterPost BeforeScroll AfterScroll"},
    {"Refresh", nullptr, [](TDataSet& DS) { DS.Refresh(); }, ""},
    {"Lookup", nullptr, [](TDataSet& DS) { DS.Lookup("ID", 7, "NAME"); }, ""},
};

// Found by GoogleTest through the argument's namespace, so a failing case is reported by its name
// instead of its raw bytes.
void PrintTo(const TFiringCase& Case, std::ostream* Out) { *Out << Case.Name; }

class FiringPoints : public ::testing::TestWithParam<TFiringCase> {};

TEST_P(FiringPoints, FireExactlyTheDocumentedEvents) {
  auto DS = Groups();
  // Moves to the second row, so that First, Last, Next and Insert have rows on both sides.
  DS->Next();
  // Calling an empty std::function would throw, hence the check.
  if (GetParam().Setup) GetParam().Setup(*DS);
  TEventLog Log;
  // Attached after the setup, so that only the events of the operation itself are logged.
  Log.Attach(*DS);
  GetParam().Operation(*DS);
  EXPECT_EQ(Log.Take(), GetParam().Events) << GetParam().Name;
}

INSTANTIATE_TEST_SUITE_P(Operations, FiringPoints, ::testing::ValuesIn(FiringCases));

TEST(DataSetEvents, ABeforeHandlerThatRaisesStopsTheOperation) {
  auto DS = Groups();
  struct TRefuse {
    // Abort raises EAbort, which has to pass through the data set to the caller.
    void Handler(TDataSet*) { Abort(); }
  } Refuse;
  DS->BeforeDelete = MakeEvent<&TRefuse::Handler>(&Refuse);
  EXPECT_THROW(DS->Delete(), EAbort);
  // The handler ran before anything was removed, so the three rows are still there.
  EXPECT_EQ(DS->RecordCount(), 3);

  DS->BeforePost = MakeEvent<&TRefuse::Handler>(&Refuse);
  DS->Edit();
  DS->FieldByName("NAME")->SetAsString("x");
  EXPECT_THROW(DS->Post(), EAbort);
  // A refused Post leaves the edit open with its pending value; Cancel below then restores the
  // stored name.
  EXPECT_EQ(DS->State(), dsEdit);
  DS->Cancel();
  EXPECT_EQ(DS->FieldByName("NAME")->AsString(), "Азс Север");
}

// --- navigation and editing -----------------------------------------------

TEST(DataSetNavigation, WalksFromFirstToEofAndBackToBof) {
  auto DS = Groups();
  EXPECT_TRUE(DS->Bof());
  EXPECT_FALSE(DS->Eof());
  String Seen;
  // Eof turns true only when Next is called on the last row, so the loop visits that row too, and
  // the cursor stays on record 3 afterwards.
  for (DS->First(); !DS->Eof(); DS->Next()) Seen += DS->FieldByName("ID")->AsString() + ";";
  EXPECT_EQ(Seen, "12;7;30;");
  EXPECT_EQ(DS->RecNo(), 3);
  EXPECT_FALSE(DS->Bof());
  // The answer is the distance really moved: from record 3 only two steps back are possible.
  EXPECT_EQ(DS->MoveBy(-5), -2);
  EXPECT_TRUE(DS->Bof());
  EXPECT_EQ(DS->RecNo(), 1);
  // From record 1 there are two rows ahead, so 10 is cut to 2 and Eof is set.
  EXPECT_EQ(DS->MoveBy(10), 2);
  EXPECT_TRUE(DS->Eof());
}

TEST(DataSetNavigation, AnEmptyOrClosedDataSetIsAtBothEnds) {
  auto DS = MakeTable("Empty", {{"ID", ftInteger}}, {});
  EXPECT_TRUE(DS->IsEmpty());
  EXPECT_TRUE(DS->Bof() && DS->Eof());
  // With no row the number is 0, and the field below reads as Null instead of raising.
  EXPECT_EQ(DS->RecNo(), 0);
  EXPECT_TRUE(DS->FieldByName("ID")->IsNull());
  DS->Close();
  EXPECT_EQ(DS->RecordCount(), 0);
  try {
    // Empty and closed differ here: the closed data set still answers a record count of 0 but
    // refuses to move.
    DS->Next();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "Empty: Cannot perform this operation on a closed dataset");
  }
}

TEST(DataSetEditing, EditOfAnEmptyDataSetInserts) {
  auto DS = MakeTable("Empty", {{"ID", ftInteger}}, {});
  DS->Edit();
  // With no row to edit, Edit starts a new one, and Post then stores it as the first.
  EXPECT_EQ(DS->State(), dsInsert);
  DS->FieldByName("ID")->SetAsInteger(1);
  DS->Post();
  EXPECT_EQ(DS->RecordCount(), 1);
  EXPECT_EQ(DS->State(), dsBrowse);
}

TEST(DataSetEditing, InsertGoesBeforeTheCurrentRowAndAppendToTheEnd) {
  auto DS = Groups();
  DS->Next();
  DS->Insert();
  // A row being inserted has no number until it is posted.
  EXPECT_EQ(DS->RecNo(), 0);
  DS->FieldByName("ID")->SetAsInteger(1);
  DS->Post();
  // Row 1 went in before the current row 7, giving 12, 1, 7, 30, so it is the second.
  EXPECT_EQ(DS->RecNo(), 2);
  DS->Append();
  DS->FieldByName("ID")->SetAsInteger(99);
  DS->Post();
  EXPECT_EQ(Column(*DS, "ID"), "12,1,7,30,99");
  EXPECT_EQ(DS->RecNo(), 5);
}

TEST(DataSetEditing, PostChecksRequiredFieldsAndReadOnlyRefusesEditing) {
  auto DS = Groups();
  DS->FieldByName("NAME")->SetRequired(true);
  // The new row has no NAME, which the required check in Post must notice.
  DS->Append();
  try {
    DS->Post();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "Field 'NAME' must have a value");
  }
  // The row stays pending after the refusal, so it could still be completed; here it is cancelled
  // before the read-only checks.
  EXPECT_EQ(DS->State(), dsInsert);
  DS->Cancel();
  DS->SetReadOnly(true);
  EXPECT_THROW(DS->Edit(), EDatabaseError);
  EXPECT_THROW(DS->Delete(), EDatabaseError);
}

TEST(DataSetEditing, APostedRowThatLeavesTheFilterDisappears) {
  auto DS = MakeTable("Clients", {{"ID", ftInteger}, {"RCHECK", ftFixedChar, 1}},
                      {{1, "+"}, {2, "+"}, {3, "+"}});
  // Lets all three rows through at first; the edit below makes the second one fail the condition.
  DS->SetFilter("(RCHECK='+')");
  DS->SetFiltered(true);
  DS->Next();
  DS->Edit();
  DS->FieldByName("RCHECK")->SetAsString("-");
  DS->Post();
  EXPECT_EQ(DS->RecordCount(), 2);
  // The row after the hidden one takes its place as the current row.
  EXPECT_EQ(DS->FieldByName("ID")->AsInteger(), 3);
  DS->SetFiltered(false);
  // The hidden row was not lost: with the filter off it is back in its place with its new value.
  EXPECT_EQ(Column(*DS, "RCHECK"), "+,-,+");
}

// --- bookmarks ------------------------------------------------------------

TEST(DataSetBookmarks, ComeBackToTheRowAndKeepTheRecordNumberInTheThirdWord) {
  auto DS = Groups();
  DS->Last();
  TBookmark Mark = DS->GetBookmark();
  ASSERT_EQ(Mark.size(), 12u);
  // Puts the third 32-bit word together from bytes 8 to 11, lowest byte first. The mark was taken
  // on the last of three rows, so it holds 3.
  EXPECT_EQ(Mark[8] | Mark[9] << 8 | Mark[10] << 16 | Mark[11] << 24, 3);
  DS->First();
  // A row put in front moves ID 30 from record 3 to 4. The bookmark must follow the row and not
  // the number stored in it.
  DS->Insert();
  DS->FieldByName("ID")->SetAsInteger(1);
  DS->Post();
  ASSERT_TRUE(DS->BookmarkValid(Mark));
  DS->GotoBookmark(Mark);
  EXPECT_EQ(DS->FieldByName("ID")->AsInteger(), 30);
  EXPECT_EQ(DS->RecNo(), 4);
}

TEST(DataSetBookmarks, BecomeInvalidWhenTheRowIsHiddenDeletedOrReread) {
  auto DS = Groups();
  TBookmark First = DS->GetBookmark();
  DS->Next();
  TBookmark Second = DS->GetBookmark();
  DS->SetFilter("WHO=0");
  DS->SetFiltered(true);
  // The marked row has WHO 1 and is hidden by the filter; once the filter is off the same bookmark
  // is valid again, so hiding does not spoil it for good.
  EXPECT_FALSE(DS->BookmarkValid(First));
  DS->SetFiltered(false);
  EXPECT_TRUE(DS->BookmarkValid(First));
  DS->GotoBookmark(Second);
  DS->Delete();
  // Deleting the row ends its bookmark, and going to it raises instead of moving somewhere near.
  EXPECT_FALSE(DS->BookmarkValid(Second));
  try {
    DS->GotoBookmark(Second);
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "oqGroup: Record not found");
  }
  EXPECT_FALSE(DS->BookmarkValid(TBookmark()));
  DS->Close();
  DS->Open();
  // Reopening ends the bookmarks taken before it, even for a row that was not deleted.
  EXPECT_FALSE(DS->BookmarkValid(First));
}

// --- locate and lookup ----------------------------------------------------

TEST(DataSetLocate, SearchesTheVisibleRowsWithTheOptions) {
  auto DS = Groups();
  struct TLocateCase {
    const char* Filter;
    const char* Fields;
    Variant Key;
    TLocateOptions Options;
    Integer RecNo;  // 0: not found
  };
  // Without options a text must match whole and in case; loPartialKey accepts its beginning.
  // Several field names take an array with one value for each. Under WHO=0 the row with ID 30 is
  // the only visible one and is therefore found at record 1, not 3.
  const TLocateCase Cases[] = {
      {"", "ID", 7, 0, 2},
      {"", "ID", "30", 0, 3},  // the key as text, as remembered rows are found again
      {"", "ID", "abc", 0, 0},
      {"", "NAME", "опт", 0, 0},
      {"", "NAME", "опт", loCaseInsensitive, 2},
      {"", "NAME", "Азс", loPartialKey, 1},
      {"", "name", "азс", loPartialKey | loCaseInsensitive, 1},
      {"", "WHO;NAME", VarArrayOf({0, "Частники"}), 0, 3},
      {"WHO=1", "ID", 30, 0, 0},
      {"WHO=0", "ID", 30, 0, 1},
  };
  for (const auto& Case : Cases) {
    DS->SetFilter(Case.Filter);
    DS->SetFiltered(true);
    // Gives each search the same start, so that a failed one can be checked to have left the
    // cursor on record 1.
    DS->First();
    bool Found = DS->Locate(Case.Fields, Case.Key, Case.Options);
    EXPECT_EQ(Found, Case.RecNo != 0) << Case.Fields << " " << VarToStr(Case.Key);
    if (Found) EXPECT_EQ(DS->RecNo(), Case.RecNo) << Case.Fields;
    else EXPECT_EQ(DS->RecNo(), 1);
  }
}

TEST(DataSetLocate, LookupAnswersFromVisibleRowsWithoutMoving) {
  auto DS = Groups();
  DS->Last();
  EXPECT_EQ(DS->Lookup("ID", 7, "NAME"), Variant("Опт"));
  Variant Both = DS->Lookup("NAME", "Опт", "ID;WHO");
  // Several result fields come back as one array in the order asked for, ID as a float and WHO as
  // an integer.
  EXPECT_EQ(Both, VarArrayOf({7.0, 1}));
  EXPECT_TRUE(VarIsNull(DS->Lookup("ID", 8, "NAME")));
  DS->SetFilter("WHO=0");
  DS->SetFiltered(true);
  DS->Last();
  // The row with ID 7 exists but the filter hides it, so the answer is Null as for a missing key.
  EXPECT_TRUE(VarIsNull(DS->Lookup("ID", 7, "NAME")));
  EXPECT_EQ(DS->RecNo(), 1);
  // Two key fields with a single value is an error, not a row that is not found.
  EXPECT_THROW(DS->Lookup("ID;WHO", 7, "NAME"), EDatabaseError);
}

// --- calculated fields ----------------------------------------------------

// The full-name column of the forms' queries: "[" + ID + "] " + NAME, or ''.
class CalculatedFields : public ::testing::Test {
protected:
  // Attaches the fields and the handler before CreateDataSet, because the data set takes its
  // columns from the fields it already has. The row without an ID is there for the handler's empty
  // answer.
  CalculatedFields() {
    DS.SetName("oqGroup");
    for (auto [Name, Type, Size] : {std::tuple{"ID", ftFloat, 0}, {"NAME", ftString, 40}}) {
      TField* F = TFieldDef(Name, Type, Size, false).CreateField(&Form);
      F->SetDataSet(&DS);
    }
    FullName = new TStringField(&Form);
    FullName->SetFieldName("Group_Full_Name");
    FullName->SetSize(120);
    FullName->SetFieldKind(fkCalculated);
    FullName->SetDataSet(&DS);
    DS.OnCalcFields = MakeEvent<&CalculatedFields::QueryCalcFields>(this);
    DS.CreateDataSet();
    for (auto [Id, Name] : {std::pair{Variant(12.0), "Север"}, {Null(), "Без номера"}, {Variant(7.0), "Опт"}}) {
      DS.Append();
      DS.FieldByName("ID")->SetValue(Id);
      DS.FieldByName("NAME")->SetAsString(Name);
      DS.Post();
    }
    // Leaves out the calls made while the rows were being filled in, so that the tests count only
    // their own.
    Calls = 0;
  }
  // Reads its input from the data set it is handed, which gives the values of the row being
  // calculated, not necessarily the current one.
  void QueryCalcFields(TDataSet* DataSet) {
    ++Calls;
    TField* Id = DataSet->FieldByName("ID");
    DataSet->FieldByName("Group_Full_Name")
        ->SetAsString(Id->IsNull() ? "" : "[" + Id->AsString() + "] " + DataSet->FieldByName("NAME")->AsString());
  }

  // Declared before DS, so that it is destroyed after the data set it owns.
  TComponent Form{nullptr};
  TClientDataSet DS{&Form};
  TStringField* FullName;
  int Calls = 0;
};

TEST_F(CalculatedFields, AreComputedPerRowOnceUntilTheRowChanges) {
  EXPECT_EQ(Column(DS, "Group_Full_Name"), "[12] Север,,[7] Опт");
  EXPECT_EQ(Calls, 3);
  EXPECT_EQ(Column(DS, "Group_Full_Name"), "[12] Север,,[7] Опт");
  // The second reading takes the values kept from the first, so the handler is not called again.
  EXPECT_EQ(Calls, 3);
  DS.First();
  DS.Edit();
  DS.FieldByName("NAME")->SetAsString("Юг");
  // The change of NAME shows in the calculated field at once, before the edit is posted.
  EXPECT_EQ(FullName->AsString(), "[12] Юг");
  DS.Post();
  EXPECT_EQ(FullName->AsString(), "[12] Юг");
  // The cursor is on the first row, so the value has to be that of the row found.
  EXPECT_EQ(DS.Lookup("ID", 7, "Group_Full_Name"), Variant("[7] Опт"));
}

TEST_F(CalculatedFields, CanBeFilteredOnAndHoldNothingWithoutAHandler) {
  // The filter needs the calculated value of each row before it can decide whether the row is
  // visible.
  DS.SetFilter("Group_Full_Name LIKE '[7]%'");
  DS.SetFiltered(true);
  EXPECT_EQ(Column(DS, "NAME"), "Опт");
  DS.SetFiltered(false);
  DS.OnCalcFields = nullptr;
  // Drops the values calculated by the former handler; without one the field is Null.
  DS.Refresh();
  EXPECT_TRUE(FullName->IsNull());
  EXPECT_THROW(FullName->SetAsString("x"), EDatabaseError);
}

// --- master and detail ----------------------------------------------------

TEST(MasterDetail, TheDetailFollowsTheMastersCurrentRow) {
  // The master's IDs 12, 7 and 30 pick the detail rows through ID_GROUP: 12 gives 1, 3 and 5, then
  // 7 gives 2.
  auto Master = Groups();
  auto Detail = MakeTable("oqGroupItem", {{"ID", ftInteger}, {"ID_GROUP", ftFloat}},
                          {{1, 12.0}, {2, 7.0}, {3, 12.0}, {4, 30.0}, {5, 12.0}});
  TDataSource Source(nullptr);
  Source.SetDataSet(Master.get());
  Detail->SetMasterSource(&Source);
  Detail->SetMasterFields("ID");
  Detail->SetDetailFields("ID_GROUP");
  EXPECT_EQ(Column(*Detail, "ID"), "1,3,5");
  Master->Next();
  EXPECT_EQ(Column(*Detail, "ID"), "2");
  EXPECT_EQ(Detail->RecNo(), 1);
  // The move is made while controls are disabled; after EnableControls the detail must show the
  // group of the new row, ID 30.
  Master->DisableControls();
  Master->Next();
  Master->EnableControls();
  EXPECT_EQ(Column(*Detail, "ID"), "4");
  ASSERT_EQ(Master->DetailDataSets().size(), 1u);
  EXPECT_EQ(Master->DetailDataSets()[0], Detail.get());
  // No master row matches, so the detail has no row to follow and must be empty, not unfiltered.
  Master->SetFilter("ID=1");
  Master->SetFiltered(true);
  EXPECT_TRUE(Detail->IsEmpty());
  // Without a master the detail shows its five rows again. It also lets go of Source, which is
  // destroyed before Detail.
  Detail->SetMasterSource(nullptr);
  EXPECT_EQ(Detail->RecordCount(), 5);
}

// --- a row source of its own ----------------------------------------------

// Delivers three columns of numbered rows in portions of two.
class TPortionSource : public TDataSet {
public:
  TPortionSource(TComponent* AOwner, int Rows) : TDataSet(AOwner), FRowsInSource(Rows) {}
  // Closes here because, once the base destructor runs, virtual calls no longer reach the
  // overrides of this class.
  ~TPortionSource() override { Close(); }
  // Counts the portion read on opening as well as the later ones.
  int Portions = 0;
  String CountsAfterFetch;  // RecordCount as each further portion arrived

protected:
  void InternalInitFieldDefs() override {
    // Cleared first, as this may run again on a later open. The order of the columns must match
    // the values passed to AppendSourceRow.
    FieldDefs().Clear();
    FieldDefs().Add("ID", ftInteger);
    FieldDefs().Add("RCHECK", ftString, 1);
    FieldDefs().Add("EXTRA", ftString, 10);
  }
  void InternalOpen() override {
    // Starts from the first row again, so that reopening or Refresh delivers the rows anew.
    FNext = 0;
    InternalFetchMore();
  }
  // Adds at most two rows and answers whether more remain. With five rows the calls add 1 and 2, 3
  // and 4, then 5, and only the last answers false.
  bool InternalFetchMore() override {
    ++Portions;
    for (int K = 0; K < 2 && FNext < FRowsInSource; ++K, ++FNext) AppendSourceRow({FNext + 1, "-", "x"});
    return FNext < FRowsInSource;
  }
  void DoAfterFetch() override { CountsAfterFetch += IntToStr(RecordCount()) + ";"; }

private:
  int FRowsInSource;
  int FNext = 0;
};

TEST(RowSource, RowsArriveInPortionsAsMovesNeedThem) {
  TPortionSource DS(nullptr, 5);
  DS.Open();
  EXPECT_EQ(DS.RecordCount(), 2);
  DS.Next();
  DS.Next();
  // The second Next needs record 3, which brings the second portion: four rows are held, not yet
  // five.
  EXPECT_EQ(DS.RecordCount(), 4);
  EXPECT_EQ(DS.FieldByName("ID")->AsInteger(), 3);
  DS.Last();
  // Last has to fetch whatever remains before it knows which row is last.
  EXPECT_EQ(DS.RecordCount(), 5);
  EXPECT_EQ(DS.Portions, 3);
  // Three portions but two entries: the one read while opening does not reach DoAfterFetch.
  EXPECT_EQ(DS.CountsAfterFetch, "4;5;");
}

TEST(RowSource, EditsStayLocalUntilTheRowsAreReadAgain) {
  TPortionSource DS(nullptr, 3);
  DS.Open();
  DS.Next();
  DS.Edit();
  DS.FieldByName("RCHECK")->SetAsString("+");
  DS.Post();
  // Reading the column fetches the third row as well, so the edit has to survive a further
  // portion.
  EXPECT_EQ(Column(DS, "RCHECK"), "-,+,-");
  DS.Refresh();
  // Refresh goes back to the same record but with the source's values, so the posted "+" is gone.
  EXPECT_EQ(DS.RecNo(), 2);
  EXPECT_EQ(Column(DS, "RCHECK"), "-,-,-");
}

TEST(RowSource, PersistentFieldsChooseTheColumns) {
  TComponent Form(nullptr);
  TPortionSource DS(&Form, 2);
  auto* Id = new TFloatField(&Form);
  Id->SetFieldName("ID");
  Id->SetDataSet(&DS);
  DS.Open();
  EXPECT_EQ(DS.Fields().Count(), 1);  // RCHECK and EXTRA have no field and are dropped
  // The source delivers an integer; the value is converted to the type of the persistent field.
  EXPECT_EQ(Id->Value().Type(), varDouble);
  DS.Close();
  EXPECT_EQ(DS.FindField("ID"), Id);  // persistent fields stay when closed

  auto* Missing = new TStringField(&Form);
  Missing->SetFieldName("NAME");
  // The source has no column of this name, so opening must fail and leave the data set closed.
  Missing->SetDataSet(&DS);
  try {
    DS.Open();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "Field 'NAME' not found");
  }
  EXPECT_FALSE(DS.Active());
  // With the unmatched field gone the data set can be opened again, which shows that the failed
  // attempt did no lasting harm.
  delete Missing;
  DS.Open();
  delete Id;  // a field going away closes its data set
  EXPECT_FALSE(DS.Active());
  EXPECT_EQ(DS.Fields().Count(), 0);
}

// --- how rows keep their values -------------------------------------------

// A field that keeps any value as it is given, so that every variant type
// reaches the rows.
class TAnyField : public TField {
public:
  explicit TAnyField(TComponent* AOwner) : TField(AOwner, ftVariant, 0, 0) {}
  // Returns the value untouched, so its variant type is not changed to a field type on the way in.
  Variant Convert(const Variant& Value) const override { return Value; }

protected:
  bool KeepsValue(const Variant&) const override { return true; }
  Variant FromString(const String& Value) const override { return Variant(Value); }
};

// Delivers one row of the values it was made with, a column each.
class TOneRowSource : public TDataSet {
public:
  TOneRowSource(TComponent* AOwner, std::vector<Variant> Values) : TDataSet(AOwner), FValues(std::move(Values)) {}
  // Closed while the overrides of this class can still be called, as in the portion source.
  ~TOneRowSource() override { Close(); }

protected:
  void InternalInitFieldDefs() override {
    FieldDefs().Clear();
    // The names V0, V1 and so on are the link to the fields that the test creates, so both must be
    // numbered alike.
    for (size_t K = 0; K < FValues.size(); ++K) FieldDefs().Add("V" + IntToStr(Integer(K)), ftVariant);
  }
  void InternalOpen() override { AppendSourceRow(FValues); }

private:
  std::vector<Variant> FValues;
};

// Every kind of value, with texts on both sides of the length kept inside a
// value and of the longest length a kept text marks in one byte, and long
// texts of digits that do and do not print back from their number, comes
// back with its type and value from a row read from a source, a posted one
// and one edited without a change; a value read outlives the rows.
TEST(RowStorage, GivesBackEveryValueAsItWasStored) {
  // The order matters: the checks after Close use positions 10, the text of 300 characters, and
  // 23, the array. The smallest integer is written as a subtraction because its digits alone do
  // not fit an int before the minus sign is applied.
  const std::vector<Variant> Values = {
      Null(),
      Variant(Integer{-2147483647 - 1}),
      Variant(Int64{9223372036854775807}),
      Variant(true),
      Variant(false),
      Variant(0.1),
      VarFromDateTime(45000.25),
      Variant(""),
      Variant("12345678"),
      Variant("123456789"),
      Variant(String(300, 'x')),
      Variant(String(254, 'y')),
      Variant(String(255, 'z')),
      Variant("999999999999999999"),
      Variant("1000000000000000000"),
      Variant("0123456789"),
      Variant("12345678x"),
      Variant(std::int16_t{-7}),
      Variant(Byte{200}),
      Variant(Cardinal{4000000000u}),
      Variant(1.5f),
      VarAsType(Variant(12.3456), varCurrency),
      VarAsType(Variant("wide text, longer than eight"), varOleStr),
      VarArrayOf({1, "an element longer than eight", Null()}),
  };
  TComponent Form(nullptr);
  TOneRowSource DS(&Form, Values);
  std::vector<TField*> Fields;
  for (size_t K = 0; K < Values.size(); ++K) {
    Fields.push_back(new TAnyField(&Form));
    Fields.back()->SetFieldName("V" + IntToStr(Integer(K)));
    Fields.back()->SetDataSet(&DS);
  }
  // Compares the type apart from the value, since variants of different types can still compare
  // equal.
  auto ExpectValues = [&](const char* Row) {
    for (size_t K = 0; K < Values.size(); ++K) {
      Variant Read = Fields[K]->Value();
      EXPECT_EQ(Read.Type(), Values[K].Type()) << Row << ", value " << K;
      EXPECT_TRUE(Read == Values[K]) << Row << ", value " << K << ": " << VarToStr(Read);
    }
  };
  DS.Open();
  ExpectValues("read");
  // The second row takes the same values through the fields instead of from the source.
  DS.Append();
  for (size_t K = 0; K < Values.size(); ++K) Fields[K]->SetValue(Values[K]);
  DS.Post();
  ExpectValues("posted");
  // An edit without any change still takes the row through Post, which must not alter how a value
  // reads.
  DS.Edit();
  DS.Post();
  ExpectValues("edited");
  // Copied out before Close and compared after it, so a value that still pointed into the row
  // storage would be noticed.
  Variant LongText = Fields[10]->Value(), Array = Fields[23]->Value();
  DS.Close();
  EXPECT_TRUE(LongText == Values[10]);
  EXPECT_TRUE(Array == Values[23]);
}

}  // namespace
