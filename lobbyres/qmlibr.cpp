// The library's entry routine and its export.
#include "qmlibr.h"

#include <dlfcn.h>

namespace {

HINSTANCE g_module = nullptr;

inline constexpr DWORD DLL_PROCESS_ATTACH = 1;

BOOL LibREntry(HINSTANCE module, DWORD, LPVOID) {
  g_module = module;
  return TRUE;
}

// The loader's call: the module handle is the address the library was loaded at.
__attribute__((constructor)) void OnLoad() {
  Dl_info info;
  if (::dladdr(reinterpret_cast<void*>(&OnLoad), &info) && info.dli_fbase) {
    LibREntry(static_cast<HINSTANCE>(info.dli_fbase), DLL_PROCESS_ATTACH, nullptr);
  }
}

}  // namespace

HINSTANCE GetLibRHandle() { return g_module; }
