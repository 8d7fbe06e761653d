/*
 * Keeps a label showing how many records the active data set has read. Each watcher chains itself
 * into three events of its data set and reports through one callback; the list lets only the
 * active watcher's report through to UpdateState, which rewrites caption and hint. A scroll thus
 * travels from the hooked handler through Changed and ItemChanged to the label. A data set must be
 * added before it can be activated, while the label may be set at any point.
 */
#include "uChkCount.h"

#include "Tarnwell/Translate.h"
#include "Tarnwell/Ucomresources.h"
#include "db/DataSource.h"
#include "rtl/Format.h"

TChkState::TChkState(TOraDataSet* DataSet, TChkStateUpdateEvent pUpdEv)
    : FDataSet(DataSet), FOnUpdate(pUpdEv) {
  Assert(pUpdEv.Assigned(), "TChkState.Create: pUpdEv=nil");
  // Each handler is saved before it is replaced, because Changed calls it first and the destructor
  // puts it back.
  FOldAfterOpen = DataSet->AfterOpen;
  DataSet->AfterOpen = MakeEvent<&TChkState::DataSetAfterOpen>(this);
  FOldAfterScroll = DataSet->AfterScroll;
  DataSet->AfterScroll = MakeEvent<&TChkState::DataSetAfterScroll>(this);
  FOldAfterFetch = DataSet->AfterFetch;
  DataSet->AfterFetch = MakeEvent<&TChkState::DataSetAfterFetch>(this);
}

namespace {
void Restore(TDataSetNotifyEvent& Event, const TDataSetNotifyEvent& Own,
             const TDataSetNotifyEvent& Saved) {
  // An event reassigned since construction no longer equals Own and is left alone, so the newer
  // handler is not lost.
  if (Event == Own) Event = Saved;
}
}  // namespace

TChkState::~TChkState() {
  Restore(FDataSet->AfterOpen, MakeEvent<&TChkState::DataSetAfterOpen>(this), FOldAfterOpen);
  Restore(FDataSet->AfterScroll, MakeEvent<&TChkState::DataSetAfterScroll>(this), FOldAfterScroll);
  Restore(FDataSet->AfterFetch, MakeEvent<&TChkState::DataSetAfterFetch>(this), FOldAfterFetch);
}

void TChkState::DataSetAfterOpen(TDataSet* DataSet) { Changed(FOldAfterOpen, DataSet); }
void TChkState::DataSetAfterScroll(TDataSet* DataSet) { Changed(FOldAfterScroll, DataSet); }
void TChkState::DataSetAfterFetch(TDataSet* DataSet) { Changed(FOldAfterFetch, DataSet); }

void TChkState::Changed(const TDataSetNotifyEvent& Previous, TDataSet* DataSet) {
  if (Previous) Previous(DataSet);
  FState = 0;
  FOnUpdate(this);
}

namespace {
// The resource text is a pattern for one string; filled with Counts it
// becomes the pattern for the record counts themselves.
String CountPattern(const char* Counts) {
  // With a resource text such as "Read: %s", "%d (%d)" gives " Read: %d (%d)"; the inserted %d are
  // filled only by the later Format in UpdateState.
  return " " + Format(TranslateAplText(rstr_fmtmsg_ReadDBRecords), {Counts});
}
}  // namespace

TChkStateList::TChkStateList(TGetGridEvent pEvent)
    : FOnGetGrid(pEvent),
      FCountFormat(CountPattern("%d")),
      FMasterDetailFormat(CountPattern("%d (%d)")) {
  Assert(pEvent.Assigned(), "pEvent=nil");
}

void TChkStateList::AddDataSet(TOraDataSet* DataSet) {
  Add(new TChkState(DataSet, MakeEvent<&TChkStateList::ItemChanged>(this)));
  // Count is 1 only after the first Add, so later data sets do not take over. From here on
  // FActiveItem is set, as UpdateState asserts for a list that is not empty.
  if (Count() == 1) Activate(DataSet);
}

Integer TChkStateList::IndexOf(const TDataSet* DataSet) const {
  for (Integer I = 0; I < Count(); ++I)
    if (GetItem(I)->DataSet() == DataSet) return I;
  return -1;
}

TChkState* TChkStateList::Find(const TDataSet* DataSet) const {
  const Integer Index = IndexOf(DataSet);
  return Index < 0 ? nullptr : GetItem(Index);
}

void TChkStateList::Activate(const TDataSet* DataSet) {
  TChkState* Item = Find(DataSet);
  // An unwatched data set leaves the previous one active.
  if (!Item) return;
  FActiveItem = Item;
  UpdateState();
}

void TChkStateList::SetLabel(TCustomLabel* Value) {
  Assert(Value != nullptr, "Value=nil");
  FLabel = Value;
  FLabel->SetShowHint(true);
  UpdateState();
}

void TChkStateList::ItemChanged(TChkState* Item) {
  if (Item == FActiveItem) UpdateState();
}

void TChkStateList::UpdateState() {
  // Lets SetLabel be called before the first AddDataSet.
  if (Count() == 0) return;
  Assert(FActiveItem != nullptr, "TChkStateList.UpdateState: FActiveItem=nil");
  TDataSet* Active = FActiveItem->DataSet();
  // Raised ahead of the label test, so a listener is served even without a label.
  if (FOnStateChanged) FOnStateChanged(Active, FActiveItem->State());
  if (!FLabel) return;

  // A data set with a master source counts as a detail: 12 master and 3 detail records fill "%d
  // (%d)" as "12 (3)".
  TDataSource* MasterSource = Active->MasterSource();
  TDataSet* Master = MasterSource ? MasterSource->DataSet() : Active;
  TDataSet* Detail = MasterSource ? Active : nullptr;
  Assert(Master != nullptr, "ds1=nil");
  TCustomGrid* MasterGrid = FOnGetGrid(Master);
  // Without a grid for the master, caption and hint both keep their old text.
  if (!MasterGrid) return;
  if (Detail) {
    FLabel->SetCaption(
        Format(FMasterDetailFormat, {Master->RecordCount(), Detail->RecordCount()}));
    TCustomGrid* DetailGrid = FOnGetGrid(Detail);
    FLabel->SetHint(MasterGrid->Hint() + (DetailGrid ? " (" + DetailGrid->Hint() + ")" : " ('')"));
  } else {
    FLabel->SetCaption(Format(FCountFormat, {Master->RecordCount()}));
    FLabel->SetHint(MasterGrid->Hint());
  }
}
