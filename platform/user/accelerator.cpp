// Accelerator tables made from accelerator resources.
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "resources/module_tables.h"
#include "win/kernel.h"
#include "win/resource.h"

namespace platform {
namespace {

struct AcceleratorTables {
  std::mutex mutex;
  std::map<std::uintptr_t, std::vector<ACCEL>> tables;
  std::uintptr_t next = 0x20000;
};

AcceleratorTables& Tables() {
  static AcceleratorTables tables;
  return tables;
}

}  // namespace
}  // namespace platform

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR tableName) {
  const platform::ModuleResources* table = platform::ModuleResourcesOf(instance);
  if (table) {
    for (const platform::AcceleratorResource& row : table->accelerators) {
      if (!platform::IsResource(row.id, tableName)) continue;
      platform::AcceleratorTables& t = platform::Tables();
      std::lock_guard lock(t.mutex);
      std::uintptr_t value = t.next;
      t.next += 4;
      t.tables.emplace(value, std::vector<ACCEL>(row.entries.begin(), row.entries.end()));
      return reinterpret_cast<HACCEL>(value);
    }
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count) {
  platform::AcceleratorTables& t = platform::Tables();
  std::lock_guard lock(t.mutex);
  auto it = t.tables.find(reinterpret_cast<std::uintptr_t>(table));
  if (it == t.tables.end()) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return 0;
  }
  const std::vector<ACCEL>& all = it->second;
  if (!entries) return static_cast<int>(all.size());
  int n = std::min(std::max(count, 0), static_cast<int>(all.size()));
  std::copy_n(all.begin(), n, entries);
  return n;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  platform::AcceleratorTables& t = platform::Tables();
  std::lock_guard lock(t.mutex);
  if (!t.tables.erase(reinterpret_cast<std::uintptr_t>(table))) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return FALSE;
  }
  return TRUE;
}
