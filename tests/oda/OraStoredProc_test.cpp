/*
 * Takes stored procedure components from a routine name to a finished call on a temporary copy of
 * the demo database. Prepare writes the PL/SQL block and its parameters from the routine's
 * description, unless the component already has a text of its own; values are then set, and the
 * call is run with ExecProc or opened as a cursor. Components in one test share the fixture's
 * session, so one reads what another wrote without a commit.
 */
#include "oda/OraStoredProc.h"

#include <gtest/gtest.h>

#include "OraTestSession.h"
#include "oda/OraError.h"
#include "rtl/DateTime.h"

namespace {

class OraStoredProcTest : public testing::Test {
protected:
  std::unique_ptr<TOraStoredProc> Make(const String& Name, const String& StoredProcName) {
    auto P = std::make_unique<TOraStoredProc>(nullptr);
    P->SetName(Name);
    P->SetSession(&Db.Session);
    // Only stores the name: an unknown routine is reported by Prepare, not here.
    P->SetStoredProcName(StoredProcName);
    return P;
  }

  TOraTestSession Db;
};

String Signature(const TOraParams& Params) {
  String Text;
  for (Integer I = 0; I < Params.Count(); ++I) {
    const TOraParam* P = Params[I];
    // Only an Output parameter gets a suffix, so KMR.GET_USER gives "RESULT:String:out" and a
    // plain input just its name and type.
    Text += (I ? " " : "") + P->Name() + ":" + FieldTypeName(P->DataType()) +
            (P->ParamType() == TOraParamDirection::Output ? ":out" : "");
  }
  return Text;
}

TEST_F(OraStoredProcTest, PrepareBuildsTheCallFromTheRoutinesDescription) {
  // The three cases cover the shapes of a call: a function assigns to :RESULT, which becomes the
  // first parameter and an output; a procedure has no RESULT; a routine without arguments is
  // written without parentheses.
  struct TCase {
    const char* Name;
    const char* Call;
    const char* Params;
  } Cases[] = {
      {"KMR.TES_MORAS.GET_CLIENT_COUPONS",
       ":RESULT := KMR.TES_MORAS.GET_CLIENT_COUPONS(:PID_CLIENT, :P_WHO, :P_DATE_START, :P_DATE_END, :P_NEED_SRV_LIST);",
       "RESULT:Cursor:out PID_CLIENT:Float P_WHO:Float P_DATE_START:DateTime P_DATE_END:DateTime P_NEED_SRV_LIST:Float"},
      {"KMR.TEMPORARY_TABLES_PACK.INS_X$TEMP_ID", "KMR.TEMPORARY_TABLES_PACK.INS_X$TEMP_ID(:P_TYPE, :P_ID);",
       "P_TYPE:String P_ID:Float"},
      {"KMR.GET_USER", ":RESULT := KMR.GET_USER;", "RESULT:String:out"},
  };
  for (const TCase& C : Cases) {
    auto P = Make("sp", C.Name);
    P->Prepare();
    EXPECT_TRUE(P->Prepared());
    EXPECT_EQ(P->SQL().Text(), String("begin\r\n") + C.Call + "\r\nend;\r\n");
    EXPECT_EQ(Signature(P->Params()), C.Params) << C.Name;
  }
}

TEST_F(OraStoredProcTest, OnlyATextOfBlankLinesGivesWayToTheBuiltCall) {
  auto Blank = Make("blank", "KMR.GET_USER");
  Blank->SQL().Add("  ");
  Blank->SQL().Add("\t");
  Blank->Prepare();
  EXPECT_EQ(Blank->SQL().Text(), "begin\r\n:RESULT := KMR.GET_USER;\r\nend;\r\n");

  auto Own = Make("own", "KMR.GET_USER");
  // One line with content is enough to keep the whole text, the empty line included. The parameter
  // is then USER_NAME, taken from that text, and not the RESULT of a built call.
  Own->SQL().Add("");
  Own->SQL().Add("begin :USER_NAME := KMR.GET_USER; end;");
  Own->Prepare();
  EXPECT_EQ(Own->SQL().Count(), 2);
  EXPECT_NE(Own->FindParam("USER_NAME"), nullptr);
}

TEST_F(OraStoredProcTest, AFunctionsResultIsReadAfterExecProc) {
  auto P = Make("UserProc", "KMR.GET_USER");
  P->Prepare();
  P->ExecProc();
  EXPECT_EQ(P->ParamByName("RESULT")->AsString(), "Смирнова Ольга Викторовна");
}

// The service choice of a report goes to the temporary id table: one clear,
// then one insert per service; the functions read it in the same session.
TEST_F(OraStoredProcTest, TheTemporaryIdProceduresWriteForTheNextCall) {
  auto Clear = Make("ospClearTempId", "KMR.TEMPORARY_TABLES_PACK.CLEAR_X$TEMP_ID");
  auto Insert = Make("ospInsertTempId", "KMR.TEMPORARY_TABLES_PACK.INS_X$TEMP_ID");
  // The first row must go with the clear and the second must stay, which shows that P_TYPE limits
  // what is deleted.
  Db.Exec("INSERT INTO KMR.X$TEMP_ID VALUES ('REP_KESTRAM_CLIENT', 99), ('REP_KESTRAM_REALIZ', 98)");
  Clear->Prepare();
  Clear->ParamByName("P_TYPE")->SetAsString("REP_KESTRAM_CLIENT");
  Clear->ExecProc();
  for (double Service : {3.0, 1.0}) {
    Insert->Prepare();
    Insert->ParamByName("P_TYPE")->SetAsString("REP_KESTRAM_CLIENT");
    Insert->ParamByName("P_ID")->SetAsFloat(Service);
    Insert->ExecProc();
  }
  EXPECT_EQ(Db.Scalar("SELECT GROUP_CONCAT(TYPE || ':' || ID, ' ') FROM KMR.X$TEMP_ID"),
            Variant("REP_KESTRAM_REALIZ:98 REP_KESTRAM_CLIENT:3 REP_KESTRAM_CLIENT:1"));

  auto Coupons = Make("ospKestramClient", "KMR.TES_MORAS.GET_CLIENT_COUPONS");
  Coupons->Prepare();
  Coupons->ParamByName("PID_CLIENT")->SetAsFloat(101);
  Coupons->ParamByName("P_WHO")->SetAsFloat(1);
  Coupons->ParamByName("P_DATE_START")->SetAsDateTime(EncodeDate(2000, 1, 1));
  Coupons->ParamByName("P_DATE_END")->SetAsDateTime(EncodeDate(2100, 1, 1));
  // With 1 the cursor keeps to the services just written to the temporary table. The next test
  // passes 0 for the same client and period and gets 27 rows instead of 6.
  Coupons->ParamByName("P_NEED_SRV_LIST")->SetAsFloat(1);
  Coupons->Open();
  // Going to the last row fetches the whole cursor, so RecordCount then covers every row.
  Coupons->Last();
  EXPECT_EQ(Coupons->RecordCount(), 6);  // three coupons of each of the two services
}

// The item pass of a coupon report: per client the work query is
// unprepared, given the client's parameters, prepared and opened.
TEST_F(OraStoredProcTest, TheCouponCursorIsOpenedClientByClient) {
  auto P = Make("ospKestramClient", "KMR.TES_MORAS.GET_CLIENT_COUPONS");
  struct TCase {
    double Client, Who;
    Integer Rows;
  } Cases[] = {{101, 1, 27}, {102, 1, 11}, {109, 1, 0}, {101, 0, 0}};
  for (const TCase& C : Cases) {
    // Runs in the first pass too, so UnPrepare has to accept a component that was never prepared.
    // Values follow Prepare because in that pass it is what creates the parameters.
    P->UnPrepare();
    P->Prepare();
    P->ParamByName("PID_CLIENT")->SetAsFloat(C.Client);
    P->ParamByName("P_WHO")->SetAsFloat(C.Who);
    P->ParamByName("P_DATE_START")->SetAsDateTime(EncodeDate(2000, 1, 1));
    P->ParamByName("P_DATE_END")->SetAsDateTime(EncodeDate(2100, 1, 1));
    P->ParamByName("P_NEED_SRV_LIST")->SetAsFloat(0);
    P->Open();
    Integer Rows = 0;
    for (; !P->Eof(); P->Next()) ++Rows;
    EXPECT_EQ(Rows, C.Rows) << C.Client;
  }
  P->UnPrepare();
  P->Prepare();
  P->ParamByName("PID_CLIENT")->SetAsFloat(101);
  P->ParamByName("P_WHO")->SetAsFloat(1);
  // The dates and P_NEED_SRV_LIST are not set again after the loop. The check on NAZVANIE_USLUGI
  // below needs the cursor to return at least one row.
  P->Open();
  EXPECT_EQ(P->FieldByName("DATE_CREATE")->DataType(), ftDateTime);
  EXPECT_EQ(P->FieldByName("KW_STATE_ID")->DataType(), ftInteger);
  EXPECT_NE(P->FieldByName("NAZVANIE_USLUGI")->AsString(), "");
}

// Schema rebinding renames a procedure and keeps its parameters: copy them,
// rename, build the call anew, put definitions and values back.
TEST_F(OraStoredProcTest, ARenamedProcedureKeepsItsParametersThroughACopy) {
  auto P = std::make_unique<TOraStoredProc>(nullptr);
  P->SetName("ospInsertTempId");
  P->SetSession(&Db.Session);
  P->SetStoredProcName("xxxx.TEMPORARY_TABLES_PACK.INS_X$TEMP_ID");
  // Setting the text is enough to create P_TYPE and P_ID; nothing is prepared yet, so the schema
  // xxxx is not looked up.
  P->SQL().SetText("begin xxxx.TEMPORARY_TABLES_PACK.INS_X$TEMP_ID(:P_TYPE, :P_ID); end;");
  P->ParamByName("P_TYPE")->SetAsString("REP_KESTRAM_REALIZ");
  P->ParamByName("P_ID")->SetAsFloat(5);

  TOraParams Saved;
  // The copy must be taken before the rename, because SetStoredProcName empties both the SQL text
  // and the parameters.
  Saved.Assign(&P->Params());
  P->SetStoredProcName("KMR.TEMPORARY_TABLES_PACK.INS_X$TEMP_ID");
  EXPECT_EQ(P->SQL().Count(), 0);
  EXPECT_EQ(P->Params().Count(), 0);
  P->PrepareSQL();
  P->Params().Assign(&Saved);
  // PrepareSQL knows the parameters only from the routine's description, so the type and the id 5
  // have to come back from the copy before ExecProc.
  P->Params().AssignValues(Saved);
  P->ExecProc();
  EXPECT_EQ(Db.Scalar("SELECT TYPE || ':' || ID FROM KMR.X$TEMP_ID"), Variant("REP_KESTRAM_REALIZ:5"));
}

TEST_F(OraStoredProcTest, AnUnknownRoutineFailsToPrepareNamingTheComponent) {
  // Each message starts with the component's name, not the routine's. An empty routine name leaves
  // nothing to build a call from, so the complaint is about the empty SQL text.
  struct TCase {
    const char* Name;
    const char* Message;
  } Cases[] = {
      {"KMR.NO_SUCH_PROC", "InfEmitentProc: the routine KMR.NO_SUCH_PROC is not declared"},
      {"xxxx.PARAM_PACK.INF_EMITENT", "InfEmitentProc: the routine xxxx.PARAM_PACK.INF_EMITENT is not declared"},
      {"", "InfEmitentProc: the SQL text is empty"},
  };
  for (const TCase& C : Cases) {
    auto P = Make("InfEmitentProc", C.Name);
    try {
      P->Prepare();
      ADD_FAILURE() << "prepared " << C.Name;
    } catch (const EOraError& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
    // A failed Prepare must not leave the component marked as prepared.
    EXPECT_FALSE(P->Prepared());
  }
}

}  // namespace
