/*
 * Answers run-time questions about classes by following the Parent links of their static
 * TClassInfo records.
 */
#include "rtl/Object.h"

#include "rtl/Strings.h"

bool TClassInfo::InheritsFrom(const TClassInfo* Ancestor) const {
  for (const TClassInfo* Class = this; Class; Class = Class->Parent)
    if (Class == Ancestor) return true;
  return false;
}

// Starts at the most derived class, so a property declared again there hides the inherited one;
// ASCII case is ignored.
const TPropInfo* TClassInfo::FindProperty(const String& PropName) const {
  for (const TClassInfo* Class = this; Class; Class = Class->Parent)
    for (Integer I = 0; I < Class->PropertyCount; ++I)
      if (SameText(Class->Properties[I].Name, PropName)) return &Class->Properties[I];
  return nullptr;
}

TObject::~TObject() = default;

const TClassInfo* TObject::StaticClass() {
  static const TClassInfo Info{"TObject", nullptr};
  return &Info;
}
