// Text macros of the module's queries: whatever text a quoted macro holds,
// it stays one string literal, so the statement keeps the shape of its
// template (the same bind variables and columns, still a SELECT). The first
// byte picks the template and macro, the rest is the macro's text.
#include <cstdint>

#include "FuzzDatabase.h"
#include "oda/OraError.h"
#include "oda/OraMacros.h"
#include "oda/OraTokenizer.h"

namespace {

// The marks query of the clients grid and the members query of a group.
const char* const MarksQuery =
    "SELECT DECODE(x.guid_service, NULL, '-', '+') AS rcheck,\r\nv.*\r\n"
    "FROM   &shema.v_kmrclient v,\r\n&shema.x$order_lines_report x\r\n"
    "WHERE  &guid_service = x.guid_service(+)\r\nAND    &name_query = x.name_query(+)\r\n"
    "AND    v.rowid_query = x.rowid_query(+)\r\n&ORDER &field";
const char* const MembersQuery =
    "SELECT '+' AS rcheck, rowid_query FROM &shema.v_grpclient cl\r\n"
    "WHERE cl.id_group = :ID_GROUP AND cl.name LIKE &pattern AND cl.who = :WHO";

struct TTemplate {
  const char* Sql;
  const char* Macro;  // the one the input fills
};
const TTemplate Templates[] = {
    {MarksQuery, "NAME_QUERY"},
    {MarksQuery, "GUID_SERVICE"},
    {MembersQuery, "PATTERN"},
};

struct TShape {
  TDriverShape Driver;
  std::vector<TOraParamInfo> Params;
};

// The template's statement with Value in its macro, the other macros set
// as the module sets them; nullopt when the layer refuses it.
std::optional<TShape> ShapeWith(const TTemplate& Template, const String& Value) {
  TMacros Macros(nullptr);
  Macros.Parse(Template.Sql);
  Macros.MacroByName("shema")->SetValue("KMR");
  if (TMacro* Order = Macros.FindMacro("ORDER")) Order->SetValue("ORDER BY");
  if (TMacro* Field = Macros.FindMacro("field")) Field->SetValue("ID");
  for (const char* Text : {"GUID_SERVICE", "NAME_QUERY"})
    if (TMacro* Macro = Macros.FindMacro(Text)) Macro->SetAsString("{A1B2C3D4}");
  TMacro* Macro = Macros.MacroByName(Template.Macro);
  Macro->SetAsString(Value);
  FuzzCheck(Macro->AsString() == Value, "a text macro reads back as set");
  const TSqlTokens Literal = TokenizeSql(Macro->SqlText());
  FuzzCheck(Literal.size() == 1 && Literal[0].Kind == TSqlTokenKind::String &&
                SqlStringValue(Literal[0]) == Value,
            "a text macro is one string literal of its text", Macro->SqlText());
  const String Sql = Macros.Expand(Template.Sql);
  try {
    auto Command = FuzzConnection().Prepare(Sql);
    FuzzCheck(Command->IsSelect(), "the statement stays a SELECT", Sql);
    const auto Driver = DriverShape(Command->DriverSql());
    FuzzCheck(Driver.has_value(), "a prepared statement prepares", Command->DriverSql());
    return TShape{*Driver, Command->Params()};
  } catch (const EOraError&) {
    return std::nullopt;
  }
}

bool SameParams(const std::vector<TOraParamInfo>& A, const std::vector<TOraParamInfo>& B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (A[I].Name != B[I].Name) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, size_t Size) {
  const TTemplate& Template = Templates[Size ? Data[0] % std::size(Templates) : 0];
  const String Value = Size ? String(reinterpret_cast<const char*>(Data) + 1, Size - 1) : String();
  static const auto Reference = [] {
    std::vector<TShape> Shapes;
    for (const TTemplate& T : Templates) Shapes.push_back(ShapeWith(T, "x").value());
    return Shapes;
  }();
  const TShape& Expected = Reference[static_cast<size_t>(&Template - Templates)];
  const auto Shape = ShapeWith(Template, Value);
  // The driver reads a text up to a NUL, so a NUL in a literal is refused.
  FuzzCheck(Shape.has_value() || Value.find('\0') != String::npos, "a text macro is accepted", Value);
  if (!Shape) return 0;
  FuzzCheck(Shape->Driver.Params == Expected.Driver.Params && Shape->Driver.Columns == Expected.Driver.Columns &&
                SameParams(Shape->Params, Expected.Params),
            "the statement keeps its template's shape", Value);
  return 0;
}
