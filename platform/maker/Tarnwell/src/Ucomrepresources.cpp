/*
 * Expands one list twice, defining the text variables and then a table of their names and
 * addresses, so variables and table cannot drift apart.
 */
#include "Tarnwell/Ucomrepresources.h"

#define RESOURCE_TEXT(Name, Default) String Name = Default;
#include "Tarnwell/Ucomrepresources.def"
#undef RESOURCE_TEXT

namespace {

const TResourceString Table[] = {
#define RESOURCE_TEXT(Name, Default) {#Name, &Name},
#include "Tarnwell/Ucomrepresources.def"
#undef RESOURCE_TEXT
};

}  // namespace

TResourceTable ComRepResources() { return Table; }

String* FindComRepResource(std::string_view Name) {
  static const TResourceIndex Index(Table);
  return Index.Find(Name);
}
