#pragma once
// Application texts: one process-wide variable per text, named as the
// program refers to it. The texts and their patterns are listed in
// Ucomresources.def.
#include <string_view>

#include "Tarnwell/ResourceTable.h"
#include "rtl/Types.h"

#define RESOURCE_TEXT(Name, Default) extern String Name;
#include "Tarnwell/Ucomresources.def"
#undef RESOURCE_TEXT

// Every application text, in the order of the list.
TResourceTable ComResources();
// The application text of that exact name, or nullptr.
String* FindComResource(std::string_view Name);
