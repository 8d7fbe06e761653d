/*
 * Finds grid adapters in a form's list, by position or by the grid's window; the positional lookup
 * raises when the item is no IDBGrid, while the window search leaves null.
 */
#include "DBGridInterface.h"

#include "rtl/Strings.h"

void TDBIntList::GetItem(Integer Index, IPtr<IDBGrid>& Grid) const {
  if (!Supports(Items(Index), Grid))
    throw Exception("TDBIntList.GetItem(" + IntToStr(Index) +
                    "): IDBGrid interface is not obtained");
}

void TDBIntList::FindByGrid(TWinControl* Control, IPtr<IDBGrid>& Grid) const {
  // Cleared first, so a failed search never leaves the caller's old reference in place.
  Grid = nullptr;
  if (!Control) return;
  for (Integer I = 0; I < Count(); ++I) {
    IPtr<IDBGrid> Item;
    // A placeholder for a kind of grid without adapter is no match.
    if (!Supports(Items(I), Item)) continue;
    if (Item->GetGrid()->Handle() == Control->Handle()) {
      Grid = Item;
      return;
    }
  }
}
