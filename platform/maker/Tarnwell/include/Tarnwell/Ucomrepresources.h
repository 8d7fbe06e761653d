#pragma once
// Report texts: one process-wide variable per text, named as the report
// modules refer to it. The texts and their patterns are listed in
// Ucomrepresources.def.
#include <string_view>

#include "Tarnwell/ResourceTable.h"
#include "rtl/Types.h"

#define RESOURCE_TEXT(Name, Default) extern String Name;
#include "Tarnwell/Ucomrepresources.def"
#undef RESOURCE_TEXT

// Every report text, in the order of the list.
TResourceTable ComRepResources();
// The report text of that exact name, or nullptr.
String* FindComRepResource(std::string_view Name);
