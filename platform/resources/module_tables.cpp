// Each module's ModuleResourceTable, found through the dynamic loader from the module handle.
#include "resources/module_tables.h"

#include <dlfcn.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include "kernel/modules.h"
#include "win/kernel.h"
#include "win/resource.h"
#include "win/text.h"

namespace platform {
namespace {

const ModuleResources* LookUpTable(const LoadedModule& module) {
  // RTLD_NOLOAD only finds a module that is already loaded, and a null path stands for the program
  // itself. The dlclose below gives back just the reference taken here.
  void* handle = ::dlopen(module.isProgram ? nullptr : module.path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (!handle) return nullptr;
  void* symbol = ::dlsym(handle, "ModuleResourceTable");
  ::dlclose(handle);
  // Only the module's own table: the search may also reach the libraries it depends on.
  Dl_info info;
  // dli_fbase is the base address of the object that holds the symbol, so module.handle has to be
  // that address too.
  if (!symbol || !::dladdr(symbol, &info) || reinterpret_cast<HMODULE>(info.dli_fbase) != module.handle) return nullptr;
  using TableFunction = const ModuleResources* (*)();
  return reinterpret_cast<TableFunction>(symbol)();
}

WORD NumberOf(LPCSTR asked, bool& isNumber) {
  isNumber = IS_INTRESOURCE(asked);
  if (isNumber) return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(asked));
  // "#12" is the number 12. "#", "#12a" and "#70000" leave isNumber false and are compared as
  // names.
  if (asked[0] != '#' || asked[1] == 0) return 0;
  char* end;
  unsigned long n = std::strtoul(asked + 1, &end, 10);
  isNumber = *end == 0 && n <= 0xFFFF;
  return static_cast<WORD>(n);
}

}  // namespace

const ModuleResources* ModuleResourcesOf(HMODULE module) {
  static std::mutex mutex;
  static std::map<HMODULE, const ModuleResources*> tables;  // modules stay loaded for the run
  static const HMODULE program = GetModuleHandle(nullptr);
  if (!module) module = program;
  // Held while the module's table function runs, so that function must not call back into
  // ModuleResourcesOf.
  std::lock_guard lock(mutex);
  auto it = tables.find(module);
  if (it != tables.end()) return it->second;
  LoadedModule found;
  // A module not found is not remembered and may be found later; a loaded module without a table
  // is remembered as null.
  if (!FindLoadedModule(module, found)) return nullptr;
  const ModuleResources* table = LookUpTable(found);
  tables.emplace(module, table);
  return table;
}

bool IsResource(const ResourceId& id, LPCSTR asked) {
  if (!asked) return false;
  bool isNumber;
  WORD number = NumberOf(asked, isNumber);
  // A number matches only rows without a name, so a row named "#5" cannot be reached by "#5".
  if (isNumber) return !id.name && id.number == number;
  return id.name && SjisEqualNoCase(id.name, asked);
}

}  // namespace platform
