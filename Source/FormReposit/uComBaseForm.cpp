#include "uComBaseForm.h"

#include <algorithm>

#include "Lang/uLangComp.h"
#include "Lumbrick/LocaleFormats.h"
#include "Tarnwell/LanguagesDM.h"
#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomresources.h"
#include "oda/OraPackage.h"
#include "oda/OraQuery.h"
#include "oda/OraSession.h"
#include "rtl/Files.h"
#include "rtl/Modules.h"
#include "rtl/Strings.h"
#include "uComFunctions.h"
#include "uQRVResLib.h"
#include "vcl/DBGrids.h"
#include "vcl/TypInfo.h"
#include "vcl/UIHost.h"

namespace {

// Ctrl+Shift+F12.
constexpr TShortCut PhraseCollectorKey = 24699;
constexpr Integer RussianLanguage = 25;

}  // namespace

TComBaseForm::TComBaseForm(TComponent* AOwner) : TVariantForm(AOwner) {
  if (TLanguagesDM* Languages = GetComLanguages()) {
    if (Languages->IsNecessaryAplTrans()) FTransFlags |= tfAplTexts;
    if (Languages->IsNecessaryRepTrans()) FTransFlags |= tfRepTexts;
  }
  if (FTransFlags & tfAplTexts) FSkipList = std::make_unique<TList>();

  SetCaption("ComBaseForm");
  SetBounds(Left(), Top(), 260, 108);
  Font().SetName("Tahoma");
  Font().SetHeight(-11);
  SetOldCreateOrder(false);
  SetScaled(false);
  SetOnClose(MakeEvent<&TComBaseForm::FormClose>(this));
  SetOnCreate(MakeEvent<&TComBaseForm::FormCreate>(this));
  SetOnDestroy(MakeEvent<&TComBaseForm::FormDestroy>(this));
  SetOnShow(MakeEvent<&TComBaseForm::FormShow>(this));

  QRVSourcesReference = new TQRVSourcesReference(this);
  QRVSourcesReference->SetName("QRVSourcesReference");
  ActionList1 = new TActionList(this);
  ActionList1->SetName("ActionList1");
  acDBGExist = new TAction(this);
  acDBGExist->SetName("acDBGExist");
  acDBGExist->SetActionList(ActionList1);
  acDBGExist->SetCaption("acDBGExist");
  acDBGExist->SetShortCut(PhraseCollectorKey);
  acDBGExist->SetOnExecute(MakeEvent<&TComBaseForm::acDBGExistExecute>(this));
}

TComBaseForm::~TComBaseForm() = default;

void TComBaseForm::CreateForm() {
  TVariantForm::CreateForm();
  if (ResLibHandle != 0) LoadGlyphs();
  LoadTexts();
}

void TComBaseForm::AddNotTranslated(TComponent* C) {
  if (FSkipList) FSkipList->Add(C);
}

namespace {

// S through Lookup; a text without translation comes out as "?" + S, one
// whose translation is itself as "!" + S.
void TranslateMarked(String& S, void (TLanguagesDM::*Lookup)(String&) const,
                     const TLanguagesDM& Languages) {
  const String Saved = S;
  (Languages.*Lookup)(S);
  if (S.empty())
    S = "?" + Saved;
  else if (S == Saved)
    S = "!" + Saved;
}

}  // namespace

void TComBaseForm::TranslateApl(String& S) {
  TLanguagesDM* Languages = GetComLanguages();
  if (!Languages || Languages->IsNotTranslated(S) || !HasHighChars(S)) return;
  TranslateMarked(S, &TLanguagesDM::RESOURCE_APL_TXT, *Languages);
}

void TComBaseForm::TranslateRep(String& S) {
  if (TLanguagesDM* Languages = GetComLanguages())
    TranslateMarked(S, &TLanguagesDM::RESOURCE_REP_TXT, *Languages);
}

String TComBaseForm::AplText(const String& S) {
  String Result = S;
  TranslateApl(Result);
  return Result;
}

String TComBaseForm::RepText(const String& S) {
  String Result = S;
  TranslateRep(Result);
  return Result;
}

void TComBaseForm::LoadTexts() {
  if (!FDefSources) {
    FDefSources = new TQRVDefSources(Application);
    FillSources(FDefSources);
  }
  QRVSourcesReference->SetQRVSources(FDefSources);
  AddNotTranslated(QRVSourcesReference);
}

void TComBaseForm::FillSources(TQRVSources* Sources) {
  const String Blue = IntToStr(0xFF0000);
  Sources->SetSource(99, Blue);
  Sources->SetSource(98, Blue);
  String* const Texts[] = {
      &rstr_fmtmsg_ErrorText, &rstrFldrNotExsts, &rstr_fmtcnf_CreteFldr,
      &rstr_fmtmsg_FldrNotExsts, &rstr_fmtmsg_FldrNotCrtd, &rstr_msg_CheckNameIsCorrect,
      &rstr_fmtmsg_EnableValueRange, &rstrAutoPrint, &rstrInCopies, &rstrPrinter,
      &rstrUseCurrentRecord, &rstrFormUnderNewName, &rstrSaveUnderNewName, &rstrFldrSaveReport,
      &rstrFldrSendReport,
      // 116 to 130
      &rstr_cnf_FldrSendToChange, &rstr_act_FldrSendChange, &rstrAtFixedAddr,
      &rstrAddresseeSubFldr, nullptr, &rstrIncorrectSymbols, &rstrIncorrectSymbolsInTitle,
      &rstr_to_Open, &rstr_to_Create, &rstr_to_Minimize, &rstr_to_Maximaze, &rstr_to_View,
      &rstr_act_SavingInFile, &rstrSendingEMail, &rstr_to_FldrOpenCrtd,
      // 131 to 141
      &rstr_to_Clear, &rstr_to_Choice, &rstr_act_SelectOfFldr, &rstr_to_SelectFldr,
      &rstr_to_DeSelectFldr, &rstrSearch, &rstr_fmtmsg_ImpossibleDatasForFinding,
      &rstr_msg_SearchFieldIsNotSelected, &rstrDay, &rstrMonth, &rstrYar};
  Integer Index = 101;
  for (String* Text : Texts) {
    if (Text) Sources->SetSource(Index, TranslateAplText(*Text));
    ++Index;
  }
  // The last column of the table runs 145 before 142.
  const std::pair<Integer, String*> Last[] = {{145, &rstrQuarter},
                                              {142, &rstr_subdir_sending_report},
                                              {143, &rstr_addresse_subdir},
                                              {144, &rstr_subdir_save_report}};
  for (const auto& [I, Text] : Last) Sources->SetSource(I, TranslateAplText(*Text));
}

void TComBaseForm::SetupControls(TWinControl* Control) {
  for (Integer I = 0; I < Control->ControlCount(); ++I) {
    TControl* Child = Control->Controls(I);
    if (IsPublishedProp(Child, "SourceReference")) {
      if (Child->ClassName() == "TScrollDateTime") AddNotTranslated(Child);
      SetObjectProp(Child, "SourceReference", QRVSourcesReference);
    }
    if (IsPublishedProp(Child, "Format") && IsPublishedProp(Child, "Date")) {
      const String F = UpperCase(GetStrProp(Child, "Format"));
      const bool Hours = F.find('H') != String::npos;
      const bool Days = F.find('D') != String::npos;
      SetStrProp(Child, "Format",
                 !Hours ? GetLocaleDateFormat()
                        : Days ? GetLocaleDateTimeFormat() : GetLocaleTimeFormat());
    }
    if (auto* Windowed = dynamic_cast<TWinControl*>(Child)) SetupControls(Windowed);
  }
}

void TComBaseForm::FormCreate(TObject* Sender) {
  FFormClosed = false;
  FPhraseList = std::make_unique<TStringList>();
  SetupControls(this);
}

void TComBaseForm::FormClose(TObject* Sender, TCloseAction& Action) { FFormClosed = true; }

void TComBaseForm::FormDestroy(TObject* Sender) { FPhraseList.reset(); }

void TComBaseForm::DoShow() {
  TVariantForm::DoShow();
  if (!FFormClosed) Translate();
}

void TComBaseForm::Translate() {
  if (!FSkipList) return;
  struct TPassEnd {
    TComBaseForm* Form;
    ~TPassEnd() {
      Form->AfterTranslate();
      Form->FSkipList.reset();
    }
  };
  TPassEnd End{this};
  TLang Lang;  // freed before the skip list goes: every window procedure comes back
  Lang.OnTranslate = MakeEvent<&TComBaseForm::TranslatePhrase>(this);
  Lang.Scan(this, FSkipList.get(), FExcludeSelf ? lsOwned | lsNotRoot : lsOwned);
  Lang.RefreshAll();
}

void TComBaseForm::TranslatePhrase(TLang* Sender, TLangItem* Item, String& S) { TranslateApl(S); }

namespace {

// The texts of one control the collector takes: those holding a letter of
// code 128 or above, each trimmed.
void AddPhrase(TStringList& Phrases, const String& Text) {
  if (!Text.empty() && HasHighChars(Text)) Phrases.Add(Trim(Text));
}

void GatherPhrases(TStringList& Phrases, const TWinControl* Parent) {
  for (Integer I = 0; I < Parent->ControlCount(); ++I) {
    TControl* Control = Parent->Controls(I);
    const String Class = Control->ClassName();
    if (Class != "TReportSettings" && Class != "TScrollDateTime") {
      for (const char* Prop : {"caption", "hint", "text"})
        if (IsPublishedProp(Control, Prop)) AddPhrase(Phrases, GetStrProp(Control, Prop));
      for (const char* Prop : {"hints", "items", "lines"})
        if (IsPublishedProp(Control, Prop))
          if (auto* Lines = dynamic_cast<TStrings*>(GetObjectProp(Control, Prop)))
            for (Integer L = 0; L < Lines->Count(); ++L) AddPhrase(Phrases, Lines->Strings(L));
      if (auto* Grid = dynamic_cast<TDBGrid*>(Control))
        for (Integer C = 0; C < Grid->Columns()->Count(); ++C)
          AddPhrase(Phrases, Grid->Columns()->Items(C)->Title()->Caption());
    }
    if (auto* Windowed = dynamic_cast<TWinControl*>(Control)) GatherPhrases(Phrases, Windowed);
  }
}

}  // namespace

std::unique_ptr<TStringList> TComBaseForm::GatherFormPhrases() const {
  auto Phrases = std::make_unique<TStringList>();
  Phrases->SetDuplicates(dupIgnore);
  Phrases->SetSorted(true);
  AddPhrase(*Phrases, Caption());
  GatherPhrases(*Phrases, this);
  if (FPhraseList)
    for (Integer I = 0; I < FPhraseList->Count(); ++I) Phrases->Add(Trim(FPhraseList->Strings(I)));
  return Phrases;
}

void TComBaseForm::acDBGExistExecute(TObject* Sender) {
  const String Path = ExtractFilePath(Application->ExeName()) + "DBG.dll";
  if (!FileExists(Path)) return;
  ShowMessage("Библиотека \"" + Path + "\" загружена");
  TLanguagesDM* Languages = GetComLanguages();
  if (!Languages) return;
  if (Languages->GET_USER_APL_LANG_ID() != RussianLanguage) {
    ShowMessage("Запустите русскую версию!");
    return;
  }
  SavePhrases(*GatherFormPhrases());
}

namespace {

using TQueryParams = std::vector<std::pair<String, Variant>>;

// Query with a new text and those of Params it takes.
void SetQuery(TOraQuery& Query, const String& Sql, const TQueryParams& Params) {
  Query.Close();
  Query.SQL().SetText(Sql);
  for (const auto& [Name, Value] : Params)
    if (TOraParam* Param = Query.FindParam(Name)) Param->SetValue(Value);
}

// The id Select finds; when there is none, the one Next proposes, made a
// row by Insert (its :ID) and committed.
Integer DictionaryId(TOraQuery& Query, const String& Select, const String& Next,
                     const String& Insert, const TQueryParams& Keys) {
  SetQuery(Query, Select, Keys);
  Query.Open();
  if (!Query.IsEmpty()) return Query.Fields()[0]->AsInteger();
  SetQuery(Query, Next, Keys);
  Query.Open();
  TQueryParams Row = Keys;
  Row.emplace_back("ID", Query.Fields()[0]->AsInteger());
  SetQuery(Query, Insert, Row);
  Query.ExecSQL();
  Query.Session()->Commit();
  return Row.back().second.AsInteger();
}

}  // namespace

void TComBaseForm::SavePhrases(const TStringList& Phrases) {
  TLanguagesDM* Languages = GetComLanguages();
  TOraSession* Session = Languages->Session();
  const String S = Languages->DictionarySchema() + ".";
  const String Module = StringReplace(ExtractFileName(GetModuleFileName(HInstance())), "dll",
                                      "dpr", rfReplaceAll | rfIgnoreCase);
  std::unique_ptr<TOraQuery, TComponentFree> Query(new TOraQuery(this));
  Query->SetSession(Session);
  try {
    const Integer ModuleId = DictionaryId(
        *Query, "SELECT id_dpr FROM " + S + "dpr WHERE UPPER(name) = UPPER(:NAME)",
        "SELECT NVL(MAX(id_dpr), 0) + 1 AS dpr_id_next FROM " + S + "dpr",
        "INSERT INTO " + S + "dpr (id_dpr, name) VALUES (:ID, :NAME)", {{"NAME", Module}});
    const Integer FormId = DictionaryId(
        *Query, "SELECT id_dfm FROM " + S + "dfm WHERE fk_dpr = :DPR AND name = :NAME",
        "SELECT NVL(MAX(id_dfm), 0) + 1 AS dfm_id_next FROM " + S + "dfm",
        "INSERT INTO " + S + "dfm (fk_dpr, name, id_dfm, is_translit) VALUES (:DPR, :NAME, :ID, 0)",
        {{"DPR", ModuleId}, {"NAME", ClassName()}});
    std::unique_ptr<TOraPackage, TComponentFree> Package(new TOraPackage(this));
    Package->SetSession(Session);
    Package->SetPackageName(S + "lang_pack");
    for (Integer I = 0; I < Phrases.Count(); ++I)
      if (!Phrases.Strings(I).empty())
        Package->ExecProc("SAVE_RUSSIAN_PHRASE",
                          {Variant(Phrases.Strings(I)), Variant(FormId), Variant(String())});
    SetQuery(*Query, "UPDATE " + S + "dfm SET is_translit = 1 WHERE id_dfm = :ID",
             {{"ID", FormId}});
    Query->ExecSQL();
    // Success is told only once the phrases are in the dictionary.
    Session->Commit();
  } catch (...) {
    Session->Rollback();
    throw;
  }
  ShowMessage("Слова скопированы");
}
