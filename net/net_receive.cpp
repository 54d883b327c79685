// What the receive thread does with each message: the session layer's system messages, and the
// application messages once they passed the message table.
#include <cstring>

#include "net/net_session_manager.h"

namespace {

// Stands in the version field of each slot when the received table's size does not match this
// program's.
constexpr char kUnknownVersion[] = "----";

}  // namespace

// The first four bytes give the type, so the caller must pass at least that many; the other sizes
// are tested per case.
void NetSessionManager::HandleSystemMessage(const BYTE* data, DWORD size) {
  switch (ReadWire<DWORD>(data)) {
    case DPSYS_CREATEPLAYERORGROUP:
      if (size >= sizeof(DPMSG_CREATEPLAYERORGROUP) && IsRole(NET_ROLE_HOST))
        OnPlayerCreated(ReadWire<DPMSG_CREATEPLAYERORGROUP>(data));
      break;
    case DPSYS_DESTROYPLAYERORGROUP:
      // A message that ends early is accepted if it reaches the local data field. It is copied
      // over a zeroed structure, so fields beyond its end read as 0.
      if (size >= offsetof(DPMSG_DESTROYPLAYERORGROUP, localData)) {
        DPMSG_DESTROYPLAYERORGROUP destroyed{};
        std::memcpy(&destroyed, data, size < sizeof destroyed ? size : sizeof destroyed);
        // A stated length beyond the bytes received becomes 0. With 2 bytes left and a stated
        // length of 4, the host's OnPlayerDestroyed then stops at its length test instead of
        // reading a slot.
        if (destroyed.dwLocalDataSize > size - offsetof(DPMSG_DESTROYPLAYERORGROUP, localData))
          destroyed.dwLocalDataSize = 0;
        OnPlayerDestroyed(destroyed);
      }
      break;
    case DPSYS_SESSIONLOST:
      NotifyMainWindow(TVCMSG_SESSION_LOST, 0, 0);
      break;
    default:
      break;
  }
}

// Takes a snapshot of role and slots under the lock, has CheckNetMessage judge the message against
// it, and only then updates the session state and notifies the window.
void NetSessionManager::HandleAppMessage(DPID from, const BYTE* data, DWORD size) {
  NetSenderView view;
  {
    std::lock_guard lock(mutex_);
    view.role = role_;
    view.fromHost = from == DPID_SERVERPLAYER;
    view.ownSlot = ownSlot_;
    view.occupied = OccupiedMaskLocked();
    // The host finds the sender's slot from its player id. A client can only tell the host, slot
    // 0, from the rest, which get NET_NO_SLOT.
    if (role_ == NET_ROLE_HOST)
      view.senderSlot = SlotOfPlayerLocked(from);
    else
      view.senderSlot = view.fromHost ? 0 : NET_NO_SLOT;
  }
  // The reads in the switch below do no size test of their own, so nothing may use the contents
  // before this check.
  if (const char* reason = CheckNetMessage(view, data, size)) {
    Drop(from, data, size, reason);
    return;
  }
  const auto lp = reinterpret_cast<LPARAM>(data);
  const u32 id = ReadWire<u32>(data);
  switch (id) {
    case TVCMSG_SETSLOTID: {
      {
        std::lock_guard lock(mutex_);
        // Stored before the notification and the version announcement, since the window's handler
        // asks for the own slot.
        ownSlot_ = ReadWire<TvcSlotIdMessage>(data).slot;
      }
      NotifyMainWindow(TVCMSG_SETSLOTID, 0, reinterpret_cast<LPARAM>(session_->GetNetSessionName()));
      SendVersionAnnounce();
      break;
    }
    case TVCMSG_SETSLOTDATA:
      OnSlotData(data, size);
      break;
    case TVCMSG_REJECTPLAYER:
    case TVCMSG_NEXTGAMESETTING:
    case TVCMSG_REQUEST_SEND_ORDER:
      NotifyLast(static_cast<u16>(id), 0, 0);
      break;
    case TVCMSG_NEXTMAPSELECT:
    case TVCMSG_GAME_START:
    case TVCMSG_MAP_REDRAW: {
      {
        std::lock_guard lock(mutex_);
        // The phase changes before the window is told, so a handler that asks for the session
        // state does not see the old one.
        phase_ = id == TVCMSG_NEXTMAPSELECT ? NET_PHASE_MAP_SELECT
                 : id == TVCMSG_GAME_START  ? NET_PHASE_GAME_STARTED
                                            : NET_PHASE_MAP_REDRAWN;
      }
      NotifyLast(static_cast<u16>(id), 0, 0);
      break;
    }
    case TVCMSG_GAMESETTING_GAME: {
      auto message = ReadWire<TvcGameSettingGameMessage>(data);
      {
        std::lock_guard lock(mutex_);
        // Players and game are copied separately to keep currentSlot; the sender's value travels
        // in the notification's extra word instead.
        std::memcpy(gameSetting_.player, message.setting.player, sizeof gameSetting_.player);
        gameSetting_.game = message.setting.game;  // the own current slot stays
      }
      NotifyLast(TVCMSG_GAMESETTING_GAME, static_cast<u16>(message.setting.currentSlot),
                 reinterpret_cast<LPARAM>(&gameSetting_));
      break;
    }
    // A guest's choice is stored only if it is that guest's turn and no other occupied slot has
    // the nation. With slot 1 holding nation 5, slot 2 asking for 5 is dropped; nation 0 is
    // exempt, so several players may have it.
    case TVCMSG_GAMESETTING_DONE: {
      auto message = ReadWire<TvcGameSettingDoneMessage>(data);
      const u32 slot = message.player.slot;  // the table checked it is the sender's
      u32 current;
      const char* reason = nullptr;
      {
        std::lock_guard lock(mutex_);
        if (gameSetting_.currentSlot != slot) reason = "not the sender's turn to choose";
        for (u32 i = 0; i < NET_SLOT_COUNT && !reason; ++i)
          if (i != slot && slots_[i].state && message.player.nation && gameSetting_.player[i].nation == message.player.nation)
            reason = "another player holds the nation";
        // Stored under the same lock as the tests, so no other thread can take the nation in
        // between.
        if (!reason) gameSetting_.player[slot] = message.player;
      }
      if (reason) {
        Drop(from, data, size, reason);
        break;
      }
      // Moves currentSlot to the next occupied slot and sends the settings to all, so it must
      // follow the store. The value read afterwards is the next chooser, not the sender.
      SendGameSettingGame();
      {
        std::lock_guard lock(mutex_);
        current = gameSetting_.currentSlot;
      }
      NotifyLast(TVCMSG_GAMESETTING_DONE, static_cast<u16>(current), reinterpret_cast<LPARAM>(&gameSetting_));
      break;
    }
    case TVCMSG_GAMESETTING_NEXT: {
      auto message = ReadWire<TvcGameSettingNextMessage>(data);
      {
        std::lock_guard lock(mutex_);
        phase_ = NET_PHASE_GAME_SETTING;
        gameSetting_ = message.setting;
      }
      NotifyLast(TVCMSG_GAMESETTING_NEXT, static_cast<u16>(message.value), reinterpret_cast<LPARAM>(&gameSetting_));
      break;
    }
    case TVCMSG_ARRANGE_END:
    case TVCMSG_EXECUTE_THINK_END:
      NotifyLast(static_cast<u16>(id), static_cast<u16>(ReadWire<TvcSlotMessage>(data).slot), 0);
      break;
    case TVCMSG_CHATDATA:
    case TVCMSG_GAME_FROM_SERVER:
    case TVCMSG_GAME_FROM_CLIENT:
    case TVCMSG_PRODUCTION:
      NotifyLast(static_cast<u16>(id), 0, lp);
      break;
    case TVCMSG_PRODUCTION_REQUEST:  // the host learns whose request it is from the stamped sender
      NotifyLast(static_cast<u16>(id), static_cast<u16>(view.senderSlot), lp);
      break;
    case TVCMSG_FILETRANSFER_HEADER:
      OnFileHeader(from, data, size);
      break;
    case TVCMSG_FILETRANSFER_DATA:
      OnFileData(from, data, size);
      break;
    case TVCMSG_RECEIVE_OK:
      OnReceiveOk(data, size);
      break;
    case TVCMSG_DISCCONECT:
      OnDisconnectMessage(ReadWire<TvcSlotMessage>(data).slot);
      break;
    case TVCMSG_YOUR_TURN:
      // The host sends this to all players, so each guest ignores it unless its own slot is named.
      if (ReadWire<TvcSlotValuesMessage>(data).slot == GetOwnSlot()) NotifyLast(TVCMSG_YOUR_TURN, 0, lp);
      break;
    case TVCMSG_ITS_MINE:
    case TVCMSG_BUSY:
      // Both messages have the slot directly after the id, so one structure serves to read it;
      // lParam still points to the whole message.
      NotifyLast(static_cast<u16>(id), static_cast<u16>(ReadWire<TvcSlotValuesMessage>(data).slot), lp);
      break;
    case TVCMSG_VOTE: {
      auto message = ReadWire<TvcVoteMessage>(data);
      NotifyLast(TVCMSG_VOTE, static_cast<u16>(message.slot), message.vote);
      break;
    }
    case TVCMSG_VOTE_RESULT:
      // The result goes in the extra word, and lParam points to the votes inside the message, not
      // to its start.
      NotifyLast(TVCMSG_VOTE_RESULT, static_cast<u16>(ReadWire<TvcVoteResultMessage>(data).result),
                 reinterpret_cast<LPARAM>(data + offsetof(TvcVoteResultMessage, votes)));
      break;
    case TVCMSG_HOST_VALUE:
      break;
    case TVCMSG_VERSION: {
      auto message = ReadWire<TvcVersionMessage>(data);
      OnVersionAnnounce(message.slot, message.text);
      break;
    }
    case TVCMSG_ECHO: {
      auto message = ReadWire<TvcSlotValuesMessage>(data);
      // Both values go back unchanged, so the asker can match the reply to its question.
      SendEchoReply(message.first, message.second);
      break;
    }
    case TVCMSG_ECHO_REPLY: {
      auto message = ReadWire<TvcSlotValuesMessage>(data);
      std::lock_guard lock(mutex_);
      // Only the second value is kept, one per replying slot; a newer reply overwrites the older.
      echoValue_[message.slot] = message.second;
      break;
    }
    case TVCMSG_TURN_NOTICE: {
      auto message = ReadWire<TvcTurnNoticeMessage>(data);
      NotifyLast(TVCMSG_TURN_NOTICE, static_cast<u16>(message.value), message.turnWord);
      break;
    }
    case TVCMSG_TURN_REQUEST:
      NotifyLast(TVCMSG_TURN_REQUEST, static_cast<u16>(view.senderSlot),
                 ReadWire<TvcTurnRequestMessage>(data).turnWord);
      break;
    case TVCMSG_ACTION_SYNC:
    case TVCMSG_ACTION_SYNC_REQUEST:
      // A notice carries 0 and a request the slot of its sender. The pointer skips the header,
      // because the dispatch reads a bare record.
      NotifyLast(static_cast<u16>(id), id == TVCMSG_ACTION_SYNC ? 0 : static_cast<u16>(view.senderSlot),
                 reinterpret_cast<LPARAM>(data + offsetof(TvcActionSyncMessage, record)));
      break;
    case TVCMSG_UNIT_ACTION:
      NotifyLast(TVCMSG_UNIT_ACTION, 0, reinterpret_cast<LPARAM>(data + offsetof(TvcUnitActionMessage, order)));
      break;
    case TVCMSG_LABEL:
    case TVCMSG_LABEL_REQUEST:
      NotifyLast(static_cast<u16>(id), 0, reinterpret_cast<LPARAM>(data + offsetof(TvcLabelMessage, record)));
      break;
    default:
      break;
  }
}

void NetSessionManager::OnSlotData(const BYTE* data, DWORD size) {
  // Into a zeroed copy, names cut and terminated; a table of another length carries versions
  // this program cannot read.
  TvcSlotDataMessage copy{};
  std::memcpy(&copy, data, size < sizeof copy ? size : sizeof copy);
  // Only an exact size match counts: a shorter or a longer table has its versions replaced by the
  // placeholder.
  const bool withVersions = size == sizeof copy;
  for (int i = 0; i < NET_SLOT_COUNT; ++i) {
    char name[NET_NAME_SIZE];
    // Cleaned through a local buffer, so the source and the target of the copy do not overlap.
    CopyPeerText(name, sizeof name, copy.name[i], NET_NAME_SIZE, NET_NAME_LENGTH);
    std::memcpy(copy.name[i], name, sizeof name);
    char version[NET_VERSION_SIZE];
    if (withVersions)
      CopyPeerText(version, sizeof version, copy.version[i], NET_VERSION_SIZE, NET_VERSION_SIZE - 1);
    else
      CopyPeerText(version, sizeof version, kUnknownVersion, sizeof kUnknownVersion, NET_VERSION_SIZE - 1);
    std::memcpy(copy.version[i], version, sizeof version);
  }
  {
    std::lock_guard lock(mutex_);
    // The whole copy and the slots change under one lock, so a reader holding it never sees them
    // disagree.
    slotDataCopy_ = copy;
    for (int i = 0; i < NET_SLOT_COUNT; ++i) {
      slots_[i].state = copy.state[i];
      std::memcpy(slots_[i].name, copy.name[i], NET_NAME_SIZE);
      std::memcpy(slots_[i].version, copy.version[i], NET_VERSION_SIZE);
    }
  }
  // The window gets the address of the member, as the local copy ends with this call.
  NotifyMainWindow(TVCMSG_SETSLOTDATA, 0, reinterpret_cast<LPARAM>(&slotDataCopy_));
}

// Handles a departure the player announced itself. The slot is used as an index without a test, so
// the caller must have checked its range.
void NetSessionManager::OnDisconnectMessage(u32 slot) {
  bool freed = false;
  {
    std::lock_guard lock(mutex_);
    // OnPlayerDestroyed reads this mark to avoid a second notice for the same departure.
    slots_[slot].leaving = 1;
    if (role_ == NET_ROLE_HOST) {
      // In the lobby the slot is freed, without a notice, when its player is gone.
      if (acceptingNewcomers_) return;
      peerLeftInGame_ = 1;
      // During a game the host frees the slot at once. If slot 2 announces its departure, the
      // window is told here, and the later system message no longer finds that player's id in the
      // slot.
      FreeSlotLocked(slot);
      freed = true;
    }
  }
  // Only the host sends a new table; a client just marks the slot and tells its window.
  if (freed) SendSlotData();
  NotifyMainWindow(TVCMSG_DISCCONECT, static_cast<u16>(slot), 0);
}

// Handles a player that is gone, announced or not. The host finds the slot in the first four bytes
// of the player's local data; a client reacts only to the loss of the host.
void NetSessionManager::OnPlayerDestroyed(const DPMSG_DESTROYPLAYERORGROUP& destroyed) {
  if (IsRole(NET_ROLE_HOST)) {
    if (destroyed.dwLocalDataSize < 4) return;  // a player that never got a slot
    u32 slot;
    std::memcpy(&slot, destroyed.localData, 4);
    if (slot >= NET_SLOT_COUNT) return;
    bool notice;
    {
      std::lock_guard lock(mutex_);
      // A slot freed already by its player's announced departure is not freed again.
      if (slots_[slot].playerId != destroyed.dpId) return;
      FreeSlotLocked(slot);
      notice = !slots_[slot].leaving;
    }
    // The new table goes out even when the departure was announced and needs no notice.
    SendSlotData();
    if (notice) NotifyMainWindow(TVCMSG_DISCCONECT, static_cast<u16>(slot), 0);
  } else if (IsRole(NET_ROLE_CLIENT) && (destroyed.dwFlags & DPPLAYER_SERVERPLAYER)) {
    {
      std::lock_guard lock(mutex_);
      if (slots_[0].leaving) return;  // the host announced it
      // Set under the same lock as the test above, so a repeated report ends there.
      slots_[0].leaving = 1;
    }
    NotifyMainWindow(TVCMSG_DISCCONECT, 0, 1);  // this machine lost the host
  }
}
