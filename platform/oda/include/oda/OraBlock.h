#pragma once
// The anonymous PL/SQL blocks the module sends:
//   begin OWNER.PACK.PROC(:A, :B); end;
//   begin :RESULT := OWNER.PACK.FUNC(:X); end;
//   begin :RESULT := PACK.VARIABLE; end;
//   begin null; end;
// A block is a sequence of such statements; arguments are bind variables or
// literals (text, numbers, NULL). Anything else raises EOraError naming it.
#include <optional>

#include "oda/OraTokenizer.h"
#include "rtl/Variant.h"

struct TOraBlockArgument {
  String Bind;     // upper-case bind name, or empty for a literal
  Variant Literal;  // the literal's value ('' is NULL, as in Oracle)
};

struct TOraBlockCall {
  String Target;   // upper-case bind name of ":X := ...", or empty
  String Routine;  // the called name, upper case, as written ("KMR.PACK.PROC")
  bool HasArgumentList = false;
  std::vector<TOraBlockArgument> Arguments;
};

struct TOraBlock {
  std::vector<TOraBlockCall> Calls;  // "null;" adds none
  TStringArray Params;               // bind names in order of first appearance
};

// The text begins with BEGIN or DECLARE.
bool IsPLSQLBlock(const TSqlTokens& Tokens);
TOraBlock ParseOraBlock(const TSqlTokens& Tokens);
