// The layer's handle table: every kernel object (files now, events, threads and the like later)
// is reached through a HANDLE that the table hands out and checks.
#pragma once

#include <memory>

#include "win/types.h"

namespace platform {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Called by CloseHandle as the handle goes; false (with the last error set) makes it report
  // the failure.
  virtual bool Close() { return true; }
};

// Stores the object and returns its new handle (never null or INVALID_HANDLE_VALUE).
HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);

// The object behind a live handle of type T, or null (a stale, foreign or closed handle).
std::shared_ptr<KernelObject> LookupHandleObject(HANDLE handle);
template <class T>
std::shared_ptr<T> LookupHandle(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(LookupHandleObject(handle));
}

// Removes the handle; false when it was not live.
bool ReleaseHandle(HANDLE handle);

}  // namespace platform
