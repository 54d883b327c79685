/*
 * Maps handle numbers to shared kernel objects under one mutex and keeps the last error per
 * thread. A lookup hands out a shared reference, so an object outlives the removal of its handle
 * while another thread still uses it. Closing removes the handle first and then calls the object's
 * own Close.
 */
#include "kernel/handles.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "win/kernel.h"

namespace platform {
namespace {

struct HandleTable {
  std::mutex mutex;
  std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
  std::uintptr_t next = 0x100;  // handle values are never reused within a run
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

}  // namespace

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object) {
  HandleTable& t = Table();
  std::lock_guard lock(t.mutex);
  std::uintptr_t value = t.next;
  // Values run 0x100, 0x104, 0x108, so a stale handle finds nothing instead of a newer object.
  t.next += 4;
  t.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandleObject(HANDLE handle) {
  HandleTable& t = Table();
  std::lock_guard lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == t.objects.end() ? nullptr : it->second;
}

bool ReleaseHandle(HANDLE handle) {
  std::shared_ptr<KernelObject> object;  // destroyed outside the lock
  HandleTable& t = Table();
  {
    std::lock_guard lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == t.objects.end()) return false;
    object = std::move(it->second);
    t.objects.erase(it);
  }
  return true;
}

}  // namespace platform

namespace {
thread_local DWORD g_lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return g_lastError; }
void SetLastError(DWORD code) { g_lastError = code; }

BOOL CloseHandle(HANDLE object) {
  // The reference keeps the object alive for Close after its removal. When two threads close one
  // handle, ReleaseHandle succeeds for just one, so Close runs once.
  std::shared_ptr<platform::KernelObject> closing = platform::LookupHandleObject(object);
  if (!closing || !platform::ReleaseHandle(object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return closing->Close() ? TRUE : FALSE;
}
