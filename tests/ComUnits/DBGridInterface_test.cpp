#include "DBGridInterface.h"

#include <gtest/gtest.h>

#include "uTDBGridInterface_IMPL.h"
#include "vcl/ExtCtrls.h"

namespace {

// A form's adapter list: a placeholder for a kind of grid without adapter
// first, then the adapters of two grids.
class AdapterListTest : public ::testing::Test {
protected:
  void SetUp() override {
    // As a form makes them: by the class it chose for each kind of grid.
    const TGridInterfacedClass Placeholder = &GridInterfacedClass<TGridInterfaced>;
    const TGridInterfacedClass Adapter = &GridInterfacedClass<TDBGridIntObj>;
    List.Add(Placeholder(&OtherKind));
    List.Add(Adapter(&Clients));
    List.Add(Adapter(&Towns));
  }
  void TearDown() override { List.Clear(); }  // adapters go before their grids

  TwwDBGrid OtherKind{nullptr};
  TDBGrid Clients{nullptr};
  TDBGrid Towns{nullptr};
  TDBIntList List;
};

TEST_F(AdapterListTest, GetItemRefusesAnItemWithoutTheInterface) {
  IPtr<IDBGrid> Grid;
  List.GetItem(2, Grid);
  EXPECT_EQ(Grid->GetGrid(), &Towns);
  try {
    List.GetItem(0, Grid);
    FAIL() << "no exception";
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), "TDBIntList.GetItem(0): IDBGrid interface is not obtained");
  }
}

TEST_F(AdapterListTest, FindByGridComparesWindowsAndPassesOverPlaceholders) {
  struct TCase {
    const char* Name;
    TWinControl* Control;
    TCustomGrid* Found;
  };
  TPanel Panel(nullptr);
  const TCase Cases[] = {
      {"the second adapter's grid", &Towns, &Towns},
      {"the first adapter's grid", &Clients, &Clients},
      {"a grid without adapter", &OtherKind, nullptr},
      {"another control", &Panel, nullptr},
      {"nil", nullptr, nullptr},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    IPtr<IDBGrid> Grid;
    List.GetItem(1, Grid);  // a stale answer is cleared
    List.FindByGrid(Case.Control, Grid);
    EXPECT_EQ(Grid ? Grid->GetGrid() : nullptr, Case.Found);
  }
}

}  // namespace
