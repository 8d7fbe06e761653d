#pragma once
// The record-count label of a data form: how many records the data set
// behind the current grid has read and, for a detail, how many its master
// has. The list watches the form's data sets; an event of the active one
// refreshes the label, whose hint names the grid or grids concerned.
//
//   TChkStateList Counts(MakeEvent<&TMyForm::GridOf>(Form));
//   Counts.AddDataSet(Clients);      // the first one becomes active
//   Counts.SetLabel(StatusLabel);
//   Counts.Activate(Orders);         // when the current grid changes
#include "db/DataSet.h"
#include "oda/OraDataSet.h"
#include "rtl/Classes.h"
#include "rtl/Events.h"
#include "vcl/DBGrids.h"
#include "vcl/StdCtrls.h"

class TChkState;

// The grid that shows a data set, or nil; its Hint names it on the label.
using TGetGridEvent = TEvent<TCustomGrid*(TDataSet* DataSet)>;
using TStateChangedEvent = TEvent<void(TDataSet* DataSet, Integer State)>;
using TChkStateUpdateEvent = TEvent<void(TChkState* Item)>;

// Watches one data set: its AfterOpen, AfterScroll and AfterFetch handlers
// run first, then the watcher reports itself through OnUpdate. The data set
// is not owned and must outlive the watcher, which gives it the saved
// handlers back when destroyed (where a handler is still the watcher's).
class TChkState : public TObject {
  RTL_CLASS(TChkState, TObject)
public:
  // pUpdEv is required.
  TChkState(TOraDataSet* DataSet, TChkStateUpdateEvent pUpdEv);
  ~TChkState() override;
  TChkState(const TChkState&) = delete;
  TChkState& operator=(const TChkState&) = delete;

  TOraDataSet* DataSet() const { return FDataSet; }
  Integer State() const { return FState; }

private:
  void DataSetAfterOpen(TDataSet* DataSet);
  void DataSetAfterScroll(TDataSet* DataSet);
  void DataSetAfterFetch(TDataSet* DataSet);
  void Changed(const TDataSetNotifyEvent& Previous, TDataSet* DataSet);

  TOraDataSet* FDataSet;
  TChkStateUpdateEvent FOnUpdate;
  Integer FState = 0;
  TDataSetNotifyEvent FOldAfterOpen, FOldAfterScroll, FOldAfterFetch;
};

// Owns its watchers; watchers are only ever added. The watched data sets
// must outlive the list.
class TChkStateList : public TObjectList {
  RTL_CLASS(TChkStateList, TObjectList)
public:
  // pEvent finds the grid of a data set; it is required.
  explicit TChkStateList(TGetGridEvent pEvent);

  // Watches DataSet; the first one watched becomes active.
  void AddDataSet(TOraDataSet* DataSet);
  Integer IndexOf(const TDataSet* DataSet) const;
  TChkState* Find(const TDataSet* DataSet) const;
  TChkState* GetItem(Integer Index) const { return static_cast<TChkState*>(Items(Index)); }

  // Makes the watcher of DataSet active and refreshes; nothing when
  // DataSet is not watched.
  void Activate(const TDataSet* DataSet);
  // Refreshes the label from the active data set.
  void UpdateState();
  // A watcher's report: refreshes when it is the active one.
  void ItemChanged(TChkState* Item);

  TCustomLabel* Label() const { return FLabel; }
  // The label is not owned; it shows hints from now on.
  void SetLabel(TCustomLabel* Value);
  const TGetGridEvent& OnGetGrid() const { return FOnGetGrid; }
  const TStateChangedEvent& OnStateChanged() const { return FOnStateChanged; }
  void SetOnStateChanged(TStateChangedEvent Event) { FOnStateChanged = Event; }
  // Format patterns for one record count and for master and detail counts.
  const String& CountFormat() const { return FCountFormat; }
  void SetCountFormat(const String& S) { FCountFormat = S; }
  const String& MasterDetailFormat() const { return FMasterDetailFormat; }
  void SetMasterDetailFormat(const String& S) { FMasterDetailFormat = S; }

private:
  TCustomLabel* FLabel = nullptr;
  TGetGridEvent FOnGetGrid;
  TStateChangedEvent FOnStateChanged;
  TChkState* FActiveItem = nullptr;
  String FCountFormat;
  String FMasterDetailFormat;
};
