/*
 * Keeps data-aware links informed about the dataset they look at, through a source that stands
 * between them. Each side records the other, a raw pointer one way and a list the other, so
 * attaching and detaching change both together. Changes of dataset or enabled state are passed on
 * to the links, which then ask again whether they are active.
 */
#include "db/DataSource.h"

#include <algorithm>

namespace {

template <class T>
void Erase(std::vector<T*>& List, T* Item) {
  List.erase(std::remove(List.begin(), List.end(), Item), List.end());
}

}  // namespace

TDataLink::~TDataLink() {
  if (FDataSource) Erase(FDataSource->FLinks, this);
}

void TDataLink::SetDataSource(TDataSource* Value) {
  if (Value == FDataSource) return;
  if (FDataSource) Erase(FDataSource->FLinks, this);
  FDataSource = Value;
  if (FDataSource) FDataSource->FLinks.push_back(this);
  ActiveChanged();
}

TDataSet* TDataLink::DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }

bool TDataLink::Active() const {
  return FDataSource && FDataSource->Enabled() && DataSet() && DataSet()->Active();
}

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource() {
  if (FDataSet) Erase(FDataSet->FDataSources, this);
  FDataSet = nullptr;
  // The list is emptied and each link's pointer cleared before its call, so a link asking Active()
  // during the notice gets false.
  std::vector<TDataLink*> Links;
  Links.swap(FLinks);
  for (TDataLink* Link : Links) {
    Link->FDataSource = nullptr;
    Link->ActiveChanged();
  }
}

void TDataSource::SetDataSet(TDataSet* Value) {
  if (Value == FDataSet) return;
  if (FDataSet) Erase(FDataSet->FDataSources, this);
  FDataSet = Value;
  if (FDataSet) FDataSet->FDataSources.push_back(this);
  LinksActiveChanged();
}

void TDataSource::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  LinksActiveChanged();
}

void TDataSource::LinksActiveChanged() {
  // Indexes, not iterators: a link may leave while it is told.
  for (size_t I = 0; I < FLinks.size(); ++I) FLinks[I]->ActiveChanged();
}
