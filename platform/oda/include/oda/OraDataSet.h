#pragma once
// The data sets of the Oracle access layer: an SQL text (a SELECT, or an
// anonymous block whose cursor parameter gives the rows) with macros and
// parameters, run on a session.
//
//   SQL      lines; a change of the text closes the data set, unprepares it
//            and rebuilds the macros and parameters from the new text
//            (those whose names stay keep their values)
//   Macros   &NAME references; a change of what a macro puts in closes and
//            unprepares the same way
//   FinalSQL the text with the macros put in, as it goes to the server
//            (FilterSQL, when set, is added to its WHERE clause)
//   Params   :NAME references; Prepare learns the directions and types of
//            the arguments of routine calls, execution writes OUT values
//            and cursors back
//
// Open prepares when needed and reads the rows in portions of FetchRows
// (all at once with FetchAll); RecordCount counts the rows read so far.
// Execute opens a SELECT and runs anything else; a block's cursor
// parameters then hold the rows its routines returned. AfterExecute fires
// once the statement ran (Result True; a failure raises instead): after
// Execute, and after Open and Refresh once the rows are in place. Before
// the session disconnects it closes and unprepares its data sets.
//
// Edits stay in the data set when LocalUpdate is set and nothing is ever
// written back to the server; without it, posting and deleting raise.
//
// Every failure of the server side raises EOraError: "<component name>: "
// and the database's message. While the server works the screen shows the
// SQL-wait cursor.
#include <memory>

#include "db/DataSet.h"
#include "oda/OraMacros.h"
#include "oda/OraParams.h"
#include "oda/OraSession.h"
#include "oda/SQLStrings.h"

using TAfterExecuteEvent = TEvent<void(TObject* Sender, bool Result)>;

class TOraDataSet : public TDataSet {
  RTL_CLASS(TOraDataSet, TDataSet)
public:
  explicit TOraDataSet(TComponent* AOwner);
  ~TOraDataSet() override;

  // Nil: the default session (DefSession). Changing it closes and
  // unprepares the data set.
  TOraSession* Session() const { return FSession.Session(); }
  void SetSession(TOraSession* Value);

  TSQLStrings& SQL() { return FSQL; }
  const TSQLStrings& SQL() const { return FSQL; }
  TMacros& Macros() { return FMacros; }
  const TMacros& Macros() const { return FMacros; }
  TMacro* FindMacro(const String& Name) const { return FMacros.FindMacro(Name); }
  TMacro* MacroByName(const String& Name) const { return FMacros.MacroByName(Name); }
  TOraParams& Params() { return FParams; }
  const TOraParams& Params() const { return FParams; }
  TOraParam* FindParam(const String& Name) const { return FParams.FindParam(Name); }
  TOraParam* ParamByName(const String& Name) const { return FParams.ParamByName(Name); }

  String FinalSQL() const { return FMacros.Expand(FSQL.Text()); }
  // The final SQL is an anonymous block (BEGIN or DECLARE).
  bool IsPLSQL() const;

  // An SQL condition the server filters the rows by; empty for none.
  // Changing it unprepares the data set and opens it again when it was open.
  const String& FilterSQL() const { return FFilterSQL; }
  void SetFilterSQL(const String& Value);

  // Sends the final SQL to the server to be checked and described.
  virtual void Prepare();
  // Closes the data set and drops the prepared statement.
  void UnPrepare();
  bool Prepared() const { return FCommand != nullptr; }

  void Execute();

  bool LocalUpdate() const { return FLocalUpdate; }
  void SetLocalUpdate(bool Value) { FLocalUpdate = Value; }
  bool FetchAll() const { return FFetchAll; }
  void SetFetchAll(bool Value) { FFetchAll = Value; }
  // Rows read per portion, at least 1.
  Integer FetchRows() const { return FFetchRows; }
  void SetFetchRows(Integer Value) { FFetchRows = Value < 1 ? 1 : Value; }

  TAfterExecuteEvent AfterExecute;
  // After a further portion of rows has been read.
  TDataSetNotifyEvent AfterFetch;

protected:
  void InternalInitFieldDefs() override;
  // A query's columns from its prepared statement; a block's are left as
  // they are, since only running it tells them.
  void InternalDescribeFieldDefs() override;
  void InternalOpen() override;
  bool InternalFetchMore() override;
  void InternalRefresh() override;
  void InternalClose() override;
  void InternalPost(bool Inserting) override;
  void InternalDelete() override;

  void DoAfterOpen() override;
  void DoAfterRefresh() override;
  void DoAfterFetch() override;
  virtual void DoAfterExecute(bool Result);

  // The connection of the session, connected; raises EOraError naming the
  // data set.
  TOraConnection& Connection();

private:
  void SqlChanged();
  void MacrosChanged();
  void SessionDisconnecting();
  void SetFieldDefs(const std::vector<TOraColumn>& Columns);
  // Runs the prepared statement with the parameters, writing OUT values
  // back; the cursor of a query or of a block's cursor parameter becomes
  // the source of the rows when Rows is set.
  void Run(bool Rows);
  // Reads a portion of rows; false when the cursor is done.
  bool FetchPortion();
  void CheckLocalUpdate() const;

  TOraSessionLink FSession{this};
  TSQLStrings FSQL;
  String FSqlText;  // the text the macros and parameters were built from
  TMacros FMacros{this};
  TOraParams FParams{this};
  String FFilterSQL;
  std::unique_ptr<TOraCommand> FCommand;
  std::shared_ptr<TOraCursor> FCursor;
  bool FLocalUpdate = false;
  bool FFetchAll = false;
  Integer FFetchRows = 25;
};
