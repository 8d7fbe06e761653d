// The commands on the controls a report form holds (pages, choices, the
// report list, edit panels, the report settings panel, the period, menus
// and actions), on a small form of the test's own: each reaches the
// control's own user path, which fires the control's events.
#include "FormDriver.h"

#include <gtest/gtest.h>

#include <sstream>

#include "Lumbrick/EditPanel.h"
#include "Lumbrick/ReportSettings.h"
#include "Lumbrick/ScrollDateTime.h"
#include "ScriptRunner.h"
#include "db/ClientDataSet.h"
#include "vcl/ActnList.h"
#include "vcl/CheckLst.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/UIHost.h"

namespace {

// Notes each event with the name of the component it came from.
class TReportsForm : public TForm {
  RTL_CLASS(TReportsForm, TForm)
public:
  // Builds the form with Noting() on the controls whose events the cases follow, and fills in
  // state that the scripts then change. The form is the owner of every component made here, so
  // nothing needs freeing one by one. Cases that expect no events rely on this setup and the later
  // Show leaving Events empty.
  TReportsForm() : TForm(nullptr) {
    SetName("ReportsForm");
    SetCaption("Отчеты");
    Pages = Make<TPageControl>("Pages");
    // Attached before the sheets are added, so an OnChange fired by adding them would show up in
    // Events and break the cases that expect none.
    Pages->SetOnChange(Noting());
    for (const char* Name : {"tsClients", "tsGroups"}) {
      auto* Sheet = new TTabSheet(this);
      Sheet->SetName(Name);
      Sheet->SetCaption(Name == String("tsClients") ? "Клиенты" : "Группы клиентов");
      Sheet->SetPageControl(Pages);
    }
    auto* GroupsBtn = new TButton(this);
    GroupsBtn->SetName("GroupsBtn");
    // Pages(1) is tsGroups, the page that is not shown at first, so a script must select it before
    // it can click or focus this button.
    GroupsBtn->SetParent(Pages->Pages(1));
    GroupsBtn->SetOnClick(Noting());
    // Key and click handlers note the same name, so Events cannot tell which of the two fired.
    GroupsBtn->SetOnKeyDown(MakeEvent<&TReportsForm::KeyNoted>(this));
    WHOBox = Make<TRadioGroup>("WHOBox");
    WHOBox->Items()->SetCommaText("Фирмы,\"Частные лица\"");
    // Set before the handler is attached, so the starting choice cannot leave a note in Events.
    WHOBox->SetItemIndex(0);
    WHOBox->SetOnClick(Noting());
    RepItemBox = Make<TCheckListBox>("RepItemBox");
    RepItemBox->Items()->SetCommaText("\"Талоны клиентов\",Реализация,Неотоваренные");
    // Indexes here start at 0 while scripts count from 1: this disables the item that "check
    // RepItemBox 3" is refused for.
    RepItemBox->SetItemEnabled(2, false);
    RepItemBox->SetOnClick(Noting());
    RepItemBox->SetOnClickCheck(Noting());
    Services = Make<TEditPanel>("Services");
    Services->SetCanDelete(true);
    // Gives the delete button something to clear; after Services.delete the panel is expected to
    // show an empty text.
    Services->EditBox()->SetText("1,2");
    Services->SetOnClick(Noting());
    Services->SetOnDeleteClick(MakeEvent<&TReportsForm::Deleted>(this));
    Settings = Make<TReportSettings>("ReportSettings1");
    Settings->SetOnChangeMode(Noting());
    Settings->SetOnCurrentRecChange(Noting());
    Period = Make<TScrollDateTime>("Period");
    Period->SetOnChange(Noting());
    Make<TPanel>("Header")->SetCaption("[2] Bob");
    Make<TPanel>("Plain");
    RunBtn = Make<TButton>("RunBtn");
    RunBtn->SetEnabled(false);
    auto* Menu = new TPopupMenu(this);
    Menu->SetName("Menu");
    // Noted so that "click SendItem" proves the menu pops up before its item is clicked: Events
    // reads "Menu SendItem".
    Menu->SetOnPopup(Noting());
    auto* Item = new TMenuItem(this);
    Item->SetName("SendItem");
    Item->SetOnClick(Noting());
    Menu->Items().Add(Item);
    Clients = new TClientDataSet(this);
    Clients->SetName("Clients");
    Clients->FieldDefs().Add("NAME", ftString, 20);
    Clients->CreateDataSet();
    for (const char* Name : {"Ann", "Bob", "Cid"}) {
      Clients->Append();
      Clients->FieldByName("NAME")->SetValue(Variant(String(Name)));
      Clients->Post();
    }
    // After the last Post the row Cid is current; this puts the cursor back on Ann before a script
    // starts.
    Clients->First();
    auto* Source = new TDataSource(this);
    Source->SetDataSet(Clients);
    Make<TDBGrid>("Grid")->SetDataSource(Source);
    Make<TDBNavigator>("Navigator")->SetDataSource(Source);
    auto* Actions = new TActionList(this);
    auto* Select = new TAction(this);
    Select->SetName("SelectAll");
    Select->SetActionList(Actions);
    Select->SetOnExecute(Noting());
    Select->SetCaption("Выделить все");
    // A button whose action is hidden cannot be pressed, and is not shown.
    auto* Send = new TAction(this);
    Send->SetActionList(Actions);
    Send->SetVisible(false);
    // Made between Grid and SelectBtn on purpose of the bare "show" case: it expects those two
    // lines to be adjacent, which fails if this button is printed between them.
    Make<TButton>("SendBtn")->SetAction(Send);
    // The button gets no caption of its own; the text that "show" prints for it comes from the
    // action.
    Make<TButton>("SelectBtn")->SetAction(Select);
  }

  // Names of the senders in firing order, separated by single spaces; the cases compare the whole
  // text.
  String Events;
  TPageControl* Pages;
  TRadioGroup* WHOBox;
  TCheckListBox* RepItemBox;
  TEditPanel* Services;
  TReportSettings* Settings;
  TScrollDateTime* Period;
  TButton* RunBtn;
  TClientDataSet* Clients;

private:
  // Makes a control that the form both owns and shows as its parent. The returned pointer is
  // borrowed and must not be deleted by the caller.
  template <class T>
  T* Make(const char* Name) {
    auto* Control = new T(this);
    Control->SetName(Name);
    Control->SetParent(this);
    return Control;
  }
  TNotifyEvent Noting() { return MakeEvent<&TReportsForm::Note>(this); }
  // The cast is unchecked, so this handler may be attached only to events whose sender is a
  // TComponent.
  void Note(TObject* Sender) {
    Events += (Events.empty() ? "" : " ") + static_cast<TComponent*>(Sender)->Name();
  }
  void KeyNoted(TObject* Sender, Word& Key, TShiftState Shift) { Note(Sender); }
  void Deleted(TObject* Sender, bool& Flag) {
    Note(Sender);
    Flag = true;
  }
};

// One script and what it must leave behind. Events must match exactly, while each text in Printed
// need only occur somewhere in the output, in no checked order. Error is written without its
// closing line break.
struct TCase {
  const char* Script;
  const char* Events;
  std::vector<const char*> Printed;
  const char* Error;  // "" when the script runs to its end
};

// Several cases count events to show that a command which changes nothing fires nothing. For
// Pages, the caption and then the name select the same page, so three commands give two notes. For
// RepItemBox, "check 1 on" and "check 2 off" ask for states the items already have, so four
// commands give two notes. One period command that sets both dates is expected to note Period
// twice.
TEST(FormDriver, CommandsReachTheControlsOwnUserPaths) {
  const TCase Cases[] = {
      {"select Pages Группы клиентов\nselect Pages tsGroups\nclick tsClients\nshow Pages\n",
       "Pages Pages",
       {"Pages: [tsClients \"Клиенты\"] tsGroups \"Группы клиентов\"\n"},
       ""},
      {"select WHOBox 2\nselect WHOBox частные лица\nshow WHOBox\n",
       "WHOBox",
       {"  ( ) 1. Фирмы\n  (*) 2. Частные лица\n"},
       ""},
      {"select RepItemBox Реализация\ncheck RepItemBox 1\ncheck RepItemBox 1 on\ncheck RepItemBox "
       "2 off\n"
       "show RepItemBox\n",
       "RepItemBox RepItemBox",
       {"  1. [x] Талоны клиентов\n> 2. [ ] Реализация\n  3. [ ] Неотоваренные (disabled)\n"},
       ""},
      {"click Services\nclick Services.delete\nshow Services\n",
       "Services Services",
       {"Services:  \"\""},
       ""},
      {"mode email\nmode email\noption currentrecord on\noption autoprint on\nfolder save "
       "/tmp/out\n"
       "show ReportSettings1\n",
       "ReportSettings1 ReportSettings1",
       {"mode email; currentrecord on, newfilename off, autoprint on", "save folder \"/tmp/out\""},
       ""},
      {"period 2024-01-01 2024-01-31\nshow Period\n",
       "Period Period",
       {"Period: 2024-01-01 - 2024-01-31"},
       ""},
      {"click SendItem\nclick SelectAll\n", "Menu SendItem SelectAll", {}, ""},
      {"click Navigator.last\nclick Navigator.prior\nshow Grid\n",
       "",
       {"Grid (Clients): 3 rows\n  #  NAME\n  1  Ann\n> 2  Bob\n  3  Cid\n"},
       ""},
      {"show\n",
       "",
       {"Form ReportsForm \"Отчеты\"", "Pages: [tsClients",
        "WHOBox \"\":", "ReportSettings1: mode show", "Period: ", "Header: \"[2] Bob\"\n",
        "Grid (Clients): 3 rows\nSelectBtn: button \"Выделить все\"\n"},
       ""},
      {"click RunBtn\n", "", {}, "line 1: RunBtn is disabled or hidden"},
      // A control on a page that is not shown takes no click.
      {"click GroupsBtn\n", "", {}, "line 1: GroupsBtn is disabled or hidden"},
      {"select Pages tsGroups\nclick GroupsBtn\n", "Pages GroupsBtn", {}, ""},
      {"select Pages tsGroups\nfocus GroupsBtn\nkey Enter\nselect Pages tsClients\nkey Enter\n",
       "Pages GroupsBtn Pages", {}, ""},
      {"check RepItemBox 3\n", "", {}, "line 1: RepItemBox: item \"3\" is disabled"},
      {"select Pages Отчеты\n", "", {}, "line 1: Pages has no page \"Отчеты\""},
      {"select WHOBox 3\n", "", {}, "line 1: WHOBox has no item \"3\""},
      {"click Period.next\n",
       "",
       {},
       "line 1: Period is a TScrollDateTime, not a navigator or an edit panel"},
      {"click Services.open\n", "", {}, "line 1: Services has no button \"open\" (action, delete)"},
      {"click Navigator.up\n",
       "",
       {},
       "line 1: Navigator has no button \"up\" (first, prior, next, last, insert, delete, edit, "
       "post, cancel, refresh)"},
  };
  for (const TCase& Case : Cases) {
    // A fresh form for each case keeps its events, selection and cursor from reaching the next
    // one.
    std::unique_ptr<TReportsForm, TComponentFree> Form(Construct<TReportsForm>());
    Form->Show();
    std::ostringstream Printed, Errors;
    TTerminalUIHost Host(Printed);
    TFormDriver Driver(*Form, Printed);
    std::istringstream In(Case.Script);
    // The first character of an empty Error is the terminating zero, so such a case expects ssDone
    // and the others ssRefused. The last argument, false, runs the script without a prompt, where
    // a refusal ends it.
    EXPECT_EQ(RunScript(In, Driver, Host, Printed, Errors, false), *Case.Error ? ssRefused : ssDone)
        << Case.Script;
    EXPECT_EQ(Form->Events, Case.Events) << Case.Script;
    for (const char* Expected : Case.Printed)
      EXPECT_NE(Printed.str().find(Expected), String::npos) << Case.Script << "--\n"
                                                            << Expected << "\n--\n"
                                                            << Printed.str();
    // Compared whole, so a second message or a missing "line N: " prefix also fails.
    EXPECT_EQ(Errors.str(), *Case.Error ? String(Case.Error) + "\n" : String()) << Case.Script;
  }
}

// At the prompt a line that cannot run is reported and the next one read.
TEST(FormDriver, APersonAtThePromptIsToldWhatCannotRunAndGoesOn) {
  std::unique_ptr<TReportsForm, TComponentFree> Form(Construct<TReportsForm>());
  Form->Show();
  std::ostringstream Printed, Errors;
  TTerminalUIHost Host(Printed);
  TFormDriver Driver(*Form, Printed);
  std::istringstream In("select WHOBox 5\nselect WHOBox 2\n");
  // With true for the interactive argument, the refused first line does not end the run: the
  // second is still carried out and the status is ssDone.
  EXPECT_EQ(RunScript(In, Driver, Host, Printed, Errors, true), ssDone);
  // Unlike in a script run, the message at the prompt has no line number.
  EXPECT_EQ(Errors.str(), "WHOBox has no item \"5\"\n");
  EXPECT_EQ(Form->Events, "WHOBox");
  // rfind with position 0 can match only at the start, so this asks that the output begins with
  // the prompt.
  EXPECT_EQ(Printed.str().rfind("console> ", 0), 0u) << Printed.str();
}

}  // namespace
