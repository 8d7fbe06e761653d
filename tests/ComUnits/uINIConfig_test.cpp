/*
 * Runs the settings readers against a Settings.ini that each test writes for itself, or leaves out
 * to see the defaults. The getters are called straight after a write with no reload in between, so
 * they have to consult the file on each call. Reading a folder setting also creates the folder,
 * and the tests check that side effect together with the returned text.
 */
#include "uINIConfig.h"

#include <filesystem>

#include "ConsoleFolder.h"
#include "rtl/Files.h"

namespace {

class INIConfigTest : public ConsoleFolderTest {
protected:
  void SetUp() override {
    // The base fixture is set up first and torn down last, so the configuration is initialized and
    // finalized while the base set-up still stands.
    ConsoleFolderTest::SetUp();
    InitializeINIConfig();
  }
  void TearDown() override {
    FinalizeINIConfig();
    ConsoleFolderTest::TearDown();
  }
};

TEST_F(INIConfigTest, WithoutSettingsFileTheDefaultsHoldAndFoldersAreMade) {
  EXPECT_EQ(GetAutoSaveFolder(), Path("Reports/"));
  EXPECT_TRUE(std::filesystem::is_directory(Path("Reports")));
  EXPECT_EQ(GetRepTempFldr(), Path("ReportTemp/"));
  EXPECT_TRUE(std::filesystem::is_directory(Path("ReportTemp")));
  // This default hangs off the current directory, not off Path(), so the test removes Out itself
  // at the end.
  EXPECT_EQ(GetSendRepFldr(), GetCurrentDir() + "/Out/");
  EXPECT_TRUE(GetRecyClear());
  EXPECT_TRUE(GetToPack());
  EXPECT_FALSE(GetCurrDay());
  EXPECT_FALSE(GetDbgApply());
  EXPECT_FALSE(GetDbgLastPeriod());
  EXPECT_FALSE(GetDbgCAN());
  EXPECT_EQ(GetDefRepPeriod(), 0);
  EXPECT_EQ(GetExportType(), 0);
  std::filesystem::remove_all(GetCurrentDir() + "/Out");
}

TEST_F(INIConfigTest, AnEmptyTemporaryFolderSettingFallsBackToTheDefault) {
  WriteFile("Settings.ini", "[COM_SETTINGS]\nRepTempFldr=\n");
  EXPECT_EQ(GetRepTempFldr(), Path("ReportTemp/"));
  EXPECT_TRUE(std::filesystem::is_directory(Path("ReportTemp")));
}

TEST_F(INIConfigTest, ConfiguredFoldersKeepOrGainTheTrailingDelimiterAsEachReaderSays) {
  WriteFile("Settings.ini",
            "[COM_SETTINGS]\nAutoSaveFolder=" + Path("saved") + "\nRepTempFldr=" + Path("tmp") +
                "\n[E-MAIL]\nSendRepFldr=" + Path("send") + "\n");
  // The first two settings come back exactly as written, while SendRepFldr gains a delimiter: send
  // is read as send/.
  EXPECT_EQ(GetAutoSaveFolder(), Path("saved"));
  EXPECT_EQ(GetRepTempFldr(), Path("tmp"));
  EXPECT_EQ(GetSendRepFldr(), Path("send/"));
  for (const char* Made : {"saved", "tmp", "send"})
    EXPECT_TRUE(std::filesystem::is_directory(Path(Made))) << Made;
}

TEST_F(INIConfigTest, AutoSavePathIsUsedOnlyWhenAutoSaveFolderIsAbsent) {
  WriteFile("Settings.ini", "[FACT_AUTOSAVE]\nPath=" + Path("fact") + "\n");
  EXPECT_EQ(GetAutoSaveFolder(), Path("fact/"));
  // With both keys present AutoSaveFolder wins, although it stands later in the file. Its value is
  // returned as written, whereas the fallback above turned fact into fact/.
  WriteFile("Settings.ini", "[FACT_AUTOSAVE]\nPath=" + Path("fact") +
                                "\n[COM_SETTINGS]\nAutoSaveFolder=" + Path("own") + "\n");
  EXPECT_EQ(GetAutoSaveFolder(), Path("own"));
}

TEST_F(INIConfigTest, NumbersAndFlagsFollowTheIntegerRule) {
  // In these cases the period is 1 only for the value 1 and otherwise 0, while a flag is true for
  // any nonzero integer. 256 counts as true, so the number is not cut to its low byte. Text that
  // is no integer, True included, gives 0 and false.
  struct Case {
    const char* Value;
    Integer Period;
    bool Flag;
  } Cases[] = {{"1", 1, true}, {"0", 0, false}, {"2", 0, true}, {"-1", 0, true},
               {"256", 0, true}, {"abc", 0, false}, {"True", 0, false}, {"", 0, false}};
  for (const Case& C : Cases) {
    WriteFile("Settings.ini", std::string("[COM_SETTINGS]\nDefRepPeriod=") + C.Value +
                                  "\nCurrDay=" + C.Value + "\n");
    EXPECT_EQ(GetDefRepPeriod(), C.Period) << C.Value;
    EXPECT_EQ(GetCurrDay(), C.Flag) << C.Value;
  }
}

TEST_F(INIConfigTest, AnEditWhileRunningIsSeenAtTheNextRead) {
  WriteFile("Settings.ini", "[EXPORT_SETTINGS]\nExport_Type=0\n");
  EXPECT_EQ(GetExportType(), 0);
  WriteFile("Settings.ini", "[EXPORT_SETTINGS]\nExport_Type=1\n");
  EXPECT_EQ(GetExportType(), 1);
  // Without the file the default 0 is back, so the 1 read before is not kept.
  std::filesystem::remove(Path("Settings.ini"));
  EXPECT_EQ(GetExportType(), 0);
}

TEST_F(INIConfigTest, MalformedLinesAreSkipped) {
  // The last ToPack=0 follows a line without a key, an unclosed section header and an entry with
  // an empty name. It is still read, so none of them ends the parsing.
  WriteFile("Settings.ini", "garbage line\n[E-MAIL\nToPack=0\n[E-MAIL]\n=x\nToPack=0\n");
  EXPECT_FALSE(GetToPack());
  EXPECT_TRUE(GetRecyClear());
}

TEST_F(INIConfigTest, UncreatableFolderIsReturnedAllTheSame) {
  // A plain file stands where the parent folder would have to be, so blocker/sub cannot be made.
  // The getter returns the setting anyway; SafeForceDirectories reports the failure as false, and
  // does the same for an empty name.
  WriteFile("blocker", "a file where a folder should go");
  WriteFile("Settings.ini", "[COM_SETTINGS]\nRepTempFldr=" + Path("blocker/sub/") + "\n");
  EXPECT_EQ(GetRepTempFldr(), Path("blocker/sub/"));
  EXPECT_FALSE(SafeForceDirectories(Path("blocker/sub")));
  EXPECT_FALSE(SafeForceDirectories(""));
}

}  // namespace
