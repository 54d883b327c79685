// Objects a thread can wait for (events, mutexes, threads) and the one lock that all waits share:
// a wait checks its objects under the lock and sleeps on its thread's own signal, which a change of
// one of its objects, a message for its thread or a change for every wait notifies. The message
// queues of the window layer use the same lock, so that one wait covers messages and kernel
// objects.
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

class Waitable : public KernelObject {
 public:
  // Both are called with the kernel lock held.
  virtual bool IsSignalledFor(DWORD thread) const = 0;
  // What a wait that this object ended does to it (an auto-reset event resets, a mutex is taken).
  virtual void Satisfy(DWORD thread) = 0;
};

// A thread's own signal and what its wait wakes for.
struct Waiter;

// Wake-ups held back until the kernel lock is let go, so that a woken thread does not wake only to
// wait for the lock. Declared before the lock, it gives them as it goes.
class HeldWakes {
 public:
  HeldWakes() = default;
  HeldWakes(const HeldWakes&) = delete;
  HeldWakes& operator=(const HeldWakes&) = delete;
  ~HeldWakes() { Deliver(); }
  void Add(Waiter& w);  // kernel lock held
  void Deliver();       // kernel lock not held
  // Lets go of the lock to give them, and takes it again.
  void DeliverUnlocking(std::unique_lock<std::mutex>& lock);

 private:
  static constexpr int kMaxHeld = 4;  // more are given at once
  Waiter* held_[kMaxHeld] = {};
  int count_ = 0;
};

// The calls below want the kernel lock held. Given held, a wake-up waits in it for the lock to be
// let go; otherwise it is given at once.
// Something any wait may test changed: every wait looks again.
void NotifyWaiters();
// object became signalled: the waits for it look again.
void NotifyObjectLocked(const Waitable* object, HeldWakes* held);
// The queue of thread got something, or a message it sent was answered: its wait looks again.
void WakeThreadLocked(DWORD thread, HeldWakes* held);
// Whether one of the objects is signalled for thread (kernel lock held).
bool AnySignalledLocked(const std::vector<std::shared_ptr<Waitable>>& objects, DWORD thread);
// How many times the current thread's waits were woken; a wait whose count moved since it began
// may be about to end.
const std::uint64_t& WakesOfCurrentThread();
// Sleeps on the thread's signal until one of the wake-ups above for it (objects: those it waits
// for, or null) or until the clock reaches deadline (kNoDeadline: none).
void BlockUntil(std::unique_lock<std::mutex>& lock, std::uint64_t deadline,
                const std::vector<std::shared_ptr<Waitable>>* objects = nullptr);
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
