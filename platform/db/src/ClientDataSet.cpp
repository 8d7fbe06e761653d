/*
 * Opens a closed client data set, clears its rows and derives field definitions from its fkData
 * fields when none are defined yet.
 */
#include "db/ClientDataSet.h"

void TClientDataSet::CreateDataSet() {
  CheckInactive();
  Open();
}

void TClientDataSet::EmptyDataSet() { ClearRows(); }

void TClientDataSet::InternalInitFieldDefs() {
  if (FieldDefs().Count() > 0) return;
  for (Integer I = 0; I < Fields().Count(); ++I) {
    TField* F = Fields()[I];
    if (F->FieldKind() == fkData) FieldDefs().Add(F->FieldName(), F->DataType(), F->Size(), F->Required());
  }
}
