/*
 * Builds a small client report from a template written to a console folder of the test's own, then
 * reads the saved workbook, the folders and the recorded message boxes to see what Save did. Save
 * is followed from the check of the target name and folder, through a build in ReportTemp, to the
 * move onto the target; failures are forced at several of these points. The module needs its
 * template, bands and data set in place before Prepare or Save runs. Further down, smaller helpers
 * are tested by themselves: finding the written file, print settings, row fitting and deleting a
 * group.
 */
#include "EXLBaseReport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "../ComUnits/ConsoleFolder.h"
#include "../rtl/FileFaults.h"
#include "Tarnwell/Ucomrepresources.h"
#include "Tarnwell/Ucomresources.h"
#include "db/ClientDataSet.h"
#include "exl/WorkbookFiles.h"
#include "rtl/Format.h"
#include "rtl/FormatSettings.h"
#include "uComFunctions.h"
#include "vcl/UIHost.h"

namespace fs = std::filesystem;

namespace {

// A report over the clients of an in-memory data set: the title and period
// caption in the header, per client its name and the format field "resfmtNAME".
class TClientsReportDM : public TEXLBaseReportDM {
public:
  // The data set and the report take the module as owner, so freeing the module frees both. The
  // bands must match the template that SetUp writes: rows 1 and 2 are the header, row 3 is
  // repeated per record, so a second client lands in row 4.
  explicit TClientsReportDM(TComponent* AOwner) : TEXLBaseReportDM(AOwner) {
    DS = new TClientDataSet(this);
    DS->FieldDefs().Add("NAME", ftString, 40);
    DS->CreateDataSet();
    ExlRep = new TEXLReport(this);
    ExlRep->SetTemplate("design/Clients.xls");
    ExlRep->SetSheetName("Clients");
    ExlRep->SetDataSet(DS);
    ExlRep->Bands().Add(btHeader, "Header", "A1:B2");
    ExlRep->Bands().Add(btDetail, "Detail", "A3:B3");
  }
  // The inherited set-up runs on EXLReport, so the pointer has to be assigned before the call.
  void InitReport() override {
    EXLReport = ExlRep;
    TEXLBaseReportDM::InitReport();
  }
  void ResolveFormatField(TEXLDictField* Item, TField*& Field) override {
    // Cuts both prefixes off by length: "resfmtNAME" loses six characters and leaves the column
    // NAME. The item's name must therefore be at least as long as the two prefixes together.
    Field = DS->FindField(Item->Name().substr(CaptionPrefix.size() + FormatPrefix.size()));
  }
  void AddClients(std::initializer_list<const char*> Names) {
    for (const char* Name : Names) {
      DS->Append();
      DS->FieldByName("NAME")->SetAsString(Name);
      DS->Post();
    }
  }
  // Steps the progress window per written cell, as a data pass does.
  void StepPerCell(ExcelWorksheet, Integer, Integer, Integer) {
    // ProgressStep answers false once the user has cancelled. The window is freed before the break
    // is raised, because the raise leaves the handler by an exception and nothing after it would
    // run.
    if (!ProgressStep("cell")) {
      FreeProgress();
      RaiseUserBreak();
    }
  }

  TClientDataSet* DS;
  TEXLReport* ExlRep;
};

// Gives every test a template on disk and a named module without records; a test adds the clients
// it needs, and one that adds none gets an empty report.
class EXLBaseReportTest : public HostedFolderTest {
protected:
  void SetUp() override {
    HostedFolderTest::SetUp();
    fs::create_directories(Folder / "ReportTemplates");
    TWorkbook Template;
    TWorksheet& Sheet = Template.AddSheet("Clients");
    // A {#...} mark is filled from the report's dictionary, a {=...} mark from the current record.
    // {#resfmtNAME} is a dictionary mark too, but its value depends on the record, by way of
    // ResolveFormatField.
    Sheet.SetText(1, 1, "{#Title}");
    Sheet.SetText(2, 1, "{#DateCaption}");
    Sheet.SetText(3, 1, "{=NAME}");
    Sheet.SetText(3, 2, "{#resfmtNAME}");
    SaveWorkbook(Template, Path("ReportTemplates/Clients.xls"));
    // ReportTemp is not created here: a test below takes its absence as proof that Save stopped
    // before building.
    fs::create_directories(Folder / "out");
    Module = Construct<TClientsReportDM>(nullptr);
    // The name turns up in the module's error texts, as in "ClientsReport.Save: ...".
    Module->SetName("ClientsReport");
  }
  void TearDown() override {
    Free(Module);
    HostedFolderTest::TearDown();
  }
  String Cell(const String& File, Integer Row, Integer Col) {
    // Loads the file anew at each call, so the checks see what reached the disk. Sheets count from
    // 0, rows and columns from 1.
    return LoadWorkbook(File)->Sheet(0).Value(Row, Col).Text;
  }
  // The host records other kinds of calls as well, so they are filtered out here. The result may
  // be empty; assert its size before taking an element.
  std::vector<String> BoxTexts() const {
    std::vector<String> Texts;
    for (const auto& Call : Host.Calls())
      if (Call.Kind == TRecordingUIHost::ckMessageBox) Texts.push_back(Call.Text);
    return Texts;
  }
  void WriteOld(const String& File) { std::ofstream(File) << "old"; }
  // Reads raw bytes, zero bytes included. A file that cannot be opened gives an empty string,
  // which differs from the "old" that WriteOld puts there.
  String Contents(const String& File) {
    std::ifstream In(File);
    return String(std::istreambuf_iterator<char>(In), {});
  }

  TClientsReportDM* Module = nullptr;
};

TEST_F(EXLBaseReportTest, TheTemplateComesFromTheConsoleFolderAndKeepsItsSheet) {
  EXPECT_EQ(Module->TemplatesDir(), Path("ReportTemplates/"));
  // The constructor asked for design/Clients.xls: the file name is kept and the folder is replaced
  // by the console's template folder.
  EXPECT_EQ(Module->ExlRep->Template(), Path("ReportTemplates/Clients.xls"));
  EXPECT_EQ(Module->ExlRep->SheetName(), "Clients");
  Module->SetTemplateName("Other.xls");
  EXPECT_EQ(Module->ExlRep->Template(), Path("ReportTemplates/Other.xls"));
  EXPECT_EQ(Module->ExlRep->SheetName(), "Clients");
}

TEST_F(EXLBaseReportTest, TheDictionaryHoldsTitleDatesAndThePeriodCaption) {
  Module->SetTitle("Клиенты");
  // A TDateTime counts days, with the time of day as its fraction: 45292 is 1 January 2024 at
  // midnight, and 45322.5 is noon thirty days later.
  Module->SetPeriod(45292, 45322.5);
  Module->Prepare();
  const String& Pattern = Module->DateTimeFormat();
  const TEXLDictionary& Dict = Module->ExlRep->Dictionary();
  EXPECT_EQ(Dict.FieldByName("Title")->Value(), "Клиенты");
  EXPECT_EQ(Dict.FieldByName("DT1")->Value(), "01.01.2024 00:00:00");
  EXPECT_EQ(Dict.FieldByName("DT2")->Value(), "31.01.2024 12:00:00");
  EXPECT_EQ(Dict.FieldByName("DateCaption")->Value(),
            Format(rrstr_fmt_Period, {FormatDateTime(Pattern, 45292), FormatDateTime(Pattern, 45322.5)}));
  EXPECT_FALSE(Dict.FieldByName("DTReport")->Value().empty()) << "the preparation time before any build";
  EXPECT_TRUE(Module->IsPrepared());
}

TEST_F(EXLBaseReportTest, TheLocaleTwelveHourMarkerBecomesAMPM) {
  struct {
    const char* LongTime;
    const char* Pattern;
  } Cases[] = {{"hh:nn:ss", "dd.mm.yyyy hh:nn:ss"},
               {"h:nn:ss tt", "dd.mm.yyyy h:nn:ss AM/PM"},
               {"h:nn:ss TT", "dd.mm.yyyy h:nn:ss AM/PM"}};
  // FormatSettings is shared by the whole process, so the old value is put back after the loop;
  // other tests format dates with it.
  const String Saved = FormatSettings.LongTimeFormat;
  for (const auto& Case : Cases) {
    FormatSettings.LongTimeFormat = Case.LongTime;
    // The setting is changed first and a new module built after it, so the pattern cannot stem
    // from an earlier setting.
    auto* Other = Construct<TClientsReportDM>(nullptr);
    EXPECT_EQ(Other->DateTimeFormat(), Case.Pattern) << Case.LongTime;
    Free(Other);
  }
  FormatSettings.LongTimeFormat = Saved;
}

TEST_F(EXLBaseReportTest, APeriodThatBeginsAfterItsEndIsRefused) {
  // One second as a fraction of a day, enough to put the start after the end. Equal bounds, as in
  // the next call, are a valid period.
  const TDateTime Second = 1.0 / 86400;
  Module->SetPeriod(45292, 45292);
  EXPECT_EQ(Module->DateFrom(), 45292);
  try {
    Module->SetPeriod(45300 + Second, 45300);
    FAIL() << "refused";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), Format(rstr_fmtmsg_ErrPeriod, {DateTimeToStr(45300 + Second), DateTimeToStr(45300)}));
  }
  // The refused call leaves the end date of the earlier, accepted period.
  EXPECT_EQ(Module->DateTo(), 45292);
}

TEST_F(EXLBaseReportTest, FormatFieldsFollowTheRecordBeingWritten) {
  Module->AddClients({"Иван", "Пётр"});
  // The pattern is stored as fmtNAME and its result is asked for as resfmtNAME: "Клиент: %s" with
  // the field value "Иван" gives "Клиент: Иван".
  Module->AddCaption("fmtNAME", "Клиент: %s");
  Module->AddCaption("fmtNOPATTERN", "без шаблона");
  // Here the two prefixes stand in the opposite order, so the name must not be taken for a format
  // field.
  Module->SetDictField("fmtresNAME", "%s");
  Module->Prepare();
  ASSERT_TRUE(Module->Save(Path("out/clients.xls")));
  EXPECT_EQ(Module->GetSavedFileName(), Path("out/clients.xls"));
  const String File = Path("out/clients.xls");
  EXPECT_EQ(Cell(File, 3, 1), "Иван");
  EXPECT_EQ(Cell(File, 3, 2), "Клиент: Иван");
  // The second record is checked as well, since a value resolved once and then reused would still
  // pass on row 3.
  EXPECT_EQ(Cell(File, 4, 2), "Клиент: Пётр");
  // FormatFieldByName answers false for names it does not handle and must then leave the caller's
  // value alone.
  Variant Value = String("kept");
  EXPECT_FALSE(Module->FormatFieldByName("resfmtNOPATTERN", Value));
  EXPECT_FALSE(Module->FormatFieldByName("fmtresNAME", Value));
  EXPECT_EQ(Value.AsString(), "kept");
}

TEST_F(EXLBaseReportTest, BadTargetNamesAreRefusedBeforeAnythingHappens) {
  // Three ways to have no file name: nothing at all, a folder alone, and an extension with no name
  // before it.
  for (String Name : {String(), Path("out/"), Path("out/.xls")}) {
    try {
      Module->Save(Name);
      ADD_FAILURE() << Name;
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), "ClientsReport.Save: \"" + Name + "\" file is not define");
    }
  }
  Module->AddClients({"Иван"});
  // Characters unfit for a file name are replaced, not refused: "a:b?.xls" is saved as "a_b_.xls".
  EXPECT_TRUE(Module->Save(Path("out/a:b?.xls")));
  EXPECT_TRUE(fs::exists(Folder / "out/a_b_.xls"));
}

TEST_F(EXLBaseReportTest, AMissingTargetFolderIsToldAndNothingIsBuilt) {
  Module->AddClients({"Иван"});
  // A missing folder is answered with false and one box, not with an exception.
  EXPECT_FALSE(Module->Save(Path("absent/clients.xls")));
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_NE(BoxTexts()[0].find(Path("absent")), String::npos);
  EXPECT_FALSE(fs::exists(Folder / "ReportTemp")) << "not even the temporary folder";
}

TEST_F(EXLBaseReportTest, AnEmptyReportRemovesTheOldFileUnlessItIsKept) {
  // No clients were added, so Save has nothing to write and answers false on both passes; Keep
  // decides whether the earlier file survives.
  for (bool Keep : {false, true}) {
    const String File = Path("out/empty.xls");
    WriteOld(File);
    Module->SetKeepExistingFile(Keep);
    EXPECT_FALSE(Module->Save(File));
    EXPECT_EQ(fs::exists(File), Keep);
    EXPECT_EQ(Module->GetSavedFileName(), "");
  }
  const String Locked = Path("out/locked.xls");
  WriteOld(Locked);
  ::chmod(Locked.c_str(), 0444);
  EXPECT_FALSE(Module->Save(Locked));
  EXPECT_TRUE(fs::exists(Locked)) << "a read-only file stays";
  // Three empty saves, three beeps: two from the loop and one for the locked file.
  EXPECT_EQ(Host.Beeps().size(), 3u);
}

TEST_F(EXLBaseReportTest, AFailedBuildLeavesTheOldFileInPlace) {
  const String File = Path("out/clients.xls");
  WriteOld(File);
  Module->AddClients({"Иван"});
  // The template folder holds no such file, so the build fails before there is a result to put in
  // the target's place.
  Module->SetTemplateName("Missing.xls");
  EXPECT_THROW(Module->Save(File), Exception);
  EXPECT_EQ(Contents(File), "old");
  EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(EXLBaseReportTest, AFailedFinalMoveIsReportedAndNothingCountsAsSaved) {
  Module->AddClients({"Иван"});
  ASSERT_TRUE(Module->Save(Path("out/first.xls")));
  // A folder that is not empty bears the target's name, so the build succeeds and the move onto it
  // fails.
  fs::create_directories(Folder / "out/taken.xls/inside");
  EXPECT_THROW(Module->Save(Path("out/taken.xls")), EReportNotSaved);
  // The name from the first, successful save must be cleared, or a caller would take out/first.xls
  // for the result of this one.
  EXPECT_EQ(Module->GetSavedFileName(), "");
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_TRUE(fs::is_empty(Folder / "ReportTemp")) << "the built file does not stay behind";
}

TEST_F(EXLBaseReportTest, AReplacementThatCannotBeDoneLeavesTheOldReportByteForByte) {
  const String File = Path("out/clients.xls");
  // The length is given because a plain literal would end at the zero byte: 10 characters, the
  // zero and 4 more make 15.
  const String Old("old report\0kept", 15);
  Module->AddClients({"Иван"});
  const struct {
    const char* Fault;
    std::function<std::unique_ptr<TFileFaults>()> Make;
    const char* Reason;
  } Cases[] = {
      {"another file system, full midway",
       [&] { return std::make_unique<TFileFaults>(Path("out"), 512); }, "No space left on device"},
      {"read-only target",
       [&] {
         ::chmod(File.c_str(), 0444);
         return nullptr;
       },
       "the file is read-only"},
  };
  for (const auto& Case : Cases) {
    // The read-only case has to stay last: it leaves the file at mode 0444, and a following pass
    // could not rewrite it.
    std::ofstream(File, std::ios::binary) << Old;
    Host.Clear();
    {
      // The fault lasts as long as this object, so it is lifted at the end of the block, before
      // the folders are inspected. The read-only case returns null and works through the file's
      // mode.
      auto Faults = Case.Make();
      EXPECT_THROW(Module->Save(File), EReportNotSaved) << Case.Fault;
    }
    EXPECT_EQ(Contents(File), Old) << Case.Fault;
    ASSERT_EQ(BoxTexts().size(), 1u) << Case.Fault;
    EXPECT_NE(BoxTexts()[0].find(File + ": " + Case.Reason), String::npos) << BoxTexts()[0];
    EXPECT_EQ(Module->GetSavedFileName(), "");
    EXPECT_TRUE(fs::is_empty(Folder / "ReportTemp")) << Case.Fault;
    // The one entry left is the report itself; a half-written copy beside it would make two.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder / "out"), {}), 1) << Case.Fault << ": no temporary file";
  }
  ::chmod(File.c_str(), 0644);
  {
    // Without the limit of 512 the same folder fault must not stop the save.
    const TFileFaults OtherFileSystem(Path("out"));
    EXPECT_TRUE(Module->Save(File));
  }
  EXPECT_EQ(Cell(File, 3, 1), "Иван");
}

TEST_F(EXLBaseReportTest, AnUnusableTemporaryFolderIsNamedWithTheReason) {
  WriteFile("blocker", "a file where a folder should go");
  Module->AddClients({"Иван"});
  try {
    // "blocker" is a file, so no folder can be made below it. The helper is called directly in
    // order to choose the temporary folder.
    SaveReportToFile(*Module->ExlRep, Path("out/clients.xls"), Path("blocker/sub"));
    ADD_FAILURE() << "saved";
  } catch (const EOSError& E) {
    EXPECT_EQ(E.Message(), Path("blocker/sub/") + ": Not a directory");
  }
  EXPECT_FALSE(fs::exists(Folder / "out/clients.xls"));
}

TEST_F(EXLBaseReportTest, ACancelledBuildShowsNoBoxAndWritesNothing) {
  const String File = Path("out/clients.xls");
  fs::create_symlink(fs::path(KELVARIN_CONSOLE_DIR) / "Vorteline.dll", Folder / "Vorteline.dll");
  Module->AddClients({"Иван"});
  Module->ExlRep->OnFormatCell = MakeEvent<&TClientsReportDM::StepPerCell>(Module);
  Module->CreateProgress("Clients", 10);
  // The cancel is requested before the build starts and takes effect when StepPerCell asks for the
  // next step.
  Host.CancelProgress();
  try {
    Module->Save(File);
    FAIL() << "cancelled";
  } catch (const Exception& E) {
    EXPECT_TRUE(IsUserBreak(E));
  }
  EXPECT_FALSE(fs::exists(File));
  EXPECT_TRUE(BoxTexts().empty());
  // StepPerCell freed the first window on its way out, so the second run needs a new one.
  Module->CreateProgress("Clients", 10);
  Module->Show();  // swallows the break without a box
  EXPECT_TRUE(BoxTexts().empty());
}

class FindWrittenFileTest : public ConsoleFolderTest {};

TEST_F(FindWrittenFileTest, TakesTheFileThisBuildWroteRequestedExtensionFirst) {
  struct {
    std::vector<const char*> Stale, Written;
    const char* Found;
  } Cases[] = {
      {{"base.xlsm"}, {"base.xls"}, "base.xls"},
      {{}, {"base.xlsm"}, "base.xlsm"},
      {{"base.xls", "base.xlsx"}, {"base.xlsm"}, "base.xlsm"},
      {{}, {"base.xlsm", "base.xls"}, "base.xls"},
      {{"base.xls"}, {}, ""},
  };
  for (const auto& Case : Cases) {
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    for (const char* Name : Case.Stale) WriteFile(Name, "stale");
    // The listing is taken between the stale files and the written ones; the difference tells them
    // apart. With base.xls stale and base.xlsm new, the answer is base.xlsm although base.xls has
    // the requested name.
    TWrittenFiles Before = ListWrittenFiles(Path("base.xls"));
    for (const char* Name : Case.Written) {
      fs::remove(Folder / Name);
      WriteFile(Name, "new");
    }
    // A folder that shares the base name and appears after the listing must not be taken for the
    // report.
    fs::create_directories(Folder / "base.dir");
    EXPECT_EQ(FindWrittenFile(Path("base.xls"), Before), *Case.Found ? Path(Case.Found) : "") << Case.Found;
  }
}

TEST(SetPrint, CopiesAndPrinterAreTakenOnlyForAtLeastOneCopy) {
  struct {
    Integer Copies, Index;
    bool Print;
    Integer Expected;
  } Cases[] = {{0, 3, false, 1}, {40000, -1, true, 1}, {2, -1, true, 2}};
  for (const auto& Case : Cases) {
    // A new module per case keeps the settings of one case out of the next. With 0 copies the
    // printer index 3 is ignored too, so the printer name stays empty.
    auto* Module = Construct<TClientsReportDM>(nullptr);
    Module->SetPrint(Case.Copies, Case.Index);
    Module->ApplyPrintSettings();
    EXPECT_EQ(Module->ExlRep->PrintSettings().Print, Case.Print) << Case.Copies;
    EXPECT_EQ(Module->ExlRep->PrintSettings().Copies, Case.Expected) << Case.Copies;
    EXPECT_EQ(Module->ExlRep->PrintSettings().PrinterName, "");
    Free(Module);
  }
}


TEST(FitMergedRowHeight, ARowFitsItsMergedTextAndTheScratchCellIsLeftEmpty) {
  // The same long text, in a merge over three columns and in a single column.
  auto HeightOf = [](bool Merged) {
    TWorkbook Book;
    TWorksheet& Data = Book.AddSheet("Data");
    Data.SetText(2, 2, String(120, 'x') + " " + String(60, 'y'));
    TCellStyle Wrapped;
    Wrapped.WrapText = true;
    Data.SetStyle(2, 2, Wrapped);
    // Row 2, columns 2 to 4, that is B2:D2.
    if (Merged) Data.Merge({2, 2, 2, 4});
    ExcelApplication App;
    ExcelWorksheet Sheet = App.Worksheet(Data);
    FitMergedRowHeight(Sheet, "B", "2");
    EXPECT_TRUE(Sheet.Range("HZ2").Text().empty());
    // The scratch cell is made as wide as the merge: one column counts 8.43 + 2/3, about 9.10, and
    // three come to about 27.29.
    EXPECT_NEAR(Sheet.Range("HZ2").ColumnWidth(), Merged ? 3 * (8.43 + 2.0 / 3) : 8.43 + 2.0 / 3, 0.1);
    return *Data.RowHeight(2);
  };
  double Single = HeightOf(false);
  double Merged = HeightOf(true);
  // The wider merge breaks the text into fewer lines, so its row is lower than the single
  // column's.
  EXPECT_GT(Single, Merged);
  EXPECT_GT(Merged, 12.75) << "wrapped over more than one line";
}

TEST(DeleteGroup, DeletesTheHeaderAndItsLinkedBandOrFailsForAnUnknownName) {
  auto* Module = Construct<TClientsReportDM>(nullptr);
  TEXLBands& Bands = Module->ExlRep->Bands();
  // The footer is added first because the group header takes a pointer to it. With the
  // constructor's Header and Detail this makes four bands, and deleting the group leaves two.
  TEXLBand* Footer = Bands.Add(btSummary, "GroupFooter1", "A5:B5");
  Bands.AddGroupHeader("GroupHeader1", "A4:B4", "NAME", 1, Footer);
  Module->DeleteGroup("GroupHeader1");
  EXPECT_EQ(Bands.Count(), 2);
  EXPECT_EQ(Module->FindBand("GroupFooter1"), nullptr);
  try {
    Module->DeleteGroup("GroupHeader1");
    ADD_FAILURE();
  } catch (const EAssertionFailed& E) {
    EXPECT_EQ(E.Text(), "TEXLBaseReportDM.DeleteGroup: \"GroupHeader1\" is not exists");
  }
  // This band exists but is no group header, so the cast fails, unlike the assertion for an
  // unknown name.
  EXPECT_THROW(Module->DeleteGroup("Header"), EInvalidCast);
  Free(Module);
}

}  // namespace
