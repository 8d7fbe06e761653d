/*
 * Checks the functions that move the database components of a module to another session and
 * schema. A test builds a module with names and macros set for one account, assigns the session
 * where it needs one, switches the schema and then inspects the components or runs them against
 * the demo database. Problems surface in two ways: some are shown in a message box, which a
 * recording host catches while the pass goes on, and others raise an exception that ends the pass.
 */
#include "uOraFunctions.h"

#include <gtest/gtest.h>

#include <functional>

#include "DemoSession.h"
#include "oda/OraErrorHandler.h"
#include "oda/OraPackage.h"
#include "oda/OraQuery.h"
#include "oda/OraStoredProc.h"
#include "rtl/Exceptions.h"
#include "vcl/UIHost.h"

namespace {

const char* ServiceGuid = "A65BE366-01C4-4882-87AF-A68BB7F89F77";

// Owner frees the component. For queries and packages the tag decides whether fSetShema touches
// them: 0 lets it, 1 keeps them as designed.
template <class T>
T* Make(TComponent* Owner, const String& Name, Integer Tag = 0) {
  auto* Component = new T(Owner);
  Component->SetName(Name);
  Component->SetTag(Tag);
  return Component;
}

TOraQuery* MakeQuery(TComponent* Owner, const String& Name, const String& Sql, Integer Tag = 0) {
  auto* Query = Make<TOraQuery>(Owner, Name, Tag);
  Query->SQL().SetText(Sql);
  // A query without the macro is left as it is, which one test needs. The lookup ignores case, so
  // "&shema" in the SQL is found as well.
  if (TMacro* Shema = Query->FindMacro("Shema")) Shema->SetValue("XXX");
  return Query;
}

TOraPackage* MakePackage(TComponent* Owner, const String& Name, const String& PackageName,
                         Integer Tag = 0) {
  auto* Package = Make<TOraPackage>(Owner, Name, Tag);
  Package->SetPackageName(PackageName);
  return Package;
}

TOraStoredProc* MakeProc(TComponent* Owner, const String& Name, const String& ProcName) {
  auto* Proc = Make<TOraStoredProc>(Owner, Name);
  Proc->SetStoredProcName(ProcName);
  return Proc;
}

// fSetShemaName changes its argument in place; working on a copy lets the table of cases pass
// constants.
String Rebound(const String& Name, const String& Schema) {
  String Result = Name;
  fSetShemaName(Result, Schema);
  return Result;
}

// A module designed against the account XXX, rebound to the console's
// session; message boxes are recorded.
class OraFunctions : public ::testing::Test {
protected:
  void SetUp() override { SetUIHost(&Host); }
  // Takes the pointer away before Host is destroyed along with the fixture.
  void TearDown() override { SetUIHost(nullptr); }

  TRecordingUIHost Host;
  TDemoSession Db;
  // Declared after Db, so its components are freed while the session they point to still exists.
  TComponent Module{nullptr};
};

TEST_F(OraFunctions, TheOwnerPartOfANameIsReplaced) {
  // The part before the first dot is replaced and the rest kept, so "A.B.C" becomes "S2.B.C".
  // Either side of the dot may be empty; only a missing dot is an error.
  const struct {
    const char* Name;
    const char* Expected;
  } Cases[] = {
      {"OLD.PKG", "S2.PKG"},
      {"A.B.C", "S2.B.C"},
      {".PKG", "S2.PKG"},
      {"OLD.", "S2."},
  };
  for (const auto& Case : Cases) EXPECT_EQ(Rebound(Case.Name, "S2"), Case.Expected) << Case.Name;

  String Name = "PKG";
  try {
    fSetShemaName(Name, "S2");
    FAIL() << "a name without an owner part was accepted";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "uOraFunctions.fSetShemaName: Symbol \".\" is not found in \"PKG\"");
  }
  // A refused name must come back unchanged.
  EXPECT_EQ(Name, "PKG");
}

TEST_F(OraFunctions, TheSessionGoesToTheDataSetsPackagesAndErrorHandlersTheOwnerHoldsDirectly) {
  // Tag 1 exempts a query from the schema change but not from the session.
  auto* Exempt = MakeQuery(&Module, "qExempt", "SELECT 1 AS X FROM DUAL", 1);
  TOraDataSet* DataSets[] = {Exempt, Make<TSmartQuery>(&Module, "sqSmart"),
                             Make<TOraStoredProc>(&Module, "spProc")};
  auto* Package = Make<TOraPackage>(&Module, "pkPack");
  auto* Handler = Make<TOraErrorHandler>(&Module, "ehErrors");
  // Owned by a query and not by the module, so it lies one level deeper than fSetSession goes.
  auto* Nested = MakeQuery(Exempt, "qNested", "SELECT 1 AS X FROM DUAL");

  fSetSession(&Module, &Db.Session);
  for (TOraDataSet* DataSet : DataSets) EXPECT_EQ(DataSet->Session(), &Db.Session) << DataSet->Name();
  EXPECT_EQ(Package->Session(), &Db.Session);
  EXPECT_EQ(Handler->Session(), &Db.Session);
  EXPECT_EQ(Nested->Session(), nullptr) << "components of components are not visited";
}

TEST_F(OraFunctions, QueriesAndPackagesOfTag0RunOnTheNewSchemaOthersStayAsDesigned) {
  auto* Clients = MakeQuery(&Module, "qClients", "SELECT COUNT(*) AS N FROM &shema.v_kmrclient");
  auto* Exempt = MakeQuery(&Module, "qExempt", "SELECT 1 AS X FROM DUAL", 1);
  // Has tag 0 but no macro to take the schema, so it causes the one message box. qExempt lacks the
  // macro too, but its tag keeps it out of the check.
  MakeQuery(&Module, "qNoMacro", "SELECT 2 AS X FROM DUAL");
  auto* Groups = Make<TSmartQuery>(&Module, "sqGroups");
  // Set directly and not through MakeQuery, so the macro gets no value here and the query can only
  // run with the one fSetShema gives it.
  Groups->SQL().SetText("SELECT COUNT(*) AS N FROM &Shema.v_group");
  auto* Marks = MakePackage(&Module, "pkMarks", "XXX.TEMP_SELECT_PACK");
  auto* Kept = MakePackage(&Module, "pkKept", "OTHER.TEMP_SELECT_PACK", 1);

  fSetSession(&Module, &Db.Session);
  fSetShema(&Module, "KMR");

  // One box, for the query that should take the schema and cannot.
  ASSERT_EQ(Host.Calls().size(), 1u);
  EXPECT_EQ(Host.Calls()[0].Text, "Component: qNoMacro:\r\nqNoMacro: Macro 'Shema' not found");
  EXPECT_EQ(IconName(Host.Calls()[0].Flags), "error");

  Clients->Open();
  EXPECT_EQ(Clients->FieldByName("N")->AsInteger(), std::stoi(Db.Scalar("SELECT COUNT(*) FROM KMR.v_kmrclient")));
  Groups->Open();
  EXPECT_GT(Groups->FieldByName("N")->AsInteger(), 0);
  EXPECT_EQ(Exempt->SQL().Text(), "SELECT 1 AS X FROM DUAL\r\n");
  EXPECT_EQ(Exempt->Session(), &Db.Session);

  EXPECT_EQ(Marks->PackageName(), "KMR.TEMP_SELECT_PACK");
  // Running the routine shows that the package really works on the new schema; the row is then
  // counted under its full name.
  Marks->ExecProc("INS_ORDER_LINES_REPORT", {ServiceGuid, "qClients", "AAAKLT000000000001"});
  EXPECT_EQ(Db.Scalar("SELECT COUNT(*) FROM KMR.x$order_lines_report WHERE name_query = 'qClients'"), "1");
  EXPECT_EQ(Kept->PackageName(), "OTHER.TEMP_SELECT_PACK");
}

TEST_F(OraFunctions, AStoredProcedureThatChangesOwnerKeepsItsParameters) {
  TDemoSession Other("S2");
  // As the stored form holds it: the call built for the design account and
  // its parameters given values.
  auto* Insert = MakeProc(&Module, "spInsert", "KMR.TEMP_SELECT_PACK.INS_ORDER_LINES_REPORT");
  Insert->SetSession(&Db.Session);
  // Builds the call and its parameters while the name still points to the old schema, so that
  // there are values for the change of owner to lose.
  Insert->PrepareSQL();
  const char* Names[] = {"PGUID_SERVICE", "PNAME_QUERY", "PROWID_QUERY"};
  const char* Values[] = {ServiceGuid, "qClients", "AAAKLT000000000002"};
  for (int I = 0; I < 3; ++I) Insert->ParamByName(Names[I])->SetAsString(Values[I]);
  // Already on the new schema and prepared: left alone.
  auto* Delete = MakeProc(&Module, "spDelete", "S2.TEMP_SELECT_PACK.DEL_ORDER_LINES_REPORT");
  auto* Missing = MakeProc(&Module, "spMissing", "KMR.NO_SUCH_PACK.PROC");
  auto* After = MakePackage(&Module, "pkAfter", "XXX.TEMP_SELECT_PACK");
  fSetSession(&Module, &Other.Session);
  // Prepared before the schema changes, so the checks below can tell whether the pass touched a
  // procedure whose owner was already right.
  Delete->Prepare();
  String DeleteSql = Delete->SQL().Text();

  fSetShema(&Module, "S2");

  EXPECT_EQ(Insert->StoredProcName(), "S2.TEMP_SELECT_PACK.INS_ORDER_LINES_REPORT");
  ASSERT_EQ(Insert->Params().Count(), 3);
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(Insert->Params()[I]->Name(), Names[I]);
    EXPECT_EQ(Insert->Params()[I]->DataType(), ftString);
    EXPECT_EQ(Insert->Params()[I]->AsString(), Values[I]);
  }
  // Uses the parameters carried over, without setting them again; the stored row must hold the
  // second and third value.
  Insert->ExecProc();
  EXPECT_EQ(Other.Scalar("SELECT name_query || ' ' || rowid_query FROM S2.x$order_lines_report"),
            "qClients AAAKLT000000000002");

  EXPECT_TRUE(Delete->Prepared());
  EXPECT_EQ(Delete->SQL().Text(), DeleteSql);

  // A routine the new schema lacks: reported, and the pass goes on.
  ASSERT_EQ(Host.Calls().size(), 1u);
  EXPECT_EQ(Host.Calls()[0].Caption, "Conversion  of parameters");
  // Only the beginning is compared, since the rest is the text of the error itself.
  EXPECT_EQ(Host.Calls()[0].Text.rfind("spMissing: spMissing: ", 0), 0u) << Host.Calls()[0].Text;
  EXPECT_EQ(IconName(Host.Calls()[0].Flags), "error");
  // The new name stays even though the routine could not be found under it.
  EXPECT_EQ(Missing->StoredProcName(), "S2.NO_SUCH_PACK.PROC");
  EXPECT_EQ(After->PackageName(), "S2.TEMP_SELECT_PACK");
}

TEST_F(OraFunctions, ANameWithoutOwnerPartStopsThePassWithTheComponentsName) {
  const struct {
    const char* What;
    std::function<void(TComponent*)> MakeBad;
  } Cases[] = {
      {"package", [](TComponent* Owner) { MakePackage(Owner, "pkBad", "PACK"); }},
      {"stored procedure", [](TComponent* Owner) { MakeProc(Owner, "pkBad", "PACK"); }},
  };
  for (const auto& Case : Cases) {
    TComponent Owner(nullptr);
    auto* Before = MakeQuery(&Owner, "qBefore", "SELECT 1 AS X FROM &shema.DUAL");
    // Has no owner part either, but tag 1 keeps it from being checked, so the pass must get beyond
    // it.
    MakePackage(&Owner, "pkExempt", "PACK", 1);
    Case.MakeBad(&Owner);
    auto* After = MakePackage(&Owner, "pkAfter", "XXX.TEMP_SELECT_PACK");
    try {
      fSetShema(&Owner, "KMR");
      ADD_FAILURE() << Case.What << ": no exception";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), "pkBad: uOraFunctions.fSetShemaName: Symbol \".\" is not found in \"PACK\"")
          << Case.What;
    }
    // The pass follows the order of creation and undoes nothing: the query made before the bad
    // component already has the new schema, the package made after it keeps the old one.
    EXPECT_EQ(Before->MacroByName("shema")->Value(), "KMR") << Case.What;
    EXPECT_EQ(After->PackageName(), "XXX.TEMP_SELECT_PACK") << Case.What;
  }
  // This error travels as an exception only and is not shown in a box as well.
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(OraFunctions, AnEmptySchemaIsReportedAndChangesNothing) {
  auto* Query = MakeQuery(&Module, "qClients", "SELECT 1 AS X FROM &shema.DUAL");
  auto* Package = MakePackage(&Module, "pkMarks", "XXX.TEMP_SELECT_PACK");
  // The empty name is caught before the first component is touched, so both the macro and the
  // package name keep XXX.
  fSetShema(&Module, "");
  ASSERT_EQ(Host.Calls().size(), 1u);
  EXPECT_EQ(Host.Calls()[0].Text, "uOraFunctions.fSetShema: \r\nSchema is not define");
  EXPECT_EQ(IconName(Host.Calls()[0].Flags), "error");
  EXPECT_EQ(Query->MacroByName("shema")->Value(), "XXX");
  EXPECT_EQ(Package->PackageName(), "XXX.TEMP_SELECT_PACK");
}

}  // namespace
