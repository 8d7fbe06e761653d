#include "oda/SQLStrings.h"

namespace {

// One notice for everything a list operation changes, also when it raises.
class TUpdateScope {
public:
  explicit TUpdateScope(TSQLStrings& Strings) : FStrings(Strings) { Strings.BeginUpdate(); }
  ~TUpdateScope() { FStrings.EndUpdate(); }
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;

private:
  TSQLStrings& FStrings;
};

}  // namespace

Integer TSQLStrings::AddObject(const String& S, TObject* Object) {
  TUpdateScope Scope(*this);
  Changed();
  return TStringList::AddObject(S, Object);
}

void TSQLStrings::InsertObject(Integer Index, const String& S, TObject* Object) {
  TUpdateScope Scope(*this);
  Changed();
  TStringList::InsertObject(Index, S, Object);
}

void TSQLStrings::SetStrings(Integer Index, const String& S) {
  TUpdateScope Scope(*this);
  Changed();
  TStringList::SetStrings(Index, S);
}

void TSQLStrings::Delete(Integer Index) {
  TUpdateScope Scope(*this);
  Changed();
  TStringList::Delete(Index);
}

void TSQLStrings::Clear() {
  TUpdateScope Scope(*this);
  Changed();
  TStringList::Clear();
}

void TSQLStrings::Assign(const TPersistent* Source) {
  TUpdateScope Scope(*this);
  Changed();
  TStringList::Assign(Source);
}

void TSQLStrings::SetText(const String& Value) {
  TUpdateScope Scope(*this);
  Changed();
  TStringList::SetText(Value);
}

void TSQLStrings::EndUpdate() {
  if (--FUpdateCount > 0 || !FPending) return;
  FPending = false;
  if (OnChange) OnChange();
}

// Called inside an update scope: the notice goes out when the outermost
// scope ends, after the change.
void TSQLStrings::Changed() { FPending = true; }
