#pragma once
// Data sets: rows with fields, a current row, editing, filters, bookmarks,
// master-detail and the notifications that data sources pass to controls.
//
// Rows come from a row source (a descendant such as a query or the client
// data set): Open asks it for its column definitions and its rows through
// the protected interface below, keeps every row in memory and presents the
// rows that pass the filter and the master link ("visible rows"), in source
// order or in the order a descendant sets. Edits are kept in the data set's
// own rows; a source that writes them elsewhere overrides InternalPost and
// InternalDelete, and one that does not leaves them local.
//
// When events fire (handlers may raise; an exception from a Before* event
// stops the operation before anything changed):
//
//   Open      BeforeOpen, the rows are read, AfterOpen, AfterScroll
//   Close     BeforeClose (a pending edit is dropped), AfterClose
//   First, Last
//             BeforeScroll, AfterScroll, always
//   Next, Prior, MoveBy, RecNo
//             BeforeScroll, AfterScroll, unless the call cannot move (Next
//             at Eof, Prior at Bof, MoveBy(0), RecNo out of range or equal);
//             Next from the last row sets Eof and still fires both
//   Locate, GotoBookmark
//             BeforeScroll, AfterScroll when the row is found
//   Filter, Filtered, FilterOptions changed on an open data set, or the
//   master row changed (detail data sets)
//             BeforeScroll, the rows are filtered again, the first visible
//             row becomes current, AfterScroll; setting the value it already
//             has does nothing
//   Insert, Append
//             BeforeScroll, AfterScroll (the new row becomes current)
//   Post      BeforePost, the row is written, AfterPost
//   Cancel    of an insert: BeforeScroll, AfterScroll; of an edit: none
//   Delete    BeforeDelete, BeforeScroll, the row goes, AfterScroll
//   OnCalcFields
//             for a row whose calculated fields are read (or filtered on)
//             for the first time since it was read or posted, and after
//             each write of a data field while editing
//
// Every operation that moves, searches, filters or reads the rows again
// first posts a pending edit (or drops it when nothing was written), with
// the events of Post or Cancel. Refresh and Lookup fire no events of their
// own; reading properties fires none.
//
// Data links hear: ActiveChanged on Open and Close; DataSetScrolled when the
// current row moves; RecordChanged when a field of it is written;
// EditingChanged when editing begins or ends; DataSetChanged when the rows
// were read or filtered again, or rows were posted or deleted. While
// controls are disabled only master links (detail data sets) hear anything;
// EnableControls then sends one DataSetChanged (ActiveChanged when the data
// set opened or closed meanwhile).
#include <memory>
#include <vector>

#include "db/Fields.h"
#include "db/FilterExpr.h"
#include "db/SourceRows.h"

class TDataSource;
class TDataLink;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields };

using TDataSetNotifyEvent = TEvent<void(TDataSet* DataSet)>;

enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

// A row to come back to; empty means none. Twelve bytes: the row's identity
// (64 bits) and then, as the third 32-bit word, the record number it had
// when the bookmark was taken, both little-endian.
using TBookmark = std::vector<Byte>;

class TDataSet : public TComponent {
  RTL_CLASS(TDataSet, TComponent)
public:
  explicit TDataSet(TComponent* AOwner);
  // Closes without events. Persistent fields stay with their owners.
  ~TDataSet() override;

  bool Active() const { return FState != dsInactive; }
  void SetActive(bool Value) { Value ? Open() : Close(); }
  void Open();
  void Close();
  TDataSetState State() const { return FState; }
  // Reads the rows again and stays on the same record number where there
  // still is one.
  void Refresh();

  TFields& Fields() { return FFields; }
  const TFields& Fields() const { return FFields; }
  TFieldDefs& FieldDefs() { return FFieldDefs; }
  const TFieldDefs& FieldDefs() const { return FFieldDefs; }
  // A closed data set has FieldDefs describe its columns, as far as its
  // source tells them without delivering rows (InternalDescribeFieldDefs);
  // an open one's already do.
  void UpdateFieldDefs();
  TField* FindField(const String& Name) const { return FFields.FindField(Name); }
  // Raises EDatabaseError "<Name>: Field 'X' not found".
  TField* FieldByName(const String& Name) const { return FFields.FieldByName(Name); }

  // Navigation raises EDatabaseError on a closed data set.
  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  // Answers the distance moved.
  Integer MoveBy(Integer Distance);
  bool Bof() const { return FBof; }
  bool Eof() const { return FEof; }
  // 1-based position among the visible rows; 0 when there is no current
  // row (closed, empty, or a new row is being inserted).
  Integer RecNo() const;
  void SetRecNo(Integer Value);
  // Visible rows read so far; 0 when closed.
  Integer RecordCount() const { return Active() ? static_cast<Integer>(FView.size()) : 0; }
  bool IsEmpty() const { return RecordCount() == 0; }

  // Edit on a data set without rows inserts.
  void Edit();
  void Insert();
  void Append();
  // Raises for an empty required data field; stays in the edit state when
  // anything raises.
  void Post();
  void Cancel();
  void Delete();
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }

  // Empty when there is no current row.
  TBookmark GetBookmark() const;
  // The row still exists and is visible.
  bool BookmarkValid(const TBookmark& Bookmark) const;
  // Raises EDatabaseError "<Name>: Record not found" for an invalid one.
  void GotoBookmark(const TBookmark& Bookmark);

  // KeyFields names one field or several separated by ";" (then KeyValues
  // is an array of as many values). A text field matches the key's text
  // (loCaseInsensitive, loPartialKey: the field's text begins with it);
  // other fields match the key converted to their kind; Null matches Null.
  // Only visible rows are searched, from the first.
  bool Locate(const String& KeyFields, const Variant& KeyValues, TLocateOptions Options);
  // The value of ResultFields (an array for several) on the first visible
  // row that matches exactly, or Null. The current row does not move.
  Variant Lookup(const String& KeyFields, const Variant& KeyValues, const String& ResultFields);

  // The text is kept exactly as set. A malformed text raises EDatabaseError
  // naming it and keeps the previous one; names are resolved when the
  // filter is applied (at Open, or at once on a filtered open data set).
  const String& Filter() const { return FFilterText; }
  void SetFilter(const String& Value);
  bool Filtered() const { return FFiltered; }
  void SetFiltered(bool Value);
  TFilterOptions FilterOptions() const { return FFilterOptions; }
  void SetFilterOptions(TFilterOptions Value);

  // Calls nest; events still fire while controls are disabled.
  void DisableControls() { ++FDisableCount; }
  void EnableControls();
  bool ControlsDisabled() const { return FDisableCount > 0; }

  // A detail data set shows the rows whose DetailFields equal the
  // MasterFields of the master's current row ("A;B"; DetailFields empty
  // means the same names). No rows while the master is closed or empty.
  TDataSource* MasterSource() const;
  void SetMasterSource(TDataSource* Value);
  const String& MasterFields() const { return FMasterFields; }
  void SetMasterFields(const String& Value);
  const String& DetailFields() const { return FDetailFields; }
  void SetDetailFields(const String& Value);
  // The data sets whose master source shows this one.
  std::vector<TDataSet*> DetailDataSets() const;

  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeScroll, AfterScroll;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeDelete;
  TDataSetNotifyEvent OnCalcFields;

protected:
  // --- the row source -----------------------------------------------------
  // Open calls InternalInitFieldDefs to have FieldDefs describe the columns
  // of the rows; then the data set makes a field per definition (when it has
  // no persistent fields) or joins each persistent data field to the
  // definition of its name (a column without a field is dropped; a field
  // without a column raises); then InternalOpen delivers rows with
  // AppendSourceRow. A source that delivers in portions delivers the next
  // one in InternalFetchMore, called when a move needs rows past the last
  // one, and answers false when no more will come.
  virtual void InternalInitFieldDefs() {}
  // FieldDefs describe the columns without rows being delivered; by default
  // as InternalInitFieldDefs does.
  virtual void InternalDescribeFieldDefs() { InternalInitFieldDefs(); }
  virtual void InternalOpen() {}
  virtual bool InternalFetchMore() { return false; }
  // Delivers the rows anew; by default drops them and calls InternalOpen.
  virtual void InternalRefresh();
  // After the rows were dropped.
  virtual void InternalClose() {}
  // While the row is still being edited (fields read the new values): a
  // source that writes changes elsewhere does so here, or raises to refuse.
  virtual void InternalPost(bool Inserting) {}
  // While the row to delete is current.
  virtual void InternalDelete() {}
  // The master's current row changed: by default the rows are filtered
  // again (see the table above).
  virtual void MasterChanged();

  // One row, a value per FieldDefs entry in order, converted to the kinds
  // of the fields; only inside InternalOpen, InternalFetchMore and
  // InternalRefresh.
  void AppendSourceRow(const std::vector<Variant>& Values);
  // Up to Max rows of Source, a column per FieldDefs entry, the same way;
  // false when Source ran out of rows first.
  bool AppendSourceRows(TSourceRows& Source, Integer Max);
  // Drops every row (open data sets only); the current row is lost.
  void ClearRows();

  // Rows in the order of the fields named ("A;B"; empty: source order);
  // equal keys keep source order, Null first. An open data set re-sorts and
  // keeps its current row.
  const String& SortFieldNames() const { return FSortFieldNames; }
  void SetSortFieldNames(const String& Names);

  void CheckActive() const;
  void CheckInactive() const;

  // Event firing, for descendants that add to it.
  virtual void DoBeforeOpen() { Fire(BeforeOpen); }
  virtual void DoAfterOpen() { Fire(AfterOpen); }
  virtual void DoBeforeClose() { Fire(BeforeClose); }
  virtual void DoAfterClose() { Fire(AfterClose); }
  virtual void DoBeforeScroll() { Fire(BeforeScroll); }
  virtual void DoAfterScroll() { Fire(AfterScroll); }
  virtual void DoBeforePost() { Fire(BeforePost); }
  virtual void DoAfterPost() { Fire(AfterPost); }
  virtual void DoBeforeDelete() { Fire(BeforeDelete); }
  virtual void DoOnCalcFields() { Fire(OnCalcFields); }
  // After Refresh has read the rows again.
  virtual void DoAfterRefresh() {}
  // After a further portion from InternalFetchMore has joined the visible
  // rows (RecordCount counts it).
  virtual void DoAfterFetch() {}

private:
  friend class TField;
  friend class TDataSource;
  class TMasterLink;
  struct TRow;
  class TRowBlocks;
  struct TRowFree {
    void operator()(TRow* Row) const noexcept;
  };
  class TRowScope;
  enum class TLinkEvent { ActiveChanged, DataSetChanged, Scrolled, RecordChanged, EditingChanged };

  void Fire(const TDataSetNotifyEvent& Event) {
    if (Event) Event(this);
  }

  // Where field reads and calculations look: a stored row, or loose values
  // (the edit buffer); neither when there is no current row.
  struct TRowValues {
    TRow* Row = nullptr;
    Variant* Loose = nullptr;
  };

  // Fields. A value read is one the fields use at once: a text in it is
  // read where it lies in the row and lives no longer.
  Variant FieldData(const TField& Field);
  void SetFieldData(TField& Field, Variant&& Value);
  void FieldDestroyed(TField* Field);
  void BindFields();
  void ReleaseFields();
  std::vector<TField*> FieldList(const String& Names) const;

  // Rows and the visible view of them.
  // What field reads see now.
  TRowValues CurrentValues();
  // Into a stored row, long texts go to the row blocks.
  void StoreValue(TRowValues Values, Integer Slot, Variant&& Value);
  void CalculateFields(TRowValues Values);
  TRow* MakeRow();
  // Posted rows share a long text with the same among the last this many
  // of its field.
  static constexpr size_t RecentTexts = 8;
  // Every row goes, and the memory they had with them.
  void DropRows();
  void EnsureCalculated(TRow& Row);
  bool Passes(TRow& Row);
  bool RowMatches(TRow& Row, const std::vector<TField*>& Fields, const std::vector<Variant>& Keys,
                  TLocateOptions Options);
  Integer FindVisible(const std::vector<TField*>& Fields, const std::vector<Variant>& Keys,
                      TLocateOptions Options);
  static int CompareSlot(const TRow& A, const TRow& B, Integer Slot);
  bool RowLess(const TRow* A, const TRow* B) const;
  auto RowOrder() const {
    return [this](const TRow* A, const TRow* B) { return RowLess(A, B); };
  }
  void ReadMasterKeys();
  void BuildView();
  // Puts a posted row where it belongs among the visible rows (Index: where
  // it is now, -1 when it is new); answers its place, -1 when hidden. A new
  // row out of the index's order goes at the end until SettleOrder.
  Integer PlaceRow(TRow* Row, Integer Index);
  // Sorts the rows posted out of order and merges them into the others.
  void SettleOrder() const;
  void Renumber(size_t From);
  void FetchMore();
  void FetchAll();
  bool HasVisible(size_t Index);
  // The first visible row becomes current, without events.
  void PositionFirst();
  std::vector<Integer> SortSlots(const String& Names) const;
  Integer ViewIndexOf(Int64 RowId) const;

  // Operations shared by the public ones.
  void CloseDataSet(bool WithEvents);
  // What every move and search needs first: the data set open, a pending
  // edit posted or dropped, the rows in their order.
  void ReadyToMove();
  void CheckBrowseMode();
  void CheckCanModify() const;
  void CheckEditing() const;
  void ApplyFilterChange();
  void StartInsert(bool AtEnd);
  void GoTo(Integer Index);
  void BindFilter(TFilterExpr& Expr);
  // MutedOnly: only the links that were muted while controls were disabled.
  void NotifyLinks(TLinkEvent Event, Integer Distance = 0, TField* Field = nullptr, bool MutedOnly = false);

  TDataSetState FState = dsInactive;
  TFields FFields{this};
  TFieldDefs FFieldDefs;
  bool FDefaultFields = false;
  bool FHasCalcFields = false;
  std::vector<Integer> FColumnSlots;  // per definition: the field slot, -1 when dropped

  std::unique_ptr<TRowBlocks> FRowBlocks;  // the memory of the rows, until they all go
  std::vector<std::unique_ptr<TRow, TRowFree>> FRows;  // source order
  // The visible rows in presentation order, but for the last FUnplaced:
  // rows posted out of the index's order since, put in place (the current
  // row followed) by SettleOrder when an order or a position is next needed.
  mutable std::vector<TRow*> FView;
  mutable size_t FUnplaced = 0;
  mutable Integer FCurrent = -1;  // index in FView
  bool FBof = true, FEof = true;
  Int64 FNextRowId = 1;
  bool FLoadingRows = false;
  bool FCanFetch = false;

  std::vector<Variant> FBuffer;  // the row being edited or inserted
  TRow* FEditRow = nullptr;
  size_t FInsertAt = 0;          // source position of a row being inserted
  bool FModified = false;
  TRowValues FScan;  // a row being calculated or tested
  bool FReadOnly = false;

  String FFilterText;
  std::unique_ptr<TFilterExpr> FFilterExpr;
  bool FFiltered = false;
  TFilterOptions FFilterOptions = 0;

  String FSortFieldNames;
  std::vector<Integer> FSortSlots;

  std::unique_ptr<TMasterLink> FMasterLink;
  String FMasterFields, FDetailFields;
  bool FMasterBlocksAll = false;
  std::vector<Variant> FMasterKeys;
  std::vector<Integer> FDetailSlots;

  Integer FDisableCount = 0;
  bool FActiveChangedWhileDisabled = false;
  std::vector<TDataSource*> FDataSources;
};

// Keeps a data set's controls still while it lives, however the scope ends.
class TDataSetControlsDisabled {
public:
  explicit TDataSetControlsDisabled(TDataSet* DataSet) : FDataSet(DataSet) {
    DataSet->DisableControls();
  }
  ~TDataSetControlsDisabled() { FDataSet->EnableControls(); }
  TDataSetControlsDisabled(const TDataSetControlsDisabled&) = delete;
  TDataSetControlsDisabled& operator=(const TDataSetControlsDisabled&) = delete;

private:
  TDataSet* FDataSet;
};
