// Oracle SQL as the module sends it: every text is tokenized, and tokens
// joined back must tokenize the same; every text is either prepared as one
// statement the driver takes whole, with the bind variables the layer
// reports, or refused with the layer's own error.
#include <cstdint>

#include "FuzzDatabase.h"
#include "oda/OraError.h"
#include "oda/OraTokenizer.h"

namespace {

bool SameTokens(const TSqlTokens& A, const TSqlTokens& B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (A[I].Kind != B[I].Kind || A[I].Text != B[I].Text) return false;
  return true;
}

void CheckTokens(const String& Sql) {
  TSqlTokens Tokens;
  try {
    Tokens = TokenizeSql(Sql);
  } catch (const EOraError& E) {
    FuzzCheck(!E.Message().empty(), "a refused text is named");
    return;
  }
  const String Joined = JoinSqlTokens(Tokens);
  FuzzCheck(SameTokens(TokenizeSql(Joined), Tokens), "joined tokens tokenize the same", Joined);
}

void CheckPrepared(const String& Sql) {
  std::unique_ptr<TOraCommand> Command;
  try {
    Command = FuzzConnection().Prepare(Sql);
  } catch (const EOraError& E) {
    FuzzCheck(!E.Message().empty(), "a refused statement is named");
    return;
  }
  if (Command->IsPLSQL()) return;
  const auto Shape = DriverShape(Command->DriverSql());
  FuzzCheck(Shape.has_value(), "a prepared statement prepares", Command->DriverSql());
  FuzzCheck(static_cast<size_t>(Shape->Params) == Command->Params().size(),
            "the bind variables are those the driver sees", Command->DriverSql());
  FuzzCheck(!Command->IsSelect() || Shape->ReadOnly, "a SELECT only reads", Command->DriverSql());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, size_t Size) {
  const String Sql(reinterpret_cast<const char*>(Data), Size);
  CheckTokens(Sql);
  CheckPrepared(Sql);
  return 0;
}
