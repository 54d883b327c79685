// The start from a lobby, the slot table, the version announcement and the departures.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "model/net_mode.h"
#include "net/net_session_manager.h"
#include "net/peer_busy.h"
#include "support/app_module.h"
#include "support/net_guid.h"
#include "support/version_info.h"
#include "win/kernel.h"

namespace {

constexpr char kConnecting[] = "接続中";
constexpr char kVersionPrefix[] = "KZ2-V";

// "KZ2-V" and the program's file version, at most 15 bytes.
void FormatVersionText(char (&out)[NET_VERSION_SIZE]) {
  std::unique_ptr<VersionInfo> reader(OpenVersionInfo(nullptr));
  const char* version = reader->GetVersionString(VERSION_FILE_VERSION);
  // Built in a larger buffer and then cut to NET_VERSION_SIZE - 1 bytes, which leaves room for the
  // terminator.
  char text[NET_VERSION_SIZE + 8];
  std::snprintf(text, sizeof text, "%s%s", kVersionPrefix, version ? version : "");
  CopyPeerText(out, sizeof out, text, sizeof text, NET_VERSION_SIZE - 1);
}

}  // namespace

// Can be called again: each object is made only if it is missing. The session comes first because
// the receive event is handed to it, and both must exist before the receive thread starts.
void NetSessionManager::MakeSessionObjects() {
  if (!session_) {
    auto session = std::make_unique<GameNetSession>();
    session->SetApplicationGuid(kTvwinApplicationGuid);
    // The session is built outside the lock and only the hand-over is made under it, so other
    // threads see either none or a complete one.
    std::lock_guard lock(mutex_);
    session_ = std::move(session);
  }
  if (!receiveEvent_) {
    // Auto-reset and initially unsignalled: one SetEvent releases one wait, and the event then
    // clears itself.
    receiveEvent_ = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    session_->SetNetReceiveEvent(receiveEvent_);
  }
  if (!stopEvent_) stopEvent_ = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  FormatVersionText(versionText_);
}

// Starts a network game if a lobby launched the program. The result 1 covers two cases, a session
// set up and an ordinary off-line start; 0 means that the connection or the lobby session failed.
int NetSessionManager::StartFromLobby() {
  MakeSessionObjects();
  HRESULT connected = session_->ConnectLobby();
  if (connected == E_FAIL) return 0;
  if (connected != DP_OK) return 1;  // not started by a lobby: off-line
  {
    std::lock_guard lock(mutex_);
    lobbyLaunched_ = 1;
  }
  StartReceiveThread();
  if (session_->StartLobbySession() != DP_OK) return 0;
  ResetPeerBusy();
  InitSlots();
  // What came while the table was being set up waits in the queue: drain it now.
  SetEvent(receiveEvent_);
  return 1;
}

void NetSessionManager::InitSlots() {
  const bool host = session_->hostFlag() != 0;
  {
    // The thread takes messages once the wrapper is known, so the rest is set first.
    std::lock_guard lock(mutex_);
    // Every slot is wiped before roles are given, so nothing of an earlier session remains. The
    // host seats itself in slot 0 at once; a guest has no slot yet and must wait for the host to
    // send one.
    slotsInitialised_ = 1;
    hostFlag_ = session_->hostFlag();
    maxPlayers_ = NET_SLOT_COUNT;
    for (NetSlot& slot : slots_) slot = NetSlot{};
    if (host) {
      ownSlot_ = 0;
      role_ = NET_ROLE_HOST;
      slots_[0].state = 1;
      slots_[0].playerId = session_->GetNetPlayer()->GetPlayerId();
      CopyPeerText(slots_[0].name, NET_NAME_SIZE, session_->GetMemberAt8(), NET_NAME_SIZE, NET_NAME_LENGTH);
    } else {
      role_ = NET_ROLE_CLIENT;
      ownSlot_ = NET_NO_SLOT;
    }
    acceptingNewcomers_ = host ? 1 : 0;
    phase_ = NET_PHASE_LOBBY;
    wrapper_ = session_->GetNetWrapper();
    player_ = session_->GetNetPlayer();
  }
  // The calls from here on stay outside the lock; SendVersionAnnounce takes mutex_ itself.
  SetLocalNetPlayer(host ? 0 : NET_NO_SLOT, 255);
  LogNetEvent(std::string(host ? "hosting as " : "joined as ") + session_->GetMemberAt8());
  if (host) SendVersionAnnounce();
}

// The caller holds mutex_, as for the other functions ending in Locked. Slots 0 and 2 occupied
// give 1 + 4 = 5.
u32 NetSessionManager::OccupiedMaskLocked() const {
  u32 mask = 0;
  for (int i = 0; i < NET_SLOT_COUNT; ++i)
    if (slots_[i].state) mask |= 1u << i;
  return mask;
}

u32 NetSessionManager::SlotOfPlayerLocked(DPID id) const {
  // The state is tested along with the id, so an unused slot never matches, not even for
  // DPID_UNKNOWN.
  for (u32 i = 0; i < NET_SLOT_COUNT; ++i)
    if (slots_[i].state && slots_[i].playerId == id) return i;
  return NET_NO_SLOT;
}

// The answer can be out of date as soon as the lock is released. OnPlayerCreated therefore
// searches and claims a slot under a single lock instead of calling this.
u32 NetSessionManager::FindFreeSlot() const {
  std::lock_guard lock(mutex_);
  for (u32 i = 0; i < NET_SLOT_COUNT; ++i)
    if (!slots_[i].state) return i;
  return NET_NO_SLOT;
}

int NetSessionManager::CountPlayers() const {
  std::lock_guard lock(mutex_);
  int count = 0;
  for (const NetSlot& slot : slots_) count += slot.state ? 1 : 0;
  return count;
}

u32 NetSessionManager::NextOccupiedSlot(u32 slot) const {
  std::lock_guard lock(mutex_);
  // The search does not wrap round: with slots 0 and 2 occupied, 0 leads to 2 and 2 leads to
  // NET_NO_SLOT.
  for (u32 i = slot + 1; i < NET_SLOT_COUNT; ++i)
    if (slots_[i].state) return i;
  return NET_NO_SLOT;
}

// Seats a newcomer, on the host only. The slot is claimed first, then the newcomer is told its
// number, then the number is tied to its player id, and last the whole table goes to everyone.
HRESULT NetSessionManager::OnPlayerCreated(const DPMSG_CREATEPLAYERORGROUP& created) {
  NetWrapper* wrapper = GetNetWrapper();
  if (!wrapper || !GetNetPlayer() || !IsRole(NET_ROLE_HOST)) return E_FAIL;
  u32 slot = NET_NO_SLOT;
  {
    std::lock_guard lock(mutex_);
    // While newcomers are not accepted the event is swallowed: no slot is taken and no rejection
    // is sent.
    if (!acceptingNewcomers_) return DP_OK;
    for (u32 i = 0; i < NET_SLOT_COUNT && slot == NET_NO_SLOT; ++i)
      if (!slots_[i].state) slot = i;
    if (slot != NET_NO_SLOT) {
      NetSlot& s = slots_[slot];
      s.state = 1;
      CopyPeerText(s.name, NET_NAME_SIZE, created.shortName, sizeof created.shortName, NET_NAME_LENGTH);
      // Stands in the version field, terminator included, until OnVersionAnnounce overwrites it.
      // CheckSlotsConnected recognises a player still connecting by this very text.
      std::memcpy(s.version, kConnecting, sizeof kConnecting);
      s.playerId = created.dpId;
      s.leaving = 0;  // a slot taken again forgets its last player's departure
    }
  }
  // Reached with no slot only when the table is full; the newcomer is then told so.
  if (slot == NET_NO_SLOT) return SendRejectPlayer(created.dpId);
  TvcSlotIdMessage message{TVCMSG_SETSLOTID, slot};
  HRESULT hr = SendToPlayer(created.dpId, &message, sizeof message);
  if (FAILED(hr)) return hr;  // the slot stays "connecting" until the newcomer is gone
  u32 data = slot;
  // DPSET_LOCAL keeps this data on the host's machine; DirectPlay does not pass it to the other
  // players.
  wrapper->SetNetPlayerData(created.dpId, &data, sizeof data, DPSET_LOCAL);
  return SendSlotData();
}

HRESULT NetSessionManager::SendRejectPlayer(DPID id) {
  TvcReservedMessage message{TVCMSG_REJECTPLAYER, 0};
  return SendToPlayer(id, &message, sizeof message);
}

// Copies the table under the lock and sends it after the lock is released, so a slow send does not
// hold up the other users of the slots.
HRESULT NetSessionManager::SendSlotData() {
  TvcSlotDataMessage message{};
  message.id = TVCMSG_SETSLOTDATA;
  {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < NET_SLOT_COUNT; ++i) {
      message.state[i] = slots_[i].state;
      std::memcpy(message.name[i], slots_[i].name, NET_NAME_SIZE);
      std::memcpy(message.version[i], slots_[i].version, NET_VERSION_SIZE);
    }
  }
  HRESULT hr = SendToAll(&message, sizeof message);
  // The host's own window gets the same table as the peers, but only if the send succeeded. The
  // pointer refers to a local variable and is valid no longer than this call.
  if (SUCCEEDED(hr)) NotifyMainWindow(TVCMSG_SETSLOTDATA, 0, reinterpret_cast<LPARAM>(&message));
  return hr;
}

HRESULT NetSessionManager::SendVersionAnnounce() {
  TvcVersionMessage message{};
  {
    std::lock_guard lock(mutex_);
    // Tested and set under one lock, so two callers cannot both announce.
    if (versionSent_) return DP_OK;
    versionSent_ = 1;
    // The host has nobody to report to: it writes its text into slot 0, and the guests see it with
    // the next table sent.
    if (role_ == NET_ROLE_HOST) {
      std::memcpy(slots_[0].version, versionText_, NET_VERSION_SIZE);
      return DP_OK;
    }
    message.id = TVCMSG_VERSION;
    // A guest must have received its slot by now, because the host files the text under this
    // number.
    message.slot = ownSlot_;
    std::memcpy(message.text, versionText_, NET_VERSION_SIZE);
  }
  return SendToHost(&message, sizeof message);
}

void NetSessionManager::OnVersionAnnounce(u32 slot, const char* text) {
  if (slot >= NET_SLOT_COUNT) return;
  {
    std::lock_guard lock(mutex_);
    CopyPeerText(slots_[slot].version, NET_VERSION_SIZE, text, NET_VERSION_SIZE, NET_VERSION_SIZE - 1);
  }
  // Sent after the lock is released, since SendSlotData takes it again. Every guest thus sees the
  // new version at once.
  SendSlotData();
}

// The caller holds mutex_ and has checked the range. The leaving mark is not touched here; it is
// cleared when the slot is given to the next player.
void NetSessionManager::FreeSlotLocked(u32 slot) {
  NetSlot& s = slots_[slot];
  s.state = 0;
  s.playerId = DPID_UNKNOWN;
  std::memset(s.name, 0, sizeof s.name);
  std::memset(s.version, 0, sizeof s.version);
}

void NetSessionManager::FreeSlot(u32 slot) {
  if (slot >= NET_SLOT_COUNT) return;
  std::lock_guard lock(mutex_);
  FreeSlotLocked(slot);
}

// Tells the others that this machine leaves, then closes the session manager. Without a session
// there is nothing to tell and the call succeeds.
HRESULT NetSessionManager::SendDisconnect() {
  if (!session_) return DP_OK;
  TvcSlotMessage message{};
  DPID to = DPID_ALLPLAYERS;
  {
    std::lock_guard lock(mutex_);
    message.id = TVCMSG_DISCCONECT;
    message.slot = ownSlot_;
    // A guest still in the lobby tells only the host; the host itself, and any player past the
    // lobby phase, tells everyone.
    if (role_ == NET_ROLE_CLIENT && phase_ == NET_PHASE_LOBBY) to = DPID_SERVERPLAYER;
  }
  HRESULT hr = SendToPlayer(to, &message, sizeof message);
  // On a failed send the session manager stays open and the caller gets the error.
  if (FAILED(hr)) return hr;
  CloseSessionManager();
  return DP_OK;
}

void NetSessionManager::CloseNetworkSession() {
  if (IsOfflineGame()) return;
  SendDisconnect();
  if (session_) session_->FreeSessionList();
}

void NetSessionManager::ClearPlayerSide(u32 slot) {
  if (slot >= NET_SLOT_COUNT) return;
  std::lock_guard lock(mutex_);
  // 0 stands for no nation, since nations count from 1. The slot itself stays occupied.
  gameSetting_.player[slot].nation = 0;
}

void NetSessionManager::ClearPeerLeftInGame() {
  std::lock_guard lock(mutex_);
  peerLeftInGame_ = 0;
}

// ---- Sessions without a lobby ----

int NetSessionManager::InitSessionStandalone() {
  // The events made here must exist before the receive thread is started.
  MakeSessionObjects();
  StartReceiveThread();
  return 1;
}

int NetSessionManager::CreateHostSession(DWORD maxPlayers, const char* name) {
  if (GetRole() != NET_ROLE_NONE) return 0;  // one session at a time
  InitSessionStandalone();
  // Without a lobby the player is named after the computer.
  char player[NET_NAME_SIZE + 1] = {};
  // If the computer's name cannot be had, the zeroed buffer leaves the player's name empty.
  if (const char* computer = GetLocalComputerName()) CopyPeerText(player, sizeof player, computer, 17, NET_NAME_LENGTH);
  session_->SetNetPlayerName(player);
  if (!session_->CreateNetSession(maxPlayers, name)) return 0;
  // Ends as the lobby start does: busy marks cleared, slots set up, then the event set so that
  // messages queued meanwhile are taken.
  ResetPeerBusy();
  InitSlots();
  SetEvent(receiveEvent_);
  return 1;
}

int NetSessionManager::JoinListedSession(HWND list) {
  if (GetRole() != NET_ROLE_NONE) return 0;
  InitSessionStandalone();
  session_->SetSessionList(list);
  DPID id = DPID_UNKNOWN;
  // Nothing selected also answers 1: only a local player made by the join counts.
  const int joined = session_->JoinSelectedSession(&id);
  if (!joined || id == DPID_UNKNOWN || !session_->GetNetPlayer()) return 0;
  ResetPeerBusy();
  InitSlots();
  SetEvent(receiveEvent_);
  return 1;
}

// Fails on the first occupied slot that still shows the connecting text and names that player in
// message. Empty slots do not count, so with everyone's version known message is emptied and DP_OK
// returned. message may be null.
HRESULT NetSessionManager::CheckSlotsConnected(std::string* message) const {
  std::lock_guard lock(mutex_);
  for (const NetSlot& slot : slots_) {
    if (!slot.state || std::strcmp(slot.version, kConnecting) != 0) continue;
    if (message) *message = std::string(slot.name) + "さんが接続中です。";
    return E_FAIL;
  }
  if (message) message->clear();
  return DP_OK;
}

namespace {

struct PlayerSearch {
  DPID id;
  bool found;
};

// DirectPlay calls this once per player; TRUE asks for the next one, FALSE ends the enumeration as
// soon as the id is met.
BOOL FindPlayer(DPID id, DWORD, LPCSTR, LPCSTR, LPVOID context) {
  auto* search = static_cast<PlayerSearch*>(context);
  if (id != search->id) return TRUE;
  search->found = true;
  return FALSE;
}

}  // namespace

// Asks DirectPlay itself whether the slot's player still exists, because the table may still list
// someone who has gone.
int NetSessionManager::IsSlotPlayerPresent(u32 slot) const {
  if (slot >= NET_SLOT_COUNT) return 0;
  NetWrapper* wrapper;
  PlayerSearch search{};
  {
    // Only the copies are made under the lock; the enumeration with its callbacks runs without it.
    std::lock_guard lock(mutex_);
    wrapper = wrapper_;
    search.id = slots_[slot].state ? slots_[slot].playerId : DPID_UNKNOWN;
  }
  if (!wrapper || search.id == DPID_UNKNOWN) return 0;
  // An enumeration can succeed without meeting the id, so both the result and found are needed for
  // a 1.
  return SUCCEEDED(wrapper->EnumNetPlayers(nullptr, FindPlayer, &search, 0)) && search.found ? 1 : 0;
}
