/*
 * Keeps the page list of a page control in step with the parents of its tab sheets, and finds a
 * toolbar's buttons among its child controls. A sheet joins or leaves a page control through
 * SetParent, which calls InsertPage and RemovePage; SetPageControl is a shorthand for it. The page
 * control holds plain pointers to its sheets and to the active one, so each departure must clear
 * them.
 */
#include "vcl/ComCtrls.h"

#include <algorithm>

#include "rtl/Strings.h"

namespace {
[[noreturn]] void IndexError(Integer Index) {
  throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
}
}  // namespace

TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

void TTabSheet::SetPageControl(TPageControl* APageControl) { SetParent(APageControl); }

void TTabSheet::SetParent(TWinControl* AParent) {
  auto* NewPageControl = dynamic_cast<TPageControl*>(AParent);
  // RemovePage clears FPageControl, which lets the last test see a move to another page control as
  // an insertion. Setting the same parent again changes nothing, so the page keeps its place.
  if (FPageControl && FPageControl != NewPageControl) FPageControl->RemovePage(this);
  TWinControl::SetParent(AParent);
  if (NewPageControl && NewPageControl != FPageControl) NewPageControl->InsertPage(this);
}

Integer TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  const auto& Pages = FPageControl->FPages;
  return static_cast<Integer>(std::find(Pages.begin(), Pages.end(), this) - Pages.begin());
}

void TTabSheet::SetPageIndex(Integer Value) {
  if (!FPageControl) return;
  auto& Pages = FPageControl->FPages;
  // With pages A, B, C, moving A to 9 clamps to 2; taking A out leaves B, C, and inserting at 2
  // gives B, C, A.
  Value = std::clamp(Value, 0, FPageControl->PageCount() - 1);
  Pages.erase(Pages.begin() + PageIndex());
  Pages.insert(Pages.begin() + Value, this);
}

TPageControl::~TPageControl() {
  // The sheets go with the other child controls.
  for (TTabSheet* Page : FPages) Page->FPageControl = nullptr;
  FPages.clear();
}

TTabSheet* TPageControl::Pages(Integer Index) const {
  if (Index < 0 || Index >= PageCount()) IndexError(Index);
  return FPages[Index];
}

void TPageControl::SetActivePage(TTabSheet* Page) {
  if (Page && Page->FPageControl != this)
    throw EInvalidOperation("Tab sheet " + Page->Name() + " is not in this page control");
  FActivePage = Page;
}

// An index out of range leaves no page active instead of raising.
void TPageControl::SetActivePageIndex(Integer Value) {
  SetActivePage(Value >= 0 && Value < PageCount() ? FPages[Value] : nullptr);
}

// Only this path fires OnChange; setting the active page from code is silent.
void TPageControl::SelectPageByUser(TTabSheet* Page) {
  if (Page == FActivePage) return;
  SetActivePage(Page);
  if (FOnChange) FOnChange(this);
}

void TPageControl::InsertPage(TTabSheet* Page) {
  FPages.push_back(Page);
  Page->FPageControl = this;
  if (!FActivePage) FActivePage = Page;
}

void TPageControl::RemovePage(TTabSheet* Page) {
  std::erase(FPages, Page);
  Page->FPageControl = nullptr;
  // No neighbour takes over; the control has no active page until one is set or the next page is
  // inserted.
  if (FActivePage == Page) FActivePage = nullptr;
}

void TToolButton::Click() {
  if (!IsSeparator()) TControl::Click();
}

// Collected anew on each call, so an index counts tool buttons only: with a button, an edit and a
// button as children, Buttons(1) is the third child.
std::vector<TToolButton*> TToolBar::ToolButtons() const {
  std::vector<TToolButton*> Result;
  for (Integer I = 0; I < ControlCount(); ++I)
    if (auto* Button = dynamic_cast<TToolButton*>(Controls(I))) Result.push_back(Button);
  return Result;
}

Integer TToolBar::ButtonCount() const { return static_cast<Integer>(ToolButtons().size()); }

TToolButton* TToolBar::Buttons(Integer Index) const {
  const std::vector<TToolButton*> All = ToolButtons();
  if (Index < 0 || Index >= static_cast<Integer>(All.size())) IndexError(Index);
  return All[Index];
}

void TToolBar::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  if (FImages) RemoveFreeNotification(FImages);
  FImages = Value;
  if (FImages) FreeNotification(FImages);
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}
