// SendMessage within a thread and across threads. These also run under ThreadSanitizer
// (tests/tsan), on the real clock.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "kernel/waitable.h"
#include "win/automation.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

constexpr UINT kAsk = WM_USER + 1;        // answers wParam * 2 + the int lParam points at
constexpr UINT kEnterLoop = WM_USER + 2;  // runs a nested message loop until kAsk came
constexpr UINT kAskBack = WM_USER + 3;    // sends kAsk to the window in wParam and answers its result

// Plain and not atomic, because only the thread that runs the tests writes and reads it.
DWORD g_uiThread = 0;
std::atomic<bool> g_asked{false};
std::atomic<DWORD> g_askThread{0};
std::atomic<int> g_nestedDepth{0};
// Stays at -1 until a kAsk is handled, which tells "never asked" from "asked outside any loop", 0.
std::atomic<int> g_depthWhenAsked{-1};


// Runs on the thread that owns the window, whichever thread sent the message. The flags it sets
// are therefore atomic, as other threads may read them.
LRESULT Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case kAsk:
      g_asked = true;
      g_askThread = GetCurrentThreadId();
      g_depthWhenAsked = g_nestedDepth.load();
      // A sent message is handled inside GetMessage, which does not return for it. Without a
      // posted message the loop would sleep on and never look at g_asked again.
      if (g_nestedDepth > 0) PostMessage(w, WM_NULL, 0, 0);  // so that the nested loop's GetMessage returns
      // lParam may point at the sender's stack. That holds because the sender is blocked until
      // this returns.
      return static_cast<LRESULT>(wp) * 2 + (lp ? *reinterpret_cast<const int*>(lp) : 0);
    case kEnterLoop: {
      ++g_nestedDepth;
      // The flag is tested before each GetMessage, so a kAsk that has already been handled does
      // not leave the loop waiting.
      MSG msg;
      while (!g_asked && GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
      --g_nestedDepth;
      return 0;
    }
    case kAskBack: {
      int extra = 1;
      // Answers 10 * 2 + 1 = 21. The local stays valid as the call does not return before the
      // answer is there.
      return SendMessage(reinterpret_cast<HWND>(wp), kAsk, 10, reinterpret_cast<LPARAM>(&extra));
    }
    default:
      return DefWindowProc(w, m, wp, lp);
  }
}

HWND MakeWindow() {
  // The class is registered once for the process. Several threads may come here, and the
  // initialisation of a local static is guarded by the language.
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "SendTestClass";
    return RegisterClass(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
  // The window belongs to the calling thread, so a worker that wants its own window has to call
  // this itself.
  return CreateWindowEx(0, "SendTestClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// Shared with the worker without a lock: the worker fills results, and the test reads them only
// after the thread has ended. The object must outlive the thread.
struct Send {
  Send(HWND w, WPARAM wp, int e, int n = 1) : window(w), wParam(wp), extra(e), count(n) {}
  HWND window;
  WPARAM wParam;
  int extra;
  int count;
  std::vector<LRESULT> results;
};

DWORD WINAPI SendRoutine(LPVOID p) {
  auto* s = static_cast<Send*>(p);
  for (int i = 0; i < s->count; ++i) {
    // Send number i asks with wParam + i, so its expected answer is (wParam + i) * 2 + extra.
    s->results.push_back(SendMessage(s->window, kAsk, s->wParam + static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&s->extra)));
  }
  return 0;
}

// Passes the address of s, and leaves the returned handle for the caller to close.
HANDLE Start(Send& s) { return CreateThread(nullptr, 0, SendRoutine, &s, 0, nullptr); }

// Pumps this thread's messages until the threads have ended.
void PumpUntilDone(std::vector<HANDLE> threads) {
  for (;;) {
    // Only WAIT_OBJECT_0, with all threads ended, leaves the loop; any other result leads to a
    // round of PeekMessage, where sent messages are handled. A plain wait would deadlock, as the
    // workers block until this thread answers them.
    DWORD r = MsgWaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, INFINITE, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) return;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
}

class SendMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The globals last from test to test, so they are reset before a window exists that could
    // change them. g_nestedDepth needs no reset, as each nested loop takes back its own step.
    g_uiThread = GetCurrentThreadId();
    g_asked = false;
    g_askThread = 0;
    g_depthWhenAsked = -1;
    window_ = MakeWindow();
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    // Some tests destroy the window themselves.
    if (IsWindow(window_)) DestroyWindow(window_);
  }
  HWND window_ = nullptr;
};

TEST_F(SendMessageTest, FromTheUiThreadToItselfIsADirectCall) {
  int extra = 3;
  // 20 * 2 + 3 = 43.
  EXPECT_EQ(SendMessage(window_, kAsk, 20, reinterpret_cast<LPARAM>(&extra)), 43);
  EXPECT_EQ(g_askThread, g_uiThread);
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "nothing went through the queue";
}

TEST_F(SendMessageTest, AWorkersSendIsAnsweredWhileTheUiThreadSitsInANestedLoop) {
  Send s{window_, 7, 5};
  HANDLE worker = Start(s);
  // Sending to its own thread calls the procedure directly, so a worker's send that arrives early
  // stays waiting until GetMessage runs in the nested loop.
  SendMessage(window_, kEnterLoop, 0, 0);  // returns once the worker's message was handled inside
  EXPECT_EQ(g_depthWhenAsked, 1) << "handled inside the nested loop";
  EXPECT_EQ(g_askThread, g_uiThread);
  // Needs no pumping, because the worker's only send has been answered by now.
  EXPECT_EQ(WaitForSingleObject(worker, INFINITE), WAIT_OBJECT_0);
  ASSERT_EQ(s.results.size(), 1u);
  // 7 * 2 + 5 = 19.
  EXPECT_EQ(s.results[0], 19) << "the UI thread's result, with lParam read during the call";
  CloseHandle(worker);
}

TEST_F(SendMessageTest, TwoWorkersSendingAtOnceAreBothAnswered) {
  Send a{window_, 1000, 1, 200};
  Send b{window_, 5000, 2, 200};
  HANDLE threads[] = {Start(a), Start(b)};
  PumpUntilDone({threads[0], threads[1]});
  ASSERT_EQ(a.results.size(), 200u);
  ASSERT_EQ(b.results.size(), 200u);
  for (int i = 0; i < 200; ++i) {
    // Worker a gets odd answers from 2001 to 2399, worker b even ones from 10002 to 10400. An
    // answer handed to the wrong sender or out of order would therefore show.
    EXPECT_EQ(a.results[i], (1000 + i) * 2 + 1);
    EXPECT_EQ(b.results[i], (5000 + i) * 2 + 2);
  }
  for (HANDLE t : threads) CloseHandle(t);
}

TEST_F(SendMessageTest, ToADestroyedWindowReturnsZeroAtOnce) {
  DestroyWindow(window_);
  Send s{window_, 7, 5};
  HANDLE worker = Start(s);
  // This thread does not pump here, so a send that waited for an answer would hang the test.
  EXPECT_EQ(WaitForSingleObject(worker, INFINITE), WAIT_OBJECT_0) << "never waits for an answer";
  EXPECT_EQ(s.results, std::vector<LRESULT>{0});
  EXPECT_FALSE(g_asked);
  CloseHandle(worker);
}

TEST_F(SendMessageTest, AWaitingSendIsAnsweredWithZeroWhenItsWindowIsDestroyed) {
  Send s{window_, 7, 5};
  HANDLE worker = Start(s);
  while (platform::PendingSentMessages() == 0) Sleep(1);  // the worker waits in its send
  // Comes only after the send is known to be pending; destroyed earlier, the window would be the
  // case of the test before. The waiting send is released without its message reaching the
  // procedure.
  DestroyWindow(window_);
  EXPECT_EQ(WaitForSingleObject(worker, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(s.results, std::vector<LRESULT>{0});
  EXPECT_FALSE(g_asked);
  CloseHandle(worker);
}

// A thread that makes a window and ends, without pumping, once a send waits for it.
struct Owner {
  HANDLE created;
  HWND window = nullptr;
};

DWORD WINAPI OwnAndLeave(LPVOID p) {
  auto* o = static_cast<Owner*>(p);
  o->window = MakeWindow();
  // Signalled after window is set, so a thread that waits for the event can read the handle.
  SetEvent(o->created);
  while (platform::PendingSentMessages() == 0) Sleep(1);
  return 0;
}

TEST_F(SendMessageTest, ASendWaitingForAThreadThatEndsIsAnsweredWithZero) {
  Owner o{CreateEvent(nullptr, TRUE, FALSE, nullptr)};
  HANDLE owner = CreateThread(nullptr, 0, OwnAndLeave, &o, 0, nullptr);
  WaitForSingleObject(o.created, INFINITE);
  // The handle is read after the wait above, when the owner has stored it. The owner then stays
  // alive until this send is pending.
  Send s{o.window, 7, 5};
  HANDLE sender = Start(s);
  HANDLE both[] = {owner, sender};
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(s.results, std::vector<LRESULT>{0});
  EXPECT_FALSE(IsWindow(o.window)) << "a thread's windows go with it";
  for (HANDLE h : {owner, sender, o.created}) CloseHandle(h);
}

// A worker with a window of its own, whose procedure sends back to the UI thread's window.
struct Echo {
  HWND ui;
  HANDLE ready;
  HANDLE stop;
  HWND window = nullptr;
};

DWORD WINAPI EchoRoutine(LPVOID p) {
  auto* e = static_cast<Echo*>(p);
  // Made on this thread, so that messages to it are handled by the pump below.
  e->window = MakeWindow();
  SetEvent(e->ready);
  for (;;) {
    DWORD r = MsgWaitForMultipleObjects(1, &e->stop, FALSE, INFINITE, QS_ALLINPUT);
    // Index 0 is the stop event; any other result means there are messages to handle.
    if (r == WAIT_OBJECT_0) break;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  DestroyWindow(e->window);
  return 0;
}

TEST_F(SendMessageTest, TwoThreadsSendingToEachOtherNeverDeadlock) {
  // Both events are manual-reset and start unsignalled: the first reports that the window exists,
  // the second ends the worker's loop.
  Echo e{window_, CreateEvent(nullptr, TRUE, FALSE, nullptr), CreateEvent(nullptr, TRUE, FALSE, nullptr)};
  HANDLE worker = CreateThread(nullptr, 0, EchoRoutine, &e, 0, nullptr);
  WaitForSingleObject(e.ready, INFINITE);
  // The worker's procedure sends kAsk to this thread while this thread waits in its own send.
  EXPECT_EQ(SendMessage(e.window, kAskBack, reinterpret_cast<WPARAM>(window_), 0), 21);
  EXPECT_EQ(g_askThread, g_uiThread);
  // The worker pumps until told to stop, so the wait below would never end without this.
  SetEvent(e.stop);
  WaitForSingleObject(worker, INFINITE);
  for (HANDLE h : {worker, e.ready, e.stop}) CloseHandle(h);
}

TEST_F(SendMessageTest, PostMessageFromAWorkerIsSafeAndToleratesADeadWindow) {
  struct Post {
    HWND window;
    int posted = 0;
  } p{window_};
  HANDLE worker = CreateThread(
      nullptr, 0,
      [](LPVOID arg) -> DWORD {
        auto* q = static_cast<Post*>(arg);
        // Counts the posts that were accepted. The test reads the number once the thread has
        // ended.
        for (int i = 0; i < 100; ++i) q->posted += PostMessage(q->window, WM_USER + 9, 0, 0) ? 1 : 0;
        return 0;
      },
      &p, 0, nullptr);
  WaitForSingleObject(worker, INFINITE);
  CloseHandle(worker);
  EXPECT_EQ(p.posted, 100);
  DestroyWindow(window_);
  EXPECT_FALSE(PostMessage(window_, WM_USER + 9, 0, 0));
  MSG msg;
  // The filter admits only the posted message, so nothing else in the queue can disturb the check.
  // The hundred messages were never fetched and must have gone with the window.
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER + 9, WM_USER + 9, PM_REMOVE)) << "a dead window's messages are dropped";
}

// A send that waits for one of two events after its answer; it counts the times its waits were
// woken.
struct SendThenWait {
  // Filled by the routine below and read after it has finished. The start values of result and
  // wakes differ from what the tests expect, so a skipped step shows.
  HWND window;
  HANDLE events[2];
  int extra = 4;
  LRESULT result = -1;
  DWORD which = 0;
  std::uint64_t wakes = 0;
};

DWORD WINAPI SendThenWaitRoutine(LPVOID p) {
  auto* s = static_cast<SendThenWait*>(p);
  std::uint64_t before;
  {
    // The wake counter is read under the kernel lock. The inner braces release it before the send,
    // which would otherwise run with the lock held.
    std::lock_guard lock(platform::KernelLock());
    before = platform::WakesOfCurrentThread();
  }
  s->which = SendMessageThenWait(s->window, kAsk, 3, reinterpret_cast<LPARAM>(&s->extra), 2, s->events, &s->result);
  std::lock_guard lock(platform::KernelLock());
  // The difference covers just the send and the wait, not wakes from the thread's start.
  s->wakes = platform::WakesOfCurrentThread() - before;
  return 0;
}

TEST_F(SendMessageTest, ThenWaitSleepsOnceForTheAnswerAndTheEventAfterIt) {
  SendThenWait s{window_, {CreateEvent(nullptr, FALSE, FALSE, nullptr), CreateEvent(nullptr, FALSE, FALSE, nullptr)}};
  HANDLE worker = CreateThread(nullptr, 0, SendThenWaitRoutine, &s, 0, nullptr);
  MSG msg;
  while (!g_asked) {
    // With no handles given, this sleeps until a message arrives; the PeekMessage loop then
    // handles the send.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  Sleep(20);  // the worker would have returned by now
  EXPECT_EQ(WaitForSingleObject(worker, 0), WAIT_TIMEOUT) << "answered, it waits on for an event";
  // Sets the second event, so that the reported index must be 1 and not merely the default of 0.
  SetEvent(s.events[1]);
  ASSERT_EQ(WaitForSingleObject(worker, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(s.which, WAIT_OBJECT_0 + 1);
  // 3 * 2 + 4 = 10.
  EXPECT_EQ(s.result, 10);
  EXPECT_EQ(s.wakes, 1u) << "the answer alone does not wake it";
  for (HANDLE h : {worker, s.events[0], s.events[1]}) CloseHandle(h);
}

TEST_F(SendMessageTest, ThenWaitReturnsAtOnceForAnEventSetBeforeTheAnswer) {
  struct Case {
    const char* name;
    bool fromWorker;  // else from the window's own thread, a direct call
    int signalled;
  };
  for (const Case& c : {Case{"across threads", true, 0}, Case{"across threads, second", true, 1},
                        Case{"own thread", false, 1}}) {
    SCOPED_TRACE(c.name);
    // The rows share the flag, so each clears it before its own send.
    g_asked = false;
    SendThenWait s{window_, {CreateEvent(nullptr, FALSE, FALSE, nullptr), CreateEvent(nullptr, FALSE, FALSE, nullptr)}};
    // Set before the send starts, so the wait after the answer finds it signalled already.
    SetEvent(s.events[c.signalled]);
    if (c.fromWorker) {
      HANDLE worker = CreateThread(nullptr, 0, SendThenWaitRoutine, &s, 0, nullptr);
      // The send from the worker needs this thread to pump, or neither would get on.
      PumpUntilDone({worker});
      CloseHandle(worker);
    } else {
      // The same routine on the window's own thread: the send is a direct call, and the wait ends
      // at once on the event already set.
      SendThenWaitRoutine(&s);
    }
    EXPECT_TRUE(g_asked);
    EXPECT_EQ(s.which, WAIT_OBJECT_0 + c.signalled);
    EXPECT_EQ(s.result, 10);
    EXPECT_EQ(WaitForSingleObject(s.events[c.signalled], 0), WAIT_TIMEOUT) << "the wait took the auto-reset event";
    for (HANDLE h : s.events) CloseHandle(h);
  }
  HANDLE none = nullptr;
  // A null handle and an empty list are both refused with WAIT_FAILED; the result pointer is null
  // in both calls.
  EXPECT_EQ(SendMessageThenWait(window_, kAsk, 0, 0, 1, &none, nullptr), WAIT_FAILED);
  EXPECT_EQ(SendMessageThenWait(window_, kAsk, 0, 0, 0, nullptr, nullptr), WAIT_FAILED);
}

}  // namespace
