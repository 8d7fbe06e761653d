/*
 * Holds text in a heap block that copies share through an atomic count; a null FRep stands for the
 * empty text. Copying adds a reference, moving hands it over, and Release drops it.
 */
#include "rtl/AnsiString.h"

AnsiString::AnsiString(const String& Text) {
  if (!Text.empty()) FRep = new TRep{{1}, Text};
}

AnsiString::AnsiString(const char* Text) : AnsiString(Text ? String(Text) : String()) {}

AnsiString::AnsiString(const AnsiString& Other) noexcept : FRep(Other.FRep) {
  if (FRep) FRep->Refs.fetch_add(1, std::memory_order_relaxed);
}

AnsiString::AnsiString(AnsiString&& Other) noexcept : FRep(Other.FRep) { Other.FRep = nullptr; }

AnsiString& AnsiString::operator=(const AnsiString& Other) noexcept {
  TRep* Rep = Other.FRep;  // Other may be this very text
  // Counted before Release: self-assignment of a sole reference goes 1, 2, 1 instead of freeing
  // the text.
  if (Rep) Rep->Refs.fetch_add(1, std::memory_order_relaxed);
  Release();
  FRep = Rep;
  return *this;
}

AnsiString& AnsiString::operator=(AnsiString&& Other) noexcept {
  if (this != &Other) {
    Release();
    FRep = Other.FRep;
    Other.FRep = nullptr;
  }
  return *this;
}

AnsiString::~AnsiString() { Release(); }

void AnsiString::Release() noexcept {
  // fetch_sub answers the count before the subtraction, so 1 means this was the last reference.
  if (FRep && FRep->Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete FRep;
  FRep = nullptr;
}

String AnsiString::Str() const { return FRep ? FRep->Text : String(); }

// The pointer is valid no longer than the shared block lives; an empty text gives a literal, not
// nil.
const char* AnsiString::c_str() const noexcept { return FRep ? FRep->Text.c_str() : ""; }

int AnsiString::RefCount() const noexcept {
  return FRep ? FRep->Refs.load(std::memory_order_relaxed) : 0;
}
