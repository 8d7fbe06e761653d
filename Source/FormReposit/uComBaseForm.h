#pragma once
// The first link of every form of the module: the user's translation needs,
// the hooks that load glyphs and texts at the end of construction, the
// default text sources of the component package, one translation pass over
// the form's components at its first show, and the translators' phrase
// collector (Ctrl+Shift+F12).
//
// Construction (through Construct<T>): the stored components of every class,
// then CreateForm: OnCreate (the old creation order), LoadGlyphs when the
// bitmap library is loaded, LoadTexts.
#include <memory>

#include "Lumbrick/QRVSources.h"
#include "rtl/Classes.h"
#include "vcl/ActnList.h"
#include "vcl/Forms.h"

class TLang;
class TLangItem;

// Bits of TComBaseForm::TransFlags.
inline constexpr Byte tfAplTexts = 0x02;
inline constexpr Byte tfRepTexts = 0x04;

class TComBaseForm : public TVariantForm {
  RTL_CLASS(TComBaseForm, TVariantForm)
public:
  explicit TComBaseForm(TComponent* AOwner);
  ~TComBaseForm() override;

  // Leaves C, with everything it owns, out of the translation pass; nothing
  // when no pass will run.
  void AddNotTranslated(TComponent* C);
  // The pass leaves the form itself (its caption) alone.
  void ExcludeSelfFromTranslation() { FExcludeSelf = true; }

  // One application text in the user's language; "?" + S when the
  // dictionary has no translation, "!" + S when the translation is S.
  void TranslateApl(String& S);
  // The same for a report text, looked up whatever its letters.
  void TranslateRep(String& S);
  String AplText(const String& S);
  String RepText(const String& S);

  Byte TransFlags() const { return FTransFlags; }
  // Phrases of no component that the collector sends all the same.
  TStringList* PhraseList() const { return FPhraseList.get(); }

  // Stored components.
  TQRVSourcesReference* QRVSourcesReference;
  TActionList* ActionList1;
  TAction* acDBGExist;

protected:
  void CreateForm() override;
  // The inherited show, then the translation pass unless the form was closed.
  void DoShow() override;

  virtual void AfterTranslate() {}
  virtual void LoadGlyphs() {}
  // Makes and fills the default text sources once, points the form's
  // reference at them. Overrides call the inherited one first.
  virtual void LoadTexts();

  virtual void FormCreate(TObject* Sender);
  virtual void FormShow(TObject* Sender) {}
  virtual void FormClose(TObject* Sender, TCloseAction& Action);
  virtual void FormDestroy(TObject* Sender);

private:
  void FillSources(TQRVSources* Sources);
  void SetupControls(TWinControl* Control);
  void Translate();
  void TranslatePhrase(TLang* Sender, TLangItem* Item, String& S);
  void acDBGExistExecute(TObject* Sender);
  // The form's Russian texts, sorted, each once.
  std::unique_ptr<TStringList> GatherFormPhrases() const;
  // Sends the phrases to the dictionary; committed before success is shown.
  void SavePhrases(const TStringList& Phrases);

  bool FFormClosed = false;
  Byte FTransFlags = 0;
  std::unique_ptr<TList> FSkipList;
  bool FExcludeSelf = false;
  // Owned by the application, so they outlive the form.
  TQRVDefSources* FDefSources = nullptr;
  std::unique_ptr<TStringList> FPhraseList;
};
