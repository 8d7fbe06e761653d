/*
 * Checks the marking of query rows that the server keeps per service and query name. A form owns
 * the queries, a registry built over the form finds them, and the checking object hooks the
 * prepared ones in SetupQueries. A single tick goes through the RCHECK field's change event and
 * makes the remembered answer of HasRChecks stale. A whole-query operation needs CanRChecking to
 * accept the query first; RunRCHECK then has the server mark the rows the query shows.
 */
#include "uRCheckingObject.h"

#include <gtest/gtest.h>

#include <memory>

#include "ClientsQuery.h"
#include "ModuleUnitsTest.h"
#include "DemoSession.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "uCheckField.h"
#include "uComFunctions.h"
#include "uINIConfig.h"
#include "vcl/UIHost.h"

namespace {

const char* ServiceGuid = "A65BE366-01C4-4882-87AF-A68BB7F89F77";

// Outside the service module the module's own service GUID is empty, which
// the server reads as NULL; the tests name a service of their own.
class TTestCheckingObject : public TRCheckingObject {
public:
  TTestCheckingObject(TOraSession* Session, TScrollComponentList* Registry)
      : TRCheckingObject(Session, "KMR", Registry) {
    // The GUID is kept in two places, the object and its module, and both must agree before
    // SetupQueries and the marking use it. They are set after the base constructor because
    // Module() is needed.
    FServiceGUID = ServiceGuid;
    Module()->ServiceGUID = ServiceGuid;
  }
};

// A form with the clients query (ready for fast selection, its macros as
// the set-up leaves them), a query without the marks macros, and its registry.
class RCheckingObject : public ModuleUnitsTest {
protected:
  void SetUp() override {
    ModuleUnitsTest::SetUp();
    Clients = MakeQuery("OraQuery1", ClientsQuerySql);
    SetClientsMacros(*Clients, ServiceGuid);
    Members =
        MakeQuery("oqGroupItem", "SELECT '+' AS rcheck, rowid_query FROM &shema.v_grpclient cl");
    Clients->Open();
    Members->Open();
    // The registry takes the components the form has at this moment; queries made later would need
    // a rescan.
    Registry = std::make_unique<TScrollComponentList>(&Form);
  }
  void TearDown() override {
    // The checking object has handlers on the queries and uses the registry, so it goes first; the
    // queries live until Form is destroyed.
    Checking.reset();
    Registry.reset();
    ModuleUnitsTest::TearDown();
  }

  TOraQuery* MakeQuery(const char* Name, const char* Sql) {
    auto* Query = new TOraQuery(&Form);
    Query->SetName(Name);
    Query->SetSession(&Db.Session);
    Query->SetLocalUpdate(true);
    Query->SetFetchAll(true);
    Query->SQL().SetText(Sql);
    Query->MacroByName("shema")->SetValue("KMR");
    return Query;
  }

  void MakeChecking() {
    Checking = std::make_unique<TTestCheckingObject>(&Db.Session, Registry.get());
    Checking->SetupQueries();
  }

  // The server's marks of the clients query.
  Integer Marks() {
    return std::stoi(
        Db.Scalar("SELECT COUNT(*) FROM KMR.x$order_lines_report WHERE guid_service = '" +
                  String(ServiceGuid) + "' AND name_query = 'OraQuery1'"));
  }
  // The ticks the clients query shows when read again.
  String Ticks() {
    // Reopening reads RCHECK from the server again. The result has one sign per row in query
    // order, such as "+--" for three rows with the first marked.
    Clients->Close();
    Clients->Open();
    String Result;
    for (Clients->First(); !Clients->Eof(); Clients->Next())
      Result += Clients->FieldByName("RCHECK")->AsString();
    return Result;
  }

  TDemoSession Db;
  TComponent Form{nullptr};
  TOraQuery* Clients;
  TOraQuery* Members;
  std::unique_ptr<TScrollComponentList> Registry;
  std::unique_ptr<TTestCheckingObject> Checking;
};

TEST_F(RCheckingObject, CreationNeedsARegistryAndTheServerModule) {
  try {
    TRCheckingObject(&Db.Session, "KMR", nullptr);
    FAIL() << "made without a registry";
  } catch (const EAssertionFailed& E) {
    EXPECT_EQ(E.Text(),
              "constructor TRCheckingObject.Create: AScrollList: TScrollComponentList = nil");
  }
  // Takes away a package variable the constructor needs, so creation fails; the -1 below shows
  // that it left no entry for queries in the registry.
  Db.Exec("DELETE FROM KMR.ORA_PACKAGE_VARIABLES WHERE VARIABLE_NAME = 'CNSTINVERT'");
  EXPECT_THROW(TRCheckingObject(&Db.Session, "KMR", Registry.get()), Exception);
  EXPECT_EQ(Registry->IndexOfClass(TOraQuery::StaticClass()), -1);
}

TEST_F(RCheckingObject, SetupPreparesFastSelectionQueriesAndATickMakesTheirNoteStale) {
  Integer PreviousCalls = 0;
  struct TCounter {
    Integer& Calls;
    void Changed(TField*) { ++Calls; }
  } Counter{PreviousCalls};
  Clients->FieldByName("RCHECK")->OnChange = MakeEvent<&TCounter::Changed>(&Counter);
  MakeChecking();
  EXPECT_TRUE(Clients->Active()) << "the macros held their values already";
  EXPECT_EQ(Clients->MacroByName("GUID_SERVICE")->SqlText(), "'" + String(ServiceGuid) + "'");
  EXPECT_FALSE(Members->FindMacro("GUID_SERVICE"));
  EXPECT_FALSE(Checking->HasRChecks("OraQuery1"));
  EXPECT_FALSE(Checking->HasRChecks("oqGroupItem")) << "not prepared";
  EXPECT_FALSE(Checking->Module()->NeedRefresh);

  // A mark the client did not make is seen only once the note is stale.
  const String Rowid = Clients->FieldByName("ROWID_QUERY")->AsString();
  Db.Exec("INSERT INTO KMR.x$order_lines_report VALUES ('" + String(ServiceGuid) +
          "', 'OraQuery1', '" + Rowid + "')");
  EXPECT_FALSE(Checking->HasRChecks("OraQuery1"));
  Clients->Next();
  SetCheckFldValue(Clients->FieldByName("RCHECK"), true);
  EXPECT_EQ(PreviousCalls, 1) << "the field's own handler still runs";
  EXPECT_TRUE(Checking->Module()->NeedRefresh);
  EXPECT_TRUE(Checking->HasRChecks("oraquery1"));
  EXPECT_EQ(Marks(), 2);

  // A second set-up hooks nothing twice; freeing the object unhooks.
  Checking->SetupQueries();
  SetCheckFldValue(Clients->FieldByName("RCHECK"), false);
  // The count goes up by one, from 1 to 2, as the second set-up did not chain the handler again.
  EXPECT_EQ(PreviousCalls, 2);
  Checking.reset();
  SetCheckFldValue(Clients->FieldByName("RCHECK"), true);
  EXPECT_EQ(PreviousCalls, 3);
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(RCheckingObject, AQueryClosedByItsSetUpStillReportsItsTicksOnceOpenAgain) {
  Integer Opens = 0;
  struct TCounter {
    Integer& Calls;
    void Opened(TDataSet*) { ++Calls; }
  } Counter{Opens};
  Clients->AfterOpen = MakeEvent<&TCounter::Opened>(&Counter);
  // This differs from the name the set-up puts in, and a changed macro value closes the query; in
  // the test above the values were equal and it stayed open.
  Clients->MacroByName("NAME_QUERY")->SetAsString("Designed");
  Clients->Open();
  MakeChecking();
  ASSERT_FALSE(Clients->Active()) << "the set-up's macro value closed it";
  Clients->Open();
  EXPECT_EQ(Opens, 2) << "the query's own handler still runs";
  EXPECT_FALSE(Checking->Module()->NeedRefresh);
  // The set-up ran before this opening, so the tick is noticed only because the hook on RCHECK is
  // in place again once the query opens.
  SetCheckFldValue(Clients->FieldByName("RCHECK"), true);
  EXPECT_TRUE(Checking->Module()->NeedRefresh);
  EXPECT_TRUE(Checking->HasRChecks("OraQuery1"));

  Checking.reset();
  EXPECT_EQ(Clients->AfterOpen, MakeEvent<&TCounter::Opened>(&Counter));
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(RCheckingObject, WholeQueryOperationsMarkEveryRowTheQueryShows) {
  // The conditions go in before &ORDER, so whatever the macro adds still follows them. They bring
  // in a number, a text with a quote and a date as parameters.
  Clients->SQL().SetText(
      StringReplace(Clients->SQL().Text(), "&ORDER",
                    "AND v.WHO = :WHO AND v.NAME <> :SKIP AND :SINCE < SYSDATE\r\n&ORDER", 0));
  Clients->ParamByName("WHO")->SetAsInteger(1);
  Clients->ParamByName("SKIP")->SetAsString("O'Brien");
  Clients->ParamByName("SINCE")->SetAsDateTime(EncodeDate(2001, 2, 3) + EncodeTime(4, 5, 6, 0));
  Clients->Open();
  const Integer Firms = Clients->RecordCount();
  ASSERT_GT(Firms, 1);
  MakeChecking();
  ASSERT_TRUE(Checking->CanRChecking(Clients));

  // Code 0 marks the rows, 1 clears them and 3 inverts them. In turn: 0 gives Firms marks, 3 turns
  // them to none, 1 on none changes nothing, 3 marks them again, 1 clears them. One acceptance by
  // CanRChecking covers the whole run.
  const struct {
    TRCheckType Code;
    Integer Marks;
    bool HasRChecks;
  } Steps[] = {{0, Firms, true}, {3, 0, false}, {1, 0, false}, {3, Firms, true}, {1, 0, false}};
  for (const auto& Step : Steps) {
    EXPECT_TRUE(Checking->RunRCHECK(Clients, Step.Code)) << int(Step.Code);
    EXPECT_TRUE(Checking->Module()->NeedRefresh);
    EXPECT_EQ(Marks(), Step.Marks) << int(Step.Code);
    EXPECT_EQ(Checking->HasRChecks("OraQuery1"), Step.HasRChecks) << int(Step.Code);
  }
  EXPECT_TRUE(Checking->RunRCHECK(Clients, 0));
  EXPECT_EQ(Ticks(), String(size_t(Firms), '+'));
  // Inverting with one row unticked leaves exactly that row ticked.
  Clients->First();
  SetCheckFldValue(Clients->FieldByName("RCHECK"), false);
  EXPECT_TRUE(Checking->RunRCHECK(Clients, 3));
  // With three rows the marks would go from "-++" to "+--".
  EXPECT_EQ(Ticks(), "+" + String(size_t(Firms - 1), '-'));
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(RCheckingObject, TheSentTextHasTheParameterValuesAsLiteralsAndNoOrder) {
  MakeChecking();
  TOraQuery Query(nullptr);
  // References are found whatever their case and the blanks around them, but not inside the
  // literal ':P' or the comment. N has no value and becomes NULL; runs of blanks and tabs shrink
  // to one blank, while the line break stays.
  Query.SQL().SetText("SELECT :P AS A,\t:p2 AS B, ':P' AS C, :T  AS D, :N AS E,\r\n"
                      "  :F AS F, :D AS G /* :P */ FROM &shema.T   ORDER BY 1  ");
  Query.MacroByName("shema")->SetValue("KMR");
  Query.ParamByName("P")->SetAsInteger(5);
  Query.ParamByName("P2")->SetAsInteger(7);
  Query.ParamByName("T")->SetAsString("it's");
  Query.ParamByName("F")->SetAsFloat(-2.5);
  Query.ParamByName("D")->SetAsDateTime(EncodeDate(2024, 1, 31) + EncodeTime(13, 5, 0, 0));
  String Sql;
  Checking->GetRCheckSQL(&Query, Sql);
  EXPECT_EQ(Sql,
            "SELECT 5 AS A, 7 AS B, ':P' AS C, 'it''s' AS D, NULL AS E,\r\n"
            " -2.5 AS F, TO_DATE('2024-01-31 13:05:00', 'YYYY-MM-DD HH24:MI:SS') AS G /* :P */ "
            "FROM KMR.T");

  // A text value that looks like a reference stays text.
  Query.ParamByName("T")->SetAsString(":P2");
  Query.SQL().SetText("SELECT :T, :P2 FROM DUAL");
  // Replacing T first and P2 after it would turn the value ':P2' into '0.1', so text already put
  // in must not be searched again. T also keeps its value though the SQL text was changed.
  Query.ParamByName("P2")->SetAsFloat(0.1);
  Checking->GetRCheckSQL(&Query, Sql);
  EXPECT_EQ(Sql, "SELECT ':P2', 0.1 FROM DUAL");

  // The server filter narrows what the query shows, and so what is marked.
  Query.SQL().SetText("SELECT :T FROM DUAL WHERE 1 = 1 ORDER BY 1");
  // The filter joins the WHERE with AND, in brackets so that an OR inside it could not widen the
  // result.
  Query.SetFilterSQL("DUMMY = 'X'");
  Checking->GetRCheckSQL(&Query, Sql);
  EXPECT_EQ(Sql, "SELECT ':P2' FROM DUAL WHERE 1 = 1 AND (DUMMY = 'X')");

  // Blanks inside literals and quoted names are theirs: only the rest is compacted.
  Query.SetFilterSQL("");
  Query.SQL().SetText("SELECT :T,  'a  b',\t\"X  Y\" FROM  DUAL");
  Query.ParamByName("T")->SetAsString("a \t b");
  Checking->GetRCheckSQL(&Query, Sql);
  EXPECT_EQ(Sql, "SELECT 'a \t b', 'a  b', \"X  Y\" FROM DUAL");
}

TEST_F(RCheckingObject, RefusedOrMisusedMarkingSendsNothingAndAnswersFalse) {
  MakeChecking();
  const String Misuse =
      "TRCheckingObject.RunRCHECK:  Incorrect usage of \"RunRCHECK\" procedure\r\n"
      "Before start \"RunRCHECK\" it is necessary to start \"CanRChecking\"";

  // Filtered on the client: refused, and running it anyway is a misuse.
  Clients->SetFilter("ID > 0");
  // This filter works in the client and is not known to the server, which would mark the hidden
  // rows as well.
  Clients->SetFiltered(true);
  EXPECT_FALSE(Checking->CanRChecking(Clients));
  EXPECT_EQ(Checking->CheckedQuery(), nullptr);
  EXPECT_FALSE(Checking->RunRCHECK(Clients, 0));
  Clients->SetFilter("  ");
  EXPECT_TRUE(Checking->CanRChecking(Clients)) << "a blank filter narrows nothing";
  // Asking about an unprepared query drops the acceptance Clients had just got, so the next run is
  // a misuse.
  EXPECT_FALSE(Checking->CanRChecking(Members));
  EXPECT_FALSE(Checking->RunRCHECK(Clients, 0))
      << "the acceptance went to the last query asked about";
  EXPECT_EQ(Marks(), 0);
  ASSERT_EQ(Host.Calls().size(), 2u);
  for (const auto& Call : Host.Calls()) {
    EXPECT_EQ(Call.Text, Misuse);
    EXPECT_EQ(Call.Flags & MB_ICONMASK, UINT(MB_ICONWARNING));
  }

  // The server refuses an operation it has no text for.
  Host.Clear();
  // Accepted this time, so the failure comes from the server's answer to code 2 and not from the
  // misuse check.
  ASSERT_TRUE(Checking->CanRChecking(Clients));
  EXPECT_FALSE(Checking->RunRCHECK(Clients, 2));
  ASSERT_EQ(Host.Calls().size(), 1u);
  EXPECT_EQ(Host.Calls()[0].Text.rfind(
                "TRCheckingObject.RunRCHECK: Ошибка при попытке быстрого выделения:\r\n", 0),
            0u)
      << Host.Calls()[0].Text;
  EXPECT_NE(Host.Calls()[0].Text.find("?????"), String::npos);
  EXPECT_EQ(Marks(), 0);
}

}  // namespace
