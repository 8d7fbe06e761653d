#pragma once
// A server package reached by name ("OWNER.PACKAGE" or "PACKAGE"): its
// procedures and functions are called with positional values, its variables
// read by name. Failures raise EOraError: "<component name>: " and the
// database's message.
#include "oda/OraParams.h"
#include "oda/OraSession.h"

class TOraPackage : public TComponent {
  RTL_CLASS(TOraPackage, TComponent)
public:
  explicit TOraPackage(TComponent* AOwner) : TComponent(AOwner) {}

  // Nil: the default session (DefSession).
  TOraSession* Session() const { return FSession.Session(); }
  void SetSession(TOraSession* Value) { FSession.SetSession(Value); }
  const String& PackageName() const { return FPackageName; }
  void SetPackageName(const String& Value) { FPackageName = Value; }

  // Calls the routine Name of the package with Values, one per parameter
  // in order (the value given for an OUT parameter is ignored). Afterwards
  // Params describes the call: a function's result first, as RESULT, then
  // the parameters with the values passed and returned. Answers the
  // function's result, Null for a procedure.
  Variant ExecProc(const String& Name, const std::vector<Variant>& Values = {});
  const TOraParams& Params() const { return FParams; }

  // The value of the package variable Name.
  Variant GetVariable(const String& Name);

private:
  TOraSessionLink FSession{this};
  String FPackageName;
  TOraParams FParams{this};
};
