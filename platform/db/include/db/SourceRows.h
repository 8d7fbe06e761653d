#pragma once
// The rows a source delivers in bulk (TDataSet::AppendSourceRows): each
// column's value is decoded straight into the data set's row.
#include <string_view>

#include "rtl/Variant.h"

class TSourceRows {
public:
  virtual ~TSourceRows() = default;

  virtual Integer ColumnCount() const = 0;
  // False once every row was read.
  virtual bool HasRow() const = 0;
  // The current row's value of Column into Value, Null on entry, in any
  // variant type: the data set converts it to the kind of its field.
  virtual void ReadColumn(Integer Column, Variant& Value) const = 0;
  // The current row's value of Column when it is a text to take as it is:
  // its bytes, valid until Advance, which the data set copies into its own
  // storage. False: read it with ReadColumn.
  virtual bool ReadText(Integer /*Column*/, std::string_view& /*Text*/) const { return false; }
  // On to the next row.
  virtual void Advance() = 0;
};
