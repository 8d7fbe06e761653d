#pragma once
// A stored procedure or function called by name: "OWNER.PACKAGE.NAME" or
// "OWNER.NAME". PrepareSQL builds the call block from the routine's
// description on the server,
//
//   begin
//   :RESULT := KMR.TES_MORAS.GET_CLIENT_COUPONS(:PID_CLIENT, :P_WHO, ...);
//   end;
//
// (a procedure without ":RESULT := "), and the parameters with their types
// and directions, RESULT first. ExecProc runs the call; Open makes the rows
// of the cursor it returns the data set's rows.
#include "oda/OraQuery.h"

class TOraStoredProc : public TCustomOraQuery {
  RTL_CLASS(TOraStoredProc, TCustomOraQuery)
public:
  using TCustomOraQuery::TCustomOraQuery;

  const String& StoredProcName() const { return FStoredProcName; }
  // A new name clears the SQL text, and so the parameters; the next Prepare
  // builds them for the new name.
  void SetStoredProcName(const String& Value);

  // Raises EOraError naming the component for an unknown routine.
  void PrepareSQL();
  // Builds the call first when there is no SQL text.
  void Prepare() override;
  void ExecProc() { Execute(); }

private:
  String FStoredProcName;
};
