#pragma once
// A child control that its container both owns and holds.
#include "vcl/Controls.h"

template <class T>
T* MakeChild(TWinControl* Parent) {
  auto* Child = new T(Parent);
  Child->SetParent(Parent);
  return Child;
}
