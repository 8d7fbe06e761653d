/*
 * Drives the debug switches and the options step, which are served by an optional DBG.dll beside
 * the console. Tests copy a built library into the fixture's folder, or leave it out, and then
 * call the wrappers, which load it on demand. The recording host shows whether a call put up a
 * message.
 */
#include "uDBGInt.h"

#include <filesystem>

#include "ConsoleFolder.h"
#include "vcl/UIHost.h"
#include "vcl/Windows.h"

namespace {

class DBGIntTest : public HostedFolderTest {
protected:
  // Unloading comes before the base class cleans up, so that the next test starts with no library
  // loaded.
  void TearDown() override {
    UnloadDBGLib();
    HostedFolderTest::TearDown();
  }
  void InstallLibrary(const char* Built) {
    std::filesystem::copy_file(Built, Folder / "DBG.dll");
  }
};

TEST_F(DBGIntTest, WithoutTheLibraryEverySwitchIsOffAndNothingIsShown) {
  EXPECT_FALSE(LoadDBGLib());
  SetDbgIsEnable(true);
  SetDbgIsBeforeReport(true);
  EXPECT_FALSE(DbgIsEnable());
  EXPECT_FALSE(DbgIsBeforeReport());
  Integer Code = 5;
  EXPECT_FALSE(CnfDebugOptionsExt(Code));
  EXPECT_EQ(Code, 5);
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(DBGIntTest, ALibraryPutBesideTheConsoleLaterIsLoadedAndKeepsTheSwitches) {
  EXPECT_FALSE(DbgIsEnable());
  InstallLibrary(DBG_LIBRARY);
  // The failed call before the copy isn't remembered: this one finds the library, whose switches
  // start off.
  EXPECT_FALSE(DbgIsEnable());
  EXPECT_FALSE(DbgIsBeforeReport());
  SetDbgIsEnable(true);
  SetDbgIsBeforeReport(true);
  EXPECT_TRUE(DbgIsEnable());
  EXPECT_TRUE(DbgIsBeforeReport());
  SetDbgIsBeforeReport(false);
  EXPECT_TRUE(DbgIsEnable());
  EXPECT_FALSE(DbgIsBeforeReport());
  SetDbgIsEnable(false);
  EXPECT_TRUE(Host.Calls().empty());
}

TEST_F(DBGIntTest, TheOptionsStepAsksWhetherToRunOrSkipTheReport) {
  InstallLibrary(DBG_LIBRARY);
  // Yes and No both return true and differ in the code, 1 or 2; Cancel returns false and leaves 0.
  struct Case {
    Integer Button;
    bool Answer;
    Integer Code;
  } Cases[] = {{IDYES, true, 1}, {IDNO, true, 2}, {IDCANCEL, false, 0}};
  for (const Case& C : Cases) {
    Host.Clear();
    Host.Answer(C.Button);
    Integer Code = 0;
    EXPECT_EQ(CnfDebugOptionsExt(Code), C.Answer) << C.Button;
    EXPECT_EQ(Code, C.Code) << C.Button;
    ASSERT_EQ(Host.Calls().size(), 1u);
    EXPECT_EQ(Host.Calls()[0].Kind, TRecordingUIHost::ckMessageBox);
  }
}

TEST_F(DBGIntTest, AMissingExportIsNamedAtEveryCallAndTheOthersStillWork) {
  // This library lacks one export. The message comes back at the second call as well, so the
  // failed lookup is repeated and not silenced after the first.
  InstallLibrary(DBG_WITHOUT_BEFORE_REPORT);
  const String Message = "uDBGInt: Не найдена функция библиотеки DBG.dll: \"_DbgIsBeforeReport\".";
  EXPECT_FALSE(DbgIsBeforeReport());
  EXPECT_FALSE(DbgIsBeforeReport());
  ASSERT_EQ(Host.Calls().size(), 2u);
  for (const TRecordingUIHost::TCall& Call : Host.Calls()) {
    EXPECT_EQ(Call.Kind, TRecordingUIHost::ckShowMessage);
    EXPECT_EQ(Call.Text, Message);
  }
  Host.Clear();
  EXPECT_TRUE(DbgIsEnable());
  Integer Code = 0;
  EXPECT_TRUE(CnfDebugOptionsExt(Code));
  EXPECT_EQ(Code, 2);
  EXPECT_TRUE(Host.Calls().empty());
}

}  // namespace
