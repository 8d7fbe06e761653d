/*
 * Opens a clients form built on a common base form and checks three jobs of that base: translating
 * its texts on the first showing, handing locale formats and text sources to date selectors, and
 * sending its phrases to a dictionary database when a key is pressed. Language and phrase files
 * are written before Open(), because the language is settled by the time the form is shown. The
 * dictionary tests read results back through a connection of their own.
 */
#include "uComBaseForm.h"

#include <gtest/gtest.h>

#include "ClientsServiceForm.h"
#include "Lumbrick/LocaleFormats.h"
#include "Lumbrick/ScrollDateTime.h"

namespace {

using ComBaseForm = ServiceFormTest;

TEST_F(ComBaseForm, FirstShowTranslatesOnceInAnotherLanguage) {
  // A user language other than Russian is what brings on the pass; the next test writes no such
  // file and gets flags of 0.
  WriteFile(LanguageSettingsFileName, "[LANGUAGE]\nUserLangId=9\n");
  WriteFile(PhraseFileName,
            "Список клиентов\tClient list\nКлиенты\tClients\nВыход\tExit\nИскать\tFind\n");
  TClientsForm* F = Open();
  EXPECT_EQ(F->TransFlags(), tfAplTexts | tfRepTexts);
  EXPECT_EQ(F->Translations, 1);
  EXPECT_EQ(F->Label1->Caption(), "Client list");
  // The phrase file does hold "Клиенты", so an unchanged caption means the form skipped itself and
  // not that a phrase was lacking.
  EXPECT_EQ(F->Caption(), "Клиенты") << "the service form leaves itself out";
  EXPECT_EQ(F->OkBtn->Caption(), "Exit") << "set from the package, not translated again";
  // The grid commands carry translated captions and the stored hints, in the menu too.
  EXPECT_EQ(F->pFind1->Caption(), "Find");
  EXPECT_EQ(F->pFind1->Hint(), "Искать");
  // Putting the Russian text back makes a second pass visible: it would turn the label into
  // "Client list" again.
  F->Label1->SetCaption("Список клиентов");
  F->Hide();
  F->Show();
  EXPECT_EQ(F->Translations, 1);
  EXPECT_EQ(F->Label1->Caption(), "Список клиентов");

  // A known phrase is translated by both functions and an unknown Russian one is marked with "?".
  // They differ on Latin text: "Report" passes AplText unchanged, while RepText marks it.
  const struct {
    const char* Text;
    const char* Apl;
    const char* Rep;
  } Texts[] = {{"Клиенты", "Clients", "Clients"},
               {"Выход из", "?Выход из", "?Выход из"},
               {"Report", "Report", "?Report"}};
  for (const auto& T : Texts) {
    EXPECT_EQ(F->AplText(T.Text), T.Apl);
    EXPECT_EQ(F->RepText(T.Text), T.Rep);
  }
}

TEST_F(ComBaseForm, RussianUserGetsNoPass) {
  TClientsForm* F = Open();
  EXPECT_EQ(F->TransFlags(), 0);
  EXPECT_EQ(F->Translations, 0);
  EXPECT_EQ(F->Label1->Caption(), "Список клиентов");
}

// A common base form with date selectors, one of them inside a panel.
class TDatesForm : public TComBaseForm {
  RTL_CLASS(TDatesForm, TComBaseForm)
public:
  explicit TDatesForm(TComponent* AOwner) : TComBaseForm(AOwner) {
    auto* Panel = new TPanel(this);
    Panel->SetParent(this);
    for (const char* Format : {"dd.mm.yyyy hh:nn", "hh:nn", "dd.mm.yyyy"}) {
      auto* Dates = new TScrollDateTime(this);
      // Selectors is still empty for the first format, so that selector sits on the form and the
      // later two on the panel. The push_back has to stay after this line for that.
      Dates->SetParent(Selectors.empty() ? static_cast<TWinControl*>(this) : Panel);
      Dates->SetFormat(Format);
      Selectors.push_back(Dates);
    }
  }
  std::vector<TScrollDateTime*> Selectors;
};

TEST_F(ComBaseForm, DateSelectorsTakeTheLocaleFormatsAndTheFormsTextSources) {
  std::unique_ptr<TDatesForm, TComponentFree> F(Construct<TDatesForm>(nullptr));
  // Same order as the formats in the constructor: date with time, time alone, date alone. The loop
  // pairs them by index.
  const String Formats[] = {GetLocaleDateTimeFormat(), GetLocaleTimeFormat(), GetLocaleDateFormat()};
  for (size_t I = 0; I < F->Selectors.size(); ++I) {
    EXPECT_EQ(F->Selectors[I]->Format(), Formats[I]) << I;
    EXPECT_EQ(F->Selectors[I]->SourceReference(), F->QRVSourcesReference) << I;
  }
  ASSERT_NE(F->QRVSourcesReference->QRVSources(), nullptr);
  EXPECT_EQ(F->QRVSourcesReference->QRVSources()->Source(99), "16711680");
  EXPECT_EQ(F->QRVSourcesReference->QRVSources()->Source(145), "Квартал");
  EXPECT_EQ(F->QRVSourcesReference->QRVSources()->Source(120), "");
}

// The dictionary lies in a database of its own beside the console.
class PhraseCollector : public ServiceFormTest {
protected:
  // The dictionary is a copy of the fixture's database, so the base SetUp has to run first. The
  // session is only configured here; Read opens it when needed.
  void SetUp() override {
    ServiceFormTest::SetUp();
    std::filesystem::copy_file(Path("Kelvarin.db"), Path("Dictionary.db"));
    WriteFile(LanguageSettingsFileName,
              "[LANGUAGE]\nUserLangId=25\n[DICTIONARY]\nDatabase=Dictionary.db\nSchema=LANG\n");
    // An empty file is enough for a collection to go ahead; the last test removes it and the key
    // then does nothing.
    WriteFile("DBG.dll", "");
    Dictionary.SetServer(Path("Dictionary.db"));
    Dictionary.SetUsername("LANG");
  }
  void TearDown() override {
    Dictionary.Disconnect();
    ServiceFormTest::TearDown();
  }

  // What another connection reads from the dictionary.
  String Read(const String& Sql) {
    // Connecting afresh for each query keeps this session apart from the form's own, so it sees
    // only what the form has committed.
    Dictionary.Connect();
    const String Result = Column(Dictionary, Sql);
    Dictionary.Disconnect();
    return Result;
  }

  void Collect(TClientsForm* F) { PressKey(F->DBGrid1, VK_F12, {ssCtrl, ssShift}); }

  TOraSession Dictionary{nullptr};
};

TEST_F(PhraseCollector, SendsTheFormsRussianPhrasesCommittedBeforeSuccessIsShown) {
  TClientsForm* F = Open();
  F->PhraseList()->Add("  Фраза без компонента ");
  String SeenAtSuccess;
  // The callback runs at the moment the box is shown. Reading "1" there shows that the commit came
  // before the success message, not merely before the end of the test.
  Host.OnMessage = [&](const String& Text) {
    if (Text == "Слова скопированы") SeenAtSuccess = Read("SELECT is_translit FROM LANG.dfm");
  };
  Collect(F);
  // The callback refers to a local variable, so it is taken off before the host shows anything
  // else.
  Host.OnMessage = nullptr;
  ASSERT_EQ(Host.Calls().size(), 2u);
  EXPECT_EQ(Host.Calls()[0].Text, "Библиотека \"" + Path("DBG.dll") + "\" загружена");
  EXPECT_EQ(Host.Calls()[1].Text, "Слова скопированы");
  EXPECT_EQ(SeenAtSuccess, "1");
  // The module is linked into the host program here, whose name it takes.
  EXPECT_EQ(Read("SELECT name FROM LANG.dpr"), "console");
  EXPECT_EQ(Read("SELECT name FROM LANG.dfm"), "TClientsForm");
  const String Phrases = Read("SELECT phrase FROM LANG.lang_phrases ORDER BY phrase");
  for (const char* Phrase : {"Клиенты", "Клиенты сети", "Список клиентов", "Выход",
                             "Фраза без компонента"})
    EXPECT_NE(Phrases.find(Phrase), String::npos) << Phrase << " in " << Phrases;

  // A second collection adds no module or form.
  Collect(F);
  // The two counts are joined as text: one module and one form give "1" + "1" = "11".
  EXPECT_EQ(Read("SELECT COUNT(*) FROM LANG.dpr") + Read("SELECT COUNT(*) FROM LANG.dfm"), "11");
}

TEST_F(PhraseCollector, NeedsTheDebugLibraryAndTheRussianVersion) {
  std::filesystem::remove(Path("DBG.dll"));
  TClientsForm* F = Open();
  Collect(F);
  EXPECT_TRUE(Host.Calls().empty());
  // The Russian form goes before the settings change, and ResetComLanguages then makes the next
  // Open() take the new language.
  Form.reset();

  WriteFile("DBG.dll", "");
  WriteFile(LanguageSettingsFileName, "[LANGUAGE]\nUserLangId=9\n");
  ResetComLanguages();
  F = Open();
  Host.Clear();
  Collect(F);
  ASSERT_EQ(Host.Calls().size(), 2u);
  EXPECT_EQ(Host.Calls()[1].Text, "Запустите русскую версию!");
  // The refusal comes before anything is written, so the form table is still empty.
  EXPECT_EQ(Read("SELECT COUNT(*) FROM LANG.dfm"), "0");
}

}  // namespace
