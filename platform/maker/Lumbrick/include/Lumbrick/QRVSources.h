#pragma once
// Text sources of the package's controls. A form fills one set of texts by
// number and points its reference at it; each control names the reference
// (its SourceReference) and reads its texts through it. Pointing the
// reference at other sources makes every control that names it read again.
#include <map>
#include <vector>

#include "vcl/Classes.h"

class TQRVSources : public TComponent {
  RTL_CLASS(TQRVSources, TComponent)
public:
  using TComponent::TComponent;

  // Empty for a number never set.
  String Source(Integer Index) const;
  void SetSource(Integer Index, const String& Text);

private:
  std::map<Integer, String> FTexts;
};

// The sources a form makes once, with the application as owner, so that
// they outlive the form and serve the forms that follow.
class TQRVDefSources : public TQRVSources {
  RTL_CLASS(TQRVDefSources, TQRVSources)
public:
  using TQRVSources::TQRVSources;
};

class TQRVSourceLink;

class TQRVSourcesReference : public TComponent {
  RTL_CLASS(TQRVSourcesReference, TComponent)
public:
  using TComponent::TComponent;
  // The controls that still name it name nothing from now on.
  ~TQRVSourcesReference() override;

  // Not owned; forgotten when they go.
  TQRVSources* QRVSources() const { return FSources; }
  // Every control that names this reference reads its texts again.
  void SetQRVSources(TQRVSources* Sources);

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  friend class TQRVSourceLink;
  void Changed();

  TQRVSources* FSources = nullptr;
  std::vector<TQRVSourceLink*> FLinks;
};

// A control's side of it: the reference the control names, and the
// control's handler that reads its texts, run whenever the sources behind
// the reference may have changed.
class TQRVSourceLink {
public:
  using TChangeEvent = TEvent<void()>;

  explicit TQRVSourceLink(TChangeEvent OnChange = nullptr) : FOnChange(OnChange) {}
  // Leaves its reference.
  ~TQRVSourceLink();
  TQRVSourceLink(const TQRVSourceLink&) = delete;
  TQRVSourceLink& operator=(const TQRVSourceLink&) = delete;

  TQRVSourcesReference* Reference() const { return FReference; }
  // Names Value (nil: none) and runs the handler.
  void SetReference(TQRVSourcesReference* Value);
  // Text number Index of the sources behind the reference; empty without.
  String Text(Integer Index) const;

private:
  friend class TQRVSourcesReference;
  void Changed() const;

  TChangeEvent FOnChange;
  TQRVSourcesReference* FReference = nullptr;
};
