/*
 * Passes numbered texts from a set of sources to the controls that show them. Reference and links
 * point at each other: a link enters itself in FLinks and leaves again when it is renamed or
 * destroyed. A change of sources runs each link's handler, which pulls its texts back through
 * Text.
 */
#include "Lumbrick/QRVSources.h"

#include <algorithm>

String TQRVSources::Source(Integer Index) const {
  auto Found = FTexts.find(Index);
  return Found == FTexts.end() ? String() : Found->second;
}

void TQRVSources::SetSource(Integer Index, const String& Text) { FTexts[Index] = Text; }

TQRVSourcesReference::~TQRVSourcesReference() {
  // The handlers are not run here, so the controls keep the texts they last read.
  for (TQRVSourceLink* Link : FLinks) Link->FReference = nullptr;
}

void TQRVSourcesReference::SetQRVSources(TQRVSources* Sources) {
  if (FSources) RemoveFreeNotification(FSources);
  FSources = Sources;
  if (FSources) FreeNotification(FSources);
  Changed();
}

void TQRVSourcesReference::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FSources) {
    // Cleared before Changed, so that the handlers read empty texts and not the sources being
    // destroyed.
    FSources = nullptr;
    Changed();
  }
}

void TQRVSourcesReference::Changed() {
  // A handler may make a control name another reference; work on a copy.
  const std::vector<TQRVSourceLink*> Links = FLinks;
  for (TQRVSourceLink* Link : Links)
    if (std::find(FLinks.begin(), FLinks.end(), Link) != FLinks.end()) Link->Changed();
}

TQRVSourceLink::~TQRVSourceLink() {
  if (FReference) std::erase(FReference->FLinks, this);
}

void TQRVSourceLink::SetReference(TQRVSourcesReference* Value) {
  // Naming the same reference again must not enter this link in FLinks twice.
  if (FReference == Value) return;
  if (FReference) std::erase(FReference->FLinks, this);
  FReference = Value;
  if (FReference) FReference->FLinks.push_back(this);
  Changed();
}

String TQRVSourceLink::Text(Integer Index) const {
  TQRVSources* Sources = FReference ? FReference->QRVSources() : nullptr;
  return Sources ? Sources->Source(Index) : String();
}

void TQRVSourceLink::Changed() const {
  if (FOnChange) FOnChange();
}
