/*
 * Turns a stored procedure name into an anonymous PL/SQL block with one bind per declared
 * parameter. Prepare builds the block only while the SQL is blank, then hands over to TOraDataSet;
 * setting another name clears the SQL, so the next Prepare describes the new routine.
 */
#include "oda/OraStoredProc.h"

#include "OraServerCall.h"
#include "rtl/Strings.h"

namespace {

// Nothing but blanks on every line, read without joining them.
bool IsBlank(const TStrings& Lines) {
  for (Integer I = 0; I < Lines.Count(); ++I)
    if (!Trim(Lines.Strings(I)).empty()) return false;
  return true;
}

}  // namespace

void TOraStoredProc::SetStoredProcName(const String& Value) {
  if (Value == FStoredProcName) return;
  UnPrepare();
  FStoredProcName = Value;
  SQL().Clear();
}

void TOraStoredProc::PrepareSQL() {
  TOraConnection& Server = Connection();
  String Name = Trim(FStoredProcName);
  // Without the spelled-out return type the lambda would return a copy of the routine.
  const TOraRoutine& Routine = OraServerCall(this, [&]() -> const TOraRoutine& {
    if (Name.empty()) throw EOraError("the stored procedure name is not set");
    return Server.DescribeRoutine(Name);
  });
  String Call = Name;
  // Parameters A and B of P give P(:A, :B); a routine without parameters gets no brackets, and a
  // function F gives :RESULT := F(...).
  for (size_t I = 0; I < Routine.Params.size(); ++I)
    Call += (I == 0 ? "(:" : ", :") + Routine.Params[I].Name + (I + 1 == Routine.Params.size() ? ")" : "");
  if (Routine.IsFunction) Call = ":RESULT := " + Call;
  SQL().BeginUpdate();
  SQL().Clear();
  SQL().Add("begin");
  SQL().Add(Call + ";");
  SQL().Add("end;");
  SQL().EndUpdate();
  if (Routine.IsFunction) {
    TOraParam* Result = ParamByName("RESULT");
    Result->SetDataType(FieldTypeOfOra(Routine.ResultType.DataType));
    Result->SetParamType(TOraParamDirection::Output);
  }
  for (const TOraRoutineParam& Declared : Routine.Params) {
    TOraParam* Param = ParamByName(Declared.Name);
    Param->SetDataType(FieldTypeOfOra(Declared.Type.DataType));
    Param->SetParamType(Declared.Direction);
  }
}

void TOraStoredProc::Prepare() {
  if (!Prepared() && IsBlank(SQL()) && !Trim(FStoredProcName).empty()) PrepareSQL();
  TOraDataSet::Prepare();
}
