// The message queue: the order messages come in, timers on the virtual clock, WM_QUIT, filters,
// and the waits for a message or a kernel object.
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "backend/backend.h"
#include "fixtures/desktop.h"
#include "fixtures/session_peer.h"

namespace {

using platform::RunFor;
using platform::RunUntil;
using platform::RunUntilIdle;
using platform::TakeMessageTrace;
using platform::TraceMessages;

class MessageQueue : public DesktopTest {};

constexpr int kYes = 6;  // a message box button

TEST_F(MessageQueue, PostedComeBeforeInputAndPaintAndTimersComeOnlyWhenNothingElseWaits) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  RunUntilIdle();
  SetFocus(w);
  SetTimer(w, 3123, 100, nullptr);
  // This passes the timer's 100 ms due time before anything else is queued, so WM_TIMER comes last
  // because of its rank, not because it is late.
  platform::AdvanceClock(150);
  InvalidateRect(w, nullptr, FALSE);
  platform::DeliverKey('A', true);
  PostMessage(w, WM_USER + 1, 0, 0);
  PostMessage(w, WM_USER + 2, 0, 0);
  std::vector<UINT> order;
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    order.push_back(m.message);
    if (m.message == WM_TIMER) break;  // it comes back every period
    // Dispatching matters for the order: WM_PAINT comes back until its window is validated, so
    // without this call the loop would never get as far as WM_TIMER.
    DispatchMessage(&m);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
  KillTimer(w, 3123);
}

TEST_F(MessageQueue, TimersFireInDueOrderAndKillTimerStopsThem) {
  HWND w = Make(WS_POPUP, RECT{0, 0, 10, 10});
  // A lambda that converts to a TIMERPROC cannot capture, so the record is static. It outlives the
  // test, hence the clear before use.
  static std::vector<UINT_PTR> fired;
  fired.clear();
  TIMERPROC record = [](HWND, UINT, UINT_PTR id, DWORD) { fired.push_back(id); };
  SetTimer(w, 1, 300, record);
  SetTimer(w, 2, 110, record);
  SetTimer(w, 0, 200, record);  // id 0 is a timer of its own
  UINT_PTR free = SetTimer(nullptr, 0, 250, record);
  ASSERT_NE(free, 0u);
  // Within 350 ms timer 2 is due at 110, 220 and 330, id 0 at 200, the windowless timer at 250 and
  // id 1 at 300, which gives 2, 0, 2, free, 1, 2.
  RunFor(350);
  EXPECT_EQ(fired, (std::vector<UINT_PTR>{2, 0, 2, free, 1, 2}));
  fired.clear();
  EXPECT_TRUE(KillTimer(w, 2));
  EXPECT_FALSE(KillTimer(w, 2));
  // A timer without a window is killed by the id that SetTimer returned, since the id passed in
  // was not kept.
  EXPECT_TRUE(KillTimer(nullptr, free));
  RunFor(300);  // to 650: id 0 at 400 and 600, id 1 at 600 (set first, so first on a tie)
  EXPECT_EQ(fired, (std::vector<UINT_PTR>{0, 1, 0}));
  DestroyWindow(w);
  fired.clear();
  RunFor(1000);
  EXPECT_TRUE(fired.empty()) << "a window's timers die with it";
}

TEST_F(MessageQueue, AFourSecondTimerEndsAtOnceOnTheVirtualClock) {
  bool fired = false;
  DWORD start = GetTickCount();
  HWND notice = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10}, nullptr, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_TIMER && wp == 1) {
      KillTimer(h, 1);
      fired = true;
    }
    return Default(h, m, wp, lp);
  });
  SetTimer(notice, 1, 4000, nullptr);
  EXPECT_TRUE(RunUntil([&] { return fired; }, 60000));
  // Exactly 4000 means that the clock lands on the due time and does not run on while the message
  // is handled.
  EXPECT_EQ(GetTickCount() - start, 4000u) << "the clock jumped straight to the timer";
}

// Real time in milliseconds, for differences only: 2 s and 500000000 ns give 2500. The monotonic
// clock is not moved when the system's date is set.
double RealMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// Peers answer in real time: while a session can hear from them the clock runs with the real
// clock, even when the waiting thread is woken meanwhile, and it jumps again once none can.
TEST_F(MessageQueue, WhileASessionIsOpenTheVirtualClockKeepsToRealTime) {
  bool fired = false;
  HWND w = Make(WS_POPUP, RECT{0, 0, 10, 10}, nullptr, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_TIMER && wp == 1) {
      KillTimer(h, 1);
      fired = true;
    }
    return Default(h, m, wp, lp);
  });
  // The real milliseconds a one-second timer takes.
  auto timeASecond = [&] {
    // The handler leaves the flag set, so it is reset here to let the same window and lambda be
    // timed several times.
    fired = false;
    DWORD start = GetTickCount();
    double real = RealMs();
    SetTimer(w, 1, 1000, nullptr);
    EXPECT_TRUE(RunUntil([&] { return fired; }, 60000));
    EXPECT_EQ(GetTickCount() - start, 1000u) << "the clock stops at the timer";
    return RealMs() - real;
  };
  EXPECT_LT(timeASecond(), 500) << "no session: the clock jumps";
  {
    session_test::Machine host;
    ASSERT_EQ(host.Host(), DP_OK);
    std::atomic<bool> stop{false};
    // Posts a message every 100 ms, 50 at most, so for about 5 s. If each wake lost the time
    // already waited, the timer could not fire before the posts ended, and the 4000 ms bound below
    // would fail.
    std::thread poster([&] {
      for (int i = 0; i < 50 && !stop; ++i) {
        PostMessage(w, WM_USER, 0, 0);
        usleep(100000);
      }
    });
    double listening = timeASecond();
    stop = true;
    // The thread has to be joined before its object goes out of scope, as destroying a joinable
    // std::thread ends the program. Setting stop first cuts this wait to about one 100 ms sleep.
    poster.join();
    EXPECT_GE(listening, 999) << "a host listening";
    EXPECT_LT(listening, 4000) << "woken every 100 ms, the clock still ran";

    // A client still joining a host that never answers: its connection can receive.
    auto silent = std::make_unique<session_test::LoopbackListener>();
    session_test::Machine client;
    ASSERT_EQ(client.session->InitializeConnection("127.0.0.1", silent->port()), DP_OK);
    DPSESSIONDESC2 desc{sizeof desc, 0, {}, session_test::kTestApplication, 0, 0, nullptr};
    // With DPOPEN_RETURNSTATUS the join goes on in the background and reports DPERR_CONNECTING, so
    // the connection is still pending during the next measurement.
    ASSERT_EQ(client.session->Open(&desc, DPOPEN_JOIN | DPOPEN_RETURNSTATUS), DPERR_CONNECTING);
    // With the host closed, the client's pending connection is the one thing left that can hold
    // the clock to real time.
    host.session->Close();
    EXPECT_GE(timeASecond(), 999) << "a client's connection";

    silent.reset();  // the connection is refused: the client hears from nobody now
    // The refusal arrives in real time, so this polls with usleep, not with the virtual clock: 500
    // turns of 10 ms, about 5 s at most.
    for (int i = 0; i < 500 && platform::OpenSessions() > 0; ++i) usleep(10000);
    EXPECT_EQ(platform::OpenSessions(), 0);
    EXPECT_LT(timeASecond(), 500) << "a client that lost its connection";
  }
}

TEST_F(MessageQueue, ATimerNeverComesAheadOfPostedMessages) {
  HWND w = Make(WS_POPUP, RECT{0, 0, 10, 10});
  SetTimer(w, 8501, 50, nullptr);
  platform::AdvanceClock(100);
  for (int i = 0; i < 3; ++i) PostMessage(w, WM_USER + i, 0, 0);
  TraceMessages(true);
  MSG m;
  // Four turns are enough for the three posts and one WM_TIMER. The bound is needed because
  // nothing here kills the timer, which may come again.
  for (int i = 0; i < 4 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessage(&m);
  EXPECT_EQ(MessagesOf(TakeMessageTrace(), w), (std::vector<UINT>{WM_USER, WM_USER + 1, WM_USER + 2, WM_TIMER}));
}

TEST_F(MessageQueue, ATimerProcedureIsCalledOnlyForALiveTimer) {
  static int calls = 0;
  calls = 0;
  TIMERPROC proc = [](HWND, UINT, UINT_PTR, DWORD) { ++calls; };
  UINT_PTR id = SetTimer(nullptr, 0, 10, proc);
  // WM_TIMER carries the procedure's address in lParam. Dispatching must look the id up among the
  // live timers before it calls that address, and id + 1 belongs to none.
  MSG forged{nullptr, WM_TIMER, id + 1, reinterpret_cast<LPARAM>(proc), 0, {}};
  DispatchMessage(&forged);
  EXPECT_EQ(calls, 0) << "no such timer";
  // The same message with the live id reaches the procedure, though it was built by hand and did
  // not come from the queue.
  forged.wParam = id;
  DispatchMessage(&forged);
  EXPECT_EQ(calls, 1);
  KillTimer(nullptr, id);
}

TEST_F(MessageQueue, GetMessageEndsOnQuitWithItsCode) {
  HWND w = Make(WS_POPUP, RECT{0, 0, 10, 10});
  PostMessage(w, WM_USER, 0, 0);
  PostQuitMessage(7);
  MSG m;
  EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), TRUE);
  EXPECT_EQ(m.message, WM_USER) << "posted messages first";
  // WM_QUIT makes GetMessage return 0, which ends a message loop; the exit code travels in wParam.
  EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), FALSE);
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 7u);
  HWND gone = Make(WS_POPUP, RECT{0, 0, 10, 10});
  DestroyWindow(gone);
  // A destroyed window as filter gives -1, not 0. A loop that tests only for nonzero would go on,
  // so loops should test for > 0.
  EXPECT_EQ(GetMessage(&m, gone, 0, 0), -1);
}

TEST_F(MessageQueue, FiltersByWindowAndRange) {
  HWND a = Make(WS_POPUP, RECT{0, 0, 10, 10});
  HWND child = Make(WS_CHILD, RECT{0, 0, 5, 5}, a);
  HWND b = Make(WS_POPUP, RECT{0, 0, 10, 10});
  PostMessage(b, WM_USER + 1, 0, 0);
  PostMessage(child, WM_USER + 2, 0, 0);
  PostMessage(a, WM_USER + 3, 0, 0);
  PostMessage(nullptr, WM_USER + 4, 0, 0);
  MSG m;
  // The message for b is older but does not pass the filter. Of the two that do, the child's was
  // posted first, so it comes before a's own.
  ASSERT_TRUE(PeekMessage(&m, a, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 2u) << "a window's filter takes its children's messages too";
  // Both ends of the range count. WM_USER + 1 is still the oldest message but lies below it, so
  // WM_USER + 3 is taken.
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 3, WM_USER + 4, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 3u);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_USER + 1u);
  // WM_USER + 1 was only looked at with PM_NOREMOVE and is still queued for b; the filter has to
  // pass over it to reach the message without a window.
  ASSERT_TRUE(PeekMessage(&m, reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 4u) << "-1: the thread's own messages";
  EXPECT_EQ(m.hwnd, nullptr);
}

TEST_F(MessageQueue, MsgWaitEndsForAnObjectAMessageOrTheTimeOut) {
  HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  DWORD start = GetTickCount();
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 500, QS_ALLINPUT), WAIT_TIMEOUT);
  EXPECT_EQ(GetTickCount() - start, 500u);
  PostMessage(nullptr, WM_USER, 0, 0);
  // With one handle, index 0 stands for the event and index 1, the handle count, for a message.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_PAINT), WAIT_TIMEOUT) << "not in the wake mask";
  SetEvent(event);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
  HWND w = Make(WS_POPUP, RECT{0, 0, 10, 10});
  SetTimer(w, 30583, 500, nullptr);
  // The event was created as manual-reset, so it stays signalled after a wait. Without the reset
  // the next wait would end at once.
  ResetEvent(event);
  // Empties the queue of the WM_USER posted earlier, so that only the timer can end the next wait.
  RunUntilIdle();
  start = GetTickCount();
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0 + 1) << "the timer is a message";
  EXPECT_EQ(GetTickCount() - start, 500u);
  CloseHandle(event);
}

TEST_F(MessageQueue, TranslateMessageMakesCharactersFromKeys) {
  std::vector<WPARAM> chars;
  HWND w = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10}, nullptr, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_CHAR) chars.push_back(wp);
    return Default(h, m, wp, lp);
  });
  // Keys go to the window with the focus, so the handler sees no characters without this.
  SetFocus(w);
  platform::PressKeys({'A'});
  platform::PressKeys({VK_SHIFT, 'A'});
  platform::PressKeys({VK_SHIFT, '1'});
  platform::PressKeys({VK_CONTROL, 'C'});
  platform::PressKeys({VK_RETURN});
  platform::TypeText("\x82\xa0");  // one double-byte character: two WM_CHARs
  // Ctrl with a letter gives the letter's place in the alphabet, so Ctrl+C is 3. The double-byte
  // character arrives lead byte first.
  EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 'A', '!', 3, '\r', 0x82, 0xa0}));
}

TEST_F(MessageQueue, AScriptedDialogAnswerRunsInsideTheDialogsOwnLoop) {
  HWND dialog = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  HWND seen = nullptr;
  bool inLoop = false;
  platform::AnswerNextDialog([&](HWND d) {
    seen = d;
    EXPECT_TRUE(inLoop);
    DestroyWindow(d);
  });
  platform::RunDialogHandler(dialog);
  // Set only after RunDialogHandler has returned. If the answer ran inside that call, the
  // callback's check of inLoop would fail.
  inLoop = true;
  MSG m;
  while (IsWindow(dialog) && GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
  EXPECT_EQ(seen, dialog);
  platform::AnswerNextMessageBox(kYes);
  int answer = 0;
  EXPECT_TRUE(platform::TakeMessageBoxAnswer(&answer));
  EXPECT_EQ(answer, kYes);
  EXPECT_FALSE(platform::TakeMessageBoxAnswer(&answer)) << "each answer once";
}

TEST_F(MessageQueue, TheVirtualClockWaitsForBusyThreadsOfTheLayer) {
  MSG m;
  PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);  // this thread has a queue: the clock waits for it too
  // A worker that works, then signals: no time passes for the waiting thread meanwhile.
  struct Work {
    HANDLE done;
    // The volatile keeps the compiler from removing the summing loop, which is there only to keep
    // the worker busy.
    volatile unsigned sum = 0;
  } work{CreateEvent(nullptr, TRUE, FALSE, nullptr)};
  HANDLE worker = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        auto* w = static_cast<Work*>(p);
        for (unsigned i = 0; i < 20000000; ++i) w->sum = w->sum + i;
        SetEvent(w->done);
        Sleep(3000);  // a sleeping worker lets the clock jump
        return 0;
      },
      &work, 0, nullptr);
  DWORD start = GetTickCount();
  // The limit is 10 ms of virtual time. If the clock ran or jumped while the worker was summing,
  // this wait could end in WAIT_TIMEOUT instead.
  EXPECT_EQ(WaitForSingleObject(work.done, 10), WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount(), start) << "virtual time stood still while the worker worked";
  // Both threads now only wait, so the clock can jump over the worker's sleep; the 3000 ms counted
  // from start are all from that Sleep.
  EXPECT_EQ(WaitForSingleObject(worker, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount() - start, 3000u);
  CloseHandle(worker);
  CloseHandle(work.done);
}

}  // namespace
