/*
 * Loads the parameter library from the console's folder through GetIntParamDM and checks the
 * module it hands back. The answer is 1 with the interface pointer set, or 0 with the pointer left
 * nil. The first fixture only links libraries into the folder; the second adds a demo database,
 * built once for its whole suite, and a session connected anew for each test. Since the tests of
 * that suite share the database file, one that changes data must leave alone the values the others
 * read.
 */
#include "uParamDMInt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "../ComUnits/ConsoleFolder.h"
#include "SchemaBuilder.h"
#include "oda/OraSession.h"
#include "uParams.h"
#include "vcl/UIHost.h"

namespace {

std::filesystem::path BuiltLibrary(const char* Name) {
  return std::filesystem::path(KELVARIN_CONSOLE_DIR) / Name;
}

class ParamDMTest : public ConsoleFolderTest {
protected:
  // Name in the console's folder for the built library Built.
  void PutLibrary(const char* Built, const char* Name = "Quenda.dll") {
    // Name is what the lookup finds, so a different built library can stand under the expected
    // name. Creating the link throws if the name is already taken, so a name can be linked only
    // once per test.
    std::filesystem::create_symlink(BuiltLibrary(Built), Folder / Name);
  }
};

TEST_F(ParamDMTest, WithoutTheLibraryOrItsExportAnswersZeroAndLeavesTheModuleNil) {
  IPtr<IParamDM> ParamDM;
  EXPECT_EQ(GetIntParamDM(ParamDM, nullptr, "KMR"), 0);
  EXPECT_FALSE(ParamDM);

  // Linked under the default name, this library is found and loads, but the export is missing. The
  // caller gets the same answer as with no library at all.
  PutLibrary("Vorteline.dll");  // a library, without _GetIntParamDM
  EXPECT_EQ(GetIntParamDM(ParamDM, nullptr, "KMR"), 0);
  EXPECT_FALSE(ParamDM);
}

// The demo database's parameters through the library beside the console.
class QuendaTest : public ParamDMTest {
protected:
  static void SetUpTestSuite() {
    // The process id in the file name keeps test processes that run side by side from building
    // over each other's database.
    DatabaseFile = new std::string((std::filesystem::temp_directory_path() /
                                    ("quenda-" + std::to_string(::getpid()) + ".db"))
                                       .string());
    BuildKelvarinDatabase(*DatabaseFile, KELVARIN_SCHEMA_DIR);
  }
  static void TearDownTestSuite() {
    std::filesystem::remove(*DatabaseFile);
    delete DatabaseFile;
  }

  void SetUp() override {
    ParamDMTest::SetUp();
    PutLibrary("Quenda.dll");
    Session.SetServer(*DatabaseFile);
    Session.SetUsername("KMR");
    Session.Connect();
  }

  static std::string* DatabaseFile;
  TOraSession Session{nullptr};
};
std::string* QuendaTest::DatabaseFile = nullptr;

TEST_F(QuendaTest, GivesTheServiceParametersTypedAndByNameInAnyCase) {
  IPtr<IParamDM> ParamDM;
  ASSERT_EQ(GetIntParamDM(ParamDM, &Session, "KMR"), 1);
  ASSERT_TRUE(ParamDM);

  // A parameter without a value reads as empty text, so IsNull is what tells it apart from one
  // holding an empty string.
  struct Case {
    const char* Name;
    TMyParamType Type;
    bool Null;
    const char* Text;
  } Cases[] = {
      {"E-MAIL&Srv", ptString, false, "127.0.0.1"},
      {"e-mail&port", ptInteger, false, "2525"},
      {"E-MAIL&ISPswrd", ptBoolean, false, "False"},
      {"FIRM_OF_EML", ptBoolean, false, "True"},
      {"E-MAIL&Copy", ptString, true, ""},
      {"COM_SETTINGS&RepTmpltFldr", ptString, true, ""},
      {"FIRM_NAME", ptString, false, "ООО «Северная топливная компания»"},
  };
  for (const Case& C : Cases) {
    TMyParam* Param = ParamDM->ParamByName(C.Name);
    ASSERT_NE(Param, nullptr) << C.Name;
    EXPECT_EQ(Param->GetDataType(), C.Type) << C.Name;
    EXPECT_EQ(Param->IsNull(), C.Null) << C.Name;
    EXPECT_EQ(Param->GetAsString(), C.Text) << C.Name;
    // Both lookups must return the same object, not equal copies, so a change made through one is
    // seen through the other.
    EXPECT_EQ(ParamDM->GetParams()->FindParam(C.Name), Param) << C.Name;
  }
  EXPECT_EQ(ParamDM->ParamByName("E-MAIL&Port")->GetAsInteger(), 2525);
  EXPECT_EQ(ParamDM->GetParams()->Count(), 17);

  // An unknown name gives a parameter object without a value instead of a null pointer.
  TMyParam* Unknown = ParamDM->ParamByName("NO_SUCH_PARAM");
  ASSERT_NE(Unknown, nullptr);
  EXPECT_TRUE(Unknown->IsNull());
  EXPECT_EQ(Unknown->GetAsString(), "");
}

TEST_F(QuendaTest, EachCallLoadsTheLibraryAgainAndANilSessionMeansTheDefaultOne) {
  IPtr<IParamDM> First, Second;
  SetDefSession(&Session);
  EXPECT_EQ(GetIntParamDM(First, nullptr, "KMR"), 1);
  // Clearing the default before the second call proves that a session passed explicitly is enough
  // by itself.
  SetDefSession(nullptr);
  EXPECT_EQ(GetIntParamDM(Second, &Session, "KMR"), 1);
  ASSERT_TRUE(First && Second);
  EXPECT_NE(First, Second);
  First = nullptr;  // the library stays loaded for the other module
  EXPECT_EQ(Second->ParamByName("E-MAIL&Srv")->GetAsString(), "127.0.0.1");

  IPtr<IParamDM> None;
  // The library is in place here, so the 0 comes from the missing session alone: none is passed
  // and the default was cleared above.
  EXPECT_EQ(GetIntParamDM(None, nullptr, "KMR"), 0) << "no session at all";
  EXPECT_FALSE(None);
}

TEST_F(QuendaTest, ThePasswordIsReadButNeverShownOrPrinted) {
  TOraParamValues None;
  Session.Connection()
      .Prepare("UPDATE KMR.SERVICE_PARAMS SET VALUE = 'pa55-w0rd' WHERE NAME = 'E-MAIL&Wrd'")
      ->Execute(None);
  std::ostringstream Terminal;
  TTerminalUIHost Host(Terminal);
  SetUIHost(&Host);
  // Capture begins before the module is created and ends after the inner block has released it, so
  // output from loading and unloading is searched too.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  String Password;
  {
    IPtr<IParamDM> ParamDM;
    GetIntParamDM(ParamDM, &Session, "KMR");
    Password = ParamDM->ParamByName("E-MAIL&Wrd")->GetAsString();
  }
  const String Out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  // Host is local to this test and must be detached before it goes out of scope.
  SetUIHost(nullptr);
  // The search below would also succeed if the password had never been read, so its value is
  // checked first.
  EXPECT_EQ(Password, "pa55-w0rd");
  EXPECT_EQ((Out + Terminal.str()).find("pa55-w0rd"), String::npos);
}

}  // namespace
