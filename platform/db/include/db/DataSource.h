#pragma once
// A data source joins controls (grids, navigators) to a data set through
// data links; the data set tells the links what happened (DataSet.h lists
// when). Replacing a source's data set, or a link's source, tells the links
// ActiveChanged.
#include <vector>

#include "db/DataSet.h"

class TDataLink {
public:
  TDataLink() = default;
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;
  // Leaves its data source.
  virtual ~TDataLink();

  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* Value);
  // The data source's data set, or nil.
  TDataSet* DataSet() const;
  // There is an enabled data source whose data set is open.
  bool Active() const;

protected:
  virtual void ActiveChanged() {}
  virtual void DataSetChanged() {}
  virtual void DataSetScrolled(Integer Distance) {}
  virtual void RecordChanged(TField* Field) {}
  virtual void EditingChanged() {}
  // Whether the link hears its data set while its controls are disabled.
  virtual bool FollowsDisabledControls() const { return false; }

private:
  friend class TDataSet;
  friend class TDataSource;

  TDataSource* FDataSource = nullptr;
};

class TDataSource : public TComponent {
  RTL_CLASS(TDataSource, TComponent)
public:
  explicit TDataSource(TComponent* AOwner);
  // Its links are left without a source.
  ~TDataSource() override;

  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value);
  // A disabled source passes nothing to its links.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // The data set's state, dsInactive without one.
  TDataSetState State() const { return FDataSet ? FDataSet->State() : dsInactive; }

private:
  friend class TDataSet;
  friend class TDataLink;

  void LinksActiveChanged();

  TDataSet* FDataSet = nullptr;
  bool FEnabled = true;
  std::vector<TDataLink*> FLinks;
};
