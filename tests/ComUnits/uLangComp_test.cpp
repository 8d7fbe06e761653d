/*
 * Checks the language object that keeps an item for each bound component and translates its text
 * phrase by phrase. A table of cases sends control texts through binding, optional flags and a
 * refresh, then compares the final text and the exact phrases the translator received. The
 * remaining tests cover the default flags, which components a scan binds and in what order, how an
 * exclusion spreads to related components, and the return of window procedures after a failed
 * refresh.
 */
#include "Lang/uLangComp.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>

#include "vcl/ActnList.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

// Translates a phrase by its dictionary entry, else by bracketing it, and
// records every phrase it was handed.
class TTranslator {
public:
  void Translate(TLang*, TLangItem*, String& S) {
    // Recorded before S is replaced, so Phrases shows what was cut out of the text: accelerator,
    // comment and outer blanks may already be gone.
    Phrases.push_back(S);
    auto Found = Dictionary.find(S);
    S = Found != Dictionary.end() ? Found->second : "[" + S + "]";
  }
  // The one entry is much shorter than its original, which the case with an accelerator beyond the
  // end of the translation needs.
  std::map<String, String> Dictionary{{"Сохранить", "OK"}};
  TStrList Phrases;
};

enum TKind { kButton, kLabel, kEdit, kMemo };

// The new control belongs to Owner, which frees it.
TControl* MakeControl(TKind Kind, TComponent* Owner) {
  switch (Kind) {
    case kButton: return new TCheckBox(Owner);
    case kLabel: return new TLabel(Owner);
    case kEdit: return new TEdit(Owner);
    case kMemo: return new TMemo(Owner);
  }
  // The switch covers each enumerator, so this serves only a value outside the enumeration.
  return nullptr;
}

// One row of the table below. Phrases must match in number and order; an empty list means that the
// translator is not called at all, as for a blank text or one that equals the control's name.
struct TTextCase {
  const char* What;
  TKind Kind;
  String Text;
  String Expected;
  TStrList Phrases;
  Byte Flags = 0;  // 0: the item's default flags
};

class TextHandler : public testing::TestWithParam<TTextCase> {};

// How a text is cut depends on the control. A label splits at " | " and joins the results with a
// blank, so "Клиенты | Группы" gives "[Клиенты] [Группы]". An edit or a button turns the mark into
// a blank and sends one phrase, "а б". A memo goes line by line. A phrase starting with "//" is a
// comment: by default it loses the slashes and stays untranslated.
TEST_P(TextHandler, TranslatesThePhrasesOfAControlText) {
  const TTextCase& Case = GetParam();
  TComponent Owner(nullptr);
  TControl* Control = MakeControl(Case.Kind, &Owner);
  Control->SetName("Label1");
  // Written after the name, so that the text of the case stands whatever naming the control does
  // to its caption. The rows with "Label1" rely on both being equal.
  Control->SetText(Case.Text);
  TTranslator Translator;
  TLang Lang;
  Lang.OnTranslate = MakeEvent<&TTranslator::Translate>(&Translator);
  TLangItem* Item = Lang.AddComponent(Control);
  ASSERT_NE(Item, nullptr);
  // Zero cannot be tested as a flags value, since it stands for keeping the defaults.
  if (Case.Flags) Item->SetFlags(Case.Flags);
  Lang.RefreshAll();
  EXPECT_EQ(Control->Text(), Case.Expected);
  EXPECT_EQ(Translator.Phrases, Case.Phrases);
}

// The accelerator is taken out, the phrase translated, and the ampersand put back after the same
// number of characters. In "Со&бытия" two characters precede it, so "[События]" becomes
// "[С&обытия]". "Сохран&ить" has six before it but "OK" only two, so it goes to the end. Only the
// first ten characters are searched: in "Загрузка &Х" it is the tenth and is moved, in "Клиенты
// банка &всё" the fifteenth and stays in the phrase. The own name is compared with the whole text,
// so two lines of "Label1" are translated.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextHandler,
    testing::Values(
        TTextCase{"AmpersandBackFirst", kButton, "&Файл", "&[Файл]", {"Файл"}},
        TTextCase{"AmpersandKeepsItsPosition", kButton, "Со&бытия", "[С&обытия]", {"События"}},
        TTextCase{
            "AmpersandAppendedToAShortTranslation", kButton, "Сохран&ить", "OK&", {"Сохранить"}},
        // The tenth character, though far beyond the tenth byte.
        TTextCase{"AmpersandAtTheTenthCharacter",
                  kButton,
                  "Загрузка &Х",
                  "[Загрузка& Х]",
                  {"Загрузка Х"}},
        TTextCase{"AmpersandBeyondTheTenthCharacter",
                  kButton,
                  "Клиенты банка &всё",
                  "[Клиенты банка &всё]",
                  {"Клиенты банка &всё"}},
        TTextCase{"OnlyTheFirstPhraseHasAnAccelerator",
                  kLabel,
                  "&Файл | &Вид",
                  "&[Файл] [&Вид]",
                  {"Файл", "&Вид"}},
        TTextCase{"LabelPhrasesTranslatedApart",
                  kLabel,
                  "Клиенты | Группы",
                  "[Клиенты] [Группы]",
                  {"Клиенты", "Группы"}},
        TTextCase{"TrailingMarkGivesAnEmptyPhrase", kLabel, "Итог | ", "[Итог] ", {"Итог"}},
        TTextCase{"EditIsOnePhrase", kEdit, "а | б", "[а б]", {"а б"}},
        TTextCase{"EditKeepsItsAmpersand", kEdit, "&Файл", "[&Файл]", {"&Файл"}},
        TTextCase{"ButtonIsOnePhrase", kButton, "а | б", "[а б]", {"а б"}},
        TTextCase{"MemoLinesApartCommentKept",
                  kMemo,
                  "один\r\n//служебная\r\nтри",
                  "[один]\r\nслужебная\r\n[три]",
                  {"один", "три"}},
        TTextCase{"MemoLineBreaksOfAnyKindJoinedWithCrLf",
                  kMemo,
                  "а\nб\rв\r\n",
                  "[а]\r\n[б]\r\n[в]",
                  {"а", "б", "в"}},
        TTextCase{"OuterBlanksPutBack", kButton, "  Итого:  ", "  [Итого:]  ", {"Итого:"}},
        TTextCase{"CommentLosesItsBlanks", kButton, "  //служебная ", "служебная", {}},
        TTextCase{"CommentDropped", kLabel, "а | //б", "[а] ", {"а"}, ltPhrases | ltDropComment},
        TTextCase{
            "CommentTranslatedWithoutCommentFlags", kButton, "//б", "[//б]", {"//б"}, ltAmpersand},
        TTextCase{"OwnNameUntouched", kLabel, "Label1", "Label1", {}},
        TTextCase{"OwnNameAsOneOfTwoLines",
                  kMemo,
                  "Label1\r\nLabel1",
                  "[Label1]\r\n[Label1]",
                  {"Label1", "Label1"}},
        TTextCase{"NameComparedWithCase", kLabel, "label1", "[label1]", {"label1"}},
        TTextCase{"BlankTextUntouched", kLabel, " \t ", " \t ", {}}),
    [](const testing::TestParamInfo<TTextCase>& Info) { return String(Info.param.What); });

TEST(LangItem, DefaultFlagsFollowTheAdapterClass) {
  TComponent Owner(nullptr);
  // The edit and the combo box have 0x18, which is 0x38 without 0x20; the memo adds 0x03 to 0x18
  // and the label 0x02 to 0x38.
  const struct {
    TComponent* Component;
    Byte Flags;
  } Cases[] = {
      {new TCheckBox(&Owner), 0x38}, {new TPanel(&Owner), 0x38}, {new TListBox(&Owner), 0x38},
      {new TMenuItem(&Owner), 0x38}, {new TEdit(&Owner), 0x18},  {new TComboBox(&Owner), 0x18},
      {new TMemo(&Owner), 0x1B},     {new TLabel(&Owner), 0x3A},
  };
  TLang Lang;
  for (const auto& Case : Cases) {
    TLangItem* Item = Lang.AddComponent(Case.Component);
    ASSERT_NE(Item, nullptr) << Case.Component->ClassName();
    EXPECT_EQ(Item->DefaultFlags(), Case.Flags) << Case.Component->ClassName();
    // Until SetFlags is called, the flags in force are the defaults.
    EXPECT_EQ(Item->Flags(), Case.Flags) << Case.Component->ClassName();
    EXPECT_EQ(Item->Lang(), &Lang);
  }
}

TEST(Lang, APanelWithABlankCaptionGetsOnlyItsHintTranslated) {
  TPanel Panel(nullptr);
  Panel.SetHint("Итоги");
  TTranslator Translator;
  TLang Lang;
  Lang.OnTranslate = MakeEvent<&TTranslator::Translate>(&Translator);
  Lang.Scan(&Panel, nullptr, lsOwned);
  Lang.RefreshAll();
  EXPECT_EQ(Panel.Hint(), "[Итоги]");
  EXPECT_EQ(Panel.Caption(), "");
  // A single phrase shows that the empty caption was not handed over: this translator would have
  // made "[]" of it.
  EXPECT_EQ(Translator.Phrases, TStrList{"Итоги"});
}

TEST(LangItem, NothingKeptForAComponentNoAdapterTakes) {
  TComponent Owner(nullptr);
  TLang Lang;
  EXPECT_EQ(Lang.AddComponent(new TActionList(&Owner)), nullptr);
  EXPECT_EQ(Lang.AddComponent(new TComponent(&Owner)), nullptr);
  // A refused component must not leave an empty item behind, as a refresh goes through the items.
  EXPECT_EQ(Lang.Count(), 0);
}

// Form owns Box and Edit1, Box owns Inner; the action list, the menu and
// their members belong to the form as well.
class Scan : public testing::Test {
protected:
  // Bound() tells the components apart by name, so each one needs a name.
  Scan() {
    Form.SetName("Form");
    Box->SetName("Box");
    Inner->SetName("Inner");
    Edit1->SetName("Edit1");
  }

  // Lists the bound components in item order, such as "Inner,Box,Edit1,Form", so one comparison
  // checks both selection and order.
  String Bound() const {
    String Result;
    for (Integer I = 0; I < Lang.Count(); ++I)
      Result += (I ? "," : "") + Lang.Items(I)->Ext()->Component()->Name();
    return Result;
  }

  // The order of these members matters: each initialiser uses an owner declared above it, and
  // Lang, declared after the components, is destroyed while they still exist.
  TPanel Form{nullptr};
  TGroupBox* Box = new TGroupBox(&Form);
  TLabel* Inner = new TLabel(Box);
  TEdit* Edit1 = new TEdit(&Form);
  TLang Lang;
  TList Exclude;
};

TEST_F(Scan, BindsOwnedComponentsBeforeTheirOwner) {
  TLangItem* Last = Lang.Scan(&Form, nullptr, lsOwned);
  EXPECT_EQ(Bound(), "Inner,Box,Edit1,Form");
  // Scan returns the item it added last, here the root at index 3, because an owner follows what
  // it owns.
  EXPECT_EQ(Last, Lang.Items(3));
}

TEST_F(Scan, LeavesTheRootOutOnRequest) {
  TLangItem* Last = Lang.Scan(&Form, nullptr, lsOwned | lsNotRoot);
  EXPECT_EQ(Bound(), "Inner,Box,Edit1");
  EXPECT_EQ(Last->Ext()->Component(), Edit1);
}

TEST_F(Scan, WithoutOwnedFlagBindsTheRootAlone) {
  Lang.Scan(&Form, nullptr, 0);
  EXPECT_EQ(Bound(), "Form");
}

TEST_F(Scan, AnExcludedComponentTakesWhatItOwnsWithIt) {
  Exclude.Add(Box);
  Lang.Scan(&Form, &Exclude, lsOwned);
  // Inner is not in the list itself; it drops out because the scan does not descend into the
  // excluded Box.
  EXPECT_EQ(Bound(), "Edit1,Form");
  Exclude.Add(&Form);
  // With the root itself excluded nothing new is bound, and null says so.
  EXPECT_EQ(Lang.Scan(&Form, &Exclude, lsOwned), nullptr);
}

TEST_F(Scan, ActionsOfAnExcludedListAreLeftOut) {
  auto* Skipped = new TActionList(&Form);
  auto* Kept = new TActionList(&Form);
  Skipped->SetName("Skipped");
  Kept->SetName("Kept");
  // The form owns the actions and the list merely groups them, so ownership alone would not leave
  // them out; the scan has to look at the action list of each action.
  auto* SkippedAction = new TAction(&Form);
  auto* KeptAction = new TAction(&Form);
  SkippedAction->SetName("SkippedAction");
  KeptAction->SetName("KeptAction");
  SkippedAction->SetActionList(Skipped);
  KeptAction->SetActionList(Kept);
  Exclude.Add(Skipped);
  Lang.Scan(&Form, &Exclude, lsOwned | lsNotRoot);
  EXPECT_EQ(Bound(), "Inner,Box,Edit1,KeptAction");
}

TEST_F(Scan, MenuItemsOfAnExcludedMenuOrItemAreLeftOut) {
  auto* Skipped = new TPopupMenu(&Form);
  auto* Kept = new TPopupMenu(&Form);
  auto* Top = new TMenuItem(&Form);
  auto* Sub = new TMenuItem(&Form);
  auto* Other = new TMenuItem(&Form);
  auto* OtherSub = new TMenuItem(&Form);
  auto* Third = new TMenuItem(&Form);
  Top->SetName("Top");
  Sub->SetName("Sub");
  Other->SetName("Other");
  OtherSub->SetName("OtherSub");
  Third->SetName("Third");
  // The form owns the menu items too, so the exclusion has to follow the menu tree. Sub lies two
  // levels below the excluded menu, by way of Top, while Third shares its menu with the excluded
  // Other and stays in.
  Skipped->Items().Add(Top);
  Top->Add(Sub);
  Kept->Items().Add(Other);
  Other->Add(OtherSub);
  Kept->Items().Add(Third);
  Exclude.Add(Skipped);
  Exclude.Add(Other);
  Lang.Scan(&Form, &Exclude, lsOwned | lsNotRoot);
  // Other itself is in the list; its sub-item goes with its parent item.
  EXPECT_EQ(Bound(), "Inner,Box,Edit1,Third");
}

TEST_F(Scan, AFailingRefreshStillLetsThePassGiveTheProceduresBack) {
  const TWndMethod Original = Edit1->WindowProc();
  Edit1->SetText("Текст");
  struct TFailing {
    void Translate(TLang*, TLangItem*, String&) { throw std::runtime_error("dictionary down"); }
  } Failing;
  {
    // Lives in a block of its own, because the window procedures come back when the language
    // object is destroyed, not when the refresh fails.
    TLang Pass;
    Pass.OnTranslate = MakeEvent<&TFailing::Translate>(&Failing);
    Pass.Scan(&Form, nullptr, lsOwned);
    EXPECT_NE(Edit1->WindowProc(), Original);
    EXPECT_THROW(Pass.RefreshAll(), std::runtime_error);
  }
  EXPECT_EQ(Edit1->WindowProc(), Original);
  Edit1->SetText("Другой");
  // Shows that the edit works normally afterwards: a new text arrives unchanged and no longer
  // reaches the failing translator.
  EXPECT_EQ(Edit1->Text(), "Другой");
}

}  // namespace
