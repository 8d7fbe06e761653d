#pragma once
// An in-memory data set: its fields are defined in code (FieldDefs, or
// persistent fields) and its rows are the ones appended to it. The rows
// live while it is open; opening it (Open or CreateDataSet) gives an empty
// data set.
#include "db/DataSet.h"

class TClientDataSet : public TDataSet {
  RTL_CLASS(TClientDataSet, TDataSet)
public:
  explicit TClientDataSet(TComponent* AOwner) : TDataSet(AOwner) {}

  // Opens the closed data set, empty. Raises EDatabaseError when it is open.
  void CreateDataSet();
  // Drops every row of the open data set (a pending edit too).
  void EmptyDataSet();

  // Rows in the order of these fields ("A;B;C"), kept while the data set is
  // closed and created again.
  const String& IndexFieldNames() const { return SortFieldNames(); }
  void SetIndexFieldNames(const String& Value) { SetSortFieldNames(Value); }

protected:
  // With no definitions, the persistent data fields give them.
  void InternalInitFieldDefs() override;
  // The rows are its own: they stay as they are.
  void InternalRefresh() override {}
};
