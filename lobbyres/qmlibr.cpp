// The library's entry routine and its export.
#include "qmlibr.h"

#include <dlfcn.h>

#include "win/dialog.h"

// The layer's message box, exported by the program that loads the library; null without one.
#pragma weak MessageBoxA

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

// The member is left as the storage holds it, as the library's constructor does.
CQMLibR::CQMLibR() {}  // NOLINT(cppcoreguidelines-pro-type-member-init)

CQMLibR& CQMLibR::operator=(const CQMLibR& other) {
  value = other.value;
  return *this;
}

int fnQMLibR() {
  if (MessageBoxA) MessageBoxA(nullptr, "TEST", "TEST", MB_OK);
  return 42;
}

int nQMLibR = 0;
