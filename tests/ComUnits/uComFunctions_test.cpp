/*
 * Covers general helpers for file names, user breaks, file lists, message boxes, data set
 * positions and navigator glyphs. Helpers that depend only on their arguments are run through
 * tables of inputs and expected results. Those that read settings or show a box run in the module
 * fixture, where tests write INI files and inspect the calls the host recorded. The position tests
 * share a small in-memory set, and the glyph tests temporarily replace the global resource library
 * handle.
 */
#include "uComFunctions.h"

#include <filesystem>

#include "ModuleUnitsTest.h"
#include "db/ClientDataSet.h"
#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomresources.h"
#include "uINIConfig.h"
#include "uQRVResLib.h"
#include "vcl/Forms.h"
#include "vcl/UIHost.h"

namespace {

TEST(MakeValidPath, ReplacesNameBreakersAndKeepsTheDrivePrefixOnRequest) {
  struct Case {
    const char* Path;
    bool KeepDrive;
    const char* Expected;
  } Cases[] = {
      {"C:\\a:b", true, "C:\\a_b"},
      {"C:\\a:b", false, "C__a_b"},
      {"a\"*/:<>?[\\]|b", false, "a___________b"},
      {"ivan.petrov@mail.ru", false, "ivan.petrov@mail.ru"},
      {"Отчёт № 5", false, "Отчёт № 5"},
      // Names that would leave or miss the folder are made safe.
      {"..", false, "__"},
      {".", false, "_"},
      {"", false, "_"},
      {"name. ", false, "name__"},
      {"C:\\", true, "C:\\"},
  };
  for (const Case& C : Cases) EXPECT_EQ(MakeValidPath(C.Path, C.KeepDrive), C.Expected) << C.Path;
}

TEST(MakeValidFileName, CleansOnlyTheFileNamePart) {
  // The folder part passes unchanged, even with a space in it. In the name itself spaces are
  // replaced too, unlike in MakeValidPath, which keeps inner ones.
  struct Case {
    const char* Name;
    const char* Expected;
  } Cases[] = {
      {"/Rep/a b?.xls", "/Rep/a_b_.xls"},
      {"/Rep x/a:b\r.xls", "/Rep x/a_b_.xls"},
      {"a b.xls", "a_b.xls"},
      {"Талоны клиентов.xls", "Талоны_клиентов.xls"},
  };
  for (const Case& C : Cases) EXPECT_EQ(MakeValidFileName(C.Name), C.Expected) << C.Name;
}

// Recognition goes by the exact class name, so this local class is enough to be taken for a user
// break, while the class derived from it below is not.
RTL_DECLARE_EXCEPTION(ETerminated, Exception);
RTL_DECLARE_EXCEPTION(EMyTerminated, ETerminated);

TEST(UserBreak, IsRecognisedByTextOrByTheOwnClassName) {
  try {
    RaiseUserBreak();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "user break");
    EXPECT_TRUE(IsUserBreak(E));
  }
  EXPECT_TRUE(IsUserBreak(Exception("USER BREAK")));
  EXPECT_TRUE(IsUserBreak(ETerminated("stopped")));
  EXPECT_FALSE(IsUserBreak(EMyTerminated("stopped")));
  // The whole text has to match apart from case; one extra character makes it an ordinary error.
  EXPECT_FALSE(IsUserBreak(Exception("user break!")));
}

TEST(HighChars, CyrillicCountsAsHigh) {
  EXPECT_TRUE(HasHighChars("Отчет"));
  // The letter ё lies outside the unbroken run from А to я in Unicode, so a check limited to that
  // run would miss it.
  EXPECT_TRUE(HasHighChars("report ё"));
  EXPECT_FALSE(HasHighChars("report"));
  EXPECT_TRUE(IsHighChar(U'Я'));
  EXPECT_FALSE(IsHighChar(U'z'));
}

TEST(TSDF, KeepsOneEntryPerNameWhateverTheCaseAndNoEmptyOnes) {
  TSDF Files("");
  EXPECT_EQ(Files.Files().Count(), 0);
  Files.Add("/out/B.xls");
  Files.Add("/out/a.xls");
  Files.Add("/OUT/b.XLS");
  Files.Add("");
  EXPECT_EQ(Files.Files().Count(), 2);
  // The list is sorted without regard to case and keeps the spelling that came first: b.XLS is
  // dropped in favour of the earlier B.xls.
  EXPECT_EQ(Files.GetCommaText(), "/out/a.xls,/out/B.xls");
}

TEST(TAccessList, IsEmptyAndRefusesEveryIndex) {
  TAccessList List;
  EXPECT_EQ(List.Count(), 0);
  try {
    // Even the lowest index is out of range, because the list has no items.
    List.GetItems(0);
    FAIL();
  } catch (const EAssertionFailed& E) {
    EXPECT_EQ(E.Text(), "uComFunctions;TAccessList.GetItems: Incorrect index: i = 0");
  }
}

TEST(CheckAssigned, RaisesItsMessageForNil) {
  int Object = 0;
  EXPECT_NO_THROW(CheckAssigned(&Object, "x"));
  try {
    CheckAssigned(nullptr, "uComFunctions.TDSFiltrate.Create: ADataset = nil");
    FAIL();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "uComFunctions.TDSFiltrate.Create: ADataset = nil");
  }
}

using ComFunctionsTest = ModuleUnitsTest;

TEST_F(ComFunctionsTest, ExportFileNameFollowsTheExportType) {
  // The extension always follows the setting: it is appended when absent and replaced when it
  // differs, so .xlsm becomes .xls here and the reverse happens once Export_Type is 1.
  EXPECT_EQ(ExportFileName("report"), "report.xls");
  EXPECT_EQ(ExportFileName("/out/report.xlsm"), "/out/report.xls");
  WriteFile("Settings.ini", "[EXPORT_SETTINGS]\nExport_Type=1\n");
  EXPECT_EQ(ExportFileName("report.xls"), "report.xlsm");
}

TEST_F(ComFunctionsTest, DebugModeIsTheExistenceOfDebugIni) {
  EXPECT_FALSE(IsDebugMode());
  // An empty file is enough, as only its presence matters, and the answer changes without a
  // restart.
  WriteFile("Debug.ini", "");
  EXPECT_TRUE(IsDebugMode());
}

TEST_F(ComFunctionsTest, DeleteFilesDeletesEachListedFileAndIgnoresFailures) {
  WriteFile("a b.xls", "x");
  WriteFile("c.xls", "x");
  // The name with a space is quoted so that it stays one entry of the comma text. The missing file
  // stands in the middle to show that a failed delete does not stop the rest.
  DeleteFiles("\"" + Path("a b.xls") + "\"," + Path("missing.xls") + "," + Path("c.xls"));
  EXPECT_FALSE(std::filesystem::exists(Path("a b.xls")));
  EXPECT_FALSE(std::filesystem::exists(Path("c.xls")));
  EXPECT_THROW(DeleteFileList(nullptr), EAssertionFailed);
}

TEST_F(ComFunctionsTest, MessageBoxesTakeStyleAndCaptionFromTheKind) {
  // The two functions part ways at kind 3: the box with its own caption uses the same plain error
  // icon as for the unknown kind 9, while the other shows a topmost information box. Kind 9 also
  // has no caption of its own.
  struct Case {
    Byte Kind;
    UINT BoxFlags;   // ShowMessageBoxWnd
    UINT KindFlags;  // ShowMessageKindWnd
    String Caption;
  } Cases[] = {
      {0, MB_ICONWARNING | MB_TASKMODAL, MB_ICONWARNING | MB_TASKMODAL, TranslateAplText(rstrConfirmation)},
      {1, MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST, MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST,
       TranslateAplText(rstrError)},
      {2, MB_ICONINFORMATION, MB_ICONINFORMATION, TranslateAplText(rstrNotification)},
      {3, MB_ICONERROR, MB_ICONINFORMATION | MB_TASKMODAL | MB_TOPMOST, TranslateAplText(rstrConfirmation)},
      {9, MB_ICONERROR, MB_ICONERROR, ""},
  };
  for (const Case& C : Cases) {
    // The host keeps adding calls, so without clearing it indexes 0 and 1 would still point at the
    // first kind's boxes.
    Host.Clear();
    ShowMessageBox("text", "caption", C.Kind);
    ShowMessageKind("text", C.Kind);
    ASSERT_EQ(Host.Calls().size(), 2u);
    EXPECT_EQ(Host.Calls()[0].Flags, C.BoxFlags | MB_OK) << int(C.Kind);
    EXPECT_EQ(Host.Calls()[0].Caption, "caption");
    EXPECT_EQ(Host.Calls()[1].Flags, C.KindFlags | MB_OK) << int(C.Kind);
    EXPECT_EQ(Host.Calls()[1].Caption, C.Caption) << int(C.Kind);
    EXPECT_EQ(Host.Calls()[1].Text, "text");
  }
}

TEST_F(ComFunctionsTest, HiddenOwnerGivesWayToTheActiveWindow) {
  // Hidden has a handle but is never shown, so its box must go to the active window. Owner is
  // visible and stays the owner even though another form is active.
  TForm Active(nullptr), Owner(nullptr), Hidden(nullptr);
  Active.Show();
  Owner.Show();
  SetActiveWindow(Active.Handle());
  ShowMessageKindWnd(Hidden.Handle(), "text", 2);
  ShowMessageKindWnd(Owner.Handle(), "text", 2);
  ASSERT_EQ(Host.Calls().size(), 2u);
  EXPECT_EQ(Host.Calls()[0].Owner, Active.Handle());
  EXPECT_EQ(Host.Calls()[1].Owner, Owner.Handle());
}

}  // namespace

namespace {

// Four rows whose order a change of index turns around.
class RestorePositionTest : public ::testing::Test {
protected:
  void SetUp() override {
    Data.FieldDefs().Add("ID", ftInteger);
    Data.FieldDefs().Add("BACKWARDS", ftInteger);
    Data.SetIndexFieldNames("ID");
    Data.CreateDataSet();
    for (Integer Id : {1, 2, 3, 4}) {
      Data.Append();
      Data.FieldByName("ID")->SetAsInteger(Id);
      // The second column runs 4, 3, 2, 1, so ordering by it lists the ids as 4, 3, 2, 1 and gives
      // most bookmarks a new record number.
      Data.FieldByName("BACKWARDS")->SetAsInteger(5 - Id);
      Data.Post();
    }
  }
  TBookmark BookmarkAt(Integer RecNo) {
    // Taking a bookmark moves the cursor, so tests set their own starting position afterwards.
    Data.SetRecNo(RecNo);
    return Data.GetBookmark();
  }
  TClientDataSet Data{nullptr};
};

TEST_F(RestorePositionTest, GoesToTheBookmarkThenToItsKeptRecordNumberWhenBelowTheCount) {
  TBookmark Third = BookmarkAt(3);  // ID 3 at record 3
  Data.SetIndexFieldNames("BACKWARDS");
  Data.First();
  RestorePosition(&Data, Third);  // ID 3 is now record 2; 3 is below the count of 4
  // Record 3 is now ID 2, not the bookmarked ID 3: the kept number has the last word when it is
  // below the count.
  EXPECT_EQ(Data.RecNo(), 3);
}

TEST_F(RestorePositionTest, OnlyGoesToTheBookmarkWhenItsKeptNumberIsNotBelowTheCount) {
  TBookmark Last = BookmarkAt(4);  // ID 4 at record 4
  Data.SetIndexFieldNames("BACKWARDS");
  // Starts at record 4, so ending at record 1 proves that the bookmark was followed. Its kept
  // number 4 equals the count, and the second step is left out.
  Data.Last();
  RestorePosition(&Data, Last);
  EXPECT_EQ(Data.FieldByName("ID")->AsInteger(), 4);
  EXPECT_EQ(Data.RecNo(), 1);
}

TEST_F(RestorePositionTest, EmptyBookmarkChangesNothing) {
  // Neither the first nor the last row, so a stray move to either end would show.
  Data.SetRecNo(2);
  RestorePosition(&Data, TBookmark());
  EXPECT_EQ(Data.RecNo(), 2);
}

}  // namespace

namespace {

// The navigator takes its glyphs from the bitmap library the build puts in the console's folder.
TEST(LoadNavigatorGlyphs, GivesEveryButtonItsTwoStateGlyph) {
  // The handle is global, so the test keeps the old value and puts it back for whatever runs
  // later.
  HMODULE Saved = ResLibHandle;
  ResLibHandle = LoadLibrary(String(KELVARIN_CONSOLE_DIR) + "/Parvidle.dll");
  ASSERT_NE(ResLibHandle, nullptr) << LastLibraryError();
  TDBNavigator Navigator(nullptr);
  LoadNavigatorGlyphs(&Navigator);
  for (Integer B = nbFirst; B <= nbRefresh; ++B) {
    TNavButton* Button = Navigator.Buttons(static_cast<TNavigateBtn>(B));
    EXPECT_EQ(Button->NumGlyphs(), 2) << B;
    EXPECT_EQ(Button->Glyph()->Width(), 32) << B;  // two 16-pixel images side by side
  }
  FreeLibrary(ResLibHandle);
  ResLibHandle = Saved;
}

TEST(LoadNavigatorGlyphs, WithoutTheLibraryRaisesTheResourceError) {
  HMODULE Saved = ResLibHandle;
  // A zero handle stands for a library that was not loaded, which must end in an exception and not
  // in blank buttons.
  ResLibHandle = 0;
  TDBNavigator Navigator(nullptr);
  EXPECT_THROW(LoadNavigatorGlyphs(&Navigator), EResNotFound);
  ResLibHandle = Saved;
}

}  // namespace
