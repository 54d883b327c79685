// The manager's life, its receive thread and the notifications to the frame.
#include "net/net_session_manager.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "model/net_mode.h"
#include "net/peer_busy.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

// ResetSessionManager sets this and the destructor clears it, so GetSession and the free functions
// below answer null, 0 or 255 while no manager exists.
NetSessionManager* g_manager = nullptr;
// The manager whose receive thread runs on this thread, if any.
thread_local const NetSessionManager* t_receiveThreadOf = nullptr;

// CountReceivedMessage divides a window's count by 2 to get messages per second, so that divisor
// and this length have to change together.
constexpr DWORD kRateWindowMs = 2000;
// The count stops here, so the highest rate that can be reported is 999 / 2 = 499.5 messages per
// second.
constexpr u32 kRateCountCap = 999;

int SetWindowTextIf(HWND window, const char* text) {
  if (window) SetWindowText(window, text);
  return 1;
}

}  // namespace

// ---- GameNetSession ----

int GameNetSession::SetConnectStatusText(const char* text) { return SetWindowTextIf(statusText_, text); }
int GameNetSession::SetConnectStatusText2(const char* text) { return SetWindowTextIf(statusText_, text); }
int GameNetSession::SetConnectStatusText3(const char* text) { return SetWindowTextIf(statusText_, text); }

int GameNetSession::SetConnectButtonTextDisabled(const char* text) {
  SetWindowTextIf(actionButton_, text);
  if (actionButton_) EnableWindow(actionButton_, FALSE);
  return 1;
}

int GameNetSession::SetConnectButtonTextEnabled(const char* text) {
  SetWindowTextIf(actionButton_, text);
  if (actionButton_) EnableWindow(actionButton_, TRUE);
  return 1;
}

void GameNetSession::SetConnectStatusWindows(HWND statusText, HWND actionButton) {
  statusText_ = statusText;
  actionButton_ = actionButton;
}

// ---- Life ----

NetSessionManager::NetSessionManager() {
  rateWindowEnd_ = GetTickCount();  // the first message opens the first window
  ResetSessionManager();
}

// FinishClose is called directly because a destructor cannot defer: the thread uses this object
// until it is joined. Setting closing_ first makes notifications that start from now on return 0.
NetSessionManager::~NetSessionManager() {
  // Not from a handler of its own notification: the thread must end before the manager goes.
  closing_ = true;
  FinishClose();
  // This comes after FinishClose, whose reset stores this in g_manager again. The comparison
  // leaves another manager's registration alone.
  if (g_manager == this) g_manager = nullptr;
}

NetSessionManager* NewNetSessionManager() { return new NetSessionManager; }  // deleted by its owner

NetSessionManager* GetSession() { return g_manager; }

int IsSessionStarted() { return g_manager ? g_manager->IsLobbyLaunched() : 0; }

// The setting block stores nations from 1, with 0 for none, while callers get them from 0: a
// stored 3 returns 2, and a stored 0 or anything above NATION_COUNT returns 255.
u16 GetNetPlayerNation(u32 slot) {
  if (IsOfflineGame() || !g_manager || slot >= NET_SLOT_COUNT) return 255;
  const u32 nation = g_manager->GetGameSettingBlock()->player[slot].nation;
  return nation >= 1 && nation <= NATION_COUNT ? static_cast<u16>(nation - 1) : 255;
}

// Puts the session fields back to their starting values without releasing handles or the session
// object, so a running session has to go through FinishClose first. The notification window,
// version text, rate statistics, dropped count and close generation are left as they are.
int NetSessionManager::ResetSessionManager() {
  {
    std::lock_guard lock(mutex_);
    thread_ = nullptr;
    stopEvent_ = nullptr;
    threadId_ = 0;
    receiveEvent_ = nullptr;
    phase_ = NET_PHASE_NONE;
    replyWanted_ = peerLeftInGame_ = slotsInitialised_ = hostFlag_ = lobbyLaunched_ = versionSent_ = 0;
    acceptingNewcomers_ = 0;
    role_ = NET_ROLE_NONE;
    wrapper_ = nullptr;
    player_ = nullptr;
    for (NetSlot& slot : slots_) slot = NetSlot{};
    std::memset(votes_, 0, sizeof votes_);
    gameSetting_ = NetGameSetting{};
    slotDataCopy_ = TvcSlotDataMessage{};
    receive_.reset();
    std::memset(receiveOrder_, 0, sizeof receiveOrder_);
    std::memset(receiveProgress_, 0, sizeof receiveProgress_);
    countedKind_ = 0;
    maxPlayers_ = 0;
    ownSlot_ = NET_NO_SLOT;
  }
  // ClearEchoValues takes mutex_ itself and the mutex is not recursive, so the call has to stay
  // outside the locked block above.
  ClearEchoValues();
  sending_ = 0;
  stopRequested_ = false;
  deferredClose_ = false;
  threadNotifying_ = false;
  closing_ = false;
  g_manager = this;
  return 1;
}

int NetSessionManager::StartReceiveThread() {
  // A second call while a thread exists changes nothing. The stop flag is cleared before the
  // thread is created, since its loop would otherwise end at once.
  if (!thread_) {
    stopRequested_ = false;
    thread_ = CreateThread(nullptr, 0, SessionReceiveThread, this, 0, &threadId_);
  }
  return 1;
}

int NetSessionManager::StopReceiveThread() {
  if (thread_) {
    // Both signals are needed: the flag is seen by a thread busy between messages, and the event
    // wakes one that is asleep in its wait.
    stopRequested_ = true;
    SetEvent(stopEvent_);
    // A notification the thread is sending meanwhile is handled here and returns at once.
    while (MsgWaitForMultipleObjects(1, &thread_, FALSE, INFINITE, 0) == WAIT_OBJECT_0 + 1) {
    }
    CloseHandle(thread_);
    thread_ = nullptr;
  }
  // Closed only after the join, because the thread waits on this handle. It stands outside the
  // thread test so that an event whose thread was never started is released too.
  if (stopEvent_) {
    CloseHandle(stopEvent_);
    stopEvent_ = nullptr;
  }
  return 1;
}

void NetSessionManager::CloseSessionManager() {
  closing_ = true;
  // Asked from inside the handler of one of the thread's own notifications (however deep in
  // the loops the handler runs), the thread cannot end before the handler returns: it ends after
  // it and posts the rest of the close.
  if (thread_ && (OnReceiveThread() || (threadNotifying_ && OnNotifyThread() && InSendMessage()))) {
    // Only the first request signals the thread; repeated closes from the same handler find the
    // flag already set and just return.
    if (!deferredClose_.exchange(true)) {
      stopRequested_ = true;
      SetEvent(stopEvent_);
    }
    return;
  }
  FinishClose();
}

void NetSessionManager::FinishClose() {
  StopReceiveThread();
  std::unique_ptr<GameNetSession> session;
  {
    // The session is moved out under the lock but destroyed after it is released, so the mutex is
    // not held while closing sends the queued messages.
    std::lock_guard lock(mutex_);
    session = std::move(session_);
  }
  session.reset();  // closes the session: what is queued goes out first
  if (receiveEvent_) CloseHandle(receiveEvent_);
  receiveEvent_ = nullptr;
  // Tested before the reset, which clears both values; a manager that never had a session skips
  // the clean-up and the log line.
  if (IsLobbyLaunched() || GetRole() != NET_ROLE_NONE) {
    SetLocalNetPlayer(255, 255);
    ResetPeerBusy();
    LogNetEvent("session closed");
  }
  // Makes a deferred close still waiting in the message queue stale: one posted with generation 4
  // no longer matches once this is 5, so it cannot close a later session.
  ++closeGeneration_;
  ResetSessionManager();  // the frame stays the receiver of notifications
}

void NetSessionManager::FinishDeferredClose(u16 generation) {
  if (deferredClose_ && generation == closeGeneration_) CloseSessionManager();
}

int NetSessionManager::TakeInternalNotify(WPARAM wParam) {
  if (LOWORD(wParam) == NET_NOTIFY_DEFERRED_CLOSE) {
    FinishDeferredClose(HIWORD(wParam));
    return 1;
  }
  // While closing, the handler is told to return, which lets a thread blocked in SendMessage go on
  // to its stop test.
  return closing_ ? 1 : 0;
}

bool NetSessionManager::OnReceiveThread() const { return t_receiveThreadOf == this; }

bool NetSessionManager::OnNotifyThread() const {
  HWND window = GetNotifyWindow();
  return window && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

void NetSessionManager::SetSessionNotify(HWND window, UINT message) {
  std::lock_guard lock(mutex_);
  notifyWindow_ = window;
  notifyMessage_ = message;
}

LRESULT NetSessionManager::NotifyMainWindow(u16 code, u16 extra, LPARAM lParam) {
  return NotifyMainWindowRaw(MAKEWPARAM(code, extra), lParam);
}

// The target is copied under the lock and the lock released before sending, because the handler
// may call accessors that take the same mutex.
LRESULT NetSessionManager::NotifyMainWindowRaw(WPARAM wParam, LPARAM lParam) {
  HWND window;
  UINT message;
  {
    std::lock_guard lock(mutex_);
    window = notifyWindow_;
    message = notifyMessage_;
  }
  if (!window || !message || closing_) return 0;
  if (!OnReceiveThread()) return SendMessage(window, message, wParam, lParam);
  // The flag goes up before closing_ is tested again. A close that came earlier is seen by the
  // test and nothing is sent; one requested by the handler finds the flag set and defers instead
  // of joining a thread that waits for it.
  threadNotifying_ = true;
  LRESULT result = 0;
  if (!closing_) result = SendMessage(window, message, wParam, lParam);  // a close asked now is deferred
  threadNotifying_ = false;
  return result;
}

// Falls back to the plain notification off the receive thread or when more messages are queued,
// since sleeping for the next event would then delay them.
LRESULT NetSessionManager::NotifyLast(u16 code, u16 extra, LPARAM lParam) {
  if (!OnReceiveThread() || !lastOfPass_) return NotifyMainWindow(code, extra, lParam);
  HWND window;
  UINT message;
  HANDLE events[2];
  {
    std::lock_guard lock(mutex_);
    window = notifyWindow_;
    message = notifyMessage_;
    events[0] = receiveEvent_;
    events[1] = stopEvent_;
  }
  if (!window || !message || closing_) return 0;
  threadNotifying_ = true;
  LRESULT result = 0;
  // The events are in the same order as in SessionReceiveThread, so the loop there can read
  // passWake_ as if it had done the wait itself.
  if (!closing_) passWake_ = SendMessageThenWait(window, message, MAKEWPARAM(code, extra), lParam, 2, events, &result);
  threadNotifying_ = false;
  return result;
}

// ---- The receive thread ----

DWORD NetSessionManager::SessionReceiveThread(LPVOID parameter) {
  auto* manager = static_cast<NetSessionManager*>(parameter);
  t_receiveThreadOf = manager;
  HANDLE events[2];
  {
    std::lock_guard lock(manager->mutex_);
    events[0] = manager->receiveEvent_;
    events[1] = manager->stopEvent_;
  }
  while (!manager->stopRequested_) {
    // The last notification of a pass may have waited for the next pass already.
    DWORD woke = manager->passWake_;
    manager->passWake_ = WAIT_TIMEOUT;
    // Waits only if NotifyLast has not already done so. Index 0 means messages arrived; the stop
    // event or a failed wait ends the loop.
    if (woke == WAIT_TIMEOUT) woke = WaitForMultipleObjects(2, events, FALSE, INFINITE);
    if (woke != WAIT_OBJECT_0) break;
    manager->ReceiveMessages();
  }
  // The rest of the close is posted, not sent: the window's thread will join this one, so this one
  // must not wait for an answer.
  if (manager->deferredClose_) {
    HWND window = manager->GetNotifyWindow();
    UINT message;
    {
      std::lock_guard lock(manager->mutex_);
      message = manager->notifyMessage_;
    }
    if (window && message)
      PostMessage(window, message, MAKEWPARAM(NET_NOTIFY_DEFERRED_CLOSE, manager->closeGeneration_.load()), 0);
  }
  t_receiveThreadOf = nullptr;
  return 0;
}

HRESULT NetSessionManager::ReceiveMessages() {
  // The thread's buffer lasts from pass to pass: it grows to the largest message seen, so that a
  // message is taken with one call and no allocation.
  thread_local std::vector<BYTE> buffer;
  HRESULT hr = DPERR_NOMESSAGES;
  for (;;) {
    NetWrapper* wrapper;
    {
      std::lock_guard lock(mutex_);
      wrapper = wrapper_;
    }
    if (!wrapper) break;
    DPID from = 0, to = 0;
    // The first call offers no buffer and gets the needed size back through size; the message
    // stays queued and is taken on the retry. After a 300-byte message, one of 200 bytes fits
    // straight away.
    DWORD size = static_cast<DWORD>(buffer.size());
    hr = wrapper->ReceiveNetMessage(&from, &to, DPRECEIVE_ALL, buffer.empty() ? nullptr : buffer.data(), &size);
    if (hr == DPERR_BUFFERTOOSMALL) {
      try {
        buffer.assign(size, 0);
      } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
      }
      if (hr == DPERR_BUFFERTOOSMALL) continue;
    }
    if (FAILED(hr)) break;  // DPERR_NOMESSAGES ends every pass
    CountReceivedMessage();
    DPID nextFrom, nextTo;
    DWORD nextSize = 0;
    // Without a buffer this only asks whether another message is queued and takes nothing.
    // NotifyLast relies on the answer while this message is handled.
    lastOfPass_ = wrapper->ReceiveNetMessage(&nextFrom, &nextTo, DPRECEIVE_ALL, nullptr, &nextSize) == DPERR_NOMESSAGES;
    if (from == DPID_SYSMSG) {
      if (size >= 4) HandleSystemMessage(buffer.data(), size);
    } else {
      HandleAppMessage(from, buffer.data(), size);  // the table drops what is shorter than an id
    }
    lastOfPass_ = false;
    // The wake result in passWake_ belongs to the thread's loop, so the pass ends here and the
    // loop acts on it, be it new messages or the stop.
    if (stopRequested_ || passWake_ != WAIT_TIMEOUT) break;  // a notification waited for the next pass
  }
  return hr;
}

void NetSessionManager::CountReceivedMessage() {
  std::lock_guard lock(mutex_);
  DWORD now = GetTickCount();
  // The signed difference still works when the tick counter wraps: an end of 0xFFFFFF00 and a now
  // of 0x10 give 272, so the window counts as over.
  if (static_cast<LONG>(now - rateWindowEnd_) >= 0) {
    rate_.current = static_cast<float>(rateCount_) / 2.0f;
    if (rate_.current > rate_.maximum) rate_.maximum = rate_.current;
    // Windows without messages are left out, or the empty first one would fix the minimum at 0. A
    // count of 30 gives a rate of 15.
    if (rate_.current > 0 && rate_.current < rate_.minimum) rate_.minimum = rate_.current;
    rateCount_ = 0;
    rateWindowEnd_ = now + kRateWindowMs;
  }
  if (rateCount_ < kRateCountCap) ++rateCount_;
}

void NetSessionManager::Drop(DPID from, const BYTE* data, DWORD size, const char* reason) {
  ++dropped_;
  u32 id = 0;
  // A message shorter than four bytes has no complete id and is logged as 0.
  if (size >= 4) std::memcpy(&id, data, 4);
  const NetMessageRule* rule = FindNetMessageRule(id);
  std::fprintf(stderr, "net: dropped message %u (%s, %u bytes) from player %u: %s\n", id, rule ? rule->name : "unknown",
               size, from, reason);
}

// ---- Accessors ----

u32 NetSessionManager::GetOwnSlot() const {
  std::lock_guard lock(mutex_);
  return ownSlot_;
}

int NetSessionManager::IsSessionHost() const {
  std::lock_guard lock(mutex_);
  return session_ && session_->hostFlag() ? 1 : 0;
}

u32 NetSessionManager::GetSessionHostFlag() const {
  std::lock_guard lock(mutex_);
  return hostFlag_;
}

int NetSessionManager::IsLobbyLaunched() const {
  std::lock_guard lock(mutex_);
  return lobbyLaunched_ ? 1 : 0;
}

u32 NetSessionManager::GetSessionState() const {
  std::lock_guard lock(mutex_);
  return phase_;
}

// Returns the stored word unchanged, so nations count from 1 here, unlike in GetNetPlayerNation.
u32 NetSessionManager::GetSessionSlotValue() const {
  std::lock_guard lock(mutex_);
  return ownSlot_ < NET_SLOT_COUNT ? gameSetting_.player[ownSlot_].nation : 0;
}

HRESULT NetSessionManager::GetLastSendResult() const {
  NetPlayer* player = GetNetPlayer();
  return player ? player->GetLastSendResult() : E_FAIL;
}

// The lock covers only reading the pointer. The session owns the wrapper, so the result must not
// be used after the session closes.
NetWrapper* NetSessionManager::GetNetWrapper() const {
  std::lock_guard lock(mutex_);
  return wrapper_;
}

NetPlayer* NetSessionManager::GetNetPlayer() const {
  std::lock_guard lock(mutex_);
  return player_;
}

NET_ROLE NetSessionManager::GetRole() const {
  std::lock_guard lock(mutex_);
  return role_;
}

bool NetSessionManager::IsRole(NET_ROLE role) const { return GetRole() == role; }

// Returns a copy, so the caller can read it without the lock; a slot out of range gives a free
// slot with an unknown player.
NetSlot NetSessionManager::GetSlot(u32 slot) const {
  std::lock_guard lock(mutex_);
  return slot < NET_SLOT_COUNT ? slots_[slot] : NetSlot{};
}

void NetSessionManager::ClearEchoValues() {
  std::lock_guard lock(mutex_);
  std::memset(echoValue_, 0, sizeof echoValue_);
}

u32 NetSessionManager::GetEchoValue(u32 slot) const {
  std::lock_guard lock(mutex_);
  return slot < NET_SLOT_COUNT ? echoValue_[slot] : 0;
}

u32 NetSessionManager::GetPeerLeftInGame() const {
  std::lock_guard lock(mutex_);
  return peerLeftInGame_;
}

u32 NetSessionManager::IsAcceptingNewcomers() const {
  std::lock_guard lock(mutex_);
  return acceptingNewcomers_;
}

HWND NetSessionManager::GetNotifyWindow() const {
  std::lock_guard lock(mutex_);
  return notifyWindow_;
}

NetMsgRateStats NetSessionManager::GetMsgRateStats() const {
  std::lock_guard lock(mutex_);
  return rate_;
}
