/*
 * Ties the navigator's buttons to the record actions of a data set and keeps their hints current.
 * A click reaches ButtonClick, which turns the sender into its index, and BtnClick calls the
 * matching method of the data set behind FDataLink. Changes to the hint list call back into
 * ApplyHints, which rewrites the hints of the whole button row.
 */
#include "vcl/DBCtrls.h"

#include "rtl/Strings.h"

namespace {
// ApplyHints indexes this by button number, so the order must match TNavigateBtn.
const char* const DefaultHints[NavigateButtonCount] = {
    "First record", "Prior record", "Next record", "Last record", "Insert record",
    "Delete record", "Edit record", "Post edit", "Cancel edit", "Refresh data"};

void CheckIndex(Integer Index, Integer Count) {
  if (Index < 0 || Index >= Count)
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
}
}  // namespace

TNavButton::TNavButton(TDBNavigator& Navigator, TNavigateBtn Index)
    : TSpeedButton(nullptr), FIndex(Index) {
  SetParent(&Navigator);
}

String TNavigatorHints::Strings(Integer Index) const {
  CheckIndex(Index, Count());
  return FLines[Index];
}

void TNavigatorHints::Insert(Integer Index, const String& S) {
  // One past the end is allowed here and appends: with 3 lines, 0 to 3 are valid.
  CheckIndex(Index, Count() + 1);
  FLines.insert(FLines.begin() + Index, S);
  FNavigator.ApplyHints();
}

void TNavigatorHints::Delete(Integer Index) {
  CheckIndex(Index, Count());
  FLines.erase(FLines.begin() + Index);
  FNavigator.ApplyHints();
}

void TNavigatorHints::Clear() {
  FLines.clear();
  FNavigator.ApplyHints();
}

TDBNavigator::TDBNavigator(TComponent* AOwner) : TWinControl(AOwner), FHints(*this) {
  for (Integer I = 0; I < NavigateButtonCount; ++I) {
    FButtons[I] = new TNavButton(*this, static_cast<TNavigateBtn>(I));
    FButtons[I]->SetOnClick(MakeEvent<&TDBNavigator::ButtonClick>(this));
    FVisibleButtons.Include(static_cast<TNavigateBtn>(I));
  }
  // Must follow the loop, since it writes through every entry of FButtons.
  ApplyHints();
}

// The buttons go with the other child controls.
TDBNavigator::~TDBNavigator() = default;

void TDBNavigator::SetVisibleButtons(TButtonSet Value) {
  FVisibleButtons = Value;
  for (TNavButton* Button : FButtons) Button->SetVisible(Value.Contains(Button->Index()));
}

void TDBNavigator::ApplyHints() {
  for (Integer I = 0; I < NavigateButtonCount; ++I) {
    // A missing or empty line falls back to the default: the lines "" and "Back" give "First
    // record", "Back", "Next record" and so on. Lines past the last button have no effect.
    const bool Given = I < FHints.Count() && !FHints.Strings(I).empty();
    FButtons[I]->SetHint(Given ? FHints.Strings(I) : String(DefaultHints[I]));
  }
}

void TDBNavigator::ButtonClick(TObject* Sender) {
  BtnClick(static_cast<TNavButton*>(Sender)->Index());
}

void TDBNavigator::BtnClick(TNavigateBtn Index) {
  TDataSet* DataSet = FDataLink.DataSet();
  // Without a data set the click does nothing.
  if (!DataSet) return;
  switch (Index) {
    case nbFirst: return DataSet->First();
    case nbPrior: return DataSet->Prior();
    case nbNext: return DataSet->Next();
    case nbLast: return DataSet->Last();
    case nbInsert: return DataSet->Insert();
    case nbDelete: return DataSet->Delete();
    case nbEdit: return DataSet->Edit();
    case nbPost: return DataSet->Post();
    case nbCancel: return DataSet->Cancel();
    case nbRefresh: return DataSet->Refresh();
  }
}
