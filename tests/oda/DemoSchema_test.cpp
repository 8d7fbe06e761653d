// The demo database answering the SQL texts and server calls of the module.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#include "OdaTestDatabase.h"
#include "oda/OraError.h"

namespace {

// GroupsQuery and the mark count in the round-trip test spell out this same literal, so a change
// here has to be made there too.
const char* ServiceGuid = "A65BE366-01C4-4882-87AF-A68BB7F89F77";

// Order is pasted after the last join condition, so it may be an ORDER BY, a further condition or
// nothing: "AND v.WHO = 1" narrows the rows, "" leaves the query unsorted. The (+) on the two
// literal comparisons makes them part of the outer join; a client without a mark keeps its row
// with a null guid_service, which DECODE turns into '-'.
String ClientsQuery(const String& Order = "ORDER BY ID") {
  return String("SELECT DECODE(x.guid_service, NULL, '-', '+') AS rcheck,\nv.*\n"
                "FROM   KMR.v_kmrclient v,\nKMR.x$order_lines_report x\n"
                "WHERE  '") + ServiceGuid + "' = x.guid_service(+)\n"
                "AND    'OraQuery1' = x.name_query(+)\n"
                "AND    v.rowid_query = x.rowid_query(+)\n" + Order;
}

// It has the same shape as ClientsQuery but joins on another name_query, so marks set for the
// clients do not show on the groups.
const char* GroupsQuery =
    "SELECT DECODE(x.guid_service, NULL, '-', '+') AS rcheck,\nv.*\n"
    "FROM   KMR.v_group              v,\nKMR.x$order_lines_report x\n"
    "WHERE  'A65BE366-01C4-4882-87AF-A68BB7F89F77' = x.guid_service(+)\n"
    "AND    'oqGroup' = x.name_query(+)\n"
    "AND    v.rowid_query = x.rowid_query(+)\nORDER BY NAME";

// Unlike the other two queries this one does not join the marks: RCHECK is a constant '+' and
// CONTACT_FACE an empty literal, which is expected to arrive as null.
const char* MembersQuery =
    "SELECT id,\nwho,\nid_group,\nin_work,\nNAME,\npasport,\nadress,\ndogovor,\ninn,\nkpp,\nokpo,\n"
    "name_for_report,\ne_mail,\n'+' AS rcheck,\n0 AS predcheck,\nclienttype,\nrowid_query,\n"
    "'' AS contact_face,\ncl.real_address,\ncl.block_day,\ncl.block_month,\ncl.sign_person\n"
    "FROM   KMR.v_grpclient cl\nORDER BY ID";

// The five binds are shared by the three coupon functions under test, so the coupon test swaps the
// function name in this text and keeps the rest.
const char* ClientCoupons =
    "begin\n:RESULT := KMR.TES_MORAS.GET_CLIENT_COUPONS(:PID_CLIENT, :P_WHO, :P_DATE_START, "
    ":P_DATE_END, :P_NEED_SRV_LIST);\nend;";

// One database file serves the whole suite, while each test gets its own connection to it. Tests
// may therefore insert and delete freely, provided they never commit: a committed change would
// reach the tests that run later and break their exact row counts.
class DemoSchemaTest : public testing::Test {
protected:
  // The build runs once, before the first test object exists, because the constructor already
  // needs the path of a finished file.
  static void SetUpTestSuite() {
    File = new TOdaTempFile("demo");
    BuildKelvarinDatabase(File->Path(), KELVARIN_SCHEMA_DIR);
  }
  // Deleting the object removes the database and its journal files. Every test object, and with it
  // every connection to the file, is gone by this time.
  static void TearDownTestSuite() {
    delete File;
  }

  // Each test works in its own transaction, rolled back at its end.
  DemoSchemaTest() : Db(File->Path()) {}

  TOraConnection& Connection() { return Db.Connection(); }

  // The statement and the cursor are temporaries that live to the end of the full expression, long
  // enough for OdaFetchAll to copy out all rows.
  std::vector<std::vector<Variant>> Rows(const String& Sql, const TOraParamValues& Params = {}) {
    return OdaFetchAll(*Connection().Prepare(Sql)->Open(Params));
  }

  // Params is taken by value because the call writes into the list: outputs the caller left out
  // are added to it, so a block with only outputs can start from {}. The caller's own list stays
  // as it was.
  TOraParamValues Execute(const String& Sql, TOraParamValues Params) {
    Connection().Prepare(Sql)->Execute(Params);
    return Params;
  }

  // The name must match in case as well. The result refers into Params, so the list has to outlive
  // it; a missing name throws because there is no element to refer to.
  static const TOraParamValue& Param(const TOraParamValues& Params, const String& Name) {
    for (const TOraParamValue& Item : Params)
      if (Item.Name == Name) return Item;
    throw std::runtime_error("no parameter " + Name);
  }

  // This path names the routine and passes arguments by position, without a PL/SQL block, so it
  // covers DescribeRoutine and CallRoutine where Execute covers the block text.
  Variant Call(const String& Routine, const std::vector<Variant>& Args) {
    return Connection().CallRoutine(Connection().DescribeRoutine(Routine), Args).Result;
  }

  // The RCHECK of each client query row, by ID.
  std::map<Int64, String> ClientTicks() {
    // The query runs anew on each call and so shows the marks of the moment. A client joined to
    // two marks would give two rows but still one map entry, which is why duplicates have to be
    // counted in the marks table itself.
    std::map<Int64, String> Ticks;
    auto Cursor = Connection().Prepare(ClientsQuery())->Open({});
    Integer Id = Cursor->FindColumn("ID"), Check = Cursor->FindColumn("RCHECK");
    for (const auto& Row : OdaFetchAll(*Cursor)) Ticks[Row[size_t(Id)].AsInt64()] = Row[size_t(Check)].AsString();
    return Ticks;
  }

  // Set from SetUpTestSuite to TearDownTestSuite and owned by the suite; the test objects just
  // read its path.
  static TOdaTempFile* File;
  TOdaTestDatabase Db;
};

TOdaTempFile* DemoSchemaTest::File = nullptr;

// Columns are looked up by name, so their order and any extra columns do not matter. A missing
// column ends this helper at once, since its index could not be used, but the calling test goes
// on.
void ExpectColumns(const TOraCursor& Cursor, std::initializer_list<std::pair<const char*, TOraTypeInfo>> Wanted) {
  for (auto [Name, Type] : Wanted) {
    Integer Index = Cursor.FindColumn(Name);
    ASSERT_GE(Index, 0) << Name;
    const TOraColumn& Column = Cursor.Columns()[size_t(Index)];
    EXPECT_EQ(Column.Type.DataType, Type.DataType) << Name;
    // A wanted size of 0 means that the size is not compared: Text() accepts any text column,
    // Text(40) just one of size 40.
    if (Type.Size) {
      EXPECT_EQ(Column.Type.Size, Type.Size) << Name;
    }
  }
}

constexpr TOraTypeInfo Text(Integer Size = 0) { return {TOraDataType::String, Size}; }
// Number and Flag keep two numeric kinds apart: in the same row ID must come as Float, while WHO
// and IN_WORK must come as Integer.
constexpr TOraTypeInfo Number{TOraDataType::Float, 0};
constexpr TOraTypeInfo Flag{TOraDataType::Integer, 0};
constexpr TOraTypeInfo Date{TOraDataType::DateTime, 0};

TEST_F(DemoSchemaTest, TheFormQueriesGiveTheColumnsTheFormsRead) {
  auto Clients = Connection().Prepare(ClientsQuery())->Open({});
  ExpectColumns(*Clients, {{"RCHECK", Text()}, {"NAME", Text(40)}, {"CLIENTTYPE", Text()}, {"INN", Text(30)},
                           {"KPP", Text()}, {"PASPORT", Text(100)}, {"ADRESS", Text(255)},
                           {"DOGOVOR", Text(4000)}, {"ID", Number}, {"WHO", Flag}, {"IN_WORK", Flag},
                           {"OKPO", Text(10)}, {"ROWID_QUERY", Text(18)}, {"NAME_FOR_REPORT", Text(255)},
                           {"E_MAIL", Text(100)}, {"CONTACT_FACE", Text(40)}, {"REAL_ADDRESS", Text(255)},
                           {"BLOCK_DAY", Text(4000)}, {"BLOCK_MONTH", Text(4000)}, {"BLOCK_WEEK", Text(4000)},
                           {"WARRANT_USE_VIEW", Text(4000)}});
  auto ClientRows = OdaFetchAll(*Clients);
  EXPECT_EQ(ClientRows.size(), 24u);
  // RCHECK stands first in the select list. Every row reads '-' because this transaction has set
  // no marks and the shared file holds none for this service and query.
  for (const auto& Row : ClientRows) EXPECT_EQ(Row[0], Variant("-"));

  auto Groups = Connection().Prepare(GroupsQuery)->Open({});
  ExpectColumns(*Groups, {{"RCHECK", Text()}, {"ID", Number}, {"WHO", Flag}, {"NAME", Text(40)}, {"ROWID_QUERY", Text(18)}});
  EXPECT_EQ(OdaFetchAll(*Groups).size(), 6u);

  auto Members = Connection().Prepare(MembersQuery)->Open({});
  ExpectColumns(*Members, {{"ID", Number}, {"WHO", Flag}, {"ID_GROUP", Number}, {"IN_WORK", Flag}, {"NAME", Text(40)},
                           {"RCHECK", Text()}, {"PREDCHECK", Flag}, {"ROWID_QUERY", Text(18)},
                           {"CONTACT_FACE", Text()}, {"SIGN_PERSON", Text(255)}});
  auto MemberRows = OdaFetchAll(*Members);
  EXPECT_EQ(MemberRows.size(), 15u);
  // The positions are taken from the cursor by name, as the fetched rows themselves carry values
  // without names.
  Integer Contact = Members->FindColumn("CONTACT_FACE"), Rowid = Members->FindColumn("ROWID_QUERY");
  std::set<String> RowIds;
  for (const auto& Row : MemberRows) {
    EXPECT_TRUE(VarIsNull(Row[size_t(Contact)]));
    EXPECT_EQ(Row[size_t(Rowid)].AsString().size(), 18u);
    RowIds.insert(Row[size_t(Rowid)].AsString());
  }
  EXPECT_EQ(RowIds.size(), MemberRows.size());  // one row id per (group, member)
}

TEST_F(DemoSchemaTest, TicksRoundTripThroughTheMarksTable) {
  // Scalar uses the same SQLite handle as the connection under test, so it also sees changes that
  // are not committed.
  String Rowid = Db.Scalar("SELECT ROWID_QUERY FROM KMR.CLIENTS WHERE ID = 103");
  Call("KMR.TEMP_SELECT_PACK.INS_ORDER_LINES_REPORT", {ServiceGuid, "OraQuery1", Rowid});
  Call("KMR.TEMP_SELECT_PACK.INS_ORDER_LINES_REPORT", {ServiceGuid, "OraQuery1", Rowid});  // again: one mark
  Call("KMR.TEMP_SELECT_PACK.INS_ORDER_LINES_REPORT", {ServiceGuid, "oqGroup", Rowid});    // other query
  Call("KMR.TEMP_SELECT_PACK.INS_ORDER_LINES_REPORT", {"OTHER-SERVICE", "OraQuery1",
                                                       Db.Scalar("SELECT ROWID_QUERY FROM KMR.CLIENTS WHERE ID = 104")});
  // Client 103 is marked under the right service and query. Client 104 is marked for another
  // service, so the outer join finds no match and its tick stays '-'.
  std::map<Int64, String> Ticks = ClientTicks();
  EXPECT_EQ(Ticks.size(), 24u);
  EXPECT_EQ(Ticks[103], "+");
  EXPECT_EQ(Ticks[104], "-");
  // The map above would hide a doubled mark, so the rows are counted here: two identical inserts
  // must leave one. The mark for oqGroup has another name_query and is not counted.
  EXPECT_EQ(Db.Scalar("SELECT COUNT(*) FROM KMR.x$order_lines_report WHERE name_query = 'OraQuery1' AND "
                      "guid_service = 'A65BE366-01C4-4882-87AF-A68BB7F89F77'"), "1");

  // The oqGroup mark of the same row id is still in the table when the ticks are read again, and
  // it must not turn this query's tick into '+'.
  Call("KMR.TEMP_SELECT_PACK.DEL_ORDER_LINES_REPORT", {ServiceGuid, "OraQuery1", Rowid});
  EXPECT_EQ(ClientTicks()[103], "-");
}

TEST_F(DemoSchemaTest, WholeQueryMarkingRunsTheSelectItIsHandedAndNothingElse) {
  // The operation codes are read from the package, so the test does not depend on their values.
  // All three come back as outputs of a block that was given an empty list.
  TOraParamValues Constants =
      Execute("begin :A := KMR.TEMP_SELECT_PACK.cnstALL; :N := KMR.TEMP_SELECT_PACK.cnstNOT; "
              ":I := KMR.TEMP_SELECT_PACK.cnstINVERT; end;", {});
  // The select travels as an ordinary bound text, and the server routine runs it and works on the
  // rows it returns.
  auto Mark = [&](const String& Operation, const String& Sql) {
    Execute("begin KMR.TEMP_SELECT_PACK.RCHECK_ALL(:PGUID_SERVICE, :PNAME_QUERY, :PSQL, :PTYPERCHECK); end;",
            {{"PGUID_SERVICE", ServiceGuid}, {"PNAME_QUERY", "OraQuery1"}, {"PSQL", Sql}, {"PTYPERCHECK", Operation}});
  };
  String Firms = ClientsQuery("AND v.WHO = 1");  // the query's text as the module sends it, without ORDER BY

  // Marking all covers the rows the select returns: 101 passes WHO = 1 and gets '+', 201 is
  // filtered out and stays '-'.
  Mark(Param(Constants, "A").Value.AsString(), Firms);
  std::map<Int64, String> Ticks = ClientTicks();
  EXPECT_EQ(Ticks[101], "+");
  EXPECT_EQ(Ticks[201], "-");

  // Marking 201 by hand gives the inversion marks from two sources. Before it 101 and 201 are '+'
  // and 202 is '-'; after it the three are exactly reversed.
  Call("KMR.TEMP_SELECT_PACK.INS_ORDER_LINES_REPORT", {ServiceGuid, "OraQuery1",
                                                       Db.Scalar("SELECT ROWID_QUERY FROM KMR.CLIENTS WHERE ID = 201")});
  // With an empty tail the query ends at its last join condition and covers clients of both kinds,
  // so 201 and 202 are inverted along with the firms.
  Mark(Param(Constants, "I").Value.AsString(), ClientsQuery(""));
  Ticks = ClientTicks();
  EXPECT_EQ(Ticks[101], "-");
  EXPECT_EQ(Ticks[201], "-");
  EXPECT_EQ(Ticks[202], "+");

  TOraParamValues List = Execute("begin :RESULT := KMR.TEMP_SELECT_PACK.GET_RCHECK_QUERYLIST(:PGUID_SERVICE); end;",
                                 {{"PGUID_SERVICE", ServiceGuid}});
  // Param refers into List, which is a named variable so that the cursor stays alive while it is
  // read.
  auto Names = OdaFetchAll(*Param(List, "RESULT").Cursor);
  // The inversion left marks under one query name, so one name is expected however many rows are
  // marked. The assertion also guards the access to Names[0] below.
  ASSERT_EQ(Names.size(), 1u);
  EXPECT_EQ(Names[0][0], Variant("OraQuery1"));

  // Clearing uses the unfiltered query, since a mark on a row outside the select would be left
  // standing.
  Mark(Param(Constants, "N").Value.AsString(), ClientsQuery(""));
  for (const auto& [Id, Tick] : ClientTicks()) EXPECT_EQ(Tick, "-") << Id;

  // Three different refusals follow: an unknown operation, a text that is not a select, and a
  // select whose rows cannot be identified. The client count after them shows that the DELETE did
  // not run.
  EXPECT_THROW(Mark("?????", Firms), EOraError);
  EXPECT_THROW(Mark(Param(Constants, "A").Value.AsString(), "DELETE FROM KMR.CLIENTS"), EOraError);
  EXPECT_THROW(Mark(Param(Constants, "A").Value.AsString(), "SELECT ID FROM KMR.CLIENTS"), EOraError);  // no ROWID_QUERY
  EXPECT_EQ(Db.Scalar("SELECT COUNT(*) FROM KMR.CLIENTS"), "24");
}

TEST_F(DemoSchemaTest, RightsUserIssuerAndParameterPackagesAnswer) {
  for (const char* Report : {"2164AC79-8D78-4980-BC3C-FA083016D02B", "6321E554-FF98-4F86-9A25-A9506725C88A",
                             "F93AA823-54B4-4F2E-BCDD-EABE9158E2EB"})
    EXPECT_EQ(Call("KMR.MENUPACK.GET_ACTIVE_RIGHTS_REP", {Report}).AsInteger(), 1) << Report;
  EXPECT_EQ(Call("KMR.MENUPACK.GET_ACTIVE_RIGHTS_REP", {"00000000-0000-0000-0000-000000000000"}).AsInteger(), 0);

  // The lambda returns a copy of the first value, so nothing refers to the temporary rows
  // afterwards. The answer is compared as the text "1" or "0".
  auto Probe = [&](const String& Package) {
    return Rows("SELECT KMR.REQUEST('OBJECT', 'PACKAGE', '" + Package + "', NULL) as vrequest FROM DUAL")[0][0];
  };
  EXPECT_EQ(Probe("PARAM_PACK"), Variant("1"));
  EXPECT_EQ(Probe("NO_SUCH_PACK"), Variant("0"));

  // The block is sent with no parameters, so RESULT is the one entry added and stands at index 0.
  EXPECT_EQ(Execute("begin :RESULT := KMR.GET_USER; end;", {})[0].Value, Variant("Смирнова Ольга Викторовна"));
  for (const char* Package : {"KMR.PARAM_PACK", "KMR.PC_PARAM_PACK"}) {
    EXPECT_EQ(Call(String(Package) + ".GET_MAIN_MES", {}), Variant("руб.")) << Package;
    // The type is checked rather than the value, because a package variable can also come back as
    // a fraction or a text.
    for (const char* Variable : {"DIGITS_AFTER_POINT_AMOUNT", "DIGITS_AFTER_POINT_CURRENCY",
                                 "DIGITS_AFTER_POINT_COST", "USE_NAME_FOR_REPORT"})
      EXPECT_EQ(Connection().ReadPackageVariable(Package, Variable).Type(), varInteger) << Package << Variable;
  }
  EXPECT_EQ(Connection().ReadPackageVariable("KMR.PARAM_PACK", "USE_NAME_FOR_REPORT"), Variant(1));

  TOraParamValues Issuer = Execute("begin :RESULT := KMR.PARAM_PACK.INF_EMITENT; end;", {});
  // This is a reference to the cursor that Issuer holds, so Issuer must stay in scope until the
  // rows are fetched.
  auto& Cursor = *Param(Issuer, "RESULT").Cursor;
  ExpectColumns(Cursor, {{"FIRM_NAME", Text(255)}, {"EMITENT", Flag}, {"MARK", Flag}});
  auto IssuerRows = OdaFetchAll(Cursor);
  ASSERT_EQ(IssuerRows.size(), 1u);
  EXPECT_EQ(IssuerRows[0][1], Variant(27));
}

// The coupons are inserted with driver SQL inside the test's transaction. Client 204 is used
// because it has none of its own, which makes the exact counts below depend on these three rows
// alone.
TEST_F(DemoSchemaTest, CouponFunctionsGiveTheCursorColumnsForAClientAndPeriod) {
  // Three coupons of client 204 (who has none in the demo data) around a
  // period of 1 to 31 March: on its first moment, late on its last day, and
  // on the day after.
  Db.Exec(R"(
    INSERT INTO KMR.COUPONS (KW_ID, KW_GROUP_ID, ID_CLIENT, SERVICE_ID, AMOUNT, KW_STATE_ID, DATE_CREATE, DATE_EXPIRATION, DATE_SERVICE) VALUES
    (1, 2403, 204, 2, 20, 6, '2024-03-01 00:00:00', '2024-05-30 23:59:59', NULL),
    (2, 2403, 204, 1, 30, 4, '2024-03-31 23:30:00', '2024-06-29 23:59:59', '2024-04-02 10:15:00'),
    (3, 2404, 204, 2, 10, 2, '2024-04-01 00:00:00', '2024-06-30 23:59:59', NULL);
  )");
  // The number 18 is the length of "GET_CLIENT_COUPONS", so exactly that name is replaced.
  // P_DATE_END is bound as midnight at the start of 31 March, yet a coupon made at 23:30 that day
  // must still count: the end day is included whole.
  auto Coupons = [&](const String& Function, double Who, double NeedList) {
    String Block = ClientCoupons;
    Block.replace(Block.find("GET_CLIENT_COUPONS"), 18, Function);
    TOraParamValues Params = Execute(Block, {{"PID_CLIENT", 204.0}, {"P_WHO", Who},
                                             {"P_DATE_START", VarFromDateTime(EncodeDate(2024, 3, 1))},
                                             {"P_DATE_END", VarFromDateTime(EncodeDate(2024, 3, 31))},
                                             {"P_NEED_SRV_LIST", NeedList}});
    // Returning the shared pointer by value keeps the cursor alive after Params is gone.
    return Param(Params, "RESULT").Cursor;
  };

  auto Client = Coupons("GET_CLIENT_COUPONS", 0, 0);
  ExpectColumns(*Client, {{"KW_ID", Number}, {"KW_GROUP_ID", Number}, {"KW_NUMBER_VIEW", Text(22)},
                          {"SERVICE_ID", Number}, {"NAZVANIE_USLUGI", Text(40)}, {"KW_STATE_ID", Flag},
                          {"KW_STATE_DESC", Text(100)}, {"DATE_CREATE", Date}, {"DATE_EXPIRATION", Date}});
  auto Rows = OdaFetchAll(*Client);
  // Coupon 1, at 00:00:00 on 1 March, and coupon 2, at 23:30 on 31 March, are inside; coupon 3, at
  // 00:00:00 on 1 April, is just outside.
  ASSERT_EQ(Rows.size(), 2u);
  EXPECT_EQ(Rows[0][0], Variant(1));
  EXPECT_EQ(Rows[0][4], Variant("АИ-95"));
  EXPECT_EQ(Rows[0][5], Variant(6));
  EXPECT_EQ(Rows[0][6], Variant("Бессрочный"));
  // A date-time is a number of days with the time as its fraction, so 23:30 adds 23.5 / 24, about
  // 0.979. The comparison shows that the time part is not cut off.
  EXPECT_DOUBLE_EQ(Rows[1][7].AsDateTime(), EncodeDate(2024, 3, 31) + EncodeTime(23, 30, 0, 0));
  EXPECT_EQ(OdaFetchAll(*Coupons("GET_CLIENT_COUPONS", 1, 0)).size(), 0u);  // not a firm

  auto Realized = Coupons("GET_REALIZ_COUPONS", 0, 0);
  ExpectColumns(*Realized, {{"KW_ID", Number}, {"KW_GROUP_ID", Number}, {"KW_NUMBER_VIEW", Text(22)},
                            {"SERVICE_ID", Number}, {"NAZVANIE_USLUGI", Text(40)}, {"DATE_CREATE", Date},
                            {"DATE_SERVICE", Date}});
  EXPECT_EQ(OdaFetchAll(*Realized).size(), 0u);  // redeemed in April
  // Of the two coupons created in the period, coupon 2 has a redemption date and coupon 1 has
  // none, which leaves one row.
  EXPECT_EQ(OdaFetchAll(*Coupons("GET_UNREALIZ_COUPONS", 0, 0)).size(), 1u);

  // Chosen services, written the way the report factory writes them.
  Execute("begin KMR.TEMPORARY_TABLES_PACK.CLEAR_X$TEMP_ID(:P_TYPE); end;", {{"P_TYPE", "REP_KESTRAM_CLIENT"}});
  // Service 1 is listed for the client report and service 2 for another type. If the types were
  // mixed up, coupon 1 of service 2 would come back too; with P_NEED_SRV_LIST at 1 only coupon 2
  // may.
  Execute("begin KMR.TEMPORARY_TABLES_PACK.INS_X$TEMP_ID(:P_TYPE, :P_ID); end;",
          {{"P_TYPE", "REP_KESTRAM_CLIENT"}, {"P_ID", 1.0}});
  Execute("begin KMR.TEMPORARY_TABLES_PACK.INS_X$TEMP_ID(:P_TYPE, :P_ID); end;",
          {{"P_TYPE", "REP_KESTRAM_REALIZ"}, {"P_ID", 2.0}});
  auto Chosen = OdaFetchAll(*Coupons("GET_CLIENT_COUPONS", 0, 1));
  ASSERT_EQ(Chosen.size(), 1u);
  EXPECT_EQ(Chosen[0][0], Variant(2));
  Execute("begin KMR.TEMPORARY_TABLES_PACK.CLEAR_X$TEMP_ID(:P_TYPE); end;", {{"P_TYPE", "REP_KESTRAM_CLIENT"}});
  // An empty list with P_NEED_SRV_LIST at 1 means no services, so nothing comes back. With 0 the
  // list is ignored, as the first calls show.
  EXPECT_EQ(OdaFetchAll(*Coupons("GET_CLIENT_COUPONS", 0, 1)).size(), 0u);
  // The row that remains is the one of the other type: clearing must be limited to P_TYPE.
  EXPECT_EQ(Db.Scalar("SELECT COUNT(*) FROM KMR.X$TEMP_ID"), "1");
}

TEST_F(DemoSchemaTest, ThePhraseDictionaryKeepsAPhraseOnce) {
  Db.Exec("INSERT INTO KMR.dpr VALUES (1, 'Kelvarin.dpr'); INSERT INTO KMR.dfm VALUES (1, 1, 'TTesmoraFrm', 0);");
  // Both passes send the same phrase and form, so the second must find the first one's row instead
  // of adding another.
  for (int I = 0; I < 2; ++I) Execute("begin KMR.lang_pack.SAVE_RUSSIAN_PHRASE(:P, :F, ''); end;", {{"P", "Клиенты"}, {"F", 1}});
  EXPECT_EQ(Db.Scalar("SELECT COUNT(*) FROM KMR.LANG_PHRASES WHERE PHRASE = 'Клиенты'"), "1");
}

// These checks state properties of the data rather than exact figures, so the demo data can be
// edited as long as each kind of case the forms and reports show is still present.
TEST_F(DemoSchemaTest, TheDemoDataLooksLikeAFuelCardBusiness) {
  // Despite its name the argument is everything after FROM: a table with an optional WHERE, or a
  // whole subquery in brackets.
  auto Count = [&](const String& Where) { return std::stoi(Db.Scalar("SELECT COUNT(*) FROM " + Where)); };
  EXPECT_GT(Count("KMR.CLIENTS WHERE WHO = 1 AND IN_WORK = 1"), 0);
  EXPECT_GT(Count("KMR.CLIENTS WHERE WHO = 1 AND IN_WORK = 0"), 0);
  EXPECT_GT(Count("KMR.CLIENTS WHERE WHO = 0 AND IN_WORK = 1"), 0);
  EXPECT_GT(Count("KMR.CLIENTS WHERE WHO = 0 AND IN_WORK = 0"), 0);
  EXPECT_GT(Count("KMR.CLIENTS c WHERE NOT EXISTS (SELECT 1 FROM KMR.COUPONS k WHERE k.ID_CLIENT = c.ID)"), 0);
  // It counts groups with at least one member of the other kind; firms and persons must not share
  // a group.
  EXPECT_EQ(Count("KMR.CLIENT_GROUPS g WHERE EXISTS (SELECT 1 FROM KMR.CLIENT_GROUP_MEMBERS m JOIN KMR.CLIENTS c "
                  "ON c.ID = m.ID_CLIENT WHERE m.ID_GROUP = g.ID AND c.WHO <> g.WHO)"), 0);
  EXPECT_GE(Count("(SELECT DISTINCT KW_STATE_ID FROM KMR.COUPONS)"), 5);
  EXPECT_GT(Count("KMR.COUPONS WHERE KW_STATE_ID = 6"), 0);
  // The limits move with the clock, so the data has to be dated relative to the time of the build;
  // fixed dates would fail after some months. A null DATE_SERVICE makes its comparison null, so it
  // does not count a row by itself.
  EXPECT_EQ(Count("KMR.COUPONS WHERE DATE_CREATE < datetime('now', 'localtime', '-181 days') "
                  "OR DATE_CREATE > datetime('now', 'localtime') OR DATE_SERVICE > datetime('now', 'localtime')"), 0);
  // Both sides are 0 or 1, so the test catches either mismatch: state 4 without a date gives 1 <>
  // 0, state 2 with a date gives 0 <> 1.
  EXPECT_EQ(Count("KMR.COUPONS WHERE (KW_STATE_ID = 4) <> (DATE_SERVICE IS NOT NULL)"), 0);
  // Exactly one row per name is required, so a missing setting and a doubled one both fail.
  for (const char* Name : {"E-MAIL&Srv", "E-MAIL&Port", "E-MAIL&ISPswrd", "E-MAIL&Usr", "E-MAIL&Wrd", "E-MAIL&From",
                           "USER_OF_EML", "EML_USER_NAME", "USER_NAME", "FIRM_OF_EML", "EML_FIRM_NAME", "FIRM_NAME",
                           "E-MAIL&Copy", "E-MAIL&Sbct", "E-MAIL&Txt", "COM_SETTINGS&RepTmpltFldr"})
    EXPECT_EQ(Count("KMR.SERVICE_PARAMS WHERE NAME = '" + String(Name) + "'"), 1) << Name;
}

TEST(DemoSchemaBuild, ALargeDataSetHasTheSizeAskedFor) {
  // File is declared before Db because locals are destroyed in reverse order: the connection
  // closes first, then the file is removed.
  TOdaTempFile File("large");
  // The three sizes are clients, groups and coupons per client, so 300 clients with 5 coupons each
  // give the 1500 coupons expected below.
  BuildKelvarinDatabase(File.Path(), KELVARIN_SCHEMA_DIR, TLargeDataSize{300, 12, 5});
  TOdaTestDatabase Db(File.Path());
  EXPECT_EQ(Db.Scalar("SELECT COUNT(*) FROM KMR.CLIENTS"), "300");
  EXPECT_EQ(Db.Scalar("SELECT COUNT(*) FROM KMR.CLIENT_GROUPS"), "12");
  EXPECT_EQ(Db.Scalar("SELECT COUNT(*) FROM KMR.COUPONS"), "1500");
  // Coupons of the last year, redeemed ones with a redemption time in the past.
  EXPECT_EQ(Db.Scalar("SELECT COUNT(*) FROM KMR.COUPONS WHERE DATE_CREATE < datetime('now', 'localtime', '-366 days') "
                      "OR DATE_CREATE > datetime('now', 'localtime') OR DATE_SERVICE > datetime('now', 'localtime') "
                      "OR DATE_SERVICE < DATE_CREATE OR (KW_STATE_ID = 4) <> (DATE_SERVICE IS NOT NULL)"), "0");
  // Without any redeemed coupon the check on redemption times above would have little to look at.
  EXPECT_NE(Db.Scalar("SELECT COUNT(*) FROM KMR.COUPONS WHERE KW_STATE_ID = 4"), "0");
  EXPECT_EQ(Db.Scalar("SELECT COUNT(*) FROM KMR.CLIENTS c WHERE NOT EXISTS "
                      "(SELECT 1 FROM KMR.CLIENT_GROUP_MEMBERS m WHERE m.ID_CLIENT = c.ID)"), "0");
  // Going through the joined query shows that the view gives each client once, neither lost nor
  // doubled.
  EXPECT_EQ(OdaFetchAll(*Db.Connection().Prepare(ClientsQuery())->Open({})).size(), 300u);
}

// A folder of its own holding an existing database "k.db".
class DatabaseReplacement : public testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char Pattern[] = "/tmp/makedb_test.XXXXXX";
    ASSERT_NE(::mkdtemp(Pattern), nullptr);
    Folder = Pattern;
    Target = (Folder / "k.db").string();
    BuildKelvarinDatabase(Target, KELVARIN_SCHEMA_DIR, TLargeDataSize{30, 3, 2});
    // The snapshot is taken once the first build has finished; every later comparison is against
    // these bytes.
    Old = Bytes();
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }

  // Binary mode and the stream buffer iterators copy the file unchanged, zero bytes included. A
  // file that cannot be opened gives an empty string, which then differs from the snapshot.
  std::string Bytes() const {
    std::ifstream In(Target, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
  }
  // The old database is there byte for byte, and nothing beside it.
  void ExpectOldDatabaseAlone(const std::string& Why) const {
    EXPECT_EQ(Bytes(), Old) << Why;
    // One entry means k.db alone; a leftover temporary file, journal or log in the folder would
    // raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder), {}), 1) << Why;
  }

  std::filesystem::path Folder;
  std::string Target;
  std::string Old;
};

TEST_F(DatabaseReplacement, ABuildFailingMidwayLeavesTheOldDatabase) {
  const std::filesystem::path Scripts = Folder / "scripts";
  std::filesystem::create_directories(Scripts / "objects");
  // The first two statements succeed and the third names a table that does not exist, so the build
  // fails with work already done. The unnamed stream closes at the end of this statement, before
  // the build reads the script.
  std::ofstream(Scripts / "objects/01.sql") << "CREATE TABLE A (X);\nINSERT INTO A VALUES (1);\n"
                                               "INSERT INTO MISSING VALUES (2);\n";
  EXPECT_THROW(BuildKelvarinDatabase(Target, Scripts.string()), std::runtime_error);
  // The scripts lie inside the watched folder and would be counted as a second entry, so they go
  // before the check.
  std::filesystem::remove_all(Scripts);
  ExpectOldDatabaseAlone("failed script");
}

TEST_F(DatabaseReplacement, ANewDatabaseKeepsTheWriteAheadLogModeAndNoLogBesideIt) {
  BuildKelvarinDatabase(Target, KELVARIN_SCHEMA_DIR, TLargeDataSize{30, 3, 2});
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder), {}), 1);
  // The header's read and write format versions: 2 in that mode.
  EXPECT_EQ(Bytes().substr(18, 2), std::string("\2\2"));
}

TEST_F(DatabaseReplacement, TheToolRefusesBadSizesNamingTheOption) {
  // Arguments is placed in the command line and Message is what must follow the program's name in
  // its output. In the case with two options each number is within its own range, but 10000000 *
  // 10000 is 100000000000 coupons, far above the joint limit.
  const struct {
    std::string Arguments;
    std::string Message;
  } Cases[] = {
      {Target + " --clients abc", "--clients takes a whole number from 1 to 10000000, not \"abc\""},
      {Target + " --groups 12x", "--groups takes a whole number from 1 to 1000000, not \"12x\""},
      {Target + " --coupons 0", "--coupons takes a whole number from 1 to 10000, not \"0\""},
      {Target + " --clients 99999999999999999999", "--clients takes a whole number from 1 to 10000000, not "
                                                   "\"99999999999999999999\""},
      {Target + " --clients", "--clients takes a whole number from 1 to 10000000, not \"\""},
      {Target + " --clients 10000000 --coupons 10000",
       "--clients 10000000 with --coupons 10000 makes more than 100000000 coupons"},
      {(Folder / "missing/k.db").string(), (Folder / "missing/k.db").string() + ": No such file or directory"},
  };
  for (const auto& Case : Cases) {
    // popen passes on standard output alone, so 2>&1 is needed for messages written to the error
    // stream to reach the test.
    FILE* Tool = ::popen((std::string(KELVARIN_MAKEDB) + " " + Case.Arguments + " 2>&1").c_str(), "r");
    ASSERT_NE(Tool, nullptr);
    std::string Output;
    char Buffer[512];
    while (std::fgets(Buffer, sizeof Buffer, Tool)) Output += Buffer;
    // The output is read to its end before the tool is waited for. The result is a wait status,
    // from which the next check separates a normal exit with code 1 from an end by signal.
    const int Status = ::pclose(Tool);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 1) << Case.Arguments;
    EXPECT_EQ(Output, "kelvarin_makedb: " + Case.Message + "\n");
    // Each refused call must leave the folder as it was, which also means that the missing folder
    // of the last case is not created.
    ExpectOldDatabaseAlone(Case.Arguments);
  }
}

}  // namespace
