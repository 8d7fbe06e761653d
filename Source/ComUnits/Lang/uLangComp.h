#pragma once
// The translation pass over a form's components: Scan binds each component
// whose class has a text adapter, RefreshAll makes every adapter re-set its
// texts, and every text passes through TranslateItemText, which cuts it into
// phrases, strips what the dictionary must not see (outer blanks, the
// accelerator "&", a leading "//") and hands each phrase to OnTranslate.
//
//   TLang Lang;
//   Lang.OnTranslate = MakeEvent<&TMyForm::TranslatePhrase>(this);
//   Lang.Scan(this, SkipList, lsOwned);
//   Lang.RefreshAll();
//   // Lang's destruction gives every control its window procedure back.
#include <memory>
#include <vector>

#include "rtl/Classes.h"
#include "rtl/Events.h"
#include "rtl/Types.h"
#include "uLangCompExt.h"
#include "vcl/Classes.h"

class TLang;
class TLangItem;

using TLangTranslateEvent = TEvent<void(TLang* Sender, TLangItem* Item, String& S)>;
using TLangItemTextEvent = TEvent<void(TLangItem* Item, String& S)>;

// Text flags of an item.
inline constexpr Byte ltLines = 0x01;        // each line on its own, joined again with CR LF
inline constexpr Byte ltPhrases = 0x02;      // lines cut into phrases at " | "
inline constexpr Byte ltDropComment = 0x04;  // a phrase starting with "//" becomes empty
inline constexpr Byte ltKeepComment = 0x08;  // ... keeps what follows "//", untranslated
inline constexpr Byte ltReserved = 0x10;
inline constexpr Byte ltAmpersand = 0x20;  // accelerator "&" in the first 10 characters

// Scan flags.
inline constexpr Byte lsOwned = 0x01;    // walk the components Root owns
inline constexpr Byte lsNotRoot = 0x04;  // leave Root itself unbound

// One prepared phrase: what was cut from it, to be put back after translation.
struct TTextDfnInfo {
  Integer AmpPos = 0;  // character position of the removed "&", 0 for none
  String Lead;
  String Trail;
  bool Skip = true;  // not to be translated
};

using TStrList = std::vector<String>;

// One bound component and its adapter.
class TLangItem : public TCollectionItem {
  RTL_CLASS(TLangItem, TCollectionItem)
public:
  // AdapterClass must take Component.
  TLangItem(TLang* ALang, TComponent* Component, const TComponentExtClass* AdapterClass);

  TLang* Lang() const;
  TComponentExt* Ext() const { return FExt.get(); }
  Byte DefaultFlags() const { return FDefaultFlags; }
  Byte Flags() const { return FFlags; }
  void SetFlags(Byte Value) { FFlags = Value; }

  // Calls OnText with this item.
  void DoText(TComponentExt* Sender, String& S);

  TLangItemTextEvent OnText;

private:
  std::unique_ptr<TComponentExt> FExt;
  Byte FDefaultFlags;
  Byte FFlags;
};

class TLang : public TCollection {
  RTL_CLASS(TLang, TCollection)
public:
  // Items are made by AddComponent only.
  TLang() : TCollection(nullptr) {}

  // Binds the components Root owns (lsOwned), depth first, then Root itself
  // (unless lsNotRoot); a component in ExcludeList (nil: none) is left out
  // with all it owns. Answers the last item bound, nil when none.
  TLangItem* Scan(TComponent* Root, const TList* ExcludeList, Byte Flags);
  // nil, and nothing kept, when no adapter takes the component.
  TLangItem* AddComponent(TComponent* Component);
  TLangItem* Items(Integer Index) const {
    return static_cast<TLangItem*>(TCollection::Items(Index));
  }
  // Every adapter's RefreshTranslated, in item order.
  void RefreshAll();
  // The text handler every text of every adapter passes through.
  void TranslateItemText(TLangItem* Item, String& S);

  TLangTranslateEvent OnTranslate;

private:
  void TranslatePhrase(TLangItem* Item, String& P, Byte Flags);
};
