/*
 * Checks how check fields are read, written and used in filters, first on an in-memory data set
 * and then on a clients query over a demo session. The first tests build a one-row set and post
 * each starting value through a helper, so a case begins from a known row in browse state. The
 * server tests compare up to three traces of a tick: the field itself, the marks table, and the
 * message boxes the host recorded. The last group reuses that query for guards that narrow its
 * filter to ticked rows and must put it back exactly once.
 */
#include "uCheckField.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ClientsQuery.h"
#include "ModuleUnitsTest.h"
#include "DemoSession.h"
#include "db/ClientDataSet.h"
#include "rtl/Exceptions.h"
#include "uComFunctions.h"
#include "uINIConfig.h"
#include "vcl/UIHost.h"

namespace {

const char* ServiceGuid = "A65BE366-01C4-4882-87AF-A68BB7F89F77";

// Catches only EAssertionFailed, so another kind of exception escapes and fails the test. The
// fallback text makes a missing assertion show up as a readable mismatch.
String AssertionText(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const EAssertionFailed& E) {
    return E.Text();
  }
  return "(no assertion)";
}

// One row with a check field of every kind.
std::unique_ptr<TClientDataSet> MakeChecks() {
  // With a null owner the unique_ptr alone is responsible for freeing the set.
  auto DS = std::make_unique<TClientDataSet>(nullptr);
  DS->SetName("Checks");
  DS->FieldDefs().Add("RS", ftString, 1);
  DS->FieldDefs().Add("RI", ftInteger);
  DS->FieldDefs().Add("RF", ftFloat);
  DS->FieldDefs().Add("RB", ftBoolean);
  DS->FieldDefs().Add("RD", ftDateTime);
  DS->CreateDataSet();
  // The row is posted without values, so its fields are null until a test stores something.
  DS->Append();
  DS->Post();
  return DS;
}

// Leaves the data set in browse state, so an edit seen afterwards was opened by the call under
// test and not by this preparation.
void Store(TField* Field, const Variant& Value) {
  Field->DataSet()->Edit();
  Field->SetValue(Value);
  Field->DataSet()->Post();
}

struct TValueCase {
  const char* Field;
  Variant Value;
  bool Ticked;
};

TEST(CheckField, ReadingTellsTickedRowsByFieldKind) {
  auto DS = MakeChecks();
  // Only the exact tick value counts: 2 and 1.4 are nonzero and still read as unticked, as does
  // null. A date field has no tick value, so 1.0 in it reads as false too.
  const TValueCase Cases[] = {
      {"RS", "+", true},   {"RS", "-", false},        {"RS", Null(), false},
      {"RI", 1, true},     {"RI", 0, false},          {"RI", 2, false},
      {"RF", 1.0, true},   {"RF", 1.4, false},        {"RF", 0.0, false},
      {"RB", true, true},  {"RB", false, false},      {"RD", 1.0, false},
  };
  for (const TValueCase& Case : Cases) {
    Store(DS->FieldByName(Case.Field), Case.Value);
    EXPECT_EQ(GetCheckFldValue(DS->FieldByName(Case.Field)), Case.Ticked)
        << Case.Field << " " << VarToStr(Case.Value);
  }
  EXPECT_EQ(AssertionText([] { GetCheckFldValue(nullptr); }), "TBaseForm.GetCheckFldValue: pFld=nil");
  EXPECT_EQ(AssertionText([] { SetCheckFldValue(nullptr, true); }),
            "TBaseForm.SetCheckFldValue: pFld=nil");
}

TEST(CheckField, ConditionsAndFiltersThatKeepTheTickedRows) {
  auto DS = MakeChecks();
  // The structure can only be extended while the set is closed. CreateDataSet then builds it anew
  // with the extra column and no rows, which is enough here because a condition depends on the
  // field's name and kind alone.
  DS->Close();
  DS->FieldDefs().Add("выбор", ftString, 1);
  DS->CreateDataSet();
  // The name comes out in upper case, Cyrillic included: "выбор" gives ВЫБОР='+'. A kind that
  // cannot hold a tick gives an empty condition instead of an error.
  const struct {
    const char* Field;
    const char* Condition;
  } Conditions[] = {{"RS", "RS='+'"}, {"RI", "RI=1"}, {"RF", "RF=1"}, {"RB", "RB=1"}, {"RD", ""},
                    {"выбор", "ВЫБОР='+'"}};
  for (const auto& Case : Conditions)
    EXPECT_EQ(CheckCondition(DS->FieldByName(Case.Field)), Case.Condition) << Case.Field;

  // AND binds tighter than OR, so a filter with an outer OR must be bracketed first: WHO=1 OR
  // IN_WORK=0 AND RCHECK='+' would let unticked rows with WHO=1 through. An OR already in brackets
  // or inside a quoted string needs no new brackets. A blank filter gives the bare condition,
  // while spaces around a real one are kept.
  const struct {
    const char* Filter;
    const char* Expected;
  } Filters[] = {
      {"", "RCHECK='+'"},
      {"   ", "RCHECK='+'"},
      {"NAME LIKE 'a%'", "NAME LIKE 'a%' AND RCHECK='+'"},
      {" WHO=1 ", " WHO=1  AND RCHECK='+'"},
      {"WHO=1 OR IN_WORK=0", "(WHO=1 OR IN_WORK=0) AND RCHECK='+'"},
      {"(WHO=1 OR IN_WORK=0) AND NAME='OR'", "(WHO=1 OR IN_WORK=0) AND NAME='OR' AND RCHECK='+'"},
  };
  for (const auto& Case : Filters)
    EXPECT_EQ(AddFilter(Case.Filter, "RCHECK='+'"), Case.Expected) << "\"" << Case.Filter << "\"";
}

TEST(CheckField, SettingATickWritesByFieldKindAndPostsOnlyItsOwnEdit) {
  auto DS = MakeChecks();
  // Besides plain changes, the rows cover a tick set to what it already is, and values that must
  // survive: ticking a float of 1.4 leaves 1.4, unticking it writes 0.0, and a date keeps its 2.0.
  const struct {
    const char* Field;
    Variant Before;
    bool Value;
    Variant After;
  } Cases[] = {
      {"RS", "-", true, "+"},      {"RS", "+", false, "-"},    {"RS", "+", true, "+"},
      {"RI", 0, true, 1},          {"RI", 1, false, 0},        {"RI", 1, true, 1},
      {"RF", 0.0, true, 1.0},      {"RF", 1.4, true, 1.4},     {"RF", 1.4, false, 0.0},
      {"RB", false, true, true},   {"RB", true, false, false}, {"RD", 2.0, true, 2.0},
  };
  for (const auto& Case : Cases) {
    TField* Field = DS->FieldByName(Case.Field);
    Store(Field, Case.Before);
    SetCheckFldValue(Field, Case.Value);
    EXPECT_EQ(Field->Value(), Case.After) << Case.Field << " " << VarToStr(Case.Before) << " " << Case.Value;
    // The call has to post the edit it opened itself, otherwise the row would stay in edit state.
    EXPECT_EQ(DS->State(), dsBrowse);
  }
  // Here the edit belongs to the caller, who may still change other fields or cancel, so the call
  // may write the value but not post it.
  DS->Edit();
  SetCheckFldValue(DS->FieldByName("RS"), true);
  EXPECT_EQ(DS->State(), dsEdit) << "the caller's edit stays open";
  EXPECT_EQ(DS->FieldByName("RS")->AsString(), "+");
}

// A console folder with its settings files and a recording UI host, and the
// service form's clients query on a copy of the demo database.
class CheckFieldOnServer : public ModuleUnitsTest {
protected:
  void SetUp() override {
    ModuleUnitsTest::SetUp();
    // The query is opened after the base fixture is up and freed before that goes down, so it
    // lives entirely inside it.
    Clients = MakeClients<TOraQuery>();
  }
  void TearDown() override {
    Clients.reset();
    ModuleUnitsTest::TearDown();
  }

  // The query class is a parameter so that a test can build a TSmartQuery that differs from the
  // normal query in nothing but its class.
  template <class TQuery>
  std::unique_ptr<TQuery> MakeClients() {
    auto Query = std::make_unique<TQuery>(nullptr);
    // The name is part of the data: marks are stored under name_query, and Marks looks for
    // 'OraQuery1'.
    Query->SetName("OraQuery1");
    Query->SetSession(&Db.Session);
    // With local updates Post changes only the client's copy, so a tick reaches the server only
    // through a separate call.
    Query->SetLocalUpdate(true);
    Query->SQL().SetText(ClientsQuerySql);
    SetClientsMacros(*Query, ServiceGuid);
    // Fetching everything at Open makes RecordCount cover the whole result, which the filter tests
    // rely on.
    Query->SetFetchAll(true);
    Query->Open();
    return Query;
  }

  TField* Check() const { return Clients->FieldByName("RCHECK"); }
  // The marks the server holds for the clients query: "<count>:<lowest row id>".
  String Marks() {
    const String Where = " FROM KMR.x$order_lines_report WHERE guid_service = '" + String(ServiceGuid) +
                         "' AND name_query = 'OraQuery1'";
    // MIN without a match would still return one row holding null; HAVING removes that row, and
    // the result is then "0:". With a single mark, as in "1:<id>", the text also pins which row
    // was marked.
    return Db.Scalar("SELECT COUNT(*)" + Where) + ":" + Db.Scalar("SELECT MIN(rowid_query)" + Where + " HAVING COUNT(*) > 0");
  }
  String Rowid() const { return Clients->FieldByName("ROWID_QUERY")->AsString(); }
  // The clients query read again from the server, on the same client.
  void Reopen() {
    // The id is read before Close, since a closed query has no current row. Opening again starts
    // at the first row, hence the Locate.
    Integer Id = Clients->FieldByName("ID")->AsInteger();
    Clients->Close();
    Clients->Open();
    ASSERT_TRUE(Clients->Locate("ID", Id, 0));
  }

  // Declared before the query, so it is destroyed after it: the query holds a pointer to this
  // session.
  TDemoSession Db;
  std::unique_ptr<TOraQuery> Clients;
};

TEST_F(CheckFieldOnServer, ATickGoesToTheMarksTableAndComesBackWithTheQuery) {
  // Working on the second row catches code that would mark the first row regardless of the cursor.
  Clients->Next();
  SetCheckFldValue(Check(), true);
  EXPECT_EQ(Check()->AsString(), "+");
  EXPECT_EQ(Clients->State(), dsBrowse);
  EXPECT_EQ(Marks(), "1:" + Rowid());
  // Closing drops the local edit, so a tick seen after this can only have come from the marks
  // table.
  Reopen();
  EXPECT_TRUE(GetCheckFldValue(Check()));

  SetCheckFldValue(Check(), false);
  EXPECT_EQ(Check()->AsString(), "-");
  EXPECT_EQ(Marks(), "0:");
  Reopen();
  EXPECT_FALSE(GetCheckFldValue(Check()));
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(CheckFieldOnServer, ARowTheTickTakesOutOfTheFilterIsTheOneMarked) {
  Clients->SetFilter("RCHECK='-'");
  Clients->SetFiltered(true);
  Clients->Next();
  // Remembered before the tick, because posting it moves the row out of the filter and the cursor
  // onto another one. A row id read after the post would mark that neighbour.
  const String Ticked = Rowid();
  SetCheckFldValue(Check(), true);
  EXPECT_NE(Rowid(), Ticked) << "the row left the filter";
  EXPECT_EQ(Marks(), "1:" + Ticked);
}

TEST_F(CheckFieldOnServer, AnUnchangedTickWritesNothingLocallyOrOnTheServer) {
  Integer Posts = 0;
  // Counts local posts, since a post that writes the same value again would leave no trace in the
  // field or in the marks.
  struct TCounter {
    Integer& Count;
    void Posted(TDataSet*) { ++Count; }
  } Counter{Posts};
  Clients->AfterPost = MakeEvent<&TCounter::Posted>(&Counter);
  SetCheckFldValue(Check(), false);
  // A mark the server holds that the client does not show: a call would drop it.
  Db.Exec("INSERT INTO KMR.x$order_lines_report VALUES ('" + String(ServiceGuid) + "', 'OraQuery1', '" +
          Rowid() + "')");
  SetCheckFldValue(Check(), false);
  EXPECT_EQ(Posts, 0);
  EXPECT_EQ(Marks(), "1:" + Rowid());
}

TEST_F(CheckFieldOnServer, WithStoreSelectOffATickStaysOnTheClient) {
  // The query is already open when the setting changes, so the switch has to take effect on the
  // next tick without reopening anything.
  WriteFile("Settings.ini", "[COM_SETTINGS]\nStoreSelect=0\n");
  EXPECT_FALSE(GetStoreSelect());
  SetCheckFldValue(Check(), true);
  EXPECT_EQ(Check()->AsString(), "+");
  EXPECT_EQ(Marks(), "0:");
}

TEST_F(CheckFieldOnServer, OnlyOracleQueriesWithARowIdAndTheServiceMacroAreMarkedOnTheServer) {
  EXPECT_TRUE(GetStoreSelect());
  // Each source below misses one condition for server marks: this one is no Oracle query, the next
  // has no ROWID_QUERY column, the third has no guid_service macro, and the last is of another
  // query class.
  auto Local = MakeChecks();
  auto NoRowid = std::make_unique<TOraQuery>(nullptr);
  NoRowid->SetSession(&Db.Session);
  NoRowid->SQL().SetText("SELECT '-' AS rcheck, &guid_service AS g FROM DUAL");
  NoRowid->MacroByName("guid_service")->SetAsString(ServiceGuid);
  NoRowid->SetLocalUpdate(true);
  NoRowid->Open();
  auto NoMacro = std::make_unique<TOraQuery>(nullptr);
  NoMacro->SetSession(&Db.Session);
  NoMacro->SQL().SetText("SELECT '-' AS rcheck, rowid_query FROM KMR.v_kmrclient");
  NoMacro->SetLocalUpdate(true);
  NoMacro->Open();
  auto Smart = MakeClients<TSmartQuery>();

  const struct {
    const char* What;
    TField* Field;
  } Cases[] = {
      {"client data set", Local->FieldByName("RS")},
      {"no ROWID_QUERY", NoRowid->FieldByName("RCHECK")},
      {"no GUID_SERVICE", NoMacro->FieldByName("RCHECK")},
      {"smart query", Smart->FieldByName("RCHECK")},
  };
  for (const auto& Case : Cases) {
    EXPECT_FALSE(CanStoreSelect(Case.Field->DataSet())) << Case.What;
    SetCheckFldValue(Case.Field, true);
    EXPECT_EQ(Case.Field->AsString(), "+") << Case.What;
    // Having nothing to store counts as success, so the caller does not treat a purely local tick
    // as refused.
    EXPECT_TRUE(Set_ORDER_LINES_REPORT(Case.Field->DataSet(), true)) << Case.What;
  }
  // The counterpart: the normal query passes the same check, so the refusals above come from what
  // each source lacks.
  EXPECT_TRUE(CanStoreSelect(Clients.get()));
  // Counts the whole table, not just this service and query, so a mark written under another name
  // would be noticed too.
  EXPECT_EQ(Db.Scalar("SELECT COUNT(*) FROM KMR.x$order_lines_report"), "0");
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(CheckFieldOnServer, ARefusedMarkIsShownAndTheRowShowsWhatTheServerHolds) {
  // Without its entry in this table the demo database refuses the insert routine, which makes the
  // server step fail after the tick was requested.
  Db.Exec("DELETE FROM KMR.ORA_ROUTINES WHERE ROUTINE_NAME = 'INS_ORDER_LINES_REPORT'");
  SetCheckFldValue(Check(), true);

  ASSERT_EQ(Host.Calls().size(), 1u);
  const String& Text = Host.Calls()[0].Text;
  // Only the fixed start and end of the message are compared; the error text between them comes
  // from the database.
  const String Head = "uComFunctions.Set_ORDER_LINES_REPORT: Error execution TEMP_SELECT_PACK."
                      "INS_ORDER_LINES_REPORT:\r\n";
  const String Tail = "\r\n\"Settings.ini\": [COM_SETTINGS] StoreSelect=1";
  EXPECT_EQ(Text.substr(0, Head.size()), Head);
  // Requires some error text in the middle and also keeps the subtraction below from wrapping
  // around.
  ASSERT_GT(Text.size(), Head.size() + Tail.size());
  EXPECT_EQ(Text.substr(Text.size() - Tail.size()), Tail);
  EXPECT_EQ(Host.Calls()[0].Caption, "Error");
  EXPECT_EQ(IconName(Host.Calls()[0].Flags), "information");

  EXPECT_EQ(Check()->AsString(), "-") << "the row shows what the server holds";
  EXPECT_EQ(Clients->State(), dsBrowse);
  EXPECT_EQ(Marks(), "0:");
}

// ---- filter guards ----

class FilterGuards : public CheckFieldOnServer {
protected:
  void SetFilter(const String& Filter, bool Filtered) {
    Clients->SetFilter(Filter);
    Clients->SetFiltered(Filtered);
  }
  // Ticks the clients of the given ids on the client only.
  void Tick(std::initializer_list<Integer> Ids) {
    for (Integer Id : Ids) {
      ASSERT_TRUE(Clients->Locate("ID", Id, 0));
      Clients->Edit();
      // Writes the field directly instead of calling SetCheckFldValue, which would also store a
      // mark on the server.
      Check()->SetAsString("+");
      Clients->Post();
    }
  }
};

TEST_F(FilterGuards, TheCheckGuardNarrowsToTickedRowsAndRestoresTheFilterAsItWas) {
  const Integer All = Clients->RecordCount();
  // Three rows get ticked, so there must be more than three for the narrowing to be visible.
  ASSERT_GT(All, 3);
  Tick({101, 102, 103});
  // A filter that is switched off must not take part: "ID <= 102" leaves 2 of the ticked rows 101
  // to 103 when on, but all 3 when off. Its text still has to come back afterwards, together with
  // the off state.
  const struct {
    const char* Filter;
    bool Filtered;
    const char* Applied;
    Integer Rows;
  } Cases[] = {
      {"name like 'a%'", true, "name like 'a%' AND RCHECK='+'", 0},
      {"ID <= 102", true, "ID <= 102 AND RCHECK='+'", 2},
      {"ID <= 102", false, "RCHECK='+'", 3},
      {"", false, "RCHECK='+'", 3},
  };
  for (const auto& Case : Cases) {
    SetFilter(Case.Filter, Case.Filtered);
    const Integer Before = Clients->RecordCount();
    TRcheckFiltrate Guard(Clients.get(), Check());
    Guard.Apply();
    EXPECT_EQ(Clients->Filter(), Case.Applied) << Case.Filter;
    EXPECT_TRUE(Clients->Filtered());
    EXPECT_EQ(Clients->RecordCount(), Case.Rows) << Case.Filter;
    Guard.Restore();
    EXPECT_EQ(Clients->Filter(), Case.Filter) << "restored as the operator wrote it";
    EXPECT_EQ(Clients->Filtered(), Case.Filtered) << Case.Filter;
    EXPECT_EQ(Clients->RecordCount(), Before) << Case.Filter;
  }
  EXPECT_EQ(Clients->RecordCount(), All);
}

TEST_F(FilterGuards, AFilterThatKeepsTheTickedRowsAlreadyIsLeftAsItIs) {
  // The filter stays untouched when the tick condition is one of its outer AND terms, whatever the
  // case, spacing or brackets. It does not count inside an OR, with '-' as the value, or as text
  // within a quoted name, where '' stands for one quote.
  const struct {
    const char* Filter;
    const char* Applied;
  } Cases[] = {
      {"RCHECK='+'", "RCHECK='+'"},
      {"rcheck = '+' and WHO=1", "rcheck = '+' and WHO=1"},
      {"WHO=1 AND (RCHECK='+') AND IN_WORK=1", "WHO=1 AND (RCHECK='+') AND IN_WORK=1"},
      {"(RCHECK='-')", "(RCHECK='-') AND RCHECK='+'"},
      {"(RCHECK='+') OR (WHO=1)", "((RCHECK='+') OR (WHO=1)) AND RCHECK='+'"},
      {"NAME='RCHECK=''+'''", "NAME='RCHECK=''+''' AND RCHECK='+'"},
  };
  for (const auto& Case : Cases) {
    SetFilter(Case.Filter, true);
    TRcheckFiltrate Guard(Clients.get(), Check());
    Guard.Apply();
    EXPECT_EQ(Clients->Filter(), Case.Applied);
    // The guard reports a change only where the text really differs, so it is false for the first
    // three rows.
    EXPECT_EQ(Guard.IsChanged(), Case.Filter != String(Case.Applied)) << Case.Filter;
  }
}

TEST_F(FilterGuards, FreeingAGuardRestoresOnlyWhatItChangedItself) {
  SetFilter("WHO=1", true);
  {
    // The inner block ends the guard's life, so its destructor does the restoring without a call
    // to Restore.
    TRcheckFiltrate Guard(Clients.get(), Check());
    Guard.Apply();
  }
  EXPECT_EQ(Clients->Filter(), "WHO=1");

  {
    TRcheckFiltrate Guard(Clients.get(), Check());
    Guard.Apply();
    SetFilter("WHO=0", true);  // the operator's own change
    // The filter is no longer the one Apply set, so the destructor must leave the newer one alone
    // instead of bringing back WHO=1.
    EXPECT_TRUE(Guard.IsChangedOutside());
  }
  EXPECT_EQ(Clients->Filter(), "WHO=0");

  {
    TRcheckFiltrate Guard(Clients.get(), Check());
    Guard.Apply();
    Guard.Restore();
    // Set after Restore: a destructor that restored a second time would overwrite it with WHO=1.
    SetFilter("IN_WORK=1", false);
  }
  EXPECT_EQ(Clients->Filter(), "IN_WORK=1") << "restored once only";

  // The plain guard of the pipeline: a snapshot taken after the check guard.
  SetFilter("WHO=1", true);
  TRcheckFiltrate CheckGuard(Clients.get(), Check());
  CheckGuard.Apply();
  {
    // This guard changes nothing, so its end must not disturb the filter that CheckGuard, still
    // alive, has applied.
    TDSFiltrate Plain(Clients.get());
    EXPECT_EQ(Plain.Condition(), "");
    EXPECT_FALSE(Plain.IsChanged());
  }
  EXPECT_EQ(Clients->Filter(), "WHO=1 AND RCHECK='+'");
}

TEST_F(FilterGuards, ProgrammingErrorsStopWithTheirAssertions) {
  auto Other = MakeChecks();
  EXPECT_EQ(AssertionText([] { TDSFiltrate Guard(nullptr); }),
            "uComFunctions.TDSFiltrate.Create: ADataset = nil");
  EXPECT_EQ(AssertionText([&] { TRcheckFiltrate Guard(Clients.get(), nullptr); }),
            "uComFunctions.TRcheckFilter.Create: ARcheckField = nil");
  // A field of another data set would give a condition on a column the filtered set may not have,
  // so the constructor refuses it.
  EXPECT_EQ(AssertionText([&] { TRcheckFiltrate Guard(Clients.get(), Other->FieldByName("RS")); }),
            "uComFunctions.TRcheckFilter.Create: ARcheckField.DataSet <> ADataset");
  EXPECT_EQ(AssertionText([] { CheckCondition(nullptr); }), "uComFunctions.CheckCondition: Field = nil");
}

}  // namespace
