/*
 * Reads the parameter lists of schema routines and runs routines whose body is SQL.
 * ExecuteSqlRoutine presets the outputs, then prepares, binds and steps the statements of the body
 * in turn; the last one goes to TakeResults, which fills the outcome with a cursor, a function's
 * value or the output parameters. Inputs and Outcome.Outputs are indexed like Routine.Params.
 */
#include "oda/OraRoutines.h"

#include "SqliteStatementCache.h"
#include "oda/OraError.h"
#include "oda/OraTokenizer.h"

String TOraRoutine::QualifiedName() const {
  return Schema + "." + (Package.empty() ? String() : Package + ".") + Name;
}

std::vector<TOraRoutineParam> ParseOraParamList(const String& Declaration) {
  std::vector<TOraRoutineParam> Params;
  TSqlTokens Tokens = TokenizeSql(Declaration);
  size_t I = 0;
  auto Fail = [&](const String& What) -> void {
    throw EOraError("parameter list \"" + Declaration + "\": " + What);
  };
  while (I < Tokens.size()) {
    TOraRoutineParam Param;
    if (Tokens[I].Kind != TSqlTokenKind::Identifier) Fail("a parameter name expected");
    Param.Name = SqlUpperName(Tokens[I++].Text);
    if (I < Tokens.size() && Tokens[I].Is("IN")) {
      ++I;
      if (I < Tokens.size() && Tokens[I].Is("OUT")) {
        Param.Direction = TOraParamDirection::InputOutput;
        ++I;
      }
    } else if (I < Tokens.size() && Tokens[I].Is("OUT")) {
      Param.Direction = TOraParamDirection::Output;
      ++I;
    }
    String Type;
    int Depth = 0;
    // Only a comma outside parentheses ends the type. In "NUMBER(10,2), B DATE" the first comma is
    // met at depth 1 and stays in the type, the second at depth 0 ends it.
    for (; I < Tokens.size() && (Depth > 0 || !Tokens[I].Is(",")); ++I) {
      if (Tokens[I].Is("(")) ++Depth;
      if (Tokens[I].Is(")")) --Depth;
      if (!Type.empty() && Tokens[I].SpaceBefore) Type += ' ';
      Type += Tokens[I].Text;
    }
    Param.Type = OraTypeFromDeclaration(Type);
    if (Param.Type.DataType == TOraDataType::Unknown)
      Fail("the type \"" + Type + "\" of " + Param.Name + " is not known");
    if (Param.Type.DataType == TOraDataType::Cursor)
      Fail("cursor parameters are not supported; return the cursor from a function");
    Params.push_back(Param);
    if (I < Tokens.size()) ++I;
  }
  return Params;
}

namespace {

Integer FindParam(const TOraRoutine& Routine, const String& Name) {
  for (size_t I = 0; I < Routine.Params.size(); ++I)
    if (Routine.Params[I].Name == Name) return Integer(I);
  return -1;
}

void BindRoutineParams(TSqliteStatement& Statement, const TOraRoutine& Routine,
                       const std::vector<Variant>& Inputs) {
  // SQLite counts the parameters of a statement from 1, while Routine.Params and Inputs count from
  // 0.
  for (Integer I = 1; I <= Statement.ParamCount(); ++I) {
    const String& Name = Statement.ParamName(I);
    Integer Param = FindParam(Routine, Name);
    if (Param < 0) throw EOraError(":" + Name + " is not a parameter");
    // An output-only parameter enters the body as null, whatever the caller passed for it.
    bool OutOnly = Routine.Params[size_t(Param)].Direction == TOraParamDirection::Output;
    Statement.Bind(I, OutOnly ? Null() : Inputs[size_t(Param)]);
  }
}

// The last statement of the body gives the results.
void TakeResults(TSqliteStatementPtr Last, const TOraRoutine& Routine,
                 TOraCallOutcome& Outcome) {
  bool HasOutputs = false;
  for (const TOraRoutineParam& Param : Routine.Params)
    HasOutputs |= Param.Direction != TOraParamDirection::Input;
  // With nothing to give back, the statement is stepped to its end for its effects alone.
  if (!Routine.IsFunction && !HasOutputs) {
    while (Last->Step()) {
    }
    return;
  }
  if (Last->ColumnCount() == 0)
    throw EOraError("the body must end with a SELECT of its results");
  // This has to come before the Step below: TOraCursor steps onto the first row itself, and a row
  // stepped over here would be lost to its reader.
  if (Routine.ReturnsCursor()) {
    Outcome.Cursor = std::make_shared<TOraCursor>(std::move(Last));
    return;
  }
  bool Row = Last->Step();
  if (Routine.IsFunction) {
    // A function whose SELECT finds no row returns null.
    Outcome.Result = Row ? Last->Column(0, Routine.ResultType) : Null();
    return;
  }
  // Outputs are matched to the columns by name, not by position. Without a row, or without a
  // column of that name, an output keeps its preset: null, or the passed value for an IN OUT
  // parameter.
  for (size_t P = 0; P < Routine.Params.size() && Row; ++P) {
    if (Routine.Params[P].Direction == TOraParamDirection::Input) continue;
    for (Integer C = 0; C < Last->ColumnCount(); ++C)
      if (Last->ColumnName(C) == Routine.Params[P].Name)
        Outcome.Outputs[P] = Last->Column(C, Routine.Params[P].Type);
  }
}

}  // namespace

TOraCallOutcome ExecuteSqlRoutine(TSqliteStatementCache& Statements, const TOraRoutine& Routine,
                                  const std::vector<Variant>& Inputs) {
  if (Inputs.size() != Routine.Params.size())
    throw EOraError(Routine.QualifiedName() + ": wrong number of arguments");
  TOraCallOutcome Outcome;
  Outcome.Result = Null();
  Outcome.Outputs.resize(Routine.Params.size());
  for (size_t P = 0; P < Routine.Params.size(); ++P)
    Outcome.Outputs[P] = Routine.Params[P].Direction == TOraParamDirection::InputOutput ? Inputs[P] : Null();
  try {
    // Rest holds what follows the statement prepared last, and an empty statement marks the end of
    // the body. As each statement is prepared before the one ahead of it runs, it cannot name a
    // table which that one creates.
    std::string_view Rest = Routine.Body;
    TSqliteStatementPtr Current = Statements.Prepare(Rest, &Rest);
    while (!Current->Empty()) {
      // Preparing the next statement first tells whether this one is the last.
      TSqliteStatementPtr Next = Statements.Prepare(Rest, &Rest);
      BindRoutineParams(*Current, Routine, Inputs);
      if (Next->Empty()) {
        TakeResults(std::move(Current), Routine, Outcome);
        break;
      }
      while (Current->Step()) {
      }
      Current = std::move(Next);
    }
  } catch (const EOraError& E) {
    // The routine's name goes in front, so the message tells which body failed.
    throw EOraError(Routine.QualifiedName() + ": " + E.Message());
  }
  return Outcome;
}
