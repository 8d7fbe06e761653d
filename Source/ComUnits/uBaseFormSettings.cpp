/*
 * Keeps the queue of report files per e-mail address, and drives the filter button of a data grid.
 * The queue is a sorted string list whose objects are the file sets, so adding to a known address
 * extends its set. The watcher puts itself into the grid's data-set-change event and from there
 * into AfterOpen and AfterClose of the data set shown, which show or hide the button. The handlers
 * it replaces are saved first and put back by UnhookDataSet and the destructor.
 */
#include "uBaseFormSettings.h"


#include "oda/OraQuery.h"
#include "rtl/Strings.h"
#include "uLongPathFiles.h"
#include "vcl/ImgList.h"

namespace {
TFilesForEMail* Queue = nullptr;

// One file still on disk is enough. An empty list answers false, which is why
// DropAddressesWithoutFiles tests for a blank list first.
bool AnyFileExists(const String& CommaText) {
  TStringList Names;
  Names.SetCommaText(CommaText);
  for (Integer I = 0; I < Names.Count(); ++I)
    if (LongFileExists(Names.Strings(I))) return true;
  return false;
}
}  // namespace

TFilesForEMail::TFilesForEMail() {
  FAddresses.SetSorted(true);
  // Ignoring duplicates works only in a sorted list: adding a known address then answers its
  // present index, and Add finds the file set already there.
  FAddresses.SetDuplicates(dupIgnore);
}

String TFilesForEMail::GetFilesCommaText(Integer Index) const {
  return Files(Index)->GetCommaText();
}

Integer TFilesForEMail::Add(const String& Address, const String& FileName) {
  const Integer Index = FAddresses.Add(Address);
  if (TSDF* Set = Files(Index)) {
    Set->Add(FileName);
  } else {
    FAddresses.SetObjects(Index, new TSDF(FileName));
  }
  return Index;
}

bool TFilesForEMail::Delete(Integer Index) {
  if (Index < 0 || Index >= GetCount()) return false;
  try {
    FAddresses.Delete(Index);
    return true;
  } catch (...) {
    return false;
  }
}

TFilesForEMail* FilesForEMail() { return Queue; }

void DropAddressesWithoutFiles(TFilesForEMail& Queue) {
  Integer I = 0;
  while (I < Queue.GetCount()) {
    const String Files = Queue.GetFilesCommaText(I);
    if (Trim(Files).empty() || AnyFileExists(Files))
      ++I;
    else
      Queue.Delete(I);
  }
}

// --- The grid watcher ----------------------------------------------------------

TDBGridOfQuery::TDBGridOfQuery(TCustomForm* AOwner, IDBGrid* AGrid) {
  Assert(AOwner != nullptr, "constructor TDBGridOfQuery.Create: AOwner = nil");
  Assert(AGrid != nullptr, "constructor TDBGridOfQuery.Create: Grig = nil");
  FOwner = AOwner;
  FGrid = AGrid;
  FButtonOwner = std::make_unique<TComponent>(nullptr);
  CreateButton();
  FOldDataSetChange = FGrid->GetOnDataSetChange();
  FGrid->SetOnDataSetChange(MakeEvent<&TDBGridOfQuery::DataSetChanged>(this));
  DataSetChanged(AGrid, FGrid->GetDataSet());
}

TDBGridOfQuery::~TDBGridOfQuery() {
  // The grid reference is dropped last, since giving the handler back still needs it.
  FGrid->SetOnDataSetChange(FOldDataSetChange);
  UnhookDataSet();
  FButtonOwner.reset();
  FGrid.reset();
}

String TDBGridOfQuery::GetButtonName() const {
  return FGrid->GetGrid()->Name() + "_SQLFilterButton";
}

void TDBGridOfQuery::CreateButton() {
  auto* Button = new TSpeedButton(FButtonOwner.get());
  Button->SetName(GetButtonName());
  Button->SetBounds(0, 0, ButtonSize, ButtonSize);
  Button->SetAnchors({akRight, akBottom});
  Button->SetShowHint(true);
}

TSpeedButton* TDBGridOfQuery::FindButton() const {
  return dynamic_cast<TSpeedButton*>(FButtonOwner->FindComponent(GetButtonName()));
}

TCustomAction* TDBGridOfQuery::FilterAction() const {
  return dynamic_cast<TCustomAction*>(FOwner->FindComponent("pFilter"));
}

bool TDBGridOfQuery::HasSQLFilter() const {
  auto* Query = dynamic_cast<TOraQuery*>(FDataSet);
  // The condition that filters nothing out.
  return Query && !Query->FilterSQL().empty() && Query->FilterSQL() != "((1=1)aNd(1=1))";
}

void TDBGridOfQuery::UpdateButton() {
  if (HasSQLFilter())
    ShowButton();
  else
    HideButton();
}

void TDBGridOfQuery::ShowButton() {
  TSpeedButton* Button = FindButton();
  if (!Button) return;
  TCustomGrid* Grid = FGrid->GetGrid();
  Button->SetParent(Grid);
  TCustomAction* Action = FilterAction();
  String Hint = " \"" + Grid->Hint() + "\"";
  if (Action) Hint += " " + Action->Hint();
  Button->SetHint(Hint);
  if (Action) {
    TCustomImageList* Images = Action->ActionList() ? Action->ActionList()->Images() : nullptr;
    if (Images)
      Images->GetBitmap(Action->ImageIndex(), *Button->Glyph());
    else
      Button->SetCaption("F");
  }
  // A client area of 300 by 200 puts the button at 276, 176; the right and bottom anchors then
  // hold it in the corner when the grid is resized.
  Button->SetBounds(Grid->ClientWidth() - ButtonSize, Grid->ClientHeight() - ButtonSize, ButtonSize,
                    ButtonSize);
  Button->SetOnClick(MakeEvent<&TDBGridOfQuery::ButtonClick>(this));
}

// The button is only detached, not freed, so the next ShowButton can find it again by name.
void TDBGridOfQuery::HideButton() {
  TSpeedButton* Button = FindButton();
  if (!Button) return;
  Button->SetGlyph(nullptr);
  Button->SetParent(nullptr);
  Button->SetOnClick(nullptr);
}

void TDBGridOfQuery::ButtonClick(TObject* Sender) {
  TCustomGrid* Grid = FGrid->GetGrid();
  if (!Grid->CanFocus()) return;
  Grid->SetFocus();
  if (TCustomAction* Action = FilterAction()) Action->Execute();
}

void TDBGridOfQuery::DataSetAfterOpen(TDataSet* DataSet) {
  // The earlier handler goes first, so a filter it changes is already seen by UpdateButton.
  if (FOldAfterOpen) FOldAfterOpen(DataSet);
  UpdateButton();
}

void TDBGridOfQuery::DataSetAfterClose(TDataSet* DataSet) {
  HideButton();
  if (FOldAfterClose) FOldAfterClose(DataSet);
}

void TDBGridOfQuery::DataSetChanged(IDBGrid* Grid, TDataSet* NewDataSet) {
  // Unhooking comes first: if the same data set arrives again, the handlers saved below are its
  // own and not this object's, which would call themselves without end.
  UnhookDataSet();
  FDataSet = NewDataSet;
  if (!FDataSet) return;
  FOldAfterOpen = FDataSet->AfterOpen;
  FDataSet->AfterOpen = MakeEvent<&TDBGridOfQuery::DataSetAfterOpen>(this);
  FOldAfterClose = FDataSet->AfterClose;
  FDataSet->AfterClose = MakeEvent<&TDBGridOfQuery::DataSetAfterClose>(this);
}

void TDBGridOfQuery::UnhookDataSet() {
  if (!FDataSet) return;
  FDataSet->AfterOpen = FOldAfterOpen;
  FDataSet->AfterClose = FOldAfterClose;
  FDataSet = nullptr;
}

void InitializeBaseFormSettings() { Queue = new TFilesForEMail; }

void FinalizeBaseFormSettings() {
  delete Queue;
  Queue = nullptr;
}
