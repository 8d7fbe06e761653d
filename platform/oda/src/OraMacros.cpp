/*
 * Keeps a list of the macros a SQL text refers to and puts their values into that text. Parse
 * builds the list, and Expand swaps each reference for the SqlText of its macro. TMacro::Change
 * calls the owner's OnChange only if the text to be put in comes out different.
 */
#include "oda/OraMacros.h"

#include <algorithm>

#include "db/DatabaseError.h"
#include "oda/OraSqlText.h"
#include "oda/OraTokenizer.h"
#include "rtl/Strings.h"

String TMacro::SqlText() const {
  if (!FActive) return String();
  return FQuoted ? SqlStringLiteral(FValue) : FValue;
}

void TMacro::Change(const String& Value, bool Quoted, bool Active) {
  String Before = SqlText();
  FValue = Value;
  FQuoted = Quoted;
  FActive = Active;
  if (SqlText() != Before && FOwner.OnChange) FOwner.OnChange();
}

TMacro* TMacros::Items(Integer Index) const {
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FItems[static_cast<size_t>(Index)].get();
}

TMacro* TMacros::FindMacro(const String& Name) const {
  for (const auto& Macro : FItems)
    if (SameText(Macro->Name(), Name)) return Macro.get();
  return nullptr;
}

TMacro* TMacros::MacroByName(const String& Name) const {
  TMacro* Macro = FindMacro(Name);
  if (!Macro) DatabaseError("Macro '" + Name + "' not found", FOwner);
  return Macro;
}

void TMacros::Parse(const String& Sql) {
  std::vector<std::unique_ptr<TMacro>> Items;
  for (const TSqlMacroRef& Ref : FindSqlMacros(Sql)) {
    // Macros move over as whole objects, so their values and pointers to them outlast a new text.
    // A moved entry leaves a null in FItems, which the test of M skips.
    auto Same = [&](const std::unique_ptr<TMacro>& M) { return M && SameText(M->Name(), Ref.Name); };
    if (std::any_of(Items.begin(), Items.end(), Same)) continue;
    auto Kept = std::find_if(FItems.begin(), FItems.end(), Same);
    Items.push_back(Kept != FItems.end() ? std::move(*Kept) : std::unique_ptr<TMacro>(new TMacro(*this, Ref.Name)));
  }
  FItems = std::move(Items);
}

String TMacros::Expand(const String& Sql) const {
  // A text without macros has nothing to put in.
  if (FItems.empty()) return Sql;
  String Result;
  size_t Done = 0;
  for (const TSqlMacroRef& Ref : FindSqlMacros(Sql)) {
    TMacro* Macro = FindMacro(Ref.Name);
    // Done stays put here, so an unknown reference is copied as plain text later.
    if (!Macro) continue;
    // With Done at 0 and a reference at 10 of length 5, characters 0 to 9 are copied, the value
    // follows and Done becomes 15.
    Result.append(Sql, Done, Ref.Pos - Done);
    Result += Macro->SqlText();
    Done = Ref.Pos + Ref.Length;
  }
  Result.append(Sql, Done, String::npos);
  return Result;
}
