/*
 * Presents one TDBGrid through IDBGrid, mostly by forwarding each call to the grid. The data
 * source and data set seen at construction are remembered and answer when the grid itself has
 * none. The constructor puts NewWindowProc in front of the grid's window procedure; it passes each
 * message on and, around a scroll, runs the two events that hide and show the grid's child
 * controls. Drawing and click handlers reach the grid through hooks that are installed when its
 * own slots are empty. Marking of all rows is left to the dialog library, while the single-record
 * check value is read and written here.
 */
#include "uTDBGridInterface_IMPL.h"

#include "rtl/Strings.h"
#include "uCheckField.h"
#include "uVortelineInt.h"
#include "vcl/UIHost.h"

namespace {

// The check field name the dialog library marks, whatever the adapter's own.
const char* const LibraryCheckField = "RCHECK";

// Runs in the constructor's initializer list, so a wrong grid raises before the window procedure
// is touched. A nil grid fails the cast as well and raises the same error.
TDBGrid* AsDBGrid(TCustomGrid* Grid) {
  auto* Result = dynamic_cast<TDBGrid*>(Grid);
  if (!Result) throw EInvalidCast("Invalid class typecast");
  return Result;
}

}  // namespace

TDBGridIntObj::TDBGridIntObj(TCustomGrid* AGrid) : TGridInterfaced(AGrid), FGrid(AsDBGrid(AGrid)) {
  if (TDataSource* Source = FGrid->DataSource()) {
    // These copies are what GetDataSource and GetDataSet fall back on once the grid has lost its
    // source.
    FDataSource = Source;
    if (Source->DataSet()) FDataSet = Source->DataSet();
  }
  FOnBeforeScroll = MakeEvent<&TDBGridIntObj::HideChildControls>(this);
  FOnAfterScroll = MakeEvent<&TDBGridIntObj::ShowChildControls>(this);
  // The old procedure has to be read before it is replaced, since NewWindowProc hands every
  // message on to it.
  FOldWndMethod = FGrid->WindowProc();
  FGrid->SetWindowProc(MakeEvent<&TDBGridIntObj::NewWindowProc>(this));
}

TDBGridIntObj::~TDBGridIntObj() {
  FGrid->SetWindowProc(FOldWndMethod);
  // The grid may outlive its adapter: it must not call back into it.
  if (FGrid->OnDrawColumnCell() == MakeEvent<&TDBGridIntObj::DrawColumnCell>(this))
    FGrid->SetOnDrawColumnCell(nullptr);
  if (FGrid->OnCellClick() == MakeEvent<&TDBGridIntObj::CellClick>(this))
    FGrid->SetOnCellClick(nullptr);
}

bool TDBGridIntObj::GetInterface(const TGUID& IntfID, void** Obj) {
  return GetInterfaceOf<IDBGrid>(this, IntfID, Obj) || TGridInterfaced::GetInterface(IntfID, Obj);
}

Integer TDBGridIntObj::_AddRef() { return ++FAdapterRefCount; }

Integer TDBGridIntObj::_Release() {
  // The count starts at 1 for the list, so balanced use ends at 1 again: GetIntf takes it to 2,
  // and the release of that reference back to 1.
  --FAdapterRefCount;
  // Someone released a reference it never took; the list still frees the adapter.
  if (FAdapterRefCount == 0)
    ShowMessage(FGrid->Name() + "_Release: RefCount=" + IntToStr(FAdapterRefCount));
  return FAdapterRefCount;
}

// --- Columns --------------------------------------------------------------------

Integer TDBGridIntObj::GetColumnCount() { return FGrid->Columns()->Count(); }

String TDBGridIntObj::GetColumnTitle(Integer Index) {
  return FGrid->Columns()->Items(Index)->Title()->Caption();
}

Integer TDBGridIntObj::GetColumnWidth(Integer Index) {
  return FGrid->Columns()->Items(Index)->Width();
}

bool TDBGridIntObj::GetColumnVisible(Integer Index) {
  return FGrid->Columns()->Items(Index)->Visible();
}

TField* TDBGridIntObj::GetColumnField(Integer Index) {
  TDataSet* DataSet = GetDataSet();
  if (!DataSet) return nullptr;
  TColumn* Column = FGrid->Columns()->Items(Index);
  return DataSet->Active() ? Column->Field() : DataSet->FindField(Column->FieldName());
}

// A grid without columns gives index -1, which FitColumn ignores.
void TDBGridIntObj::FitLastColumn(Integer MinWidth) { FitColumn(GetColumnCount() - 1, MinWidth); }

// With three columns, the other two 100 and 150 wide, an indicator of 12 and a client width of
// 500, Others is 262 and Free is 500 - (262 + 3 + 1) = 234.
void TDBGridIntObj::FitColumn(Integer Index, Integer MinWidth) {
  const Integer Count = GetColumnCount();
  if (Index < 0 || Index >= Count) return;
  Integer Others = 0;
  for (Integer I = 0; I < Count; ++I)
    if (I != Index) Others += GetColumnWidth(I);
  // With dgIndicator on, grid column 0 is the indicator strip, which is not part of Columns and
  // has to be added separately.
  if (FGrid->Options().Contains(dgIndicator)) Others += FGrid->ColWidths(0);
  // One pixel of grid line per column, and one more.
  const Integer Free = FGrid->ClientWidth() - (Others + Count + 1);
  // Both limits apply: a MinWidth of 0 still leaves the column unchanged when Free is 15, because
  // MinFitWidth is 20.
  if (Free >= MinWidth && Free >= MinFitWidth) FGrid->Columns()->Items(Index)->SetWidth(Free);
}

// --- The grid's own properties and handlers ----------------------------------

TDBGridOptions TDBGridIntObj::GetOptions() { return FGrid->Options(); }
void TDBGridIntObj::SetOptions(TDBGridOptions Value) { FGrid->SetOptions(Value); }
TFont* TDBGridIntObj::GetFont() { return &FGrid->Font(); }
TCustomGrid* TDBGridIntObj::GetGrid() { return FGrid; }
TKeyEvent TDBGridIntObj::GetOnKeyDown() { return FGrid->OnKeyDown(); }
void TDBGridIntObj::SetOnKeyDown(TKeyEvent Value) { FGrid->SetOnKeyDown(Value); }
TNotifyEvent TDBGridIntObj::GetOnResize() { return FGrid->OnResize(); }
void TDBGridIntObj::SetOnResize(TNotifyEvent Value) { FGrid->SetOnResize(Value); }
TWndMethod TDBGridIntObj::GetWindowProc() { return FGrid->WindowProc(); }
void TDBGridIntObj::SetWindowProc(TWndMethod Value) { FGrid->SetWindowProc(Value); }

// --- Drawing and clicking ------------------------------------------------------

void TDBGridIntObj::SetOnDrawCell(TDBGridDrawCellEvent Value) {
  FOnDrawCell = Value;
  if (!FGrid->OnDrawColumnCell())
    FGrid->SetOnDrawColumnCell(MakeEvent<&TDBGridIntObj::DrawColumnCell>(this));
}

void TDBGridIntObj::DrawColumnCell(TObject* Sender, const TRect& Rect, Integer DataCol,
                                   TColumn* Column, TGridDrawState State) {
  if (!FOnDrawCell) return;
  // False from the handler means it left the cell undrawn, and the grid's standard drawing takes
  // over.
  if (!FOnDrawCell(FGrid, FGrid->Canvas(), Column->Field(), Rect, State))
    FGrid->DefaultDrawColumnCell(Rect, DataCol, Column, State);
}

void TDBGridIntObj::SetOnCellClick(TDBGridCellClickEvent Value) {
  // A later call finds the hook already in the grid's slot and just swaps the handler CellClick
  // forwards to.
  FOnCellClick = Value;
  if (!FGrid->OnCellClick()) FGrid->SetOnCellClick(MakeEvent<&TDBGridIntObj::CellClick>(this));
}

void TDBGridIntObj::CellClick(TColumn* Column) {
  if (FOnCellClick) FOnCellClick(FGrid, Column->Field());
}

// --- Data source and data set ----------------------------------------------------

TDataSet* TDBGridIntObj::GetDataSet() {
  // A data source that has no data set counts like a missing one, so the remembered data set
  // answers in both cases.
  TDataSource* Source = FGrid->DataSource();
  return Source && Source->DataSet() ? Source->DataSet() : FDataSet;
}

TDataSource* TDBGridIntObj::GetDataSource() {
  return FGrid->DataSource() ? FGrid->DataSource() : FDataSource;
}

void TDBGridIntObj::SetDataSource(TDataSource* Value) {
  // The event comes before the change, so its handler still finds the old source in the grid.
  if (FOnDataSourceChange && Value != FGrid->DataSource()) FOnDataSourceChange(this, Value);
  // The grid is switched before SetDataSet runs. With nil, SetDataSet then finds no source and
  // clears just FDataSet; in the other order it would take the data set away from the old source.
  FGrid->SetDataSource(Value);
  SetDataSet(Value ? Value->DataSet() : nullptr);
}

void TDBGridIntObj::SetDataSet(TDataSet* Value) {
  if (FOnDataSetChange && Value != FDataSet) FOnDataSetChange(this, Value);
  FDataSet = Value;
  if (TDataSource* Source = FGrid->DataSource()) Source->SetDataSet(Value);
}

// --- Check field -----------------------------------------------------------------

bool TDBGridIntObj::IsCheckFldVisible() {
  TDataSet* DataSet = GetDataSet();
  // FindField gives nil for a missing field, so the answer is False here, where GetCheckFldValue
  // would raise.
  TField* Field = DataSet ? DataSet->FindField(FCheckFldName) : nullptr;
  return Field && Field->Visible();
}

bool TDBGridIntObj::GetCheckFldValue() {
  TDataSet* DataSet = GetDataSet();
  return DataSet && ::GetCheckFldValue(DataSet->FieldByName(FCheckFldName));
}

void TDBGridIntObj::SetCheckFldValue(bool Value) {
  TDataSet* DataSet = GetDataSet();
  if (!DataSet) return;
  // Looked up before Edit, so a missing field raises while the record is still untouched.
  TField* Field = DataSet->FieldByName(FCheckFldName);
  // A record already in edit or insert state stays open after the change, and posting it remains
  // with whoever started the edit.
  const bool StartEdit = DataSet->State() != dsEdit && DataSet->State() != dsInsert;
  if (StartEdit) DataSet->Edit();
  ::SetCheckFldValue(Field, Value);
  if (StartEdit) DataSet->Post();
}

void TDBGridIntObj::RunCheck(Byte Mode) { RunSelectGrid(this, Mode, LibraryCheckField, true); }

void TDBGridIntObj::RunCheckEx(Byte Mode, TRCheckEvent OnRun, TRCheckEvent OnBefore) {
  RunMySelect(FDataSet, Mode, OnRun, OnBefore, LibraryCheckField, true);
}

void TDBGridIntObj::CheckAllEx(TRCheckEvent OnRun, TRCheckEvent OnBefore) {
  RunCheckEx(CheckAllMode, OnRun, OnBefore);
}

void TDBGridIntObj::CheckNoneEx(TRCheckEvent OnRun, TRCheckEvent OnBefore) {
  RunCheckEx(CheckNoneMode, OnRun, OnBefore);
}

void TDBGridIntObj::CheckInvertEx(TRCheckEvent OnRun, TRCheckEvent OnBefore) {
  RunCheckEx(CheckInvertMode, OnRun, OnBefore);
}

// --- Scrolling ------------------------------------------------------------------

void TDBGridIntObj::NewWindowProc(TMessage& Message) {
  Assert(FOldWndMethod.Assigned(), "DBGridIntObj.NewWindowProc: FOldWndMethod = nil!!!");
  // SB_ENDSCROLL merely reports that scrolling has stopped, so it does not make the children
  // flicker once more.
  const bool Scroll =
      (Message.Msg == WM_HSCROLL || Message.Msg == WM_VSCROLL) && Message.WParam != SB_ENDSCROLL;
  if (Scroll && FOnBeforeScroll) FOnBeforeScroll(this);
  FOldWndMethod(Message);
  if (Scroll && FOnAfterScroll) FOnAfterScroll(this);
}

void TDBGridIntObj::HideChildControls(TObject* Sender) {
  // Controls that are invisible already are not recorded, so ShowChildControls does not reveal
  // something that was hidden for another reason.
  for (Integer I = 0; I < FGrid->ControlCount(); ++I) {
    TControl* Control = FGrid->Controls(I);
    if (!Control->Visible()) continue;
    Control->SetVisible(false);
    FHiddenControls.push_back(Control);
  }
}

void TDBGridIntObj::ShowChildControls(TObject* Sender) {
  for (TControl* Control : FHiddenControls) Control->SetVisible(true);
  // Emptied so that the next scroll does not bring back controls that have been hidden on purpose
  // since.
  FHiddenControls.clear();
}
