/*
 * Maps each name to its entry's text pointer, so lookups reach the original variable, not a copy.
 */
#include "Tarnwell/ResourceTable.h"

TResourceIndex::TResourceIndex(TResourceTable Table) {
  FByName.reserve(Table.size());
  for (const TResourceString& Entry : Table) FByName.emplace(Entry.Name, Entry.Text);
}

String* TResourceIndex::Find(std::string_view Name) const {
  auto It = FByName.find(Name);
  return It == FByName.end() ? nullptr : It->second;
}
