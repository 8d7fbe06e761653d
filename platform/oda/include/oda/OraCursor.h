#pragma once
// The rows of a query or of a cursor a routine returned, fetched one by
// one. The column types are known once the cursor exists: declared types
// where the column comes straight from a table or view, otherwise the type
// of the first row's value (text when there is none). A cursor must not
// outlive the connection it came from.
#include <memory>
#include <vector>

#include "oda/OraTypes.h"

class TSqliteStatement;

class TOraCursor {
public:
  explicit TOraCursor(std::unique_ptr<TSqliteStatement> Statement);
  ~TOraCursor();
  TOraCursor(const TOraCursor&) = delete;
  TOraCursor& operator=(const TOraCursor&) = delete;

  const std::vector<TOraColumn>& Columns() const { return FColumns; }
  // Index of the column of that name (letter case ignored), or -1.
  Integer FindColumn(const String& Name) const;

  // The next row into Row: false, and Row untouched, when there is none.
  bool Fetch(std::vector<Variant>& Row);

private:
  std::unique_ptr<TSqliteStatement> FStatement;
  std::vector<TOraColumn> FColumns;
  bool FHasRow = false;
};
