#pragma once
// Data grids: columns over the fields of a data source's data set. Nothing
// is painted; a cell drawn (by PaintCell, as a repaint would) lands on the
// grid's recording canvas. Scroll messages through the window procedure
// move the data set (vertical: a line, or to the top or bottom) or the
// selected column (horizontal: a line).
#include <memory>

#include "db/DataSource.h"
#include "vcl/Controls.h"

enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateItem>;

class TCustomGrid : public TWinControl {
  RTL_CLASS(TCustomGrid, TWinControl)
public:
  using TWinControl::TWinControl;

  TCanvas* Canvas() { return &FCanvas; }
  // A change of size fires OnResize.
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  const TNotifyEvent& OnResize() const { return FOnResize; }
  void SetOnResize(TNotifyEvent Value) { FOnResize = Value; }

private:
  TCanvas FCanvas;
  TNotifyEvent FOnResize;
};

class TCustomDBGrid;

class TColumnTitle : public TPersistent {
  RTL_CLASS(TColumnTitle, TPersistent)
public:
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }

private:
  String FCaption;
};

class TColumn : public TCollectionItem {
  RTL_CLASS(TColumn, TCollectionItem)
public:
  explicit TColumn(TCollection* Collection) : TCollectionItem(Collection) {}

  TCustomDBGrid* Grid() const;
  TColumnTitle* Title() { return &FTitle; }
  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& Value) { FFieldName = Value; }
  // The grid's data set's field of that name; nil when there is none.
  TField* Field() const;
  Integer Width() const { return FWidth; }
  void SetWidth(Integer Value) { FWidth = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }

private:
  TColumnTitle FTitle;
  String FFieldName;
  Integer FWidth = 64;
  bool FVisible = true;
};

// A grid's columns. Until columns are added in code the grid shows one
// column per visible field, made anew whenever the data set opens.
class TDBGridColumns : public TCollection {
  RTL_CLASS(TDBGridColumns, TCollection)
public:
  explicit TDBGridColumns(TCustomDBGrid& Grid);
  ~TDBGridColumns() override { Clear(); }

  TCustomDBGrid* Grid() const { return &FGrid; }
  TColumn* Add();
  TColumn* Items(Integer Index) const { return static_cast<TColumn*>(TCollection::Items(Index)); }
  // Whether the columns follow the fields.
  bool Default() const { return FDefault; }
  // Default columns for the data set's visible fields.
  void RebuildDefault();

private:
  TCustomDBGrid& FGrid;
  bool FDefault = true;
};

enum TDBGridOption {
  dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines,
  dgTabs, dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit, dgMultiSelect
};
using TDBGridOptions = TSet<TDBGridOption>;

using TDrawColumnCellEvent = TEvent<void(TObject* Sender, const TRect& Rect, Integer DataCol,
                                         TColumn* Column, TGridDrawState State)>;
using TDBGridClickEvent = TEvent<void(TColumn* Column)>;

class TCustomDBGrid : public TCustomGrid {
  RTL_PUBLISHED_CLASS(
      TCustomDBGrid, TCustomGrid,
      ObjectProperty<&TCustomDBGrid::DataSource, &TCustomDBGrid::SetDataSource>("DataSource"))
public:
  explicit TCustomDBGrid(TComponent* AOwner);
  ~TCustomDBGrid() override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  TDBGridColumns* Columns() { return &FColumns; }
  TDBGridOptions Options() const { return FOptions; }
  void SetOptions(TDBGridOptions Value) { FOptions = Value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  // False leaves every cell to OnDrawColumnCell.
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool Value) { FDefaultDrawing = Value; }

  // The column with the cell cursor, and its field (nil when none).
  Integer SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(Integer Value);
  TField* SelectedField() const;
  // Cell column widths: with the row indicator column 0 is the indicator,
  // the data columns follow. A bad index raises EListError.
  Integer ColWidths(Integer Index) const;

  // Draws the current record's cell of data column DataCol in Rect: the
  // default drawing when DefaultDrawing is on, then OnDrawColumnCell.
  void PaintCell(const TRect& Rect, Integer DataCol, TGridDrawState State);
  // The cell's background and its field's text, selected cells highlighted.
  void DefaultDrawColumnCell(const TRect& Rect, Integer DataCol, TColumn* Column,
                             TGridDrawState State);
  // The user clicks a cell of data column DataCol: it becomes the selected
  // column and OnCellClick fires.
  void ClickCell(Integer DataCol);

  const TDrawColumnCellEvent& OnDrawColumnCell() const { return FOnDrawColumnCell; }
  void SetOnDrawColumnCell(TDrawColumnCellEvent Value) { FOnDrawColumnCell = Value; }
  const TDBGridClickEvent& OnCellClick() const { return FOnCellClick; }
  void SetOnCellClick(TDBGridClickEvent Value) { FOnCellClick = Value; }

  static constexpr Integer IndicatorWidth = 11;

protected:
  void WndProc(TMessage& Message) override;

private:
  class TGridDataLink;
  friend class TGridDataLink;

  std::unique_ptr<TGridDataLink> FDataLink;
  TDBGridColumns FColumns;
  TDBGridOptions FOptions{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines,
                          dgRowLines, dgTabs, dgConfirmDelete, dgCancelOnExit};
  bool FReadOnly = false;
  bool FDefaultDrawing = true;
  Integer FSelectedIndex = 0;
  TDrawColumnCellEvent FOnDrawColumnCell;
  TDBGridClickEvent FOnCellClick;
};

class TDBGrid : public TCustomDBGrid {
  RTL_CLASS(TDBGrid, TCustomDBGrid)
public:
  using TCustomDBGrid::TCustomDBGrid;
};

// The grids of the third-party grid package; no form shows one, they are
// known by class only.
class TwwCustomDBGrid : public TCustomDBGrid {
  RTL_CLASS(TwwCustomDBGrid, TCustomDBGrid)
public:
  using TCustomDBGrid::TCustomDBGrid;
};

class TwwDBGrid : public TwwCustomDBGrid {
  RTL_CLASS(TwwDBGrid, TwwCustomDBGrid)
public:
  using TwwCustomDBGrid::TwwCustomDBGrid;
};
