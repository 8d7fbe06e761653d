#pragma once
// The quick search placed on a data form: a text to look for and the
// button that starts the search, captioned from the text sources.
#include "Lumbrick/QRVSources.h"
#include "vcl/Buttons.h"
#include "vcl/StdCtrls.h"

class TFrmQSearch : public TWinControl {
  RTL_PUBLISHED_CLASS(TFrmQSearch, TWinControl,
                      ObjectProperty<&TFrmQSearch::SourceReference,
                                     &TFrmQSearch::SetSourceReference>("SourceReference"))
public:
  explicit TFrmQSearch(TComponent* AOwner);

  TEdit* SearchEdit() const { return FSearchEdit; }
  TSpeedButton* SearchButton() const { return FSearchButton; }

  TQRVSourcesReference* SourceReference() const { return FSources.Reference(); }
  void SetSourceReference(TQRVSourcesReference* Value) { FSources.SetReference(Value); }

private:
  void ReadTexts();

  TEdit* FSearchEdit;
  TSpeedButton* FSearchButton;
  TQRVSourceLink FSources;
};
