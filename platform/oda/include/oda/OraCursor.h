#pragma once
// The rows of a query or of a cursor a routine returned, read one by one.
// The column types are known once the cursor exists: declared types where
// the column comes straight from a table or view, otherwise the type of the
// first row's value (text when there is none). A cursor must not outlive
// the connection it came from.
//
// The cursor is always one row ahead of its reader: Advance steps the
// statement at once, so the statement is done as soon as its last row was
// read.
#include <memory>
#include <vector>

#include "db/SourceRows.h"
#include "oda/OraTypes.h"

class TSqliteStatement;

class TOraCursor : public TSourceRows {
public:
  explicit TOraCursor(std::shared_ptr<TSqliteStatement> Statement);
  ~TOraCursor() override;
  TOraCursor(const TOraCursor&) = delete;
  TOraCursor& operator=(const TOraCursor&) = delete;

  const std::vector<TOraColumn>& Columns() const { return FColumns; }
  // Index of the column of that name (letter case ignored), or -1.
  Integer FindColumn(const String& Name) const;

  // The current row, its values in the columns' types.
  Integer ColumnCount() const override { return static_cast<Integer>(FColumns.size()); }
  bool HasRow() const override { return FHasRow; }
  void ReadColumn(Integer Column, Variant& Value) const override;
  // A text column's text as the driver holds it.
  bool ReadText(Integer Column, std::string_view& Text) const override;
  void Advance() override;

  // The next row into Row: false, and Row untouched, when there is none.
  bool Fetch(std::vector<Variant>& Row);

private:
  std::shared_ptr<TSqliteStatement> FStatement;
  std::vector<TOraColumn> FColumns;
  bool FHasRow = false;
};
