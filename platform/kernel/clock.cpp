// The real clock, the replaceable clock pointer and the manual clock of the tests.
#include "win/clock.h"

// <chrono> itself cannot be compiled for the Shift-JIS execution character set; the clocks come
// with <condition_variable>.
#include <algorithm>
#include <ctime>
#include <thread>

#include "kernel/waitable.h"
#include "win/kernel.h"
#include "win/mmsys.h"

namespace platform {
namespace {

class RealClock : public Clock {
 public:
  std::uint64_t Milliseconds() override {
    auto since = std::chrono::steady_clock::now().time_since_epoch();  // the system's start
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }
  std::int64_t CalendarSeconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }
  void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, std::uint64_t deadline) override {
    if (deadline == kNoDeadline) {
      cv.wait(lock);
      return;
    }
    cv.wait_until(lock, std::chrono::steady_clock::time_point(std::chrono::milliseconds(deadline)));
  }
};

RealClock g_realClock;  // no state: constant-initialised
std::atomic<Clock*> g_clock{nullptr};

}  // namespace

namespace {
std::atomic<int> g_openSessions{0};  // changed under the kernel lock
}  // namespace

void AddOpenSession() {
  std::lock_guard lock(KernelLock());
  if (g_openSessions++ == 0) NotifyWaiters();  // every wait looks again: no more jumps
}

void RemoveOpenSession() {
  std::lock_guard lock(KernelLock());
  if (--g_openSessions == 0) NotifyWaiters();  // the clock may jump again
}

int OpenSessions() { return g_openSessions.load(); }

Clock& CurrentClock() {
  Clock* clock = g_clock.load();
  return clock ? *clock : g_realClock;
}

Clock* SetClock(Clock* clock) {
  Clock* previous = g_clock.exchange(clock);
  WakeAllWaiters();
  return previous;
}

void WakeAllWaiters() {
  std::lock_guard lock(KernelLock());
  NotifyWaiters();
}

void ManualClock::WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, std::uint64_t deadline) {
  if (deadline == kNoDeadline) {
    cv.wait(lock);
    return;
  }
  if (now_.load() >= deadline) return;
  ++blocked_;
  cv.wait(lock);  // Advance notifies
  --blocked_;
}

void ManualClock::Advance(std::uint64_t milliseconds) {
  now_ += milliseconds;
  WakeAllWaiters();
}

void VirtualClock::WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, std::uint64_t deadline) {
  if (now_.load() >= deadline) return;
  const std::uint64_t& wakes = WakesOfCurrentThread();
  Wait wait{deadline, IsCurrentThreadCounted(), &wakes, wakes, &cv};
  waits_.push_back(&wait);
  AdvanceWhenAllWait();
  wait.generation = wakes;  // awake after its own wake-up: it waits anew
  // The pacer sleeps until the real time at which the run reaches its deadline; a wait made the
  // pacer while it sleeps is woken to look again.
  while (now_.load() < deadline && wakes == wait.generation) {
    if (running_ && pacer_ == &wait) {
      auto reaches = runFrom_ + std::chrono::milliseconds(deadline - now_.load());
      if (cv.wait_until(lock, reaches) == std::cv_status::timeout) CatchUp();
    } else {
      cv.wait(lock);
    }
  }
  if (pacer_ == &wait) pacer_ = nullptr;  // the run goes on only while every thread waits
  waits_.erase(std::find(waits_.begin(), waits_.end(), &wait));
  AdvanceWhenAllWait();  // the others may all wait now
}

void VirtualClock::CatchUp() {
  if (!running_) return;
  auto real = std::chrono::steady_clock::now();
  auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(real - runFrom_).count();
  std::uint64_t now = now_.load();
  if (passed <= 0) return;
  if (now + static_cast<std::uint64_t>(passed) < runsTo_) {
    now_ = now + static_cast<std::uint64_t>(passed);
    runFrom_ += std::chrono::milliseconds(passed);  // the part of a millisecond is kept
    return;
  }
  // At the deadline: what passed beyond it was spent waiting for a thread to wake.
  now_ = std::max(now, runsTo_);
  runFrom_ = real;
  NotifyWaiters();
}

void VirtualClock::AdvanceWhenAllWait() {
  CatchUp();
  const bool wasRunning = running_;
  const Wait* pacer = pacer_;
  running_ = false;
  pacer_ = nullptr;
  // A wait woken since it began may be about to end: nothing moves until its thread has looked
  // again.
  int waiting = 0;
  const Wait* first = nullptr;
  for (const Wait* w : waits_) {
    if (*w->wakes != w->generation) return;  // it will look again, and the clock moves then
    if (w->counted) ++waiting;
    if (!first || w->deadline < first->deadline) first = w;
  }
  if (waiting < CountedThreads() || !first || first->deadline == kNoDeadline) return;
  if (OpenSessions() == 0 || first->deadline <= now_.load()) {
    if (first->deadline > now_.load()) now_ = first->deadline;
    NotifyWaiters();
    return;
  }
  running_ = true;
  runsTo_ = first->deadline;
  pacer_ = first;
  if (wasRunning && pacer == first) return;  // it sleeps on the real clock already
  if (!wasRunning) runFrom_ = std::chrono::steady_clock::now();
  first->cv->notify_one();  // it may sleep without a time-out
}

void VirtualClock::Advance(std::uint64_t milliseconds) {
  now_ += milliseconds;
  WakeAllWaiters();
}

}  // namespace platform

DWORD GetTickCount() { return static_cast<DWORD>(platform::CurrentClock().Milliseconds()); }
DWORD timeGetTime() { return static_cast<DWORD>(platform::CurrentClock().Milliseconds()); }
LONGLONG GetCalendarSeconds() { return platform::CurrentClock().CalendarSeconds(); }

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  std::unique_lock lock(platform::KernelLock());
  if (milliseconds == INFINITE) {
    for (;;) platform::BlockUntil(lock, platform::kNoDeadline);
  }
  std::uint64_t deadline = platform::CurrentClock().Milliseconds() + milliseconds;
  while (platform::CurrentClock().Milliseconds() < deadline) platform::BlockUntil(lock, deadline);
}
