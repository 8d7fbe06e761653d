// A debug library that lacks "_DbgIsBeforeReport"; the others answer fixed values.
#include <cstdint>

extern "C" {
bool _CnfDebugOptionsExt(std::int32_t* Code) {
  *Code = 2;
  return true;
}
bool _DbgIsEnable() { return true; }
void _SetDbgIsEnable(bool) {}
void _SetDbgIsBeforeReport(bool) {}
}
