// The message queue of each thread: posting, sending within and across threads, taking and
// dispatching messages, timers, and the waits for a message or a kernel object.
#include <algorithm>

#include "backend/backend.h"
#include "user/window_manager.h"

namespace platform {

// Keeps a message queue for each thread under one shared lock, which helpers ending in Locked
// expect to be held. Posting appends to the owner's queue and wakes it, and GetMessage alternates
// between Peek and WaitForQueue until something matches. A send to another thread shares a
// SentMessage with the receiver, which runs the procedure when it peeks or waits and then fills in
// the result. Window and timer procedures run with the lock released, so state read before such a
// call may have changed after it. WM_QUIT, WM_PAINT and WM_TIMER have no queue entries; Peek makes
// them from a flag, the windows and the timer list.
void WakeQueueLocked(MessageQueue& q, HeldWakes* held) { WakeThreadLocked(q.thread, held); }

// Answers the waiting sends in order of arrival. The lock is dropped around each procedure, so the
// loop looks at the queue afresh every time, and callers must recheck whatever they read earlier.
// A send to a window that is gone is answered with 0.
void HandleSentMessagesLocked(std::unique_lock<std::mutex>& lock, MessageQueue& q) {
  HeldWakes answered;  // the senders, woken once the lock is let go
  while (!q.sent.empty()) {
    std::shared_ptr<SentMessage> sm = q.sent.front();
    q.sent.pop_front();
    auto w = FindWindowLocked(sm->window);
    LRESULT result = 0;
    if (w) {
      // A count rather than a flag, because the procedure may itself end up here and answer
      // further sends; InSendMessage reads it.
      ++q.inSend;
      lock.unlock();
      // Wakes the senders answered so far before the next procedure runs; otherwise they would
      // sleep until it returns.
      answered.Deliver();
      result = CallProcedure(w, sm->message, sm->wParam, sm->lParam, true);
      lock.lock();
      --q.inSend;
    }
    sm->result = result;
    sm->done = true;
    // A sender that also waits for objects cannot go on with the answer alone, so it is woken here
    // only when one of them is already signalled.
    if (!sm->then || AnySignalledLocked(*sm->then, sm->sender)) WakeThreadLocked(sm->sender, &answered);
  }
  answered.DeliverUnlocking(lock);
}

// Answers the pending sends to one window with 0, or with a null window all those in the queue.
// The senders share ownership of the message, so they can still read the result after it is
// erased. A send already being handled has left the list and is not affected.
void AbandonSendsLocked(MessageQueue& q, HWND window) {
  auto& sent = q.sent;
  for (auto it = sent.begin(); it != sent.end();) {
    if (!window || (*it)->window == window) {
      (*it)->result = 0;
      (*it)->done = true;
      it = sent.erase(it);
    } else {
      ++it;
    }
  }
  NotifyWaiters();
}

bool TimerDueLocked(const MessageQueue& q, HWND filter, std::uint64_t now) {
  for (const Timer& t : q.timers) {
    if (t.due <= now && (!filter || t.window == filter)) return true;
  }
  return false;
}

// Gives kNoDeadline when there are no timers, which makes a wait on the result unlimited.
std::uint64_t NextTimerDueLocked(const MessageQueue& q) {
  std::uint64_t next = kNoDeadline;
  for (const Timer& t : q.timers) next = std::min(next, t.due);
  return next;
}

void KillWindowTimersLocked(MessageQueue& q, HWND window) {
  auto& t = q.timers;
  t.erase(std::remove_if(t.begin(), t.end(), [window](const Timer& x) { return x.window == window; }), t.end());
}

namespace {

const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));

// Zero for both ends means no filter, as in the Windows API, rather than a range holding only
// message 0.
bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

// A window filter also accepts messages for the descendants of that window. The lookups need the
// lock to be held.
bool WindowMatches(HWND hwnd, HWND filter) {
  if (!filter) return true;
  if (filter == kThreadMessagesOnly) return hwnd == nullptr;
  if (hwnd == filter) return true;
  auto f = FindWindowLocked(filter);
  auto w = FindWindowLocked(hwnd);
  return f && w && IsDescendant(f.get(), w.get());
}

// Drops the messages of windows that are gone; true when the message is still to be delivered.
bool Deliverable(const MSG& m) { return !m.hwnd || FindWindowLocked(m.hwnd) != nullptr; }

// Runs only when an input message is removed, so the key table follows what the thread has read,
// not the keys as they are at this moment.
void UpdateKeyState(MessageQueue& q, const MSG& m) {
  auto set = [&](int vk, bool down) {
    BYTE& k = q.keys[vk & 0xFF];
    // Auto-repeat finds 0x80 already set and does not toggle again. From 0x00, a press gives 0x81,
    // release 0x01, the next press 0x80 and release 0x00.
    if (down && !(k & 0x80)) k ^= 0x01;  // toggled on each press
    k = down ? (k | 0x80) : (k & ~0x80);
  };
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
      int vk = static_cast<int>(m.wParam & 0xFF);
      set(vk, down);
      // The plain modifier codes are also recorded as the left-hand key; the right-hand codes are
      // not set from them.
      if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) set(vk == VK_SHIFT ? VK_LSHIFT : vk == VK_CONTROL ? VK_LCONTROL : VK_LMENU, down);
      break;
    }
    default:
      // Mouse messages carry the state of the buttons in wParam, so each one brings all three into
      // line, even after a missed release.
      if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
        set(VK_LBUTTON, (m.wParam & MK_LBUTTON) != 0);
        set(VK_RBUTTON, (m.wParam & MK_RBUTTON) != 0);
        set(VK_MBUTTON, (m.wParam & MK_MBUTTON) != 0);
      }
  }
}

// Whether the queue holds something of the wake mask now.
bool QueueHasLocked(const MessageQueue& q, DWORD mask) {
  // A pending quit counts as a posted message, since it sits in a flag and not in the list.
  if ((mask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) && (!q.posted.empty() || q.quit)) return true;
  if ((mask & QS_INPUT) && (!q.input.empty() || RawInputPendingForLocked(q))) return true;
  if ((mask & QS_SENDMESSAGE) && !q.sent.empty()) return true;
  if ((mask & QS_PAINT) && FindPaintLocked(q, nullptr)) return true;
  if ((mask & QS_TIMER) && TimerDueLocked(q, nullptr, CurrentClock().Milliseconds())) return true;
  return false;
}

bool Peek(MSG* out, HWND filter, UINT first, UINT last, UINT flags) {
  bool remove = (flags & PM_REMOVE) != 0;
  auto lock = LockUser();
  // Holding a shared pointer keeps the queue alive through the stretches where the lock is
  // released.
  std::shared_ptr<MessageQueue> q = CurrentQueueLocked();
  HandleSentMessagesLocked(lock, *q);
  CurrentBackendLocked().PollInput();
  ProcessRawInputLocked(lock, *q);
  // Sends may have arrived while the raw input was processed, so they are answered before the
  // lists are searched.
  HandleSentMessagesLocked(lock, *q);

  auto take = [&](std::deque<MSG>& list, bool input) {
    for (auto it = list.begin(); it != list.end();) {
      // Messages for windows that are gone are dropped as they are met, even when the caller only
      // peeks or filters for something else.
      if (!Deliverable(*it)) {
        it = list.erase(it);
        continue;
      }
      if (WindowMatches(it->hwnd, filter) && InRange(it->message, first, last)) {
        *out = *it;
        if (remove) {
          list.erase(it);
          if (input) UpdateKeyState(*q, *out);
        }
        // Recorded for a mere peek too; GetMessageTime and GetMessagePos report from it.
        q->last = *out;
        return true;
      }
      ++it;
    }
    return false;
  };
  // Posted messages come before input, so the WM_CHAR that TranslateMessage posts is read before
  // the next key message.
  if (take(q->posted, false) || take(q->input, true)) return true;

  // Quit is looked at only when neither list has a match, so messages already waiting are still
  // delivered first. Peeking without PM_REMOVE leaves the flag set.
  if (q->quit && InRange(WM_QUIT, first, last)) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q->quitCode), 0, GetTickCount(), User().cursorPos};
    if (remove) q->quit = false;
    q->last = *out;
    return true;
  }

  if (InRange(WM_PAINT, first, last) && filter != kThreadMessagesOnly) {
    while (std::shared_ptr<Window> w = FindPaintLocked(*q, filter)) {
      if (w->ncPaint) {
        // Cleared before the send, so that a new request made by the procedure is kept and the
        // loop does not find the same one again. The search then restarts, because the procedure
        // may have changed any window.
        w->ncPaint = false;
        lock.unlock();
        SendMessage(w->handle, WM_NCPAINT, 1, 0);
        lock.lock();
        continue;
      }
      *out = MSG{w->handle, WM_PAINT, 0, 0, GetTickCount(), User().cursorPos};
      // Nothing is taken off here, even with PM_REMOVE; the window is found again for as long as
      // it needs painting.
      q->last = *out;
      return true;
    }
  }

  if (InRange(WM_TIMER, first, last)) {
    std::uint64_t now = CurrentClock().Milliseconds();
    Timer* due = nullptr;
    for (Timer& t : q->timers) {
      if (t.due > now || !WindowMatches(t.window, filter)) continue;
      // The timer longest overdue goes first, so one with a short period cannot starve the others.
      // On a tie the earlier entry wins.
      if (!due || t.due < due->due) due = &t;
    }
    if (due) {
      *out = MSG{due->window, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), static_cast<DWORD>(now),
                 User().cursorPos};
      // Counted from now and not from the missed time, so late periods merge: a 100 ms timer due
      // at 1000 and read at 1350 gives one message and is next due at 1450.
      if (remove) due->due = now + due->elapse;
      q->last = *out;
      return true;
    }
  }
  lock.unlock();
  PresentDesktop();
  return false;
}

// Blocks until the queue may have something for a GetMessage or WaitMessage.
void WaitForQueue() {
  auto lock = LockUser();
  std::shared_ptr<MessageQueue> q = CurrentQueueLocked();
  // The nearest timer bounds the sleep, so GetMessage gets to peek again when it falls due.
  std::uint64_t deadline = NextTimerDueLocked(*q);
  WaitForObjects(lock, {}, false, deadline, [&] { return QueueHasLocked(*q, QS_ALLINPUT); });
}

}  // namespace
}  // namespace platform

using platform::LockUser;
using platform::User;
using platform::Window;

namespace platform {
namespace {

// SendMessage, and with then the wait for one of those objects after the answer; *which gets
// that wait's result.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
             const std::vector<std::shared_ptr<Waitable>>* then, DWORD* which) {
  HeldWakes wakes;
  auto lock = LockUser();
  // Every return of a call with objects goes through here with the lock held, so their wait takes
  // place even when the window is invalid or its queue is dead.
  auto answer = [&](LRESULT result) {
    if (then) *which = WaitForObjects(lock, *then, false, kNoDeadline);
    return result;
  };
  auto w = FindWindowLocked(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return answer(0);
  }
  // A window of this thread is called directly; queueing the send would leave the thread waiting
  // for itself.
  if (!w->queue || w->queue->thread == GetCurrentThreadId()) {
    lock.unlock();
    LRESULT result = CallProcedure(w, message, wParam, lParam, true);
    if (!then) return result;
    lock.lock();
    return answer(result);
  }
  // A dead queue has no thread left to answer, so waiting on it would not end.
  if (w->queue->dead) return answer(0);
  auto sm = std::make_shared<SentMessage>();
  *sm = SentMessage{window, message, wParam, lParam, GetCurrentThreadId()};
  // Only borrowed: the vector belongs to SendMessageThenWait and outlives this call. The receiver
  // reads it in the same hold of the lock in which it sets done, before the sender can leave.
  sm->then = then;
  w->queue->sent.push_back(sm);
  WakeQueueLocked(*w->queue, &wakes);
  wakes.DeliverUnlocking(lock);
  // While it waits, this thread answers what others send to it, so two threads sending to each
  // other never deadlock.
  std::shared_ptr<MessageQueue> mine = ExistingQueueLocked();
  while (!sm->done) {
    if (mine) HandleSentMessagesLocked(lock, *mine);
    // Handling sends releases the lock, so the answer may have come meanwhile; blocking without
    // this check could miss its wake.
    if (sm->done) break;
    BlockUntil(lock, kNoDeadline, then);
  }
  return answer(sm->result);
}

}  // namespace
}  // namespace platform

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return platform::Send(window, message, wParam, lParam, nullptr, nullptr);
}

DWORD SendMessageThenWait(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD count,
                          const HANDLE* handles, LRESULT* result) {
  std::vector<std::shared_ptr<platform::Waitable>> objects;
  // The handles are looked up before anything is sent, so a bad one fails the call without the
  // message being delivered.
  if (count == 0 || !platform::LookupWaitables(count, handles, false, objects)) {
    if (count == 0) SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  DWORD which = WAIT_FAILED;
  LRESULT answer = platform::Send(window, message, wParam, lParam, &objects, &which);
  if (result) *result = answer;
  return which;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  // Must be declared before the lock: locals are destroyed in reverse order, so the lock is
  // released first.
  platform::HeldWakes wakes;  // given once the lock is let go
  auto lock = LockUser();
  platform::UserState& u = User();
  std::shared_ptr<platform::MessageQueue> q;
  if (threadId == GetCurrentThreadId()) {
    q = platform::CurrentQueueLocked();
  } else if (auto it = u.queues.find(threadId); it != u.queues.end()) {
    q = it->second.lock();
  }
  // Another thread can be posted to only if its queue is registered and alive; otherwise the call
  // fails and nothing is kept for later.
  if (!q || q->dead) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  q->posted.push_back(MSG{nullptr, message, wParam, lParam, GetTickCount(), u.cursorPos});
  platform::WakeQueueLocked(*q, &wakes);
  return TRUE;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window) return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
  platform::HeldWakes wakes;  // given once the lock is let go
  auto lock = LockUser();
  auto w = platform::FindWindowLocked(window);
  if (!w || !w->queue || w->queue->dead) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  w->queue->posted.push_back(MSG{window, message, wParam, lParam, GetTickCount(), User().cursorPos});
  platform::WakeQueueLocked(*w->queue, &wakes);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  auto lock = LockUser();
  auto q = platform::CurrentQueueLocked();
  // A flag and not a list entry, so repeated calls still yield one WM_QUIT, with the last exit
  // code.
  q->quit = true;
  q->quitCode = exitCode;
  platform::WakeQueueLocked(*q, nullptr);
}

BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT removeFlags) {
  if (!message) return FALSE;
  return platform::Peek(message, window, first, last, removeFlags) ? TRUE : FALSE;
}

// Returns -1 for a null message or a window that is not this thread's. That is not FALSE, so a
// loop testing only for non-zero carries on.
BOOL GetMessage(MSG* message, HWND window, UINT first, UINT last) {
  if (!message) return -1;
  if (window && window != platform::kThreadMessagesOnly) {
    auto lock = LockUser();
    auto w = platform::FindWindowLocked(window);
    if (!w || !w->queue || w->queue->thread != GetCurrentThreadId()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return -1;
    }
  }
  for (;;) {
    if (platform::Peek(message, window, first, last, PM_REMOVE)) return message->message == WM_QUIT ? FALSE : TRUE;
    platform::WaitForQueue();
  }
}

BOOL WaitMessage() {
  platform::WaitForQueue();
  return TRUE;
}

namespace {

// The character a key gives on a US keyboard, or 0.
int CharacterOf(int vk, bool shift, bool control, bool capsLock) {
  if (vk >= 'A' && vk <= 'Z') {
    // Control with a letter gives codes 1 to 26: Ctrl+A is 1 and Ctrl+Z is 26, whatever Shift and
    // Caps Lock say.
    if (control) return vk - 'A' + 1;
    // Shift and Caps Lock cancel each other, so both together give a small letter.
    bool upper = shift != capsLock;
    return upper ? vk : vk - 'A' + 'a';
  }
  if (control) return vk == VK_ESCAPE ? 0x1B : 0;
  // The string is indexed by the digit, so Shift+2 picks '@'. Caps Lock has no effect on digits.
  if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return '0' + vk - VK_NUMPAD0;
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_OEM_3: return shift ? '~' : '`';
    case VK_OEM_4: return shift ? '{' : '[';
    case VK_OEM_5: return shift ? '|' : '\\';
    case VK_OEM_6: return shift ? '}' : ']';
    case VK_OEM_7: return shift ? '"' : '\'';
    default: return 0;
  }
}

}  // namespace

BOOL TranslateMessage(const MSG* message) {
  if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) return FALSE;
  int vk = static_cast<int>(message->wParam & 0xFF);
  // GetKeyState reflects the input read so far, so a key should be translated before the next
  // message is taken, or the modifiers may differ.
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool control = GetKeyState(VK_CONTROL) < 0;
  bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
  int c = CharacterOf(vk, shift, control, caps);
  if (!c) return FALSE;
  UINT charMessage = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  auto lock = LockUser();
  auto w = platform::FindWindowLocked(message->hwnd);
  if (!w || !w->queue) return FALSE;
  w->queue->posted.push_back(MSG{message->hwnd, charMessage, static_cast<WPARAM>(c), message->lParam, message->time,
                                 message->pt});
  platform::WakeQueueLocked(*w->queue, nullptr);
  return TRUE;
}

LRESULT DispatchMessage(const MSG* message) {
  if (!message) return 0;
  std::shared_ptr<Window> w;
  {
    auto lock = LockUser();
    if (message->message == WM_TIMER && message->lParam) {
      // A timer procedure is called only for a timer that still has it.
      auto q = platform::ExistingQueueLocked();
      auto proc = reinterpret_cast<TIMERPROC>(message->lParam);
      // The timer may have been killed or given another procedure after its message was read; then
      // the message is dropped without a call.
      bool live = q && std::any_of(q->timers.begin(), q->timers.end(), [&](const platform::Timer& t) {
                    return t.window == message->hwnd && t.id == message->wParam && t.proc == proc;
                  });
      if (!live) return 0;
      platform::UserState& u = User();
      if (u.tracing) u.trace.push_back(platform::TracedMessage{message->hwnd, WM_TIMER, message->wParam, message->lParam, false});
      // The procedure may set or kill timers, which takes the lock again, so it must be released
      // first.
      lock.unlock();
      proc(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
      return 0;
    }
    if (!message->hwnd) return 0;
    w = platform::FindWindowLocked(message->hwnd);
    if (!w || !w->queue || w->queue->thread != GetCurrentThreadId()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
  }
  return platform::CallProcedure(w, message->message, message->wParam, message->lParam, false);
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                                  DWORD flags) {
  bool waitAll = (flags & MWMO_WAITALL) != 0;
  std::vector<std::shared_ptr<platform::Waitable>> objects;
  if (!platform::LookupWaitables(count, handles, waitAll, objects)) return WAIT_FAILED;
  auto lock = LockUser();
  std::shared_ptr<platform::MessageQueue> q = platform::CurrentQueueLocked();
  // Fixed once before the loop, so answering sends and going round again does not lengthen the
  // caller's timeout.
  std::uint64_t deadline =
      milliseconds == INFINITE ? platform::kNoDeadline : platform::CurrentClock().Milliseconds() + milliseconds;
  for (;;) {
    // Noted beforehand, because handling empties the list and the caller may have asked to be told
    // of sends.
    bool handled = !q->sent.empty();
    platform::HandleSentMessagesLocked(lock, *q);
    if (handled && (wakeMask & QS_SENDMESSAGE)) return WAIT_OBJECT_0 + count;
    // A timer that falls due ends the wait as a message would.
    std::uint64_t until = (wakeMask & QS_TIMER) ? std::min(deadline, platform::NextTimerDueLocked(*q)) : deadline;
    // Sends interrupt the wait even when the mask leaves them out, since their senders are
    // blocked; the loop then answers them and waits on.
    DWORD r = platform::WaitForObjects(lock, objects, waitAll, until,
                                       [&] { return !q->sent.empty() || platform::QueueHasLocked(*q, wakeMask); });
    if (r == WAIT_OBJECT_0 + count) {
      if (!q->sent.empty()) continue;
      return r;
    }
    // Only a timer ran out, not the caller's time: with a 500 ms timeout and a timer due in 100,
    // the next round finds that timer through QueueHasLocked.
    if (r == WAIT_TIMEOUT && until != deadline) continue;
    return r;
  }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask) {
  return MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask, waitAll ? MWMO_WAITALL : 0);
}

LONG GetMessageTime() {
  auto lock = LockUser();
  auto q = platform::ExistingQueueLocked();
  return q ? static_cast<LONG>(q->last.time) : 0;
}

DWORD GetMessagePos() {
  auto lock = LockUser();
  auto q = platform::ExistingQueueLocked();
  POINT p = q ? q->last.pt : POINT{0, 0};
  return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

BOOL InSendMessage() {
  auto lock = LockUser();
  auto q = platform::ExistingQueueLocked();
  return q && q->inSend > 0;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  auto lock = LockUser();
  std::shared_ptr<platform::MessageQueue> q = platform::CurrentQueueLocked();
  if (window) {
    auto w = platform::FindWindowLocked(window);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    // Timers live in the caller's own queue, so a window served by another queue is refused.
    if (w->queue != q) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  // An interval of 0 is raised to the minimum, so a timer cannot be due again at the very moment
  // it is read.
  elapse = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  std::uint64_t due = platform::CurrentClock().Milliseconds() + elapse;
  for (platform::Timer& t : q->timers) {
    // The same window and id restart the existing timer in place. A null window with id 0 names no
    // timer, so it goes on to create a new one.
    if (t.window == window && t.id == id && (window || id)) {
      t.elapse = elapse;
      t.proc = procedure;
      t.due = due;
      platform::WakeQueueLocked(*q, nullptr);
      return window ? (id ? id : 1) : id;
    }
  }
  if (!window) {
    platform::UserState& u = User();
    // A new timer without a window ignores the id passed in and takes the next counter value not
    // used by another such timer in this queue.
    do {
      id = ++u.nextTimerId;
    } while (std::any_of(q->timers.begin(), q->timers.end(),
                         [&](const platform::Timer& t) { return !t.window && t.id == id; }));
  }
  q->timers.push_back(platform::Timer{window, id, elapse, procedure, due});
  platform::WakeQueueLocked(*q, nullptr);
  // Zero would mean failure, so a window timer with id 0 reports 1; it is still stored, and must
  // be killed, under id 0.
  return window ? (id ? id : 1) : id;
}

// WM_TIMER messages are made from the list when read, so removing the entry leaves none behind in
// the queue.
BOOL KillTimer(HWND window, UINT_PTR id) {
  auto lock = LockUser();
  auto q = platform::ExistingQueueLocked();
  if (!q) return FALSE;
  auto& t = q->timers;
  auto it = std::find_if(t.begin(), t.end(), [&](const platform::Timer& x) { return x.window == window && x.id == id; });
  if (it == t.end()) return FALSE;
  t.erase(it);
  return TRUE;
}
