// Objects a thread can wait for (events, mutexes, threads) and the one lock and signal that all
// waits share: a wait checks its objects under the lock and sleeps on the signal, and every change
// of an object's state notifies it. The message queues of the window layer use the same lock and
// signal, so that one wait covers messages and kernel objects.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "kernel/handles.h"
#include "win/clock.h"
#include "win/kernel.h"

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

// The calls below want the kernel lock held.
// An object changed: every wait looks at its objects again.
void NotifyWaiters();
// How many times NotifyWaiters has run: a wait that began before the last one may be about to
// end.
std::uint64_t WaitGeneration();
// Sleeps on the kernel signal until notified or the clock reaches deadline (kNoDeadline: none).
void BlockUntil(std::unique_lock<std::mutex>& lock, std::uint64_t deadline);
// Waits for the objects (one of them, or all) until deadline; WAIT_OBJECT_0 + i or WAIT_TIMEOUT.
// extraReady, when given, is tested after the objects and ends the wait with
// WAIT_OBJECT_0 + objects.size().
DWORD WaitForObjects(std::unique_lock<std::mutex>& lock, const std::vector<std::shared_ptr<Waitable>>& objects,
                     bool waitAll, std::uint64_t deadline, const std::function<bool()>& extraReady = {});
// The waitable objects of the handles; false (with the last error set) for a bad list.
bool LookupWaitables(DWORD count, const HANDLE* handles, bool waitAll,
                     std::vector<std::shared_ptr<Waitable>>& objects);

// The threads that the virtual clock waits for: those started by CreateThread and those that own
// a message queue (which counts itself, kernel lock held). A thread stays counted until it ends.
void CountCurrentThreadLocked();
bool IsCurrentThreadCounted();
int CountedThreads();

}  // namespace platform
