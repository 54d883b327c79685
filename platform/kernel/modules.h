// The modules loaded into the process: the program and its shared libraries.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace platform {

struct LoadedModule {
  HMODULE handle;    // the address the module is loaded at
  std::string path;  // native real path of its file
  bool isProgram;
};

std::vector<LoadedModule> LoadedModules();
// False when no loaded module has that handle; null is the program.
bool FindLoadedModule(HMODULE handle, LoadedModule& module);
// The folder of the program file (native, without a trailing '/').
std::string ProgramFolderNative();

}  // namespace platform
