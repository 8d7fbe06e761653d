/*
 * Takes one session through connecting, calls, rollback, commit and reconnecting, on a database
 * file built for this test. Connection() raises before Connect and again after Disconnect, so
 * statements are prepared only in between.
 */
#include "oda/OraSession.h"

#include <gtest/gtest.h>

#include "OdaTestDatabase.h"
#include "oda/OraError.h"

namespace {

TEST(OraSession, AConnectedSessionRunsOracleSqlOnItsSchema) {
  std::string File = OdaTempFile("session");
  BuildKelvarinDatabase(File, KELVARIN_SCHEMA_DIR);
  TOraSession Session(nullptr);
  Session.SetServer(File);
  Session.SetUsername("KMR");
  EXPECT_THROW(Session.Connection(), EDatabaseError);
  Session.Connect();

  auto Probe = Session.Connection().Prepare(
      "SELECT KMR.REQUEST('OBJECT', 'PACKAGE', 'PARAM_PACK', NULL) as vrequest FROM DUAL");
  EXPECT_EQ(OdaFetchAll(*Probe->Open({}))[0][0], Variant("1"));
  // The list goes in empty, and Execute adds the block's bind to it: :RESULT becomes element 0.
  TOraParamValues User;
  Session.Connection().Prepare("begin :RESULT := KMR.GET_USER; end;")->Execute(User);
  EXPECT_EQ(User[0].Value, Variant("Смирнова Ольга Викторовна"));

  // Written data stays until the session commits; a rollback drops it.
  auto Insert = Session.Connection().Prepare("begin KMR.TEMPORARY_TABLES_PACK.INS_X$TEMP_ID('T', 1); end;");
  TOraParamValues None;
  Insert->Execute(None);
  Session.Rollback();
  auto Count = Session.Connection().Prepare("SELECT COUNT(*) FROM KMR.X$TEMP_ID");
  EXPECT_EQ(OdaFetchAll(*Count->Open({}))[0][0], Variant(0));
  // The statement prepared before the rollback is run again, this time to be committed.
  Insert->Execute(None);
  Session.Commit();
  Session.Disconnect();
  EXPECT_THROW(Session.Connection(), EDatabaseError);

  Session.Connect();
  auto Again = Session.Connection().Prepare("SELECT COUNT(*) FROM KMR.X$TEMP_ID");
  // One row and not two: the committed insert outlived the reconnect, the rolled back one did not.
  EXPECT_EQ(OdaFetchAll(*Again->Open({}))[0][0], Variant(1));
  Session.Disconnect();
  std::filesystem::remove(File);
}

}  // namespace
