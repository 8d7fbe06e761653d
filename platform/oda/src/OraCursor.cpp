/*
 * Walks the rows of a prepared SQLite statement, one step ahead of its caller. The constructor
 * steps onto the first row; Fetch copies the current row out and only then advances. FHasRow tells
 * whether the statement stands on a row, so values have to be read before Advance.
 */
#include "oda/OraCursor.h"

#include "SqliteStatement.h"
#include "oda/OraTokenizer.h"

TOraCursor::TOraCursor(std::shared_ptr<TSqliteStatement> Statement) : FStatement(std::move(Statement)) {
  // The first row is read now, so untyped columns take its value types.
  FHasRow = FStatement->Step();
  FColumns.reserve(size_t(FStatement->ColumnCount()));
  for (Integer I = 0; I < FStatement->ColumnCount(); ++I) {
    TOraTypeInfo Type = FStatement->DeclaredType(I);
    if (Type.DataType == TOraDataType::Unknown)
      Type = FHasRow ? FStatement->StoredType(I) : TOraTypeInfo{TOraDataType::String, 0};
    FColumns.push_back({FStatement->ColumnName(I), Type});
  }
}

TOraCursor::~TOraCursor() = default;

Integer TOraCursor::FindColumn(const String& Name) const {
  String Upper = SqlUpperName(Name);
  for (size_t I = 0; I < FColumns.size(); ++I)
    if (FColumns[I].Name == Upper) return Integer(I);
  return -1;
}

void TOraCursor::ReadColumn(Integer Column, Variant& Value) const {
  Value = FStatement->Column(Column, FColumns[size_t(Column)].Type);
}

bool TOraCursor::ReadText(Integer Column, std::string_view& Text) const {
  return FColumns[size_t(Column)].Type.IsText() && FStatement->StoredText(Column, Text);
}

void TOraCursor::Advance() {
  // SQLite starts a finished statement over on the next step, so the end is remembered and not
  // stepped past.
  if (FHasRow) FHasRow = FStatement->Step();
}

bool TOraCursor::Fetch(std::vector<Variant>& Row) {
  if (!FHasRow) return false;
  Row.resize(FColumns.size());
  for (size_t I = 0; I < FColumns.size(); ++I) ReadColumn(Integer(I), Row[I]);
  Advance();
  return true;
}
