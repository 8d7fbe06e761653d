/*
 * Calls routines of a stored package and reads its variables through the session. ExecProc looks
 * up the routine's declaration, calls it and rebuilds FParams from that declaration, so the
 * parameters then show inputs, outputs and a function's result.
 */
#include "oda/OraPackage.h"

#include "OraServerCall.h"

Variant TOraPackage::ExecProc(const String& Name, const std::vector<Variant>& Values) {
  FParams.Clear();
  TOraCallOutcome Outcome;
  const TOraRoutine& Routine = OraServerCall(this, [&]() -> const TOraRoutine& {
    TOraConnection& Server = FSession.Use().Connection();
    const TOraRoutine& Called = Server.DescribeRoutine(FPackageName + "." + Name);
    Outcome = Server.CallRoutine(Called, Values);
    return Called;
  });
  if (Routine.IsFunction) {
    // RESULT is created first, so a function's declared parameters start at index 1.
    TOraParam* Result = FParams.CreateParam(FieldTypeOfOra(Routine.ResultType.DataType), "RESULT",
                                            TOraParamDirection::Output);
    Result->SetValue(Outcome.Result);
    Result->SetCursor(Outcome.Cursor);
  }
  for (size_t I = 0; I < Routine.Params.size(); ++I) {
    const TOraRoutineParam& Declared = Routine.Params[I];
    TOraParam* Param = FParams.CreateParam(FieldTypeOfOra(Declared.Type.DataType), Declared.Name, Declared.Direction);
    // Values and Outputs are both indexed by declared position, not by counting inputs or outputs
    // separately.
    Param->SetValue(Declared.Direction == TOraParamDirection::Input ? Values[I] : Outcome.Outputs[I]);
  }
  return Outcome.Result;
}

Variant TOraPackage::GetVariable(const String& Name) {
  return OraServerCall(this, [&] { return FSession.Use().Connection().ReadPackageVariable(FPackageName, Name); });
}
