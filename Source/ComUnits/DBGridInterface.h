#pragma once
// What forms and the dialog library see of a data grid: the interface
// IDBGrid, the base class of grid adapters and a form's list of adapters.
// The dialog library calls IDBGrid's methods by their position, so their
// order below is part of the contract: do not reorder or insert.
#include "Vorteline/Vorteline.h"
#include "rtl/Classes.h"
#include "rtl/Events.h"
#include "rtl/Interfaces.h"
#include "vcl/DBGrids.h"

class IDBGrid;

// Answers True when it drew the cell itself.
using TDBGridDrawCellEvent = TEvent<bool(TCustomGrid* Grid, TCanvas* Canvas, TField* Field,
                                         const TRect& Rect, TGridDrawState State)>;
using TDBGridCellClickEvent = TEvent<void(TCustomGrid* Grid, TField* Field)>;
// Fired before the grid's data set or data source changes.
using TDBGridDataSetChangeEvent = TEvent<void(IDBGrid* Grid, TDataSet* NewDataSet)>;
using TDBGridDataSourceChangeEvent = TEvent<void(IDBGrid* Grid, TDataSource* NewDataSource)>;

class IDBGrid : public virtual IInterface {
public:
  static constexpr TGUID IID = TGUID::Parse("{45E61263-A5C6-461C-B10A-6C1CF8961E1E}");

  // Columns count from 0; an index outside them fails in the column collection.
  virtual Integer GetColumnCount() = 0;
  virtual String GetColumnTitle(Integer Index) = 0;
  virtual Integer GetColumnWidth(Integer Index) = 0;
  virtual TField* GetColumnField(Integer Index) = 0;
  virtual TDBGridOptions GetOptions() = 0;
  virtual void SetOptions(TDBGridOptions Value) = 0;
  virtual TDBGridDrawCellEvent GetOnDrawCell() = 0;
  virtual void SetOnDrawCell(TDBGridDrawCellEvent Value) = 0;
  virtual TFont* GetFont() = 0;
  virtual TDBGridCellClickEvent GetOnCellClick() = 0;
  virtual void SetOnCellClick(TDBGridCellClickEvent Value) = 0;
  virtual TKeyEvent GetOnKeyDown() = 0;
  virtual void SetOnKeyDown(TKeyEvent Value) = 0;
  virtual TDataSet* GetDataSet() = 0;
  virtual TCustomGrid* GetGrid() = 0;
  virtual String GetCheckFldName() = 0;
  virtual void SetCheckFldName(const String& Value) = 0;
  virtual bool IsCheckFldVisible() = 0;
  virtual bool GetCheckFldValue() = 0;
  virtual bool GetColumnVisible(Integer Index) = 0;
  virtual void SetCheckFldValue(bool Value) = 0;
  // Whole-set marking through the dialog library.
  virtual void CheckAll() = 0;
  virtual void CheckNone() = 0;
  virtual void CheckInvert() = 0;
  // Whole-set marking that the library hands to the caller's two handlers.
  virtual void CheckAllEx(TRCheckEvent OnRun, TRCheckEvent OnBefore) = 0;
  virtual void CheckNoneEx(TRCheckEvent OnRun, TRCheckEvent OnBefore) = 0;
  virtual void CheckInvertEx(TRCheckEvent OnRun, TRCheckEvent OnBefore) = 0;
  virtual TDataSource* GetDataSource() = 0;
  virtual void SetDataSource(TDataSource* Value) = 0;
  virtual void SetDataSet(TDataSet* Value) = 0;
  virtual TWndMethod GetWindowProc() = 0;
  virtual void SetWindowProc(TWndMethod Value) = 0;
  virtual TDBGridDataSetChangeEvent GetOnDataSetChange() = 0;
  virtual void SetOnDataSetChange(TDBGridDataSetChangeEvent Value) = 0;
  virtual TDBGridDataSourceChangeEvent GetOnDataSourceChange() = 0;
  virtual void SetOnDataSourceChange(TDBGridDataSourceChangeEvent Value) = 0;
  virtual void FitLastColumn(Integer MinWidth) = 0;
  // Stretches column Index over the grid's free width.
  virtual void FitColumn(Integer Index, Integer MinWidth) = 0;
  virtual TNotifyEvent GetOnResize() = 0;
  virtual void SetOnResize(TNotifyEvent Value) = 0;

protected:
  ~IDBGrid() = default;
};

// The base of grid adapters. It offers no IDBGrid itself: a form keeps one
// in its adapter list for a kind of grid it has no adapter for.
class TGridInterfaced : public TInterfacedObject {
  RTL_CLASS(TGridInterfaced, TInterfacedObject)
public:
  explicit TGridInterfaced(TCustomGrid* AGrid) {}
};

// A class of adapters: makes an adapter of that class over AGrid.
using TGridInterfacedClass = TGridInterfaced* (*)(TCustomGrid* AGrid);

// The adapter class T: TGridInterfacedClass Class = &GridInterfacedClass<TDBGridIntObj>.
template <class T>
TGridInterfaced* GridInterfacedClass(TCustomGrid* AGrid) {
  return new T(AGrid);
}

// A form's grid adapters; the list owns them.
class TDBIntList : public TObjectList {
  RTL_CLASS(TDBIntList, TObjectList)
public:
  TDBIntList() : TObjectList(true) {}

  Integer Add(TGridInterfaced* Adapter) { return TObjectList::Add(Adapter); }
  // Raises Exception when item Index offers no IDBGrid.
  void GetItem(Integer Index, IPtr<IDBGrid>& Grid) const;
  // The adapter whose grid has Control's window (made when missing); nil
  // when none. Items that offer no IDBGrid are passed over.
  void FindByGrid(TWinControl* Control, IPtr<IDBGrid>& Grid) const;
};
