/*
 * Drives TOraDataSet through its life: text with macros and parameters, prepare, open, fetch,
 * local edits, filter, refresh and close. A test sets the SQL first, since the text creates the
 * macro and parameter objects, then gives them values and opens or executes. Changing the text, a
 * macro or the connection takes the data set back to closed and unprepared. The data sets work on
 * the test session's client data, whose IDs and row counts the expectations rely on.
 */
#include "oda/OraDataSet.h"

#include <gtest/gtest.h>

#include <cstring>

#include "OraTestSession.h"
#include "oda/OraError.h"
#include "vcl/Forms.h"

namespace {

// Names after & are macros, replaced as text before the statement is sent; :WHO is a parameter and
// stays in the SQL as a bind.
const char* ClientsByKind = "SELECT ID, NAME, WHO FROM &shema.V_KMRCLIENT\r\nWHERE WHO = :WHO\r\n&ORDER &FIELD";

class OraDataSetTest : public testing::Test {
protected:
  // A data set on the test session named Name with the SQL lines Sql.
  std::unique_ptr<TOraDataSet> Make(const String& Sql, const String& Name = "Q1") {
    auto DS = std::make_unique<TOraDataSet>(nullptr);
    DS->SetName(Name);
    DS->SetSession(&Db.Session);
    DS->SQL().SetText(Sql);
    return DS;
  }
  // The macros and the parameter can be looked up straight after Make, because setting the text
  // has already built both lists.
  std::unique_ptr<TOraDataSet> ClientsOfKind(Integer Who) {
    auto DS = Make(ClientsByKind);
    DS->MacroByName("shema")->SetValue("KMR");
    DS->MacroByName("ORDER")->SetValue("ORDER BY");
    DS->MacroByName("FIELD")->SetValue("ID");
    DS->ParamByName("WHO")->SetAsInteger(Who);
    return DS;
  }

  // The fixture outlives the locals of a test body, so data sets made there are destroyed before
  // the session they point to.
  TOraTestSession Db;
};

// Walks from the first row, whatever the current position was, and leaves the data set at its end.
// It also reads any portions not fetched yet.
String Ids(TDataSet& DS) {
  String Text;
  for (DS.First(); !DS.Eof(); DS.Next()) Text += (Text.empty() ? "" : ",") + DS.FieldByName("ID")->AsString();
  return Text;
}

TEST_F(OraDataSetTest, TheTextWithItsMacrosAndParametersGivesTheRows) {
  auto DS = ClientsOfKind(0);
  // The macros are replaced while :WHO stays, and the text ends in a line break because it is
  // assembled from lines.
  EXPECT_EQ(DS->FinalSQL(), "SELECT ID, NAME, WHO FROM KMR.V_KMRCLIENT\r\nWHERE WHO = :WHO\r\nORDER BY ID\r\n");
  DS->Open();
  EXPECT_TRUE(DS->Prepared());
  EXPECT_EQ(Ids(*DS), "201,202,203,204,205,206,207,208,209");
  EXPECT_EQ(DS->FieldByName("ID")->DataType(), ftFloat);
  EXPECT_EQ(DS->FieldByName("WHO")->DataType(), ftInteger);
  EXPECT_EQ(DS->FieldByName("NAME")->Size(), 40);

  // A macro value is part of the statement text, so a new one makes both the prepared statement
  // and the open rows stale.
  DS->MacroByName("FIELD")->SetValue("ID DESC");
  EXPECT_FALSE(DS->Active());
  EXPECT_FALSE(DS->Prepared());
  DS->ParamByName("WHO")->SetAsInteger(1);
  DS->Open();
  // Sorted by ID DESC, the highest ID of the other kind comes first.
  EXPECT_EQ(DS->FieldByName("ID")->AsInteger(), 115);

  // An inactive macro puts in nothing: no ORDER BY, no sort field.
  DS->MacroByName("ORDER")->SetActive(false);
  DS->MacroByName("FIELD")->SetActive(false);
  // The blank between &ORDER and &FIELD belongs to the text itself and remains as the last line.
  EXPECT_EQ(DS->FinalSQL(), "SELECT ID, NAME, WHO FROM KMR.V_KMRCLIENT\r\nWHERE WHO = :WHO\r\n \r\n");
}

TEST_F(OraDataSetTest, ChangingTheTextClosesUnpreparesAndRebuildsMacrosAndParameters) {
  auto DS = ClientsOfKind(0);
  DS->Open();
  // The pointers are kept to check below that the same objects survive a change of text, so code
  // holding them stays valid.
  TMacro* Shema = DS->FindMacro("SHEMA");
  TOraParam* Who = DS->FindParam("who");

  DS->SQL().SetText(DS->SQL().Text());  // the same text changes nothing
  EXPECT_TRUE(DS->Active());

  // Index 2 is the third line, the one with the sort macros; the first two lines stay.
  DS->SQL().SetStrings(2, "AND IN_WORK = :IN_WORK");  // drops &ORDER &FIELD
  EXPECT_FALSE(DS->Active());
  EXPECT_FALSE(DS->Prepared());
  ASSERT_EQ(DS->Macros().Count(), 1);
  EXPECT_EQ(DS->FindMacro("shema"), Shema);
  EXPECT_EQ(Shema->Value(), "KMR");
  ASSERT_EQ(DS->Params().Count(), 2);
  // WHO is still in the text and keeps its object and its value 0, so just IN_WORK needs a value
  // before opening.
  EXPECT_EQ(DS->Params()[0], Who);
  EXPECT_EQ(Who->AsInteger(), 0);
  EXPECT_EQ(DS->Params()[1]->Name(), "IN_WORK");
  DS->Params()[1]->SetAsInteger(0);
  DS->Open();
  EXPECT_EQ(Ids(*DS), "207,209");
}

TEST_F(OraDataSetTest, RowsAreReadInPortionsUnlessAllAreWanted) {
  auto DS = Make("SELECT ID FROM KMR.V_KMRCLIENT ORDER BY ID");
  Integer Fetches = 0;
  struct TCounter {
    Integer* Count;
    void Fetched(TDataSet*) { ++*Count; }
  } Counter{&Fetches};
  DS->AfterFetch = MakeEvent<&TCounter::Fetched>(&Counter);
  DS->SetFetchRows(10);
  DS->Open();
  EXPECT_EQ(DS->RecordCount(), 10);
  // Row 1 plus 10 is row 11, past the ten rows read so far, so a second portion is fetched and the
  // count becomes 20.
  DS->MoveBy(10);
  EXPECT_EQ(DS->RecordCount(), 20);
  // Two portions are in by now, but the event has fired once.
  EXPECT_EQ(Fetches, 1);
  // The last row is known only after the rest is read: 20 rows become 24.
  DS->Last();
  EXPECT_EQ(DS->RecordCount(), 24);
  EXPECT_EQ(DS->FieldByName("ID")->AsInteger(), 209);

  DS->Close();
  // With this set, Open reads to the end at once and FetchRows no longer limits the count.
  DS->SetFetchAll(true);
  DS->Open();
  EXPECT_EQ(DS->RecordCount(), 24);
}

// Records AfterExecute with the ID the data set shows at that moment, and
// AfterOpen, in firing order.
struct TExecuteLog {
  String Text;
  void Executed(TObject* Sender, bool Result) {
    // The cast relies on the sender being a data set, which holds because the tests attach this
    // handler to nothing else.
    auto* DS = static_cast<TDataSet*>(Sender);
    // A block without rows leaves the data set inactive, and reading a field would then fail, so a
    // dash stands in.
    String Id = DS->Active() ? DS->FieldByName("ID")->AsString() : "-";
    Text += " Execute(" + Id + (Result ? ")" : ",failed)");
  }
  void Opened(TDataSet*) { Text += " Open"; }
};

TEST_F(OraDataSetTest, AfterExecuteFiresOnceTheRowsAreInPlace) {
  auto DS = ClientsOfKind(1);
  TExecuteLog Log;
  DS->AfterExecute = MakeEvent<&TExecuteLog::Executed>(&Log);
  DS->AfterOpen = MakeEvent<&TExecuteLog::Opened>(&Log);
  DS->Open();
  DS->Next();
  DS->Refresh();
  // Open reports row 101 before AfterOpen fires. Next moves to 102 and Refresh executes again with
  // the position already restored, so it reports 102 and no second Open.
  EXPECT_EQ(Log.Text, " Execute(101) Open Execute(102)");

  auto Block = Make("begin KMR.TEMPORARY_TABLES_PACK.CLEAR_X$TEMP_ID('T'); end;");
  Block->AfterExecute = MakeEvent<&TExecuteLog::Executed>(&Log);
  Log.Text.clear();
  Block->Execute();
  EXPECT_EQ(Log.Text, " Execute(-)");
}

// Writes each parameter as name:type:direction=value, so one comparison covers what the routine
// declared and what the run left behind.
String Describe(const TOraParams& Params) {
  String Text;
  for (Integer I = 0; I < Params.Count(); ++I) {
    const TOraParam* P = Params[I];
    const char* Dir = P->ParamType() == TOraParamDirection::Input ? "in" : P->ParamType() == TOraParamDirection::Output ? "out" : "inout";
    Text += (I ? " " : "") + P->Name() + ":" + FieldTypeName(P->DataType()) + ":" + Dir + "=" + VarToStr(P->Value());
  }
  return Text;
}

TEST_F(OraDataSetTest, AnonymousBlocksRunWithInAndOutParameters) {
  // The aliases in the body's SELECT hand back the OUT arguments. LENGTH counts characters, so
  // three Cyrillic letters give 3, and the IN OUT name "x" comes back as "X!".
  Db.Exec(
      "INSERT INTO KMR.ORA_ROUTINES (PACKAGE_NAME, ROUTINE_NAME, KIND, PARAMS, BODY) VALUES "
      "('TEST_PACK', 'MEASURE', 'PROCEDURE', 'P_TEXT IN VARCHAR2, P_LEN OUT NUMBER, P_NAME IN OUT VARCHAR2', "
      "'SELECT LENGTH(:P_TEXT) AS P_LEN, UPPER(:P_NAME) || ''!'' AS P_NAME')");
  struct TCase {
    const char* Block;
    std::vector<Variant> Inputs;  // in parameter order
    const char* After;
  } Cases[] = {
      {"begin KMR.TEMPORARY_TABLES_PACK.INS_X$TEMP_ID(:P_TYPE, :P_ID); end;",
       {"REP_KESTRAM_CLIENT", 7}, "P_TYPE:String:in=REP_KESTRAM_CLIENT P_ID:Float:in=7"},
      {"begin\r\n:RESULT := KMR.GET_USER;\r\nend;", {Null()}, "RESULT:String:out=Смирнова Ольга Викторовна"},
      {"BEGIN :r := kmr.MENUPACK.GET_ACTIVE_RIGHTS_REP(:id); END;", {Null(), "nope"}, "r:Float:out=0 id:String:in=nope"},
      {"begin KMR.TEST_PACK.MEASURE(:T, :L, :N); end;", {"абв", Null(), "x"},
       "T:String:in=абв L:Float:out=3 N:String:inout=X!"},
  };
  for (const TCase& C : Cases) {
    auto DS = Make(C.Block);
    EXPECT_TRUE(DS->IsPLSQL());
    DS->Prepare();
    // Stops the test before the loop below could index past the parameter list. Output parameters
    // count too, which is why the cases hold Null() in their places.
    ASSERT_EQ(DS->Params().Count(), Integer(C.Inputs.size())) << C.Block;
    for (size_t I = 0; I < C.Inputs.size(); ++I) DS->Params()[Integer(I)]->SetValue(C.Inputs[I]);
    DS->Execute();
    EXPECT_EQ(Describe(DS->Params()), C.After) << C.Block;
  }
  // Confirms that the first block changed the table, beyond leaving its parameters intact.
  EXPECT_EQ(Db.Scalar("SELECT COUNT(*) FROM KMR.X$TEMP_ID WHERE TYPE = 'REP_KESTRAM_CLIENT' AND ID = 7"), Variant(1));
}

TEST_F(OraDataSetTest, ACursorParameterMakesTheBlockADataSet) {
  Db.Exec("INSERT INTO KMR.x$order_lines_report VALUES ('G1', 'oqGroup', 'r1'), ('G1', 'OraQuery1', 'r2'), "
          "('G2', 'Other', 'r3')");
  auto DS = Make("begin\r\n:RESULT := KMR.TEMP_SELECT_PACK.GET_RCHECK_QUERYLIST(:PGUID_SERVICE);\r\nend;");
  // Preparing is enough to learn that RESULT is a cursor going out; the block has not run yet.
  DS->Prepare();
  EXPECT_EQ(DS->ParamByName("RESULT")->DataType(), ftCursor);
  EXPECT_EQ(DS->ParamByName("RESULT")->ParamType(), TOraParamDirection::Output);
  DS->ParamByName("PGUID_SERVICE")->SetAsString("G1");
  // A persistent field joins the cursor's column of its name.
  TStringField NameQuery(nullptr);
  NameQuery.SetFieldName("NAME_QUERY");
  NameQuery.SetSize(50);
  NameQuery.SetRequired(true);
  NameQuery.SetDataSet(DS.get());
  DS->Open();
  // The count of 1 shows that no second field was created for the column NAME_QUERY.
  EXPECT_EQ(DS->Fields().Count(), 1);
  EXPECT_EQ(DS->Fields()[0], &NameQuery);
  String Names;
  for (; !DS->Eof(); DS->Next()) Names += DS->FieldByName("name_query")->AsString() + ";";
  // The mark of G2 is left out. Upper case sorts before lower case here, so OraQuery1 comes before
  // oqGroup although it was inserted after it.
  EXPECT_EQ(Names, "OraQuery1;oqGroup;");
  // The loop above ended past the last row, so Locate has to search from the start, and the option
  // lets the upper-case text match.
  EXPECT_TRUE(DS->Locate("NAME_QUERY", Variant("ORAQUERY1"), loCaseInsensitive));

  // A block that gives no cursor has no rows to open.
  auto Plain = Make("begin null; end;");
  try {
    Plain->Open();
    FAIL() << "opened";
  } catch (const EOraError& E) {
    EXPECT_EQ(E.Message(), "Q1: the statement gives no rows: it is no SELECT and returns no cursor");
  }
  EXPECT_FALSE(Plain->Active());
}

// The tick column of a query: written and posted, it stays in the data set;
// the marks on the server are only ever written by their own procedures.
TEST_F(OraDataSetTest, LocalUpdatesStayLocal) {
  auto DS = Make("SELECT DECODE(x.guid_service, NULL, '-', '+') AS rcheck, v.ID FROM KMR.v_kmrclient v, "
                 "KMR.x$order_lines_report x WHERE 'G' = x.guid_service(+) AND 'OraQuery1' = x.name_query(+) "
                 "AND v.rowid_query = x.rowid_query(+) ORDER BY ID");
  DS->SetLocalUpdate(true);
  DS->Open();
  // The field object is fetched once and used after Refresh as well; it reads whatever row is
  // current.
  TField* Check = DS->FieldByName("RCHECK");
  DS->Edit();
  Check->SetAsString("+");
  DS->Post();
  // Leaving the row and coming back shows that the tick was stored with the row and not just in
  // the edit buffer.
  DS->Next();
  DS->Prior();
  EXPECT_EQ(Check->AsString(), "+");
  DS->Delete();
  // Deleting the first row, 101, makes the next one current.
  EXPECT_EQ(DS->FieldByName("ID")->AsInteger(), 102);
  EXPECT_EQ(Db.Scalar("SELECT COUNT(*) FROM KMR.x$order_lines_report"), Variant(0));
  DS->Refresh();
  // Refresh reads from the server again, so the deleted row returns and the local tick is lost.
  EXPECT_EQ(DS->RecordCount(), 24);
  EXPECT_EQ(Check->AsString(), "-");

  // Without local updates nothing may be posted, since nothing would be written.
  DS->SetLocalUpdate(false);
  DS->Edit();
  Check->SetAsString("+");
  EXPECT_THROW(DS->Post(), EDatabaseError);
  // A refused Post keeps the edit open with its values, so Cancel is needed before the row can be
  // left.
  EXPECT_EQ(DS->State(), dsEdit);
  DS->Cancel();
  EXPECT_THROW(DS->Delete(), EDatabaseError);
  EXPECT_EQ(DS->RecordCount(), 24);
}

TEST_F(OraDataSetTest, ServerErrorsNameTheComponent) {
  struct TCase {
    const char* Sql;
    const char* Message;
  } Cases[] = {
      {"SELECT * FROM KMR.NO_SUCH_VIEW", "OraQuery1: no such table: KMR.NO_SUCH_VIEW"},
      {"begin KMR.NO_PACK.NO_PROC(:A); end;", "OraQuery1: the routine KMR.NO_PACK.NO_PROC is not declared"},
      {"SELECT ROWNUM FROM DUAL", "OraQuery1: "},
      {"", "OraQuery1: the SQL text is empty"},
  };
  for (const TCase& C : Cases) {
    auto DS = Make(C.Sql, "OraQuery1");
    try {
      DS->Open();
      ADD_FAILURE() << "opened " << C.Sql;
    } catch (const EOraError& E) {
      // Compares just the beginning of the message. For the ROWNUM case that means the component
      // name alone, and the rest is free.
      EXPECT_EQ(E.Message().substr(0, strlen(C.Message)), C.Message) << E.Message();
    }
    EXPECT_FALSE(DS->Active());
    EXPECT_FALSE(DS->Prepared());
  }
  EXPECT_EQ(Screen->Cursor(), crDefault);  // the wait cursor goes with the call
}

TEST_F(OraDataSetTest, FilterSQLNarrowsTheRowsOnTheServer) {
  // WHO and IN_WORK are not in the select list, so the filter cannot work on the fetched rows and
  // must become part of the query.
  auto DS = Make("SELECT v.ID FROM KMR.v_kmrclient v, KMR.x$order_lines_report x "
                 "WHERE 'G' = x.guid_service(+) AND v.rowid_query = x.rowid_query(+) ORDER BY ID");
  // RecordCount gives the rows read so far; reading all of them makes it the total checked below.
  DS->SetFetchAll(true);
  DS->Open();
  DS->SetFilterSQL("WHO = 0 AND IN_WORK = 0");
  // Setting the filter on an open data set runs the query again and leaves it open.
  EXPECT_TRUE(DS->Active());
  EXPECT_EQ(Ids(*DS), "207,209");
  // A condition that is true for each row, in mixed case and without blanks, must still parse and
  // bring back all 24 rows.
  DS->SetFilterSQL("((1=1)aNd(1=1))");
  EXPECT_EQ(DS->RecordCount(), 24);
}

TEST_F(OraDataSetTest, DataSetsWithoutASessionUseTheDefaultOne) {
  auto DS = std::make_unique<TOraDataSet>(nullptr);
  DS->SetName("Q2");
  DS->SQL().Add("SELECT COUNT(*) AS N FROM KMR.V_GROUP");
  try {
    DS->Open();
    FAIL() << "opened";
  } catch (const EOraError& E) {
    EXPECT_EQ(E.Message(), "Q2: no session is set and there is no default session");
  }
  // Own has its session set, so it must stay on that one when a default session appears below.
  auto Own = Make("SELECT 1 AS N FROM DUAL", "Q1");
  {
    // Declared in an inner scope so that the session is destroyed while DS still exists.
    TOraTestSession Default;
    SetDefSession(&Default.Session);
    DS->Open();
    EXPECT_EQ(DS->FieldByName("N")->AsInteger(), 6);
    ASSERT_EQ(Default.Session.DataSetCount(), 1);
    // Opening without a session of its own registers the data set with the default one.
    EXPECT_EQ(Default.Session.DataSets(0), DS.get());
    ASSERT_EQ(Db.Session.DataSetCount(), 1);
    EXPECT_EQ(Db.Session.DataSets(0), Own.get());
  }
  // The default session went away: the data set was closed before it.
  EXPECT_EQ(DefSession(), nullptr);
  EXPECT_FALSE(DS->Active());
  EXPECT_FALSE(DS->Prepared());
}

TEST_F(OraDataSetTest, DisconnectingClosesTheDataSetsAndTheyConnectAgainWhenUsed) {
  auto DS = ClientsOfKind(1);
  // A portion of 2 leaves rows unread, so Disconnect meets a cursor that is still in use.
  DS->SetFetchRows(2);
  DS->Open();
  Db.Session.Disconnect();
  EXPECT_FALSE(DS->Active());
  EXPECT_FALSE(DS->Prepared());
  Integer Connects = 0;
  struct TCounter {
    Integer* Count;
    void Connecting(TObject*) { ++*Count; }
  } Counter{&Connects};
  // Attached after the first connection was made, so it counts just the reconnect caused by the
  // next Open.
  Db.Session.BeforeConnect = MakeEvent<&TCounter::Connecting>(&Counter);
  DS->Open();  // connects again
  EXPECT_EQ(Connects, 1);
  EXPECT_EQ(DS->FieldByName("ID")->AsInteger(), 101);
  DS->Refresh();
  // Refresh works on the connection that Open brought back and makes no new one.
  EXPECT_EQ(Connects, 1);
}

}  // namespace
