#include "rtl/Object.h"

bool TClassInfo::InheritsFrom(const TClassInfo* Ancestor) const {
  for (const TClassInfo* Class = this; Class; Class = Class->Parent)
    if (Class == Ancestor) return true;
  return false;
}

TObject::~TObject() = default;

const TClassInfo* TObject::StaticClass() {
  static const TClassInfo Info{"TObject", nullptr};
  return &Info;
}
