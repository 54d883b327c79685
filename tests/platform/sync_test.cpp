// Threads, events, mutexes, waits, critical sections and the clock. These also run under
// ThreadSanitizer (tests/tsan).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "kernel/waitable.h"
#include "win/clock.h"
#include "win/kernel.h"
#include "win/mmsys.h"
#include "win/user.h"

namespace {

// A thread that waits for one handle and keeps what the wait returned.
struct Waiter {
  HANDLE object;
  DWORD timeout = INFINITE;
  // Atomic because the waiting thread writes it while the test may read it. The start value is
  // none of the results a wait returns.
  std::atomic<DWORD> result{0xDEADu};
};

// The Waiter belongs to the test and must outlive the thread, which writes to it after the wait.
DWORD WINAPI WaitRoutine(LPVOID p) {
  auto* w = static_cast<Waiter*>(p);
  w->result = WaitForSingleObject(w->object, w->timeout);
  return 0;
}

// The caller owns the handle and closes it; closing it does not stop the thread.
HANDLE Start(LPTHREAD_START_ROUTINE routine, void* parameter) {
  HANDLE thread = CreateThread(nullptr, 0, routine, parameter, 0, nullptr);
  EXPECT_NE(thread, nullptr);
  return thread;
}

// Lets the threads get into their timed waits before the clock moves.
void AwaitBlocked(const platform::ManualClock& clock, int waits) {
  while (clock.BlockedWaits() < waits) Sleep(0);
}

// A failed query counts as not running. STILL_ACTIVE is an ordinary exit code value, so this only
// works for threads that never return it themselves.
bool Running(HANDLE thread) {
  DWORD code = 0;
  return GetExitCodeThread(thread, &code) && code == STILL_ACTIVE;
}

TEST(Event, ManualResetWakesEveryWaiterAndStaysSet) {
  HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  Waiter waiters[3];
  HANDLE threads[3];
  for (int i = 0; i < 3; ++i) {
    waiters[i].object = event;
    threads[i] = Start(WaitRoutine, &waiters[i]);
  }
  // It doesn't matter whether the threads are waiting yet: the event stays set, so a late one
  // passes straight through.
  ASSERT_TRUE(SetEvent(event));
  EXPECT_EQ(WaitForMultipleObjects(3, threads, TRUE, INFINITE), WAIT_OBJECT_0);
  for (const Waiter& w : waiters) EXPECT_EQ(w.result, WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0) << "still set";
  ASSERT_TRUE(ResetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  for (HANDLE t : threads) CloseHandle(t);
  CloseHandle(event);
}

TEST(Event, AutoResetLetsOneWaiterThroughPerSet) {
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  Waiter waiters[2];
  HANDLE threads[2];
  for (int i = 0; i < 2; ++i) {
    waiters[i].object = event;
    threads[i] = Start(WaitRoutine, &waiters[i]);
  }
  ASSERT_TRUE(SetEvent(event));
  // Returns the index of whichever thread ended first. With two threads, 1 - first is the other
  // one.
  DWORD first = WaitForMultipleObjects(2, threads, FALSE, INFINITE);
  ASSERT_LT(first, 2u);
  EXPECT_TRUE(Running(threads[1 - first])) << "the other waiter is still blocked";
  // A timeout of zero only looks: had the event stayed set, this wait would succeed.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT) << "the set was used up";
  ASSERT_TRUE(SetEvent(event));
  EXPECT_EQ(WaitForSingleObject(threads[1 - first], INFINITE), WAIT_OBJECT_0);
  for (HANDLE t : threads) CloseHandle(t);
  CloseHandle(event);
}

TEST(Wait, OnSeveralHandlesReportsWhichOne) {
  struct Case {
    bool setFirst, setSecond;
    BOOL waitAll;
    DWORD result;
  };
  const Case cases[] = {
      {false, true, FALSE, WAIT_OBJECT_0 + 1},
      {true, true, FALSE, WAIT_OBJECT_0},  // the first in the list
      {false, false, FALSE, WAIT_TIMEOUT},
      {true, false, TRUE, WAIT_TIMEOUT},
      {true, true, TRUE, WAIT_OBJECT_0},
  };
  for (const Case& c : cases) {
    // The zero timeout below turns the wait into a single look at both events, so the cases need
    // no threads.
    HANDLE events[2] = {CreateEvent(nullptr, TRUE, c.setFirst, nullptr),
                        CreateEvent(nullptr, TRUE, c.setSecond, nullptr)};
    EXPECT_EQ(WaitForMultipleObjects(2, events, c.waitAll, 0), c.result) << c.setFirst << c.setSecond << c.waitAll;
    for (HANDLE e : events) CloseHandle(e);
  }
}

TEST(Wait, BadHandlesAndListsFail) {
  HANDLE event = CreateEvent(nullptr, TRUE, TRUE, nullptr);
  HANDLE twice[2] = {event, event};
  // The event is set, so it is the repeated handle that makes this fail, not an unmet wait.
  EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WaitForMultipleObjects(0, twice, FALSE, 0), WAIT_FAILED);
  CloseHandle(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED) << "closed";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Clock, TimeOutsSleepsAndTimesFollowTheTestClock) {
  // Starts at 5000 ticks and calendar second 1,000,000,000. Advancing moves both: 60,000 ms add 60
  // seconds.
  platform::ManualClock clock(5000, 1'000'000'000);
  platform::ScopedClock use(clock);
  EXPECT_EQ(GetTickCount(), 5000u);
  EXPECT_EQ(timeGetTime(), 5000u);
  EXPECT_EQ(GetCalendarSeconds(), 1'000'000'000);

  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  Waiter waiter;
  waiter.object = event;
  waiter.timeout = 60'000;  // a real-time wait would hold the test for a minute
  HANDLE thread = Start(WaitRoutine, &waiter);
  // If the clock moved before the thread had begun its wait, the timeout would be counted from the
  // later time and the advances below would not reach it.
  AwaitBlocked(clock, 1);
  // One millisecond short of the timeout, so the thread must still be blocked at the next check.
  clock.Advance(59'999);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  clock.Advance(1);
  // The timeout is due but the thread still needs real time to wake and finish, so this wait has
  // no limit.
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(waiter.result, WAIT_TIMEOUT);
  EXPECT_EQ(GetCalendarSeconds(), 1'000'000'060);
  CloseHandle(thread);

  thread = Start([](LPVOID) -> DWORD {
    Sleep(30'000);
    return 0;
  }, nullptr);
  AwaitBlocked(clock, 1);
  clock.Advance(30'000);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  CloseHandle(thread);
  CloseHandle(event);
}

TEST(Thread, ReportsItsIdAndExitCodeAndIsJoined) {
  struct Shared {
    // Holds the thread back until the test has seen it running; otherwise it might already have
    // ended by then.
    HANDLE go;
    DWORD seenId = 0;
  } shared{CreateEvent(nullptr, TRUE, FALSE, nullptr)};
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, [](LPVOID p) -> DWORD {
    auto* s = static_cast<Shared*>(p);
    s->seenId = GetCurrentThreadId();
    WaitForSingleObject(s->go, INFINITE);
    return 7;
  }, &shared, 0, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(Running(thread));
  EXPECT_NE(id, GetCurrentThreadId());
  SetEvent(shared.go);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 7u);
  // The thread wrote seenId before it ended, and the wait above makes that write visible here.
  EXPECT_EQ(shared.seenId, id);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "stays signalled";
  CloseHandle(thread);
  CloseHandle(shared.go);
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
}

TEST(Mutex, IsOwnedRecursivelyByOneThread) {
  // TRUE makes the creating thread the owner at once, which counts as the first of its two
  // acquisitions.
  HANDLE mutex = CreateMutex(nullptr, TRUE, nullptr);
  Waiter other;
  other.object = mutex;
  // With no time to wait, the other thread reports at once whether it could take the mutex.
  other.timeout = 0;
  HANDLE thread = Start(WaitRoutine, &other);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  EXPECT_EQ(other.result, WAIT_TIMEOUT) << "owned by this thread";

  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0) << "taken again by its owner";
  // Creation and the repeated wait took the mutex twice, so two releases free it and the third
  // finds no owner to act for.
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);

  other.timeout = INFINITE;
  thread = Start(WaitRoutine, &other);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  EXPECT_EQ(other.result, WAIT_OBJECT_0) << "free once released";
  CloseHandle(mutex);
}

TEST(CriticalSection, IsRecursiveAndKeepsOtherThreadsOut) {
  // Static, so the lambdas can use it without capturing it; a lambda with a capture could not be
  // passed as a thread routine.
  static CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EnterCriticalSection(&section);
  // The attempt has to come from another thread, since the owner would simply enter again. The
  // exit code carries the answer: 1 if it got in, 0 if not.
  auto tryFromOtherThread = [] {
    HANDLE t = CreateThread(nullptr, 0, [](LPVOID) -> DWORD {
      if (!TryEnterCriticalSection(&section)) return 0;
      LeaveCriticalSection(&section);
      return 1;
    }, nullptr, 0, nullptr);
    WaitForSingleObject(t, INFINITE);
    DWORD entered = 0;
    GetExitCodeThread(t, &entered);
    CloseHandle(t);
    return entered;
  };
  EXPECT_EQ(tryFromOtherThread(), 0u);
  LeaveCriticalSection(&section);
  // Two entries need two exits, so a single leave must not open the section.
  EXPECT_EQ(tryFromOtherThread(), 0u) << "still held once";
  LeaveCriticalSection(&section);
  EXPECT_EQ(tryFromOtherThread(), 1u);
  DeleteCriticalSection(&section);

  CRITICAL_SECTION never{};  // never initialised: no lock, and no harm
  EnterCriticalSection(&never);
  LeaveCriticalSection(&never);
  DeleteCriticalSection(&never);
  // A second deletion of the same section must pass without harm as well.
  DeleteCriticalSection(&section);
}

TEST(NamedEvent, OneNameIsOneObject) {
  HANDLE a = CreateEvent(nullptr, TRUE, FALSE, "sync test event");
  // A successful creation sets the last error too; that is how a caller tells a new event from one
  // that already existed.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE b = CreateEvent(nullptr, TRUE, FALSE, "sync test event");
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  HANDLE c = OpenEvent(EVENT_ALL_ACCESS, FALSE, "sync test event");
  ASSERT_NE(c, nullptr);
  // Set through one handle and seen through the other two. The event is manual-reset, so the first
  // wait doesn't use it up for the second.
  SetEvent(b);
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(c, 0), WAIT_OBJECT_0);
  EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, "no such event"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  for (HANDLE h : {a, b, c}) CloseHandle(h);
  // The name lasts as long as some handle is open, and the loop above closed all three.
  EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, "sync test event"), nullptr) << "gone with its last handle";
}

// A thread waiting for one event counts the times its wait was woken.
struct WakeCount {
  HANDLE event;
  std::uint64_t wakes = 0;
};

DWORD WINAPI CountWakes(LPVOID p) {
  auto* c = static_cast<WakeCount*>(p);
  std::uint64_t before;
  {
    // The count is read under the kernel lock, and the inner block gives the lock up again before
    // the thread starts to wait.
    std::lock_guard lock(platform::KernelLock());
    before = platform::WakesOfCurrentThread();
  }
  WaitForSingleObject(c->event, INFINITE);
  std::lock_guard lock(platform::KernelLock());
  // Only the difference counts, so wakes from before the wait are left out.
  c->wakes = platform::WakesOfCurrentThread() - before;
  return 0;
}

TEST(Wait, IsWokenOnlyByWhatItWaitsFor) {
  WakeCount counted{CreateEvent(nullptr, FALSE, FALSE, nullptr)};
  HANDLE thread = Start(CountWakes, &counted);
  Sleep(20);  // the thread is asleep in its wait by now, or the changes below come before it
  HANDLE other = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE mutex = CreateMutex(nullptr, TRUE, nullptr);
  MSG m;
  PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);  // this thread's queue
  // A hundred event changes and fifty posted messages, none of which concern the waiting thread.
  // If waits shared one wake-up signal, the count would rise well above 1.
  for (int i = 0; i < 50; ++i) {
    SetEvent(other);
    ResetEvent(other);
    PostThreadMessage(GetCurrentThreadId(), WM_USER, 0, 0);
  }
  ReleaseMutex(mutex);
  // Empties this thread's queue of the posted messages.
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  SetEvent(counted.event);
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  // Read only after the thread has ended, so wakes needs no lock here.
  EXPECT_EQ(counted.wakes, 1u) << "woken by its own event only";
  for (HANDLE h : {thread, counted.event, other, mutex}) CloseHandle(h);
}

// Many threads through the kernel objects at once: a counter under a critical section and a
// relay of auto-reset events. ThreadSanitizer checks the layer's own locking on the way.
TEST(Stress, ThreadsShareACriticalSectionAndRelayEvents) {
  constexpr int kThreads = 6, kRounds = 300;
  struct Shared {
    CRITICAL_SECTION section;
    long counter = 0;
    HANDLE turn[kThreads];
    HANDLE done;
  } shared;
  InitializeCriticalSection(&shared.section);
  for (HANDLE& e : shared.turn) e = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  shared.done = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  struct Worker {
    Shared* shared;
    int index;
  } workers[kThreads];
  HANDLE threads[kThreads];
  for (int i = 0; i < kThreads; ++i) {
    // Each thread gets a pointer into this array, which stays in place until all of them have been
    // waited for.
    workers[i] = {&shared, i};
    threads[i] = CreateThread(nullptr, 0, [](LPVOID p) -> DWORD {
      auto* w = static_cast<Worker*>(p);
      Shared& s = *w->shared;
      for (int r = 0; r < kRounds; ++r) {
        EnterCriticalSection(&s.section);
        // Entered twice on purpose, so that recursion is exercised under contention.
        EnterCriticalSection(&s.section);
        // A plain long, so the total is right only if the section really keeps the other threads
        // out.
        ++s.counter;
        LeaveCriticalSection(&s.section);
        LeaveCriticalSection(&s.section);
        // The relay: wait for this thread's turn, pass it on to the next one.
        WaitForSingleObject(s.turn[w->index], INFINITE);
        // Thread 0 wakes 1, and so on up to thread 5, which reports the round as done.
        SetEvent(w->index + 1 < kThreads ? s.turn[w->index + 1] : s.done);
      }
      return 0;
    }, &workers[i], 0, nullptr);
  }
  for (int r = 0; r < kRounds; ++r) {
    // The next round starts only after done. An auto-reset event holds a single signal, so setting
    // turn[0] twice before thread 0 had taken the first would lose a turn and leave the relay
    // stuck.
    SetEvent(shared.turn[0]);
    ASSERT_EQ(WaitForSingleObject(shared.done, INFINITE), WAIT_OBJECT_0);
  }
  EXPECT_EQ(WaitForMultipleObjects(kThreads, threads, TRUE, INFINITE), WAIT_OBJECT_0);
  // 6 threads with 300 rounds each make 1800, with no increment lost.
  EXPECT_EQ(shared.counter, long{kThreads} * kRounds);
  for (HANDLE h : threads) CloseHandle(h);
  for (HANDLE e : shared.turn) CloseHandle(e);
  CloseHandle(shared.done);
  DeleteCriticalSection(&shared.section);
}

}  // namespace
