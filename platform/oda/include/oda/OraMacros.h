#pragma once
// Macros of a query: "&NAME" in its SQL text is replaced by the macro's text
// before the statement goes to the server. The list follows the SQL text
// (one macro per name, in order of first appearance, names compared without
// regard to case); a macro keeps its value while its name stays in the text.
#include <memory>
#include <vector>

#include "rtl/Classes.h"
#include "rtl/Events.h"

class TComponent;
class TMacros;

class TMacro : public TPersistent {
  RTL_CLASS(TMacro, TPersistent)
public:
  const String& Name() const { return FName; }

  // The text put in place of &NAME, raw SQL ("ORDER BY", "KMR").
  const String& Value() const { return FValue; }
  void SetValue(const String& Value) { Change(Value, false, FActive); }
  // A text value: &NAME becomes a string literal of it with its quotes
  // doubled, so no value can end the literal early. Read back, it is the
  // text as set, without the quotes.
  const String& AsString() const { return FValue; }
  void SetAsString(const String& Value) { Change(Value, true, FActive); }
  // An inactive macro puts nothing in place of &NAME.
  bool Active() const { return FActive; }
  void SetActive(bool Value) { Change(FValue, FQuoted, Value); }

  // What &NAME becomes.
  String SqlText() const;

private:
  friend class TMacros;
  TMacro(TMacros& Owner, String Name) : FOwner(Owner), FName(std::move(Name)) {}
  void Change(const String& Value, bool Quoted, bool Active);

  TMacros& FOwner;
  String FName;
  String FValue;
  bool FQuoted = false;
  bool FActive = true;
};

class TMacros : public TPersistent {
  RTL_CLASS(TMacros, TPersistent)
public:
  // Owner names the errors.
  explicit TMacros(const TComponent* Owner) : FOwner(Owner) {}

  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  // Raises EListError for a bad index.
  TMacro* Items(Integer Index) const;
  TMacro* operator[](Integer Index) const { return Items(Index); }
  // Nil when there is none.
  TMacro* FindMacro(const String& Name) const;
  // Raises EDatabaseError "<owner>: Macro 'X' not found".
  TMacro* MacroByName(const String& Name) const;

  // Makes the list that of the macros Sql refers to.
  void Parse(const String& Sql);
  // Sql with every reference to a macro of the list replaced by its text.
  String Expand(const String& Sql) const;

  // After a macro's text changed.
  TEvent<void()> OnChange;

private:
  friend class TMacro;

  const TComponent* FOwner;
  std::vector<std::unique_ptr<TMacro>> FItems;
};
