/*
 * Shows a dataset's fields as grid columns, with drawing, clicking and scrolling. Columns are
 * either default ones, rebuilt from the visible fields when the data source or its active state
 * changes, or ones added explicitly, which rebuilding leaves alone. A column stores a field name
 * and finds its field through the grid's data source on each call, so it survives a change of
 * dataset. Vertical scrolling moves the dataset's current record, horizontal scrolling the
 * selected column.
 */
#include "vcl/DBGrids.h"

#include "rtl/Strings.h"

void TCustomGrid::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // Compared before the base class stores the new size; a move alone does not fire OnResize.
  const bool Resized = AWidth != Width() || AHeight != Height();
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (Resized && FOnResize) FOnResize(this);
}

TCustomDBGrid* TColumn::Grid() const {
  auto* Columns = dynamic_cast<TDBGridColumns*>(Collection());
  return Columns ? Columns->Grid() : nullptr;
}

TField* TColumn::Field() const {
  TCustomDBGrid* Owner = Grid();
  TDataSet* DataSet = Owner && Owner->DataSource() ? Owner->DataSource()->DataSet() : nullptr;
  // Null when the column is outside a grid, has no field name or has no dataset to search, so
  // callers must test the result.
  return DataSet && !FFieldName.empty() ? DataSet->FindField(FFieldName) : nullptr;
}

TDBGridColumns::TDBGridColumns(TCustomDBGrid& Grid)
    : TCollection(&CollectionItemClass<TColumn>), FGrid(Grid) {}

TColumn* TDBGridColumns::Add() {
  // The first column added explicitly discards the whole default set and ends automatic
  // rebuilding.
  if (FDefault) {
    Clear();
    FDefault = false;
  }
  return static_cast<TColumn*>(TCollection::Add());
}

void TDBGridColumns::RebuildDefault() {
  Clear();
  TDataSource* Source = FGrid.DataSource();
  TDataSet* DataSet = Source ? Source->DataSet() : nullptr;
  // The old columns are already gone here, so a closed or missing dataset leaves the grid with
  // none.
  if (!DataSet || !DataSet->Active()) return;
  for (Integer I = 0; I < DataSet->Fields().Count(); ++I) {
    TField* Field = DataSet->Fields()[I];
    if (!Field->Visible()) continue;
    // Calls the base Add on purpose: this class's own would see FDefault set, clear the columns
    // built so far and turn rebuilding off.
    auto* Column = static_cast<TColumn*>(TCollection::Add());
    Column->SetFieldName(Field->FieldName());
    Column->Title()->SetCaption(Field->DisplayLabel());
  }
}

// Keeps default columns in step with the fields.
class TCustomDBGrid::TGridDataLink : public TDataLink {
public:
  explicit TGridDataLink(TCustomDBGrid& Grid) : FGrid(Grid) {}

protected:
  void ActiveChanged() override {
    if (FGrid.FColumns.Default()) FGrid.FColumns.RebuildDefault();
  }

private:
  TCustomDBGrid& FGrid;
};

TCustomDBGrid::TCustomDBGrid(TComponent* AOwner)
    : TCustomGrid(AOwner), FDataLink(std::make_unique<TGridDataLink>(*this)), FColumns(*this) {
  SetColor(clWindow);
}

// Defined here, where TGridDataLink is complete, because the unique_ptr has to delete it.
TCustomDBGrid::~TCustomDBGrid() = default;

TDataSource* TCustomDBGrid::DataSource() const { return FDataLink->DataSource(); }

void TCustomDBGrid::SetDataSource(TDataSource* Value) {
  FDataLink->SetDataSource(Value);
  if (FColumns.Default()) FColumns.RebuildDefault();
}

void TCustomDBGrid::SetSelectedIndex(Integer Value) {
  // An index out of range is ignored and the selection stays, so scrolling stops at the first and
  // last column.
  if (Value >= 0 && Value < FColumns.Count()) FSelectedIndex = Value;
}

TField* TCustomDBGrid::SelectedField() const {
  // Checked again because the columns may have shrunk since the index was set.
  if (FSelectedIndex >= FColumns.Count()) return nullptr;
  return FColumns.Items(FSelectedIndex)->Field();
}

Integer TCustomDBGrid::ColWidths(Integer Index) const {
  // The indicator takes index 0 and shifts the data columns by one: with three columns, valid
  // indexes run from 0 to 3 and index 3 is data column 2.
  const Integer Indicator = FOptions.Contains(dgIndicator) ? 1 : 0;
  if (Index < 0 || Index >= FColumns.Count() + Indicator)
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
  return Index < Indicator ? IndicatorWidth : FColumns.Items(Index - Indicator)->Width();
}

void TCustomDBGrid::PaintCell(const TRect& Rect, Integer DataCol, TGridDrawState State) {
  TColumn* Column = FColumns.Items(DataCol);
  // Default drawing comes first, so the handler paints over it.
  if (FDefaultDrawing) DefaultDrawColumnCell(Rect, DataCol, Column, State);
  if (FOnDrawColumnCell) FOnDrawColumnCell(this, Rect, DataCol, Column, State);
}

void TCustomDBGrid::DefaultDrawColumnCell(const TRect& Rect, Integer DataCol, TColumn* Column,
                                          TGridDrawState State) {
  const bool Selected = State.Contains(gdSelected);
  Canvas()->Brush().SetColor(Selected ? clHighlight : Color());
  Canvas()->Font().SetColor(Selected ? clHighlightText : Font().Color());
  Canvas()->FillRect(Rect);
  // The background is filled in any case; a column without a field just gets no text.
  if (TField* Field = Column ? Column->Field() : nullptr)
    Canvas()->TextOut(Rect.Left + 2, Rect.Top + 2, Field->DisplayText());
}

void TCustomDBGrid::ClickCell(Integer DataCol) {
  TColumn* Column = FColumns.Items(DataCol);
  // Selected before the event, so the handler already sees the new SelectedIndex.
  SetSelectedIndex(DataCol);
  if (FOnCellClick) FOnCellClick(Column);
}

void TCustomDBGrid::WndProc(TMessage& Message) {
  if (Message.Msg != WM_VSCROLL && Message.Msg != WM_HSCROLL)
    return TCustomGrid::WndProc(Message);
  // The left and right codes have the same values as up and down, so one test serves both
  // directions. Other codes give 0, which moves nothing.
  const Integer Step = Message.WParam == SB_LINEDOWN ? 1 : Message.WParam == SB_LINEUP ? -1 : 0;
  if (Message.Msg == WM_HSCROLL) return SetSelectedIndex(FSelectedIndex + Step);
  if (!FDataLink->Active()) return;
  if (Message.WParam == SB_TOP) return FDataLink->DataSet()->First();
  if (Message.WParam == SB_BOTTOM) return FDataLink->DataSet()->Last();
  if (Step) FDataLink->DataSet()->MoveBy(Step);
}
