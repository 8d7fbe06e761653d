/*
 * Exercises the data module that keeps the operation texts, the list of marked queries and the
 * call that marks a whole query on the server. The list is cached: RCheckExists reads it while
 * NeedRefresh is set and then clears the flag, and RCheckAll sets the flag again. Marks goes past
 * that cache and counts the rows in the table itself. The tests also separate failures that show a
 * message and answer false from those that throw.
 */
#include "uRcheckObjectsDM.h"

#include <gtest/gtest.h>

#include "ModuleUnitsTest.h"
#include "DemoSession.h"
#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "uComFunctions.h"
#include "uINIConfig.h"
#include "vcl/UIHost.h"

namespace {

const char* ServiceGuid = "A65BE366-01C4-4882-87AF-A68BB7F89F77";

// The module on a copy of the demo database, working for a service of the
// test's own (outside the service module its own GUID is empty).
class RcheckObjectsDM : public ModuleUnitsTest {
protected:
  void SetUp() override {
    ModuleUnitsTest::SetUp();
    Module = Construct<TRcheckObjectsDM>(nullptr, &Db.Session, "KMR");
    Module->ServiceGUID = ServiceGuid;
  }
  void TearDown() override {
    // Frees the module while the session it was built on, a member of the fixture, still exists.
    Free(Module);
    ModuleUnitsTest::TearDown();
  }

  Integer Marks(const char* Query) {
    return std::stoi(
        Db.Scalar("SELECT COUNT(*) FROM KMR.x$order_lines_report WHERE guid_service = '" +
                  String(ServiceGuid) + "' AND name_query = '" + Query + "'"));
  }

  TDemoSession Db;
  TRcheckObjectsDM* Module = nullptr;
};

TEST_F(RcheckObjectsDM, CreationReadsTheOperationTextsFromTheConsolesSchema) {
  const struct {
    TRCheckType Code;
    const char* Text;
  } Cases[] = {{0, "ALL"}, {1, "NOT"}, {2, "?????"}, {3, "INVERT"}, {4, "?????"}};
  for (const auto& C : Cases) EXPECT_EQ(Module->GetTypeCheckText(C.Code), C.Text) << int(C.Code);
  EXPECT_EQ(Module->SP_RCHECK_ALL->StoredProcName(), "KMR.TEMP_SELECT_PACK.RCHECK_ALL");
  EXPECT_EQ(Module->TEMP_SELECT_PACK->PackageName(), "KMR.TEMP_SELECT_PACK");
  EXPECT_TRUE(Module->NeedRefresh);
  EXPECT_TRUE(Host.Calls().empty());

  Db.Exec("DELETE FROM KMR.ORA_PACKAGE_VARIABLES WHERE VARIABLE_NAME = 'CNSTNOT'");
  EXPECT_THROW(Construct<TRcheckObjectsDM>(nullptr, &Db.Session, "KMR"), Exception);
}

TEST_F(RcheckObjectsDM, TheListOfMarkedQueriesIsReadOnlyWhenStale) {
  Db.Exec("INSERT INTO KMR.x$order_lines_report VALUES ('" + String(ServiceGuid) +
          "', 'OraQuery1', 'r1'), "
          "('OTHER', 'oqGroup', 'r2')");
  EXPECT_TRUE(Module->RCheckExists("ORAQUERY1"));
  EXPECT_FALSE(Module->NeedRefresh);
  EXPECT_FALSE(Module->RCheckExists("oqGroup")) << "marks of another service";

  Db.Exec("INSERT INTO KMR.x$order_lines_report VALUES ('" + String(ServiceGuid) +
          "', 'oqGroup', 'r2')");
  // The new row is in the table, but the flag was cleared by the first read, so the old list still
  // answers.
  EXPECT_FALSE(Module->RCheckExists("oqGroup")) << "the list was not stale";
  Module->NeedRefresh = true;
  EXPECT_TRUE(Module->RCheckExists("oqgroup"));
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(RcheckObjectsDM, ATextTooLongForTheServerIsRefusedCountingCharacters) {
  const String Select = "SELECT rowid_query FROM KMR.v_kmrclient /*";
  // Fills a comment up to the wanted length; the 2 leaves room for the closing mark. The opening
  // text has 42 characters, so 3994 takes 3950 letters. Each letter is two bytes in UTF-8, which
  // tells a limit in characters from one in bytes.
  auto Padded = [&](Integer Characters) {
    String Sql = Select;
    for (Integer I = Integer(Select.size()) + 2; I < Characters; ++I) Sql += "я";
    return Sql + "*/";
  };
  ASSERT_EQ(Length(Padded(3994)), 3994);
  EXPECT_TRUE(Module->RCheckAll(" OraQuery1 ", Padded(3994), 0));
  const Integer All = Marks("OraQuery1");
  EXPECT_GT(All, 0) << "the name is sent trimmed";
  EXPECT_TRUE(Host.Calls().empty());

  Module->NeedRefresh = false;
  // One character over the limit. Code 1 would clear the marks if it ran, so an unchanged count
  // shows that nothing was carried out.
  EXPECT_FALSE(Module->RCheckAll("OraQuery1", Padded(3995), 1));
  EXPECT_TRUE(Module->NeedRefresh);
  EXPECT_EQ(Marks("OraQuery1"), All);
  ASSERT_EQ(Host.Calls().size(), 1u);
  EXPECT_EQ(Host.Calls()[0].Text,
            "Условие отбора слишком длинное для выделения записей на сервере");
  EXPECT_EQ(Host.Calls()[0].Caption, "Не удалось выделить все записи");
  EXPECT_EQ(Host.Calls()[0].Flags & MB_ICONMASK, UINT(MB_ICONINFORMATION));

  EXPECT_THROW(Module->RCheckAll("OraQuery1", "DELETE FROM KMR.x$order_lines_report", 1), Exception)
      << "the server runs a single SELECT only";
  EXPECT_EQ(Marks("OraQuery1"), All);
}

TEST_F(RcheckObjectsDM, AFailingListIsShownAndStaysStale) {
  // Makes reading the list fail. The flag must stay set, or later calls would take the unread list
  // for a current one.
  Db.Exec("DROP TABLE KMR.x$order_lines_report");
  EXPECT_FALSE(Module->RCheckExists("OraQuery1"));
  EXPECT_TRUE(Module->NeedRefresh);
  ASSERT_FALSE(Host.Calls().empty());
  EXPECT_EQ(Host.Calls()[0].Text.rfind("TRcheckObjectsDM.PrepareRCheckList: \r\n", 0), 0u)
      << Host.Calls()[0].Text;
  EXPECT_EQ(Host.Calls()[0].Flags & MB_ICONMASK, UINT(MB_ICONERROR));
}

}  // namespace
