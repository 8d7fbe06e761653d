#pragma once
// What a form's constructor lays its stored components out with: named
// controls on their parents and named pages of page controls.
#include "vcl/ComCtrls.h"
#include "vcl/Controls.h"

template <class T>
T* Place(TComponent* Owner, TWinControl* Parent, const char* Name, TAlign Align = alNone) {
  auto* Control = new T(Owner);
  Control->SetName(Name);
  Control->SetParent(Parent);
  Control->SetAlign(Align);
  return Control;
}

inline TTabSheet* AddPage(TComponent* Owner, TPageControl* Pages, const char* Name,
                          const char* Caption = "") {
  auto* Page = new TTabSheet(Owner);
  Page->SetName(Name);
  Page->SetPageControl(Pages);
  Page->SetCaption(Caption);
  return Page;
}
