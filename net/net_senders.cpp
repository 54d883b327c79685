// One sender per message: each builds its message zeroed, sends it and returns 0, E_FAIL without
// a local player, while closing or on the wrong role, or the send's result.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <vector>

#include "net/net_session_manager.h"
#include "win/kernel.h"

namespace {

// Value-initialised, so a field the sender does not set goes out as 0 rather than as leftover
// memory.
template <class T>
T Zeroed(u32 id) {
  T message{};
  message.id = id;
  return message;
}

// A message for the given role only, to a player.
template <class T>
HRESULT SendAs(NetSessionManager& manager, NET_ROLE role, DPID to, const T& message) {
  if (manager.GetRole() != role) return E_FAIL;
  return manager.SendToPlayer(to, &message, sizeof message);
}
// The host's notices go to all; a client's requests and reports go to the host.
template <class T>
HRESULT SendNotice(NetSessionManager& manager, const T& message) {
  return SendAs(manager, NET_ROLE_HOST, DPID_ALLPLAYERS, message);
}
// Fails with E_FAIL on the host, so callers need no role test of their own.
template <class T>
HRESULT SendRequest(NetSessionManager& manager, const T& message) {
  return SendAs(manager, NET_ROLE_CLIENT, DPID_SERVERPLAYER, message);
}

TvcActionSyncMessage ActionSync(u32 id, const NetActionRecord& record) {
  auto message = Zeroed<TvcActionSyncMessage>(id);
  message.record = record;
  return message;
}

// The fields are set by name because their order in the message need not match the parameters.
TvcProductionMessage Production(u32 id, u16 nation, u16 site, u16 weapon) {
  auto message = Zeroed<TvcProductionMessage>(id);
  message.site = site;
  message.weapon = weapon;
  message.nation = nation;
  return message;
}

TvcLabelMessage Label(u32 id, const NetLabelRecord& record) {
  auto message = Zeroed<TvcLabelMessage>(id);
  message.record = record;
  return message;
}

}  // namespace

// Sends with guaranteed delivery. A failure is never reported as success: if the stored result of
// the last send does not show an error, E_FAIL is returned.
HRESULT NetSessionManager::SendToPlayer(DPID to, const void* data, DWORD size) {
  NetPlayer* player = GetNetPlayer();
  if (!player || closing_) return E_FAIL;
  if (player->SendNetMessage(to, DPSEND_GUARANTEED, data, size)) return DP_OK;
  HRESULT hr = player->GetLastSendResult();
  return FAILED(hr) ? hr : E_FAIL;  // another thread's send may have left its own result
}

// Closes the lobby. The two members change before the message goes out, and from then on
// OnDisconnectMessage treats a departure as one during the game: it frees the slot at once and
// gives a notice.
HRESULT NetSessionManager::SendNextMapSelect() {
  if (!IsRole(NET_ROLE_HOST)) return E_FAIL;
  {
    std::lock_guard lock(mutex_);
    acceptingNewcomers_ = 0;
    phase_ = NET_PHASE_MAP_SELECT;
  }
  session_->SetSessionJoinable(false, NET_SLOT_COUNT);
  auto message = Zeroed<TvcIdMessage>(TVCMSG_NEXTMAPSELECT);
  return SendToAll(&message, sizeof message);
}

HRESULT NetSessionManager::SendNextGameSetting() {
  if (!IsRole(NET_ROLE_HOST)) return E_FAIL;
  // Blocks the calling thread for three seconds.
  Sleep(3000);  // the guests finish taking the map first
  auto message = Zeroed<TvcIdMessage>(TVCMSG_NEXTGAMESETTING);
  HRESULT hr = SendToAll(&message, sizeof message);
  // The settings are cleared after the send and whatever its result, so earlier choices do not
  // reach the next round.
  std::lock_guard lock(mutex_);
  gameSetting_ = NetGameSetting{};
  acceptingNewcomers_ = 0;
  return hr;
}

// Passes the choice to the next occupied slot and sends all settings. With slots 0, 2 and 3
// occupied, currentSlot goes from 0 to 2, then to 3, and then to NO_INDEX when nobody is left.
HRESULT NetSessionManager::SendGameSettingGame() {
  if (!IsRole(NET_ROLE_HOST)) return E_FAIL;
  auto message = Zeroed<TvcGameSettingGameMessage>(TVCMSG_GAMESETTING_GAME);
  {
    std::lock_guard lock(mutex_);
    u32 next = NO_INDEX;
    for (u32 i = gameSetting_.currentSlot + 1; i < NET_SLOT_COUNT && next == NO_INDEX; ++i)
      if (slots_[i].state) next = i;
    gameSetting_.currentSlot = next;
    // Copied under the same lock that advanced the slot, so the guests receive exactly the state
    // the host holds.
    message.setting = gameSetting_;
  }
  return SendToAll(&message, sizeof message);
}

// The host's own choice goes into row 0 directly, without a message; the send that follows hands
// the turn on.
HRESULT NetSessionManager::SetGameSettingAndSend(const NetPlayerSetting& player, const NetGamePart& game) {
  if (!IsRole(NET_ROLE_HOST)) return E_FAIL;
  {
    std::lock_guard lock(mutex_);
    gameSetting_.player[0] = player;
    // The caller's slot value is overwritten, because the host's row is always 0 here.
    gameSetting_.player[0].slot = 0;
    gameSetting_.game = game;
  }
  return SendGameSettingGame();
}

HRESULT NetSessionManager::SendGameSettingDone(const NetPlayerSetting& player) {
  if (!IsRole(NET_ROLE_CLIENT)) return E_FAIL;
  auto message = Zeroed<TvcGameSettingDoneMessage>(TVCMSG_GAMESETTING_DONE);
  message.player = player;
  // Whatever slot the caller filled in is replaced by the own one; the host accepts a choice only
  // under its sender's slot.
  message.player.slot = GetOwnSlot();
  return SendToHost(&message, sizeof message);
}

HRESULT NetSessionManager::SendGameSettingNext(const NetGameSetting& setting, u32 value) {
  if (!IsRole(NET_ROLE_HOST)) return E_FAIL;
  auto message = Zeroed<TvcGameSettingNextMessage>(TVCMSG_GAMESETTING_NEXT);
  message.setting = setting;
  message.value = value;
  {
    std::lock_guard lock(mutex_);
    // The host stores what it sends, as the guests do on receipt, so both sides hold the same
    // settings and phase. This happens before the send and is not undone if it fails.
    gameSetting_ = setting;
    phase_ = NET_PHASE_GAME_SETTING;
  }
  return SendToAll(&message, sizeof message);
}

HRESULT NetSessionManager::SendArrangeEnd() {
  return SendRequest(*this, TvcSlotMessage{TVCMSG_ARRANGE_END, GetOwnSlot()});
}

HRESULT NetSessionManager::SendGameStart() {
  if (!IsRole(NET_ROLE_HOST)) return E_FAIL;
  {
    std::lock_guard lock(mutex_);
    // Set on the host here and on each guest when the message arrives; a failed send does not set
    // it back.
    phase_ = NET_PHASE_GAME_STARTED;
  }
  auto message = Zeroed<TvcIdMessage>(TVCMSG_GAME_START);
  return SendToAll(&message, sizeof message);
}

// Open to both roles, as only a local player is needed. Slot 2 with the name Aki and the text hi
// gives "2Aki>hi"; without the name it gives "2hi".
HRESULT NetSessionManager::SendChat(u16 recipients, const char* text, int withName) {
  if (!GetNetPlayer()) return E_FAIL;
  auto message = Zeroed<TvcChatMessage>(TVCMSG_CHATDATA);
  const u32 slot = GetOwnSlot();
  message.recipients = recipients;
  message.slot = static_cast<u16>(slot);
  const char* name = session_->GetMemberAt8();
  // The slot digit, the name and ">", then as much of the text as fits, cut on a character.
  char head[4 + NET_NAME_SIZE];
  if (withName && name[0])
    std::snprintf(head, sizeof head, "%u%s>", slot % 10, name);
  else
    std::snprintf(head, sizeof head, "%u", slot % 10);
  const std::size_t headLength = std::strlen(head);
  std::memcpy(message.text, head, headLength);
  const char* body = text ? text : "";
  // The head has already used part of the field, so the text gets what is left, less one byte for
  // the terminator. A null text counts as empty.
  CopyPeerText(message.text + headLength, CHAT_TEXT_SIZE - headLength, body, std::strlen(body) + 1,
               CHAT_TEXT_SIZE - headLength - 1);
  HRESULT hr = SendToAll(&message, sizeof message);
  // The sender's own line shows here too (ShowOwnChat).
  if (SUCCEEDED(hr)) NotifyMainWindow(TVCMSG_CHATDATA, 0, reinterpret_cast<LPARAM>(&message));
  return hr;
}

HRESULT NetSessionManager::SendReceiveOk(u32 blocksLeft, u32, u32 kind) {
  return SendRequest(*this, TvcReceiveOkMessage{TVCMSG_RECEIVE_OK, GetOwnSlot(), blocksLeft, kind});
}

namespace {

// A header and the data in one heap block.
template <class Header>
std::vector<BYTE> WithData(const Header& header, u32 size, const void* data) {
  // The header comes first and the data follows directly, so the receiver finds it at the header's
  // size. With size 0 the block is the header alone.
  std::vector<BYTE> message(sizeof header + size);
  std::memcpy(message.data(), &header, sizeof header);
  if (size) std::memcpy(message.data() + sizeof header, data, size);
  return message;
}

}  // namespace

HRESULT NetSessionManager::SendGameFromServer(u32 size, u32 kind, const void* data) {
  // Null data is allowed only with size 0. The limit is tested before the block is allocated, so
  // an oversized request costs no memory.
  if (!IsRole(NET_ROLE_HOST) || (size && !data) || size > kMaxSessionMessage) return E_FAIL;
  try {
    auto message = WithData(TvcGameFromServerMessage{TVCMSG_GAME_FROM_SERVER, size, kind}, size, data);
    return SendToAll(message.data(), static_cast<DWORD>(message.size()));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT NetSessionManager::SendGameFromClient(u32 size, u32 kind, const void* data) {
  if (!IsRole(NET_ROLE_CLIENT) || (size && !data) || size > kMaxSessionMessage) return E_FAIL;
  try {
    // Unlike the host's form, this header carries the own slot, so the host can tell whose data it
    // is.
    auto message = WithData(TvcGameFromClientMessage{TVCMSG_GAME_FROM_CLIENT, GetOwnSlot(), size, kind}, size, data);
    return SendToHost(message.data(), static_cast<DWORD>(message.size()));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

// Goes to every player, although only the guest in the named slot passes it on to its window.
HRESULT NetSessionManager::SendYourTurn(u32 slot, u32 first, u32 second) {
  return SendNotice(*this, TvcSlotValuesMessage{TVCMSG_YOUR_TURN, slot, first, second});
}

HRESULT NetSessionManager::SendItsMine(u32 first, u32 second) {
  return SendRequest(*this, TvcSlotValuesMessage{TVCMSG_ITS_MINE, GetOwnSlot(), first, second});
}

HRESULT NetSessionManager::SendThinkEnd() {
  if (IsRole(NET_ROLE_HOST)) {
    // The host sends itself no message: it notifies its own window with slot 0, so its report
    // arrives under the same code as a guest's.
    NotifyMainWindow(TVCMSG_EXECUTE_THINK_END, 0, 0);
    return DP_OK;
  }
  if (!IsRole(NET_ROLE_CLIENT)) return E_FAIL;
  TvcSlotMessage message{TVCMSG_EXECUTE_THINK_END, GetOwnSlot()};
  return SendToHost(&message, sizeof message);
}

HRESULT NetSessionManager::SendVote(u32 vote) {
  if (IsRole(NET_ROLE_HOST)) {
    // As with the end of thinking, the host's vote goes straight to its window, with slot 0 and
    // the vote in lParam.
    NotifyMainWindow(TVCMSG_VOTE, 0, vote);
    return DP_OK;
  }
  if (!IsRole(NET_ROLE_CLIENT)) return E_FAIL;
  TvcVoteMessage message{TVCMSG_VOTE, GetOwnSlot(), vote};
  return SendToHost(&message, sizeof message);
}

HRESULT NetSessionManager::SendVoteResult(u32 result) {
  if (!IsRole(NET_ROLE_HOST)) return E_FAIL;
  auto message = Zeroed<TvcVoteResultMessage>(TVCMSG_VOTE_RESULT);
  message.result = result;
  {
    std::lock_guard lock(mutex_);
    // The votes are copied under the lock, so the guests and the host's own window get the same
    // set even if a vote changes meanwhile.
    std::memcpy(message.votes, votes_, sizeof votes_);
  }
  HRESULT hr = SendToAll(&message, sizeof message);
  // The host's window is told even if the send failed. It gets a pointer to the local message,
  // which is valid only until this method returns.
  NotifyMainWindow(TVCMSG_VOTE_RESULT, static_cast<u16>(result), reinterpret_cast<LPARAM>(message.votes));
  return hr;
}

HRESULT NetSessionManager::SendBusyFlag(u32 selector, u32 on) {
  // Any nonzero flag is sent as 1, so 5 becomes 1.
  return SendRequest(*this, TvcBusyMessage{TVCMSG_BUSY, GetOwnSlot(), selector, on ? 1u : 0u});  // the host reads it
}

HRESULT NetSessionManager::SendHostValue(u16 value) {
  return SendNotice(*this, TvcHostValueMessage{TVCMSG_HOST_VALUE, value});
}

HRESULT NetSessionManager::SendMapRedraw() {
  if (!IsRole(NET_ROLE_HOST)) return E_FAIL;
  {
    std::lock_guard lock(mutex_);
    // The host enters this phase before the guests hear of it; from then on a departure leaves the
    // map open and shows only a notice.
    phase_ = NET_PHASE_MAP_REDRAWN;
  }
  auto message = Zeroed<TvcIdMessage>(TVCMSG_MAP_REDRAW);
  return SendToAll(&message, sizeof message);
}

// A client asks only the host, and its slot argument has no effect. The host asks one slot, or all
// players when the slot is out of range; a slot without a player gives E_FAIL.
HRESULT NetSessionManager::SendEcho(u32 slot, u32 first, u32 second) {
  TvcSlotValuesMessage message{TVCMSG_ECHO, GetOwnSlot(), first, second};
  if (IsRole(NET_ROLE_CLIENT)) return SendToHost(&message, sizeof message);
  if (!IsRole(NET_ROLE_HOST)) return E_FAIL;
  if (slot >= NET_SLOT_COUNT) return SendToAll(&message, sizeof message);
  DPID to = GetSlot(slot).playerId;
  return to == DPID_UNKNOWN ? E_FAIL : SendToPlayer(to, &message, sizeof message);
}

HRESULT NetSessionManager::SendEchoReply(u32 first, u32 second) {
  TvcSlotValuesMessage message{TVCMSG_ECHO_REPLY, GetOwnSlot(), first, second};
  if (IsRole(NET_ROLE_CLIENT)) return SendToHost(&message, sizeof message);
  if (!IsRole(NET_ROLE_HOST)) return E_FAIL;
  // The host's reply goes to all, since the asker's slot is not passed in; each receiver files it
  // under the slot of the replier.
  return SendToAll(&message, sizeof message);
}

HRESULT NetSessionManager::SendTurnNotice(u16 nationWord, u16 phase, u16 turn, u32 value) {
  auto message = Zeroed<TvcTurnNoticeMessage>(TVCMSG_TURN_NOTICE);
  // Packs three values into one word: nation word 3, phase 2 and turn 5 give 0x05020003. Phase and
  // turn keep only their low 8 bits, so turn 260 goes out as 4.
  message.turnWord = nationWord | (static_cast<u32>(phase & 0xFF) << 16) | (static_cast<u32>(turn & 0xFF) << 24);
  message.value = value;
  return SendNotice(*this, message);
}

HRESULT NetSessionManager::SendTurnRequest(u16 nationWord, u16 phase) {
  auto message = Zeroed<TvcTurnRequestMessage>(TVCMSG_TURN_REQUEST);
  // A request has no turn, so the phase takes the whole upper half: nation word 3 and phase 2 give
  // 0x00020003.
  message.turnWord = nationWord | (static_cast<u32>(phase) << 16);
  return SendRequest(*this, message);
}

// The host's form tells all guests of an action; the request below carries the same record from a
// guest to the host under another code, and each fails on the wrong role.
HRESULT NetSessionManager::SendActionSync(const NetActionRecord& record) {
  return SendNotice(*this, ActionSync(TVCMSG_ACTION_SYNC, record));
}

HRESULT NetSessionManager::SendActionSyncRequest(const NetActionRecord& record) {
  return SendRequest(*this, ActionSync(TVCMSG_ACTION_SYNC_REQUEST, record));
}

HRESULT NetSessionManager::SendProduction(u16 nation, u16 site, u16 weapon) {
  return SendNotice(*this, Production(TVCMSG_PRODUCTION, nation, site, weapon));
}

// The message has no slot of its own; the host takes it from the sender's player id on receipt.
HRESULT NetSessionManager::SendProductionRequest(u16 nation, u16 site, u16 weapon) {
  return SendRequest(*this, Production(TVCMSG_PRODUCTION_REQUEST, nation, site, weapon));
}

HRESULT NetSessionManager::BroadcastUnitAction(const OrderRecord& order) {
  auto message = Zeroed<TvcUnitActionMessage>(TVCMSG_UNIT_ACTION);
  message.order = order;
  return SendNotice(*this, message);
}

HRESULT NetSessionManager::SendMapLabel(const NetLabelRecord& record) {
  return SendNotice(*this, Label(TVCMSG_LABEL, record));
}

// The host's window gets the bare record with 0 as the extra word, so it does not learn which
// guest asked.
HRESULT NetSessionManager::SendMapLabelRequest(const NetLabelRecord& record) {
  return SendRequest(*this, Label(TVCMSG_LABEL_REQUEST, record));
}
