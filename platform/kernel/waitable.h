// Objects a thread can wait for (events, mutexes, threads) and the one lock and signal that all
// waits share: a wait checks its objects under the lock and sleeps on the signal, and every change
// of an object's state notifies it.
#pragma once

#include <condition_variable>
#include <mutex>

#include "kernel/handles.h"

namespace platform {

std::mutex& KernelLock();
std::condition_variable& KernelSignal();

class Waitable : public KernelObject {
 public:
  // Both are called with the kernel lock held.
  virtual bool IsSignalledFor(DWORD thread) const = 0;
  // What a wait that this object ended does to it (an auto-reset event resets, a mutex is taken).
  virtual void Satisfy(DWORD thread) = 0;
};

}  // namespace platform
