#pragma once
// Resources of a module: icons and bitmaps built into a library or program.
// A module declares one table under an agreed exported name; the build makes
// it from files with kelvarin_resources(target NAME KIND file ...), where a
// NAME of decimal digits is an integer id and KIND is ICON or BITMAP:
//
//   RTL_RESOURCE_TABLE = {
//       {RT_GROUP_ICON, "ICON1", 0, Icon1, sizeof Icon1},
//       {RT_BITMAP, nullptr, 53, Bitmap53, sizeof Bitmap53},
//       {},
//   };
//
// The bytes are standard file images: an icon group is an ".ico" file, a
// bitmap a ".bmp" file.
#include <cstddef>

#include "rtl/Modules.h"
#include "rtl/Types.h"

enum TResourceKind : Integer { RT_BITMAP = 2, RT_GROUP_ICON = 14 };

struct TResource {
  TResourceKind Kind;
  const char* Name;  // nil for a resource known by its integer id
  Integer Id;
  const unsigned char* Data;  // nil ends the table
  std::size_t Size;
};

inline constexpr char ResourceTableSymbol[] = "ModuleResources";

#define RTL_RESOURCE_TABLE \
  extern "C" __attribute__((visibility("default"))) const TResource ModuleResources[]

// The module's own resource of that kind; names compare regardless of ASCII
// case. nil when the module has no such resource (or no table).
const TResource* FindResource(HMODULE Module, const String& Name, TResourceKind Kind);
const TResource* FindResource(HMODULE Module, Integer Id, TResourceKind Kind);
