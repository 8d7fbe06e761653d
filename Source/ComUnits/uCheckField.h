#pragma once
// The check field of a data set (normally the string column "RCHECK"),
// through which a grid shows the rows the operator ticked; the ticks
// themselves are rows of the server's marks table, stored one at a time.
// Filter guards narrow a query to its ticked rows while reports run and
// put the operator's filter back afterwards.
//
// Check field values by field kind:
//   string "+" / "-", integer and float 1 / 0, Boolean True / False;
//   a field of any other kind is never ticked and cannot be.
#include "db/DataSet.h"
#include "oda/OraQuery.h"
#include "rtl/Object.h"
#include "rtl/Types.h"

class TIniFile;

// Whether the current row is ticked (a float must hold exactly 1).
bool GetCheckFldValue(const TField* Field);
// Ticks or unticks the current row: nothing when it already is so;
// otherwise the field is written (and posted unless the data set was being
// edited) and, while StoreSelect is on, the mark is stored on the server.
// When the server refuses, the field gets its previous value back.
void SetCheckFldValue(TField* Field, bool Value);
// The same with the StoreSelect setting given, for code that reads the
// settings file itself rather than through this module's settings.
void SetCheckFldValue(TField* Field, bool Value, bool StoreSelect);
// The filter condition that keeps the ticked rows ("RCHECK='+'",
// "RCHECK=1"); empty for a field of another kind.
String CheckCondition(const TField* Field);
// Filter AND Condition (Filter bracketed when it holds an OR of its own), or
// Condition alone when Filter is blank.
String AddFilter(const String& Filter, const String& Condition);

// [COM_SETTINGS] StoreSelect of "Settings.ini", on by default.
bool GetStoreSelect();
// The same from the settings file Ini (nil: the default).
bool ReadStoreSelect(const TIniFile* Ini);
// DataSet is an Oracle query whose rows can be marked on the server: it
// has the field ROWID_QUERY and the macro GUID_SERVICE.
bool CanStoreSelect(const TDataSet* DataSet);
// Stores (Mark) or drops the server mark of DataSet's current row through
// TEMP_SELECT_PACK of the query's schema. A data set that cannot be marked
// is left alone. A server error is shown in a message box; the answer is
// False then, True otherwise.
bool Set_ORDER_LINES_REPORT(TDataSet* DataSet, bool Mark);

// Saves a query's filter, narrows it by Condition, and restores it. Freeing
// the guard restores the filter unless it was restored already, the guard
// never changed it, or someone else changed it since.
class TDSFiltrate : public TObject {
  RTL_CLASS(TDSFiltrate, TObject)
public:
  explicit TDSFiltrate(TOraQuery* ADataset);
  ~TDSFiltrate() override;
  TDSFiltrate(const TDSFiltrate&) = delete;
  TDSFiltrate& operator=(const TDSFiltrate&) = delete;

  TOraQuery* Dataset() const { return FDataset; }
  // What Apply adds; empty for a plain guard.
  const String& Condition() const { return FCondition; }
  bool Restored() const { return FRestored; }

  // Takes the query's filter and filtered flag as the ones to restore.
  void StoreOriginal();
  // The guard left another filter than the original (letter case aside).
  bool IsChanged() const;
  // The query's filter is no longer the one the guard last left.
  bool IsChangedOutside() const;
  // Adds Condition to the query's filter.
  void Apply();
  // Puts the original filter text and filtered flag back.
  void Restore();

protected:
  virtual void DoApply();

  TOraQuery* FDataset;
  String FOrigFilter;
  bool FOrigFiltered = false;
  String FLastFilter;
  bool FLastFiltered = false;
  bool FRestored = false;
  String FCondition;
};

// A guard that keeps the ticked rows of CheckField's query.
class TRcheckFiltrate : public TDSFiltrate {
  RTL_CLASS(TRcheckFiltrate, TDSFiltrate)
public:
  TRcheckFiltrate(TOraQuery* ADataset, TField* ARcheckField);

  TField* CheckField() const { return FCheckField; }

protected:
  // Adds nothing when the original filter keeps the ticked rows already.
  void DoApply() override;

private:
  TField* FCheckField;
};
