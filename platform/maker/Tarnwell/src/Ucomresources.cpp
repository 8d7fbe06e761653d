/*
 * Defines the application texts and a name-to-address table from the same list.
 */
#include "Tarnwell/Ucomresources.h"

#define RESOURCE_TEXT(Name, Default) String Name = Default;
#include "Tarnwell/Ucomresources.def"
#undef RESOURCE_TEXT

namespace {

const TResourceString Table[] = {
#define RESOURCE_TEXT(Name, Default) {#Name, &Name},
#include "Tarnwell/Ucomresources.def"
#undef RESOURCE_TEXT
};

}  // namespace

TResourceTable ComResources() { return Table; }

String* FindComResource(std::string_view Name) {
  // Built on the first lookup; holding addresses, it sees later changes to texts.
  static const TResourceIndex Index(Table);
  return Index.Find(Name);
}
