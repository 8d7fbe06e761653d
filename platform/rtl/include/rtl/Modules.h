#pragma once
// Dynamic libraries: load, look up exports, unload, and the identity of the
// module (shared object or program) that is running the calling code.
//
// A name with a delimiter is a path and is opened exactly as given (a
// relative one from the current directory). A bare name is looked up only in
// the folder of the host program, never in the current directory or a
// search path, so a library is always the one beside the console.
#include "rtl/Types.h"

struct TLoadedModule;
// A loaded module; 0 is no module (and, for GetModuleFileName, the host program).
using HMODULE = TLoadedModule*;

// 0 on failure; LastLibraryError then tells why.
HMODULE LoadLibrary(const String& Name);
// False for 0 or a handle the loader does not know.
bool FreeLibrary(HMODULE Module);
// The module's own export of exactly that name (what it merely imports from
// the libraries it depends on does not count); nil when absent.
void* GetProcAddress(HMODULE Module, const String& Name);
// The full file name of the module; 0 gives the host program's.
String GetModuleFileName(HMODULE Module);
// Why the last LoadLibrary of this thread failed; empty after a success.
String LastLibraryError();

namespace rtl_detail {
HMODULE ModuleOfAddress(const void* Address);
HMODULE HostProgramModule();
}  // namespace rtl_detail

// The module whose code calls this. Internal linkage on purpose: every
// shared object that includes this header gets its own copy, and with it
// its own anchor to find itself by.
static inline HMODULE HInstance() {
  static const char Anchor = 0;
  return rtl_detail::ModuleOfAddress(&Anchor);
}

// Whether the calling code runs inside a library rather than the host program.
static inline bool IsLibrary() { return HInstance() != rtl_detail::HostProgramModule(); }
