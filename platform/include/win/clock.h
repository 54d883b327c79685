// The clock behind every timed call of the layer: the millisecond clock, calendar time, Sleep and
// the time-outs of waits. The real clock is installed unless a test or a backend puts its own in.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

// The deadline of a wait without a time-out.
inline constexpr std::uint64_t kNoDeadline = ~std::uint64_t{0};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since a fixed start (the system's start for the real clock).
  virtual std::uint64_t Milliseconds() = 0;
  // Seconds since 1970-01-01 00:00 UTC.
  virtual std::int64_t CalendarSeconds() = 0;
  // Blocks on cv, whose lock the caller holds, until cv is notified or the clock reaches
  // deadline (in Milliseconds; kNoDeadline for none). It may return early; callers test their
  // condition again. Every wait of the layer comes through here, with the kernel's lock and the
  // waiting thread's own signal.
  virtual void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, std::uint64_t deadline) = 0;
};

// A clock that moves only when told. Waits and sleeps with a time-out end once Advance has
// brought the clock to their deadline.
class ManualClock : public Clock {
 public:
  explicit ManualClock(std::uint64_t startMilliseconds = 0, std::int64_t calendarSeconds = 0)
      : start_(startMilliseconds), now_(startMilliseconds), calendarStart_(calendarSeconds) {}

  std::uint64_t Milliseconds() override { return now_.load(); }
  std::int64_t CalendarSeconds() override {
    return calendarStart_ + static_cast<std::int64_t>((now_.load() - start_) / 1000);
  }
  void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, std::uint64_t deadline) override;

  // Moves both the millisecond clock and calendar time forward and wakes the waiters.
  void Advance(std::uint64_t milliseconds);
  // Timed waits and sleeps now blocked on this clock: a test advances once its threads wait.
  int BlockedWaits() const { return blocked_.load(); }

 private:
  const std::uint64_t start_;
  std::atomic<std::uint64_t> now_;
  const std::int64_t calendarStart_;
  std::atomic<int> blocked_{0};
};

// A clock for programs run without a person: time stands still while any thread of the layer
// works, and when every one of them waits, it jumps to the earliest deadline among the waits (a
// timer, a time-out, a Sleep), so a four-second notice closes at once. The threads of the layer
// are those started by CreateThread and those that own a message queue; one of them that blocks
// outside the layer, or loops without ever waiting (a message loop that only polls), holds the
// clock, and threads started otherwise are not waited for. An idle loop therefore waits with
// MsgWaitForMultipleObjects when it has nothing to do.
// While a network session is open (see AddOpenSession) it never jumps: peers answer in real time,
// so when every thread waits, the clock runs with the real clock up to the earliest deadline.
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(std::uint64_t startMilliseconds = 0, std::int64_t calendarSeconds = 0)
      : start_(startMilliseconds), now_(startMilliseconds), calendarStart_(calendarSeconds) {}

  std::uint64_t Milliseconds() override { return now_.load(); }
  std::int64_t CalendarSeconds() override {
    return calendarStart_ + static_cast<std::int64_t>((now_.load() - start_) / 1000);
  }
  void WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, std::uint64_t deadline) override;

  // Moves the clock forward by hand and wakes the waiters.
  void Advance(std::uint64_t milliseconds);

 private:
  struct Wait {
    std::uint64_t deadline;
    bool counted;             // a thread of the layer
    const std::uint64_t* wakes;  // of its thread
    std::uint64_t generation;    // *wakes when it began to wait
    std::condition_variable* cv;
  };
  // Both are called with the kernel lock held.
  // Moves the clock when every thread of the layer waits: a jump, or with a session open, a run
  // with the real clock.
  void AdvanceWhenAllWait();
  // Running with the real clock: brings the clock up to the real time that passed.
  void CatchUp();

  const std::uint64_t start_;
  std::atomic<std::uint64_t> now_;
  const std::int64_t calendarStart_;
  // Guarded by the kernel lock.
  std::vector<Wait*> waits_;
  bool running_ = false;                          // with the real clock, every thread waiting
  std::uint64_t runsTo_ = 0;                      // the earliest deadline: the run stops there
  std::chrono::steady_clock::time_point runFrom_;  // the real time that now_ stands for
  const Wait* pacer_ = nullptr;  // the wait that sleeps on the real clock until runsTo_
};

// Network sessions of this process that can still hear from their peers (a host listening, a
// connection): each one opened is counted once and uncounted once when it can no longer receive.
void AddOpenSession();
void RemoveOpenSession();
int OpenSessions();

// The clock in use.
Clock& CurrentClock();
// Installs a clock for the whole process (null: the real clock again); returns the one it
// replaces (null for the real clock). Install it while no other thread waits.
Clock* SetClock(Clock* clock);

// Wakes every wait of the layer so that it looks at its clock again (a clock that moved).
void WakeAllWaiters();

// Installs a clock for a scope.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock) : previous_(SetClock(&clock)) {}
  ~ScopedClock() { SetClock(previous_); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  Clock* previous_;
};

}  // namespace platform
