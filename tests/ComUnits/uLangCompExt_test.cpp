/*
 * Checks the adapters through which a translator rewrites the visible texts of components. The
 * fixture looks up the adapter class for a component, creates the adapter, connects its text event
 * to a recording translator and then refreshes the bound adapters, so a test can compare the new
 * texts with the originals handed over. Further tests cover the choice of class, the refusal of a
 * wrong component, and how an adapter takes over a control's window procedure and gives it back.
 */
#include "Lang/uLangCompExt.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <tuple>
#include <vector>

#include "db/Fields.h"
#include "rtl/Exceptions.h"
#include "vcl/ActnList.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/cxCheckBox.h"

namespace {

constexpr Integer MaxInt = std::numeric_limits<Integer>::max();

// Brackets every text it is handed, empty ones aside, and records it.
class TTranslator {
public:
  void Translate(TComponentExt*, String& S) {
    if (S.empty()) return;
    // Recorded before S is overwritten, so Texts holds the originals in the order the adapters
    // asked: "SUMMA" stays here while "[SUMMA]" goes back through S.
    Texts.push_back(S);
    S = "[" + S + "]";
  }
  std::vector<String> Texts;
};

// Binds an adapter to a component as the engine does, with the translator.
class Adapter : public testing::Test {
protected:
  TComponentExt& Bind(TComponent* Component) {
    const TComponentExtClass* Class = AdapterClassFor(Component);
    EXPECT_NE(Class, nullptr) << Component->ClassName();
    // The fixture owns the adapter. The reference returned below survives later calls, because a
    // growing vector moves the owning pointers and not the adapters.
    Exts.push_back(Class->Create(Component));
    Exts.back()->OnGetText = MakeEvent<&TTranslator::Translate>(&Translator);
    return *Exts.back();
  }
  // Goes in binding order, which also fixes the order of Translator.Texts.
  void RefreshAll() {
    for (auto& Ext : Exts) Ext->RefreshTranslated();
  }

  TPanel Owner{nullptr};
  TTranslator Translator;
  // Declared last, hence destroyed first: an adapter that gives a window procedure back on
  // destruction still finds its control, which Owner frees later.
  std::vector<std::unique_ptr<TComponentExt>> Exts;
};

TEST(AdapterClassFor, ChoosesByTheFirstClassTheComponentIsOrDerivesFrom) {
  TComponent Owner(nullptr);
  // In the VCL a memo is itself a custom edit, so the TMemo row holds only if the lookup tries the
  // memo class before the edit class. Owner frees the components.
  const struct {
    TComponent* Component;
    const TClassInfo* Adapter;  // nil: none
  } Cases[] = {
      {new TStringField(&Owner), TFieldExt::StaticClass()},
      {new TMenuItem(&Owner), TMenuItemExt::StaticClass()},
      {new TAction(&Owner), TCustomActionExt::StaticClass()},
      {new TMemo(&Owner), TCustomMemoExt::StaticClass()},
      {new TEdit(&Owner), TCustomEditExt::StaticClass()},
      {new TComboBox(&Owner), TCustomComboBoxExt::StaticClass()},
      {new TListBox(&Owner), TCustomListBoxExt::StaticClass()},
      {new TLabel(&Owner), TCustomLabelExt::StaticClass()},
      {new TCheckBox(&Owner), TButtonControlExt::StaticClass()},
      {new TRadioButton(&Owner), TButtonControlExt::StaticClass()},
      {new TcxCheckBox(&Owner), TCustomcxCheckBoxExt::StaticClass()},
      {new TTabSheet(&Owner), TConrolTxtExt::StaticClass()},
      {new TPanel(&Owner), TConrolTxtExt::StaticClass()},
      {new TBevel(&Owner), TConrolTxtExt::StaticClass()},
      {new TActionList(&Owner), nullptr},
      {new TComponent(&Owner), nullptr},
  };
  for (const auto& Case : Cases) {
    const TComponentExtClass* Class = AdapterClassFor(Case.Component);
    // Null stands for "no adapter" on both sides, so the last two rows compare null with null.
    EXPECT_EQ(Class ? Class->Info : nullptr, Case.Adapter) << Case.Component->ClassName();
  }
}

TEST(AdapterClassFor, AHiddenTabSheetIsNotBound) {
  TTabSheet Sheet(nullptr);
  // A tab sheet gets an adapter in the table above; here only the hidden tab differs, so the
  // lookup depends on the component's state as well as its class.
  Sheet.SetTabVisible(false);
  EXPECT_EQ(AdapterClassFor(&Sheet), nullptr);
}

TEST(ConrolExt, RefusesAComponentThatIsNoControl) {
  TComponent Thing(nullptr);
  Thing.SetName("Thing");
  try {
    // Creates the adapter directly, since the lookup answers null for a plain TComponent and would
    // never get as far as this check.
    CreateComponentExt<TConrolExt>(&Thing);
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& E) {
    EXPECT_NE(E.Message().find("TConrolExt.Create: Thing(TComponent) not is TControl"),
              String::npos)
        << E.Message();
  }
}

TEST_F(Adapter, ControlCaptionAndHintAreTranslated) {
  auto* Box = new TGroupBox(&Owner);
  Box->SetCaption("Период");
  Box->SetHint("Подсказка");
  Bind(Box);
  RefreshAll();
  EXPECT_EQ(Box->Caption(), "[Период]");
  EXPECT_EQ(Box->Hint(), "[Подсказка]");
}

TEST_F(Adapter, TagMaxIntKeepsTheCaptionButNotTheHint) {
  auto* Button = new TCheckBox(&Owner);
  auto* Item = new TMenuItem(&Owner);
  for (auto [Caption, Hint, Component] :
       {std::tuple{"Выход", "Закрыть", static_cast<TComponent*>(Button)},
        std::tuple{"Файл", "Меню", static_cast<TComponent*>(Item)}}) {
    // Set before Bind, because the tag already counts at binding: a control tagged MaxInt keeps
    // its window procedure, as a later test checks.
    Component->SetTag(MaxInt);
    // Setting the property by name lets one loop serve a check box and a menu item through their
    // common base TComponent.
    SetStrProp(Component, "Caption", Caption);
    SetStrProp(Component, "Hint", Hint);
    Bind(Component);
  }
  RefreshAll();
  EXPECT_EQ(Button->Caption(), "Выход");
  EXPECT_EQ(Button->Hint(), "[Закрыть]");
  EXPECT_EQ(Item->Caption(), "Файл");
  EXPECT_EQ(Item->Hint(), "[Меню]");
}

TEST_F(Adapter, MenuItemAndActionCaptionsAndHints) {
  auto* Item = new TMenuItem(&Owner);
  auto* Action = new TAction(&Owner);
  Item->SetCaption("Печать");
  Action->SetCaption("Отчёт");
  Action->SetHint("Построить");
  Bind(Item);
  Bind(Action);
  RefreshAll();
  EXPECT_EQ(Item->Caption(), "[Печать]");
  EXPECT_EQ(Action->Caption(), "[Отчёт]");
  EXPECT_EQ(Action->Hint(), "[Построить]");
}

TEST_F(Adapter, EditorsCheckBoxCaptionLivesInItsProperties) {
  auto* Box = new TcxCheckBox(&Owner);
  const TWndMethod Proc = Box->WindowProc();
  Box->Properties()->SetCaption("Все");
  Box->SetHint("Отметить");
  Bind(Box);
  // The caption sits in Properties and not in the control's own text, so binding is expected to
  // leave the window procedure as it was, unlike with an edit.
  EXPECT_EQ(Box->WindowProc(), Proc);
  RefreshAll();
  EXPECT_EQ(Box->Properties()->Caption(), "[Все]");
  EXPECT_EQ(Box->Hint(), "[Отметить]");
}

TEST_F(Adapter, ListBoxItemsTranslatedInTheirOrder) {
  auto* List = new TListBox(&Owner);
  for (const char* S : {"один", "два", "три"}) List->Items()->Add(S);
  // Selected before the refresh, to show that rewriting the items does not lose the selection.
  List->SetItemIndex(1);
  Bind(List);
  RefreshAll();
  ASSERT_EQ(List->Count(), 3);
  EXPECT_EQ(List->Items()->Strings(0), "[один]");
  EXPECT_EQ(List->Items()->Strings(1), "[два]");
  EXPECT_EQ(List->Items()->Strings(2), "[три]");
  EXPECT_EQ(List->ItemIndex(), 1);
}

TEST_F(Adapter, ComboBoxTextAndItemsTranslatedAndTheSelectionKept) {
  auto* Combo = new TComboBox(&Owner);
  for (const char* S : {"один", "два", "три"}) Combo->Items()->Add(S);
  Combo->SetItemIndex(2);
  // Matches no item, so "[выбор]" can only come from translating the text itself and not from the
  // selected item "три".
  Combo->SetText("выбор");
  Bind(Combo);
  RefreshAll();
  EXPECT_EQ(Combo->Text(), "[выбор]");
  EXPECT_EQ(Combo->Items()->Strings(0), "[один]");
  EXPECT_EQ(Combo->Items()->Strings(2), "[три]");
  EXPECT_EQ(Combo->ItemIndex(), 2);
}

// Records the text messages that reach the control behind the adapter.
class TRecorder {
public:
  explicit TRecorder(TControl& Control) : FControl(Control), FOld(Control.WindowProc()) {
    // Puts the recorder in front of the procedure it found. The destructor sets that one back, so
    // anything hooked in later must be gone by then.
    Control.SetWindowProc(MakeEvent<&TRecorder::WndProc>(this));
  }
  ~TRecorder() { FControl.SetWindowProc(FOld); }
  void WndProc(TMessage& Message) {
    if (Message.Msg == WM_SETTEXT)
      Seen.push_back("WM_SETTEXT " + String(reinterpret_cast<const char*>(Message.LParam)));
    if (Message.Msg == CM_TEXTCHANGED) Seen.push_back("CM_TEXTCHANGED");
    // Passed on after recording, so the control still takes the text and behaves as without the
    // recorder.
    FOld(Message);
  }
  std::vector<String> Seen;

private:
  TControl& FControl;
  TWndMethod FOld;
};

TEST_F(Adapter, MemoTextIsResentAsOneMessage) {
  auto* Memo = new TMemo(&Owner);
  Memo->SetText("а\r\nб");
  // Installed before Bind, so the adapter sits in front of it and the recorder sees a message as
  // the adapter lets it through, with the text already translated.
  TRecorder Recorder(*Memo);
  Bind(Memo);
  RefreshAll();
  // The adapter must go before the local recorder does. Left to the fixture, it would later set
  // the control's procedure back to that of a recorder already destroyed.
  Exts.clear();
  // One pair of brackets around both lines: at this level a memo's text is a single unit and is
  // not split at line breaks.
  EXPECT_EQ(Recorder.Seen, (std::vector<String>{"WM_SETTEXT [а\r\nб]", "CM_TEXTCHANGED"}));
  EXPECT_EQ(Translator.Texts, std::vector<String>{"а\r\nб"});
}

TEST_F(Adapter, TextWrittenOutsideARefreshPassesUntranslated) {
  auto* Edit = new TEdit(&Owner);
  auto* List = new TListBox(&Owner);
  Bind(Edit);
  Bind(List);
  // Both controls are bound, yet no refresh is running, so neither the new text nor the new item
  // reaches the translator.
  Edit->SetText("вне");
  List->Items()->Add("вне");
  EXPECT_EQ(Edit->Text(), "вне");
  EXPECT_EQ(List->Items()->Strings(0), "вне");
  EXPECT_TRUE(Translator.Texts.empty());
}

TEST_F(Adapter, WindowProceduresComeBackInReverseOrder) {
  auto* Edit = new TEdit(&Owner);
  const TWndMethod Original = Edit->WindowProc();
  // Both adapters are held outside Exts, so that the test decides the order of their destruction.
  // Each one restores the procedure it found: the second brings back AfterFirst, the first
  // Original.
  auto First = AdapterClassFor(Edit)->Create(Edit);
  const TWndMethod AfterFirst = Edit->WindowProc();
  auto Second = AdapterClassFor(Edit)->Create(Edit);
  EXPECT_NE(Edit->WindowProc(), AfterFirst);
  Second.reset();
  EXPECT_EQ(Edit->WindowProc(), AfterFirst);
  First.reset();
  EXPECT_EQ(Edit->WindowProc(), Original);
}

TEST_F(Adapter, ControlsWithoutTextOrWithTagMaxIntKeepTheirProcedure) {
  auto* Bevel = new TBevel(&Owner);  // publishes no caption or text
  auto* Marked = new TCheckBox(&Owner);
  Marked->SetTag(MaxInt);
  const TWndMethod BevelProc = Bevel->WindowProc();
  const TWndMethod MarkedProc = Marked->WindowProc();
  // Both controls do get an adapter; it merely leaves the window procedure alone when there is no
  // caption or text for it to translate.
  Bind(Bevel);
  Bind(Marked);
  EXPECT_EQ(Bevel->WindowProc(), BevelProc);
  EXPECT_EQ(Marked->WindowProc(), MarkedProc);
}

TEST_F(Adapter, FieldDisplayLabel) {
  // Without a label of its own a field shows its name, so "SUMMA" is what the translator gets, and
  // the result becomes the display label.
  auto* Unlabelled = new TStringField(&Owner);
  auto* Labelled = new TStringField(&Owner);
  Unlabelled->SetFieldName("SUMMA");
  Labelled->SetFieldName("NAME");
  Labelled->SetDisplayLabel("Клиент");
  Bind(Unlabelled);
  Bind(Labelled);
  RefreshAll();
  EXPECT_EQ(Unlabelled->DisplayLabel(), "[SUMMA]");
  EXPECT_EQ(Labelled->DisplayLabel(), "[Клиент]");
  EXPECT_EQ(Translator.Texts, (std::vector<String>{"SUMMA", "Клиент"}));
}

}  // namespace
