// The data-set filter language: a text either parses and binds to the
// fields of a small table, or is refused with EDatabaseError. A filter that
// binds never lets a row pass together with its negation, and one joined
// with itself by AND or OR lets the same rows pass. The input is also taken
// as a value the grid dialogs filter for: their conditions hold for a row
// holding exactly that value.
#include <cstdint>

#include "DbTestSupport.h"
#include "FuzzCheck.h"
#include "db/DatabaseError.h"
#include "db/FilterExpr.h"
#include "oda/OraTokenizer.h"
#include "rtl/DateTime.h"

namespace {

TClientDataSet& Clients() {
  static auto Table = MakeTable("Clients",
                                {{"ID", ftInteger},
                                 {"NAME", ftString, 40},
                                 {"RCHECK", ftFixedChar, 1},
                                 {"ID_GROUP", ftFloat},
                                 {"ACTIVE", ftBoolean},
                                 {"CREATED", ftDate},
                                 {"STAMP", ftDateTime}},
                                {{1, "apple", "+", 12.0, true, VarFromDateTime(EncodeDate(2024, 1, 10)),
                                  VarFromDateTime(EncodeDate(2024, 1, 10) + 0.5)},
                                 {2, "O'Neil", "-", 7.5, false, Null(), Null()},
                                 {3, "Берёза", "+", Null(), Null(), VarFromDateTime(EncodeDate(1899, 12, 30)),
                                  VarFromDateTime(-1.25)},
                                 {-4, Null(), Null(), -0.0, true, VarFromDateTime(EncodeDate(9999, 12, 31)),
                                  VarFromDateTime(EncodeDate(2000, 2, 29))}});
  return *Table;
}

// Parsed and bound to Table, or nil when refused.
std::unique_ptr<TFilterExpr> BoundFilter(const String& Text, TDataSet& Table) {
  try {
    auto Expr = std::make_unique<TFilterExpr>(Text);
    Expr->Bind([&](const String& Name) { return Table.FindField(Name); });
    return Expr;
  } catch (const EDatabaseError& E) {
    FuzzCheck(!E.Message().empty(), "a refused filter is named");
    return nullptr;
  }
}

// Which rows pass, one bit each.
unsigned PassingRows(const TFilterExpr& Expr, TDataSet& Table, TFilterOptions Options) {
  unsigned Rows = 0, Bit = 1;
  for (Table.First(); !Table.Eof(); Table.Next(), Bit <<= 1)
    if (Expr.Matches(Options)) Rows |= Bit;
  return Rows;
}

void CheckFilter(const String& Text) {
  TDataSet& Table = Clients();
  const auto Expr = BoundFilter(Text, Table);
  if (!Expr || Expr->IsEmpty()) return;
  const auto Negated = BoundFilter("NOT (" + Text + ")", Table);
  const auto Both = BoundFilter("(" + Text + ") AND (" + Text + ")", Table);
  const auto Either = BoundFilter("(" + Text + ")OR(" + Text + ")", Table);
  FuzzCheck(Negated && Both && Either, "a filter that binds binds in brackets", Text);
  for (TFilterOptions Options : {0u, unsigned(foCaseInsensitive)}) {
    const unsigned Rows = PassingRows(*Expr, Table, Options);
    FuzzCheck((Rows & PassingRows(*Negated, Table, Options)) == 0, "no row passes with its negation", Text);
    FuzzCheck(PassingRows(*Both, Table, Options) == Rows, "F AND F passes the rows of F", Text);
    FuzzCheck(PassingRows(*Either, Table, Options) == Rows, "F OR F passes the rows of F", Text);
  }
}

// The grid dialogs' conditions on a text field holding Value.
void CheckValue(const String& Value) {
  static auto Probe = MakeTable("Probe", {{"NAME", ftString}}, {{"x"}});
  Probe->Edit();
  Probe->FieldByName("NAME")->SetAsString(Value);
  Probe->Post();
  if (Probe->FieldByName("NAME")->AsString() != Value) return;
  for (const String& Condition : {"NAME = " + SqlStringLiteral(Value), "NAME LIKE " + SqlStringLiteral("%" + Value + "%")}) {
    const auto Expr = BoundFilter(Condition, *Probe);
    FuzzCheck(Expr != nullptr, "a grid condition parses", Condition);
    for (TFilterOptions Options : {0u, unsigned(foCaseInsensitive)})
      FuzzCheck(PassingRows(*Expr, *Probe, Options) == 1, "a grid condition keeps its row", Condition);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, size_t Size) {
  const String Text(reinterpret_cast<const char*>(Data), Size);
  CheckFilter(Text);
  CheckValue(Text);
  return 0;
}
