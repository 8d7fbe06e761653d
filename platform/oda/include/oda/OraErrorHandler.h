#pragma once
// The error handler component of a session; it only carries the session
// it belongs to.
#include "oda/OraSession.h"

class TOraErrorHandler : public TComponent {
  RTL_CLASS(TOraErrorHandler, TComponent)
public:
  explicit TOraErrorHandler(TComponent* AOwner) : TComponent(AOwner) {}

  // Nil: the default session (DefSession).
  TOraSession* Session() const { return FSession.Session(); }
  void SetSession(TOraSession* Value) { FSession.SetSession(Value); }

private:
  TOraSessionLink FSession{this};
};
