// Module handles and paths over the dynamic loader, and the computer name.
#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kernel/modules.h"
#include "win/kernel.h"
#include "win/text.h"

namespace platform {
namespace {

// Resolves links and relative parts; a path that cannot be resolved comes back unchanged. realpath
// allocates the result, so it is freed here.
std::string RealPath(const char* path) {
  char* real = ::realpath(path, nullptr);
  if (!real) return path;
  std::string out = real;
  std::free(real);
  return out;
}

std::string ProgramPath() {
  // Resolved on the first call and kept for the rest of the run.
  static const std::string path = RealPath("/proc/self/exe");
  return path;
}

// The lowest address of the module's loaded segments, as dladdr reports it for the module.
std::uintptr_t LoadAddress(const dl_phdr_info& info) {
  // Adds the load offset to each segment's own address, since a program linked to a fixed address
  // has offset 0 and its place only in p_vaddr. The minimum is rounded down to a page: with
  // 4096-byte pages 0x401234 becomes 0x401000. Without a loadable segment the offset itself is
  // used.
  std::uintptr_t lowest = UINTPTR_MAX;
  for (int i = 0; i < info.dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info.dlpi_phdr[i];
    if (segment.p_type == PT_LOAD) lowest = std::min<std::uintptr_t>(lowest, info.dlpi_addr + segment.p_vaddr);
  }
  std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  return lowest == UINTPTR_MAX ? info.dlpi_addr : lowest & ~(page - 1);
}

int CollectModule(dl_phdr_info* info, size_t, void* data) {
  auto* modules = static_cast<std::vector<LoadedModule>*>(data);
  bool program = modules->empty();  // the loader lists the program first
  const char* name = info->dlpi_name;
  if (!program && (!name || !*name)) return 0;  // the kernel's vDSO has no file
  LoadedModule module;
  module.handle = reinterpret_cast<HMODULE>(LoadAddress(*info));
  module.path = program ? ProgramPath() : RealPath(name);
  module.isProgram = program;
  modules->push_back(std::move(module));
  // Zero tells dl_iterate_phdr to go on; another value would end the list here.
  return 0;
}

bool EqualsIgnoringCase(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

}  // namespace

// Walks the loader's list anew on each call, so modules loaded or unloaded since are reflected.
std::vector<LoadedModule> LoadedModules() {
  std::vector<LoadedModule> modules;
  ::dl_iterate_phdr(CollectModule, &modules);
  return modules;
}

// A null handle means the program itself. On false the output is left as it was.
bool FindLoadedModule(HMODULE handle, LoadedModule& module) {
  for (LoadedModule& m : LoadedModules()) {
    if (handle ? m.handle == handle : m.isProgram) {
      module = std::move(m);
      return true;
    }
  }
  return false;
}

std::string ProgramFolderNative() {
  std::string path = ProgramPath();
  size_t slash = path.rfind('/');
  // "/games/run" gives "/games", without a final slash; a program directly under the root gives
  // "/".
  return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string ComputerNameFromHostName(const std::string& hostName) {
  // Keeps the part before the first dot: "studio.lan" becomes "STUDIO". Without a dot, find gives
  // npos and the whole name stays.
  std::string name = hostName.substr(0, hostName.find('.'));
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  // One character at a time, so that one without a Shift-JIS form becomes a single '?'.
  std::string sjis;
  for (size_t i = 0; i < name.size();) {
    unsigned char lead = static_cast<unsigned char>(name[i]);
    // The lead byte tells the length of the UTF-8 character; a stray continuation byte counts as
    // one. If the name ends inside a character, substr takes what is left and the loop ends.
    size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::string one;
    sjis += Utf8ToSjis(name.substr(i, n), one) ? one : std::string("?");
    i += n;
  }
  // Cut after the conversion, because the limit applies to the Shift-JIS form.
  return sjis.substr(0, SjisPrefixLength(sjis, MAX_COMPUTERNAME_LENGTH));
}

}  // namespace platform

HMODULE GetModuleHandle(LPCSTR moduleName) {
  for (const platform::LoadedModule& m : platform::LoadedModules()) {
    if (!moduleName) {
      if (m.isProgram) return m.handle;
      continue;
    }
    // The full file name must match, extension included, regardless of case. A path without a
    // slash is compared whole, as npos + 1 is 0.
    size_t slash = m.path.rfind('/');
    if (platform::EqualsIgnoringCase(m.path.substr(slash + 1), moduleName)) return m.handle;
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size) {
  platform::LoadedModule found;
  if (!platform::FindLoadedModule(module, found)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  std::string path;
  if (!platform::Utf8ToSjis(found.path, path)) {
    SetLastError(ERROR_INVALID_NAME);  // a path the game's strings cannot carry
    return 0;
  }
  if (size == 0 || !fileName) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // The size must include the final zero. A 10-byte path in a buffer of 8 gives 7 bytes and a zero
  // and returns 8; a result equal to size thus means the path was cut, since success returns less.
  if (path.size() + 1 > size) {
    std::memcpy(fileName, path.data(), size - 1);
    fileName[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(fileName, path.c_str(), path.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}

BOOL GetComputerName(LPSTR buffer, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  char host[HOST_NAME_MAX + 1] = {};
  // One byte is held back so that the zeroed array stays terminated even if the host name is cut.
  if (::gethostname(host, sizeof host - 1) != 0 || !host[0]) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  std::string name = platform::ComputerNameFromHostName(host);
  // *size changes meaning with the result: for "STUDIO" a short or null buffer gets 7, the room
  // needed with the zero, while success gives 6, the length without it.
  if (!buffer || *size < name.size() + 1) {
    *size = static_cast<DWORD>(name.size() + 1);
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return FALSE;
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size());
  return TRUE;
}
