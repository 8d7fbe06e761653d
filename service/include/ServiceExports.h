#pragma once
// What the console and the service module agree on: the records the
// describing exports hand out and the exports' signatures. Texts are
// NUL-terminated and owned by the module; callers never free or change them.
#include <cstdint>

#include "rtl/Types.h"
#include "vcl/Graphics.h"

class TCustomForm;
class TServiceHost;

struct TReportInfo {
  const char* ID;
  const char* Caption;
  const char* Hint;
};

struct TAccessInfo {
  std::int32_t ID;  // -1 ends the table
  std::int32_t Data1;
  std::int32_t Data2;
};

struct TServiceAttribute {
  const char* Caption;
  const char* Hint;
  HICON Icon;  // shared: the caller does not destroy it
  const char* IconName;
};

extern "C" {
using TGetServiceList = const char* const* (*)();
using TGetServiceAttribute = void (*)(TServiceAttribute* Attr, const char* Name);
using TGetReportList = const TReportInfo* (*)(const char* Name);
using TGetAccessList = const TAccessInfo* (*)(const char* Name);
// The service's main form, not shown yet, or nil for an unknown name. AMode
// is the access-rights string; Host is passed on to the form.
using TInitServiceForm = TCustomForm* (*)(const char* Name, const String& AMode, TServiceHost* Host);
}
