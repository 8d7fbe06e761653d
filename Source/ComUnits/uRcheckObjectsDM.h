#pragma once
// The server side of whole-query marking: the package TEMP_SELECT_PACK of
// the console's schema, which marks, unmarks or inverts every row of a
// SELECT handed to it, and lists the queries that hold marks for a service.
//
//   auto* Module = Construct<TRcheckObjectsDM>(nullptr, Session, Schema);
//   Module->RCheckAll("OraQuery1", Sql, 0);   // mark every row of Sql
//   Module->RCheckExists("OraQuery1");        // true now
//   Free(Module);
//
// Creating the module reads the package's operation texts; a failure there
// fails the creation.
#include "oda/OraPackage.h"
#include "oda/OraStoredProc.h"
#include "uBaseDM.h"

// A whole-query operation: 0 mark all, 1 unmark all, 3 invert (2 is unused).
using TRCheckType = Byte;

class TRcheckObjectsDM : public TBaseDM {
  RTL_CLASS(TRcheckObjectsDM, TBaseDM)
public:
  TRcheckObjectsDM(TComponent* AOwner, TOraSession* ASession, const String& ASchema);

  // The package's text for Code; "?????" for a code it has no text for.
  String GetTypeCheckText(TRCheckType Code) const;
  // Marks the rows of Sql for QueryName on the server. A text too long for
  // the server's buffer is refused with an information box and nothing is
  // sent; the answer is False then. Server errors raise.
  bool RCheckAll(const String& QueryName, const String& SQL, TRCheckType Code);
  // Reads the list of queries holding marks for the service again. A
  // failure is shown in an error box and leaves NeedRefresh set.
  void PrepareRCheckList();
  // Whether QueryName (any letter case) holds marks, reading the list first
  // when it may be stale. A failure is shown in an error box and answers False.
  bool RCheckExists(const String& QueryName);

  TOraStoredProc* SP_RCHECK_ALL;
  TOraStoredProc* SP_GetRCheckingQueryList;
  TStringField* SP_GetRCheckingQueryListNAME_QUERY;
  TOraPackage* TEMP_SELECT_PACK;

  // The list of marked queries may be stale: set at creation, by every
  // whole-query operation and by every tick of a hooked check field.
  bool NeedRefresh = true;
  String cnstALL;
  String cnstNOT;
  String cnstINVERT;
  String ServiceGUID;

protected:
  void InitDM() override;

private:
  void DataModuleCreate(TObject* Sender);
};
