/*
 * Checks the report settings panel: output mode, current-record switch, send and save folders,
 * e-mail and printer choice. The tables run their cases against one panel, so a case starts from
 * what the previous one left, and TCalls counters are reset before a step to count only the events
 * it fires. For both the e-mail and the printer index, -1 means that nothing valid is chosen.
 */
#include "Lumbrick/ReportSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "vcl/Printers.h"

namespace {

class TCalls {
public:
  void Fire(TObject*) { ++Count; }
  int Count = 0;
};

// The user's choice of a mode: a button of the panel's mode group.
void ClickMode(TReportSettings& Panel, Integer Button) {
  // Searches the direct children and uses the first radio group found. Checking its button takes
  // the path of a user's click instead of SetRepMode.
  for (Integer I = 0; I < Panel.ControlCount(); ++I)
    if (auto* Group = dynamic_cast<TRadioGroup*>(Panel.Controls(I)))
      return Group->Buttons(Button)->SetChecked(true);
  FAIL() << "no mode group";
}

class ReportSettingsTest : public ::testing::Test {
protected:
  ReportSettingsTest() {
    Panel.SetOnChangeMode(MakeEvent<&TCalls::Fire>(&ModeChanges));
    Panel.SetOnCurrentRecChange(MakeEvent<&TCalls::Fire>(&RecordChanges));
  }
  TReportSettings Panel{nullptr};
  TCalls ModeChanges;
  TCalls RecordChanges;
};

TEST_F(ReportSettingsTest, ChangeModeFiresExactlyWhenTheModeChanges) {
  // The order of the steps matters. A mode that is unknown or not offered is ignored without an
  // event. Withdrawing the current mode moves to the first one offered, as from save to e-mail,
  // and an empty list gives -1.
  struct {
    const char* Step;
    std::function<void(TReportSettings&)> Act;
    Integer Mode;
    int Fired;
  } Steps[] = {
      {"same mode again", [](auto& P) { P.SetRepMode(rmPreview); }, rmPreview, 0},
      {"e-mail", [](auto& P) { P.SetRepMode(rmEmail); }, rmEmail, 1},
      {"user picks save", [](auto& P) { ClickMode(P, 1); }, rmSave, 1},
      {"unknown mode", [](auto& P) { P.SetRepMode(7); }, rmSave, 0},
      {"save still offered", [](auto& P) { P.SetModeList({rmPreview, rmSave}); }, rmSave, 0},
      {"mode not offered", [](auto& P) { P.SetRepMode(rmEmail); }, rmSave, 0},
      {"save withdrawn", [](auto& P) { P.SetModeList({rmEmail}); }, rmEmail, 1},
      {"nothing offered", [](auto& P) { P.SetModeList({}); }, -1, 1},
      {"offered again", [](auto& P) { P.SetModeList({rmSave, rmEmail}); }, rmSave, 1},
  };
  EXPECT_EQ(Panel.RepMode(), rmPreview);
  for (const auto& Step : Steps) {
    ModeChanges.Count = 0;
    Step.Act(Panel);
    EXPECT_EQ(Panel.RepMode(), Step.Mode) << Step.Step;
    EXPECT_EQ(ModeChanges.Count, Step.Fired) << Step.Step;
    EXPECT_EQ(Panel.ByEmailMode(), Step.Mode == rmEmail) << Step.Step;
  }
}

TEST_F(ReportSettingsTest, CurrentRecChangeFiresExactlyWhenTheSwitchChanges) {
  for (bool Value : {false, true, true, false}) {
    // Read before the write, so the expected count follows from the real previous value.
    const bool Before = Panel.UseCurrentRecord();
    RecordChanges.Count = 0;
    Panel.SetUseCurrentRecord(Value);
    EXPECT_EQ(Panel.UseCurrentRecord(), Value);
    EXPECT_EQ(RecordChanges.Count, Before != Value ? 1 : 0) << Before << " -> " << Value;
  }
  EXPECT_EQ(ModeChanges.Count, 0);
}

TEST_F(ReportSettingsTest, SendFolderEndsWithTheDelimiterAndHoldsAnAddressFolder) {
  // Characters unfit for a folder name each become one underscore, so the five in a row between c
  // and d give five. With no address chosen the address folder is the send folder itself, and an
  // empty send folder stays empty without a delimiter.
  struct {
    const char* SendFolder;
    const char* Addresses;
    Integer Index;
    const char* Send;
    const char* EmailFolder;
  } Cases[] = {
      {"/srv/send", "ivanov@shop.ru", 0, "/srv/send/", "/srv/send/ivanov@shop.ru/"},
      {"/srv/send/", "ivanov@shop.ru", 0, "/srv/send/", "/srv/send/ivanov@shop.ru/"},
      {"/srv/send", "\"a:b\"<c>?*|[d]\\e/f", 0, "/srv/send/", "/srv/send/_a_b__c_____d__e_f/"},
      {"/srv/send", "ivanov@shop.ru", -1, "/srv/send/", "/srv/send/"},
      {"", "ivanov@shop.ru", 0, "", ""},
  };
  for (const auto& Case : Cases) {
    Panel.EmailList()->SetText(Case.Addresses);
    Panel.SetEmailIndex(Case.Index);
    Panel.SetFldrSendRep(Case.SendFolder);
    EXPECT_EQ(Panel.FldrSendRep(), Case.Send) << Case.SendFolder;
    EXPECT_EQ(Panel.FldrEmailAddr(), Case.EmailFolder) << Case.Addresses;
  }
  // Unlike the send folder, the saving folder is returned as written, with no delimiter added.
  Panel.SetFldrSavingRep("/srv/save");
  EXPECT_EQ(Panel.FldrSavingRep(), "/srv/save");
}

TEST_F(ReportSettingsTest, EmailIndexStartsAtNoneAndFollowsTheList) {
  EXPECT_EQ(Panel.EmailIndex(), -1);
  EXPECT_EQ(Panel.CurrentEmail(), "");
  // The quotes keep the entry with a space whole, so the list has two entries and index 2 is
  // already out of range.
  Panel.EmailList()->SetDelimitedText("a@shop.ru,\"b c@shop.ru\"");
  struct {
    Integer Written, Read;
    const char* Email;
  } Cases[] = {{1, 1, "b c@shop.ru"}, {2, -1, ""}, {0, 0, "a@shop.ru"}, {-3, -1, ""}};
  for (const auto& Case : Cases) {
    Panel.SetEmailIndex(Case.Written);
    EXPECT_EQ(Panel.EmailIndex(), Case.Read) << Case.Written;
    EXPECT_EQ(Panel.CurrentEmail(), Case.Email) << Case.Written;
  }
  Panel.EmailList()->Clear();
  EXPECT_EQ(Panel.EmailIndex(), -1);
}

class PrinterListTest : public ReportSettingsTest {
protected:
  // The printer list belongs to the process-wide Printer object, so it is saved here and restored
  // by the destructor.
  PrinterListTest() { Saved.Assign(&Printer().Printers()); }
  ~PrinterListTest() override { Printer().Printers().Assign(&Saved); }
  TStringList Saved;
};

TEST_F(PrinterListTest, PrinterIndexIndexesThePrinterListOrMeansTheDefault) {
  Printer().Printers().SetCommaText("Laser,Ink");
  EXPECT_TRUE(Panel.PrintersExists());
  EXPECT_EQ(Panel.PrinterIndex(), -1);
  struct {
    Integer Written, Read;
  } Cases[] = {{1, 1}, {0, 0}, {2, -1}, {-5, -1}, {-1, -1}};
  for (const auto& Case : Cases) {
    Panel.SetPrinterIndex(Case.Written);
    EXPECT_EQ(Panel.PrinterIndex(), Case.Read) << Case.Written;
  }
  Panel.SetPrinterIndex(1);
  // Index 1 was valid when written, yet reads -1 once the list is empty.
  Printer().Printers().Clear();
  EXPECT_FALSE(Panel.PrintersExists());
  EXPECT_EQ(Panel.PrinterIndex(), -1);
}

TEST_F(ReportSettingsTest, OwnsItsTwoFolderMenusUnderTheirNames) {
  EXPECT_EQ(Panel.FindComponent("Mn_EmailFolder"), Panel.Mn_EmailFolder());
  EXPECT_EQ(Panel.FindComponent("Mn_SendRepFolder"), Panel.Mn_SendRepFolder());
  EXPECT_NE(Panel.Mn_EmailFolder(), Panel.Mn_SendRepFolder());
}

}  // namespace
