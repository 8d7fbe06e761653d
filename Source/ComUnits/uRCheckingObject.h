#pragma once
// The client side of whole-query marking for a report-running form: makes
// the form's fast-selection queries ready, remembers which of them hold
// marks on the server, and sends a query's whole SQL text to be marked.
//
// A fast-selection query is a TOraQuery with the macros GUID_SERVICE and
// NAME_QUERY and the fields RCHECK and ROWID_QUERY; the macros carry the
// service and the query's name into its SQL, where they find its rows in
// the marks table.
//
//   TRCheckingObject Checking(Session, Schema, Form->ScrollList());
//   Checking.SetupQueries();
//   if (Checking.CanRChecking(Query)) Checking.RunRCHECK(Query, 3);   // invert
#include <map>
#include <memory>

#include "oda/OraQuery.h"
#include "rtl/Classes.h"
#include "uRcheckObjectsDM.h"
#include "uScrollComponents.h"

class TRCheckingObject : public TObject {
  RTL_CLASS(TRCheckingObject, TObject)
public:
  // Makes the server module on ASession and ASchema (which reads the
  // operation texts; a failure there raises). AScrollList is the form's
  // registry, not owned; nil fails an assertion.
  TRCheckingObject(TOraSession* ASession, const String& ASchema, TScrollComponentList* AScrollList);
  // Gives the hooked check fields and queries that still exist their own
  // handlers back.
  ~TRCheckingObject() override;
  TRCheckingObject(const TRCheckingObject&) = delete;
  TRCheckingObject& operator=(const TRCheckingObject&) = delete;

  // Sets the macros of every fast-selection query the registry tracks,
  // notes whether the server holds marks for it and hooks its check field,
  // so that a tick makes that note stale; the hook is put on the check
  // field of every later opening of the query too.
  void SetupQueries();
  // Whether the server holds marks for QueryName (any letter case); asks
  // the server again when a mark changed since it last did. A query that
  // SetupQueries did not prepare answers False.
  bool HasRChecks(const String& QueryName);
  bool IsRCheckable(const TOraQuery* Query) const;
  // The text sent to the server: the final SQL with every parameter
  // reference replaced by its value as a literal, without ORDER BY, blanks
  // compacted outside literals.
  void GetRCheckSQL(const TOraQuery* Query, String& SQL) const;
  // Query is a fast-selection query that no client-side filter narrows.
  // The query accepted here is the only one RunRCHECK runs for.
  bool CanRChecking(TOraQuery* Query);
  // Marks (Code 0), unmarks (1) or inverts (3) every row of Query on the
  // server. False when Query was not the last one CanRChecking accepted
  // (nothing is sent) and when the server fails; both are shown in a box.
  bool RunRCHECK(TOraQuery* Query, TRCheckType Code);

  TRcheckObjectsDM* Module() const { return FModule; }
  TOraQuery* CheckedQuery() const { return FCheckedQuery; }

protected:
  // The service the marks belong to: this module's own.
  String FServiceGUID;

private:
  class THookedEvents;

  void SetupQuery(TComponent* Component);
  void HookCheckField(TDataSet* Query);
  void QueryAfterOpen(TDataSet* DataSet);
  void RCheckFieldChange(TField* Sender);

  TRcheckObjectsDM* FModule = nullptr;
  // Query name in capitals = 1 when the server holds marks for it, else 0.
  std::unique_ptr<TStringList> FCache;
  TScrollComponentList* FScrollList;
  TScrollComponent* FQueries;
  TOraQuery* FCheckedQuery = nullptr;
  String FCheckFieldName = "RCHECK";
  std::unique_ptr<THookedEvents> FHooks;
};
