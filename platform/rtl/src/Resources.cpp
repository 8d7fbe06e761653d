/*
 * Finds entries in the resource table that a module exports under ResourceTableSymbol. Both
 * lookups scan it in order, return the first match or null, and point into the module's own table,
 * so a result is valid only while the module stays loaded.
 */
#include "rtl/Resources.h"

#include <functional>

#include "rtl/Strings.h"

namespace {

const TResource* FindIn(HMODULE Module, TResourceKind Kind,
                        const std::function<bool(const TResource&)>& Matches) {
  const auto* Table = static_cast<const TResource*>(GetProcAddress(Module, ResourceTableSymbol));
  if (!Table) return nullptr;
  // An entry with null Data ends the table.
  for (const TResource* Entry = Table; Entry->Data; ++Entry)
    if (Entry->Kind == Kind && Matches(*Entry)) return Entry;
  return nullptr;
}

}  // namespace

const TResource* FindResource(HMODULE Module, const String& Name, TResourceKind Kind) {
  return FindIn(Module, Kind,
                [&](const TResource& Entry) { return Entry.Name && SameText(Entry.Name, Name); });
}

const TResource* FindResource(HMODULE Module, Integer Id, TResourceKind Kind) {
  // Named entries are passed over, so their Id is never compared.
  return FindIn(Module, Kind,
                [&](const TResource& Entry) { return !Entry.Name && Entry.Id == Id; });
}
