#include "rtl/Modules.h"

#include <dlfcn.h>
#include <link.h>

#include "rtl/Files.h"

namespace {

thread_local String LastError;

void* Native(HMODULE Module) { return static_cast<void*>(Module); }
HMODULE FromNative(void* Handle) { return static_cast<HMODULE>(Handle); }

link_map* LinkMapOf(HMODULE Module) {
  link_map* Map = nullptr;
  if (dlinfo(Native(Module), RTLD_DI_LINKMAP, &Map) != 0) return nullptr;
  return Map;
}

link_map* LinkMapAt(const void* Address) {
  Dl_info Info;
  link_map* Map = nullptr;
  if (!dladdr1(Address, &Info, reinterpret_cast<void**>(&Map), RTLD_DL_LINKMAP)) return nullptr;
  return Map;
}

String DlError() {
  const char* Text = dlerror();
  return Text ? Text : "unknown loader error";
}

}  // namespace

HMODULE LoadLibrary(const String& Name) {
  if (Name.empty()) {
    LastError = "empty library name";
    return nullptr;
  }
  // A relative path is made absolute now, so the module keeps the full name
  // it was opened by whatever the current directory becomes later.
  const String Path = Name.find(PathDelim) != String::npos
                          ? ExpandFileName(Name)
                          : ExtractFilePath(HostExecutableName()) + Name;
  void* Handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!Handle) {
    LastError = DlError();
    return nullptr;
  }
  LastError.clear();
  return FromNative(Handle);
}

bool FreeLibrary(HMODULE Module) { return Module && dlclose(Native(Module)) == 0; }

void* GetProcAddress(HMODULE Module, const String& Name) {
  if (!Module) return nullptr;
  void* Symbol = dlsym(Native(Module), Name.c_str());
  // The lookup also searches the libraries the module depends on.
  if (!Symbol || LinkMapAt(Symbol) != LinkMapOf(Module)) return nullptr;
  return Symbol;
}

String GetModuleFileName(HMODULE Module) {
  if (!Module || Module == rtl_detail::HostProgramModule()) return HostExecutableName();
  link_map* Map = LinkMapOf(Module);
  return Map && Map->l_name ? Map->l_name : String();
}

String LastLibraryError() { return LastError; }

namespace rtl_detail {

HMODULE HostProgramModule() {
  static const HMODULE Program = FromNative(dlopen(nullptr, RTLD_LAZY));
  return Program;
}

HMODULE ModuleOfAddress(const void* Address) {
  link_map* Map = LinkMapAt(Address);
  if (!Map) return nullptr;
  if (Map == LinkMapOf(HostProgramModule())) return HostProgramModule();
  // The module is loaded (its code is running), so this only finds its handle;
  // closing again leaves the reference count as it was.
  void* Handle = dlopen(Map->l_name, RTLD_LAZY | RTLD_NOLOAD);
  if (Handle) dlclose(Handle);
  return FromNative(Handle);
}

}  // namespace rtl_detail
