/*
 * Binds components to text adapters and runs their texts through a translation event. Scan creates
 * one item per accepted component, and the item's adapter reports each text through DoText to
 * TranslateItemText. There the text is cut into lines and phrases as the item's flags say, each
 * phrase is stripped, translated and restored, and the parts are joined again. The items belong to
 * the TLang collection, so adapters live as long as it keeps them.
 */
#include "uLangComp.h"

#include "db/Fields.h"
#include "rtl/Strings.h"
#include "vcl/ActnList.h"
#include "vcl/Menus.h"

namespace {

// The mark does not survive translation: phrases are joined with a blank, and without ltPhrases it
// is replaced by one. "Name | Address" comes out as two words with one blank between them.
const String PhraseMark = " | ";
constexpr Integer AmpersandReach = 10;

// The cast keeps bytes above 127 from turning negative where char is signed, which would make them
// count as blanks.
bool IsBlank(char C) { return static_cast<unsigned char>(C) <= 32; }

// The blanks cut from the front of S.
String TrimLeftOut(String& S) {
  size_t N = 0;
  while (N < S.size() && IsBlank(S[N])) ++N;
  String Cut = S.substr(0, N);
  S.erase(0, N);
  return Cut;
}

// The blanks cut from the end of S.
String TrimRightOut(String& S) {
  size_t N = S.size();
  while (N > 0 && IsBlank(S[N - 1])) --N;
  String Cut = S.substr(N);
  S.erase(N);
  return Cut;
}

TStrList SplitLines(const String& S) {
  TStringList Lines;
  Lines.SetText(S);
  TStrList Result;
  for (Integer I = 0; I < Lines.Count(); ++I) Result.push_back(Lines.Strings(I));
  return Result;
}

TStrList SplitPhrases(const String& Line) {
  TStrList Result;
  size_t Start = 0;
  for (size_t At; (At = Line.find(PhraseMark, Start)) != String::npos;
       Start = At + PhraseMark.size())
    Result.push_back(Line.substr(Start, At - Start));
  // The rest is added even when empty, so the result has at least one phrase.
  Result.push_back(Line.substr(Start));
  return Result;
}

String Join(const TStrList& Parts, const String& Separator) {
  String Result;
  for (size_t I = 0; I < Parts.size(); ++I) Result += (I ? Separator : String()) + Parts[I];
  return Result;
}

// Cuts from P what the dictionary must not see.
TTextDfnInfo PreparePhrase(String& P, Byte Flags) {
  TTextDfnInfo Info;
  String T = P;
  Info.Lead = TrimLeftOut(T);
  Info.Trail = TrimRightOut(T);
  if (T.empty()) return Info;
  // Tested after trimming, so blanks before "//" do not hide it. ltDropComment wins when both
  // flags are set, and a kept comment loses its outer blanks because skipped phrases are not
  // restored.
  if (T.starts_with("//")) {
    if (Flags & ltDropComment) {
      P.clear();
      return Info;
    }
    if (Flags & ltKeepComment) {
      P = T.substr(2);
      return Info;
    }
  }
  if ((Flags & ltAmpersand) && Length(T) >= 2) {
    // The position counts within the trimmed text: "  E&xit" gives 2 and leaves "Exit" for the
    // dictionary.
    Info.AmpPos = Pos("&", Copy(T, 1, AmpersandReach));
    if (Info.AmpPos > 0) Delete(T, Info.AmpPos, 1);
  }
  P = T;
  Info.Skip = false;
  return Info;
}

// Puts back into a translated phrase what PreparePhrase cut.
void RestorePhrase(String& P, const TTextDfnInfo& Info) {
  // The "&" goes in before the outer blanks return, because AmpPos was counted without them. It
  // keeps its position, not its letter, in the translation.
  if (Info.AmpPos > 0) Insert("&", P, Info.AmpPos);
  P = Info.Lead + P + Info.Trail;
}

bool IsExcluded(const TList* ExcludeList, const void* Component) {
  // A null list or a null container, such as that of a field without data set, excludes nothing.
  return ExcludeList && Component && ExcludeList->IndexOf(const_cast<void*>(Component)) >= 0;
}

// An action, menu item or field whose list, menu or data set is excluded.
bool IsExcludedByContainer(const TComponent* Root, const TList* ExcludeList) {
  if (Root->IsClass(TAction::StaticClass()))
    return IsExcluded(ExcludeList, static_cast<const TAction*>(Root)->ActionList());
  if (Root->IsClass(TMenuItem::StaticClass())) {
    const auto* Item = static_cast<const TMenuItem*>(Root);
    return IsExcluded(ExcludeList, Item->GetParentMenu()) ||
           IsExcluded(ExcludeList, Item->Parent());
  }
  if (Root->IsClass(TField::StaticClass()))
    return IsExcluded(ExcludeList, static_cast<const TField*>(Root)->DataSet());
  return false;
}

Byte DefaultFlagsFor(const TComponentExt& Ext) {
  // Memo adapters derive from TCustomEditExt, so they must be tested before the edit row, or they
  // would lose line and phrase cutting.
  if (Ext.IsClass(TCustomMemoExt::StaticClass()))
    return ltLines | ltPhrases | ltKeepComment | ltReserved;
  if (Ext.IsClass(TCustomLabelExt::StaticClass()))
    return ltPhrases | ltKeepComment | ltReserved | ltAmpersand;
  if (Ext.InheritsFrom(TCustomEditExt::StaticClass())) return ltKeepComment | ltReserved;
  return ltKeepComment | ltReserved | ltAmpersand;
}

}  // namespace

// The default flags are worked out from the adapter, so FExt must stay declared before
// FDefaultFlags in the class: members are initialised in order of declaration.
TLangItem::TLangItem(TLang* ALang, TComponent* Component, const TComponentExtClass* AdapterClass)
    : TCollectionItem(ALang),
      OnText(MakeEvent<&TLang::TranslateItemText>(ALang)),
      FExt(AdapterClass->Create(Component)),
      FDefaultFlags(DefaultFlagsFor(*FExt)),
      FFlags(FDefaultFlags) {
  FExt->OnGetText = MakeEvent<&TLangItem::DoText>(this);
}

TLang* TLangItem::Lang() const { return static_cast<TLang*>(Collection()); }

void TLangItem::DoText(TComponentExt*, String& S) { OnText(this, S); }

TLangItem* TLang::Scan(TComponent* Root, const TList* ExcludeList, Byte Flags) {
  if (IsExcluded(ExcludeList, Root)) return nullptr;
  TLangItem* Last = nullptr;
  // lsNotRoot is removed for the owned components, so it spares only the component the caller
  // passed in.
  if (Flags & lsOwned)
    for (Integer I = 0; I < Root->ComponentCount(); ++I)
      if (TLangItem* Item = Scan(Root->Components(I), ExcludeList, Flags & ~lsNotRoot)) Last = Item;
  if (!(Flags & lsNotRoot) && !IsExcludedByContainer(Root, ExcludeList))
    if (TLangItem* Item = AddComponent(Root)) Last = Item;
  return Last;
}

TLangItem* TLang::AddComponent(TComponent* Component) {
  const TComponentExtClass* AdapterClass = AdapterClassFor(Component);
  // The new item joins this collection through its base constructor, which is why no other owner
  // is recorded here.
  return AdapterClass ? new TLangItem(this, Component, AdapterClass) : nullptr;
}

void TLang::RefreshAll() {
  for (Integer I = 0; I < Count(); ++I) Items(I)->Ext()->RefreshTranslated();
}

void TLang::TranslateItemText(TLangItem* Item, String& S) {
  if (Trim(S).empty()) return;
  Byte Flags = Item->Flags();
  TStrList Lines = (Flags & ltLines) ? SplitLines(S) : TStrList{S};
  // A single-line text equal to the component's name, such as a caption left at "Button1", is a
  // default and not wording to translate.
  if (Lines.size() == 1 && Lines[0] == Item->Ext()->Component()->Name()) return;
  for (String& Line : Lines) {
    TStrList Phrases = (Flags & ltPhrases)
                           ? SplitPhrases(Line)
                           : TStrList{StringReplace(Line, PhraseMark, " ", rfReplaceAll)};
    for (String& Phrase : Phrases) {
      TranslatePhrase(Item, Phrase, Flags);
      // Only the first phrase of the whole text may carry an accelerator; in later phrases and
      // lines an "&" stays in what the dictionary sees.
      Flags &= ~ltAmpersand;
    }
    Line = Join(Phrases, " ");
  }
  S = Join(Lines, "\r\n");
}

void TLang::TranslatePhrase(TLangItem* Item, String& P, Byte Flags) {
  const TTextDfnInfo Info = PreparePhrase(P, Flags);
  if (Info.Skip) return;
  // Without a handler the phrase is still restored, so it comes back unchanged.
  if (OnTranslate) OnTranslate(this, Item, P);
  RestorePhrase(P, Info);
}
