#include "Lumbrick/FrmQSearch.h"

#include "MakeChild.h"

namespace {
// Number of the search button's caption in the sources.
constexpr Integer txtSearch = 136;
}  // namespace

TFrmQSearch::TFrmQSearch(TComponent* AOwner)
    : TWinControl(AOwner),
      FSearchEdit(MakeChild<TEdit>(this)),
      FSearchButton(MakeChild<TSpeedButton>(this)),
      FSources(MakeEvent<&TFrmQSearch::ReadTexts>(this)) {}

void TFrmQSearch::ReadTexts() { FSearchButton->SetCaption(FSources.Text(txtSearch)); }
