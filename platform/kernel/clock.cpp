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
  Wait wait{deadline, IsCurrentThreadCounted(), &wakes, wakes};
  waits_.push_back(&wait);
  JumpWhenAllWait();
  wait.generation = wakes;  // awake after its own wake-up: it waits anew
  if (now_.load() < deadline) cv.wait(lock);
  waits_.erase(std::find(waits_.begin(), waits_.end(), &wait));
  JumpWhenAllWait();  // the others may all wait now
}

void VirtualClock::JumpWhenAllWait() {
  // A wait woken since it began may be about to end: nothing jumps until its thread has looked
  // again.
  int waiting = 0;
  std::uint64_t next = kNoDeadline;
  for (const Wait* w : waits_) {
    if (*w->wakes != w->generation) return;  // it will look again, and jump then
    if (w->counted) ++waiting;
    next = std::min(next, w->deadline);
  }
  if (waiting < CountedThreads() || next == kNoDeadline) return;
  if (next > now_.load()) now_ = next;
  NotifyWaiters();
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
