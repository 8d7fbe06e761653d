/*
 * Opens query components on a temporary copy of the demo database and compares their rows, fields
 * and column definitions with fixed expectations. Make turns SQL lines into a query on the
 * fixture's session with its macros filled, Mark writes the tick rows that the outer joins pick
 * up, and Rows flattens a result into one string to compare. Each fixture test has its own
 * database copy, so what one test writes does not reach another.
 */
#include "oda/OraQuery.h"

#include <gtest/gtest.h>

#include "OraTestSession.h"
#include "oda/OraError.h"
#include "oda/OraStoredProc.h"

namespace {

const char* ServiceGuid = "A65BE366-01C4-4882-87AF-A68BB7F89F77";

// The service form's three queries, line by line as the form holds them.
const TStringArray ClientsSql = {
    "SELECT DECODE(x.guid_service, NULL, '-', '+') AS rcheck,",
    "v.*",
    "FROM   &shema.v_kmrclient v,",
    "&shema.x$order_lines_report x",
    "WHERE  &guid_service = x.guid_service(+)",
    "AND    &name_query = x.name_query(+)",
    "AND    v.rowid_query = x.rowid_query(+)",
    "&ORDER &field"};
// Every condition on x carries (+), so a group without a mark stays in the result with
// x.guid_service NULL, which DECODE turns into '-'. Macro names ignore case: one lookup fills both
// &FIELD here and &field above.
const TStringArray GroupsSql = {
    "SELECT DECODE(x.guid_service, NULL, '-', '+') AS rcheck,",
    "v.*",
    "FROM   &shema.v_group              v,",
    "&shema.x$order_lines_report x",
    "WHERE  &guid_service = x.guid_service(+)",
    "AND    &name_query = x.name_query(+)",
    "AND    v.rowid_query = x.rowid_query(+)",
    "&ORDER &FIELD"};
const TStringArray MembersSql = {
    "SELECT id,", "who,", "id_group,", "in_work,", "NAME,", "pasport,", "adress,", "dogovor,", "inn,", "kpp,",
    "okpo,", "name_for_report,", "e_mail,", "'+' AS rcheck,", "0 AS predcheck,", "clienttype,", "rowid_query,",
    "'' AS contact_face,", "cl.real_address,", "cl.block_day,", "cl.block_month,", "cl.sign_person",
    "FROM   &shema.v_grpclient cl", "&ORDER &FIELD"};

class OraQueryTest : public testing::Test {
protected:
  // A query as the form sets it up: the schema raw, the service and the
  // query's own name as text values, the stored sort order.
  std::unique_ptr<TOraQuery> Make(const String& Name, const TStringArray& Lines, const String& Order) {
    auto Q = std::make_unique<TOraQuery>(nullptr);
    Q->SetName(Name);
    Q->SetSession(&Db.Session);
    for (const String& Line : Lines) Q->SQL().Add(Line);
    // Macros come from the text, so the lines are added first. A lookup gives null when the text
    // lacks the macro: MembersSql has no &guid_service or &name_query, and the block text has none
    // at all.
    if (TMacro* Shema = Q->FindMacro("shema")) Shema->SetValue("KMR");
    if (TMacro* OrderBy = Q->FindMacro("ORDER")) OrderBy->SetValue("ORDER BY");
    if (TMacro* Field = Q->FindMacro("FIELD")) Field->SetValue(Order);
    // SetAsString makes the value a text literal for the comparison in WHERE; through SetValue the
    // bare guid would be read as SQL, the way KMR and ORDER BY are.
    if (TMacro* Guid = Q->FindMacro("GUID_SERVICE")) Guid->SetAsString(ServiceGuid);
    if (TMacro* Self = Q->FindMacro("NAME_QUERY")) Self->SetAsString(Name);
    return Q;
  }
  // Marks rows of a view for a service and a query, as the tick procedures do.
  void Mark(const String& Guid, const String& Query, const String& Table, const String& Ids) {
    // Ids is pasted into the IN list, so "101, 205" inserts two rows, and an id the table lacks
    // inserts none without an error. The insert runs on the queries' own session, so they see it
    // uncommitted.
    Db.Exec("INSERT INTO KMR.x$order_lines_report SELECT '" + Guid + "', '" + Query + "', ROWID_QUERY FROM KMR." +
            Table + " WHERE ID IN (" + Ids + ")");
  }

  TOraTestSession Db;
};

// "id:rcheck" for each row.
String Rows(TDataSet& Q) {
  String Text;
  // Starts at the first row wherever the cursor stood and leaves it at the end, so a caller must
  // call First before reading fields again.
  for (Q.First(); !Q.Eof(); Q.Next())
    Text += (Text.empty() ? "" : " ") + Q.FieldByName("ID")->AsString() + Q.FieldByName("RCHECK")->AsString();
  return Text;
}

TEST_F(OraQueryTest, TheClientsShowTheirMarksForThisServiceAndQueryOnly) {
  Mark(ServiceGuid, "OraQuery1", "CLIENTS", "101, 205");
  // Client 102 has the right service but another query, and 103 below the right query but another
  // service. Both must show '-'; a join that ignored either key would tick one of them.
  Mark(ServiceGuid, "oqGroup", "CLIENTS", "102");
  Mark("0BADF00D-0000-0000-0000-000000000000", "OraQuery1", "CLIENTS", "103");
  auto Q = Make("OraQuery1", ClientsSql, "ID");
  Q->Open();
  EXPECT_EQ(Rows(*Q),
            "101+ 102- 103- 104- 105- 106- 107- 108- 109- 110- 111- 112- 113- 114- 115- "
            "201- 202- 203- 204- 205+ 206- 207- 208- 209-");
  EXPECT_EQ(Q->Fields().Count(), 21);
  EXPECT_EQ(Q->Fields()[0]->FieldName(), "RCHECK");
  EXPECT_EQ(Q->FieldByName("ID")->DataType(), ftFloat);
  EXPECT_EQ(Q->FieldByName("ROWID_QUERY")->Size(), 18);
  EXPECT_EQ(Q->FieldByName("E_MAIL")->Size(), 100);

  // The operator's saved order goes into the FIELD macro.
  Q->MacroByName("field")->SetValue("WHO, NAME DESC");
  // The query was not closed after the first Open, so 203 in place of 101 shows that the new order
  // was applied.
  Q->Open();
  EXPECT_EQ(Q->FieldByName("ID")->AsInteger(), 203);
}

TEST_F(OraQueryTest, TheGroupsComeByNameWithTheirMarks) {
  Mark(ServiceGuid, "oqGroup", "CLIENT_GROUPS", "13");
  Mark(ServiceGuid, "OraQuery1", "CLIENT_GROUPS", "12");
  auto Q = Make("oqGroup", GroupsSql, "NAME");
  Q->Open();
  EXPECT_EQ(Rows(*Q), "13+ 22- 15- 14- 21- 12-");
  Q->First();
  EXPECT_EQ(Q->FieldByName("NAME")->AsString(), "Бюджетные организации");
  EXPECT_EQ(Q->FieldByName("WHO")->AsInteger(), 1);
}

TEST_F(OraQueryTest, TheMembersAreAllTickedByTheQueryItself) {
  auto Q = Make("oqGroupItem", MembersSql, "ID");
  // Set before Open so that RecordCount can give all 15 rows at once, without a walk to the last
  // row.
  Q->SetFetchAll(true);
  Q->Open();
  EXPECT_EQ(Q->RecordCount(), 15);
  EXPECT_EQ(Rows(*Q), "102+ 103+ 105+ 106+ 108+ 110+ 111+ 112+ 113+ 201+ 202+ 203+ 205+ 206+ 208+");
  Q->First();
  EXPECT_EQ(Q->FieldByName("ID_GROUP")->AsInteger(), 12);
  EXPECT_EQ(Q->FieldByName("PREDCHECK")->AsInteger(), 0);
  EXPECT_TRUE(Q->FieldByName("CONTACT_FACE")->IsNull());  // '' is NULL
  EXPECT_NE(Q->FindField("SIGN_PERSON"), nullptr);

  Q->SetFilter("ID_GROUP = 22 AND WHO=0");
  // The filter works on the query already open: with no new Open, Rows sees three of the fifteen
  // rows.
  Q->SetFiltered(true);
  EXPECT_EQ(Rows(*Q), "203+ 206+ 208+");
}

// A query made in code, without owner: the schema function probe.
TEST_F(OraQueryTest, AClosedQueryDescribesItsColumnsAsOpeningWouldWithoutFetching) {
  auto Members = Make("oqMembers", MembersSql, "NAME");
  Members->UpdateFieldDefs();
  EXPECT_FALSE(Members->Active());
  std::vector<String> Described, Opened;
  for (Integer I = 0; I < Members->FieldDefs().Count(); ++I)
    Described.push_back(Members->FieldDefs()[I].Name());
  Members->Open();
  for (Integer I = 0; I < Members->Fields().Count(); ++I)
    Opened.push_back(Members->Fields()[I]->FieldName());
  // The count is checked apart because two empty lists would also compare equal.
  EXPECT_EQ(Described.size(), 22u);
  EXPECT_EQ(Described, Opened);

  // A block tells its columns only by running; a text that does not prepare raises.
  auto Block = Make("oqBlock", {"begin :r := KMR.GET_USER; end;"}, "");
  Block->UpdateFieldDefs();
  EXPECT_EQ(Block->FieldDefs().Count(), 0);
  // Make sends nothing to the database, so the unknown column shows up only when UpdateFieldDefs
  // prepares the text.
  auto Broken = Make("oqBroken", {"SELECT nosuch FROM KMR.v_group"}, "");
  EXPECT_THROW(Broken->UpdateFieldDefs(), EOraError);
}

TEST_F(OraQueryTest, AProbeOfASchemaFunctionReadsOneValue) {
  auto Probe = std::make_unique<TOraQuery>(nullptr);
  Probe->SetSession(&Db.Session);
  Probe->SQL().SetText("SELECT KMR.REQUEST('OBJECT', 'PACKAGE', 'PARAM_PACK', NULL) as vrequest FROM DUAL");
  Probe->Open();
  EXPECT_EQ(Probe->FieldByName("vrequest")->AsString(), "1");
}

// The phrase collector's statements: every value a parameter, the next id
// read from a single-value select.
TEST_F(OraQueryTest, StatementsWithParametersRunThroughExecSQL) {
  auto Next = Make("qNext", {"SELECT NVL(MAX(id_dpr), 0) + 1 AS dpr_id_next FROM KMR.dpr WHERE name <> :skip"}, "");
  auto Insert = Make("qInsert", {"INSERT INTO KMR.dpr (id_dpr, name) VALUES (:id_dpr, :name)"}, "");
  for (const char* Name : {"Kelvarin.dpr", "O'Brien.dpr"}) {
    Next->ParamByName("skip")->SetAsString("-");
    // Closed first so that Open runs the select anew and sees the row inserted in the pass before.
    // On the empty table NVL gives 0 + 1 = 1, and the second pass gets 1 + 1 = 2.
    Next->Close();
    Next->Open();
    Insert->ParamByName("ID_DPR")->SetAsInteger(Next->FieldByName("DPR_ID_NEXT")->AsInteger());
    Insert->ParamByName("NAME")->SetAsString(Name);
    Insert->ExecSQL();
  }
  Db.Session.Commit();
  EXPECT_EQ(Db.Scalar("SELECT GROUP_CONCAT(id_dpr || '=' || name, ' ') FROM KMR.dpr"),
            Variant("1=Kelvarin.dpr 2=O'Brien.dpr"));
}

TEST(OraQueryClasses, TheQueryKindsAreToldApart) {
  TOraQuery Query(nullptr);
  TSmartQuery Smart(nullptr);
  TOraStoredProc Proc(nullptr);
  // TSmartQuery and TOraStoredProc are not kinds of TOraQuery; the three meet at TCustomOraQuery,
  // so code that means any of them has to test for that class.
  struct TCase {
    const TObject* Object;
    const TClassInfo* Class;
    bool Is;
  } Cases[] = {
      {&Query, TOraQuery::StaticClass(), true},         {&Query, TCustomOraQuery::StaticClass(), true},
      {&Query, TOraDataSet::StaticClass(), true},       {&Query, TDataSet::StaticClass(), true},
      {&Smart, TOraQuery::StaticClass(), false},        {&Smart, TCustomOraQuery::StaticClass(), true},
      {&Proc, TOraQuery::StaticClass(), false},         {&Proc, TCustomOraQuery::StaticClass(), true},
      {&Proc, TOraDataSet::StaticClass(), true},        {&Query, TSmartQuery::StaticClass(), false},
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(C.Object->InheritsFrom(C.Class), C.Is) << C.Object->ClassName() << " is " << C.Class->Name;
  // IsClass wants the exact class, so an ancestor that InheritsFrom accepts is refused here.
  EXPECT_TRUE(Query.IsClass(TOraQuery::StaticClass()));
  EXPECT_FALSE(Query.IsClass(TCustomOraQuery::StaticClass()));
  EXPECT_EQ(Proc.ClassName(), "TOraStoredProc");
}

}  // namespace
