#include "FormDriver.h"

#include <chrono>
#include <ostream>
#include <thread>

#include "Lumbrick/EditPanel.h"
#include "Lumbrick/ReportSettings.h"
#include "Lumbrick/ScrollDateTime.h"
#include "rtl/Strings.h"
#include "vcl/ActnList.h"
#include "vcl/Buttons.h"
#include "vcl/CheckLst.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace {

constexpr Integer DefaultRows = 20;

String Quoted(const String& Text) { return "\"" + Text + "\""; }

[[noreturn]] void Refuse(const String& Message) { throw EScriptError(Message); }

// Visible and enabled up to its form, and on the shown page of every page
// control it lies in, as a control must be to take a click.
bool Reachable(const TControl* Control) {
  for (const TControl* C = Control; C; C = C->Parent()) {
    if (!C->Enabled()) return false;
    if (!C->Visible() && !dynamic_cast<const TCustomForm*>(C)) return false;
    if (auto* Page = dynamic_cast<const TTabSheet*>(C);
        Page && Page->PageControl() && Page->PageControl()->ActivePage() != Page)
      return false;
  }
  return true;
}

void CheckReachable(const TControl& Control) {
  if (!Reachable(&Control)) Refuse(Control.Name() + " is disabled or hidden");
}

// An item by its text (any case), else by its number from 1.
Integer ItemIndex(const TStrings& Items, const String& Item, const String& Owner) {
  for (Integer I = 0; I < Items.Count(); ++I)
    if (AnsiSameText(Items.Strings(I), Item)) return I;
  Integer Number;
  if (TryStrToInt(Item, Number) && Number >= 1 && Number <= Items.Count()) return Number - 1;
  Refuse(Owner + " has no item " + Quoted(Item));
}

TTabSheet* PageNamed(const TPageControl& Pages, const String& Item) {
  for (Integer I = 0; I < Pages.PageCount(); ++I)
    if (SameText(Pages.Pages(I)->Name(), Item) || AnsiSameText(Pages.Pages(I)->Caption(), Item))
      return Pages.Pages(I);
  Refuse(Pages.Name() + " has no page " + Quoted(Item));
}

// A component of Root's by name, first among its own, then among theirs.
TComponent* FindNamed(const TComponent& Root, const String& Name) {
  if (TComponent* Own = Root.FindComponent(Name)) return Own;
  for (Integer I = 0; I < Root.ComponentCount(); ++I)
    if (TComponent* Found = FindNamed(*Root.Components(I), Name)) return Found;
  return nullptr;
}

template <class T>
T* FirstOf(const TComponent& Root) {
  for (Integer I = 0; I < Root.ComponentCount(); ++I)
    if (auto* Found = dynamic_cast<T*>(Root.Components(I))) return Found;
  return nullptr;
}

template <class T>
T& As(TComponent& Component, const char* What) {
  if (auto* Found = dynamic_cast<T*>(&Component)) return *Found;
  Refuse(Component.Name() + " is a " + Component.ClassName() + ", not " + What);
}

const char* OnOff(bool Value) { return Value ? "on" : "off"; }

TRadioButton& ModeButton(TReportSettings& Panel, TReportMode Mode) {
  auto* Group = FirstOf<TCustomRadioGroup>(Panel);
  Integer Index = 0;
  for (TReportMode Offered : {rmPreview, rmSave, rmEmail}) {
    if (Offered == Mode) break;
    Index += Panel.ModeList().Contains(Offered);
  }
  if (!Group || !Panel.ModeList().Contains(Mode))
    Refuse(Panel.Name() + " does not offer that mode");
  return *Group->Buttons(Index);
}

const char* const ModeNames[] = {"show", "save", "email"};

// --- showing -------------------------------------------------------------

void ShowGrid(TCustomDBGrid& Grid, Integer Rows, std::ostream& Out) {
  TDataSet* Data = Grid.DataSource() ? Grid.DataSource()->DataSet() : nullptr;
  Out << Grid.Name();
  if (!Data || !Data->Active()) {
    Out << ": no data\n";
    return;
  }
  Out << " (" << Data->Name() << "): " << Data->RecordCount() << " rows";
  if (Data->Filtered() && !Data->Filter().empty()) Out << ", filter " << Quoted(Data->Filter());
  Out << "\n";
  if (Rows == 0) return;
  Out << "  #  ";
  std::vector<TColumn*> Columns;
  for (Integer I = 0; I < Grid.Columns()->Count(); ++I)
    if (TColumn* Column = Grid.Columns()->Items(I); Column->Visible()) Columns.push_back(Column);
  for (size_t I = 0; I < Columns.size(); ++I) {
    const String Title = Columns[I]->Title()->Caption();
    TField* Field = Columns[I]->Field();
    Out << (I ? " | " : "")
        << (!Title.empty() ? Title
            : Field        ? Field->DisplayLabel()
                           : Columns[I]->FieldName());
  }
  Out << "\n";
  // The rows are walked from the first, the grid hearing nothing, and the
  // current row is put back; the data set's scroll events fire meanwhile.
  const Integer Current = Data->RecNo();
  const TBookmark Here = Data->GetBookmark();
  Data->DisableControls();
  try {
    Data->First();
    for (Integer No = 1; No <= Rows && !Data->Eof(); ++No, Data->Next()) {
      Out << (No == Current ? "> " : "  ") << No << "  ";
      for (size_t I = 0; I < Columns.size(); ++I) {
        TField* Field = Columns[I]->Field();
        Out << (I ? " | " : "") << (Field ? Field->DisplayText() : String());
      }
      Out << "\n";
    }
    if (Data->RecordCount() > Rows) Out << "  ... " << Data->RecordCount() - Rows << " more\n";
  } catch (...) {
    Data->EnableControls();
    throw;
  }
  Data->EnableControls();
  if (!Here.empty()) Data->GotoBookmark(Here);
}

void ShowItems(const TComponent& Owner, const TStrings& Items, Integer Selected, std::ostream& Out,
               const TCheckListBox* Checks = nullptr) {
  Out << Owner.Name() << ":\n";
  for (Integer I = 0; I < Items.Count(); ++I) {
    Out << (I == Selected ? "> " : "  ") << I + 1 << ". ";
    if (Checks) Out << (Checks->Checked(I) ? "[x] " : "[ ] ");
    Out << Items.Strings(I);
    if (Checks && !Checks->ItemEnabled(I)) Out << " (disabled)";
    Out << "\n";
  }
}

void ShowSettings(const TReportSettings& Panel, std::ostream& Out) {
  const Integer Mode = Panel.RepMode();
  Out << Panel.Name() << ": mode " << (Mode >= 0 && Mode <= rmEmail ? ModeNames[Mode] : "none")
      << "; currentrecord " << OnOff(Panel.UseCurrentRecord()) << ", newfilename "
      << OnOff(Panel.IsNewFileName()) << ", autoprint " << OnOff(Panel.AutoPrint())
      << ", fixedaddress " << OnOff(Panel.UseCurrentAddress()) << "\n  save folder "
      << Quoted(Panel.FldrSavingRep()) << ", send folder " << Quoted(Panel.FldrSendRep()) << "\n";
}

// Labels, static texts, and panels that show a text (a form's header line).
bool ShowsText(const TComponent& Component) {
  if (dynamic_cast<const TCustomLabel*>(&Component) || dynamic_cast<const TStaticText*>(&Component))
    return true;
  const auto* Panel = dynamic_cast<const TPanel*>(&Component);
  return Panel && !Panel->Caption().empty();
}

// A button an action drives, while the user can press it: such buttons come
// and go with what the form can do (the e-mail send button shows while the
// queue holds jobs).
const TButton* PressableActionButton(const TComponent& Component) {
  const auto* Button = dynamic_cast<const TButton*>(&Component);
  return Button && Button->Action() && Reachable(Button) ? Button : nullptr;
}

String DateText(TDateTime Date) { return FormatDateTime("yyyy-mm-dd", Date); }

// What the user sees of one component: a grid's first Rows rows (none: its
// row count only), and for any other control its caption and state when
// Generic is set. False for a component that shows nothing.
bool Describe(TComponent& Component, Integer Rows, bool Generic, std::ostream& Out) {
  const String& Name = Component.Name();
  if (auto* Grid = dynamic_cast<TCustomDBGrid*>(&Component)) {
    ShowGrid(*Grid, Rows, Out);
  } else if (auto* Checks = dynamic_cast<TCheckListBox*>(&Component)) {
    ShowItems(*Checks, *Checks->Items(), Checks->ItemIndex(), Out, Checks);
  } else if (auto* List = dynamic_cast<TCustomListControl*>(&Component)) {
    ShowItems(*List, *List->Items(), List->ItemIndex(), Out);
  } else if (auto* Group = dynamic_cast<TCustomRadioGroup*>(&Component)) {
    Out << Name << " " << Quoted(Group->Caption()) << ":\n";
    for (Integer I = 0; I < Group->Items()->Count(); ++I)
      Out << (I == Group->ItemIndex() ? "  (*) " : "  ( ) ") << I + 1 << ". "
          << Group->Items()->Strings(I) << "\n";
  } else if (auto* Pages = dynamic_cast<TPageControl*>(&Component)) {
    Out << Name << ":";
    for (Integer I = 0; I < Pages->PageCount(); ++I) {
      const TTabSheet* Page = Pages->Pages(I);
      Out << (Page == Pages->ActivePage() ? " [" : " ") << Page->Name() << " "
          << Quoted(Page->Caption()) << (Page == Pages->ActivePage() ? "]" : "");
    }
    Out << "\n";
  } else if (auto* Settings = dynamic_cast<TReportSettings*>(&Component)) {
    ShowSettings(*Settings, Out);
  } else if (auto* Period = dynamic_cast<TScrollDateTime*>(&Component)) {
    Out << Name << ": " << DateText(Period->BeginDate()) << " - " << DateText(Period->EndDate())
        << "\n";
  } else if (auto* Panel = dynamic_cast<TEditPanel*>(&Component)) {
    Out << Name << ": " << Panel->EditLabel()->Caption() << " "
        << Quoted(Panel->EditBox()->DisplayText()) << "\n";
  } else if (const TButton* Button = Generic ? nullptr : PressableActionButton(Component)) {
    Out << Name << ": button " << Quoted(Button->Caption()) << "\n";
  } else if (ShowsText(Component)) {
    Out << Name << ": " << Quoted(static_cast<TControl&>(Component).Caption()) << "\n";
  } else if (auto* Control = dynamic_cast<TControl*>(&Component); Control && Generic) {
    Out << Name << " (" << Component.ClassName() << "): " << Quoted(Control->Caption())
        << (Control->Enabled() ? "" : ", disabled") << (Control->Visible() ? "" : ", hidden")
        << "\n";
  } else {
    return false;
  }
  return true;
}

// The form as a whole: its caption, then what its page controls, grids,
// lists, choices, texts, report settings, period and the buttons of its
// actions show.
void DescribeForm(TCustomForm& Form, std::ostream& Out) {
  Out << "Form " << Form.Name() << " " << Quoted(Form.Caption()) << "\n";
  for (Integer I = 0; I < Form.ComponentCount(); ++I) Describe(*Form.Components(I), 0, false, Out);
}

}  // namespace

// Forgets the form when it goes away.
class TFormDriver::TWatch : public TComponent {
public:
  explicit TWatch(TCustomForm& Form) : TComponent(nullptr), FForm(&Form) {
    Form.FreeNotification(this);
  }
  ~TWatch() override {
    if (FForm) FForm->RemoveFreeNotification(this);
  }
  TCustomForm* Form() const { return FForm; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FForm) FForm = nullptr;
  }

private:
  TCustomForm* FForm;
};

TFormDriver::TFormDriver(TCustomForm& Form, std::ostream& Out)
    : FOut(Out), FWatch(std::make_unique<TWatch>(Form)) {}

TFormDriver::~TFormDriver() = default;

TCustomForm* TFormDriver::Form() const { return FWatch->Form(); }

TCustomForm& TFormDriver::Alive() const {
  if (!Form()) Refuse("the form is closed");
  return *Form();
}

TComponent* TFormDriver::Find(const String& Name) const {
  TComponent* Found = FindNamed(Alive(), Name);
  if (!Found) Refuse("the form has no component " + Quoted(Name));
  return Found;
}

template <class T>
T& TFormDriver::FormsOwn(const char* What) const {
  T* Found = FirstOf<T>(Alive());
  if (!Found) Refuse(String("the form has no ") + What);
  return *Found;
}

void TFormDriver::Run(const TScriptCommand& Command) {
  try {
    Perform(Command);
  } catch (const EScriptError&) {
    throw;
  } catch (const Exception& E) {
    // What fails before the input is made (a value of the wrong kind, say)
    // keeps the command from running.
    throw EScriptError(E.Message());
  }
}

void TFormDriver::Perform(const TScriptCommand& Command) {
  switch (Command.Verb) {
    case TScriptVerb::Show:
      return Show(Command);
    case TScriptVerb::Click:
      return Click(Command);
    case TScriptVerb::Select:
      return Select(Command);
    case TScriptVerb::Check:
      return Check(Command);
    case TScriptVerb::Goto:
      return Goto(Command);
    case TScriptVerb::Focus:
      return Focus(Command);
    case TScriptVerb::Key:
      return Key(Command);
    case TScriptVerb::Period:
      return Period(Command);
    case TScriptVerb::Mode:
      return Mode(Command);
    case TScriptVerb::Option:
      return Option(Command);
    case TScriptVerb::Folder:
      return Folder(Command);
    case TScriptVerb::Wait:
      return Wait(Command);
    case TScriptVerb::Close:
      return Close();
    case TScriptVerb::Answer:
    case TScriptVerb::Quit:
      break;
  }
  Refuse("not a command for the form");
}

void TFormDriver::Show(const TScriptCommand& Command) {
  if (Command.Name.empty()) return DescribeForm(Alive(), FOut);
  TComponent& Component = *Find(Command.Name);
  if (!Describe(Component, Command.Rows ? Command.Rows : DefaultRows, true, FOut))
    Refuse(Command.Name + " is a " + Component.ClassName() + ", which shows nothing");
}

void TFormDriver::Click(const TScriptCommand& Command) {
  TComponent& Component = *Find(Command.Name);
  if (!Command.Part.empty()) {
    if (auto* Navigator = dynamic_cast<TDBNavigator*>(&Component)) {
      static const char* const Buttons[] = {"first",  "prior", "next", "last",   "insert",
                                            "delete", "edit",  "post", "cancel", "refresh"};
      for (Integer I = 0; I < NavigateButtonCount; ++I)
        if (SameText(Command.Part, Buttons[I])) {
          TNavButton& Button = *Navigator->Buttons(TNavigateBtn(I));
          CheckReachable(Button);
          return HandleInput([&] { Button.Click(); });
        }
      Refuse(Command.Name + " has no button " + Quoted(Command.Part) +
             " (first, prior, next, last, insert, delete, edit, post, cancel, refresh)");
    }
    TEditPanel& Panel = As<TEditPanel>(Component, "a navigator or an edit panel");
    TSpeedButton* Button = SameText(Command.Part, "action")   ? Panel.ActionButton()
                           : SameText(Command.Part, "delete") ? Panel.DeleteButton()
                                                              : nullptr;
    if (!Button)
      Refuse(Command.Name + " has no button " + Quoted(Command.Part) + " (action, delete)");
    CheckReachable(*Button);
    return HandleInput([Button] { Button->Click(); });
  }
  if (auto* Item = dynamic_cast<TMenuItem*>(&Component)) {
    // A popup menu's item is clicked in the opened menu, which its OnPopup
    // prepares first.
    if (auto* Popup = dynamic_cast<TPopupMenu*>(Item->GetParentMenu()))
      HandleInput([Popup] { Popup->Popup(0, 0); });
    if (!Item->Enabled() || !Item->Visible()) Refuse(Command.Name + " is disabled or hidden");
    return HandleInput([Item] { Item->Click(); });
  }
  if (auto* Action = dynamic_cast<TCustomAction*>(&Component)) {
    if (!Action->Enabled()) Refuse(Command.Name + " is disabled");
    return HandleInput([Action] { Action->Execute(); });
  }
  if (auto* Page = dynamic_cast<TTabSheet*>(&Component)) {
    if (!Page->PageControl() || !Page->TabVisible()) Refuse(Command.Name + " has no tab");
    CheckReachable(*Page->PageControl());
    return HandleInput([Page] { Page->PageControl()->SelectPageByUser(Page); });
  }
  if (auto* Panel = dynamic_cast<TEditPanel*>(&Component)) {
    CheckReachable(*Panel->ActionButton());
    return HandleInput([Panel] { Panel->ActionButton()->Click(); });
  }
  TControl& Control = As<TControl>(Component, "a control, menu item or action");
  CheckReachable(Control);
  HandleInput([&Control] { Control.Click(); });
}

void TFormDriver::Select(const TScriptCommand& Command) {
  TComponent& Component = *Find(Command.Name);
  if (auto* Pages = dynamic_cast<TPageControl*>(&Component)) {
    TTabSheet* Page = PageNamed(*Pages, Command.Argument);
    if (!Page->TabVisible()) Refuse(Page->Name() + " has no tab");
    CheckReachable(*Pages);
    return HandleInput([Pages, Page] { Pages->SelectPageByUser(Page); });
  }
  if (auto* Group = dynamic_cast<TCustomRadioGroup*>(&Component)) {
    TRadioButton& Button =
        *Group->Buttons(ItemIndex(*Group->Items(), Command.Argument, Command.Name));
    CheckReachable(Button);
    // The user's click on a button checks it, which clicks the group.
    return HandleInput([&Button] { Button.SetChecked(true); });
  }
  TCustomListBox& List = As<TCustomListBox>(Component, "a page control, radio group or list");
  const Integer Index = ItemIndex(*List.Items(), Command.Argument, Command.Name);
  CheckReachable(List);
  HandleInput([&List, Index] { List.ClickItemByUser(Index); });
}

void TFormDriver::Check(const TScriptCommand& Command) {
  TCheckListBox& List = As<TCheckListBox>(*Find(Command.Name), "a check list");
  const Integer Index = ItemIndex(*List.Items(), Command.Argument, Command.Name);
  CheckReachable(List);
  if (!List.ItemEnabled(Index))
    Refuse(Command.Name + ": item " + Quoted(Command.Argument) + " is disabled");
  if (Command.State && *Command.State == List.Checked(Index)) return;
  HandleInput([&List, Index] { List.ToggleCheckByUser(Index); });
}

void TFormDriver::Goto(const TScriptCommand& Command) {
  TCustomDBGrid& Grid = As<TCustomDBGrid>(*Find(Command.Name), "a data grid");
  TDataSet* Data = Grid.DataSource() ? Grid.DataSource()->DataSet() : nullptr;
  if (!Data || !Data->Active()) Refuse(Command.Name + " shows no data");
  CheckReachable(Grid);
  auto Scroll = [&Grid](WPARAM How) { HandleInput([&] { Grid.Perform(WM_VSCROLL, How); }); };
  if (Command.Field.empty()) {
    const String& To = Command.Argument;
    return Scroll(To == "first"  ? SB_TOP
                  : To == "last" ? SB_BOTTOM
                  : To == "next" ? SB_LINEDOWN
                                 : SB_LINEUP);
  }
  TField* Field = Data->FindField(Command.Field);
  if (!Field) Refuse(Command.Name + " has no field " + Quoted(Command.Field));
  if (VarIsNull(Data->Lookup(Field->FieldName(), Command.Argument, Field->FieldName())))
    Refuse(Command.Name + " has no row with " + Command.Field + "=" + Command.Argument);
  // As the user looks for it: from the top, line by line.
  Scroll(SB_TOP);
  while (Form() && Field->DisplayText() != Command.Argument) {
    const Integer Before = Data->RecNo();
    Scroll(SB_LINEDOWN);
    if (Data->RecNo() == Before)
      Refuse(Command.Name + ": no row shows " + Command.Field + "=" + Command.Argument);
  }
}

void TFormDriver::Focus(const TScriptCommand& Command) {
  TWinControl& Control = As<TWinControl>(*Find(Command.Name), "a control that takes the focus");
  if (!Control.CanFocus()) Refuse(Command.Name + " cannot take the focus");
  HandleInput([&Control] { Control.SetFocus(); });
}

void TFormDriver::Key(const TScriptCommand& Command) {
  for (const TKeyStroke& Stroke : Command.Keys) {
    TCustomForm& Form = Alive();
    // A control left on a page that is no longer shown has lost the focus.
    TWinControl* Focused = FocusedControl();
    TWinControl* Target =
        Focused && GetParentForm(Focused) == &Form && Reachable(Focused) ? Focused : &Form;
    if (!Target->Focused() && !Target->CanFocus()) Refuse(Target->Name() + " cannot take keys");
    PressKey(Target, Stroke.Key, Stroke.Shift);
  }
}

void TFormDriver::Period(const TScriptCommand& Command) {
  TScrollDateTime& Period = FormsOwn<TScrollDateTime>("period selector");
  CheckReachable(Period);
  HandleInput([&] {
    Period.SetBeginDate(Command.From);
    Period.SetEndDate(Command.To);
  });
}

void TFormDriver::Mode(const TScriptCommand& Command) {
  TReportSettings& Panel = FormsOwn<TReportSettings>("report settings panel");
  const TReportMode Mode = Command.Argument == "show"   ? rmPreview
                           : Command.Argument == "save" ? rmSave
                                                        : rmEmail;
  TRadioButton& Button = ModeButton(Panel, Mode);
  CheckReachable(Button);
  HandleInput([&Button] { Button.SetChecked(true); });
}

void TFormDriver::Option(const TScriptCommand& Command) {
  TReportSettings& Panel = FormsOwn<TReportSettings>("report settings panel");
  CheckReachable(Panel);
  const bool On = *Command.State;
  const String& Name = Command.Name;
  if (SameText(Name, "currentrecord")) {
    if (!Panel.CurrentRecordVisible()) Refuse("the current-record option is hidden");
    return HandleInput([&] { Panel.SetUseCurrentRecord(On); });
  }
  if (Panel.ShortStyle()) Refuse("the report settings show only the mode");
  if (SameText(Name, "newfilename")) return HandleInput([&] { Panel.SetIsNewFileName(On); });
  if (SameText(Name, "autoprint")) return HandleInput([&] { Panel.SetAutoPrint(On); });
  HandleInput([&] { Panel.SetUseCurrentAddress(On); });
}

void TFormDriver::Folder(const TScriptCommand& Command) {
  TReportSettings& Panel = FormsOwn<TReportSettings>("report settings panel");
  CheckReachable(Panel);
  HandleInput([&] {
    if (Command.Name == "save")
      Panel.SetFldrSavingRep(Command.Argument);
    else
      Panel.SetFldrSendRep(Command.Argument);
  });
}

void TFormDriver::Wait(const TScriptCommand& Command) {
  using namespace std::chrono;
  const auto End = steady_clock::now() +
                   duration_cast<steady_clock::duration>(duration<double>(Command.Seconds));
  while (true) {
    HandleInput([] {});
    const auto Left = End - steady_clock::now();
    if (Left <= Left.zero()) return;
    std::this_thread::sleep_for(std::min<steady_clock::duration>(Left, milliseconds(50)));
  }
}

void TFormDriver::Close() {
  TCustomForm& Form = Alive();
  // As the window's close box does.
  HandleInput([&Form] { PostMessage(Form.Handle(), WM_CLOSE); });
  if (TCustomForm* Open = this->Form())
    FOut << "The form stays " << (Open->Visible() ? "open" : "hidden") << "\n";
}
