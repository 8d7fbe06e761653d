#pragma once
// Page controls with their tab sheets, and tool bars with their buttons.
// A page control shows one page, its active page; only a change the user
// makes on the tabs fires OnChange, never one made in code.
#include <vector>

#include "vcl/ImgList.h"
#include "vcl/StdCtrls.h"

class TPageControl;

class TTabSheet : public TWinControl {
  RTL_PUBLISHED_CLASS(TTabSheet, TWinControl,
                      StrProperty<&TTabSheet::Caption, &TTabSheet::SetCaption>("Caption"))
public:
  using TWinControl::TWinControl;
  // Leaves its page control.
  ~TTabSheet() override;

  // Makes the sheet the last page of APageControl, inside it; nil takes it
  // out. Moving the sheet into a page control does the same.
  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* APageControl);
  void SetParent(TWinControl* AParent) override;
  // Position among the pages; -1 outside a page control. Setting it moves
  // the page (kept within the pages).
  Integer PageIndex() const;
  void SetPageIndex(Integer Value);
  // Whether the page has a tab; a page without one stays a page.
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool Value) { FTabVisible = Value; }

private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
};

enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };

class TPageControl : public TWinControl {
  RTL_CLASS(TPageControl, TWinControl)
public:
  using TWinControl::TWinControl;
  ~TPageControl() override;

  Integer PageCount() const { return static_cast<Integer>(FPages.size()); }
  // A bad index raises EListError.
  TTabSheet* Pages(Integer Index) const;
  // The first page to join becomes the active one; losing the active page
  // leaves none.
  TTabSheet* ActivePage() const { return FActivePage; }
  // A page of another control raises EInvalidOperation.
  void SetActivePage(TTabSheet* Page);
  Integer ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }
  // Out of range leaves no active page.
  void SetActivePageIndex(Integer Value);
  // The user picks Page on its tab: OnChange when the page changes.
  void SelectPageByUser(TTabSheet* Page);

  TTabStyle Style() const { return FStyle; }
  void SetStyle(TTabStyle Value) { FStyle = Value; }
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }

private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
  TTabStyle FStyle = tsTabs;
  TNotifyEvent FOnChange;
};

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

// A tool bar's button: a picture of the tool bar's images and a hint; a
// separator only makes room.
class TToolButton : public TControl {
  RTL_CLASS(TToolButton, TControl)
public:
  using TControl::TControl;

  Integer ImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value) { FImageIndex = Value; }
  TToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TToolButtonStyle Value) { FStyle = Value; }
  bool IsSeparator() const { return FStyle == tbsSeparator || FStyle == tbsDivider; }
  // A separator takes no click.
  void Click() override;

private:
  Integer FImageIndex = -1;
  TToolButtonStyle FStyle = tbsButton;
};

enum TEdgeBorder { ebLeft, ebTop, ebRight, ebBottom };
using TEdgeBorders = TSet<TEdgeBorder>;

class TToolBar : public TWinControl {
  RTL_CLASS(TToolBar, TWinControl)
public:
  explicit TToolBar(TComponent* AOwner) : TWinControl(AOwner) { SetAlign(alTop); }

  // The tool buttons among its controls, in order.
  Integer ButtonCount() const;
  // A bad index raises EListError.
  TToolButton* Buttons(Integer Index) const;

  // Not owned; forgotten when the list goes away.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TEdgeBorders EdgeBorders() const { return FEdgeBorders; }
  void SetEdgeBorders(TEdgeBorders Value) { FEdgeBorders = Value; }
  // Whether buttons that do not fit go to a next row.
  bool Wrapable() const { return FWrapable; }
  void SetWrapable(bool Value) { FWrapable = Value; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  std::vector<TToolButton*> ToolButtons() const;

  TCustomImageList* FImages = nullptr;
  TEdgeBorders FEdgeBorders{ebTop};
  bool FWrapable = true;
};
