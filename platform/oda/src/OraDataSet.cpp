/*
 * Runs a SQL text through the session and hands its rows to the data set in portions. Prepare
 * makes the command and completes the parameters, Run passes the values in, takes outputs back and
 * leaves a cursor, and FetchPortion moves rows out of that cursor until it runs dry. InternalOpen
 * only fetches, so it needs the cursor that InternalInitFieldDefs left behind. A change of the
 * text, a macro, the filter or the session goes through UnPrepare, which closes the data set and
 * drops the command.
 */
#include "oda/OraDataSet.h"

#include <limits>

#include "OraServerCall.h"
#include "oda/OraSqlText.h"
#include "rtl/Strings.h"

TOraDataSet::TOraDataSet(TComponent* AOwner) : TDataSet(AOwner) {
  FSQL.OnChange = MakeEvent<&TOraDataSet::SqlChanged>(this);
  FMacros.OnChange = MakeEvent<&TOraDataSet::MacrosChanged>(this);
  FSession.OnDisconnect = MakeEvent<&TOraDataSet::SessionDisconnecting>(this);
}

TOraDataSet::~TOraDataSet() = default;

void TOraDataSet::SetSession(TOraSession* Value) {
  if (Value == FSession.Session()) return;
  UnPrepare();
  FSession.SetSession(Value);
}

bool TOraDataSet::IsPLSQL() const { return IsPLSQLText(FinalSQL()); }

void TOraDataSet::SetFilterSQL(const String& Value) {
  if (Value == FFilterSQL) return;
  // UnPrepare closes the data set, so whether it was open has to be noted before.
  bool WasActive = Active();
  UnPrepare();
  FFilterSQL = Value;
  if (WasActive) Open();
}

TOraConnection& TOraDataSet::Connection() {
  return OraServerCall(this, [this]() -> TOraConnection& { return FSession.Use().Connection(); });
}

void TOraDataSet::Prepare() {
  if (FCommand) return;
  TOraConnection& Server = Connection();
  String Text = FinalSQL();
  // Only a query takes the filter; without one there is nothing to ask.
  if (!FFilterSQL.empty() && !IsPLSQLText(Text)) Text = AddWhereCondition(Text, FFilterSQL);
  FCommand = OraServerCall(this, [&] { return Server.Prepare(Text); });
  for (const TOraParamInfo& Info : FCommand->Params()) {
    TOraParam* Param = FParams.FindParam(Info.Name);
    if (!Param) Param = FParams.CreateParam(ftUnknown, Info.Name);
    // A block knows how the routines it calls take their arguments.
    if (FCommand->IsPLSQL()) Param->SetParamType(Info.Direction);
    // A type that is already set stays; only an untyped parameter takes the one the command
    // reports.
    if (Param->DataType() == ftUnknown && Info.Type.DataType != TOraDataType::Unknown)
      Param->SetDataType(FieldTypeOfOra(Info.Type.DataType));
  }
}

void TOraDataSet::UnPrepare() {
  Close();
  FCommand.reset();
}

void TOraDataSet::Execute() {
  Prepare();
  // A query is executed by opening it afresh. AfterExecute then comes from DoAfterOpen, hence the
  // return before the call below.
  if (FCommand->IsSelect()) {
    Close();
    Open();
    return;
  }
  Run(false);
  DoAfterExecute(true);
}

void TOraDataSet::Run(bool Rows) {
  // The command works on copies of the parameters. Outputs are copied back by name, while an input
  // parameter keeps its own value and cursor.
  TOraParamValues Values;
  Values.reserve(static_cast<size_t>(FParams.Count()));
  for (Integer I = 0; I < FParams.Count(); ++I) Values.emplace_back(FParams[I]->Name(), FParams[I]->Value());
  OraServerCall(this, [&] {
    if (FCommand->IsSelect()) FCursor = FCommand->Open(Values);
    else FCommand->Execute(Values);
  });
  for (const TOraParamValue& Value : Values) {
    TOraParam* Param = FParams.FindParam(Value.Name);
    if (!Param || Param->ParamType() == TOraParamDirection::Input) continue;
    Param->SetValue(Value.Value);
    Param->SetCursor(Value.Cursor);
  }
  // A block that was asked for rows gives the first cursor found among its output parameters, in
  // their order.
  if (!Rows || FCommand->IsSelect()) return;
  for (Integer I = 0; I < FParams.Count() && !FCursor; ++I)
    if (FParams[I]->ParamType() != TOraParamDirection::Input) FCursor = FParams[I]->AsCursor();
  if (!FCursor) RaiseOraError(this, EOraError("the statement gives no rows: it is no SELECT and returns no cursor"));
}

bool TOraDataSet::FetchPortion() {
  Integer Wanted = FFetchAll ? std::numeric_limits<Integer>::max() : FFetchRows;
  bool More = OraServerCall(this, [&] { return AppendSourceRows(*FCursor, Wanted); });
  // The cursor is dropped as soon as it has no more rows; a null FCursor is how InternalFetchMore
  // knows that the end was reached.
  if (!More) FCursor.reset();
  return More;
}

void TOraDataSet::InternalInitFieldDefs() {
  Prepare();
  Run(true);
  SetFieldDefs(FCursor->Columns());
}

void TOraDataSet::InternalDescribeFieldDefs() {
  Prepare();
  // The columns of a block are those of a cursor it returns, which exists only after a run, so
  // nothing is described here.
  if (!FCommand->IsSelect()) return;
  SetFieldDefs(OraServerCall(this, [this] { return FCommand->Describe(); }));
}

namespace {

// The definitions already stand for Columns: the same statement opened again.
bool DefinesColumns(const TFieldDefs& Defs, const std::vector<TOraColumn>& Columns) {
  if (Defs.Count() != static_cast<Integer>(Columns.size())) return false;
  for (Integer I = 0; I < Defs.Count(); ++I) {
    const TFieldDef& Def = Defs[I];
    const TOraColumn& Column = Columns[size_t(I)];
    if (Def.Name() != Column.Name || Def.DataType() != FieldTypeOfOra(Column.Type.DataType) ||
        Def.Size() != Column.Type.Size || Def.Required())
      return false;
  }
  return true;
}

}  // namespace

void TOraDataSet::SetFieldDefs(const std::vector<TOraColumn>& Columns) {
  if (DefinesColumns(FieldDefs(), Columns)) return;
  FieldDefs().Clear();
  for (const TOraColumn& Column : Columns) {
    // Oracle numbers a repeated column name: ID, ID_1, ID_2.
    String Name = Column.Name;
    for (Integer N = 1; FieldDefs().IndexOf(Name) >= 0; ++N) Name = Column.Name + "_" + std::to_string(N);
    FieldDefs().Add(Name, FieldTypeOfOra(Column.Type.DataType), Column.Type.Size);
  }
}

void TOraDataSet::InternalOpen() { FetchPortion(); }

bool TOraDataSet::InternalFetchMore() { return FCursor && FetchPortion(); }

void TOraDataSet::InternalRefresh() {
  ClearRows();
  Prepare();
  Run(true);
  // The new rows go into the fields of the first opening, so a different number of columns is
  // refused before any row is appended.
  if (static_cast<Integer>(FCursor->Columns().size()) != FieldDefs().Count())
    RaiseOraError(this, EOraError("the statement gives other columns now; close and open the data set"));
  FetchPortion();
}

void TOraDataSet::InternalClose() { FCursor.reset(); }

void TOraDataSet::CheckLocalUpdate() const {
  if (!FLocalUpdate)
    DatabaseError("Cannot modify the data set: it writes nothing to the server and LocalUpdate is off", this);
}

void TOraDataSet::InternalPost(bool) { CheckLocalUpdate(); }

void TOraDataSet::InternalDelete() { CheckLocalUpdate(); }

void TOraDataSet::DoAfterOpen() {
  DoAfterExecute(true);
  TDataSet::DoAfterOpen();
}

void TOraDataSet::DoAfterRefresh() { DoAfterExecute(true); }

void TOraDataSet::DoAfterFetch() {
  if (AfterFetch) AfterFetch(this);
}

void TOraDataSet::DoAfterExecute(bool Result) {
  if (AfterExecute) AfterExecute(this, Result);
}

void TOraDataSet::SqlChanged() {
  String Text = FSQL.Text();
  // A change event that leaves the text the same keeps the command and an open data set as they
  // are.
  if (Text == FSqlText) return;
  UnPrepare();
  FSqlText = Text;
  FMacros.Parse(Text);
  // Binds are sought in the text as written, before macros are expanded; Prepare adds a parameter
  // for any other the command reports.
  FParams.Rebuild(FindSqlBinds(Text));
}

void TOraDataSet::MacrosChanged() { UnPrepare(); }

void TOraDataSet::SessionDisconnecting() {
  UnPrepare();
  // Cursors held by parameters read through the connection too, so they are let go before the
  // session frees it.
  for (Integer I = 0; I < FParams.Count(); ++I) FParams[I]->SetCursor(nullptr);
}
