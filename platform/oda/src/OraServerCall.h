#pragma once
// A call to the server on behalf of a component: the screen shows the
// SQL-wait cursor meanwhile, and a database error comes out as EOraError
// with the component's name in front of the database's message.
#include <utility>

#include "oda/OraError.h"
#include "vcl/Classes.h"
#include "vcl/Forms.h"

[[noreturn]] inline void RaiseOraError(const TComponent* Component, const Exception& E) {
  if (Component && !Component->Name().empty()) throw EOraError(Component->Name() + ": " + E.Message());
  throw EOraError(E.Message());
}

class TOraWaitCursor {
public:
  TOraWaitCursor() : FSaved(Screen->Cursor()) { Screen->SetCursor(crSQLWait); }
  ~TOraWaitCursor() { Screen->SetCursor(FSaved); }
  TOraWaitCursor(const TOraWaitCursor&) = delete;
  TOraWaitCursor& operator=(const TOraWaitCursor&) = delete;

private:
  TCursor FSaved;
};

template <class F>
decltype(auto) OraServerCall(const TComponent* Component, F&& Call) {
  TOraWaitCursor Wait;
  try {
    return std::forward<F>(Call)();
  } catch (const EDatabaseError& E) {
    RaiseOraError(Component, E);
  }
}
