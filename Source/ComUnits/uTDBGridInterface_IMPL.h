#pragma once
// The grid adapter of a standard data grid (TDBGrid). It also hooks the
// grid's window procedure so that controls placed on the grid hide while
// the grid scrolls and come back once the scroll has been handled.
#include <vector>

#include "DBGridInterface.h"

class TDBGridIntObj : public TGridInterfaced, public IDBGrid {
  RTL_CLASS(TDBGridIntObj, TGridInterfaced)
public:
  // AGrid must be a TDBGrid (or descendant), else EInvalidCast and nothing
  // is hooked. The adapter starts with one reference, its list's.
  explicit TDBGridIntObj(TCustomGrid* AGrid);
  // Gives the grid back its window procedure. Every reference taken through
  // IDBGrid must be released by then.
  ~TDBGridIntObj() override;

  // The adapter as IDBGrid, one more reference.
  IPtr<IDBGrid> GetIntf() { return this; }

  // The adapter counts its own references and is never freed by a release:
  // its list frees it.
  Integer _AddRef() override;
  Integer _Release() override;

  Integer GetColumnCount() override;
  String GetColumnTitle(Integer Index) override;
  Integer GetColumnWidth(Integer Index) override;
  // nil without a data set; a closed data set's field of the column's field name.
  TField* GetColumnField(Integer Index) override;
  TDBGridOptions GetOptions() override;
  void SetOptions(TDBGridOptions Value) override;
  TDBGridDrawCellEvent GetOnDrawCell() override { return FOnDrawCell; }
  // Takes over the grid's cell drawing only when the grid has no handler of its own.
  void SetOnDrawCell(TDBGridDrawCellEvent Value) override;
  TFont* GetFont() override;
  TDBGridCellClickEvent GetOnCellClick() override { return FOnCellClick; }
  // Takes over the grid's cell clicks only when the grid has no handler of its own.
  void SetOnCellClick(TDBGridCellClickEvent Value) override;
  TKeyEvent GetOnKeyDown() override;
  void SetOnKeyDown(TKeyEvent Value) override;
  // The grid's data source's data set, else the one the adapter remembers.
  TDataSet* GetDataSet() override;
  TCustomGrid* GetGrid() override;
  String GetCheckFldName() override { return FCheckFldName; }
  void SetCheckFldName(const String& Value) override { FCheckFldName = Value; }
  bool IsCheckFldVisible() override;
  // A data set without the check field raises its "field not found" error.
  bool GetCheckFldValue() override;
  bool GetColumnVisible(Integer Index) override;
  // Edits and posts the current record unless it is being edited already.
  void SetCheckFldValue(bool Value) override;
  void CheckAll() override { RunCheck(CheckAllMode); }
  void CheckNone() override { RunCheck(CheckNoneMode); }
  void CheckInvert() override { RunCheck(CheckInvertMode); }
  void CheckAllEx(TRCheckEvent OnRun, TRCheckEvent OnBefore) override;
  void CheckNoneEx(TRCheckEvent OnRun, TRCheckEvent OnBefore) override;
  void CheckInvertEx(TRCheckEvent OnRun, TRCheckEvent OnBefore) override;
  // The grid's data source, else the one it had when the adapter was made.
  TDataSource* GetDataSource() override;
  void SetDataSource(TDataSource* Value) override;
  void SetDataSet(TDataSet* Value) override;
  TWndMethod GetWindowProc() override;
  void SetWindowProc(TWndMethod Value) override;
  TDBGridDataSetChangeEvent GetOnDataSetChange() override { return FOnDataSetChange; }
  void SetOnDataSetChange(TDBGridDataSetChangeEvent Value) override { FOnDataSetChange = Value; }
  TDBGridDataSourceChangeEvent GetOnDataSourceChange() override { return FOnDataSourceChange; }
  void SetOnDataSourceChange(TDBGridDataSourceChangeEvent Value) override {
    FOnDataSourceChange = Value;
  }
  void FitLastColumn(Integer MinWidth) override;
  // Column Index gets the grid's width left over by the other columns, the
  // indicator and the grid lines, when that is at least MinWidth and at
  // least MinFitWidth; a bad Index changes nothing.
  void FitColumn(Integer Index, Integer MinWidth) override;
  TNotifyEvent GetOnResize() override;
  void SetOnResize(TNotifyEvent Value) override;

  static constexpr Integer MinFitWidth = 20;

protected:
  bool GetInterface(const TGUID& IntfID, void** Obj) override;

private:
  // Operation codes of the dialog library's whole-set marking.
  static constexpr Byte CheckAllMode = 0;
  static constexpr Byte CheckNoneMode = 1;
  static constexpr Byte CheckInvertMode = 3;

  void RunCheck(Byte Mode);
  void RunCheckEx(Byte Mode, TRCheckEvent OnRun, TRCheckEvent OnBefore);

  void NewWindowProc(TMessage& Message);
  void DrawColumnCell(TObject* Sender, const TRect& Rect, Integer DataCol, TColumn* Column,
                      TGridDrawState State);
  void CellClick(TColumn* Column);
  void HideChildControls(TObject* Sender);
  void ShowChildControls(TObject* Sender);

  Integer FAdapterRefCount = 1;
  TDBGrid* FGrid;
  String FCheckFldName;
  TDBGridDrawCellEvent FOnDrawCell;
  TDBGridCellClickEvent FOnCellClick;
  TWndMethod FOldWndMethod;
  TNotifyEvent FOnBeforeScroll;
  TNotifyEvent FOnAfterScroll;
  TDBGridDataSetChangeEvent FOnDataSetChange;
  TDBGridDataSourceChangeEvent FOnDataSourceChange;
  // Not owned: the grid's children hidden during a scroll.
  std::vector<TControl*> FHiddenControls;
  TDataSet* FDataSet = nullptr;
  TDataSource* FDataSource = nullptr;
};
