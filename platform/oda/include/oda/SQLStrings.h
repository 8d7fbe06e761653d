#pragma once
// The SQL text of a query: a string list that tells its owner after every
// change made through the list's operations. BeginUpdate/EndUpdate (nested)
// gather changes into one notice at the end.
#include "rtl/Classes.h"
#include "rtl/Events.h"

class TSQLStrings : public TStringList {
  RTL_CLASS(TSQLStrings, TStringList)
public:
  Integer AddObject(const String& S, TObject* Object) override;
  void InsertObject(Integer Index, const String& S, TObject* Object) override;
  void SetStrings(Integer Index, const String& S) override;
  void Delete(Integer Index) override;
  void Clear() override;
  void Assign(const TPersistent* Source) override;
  void SetText(const String& Value) override;

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();

  TEvent<void()> OnChange;

private:
  void Changed();

  Integer FUpdateCount = 0;
  bool FPending = false;
};
