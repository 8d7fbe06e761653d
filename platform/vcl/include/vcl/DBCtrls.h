#pragma once
// The data navigator: ten buttons that move through, edit and refresh the
// data set of its data source. Each button's hint is the line of Hints at
// its position when that line is not empty, else the button's own hint.
#include <vector>

#include "db/DataSource.h"
#include "vcl/Buttons.h"

enum TNavigateBtn {
  nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh
};
using TButtonSet = TSet<TNavigateBtn>;
inline constexpr Integer NavigateButtonCount = nbRefresh + 1;

class TDBNavigator;

class TNavButton : public TSpeedButton {
  RTL_CLASS(TNavButton, TSpeedButton)
public:
  TNavButton(TDBNavigator& Navigator, TNavigateBtn Index);
  TNavigateBtn Index() const { return FIndex; }

private:
  TNavigateBtn FIndex;
};

// The navigator's hints; every write passes the lines on to the buttons.
class TNavigatorHints : public TStrings {
  RTL_CLASS(TNavigatorHints, TStrings)
public:
  explicit TNavigatorHints(TDBNavigator& Navigator) : FNavigator(Navigator) {}
  Integer Count() const override { return static_cast<Integer>(FLines.size()); }
  String Strings(Integer Index) const override;
  void Insert(Integer Index, const String& S) override;
  void Delete(Integer Index) override;
  void Clear() override;

private:
  TDBNavigator& FNavigator;
  std::vector<String> FLines;
};

class TDBNavigator : public TWinControl {
  RTL_PUBLISHED_CLASS(
      TDBNavigator, TWinControl,
      ObjectProperty<&TDBNavigator::DataSource, &TDBNavigator::SetDataSource>("DataSource"),
      StringsProperty<&TDBNavigator::Hints, &TDBNavigator::SetHints>("Hints"))
public:
  explicit TDBNavigator(TComponent* AOwner);
  ~TDBNavigator() override;

  TDataSource* DataSource() const { return FDataLink.DataSource(); }
  void SetDataSource(TDataSource* Value) { FDataLink.SetDataSource(Value); }
  TStrings* Hints() const { return const_cast<TNavigatorHints*>(&FHints); }
  void SetHints(TStrings* Value) { FHints.Assign(Value); }

  TNavButton* Buttons(TNavigateBtn Index) const { return FButtons[Index]; }
  // The buttons shown; the others are hidden.
  TButtonSet VisibleButtons() const { return FVisibleButtons; }
  void SetVisibleButtons(TButtonSet Value);

  // What the button does to the data set, when there is one: move, insert,
  // delete, edit, post, cancel, or read the rows again.
  void BtnClick(TNavigateBtn Index);

private:
  friend class TNavigatorHints;
  void ApplyHints();
  void ButtonClick(TObject* Sender);

  TDataLink FDataLink;
  TNavigatorHints FHints;
  TNavButton* FButtons[NavigateButtonCount] = {};
  TButtonSet FVisibleButtons;
};
