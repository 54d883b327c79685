// The frame's dispatch of the manager's notifications, and the handlers of the slots, the
// departures and the rejection.
#include "net/net_notify.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/driver_flags.h"
#include "model/host.h"
#include "model/messages.h"
#include "model/net_mode.h"
#include "net/net_images.h"
#include "net/net_session_manager.h"
#include "net/net_setup.h"
#include "net/net_sync.h"
#include "net/net_ui_link.h"
#include "net/net_wait.h"
#include "net/net_standins.h"
#include "net/peer_busy.h"
#include "support/timed_popup.h"
#include "win/dialog.h"
#include "win/text.h"
#include "win/user.h"

namespace {

// Five entries of 16 bytes and a terminator.
char g_slotNames[NET_SLOT_COUNT][NET_NAME_LENGTH + 1];
// Zero-filled at start, so the caption is an empty string until SetNetNoticeTitle has run.
char g_noticeTitle[NET_NOTICE_TITLE_SIZE];

constexpr char kRejected[] = "セッションに参加することができませんでした。";
constexpr char kPlayerLeft[] = "%sさんが終了または切断しました。";
constexpr char kConnectionLost[] = "ネットワークから切断されました。終了します。";

// Null without a session, so callers must accept a null window: OnPlayerLeft skips its SendMessage
// then.
HWND Frame() {
  NetSessionManager* session = GetSession();
  return session ? session->GetNotifyWindow() : nullptr;
}

}  // namespace

// The low word of wParam is the message code and the high word a small extra value, often a slot.
// What lParam holds depends on the code: a pointer to a message or record, a plain number, or
// nothing.
int NetSessionManager::DispatchNetNotify(WPARAM wParam, LPARAM lParam) {
  // Internal notifications are taken before the role test, so they are handled even when no
  // session role is set.
  if (TakeInternalNotify(wParam)) return 0;
  if (!IsLobbyLaunched() && GetRole() == NET_ROLE_NONE) return 0;  // no session: nobody could have sent it
  const u16 code = LOWORD(wParam);
  const u16 extra = HIWORD(wParam);
  switch (code) {
    case TVCMSG_SETSLOTID:
      // The receive code stores the own slot before it notifies, so GetOwnSlot already returns the
      // new number here.
      SetLocalNetPlayer(GetOwnSlot(), 255);
      GetNetUi().OnWelcome();
      break;
    case TVCMSG_SETSLOTDATA:
      OnPlayerList(*reinterpret_cast<const TvcSlotDataMessage*>(lParam));
      break;
    case TVCMSG_REJECTPLAYER:
      OnRejected();
      break;
    case TVCMSG_DISCCONECT:
      OnPlayerLeft(extra, lParam);
      break;
    case TVCMSG_BUSY: {
      TvcBusyMessage busy;
      std::memcpy(&busy, reinterpret_cast<const void*>(lParam), sizeof busy);
      OnPeerBusy(extra, busy.selector, busy.on);
      break;
    }
    case TVCMSG_SESSION_LOST:  // the loss of the host comes as a departure
      break;
    case TVCMSG_MAP_REDRAW:
      GetNetUi().MarkGameOver();
      break;
    case TVCMSG_TURN_NOTICE:
      // lParam is the packed turn word itself, not a pointer; extra is the low half of the
      // notice's value.
      OnPhaseChange(static_cast<u32>(lParam), extra);
      break;
    case TVCMSG_TURN_REQUEST:
      OnTurnMessage(static_cast<u32>(lParam), extra);
      break;
    case TVCMSG_ACTION_SYNC:
      OnActionRecord(ReadWire<NetActionRecord>(reinterpret_cast<const BYTE*>(lParam)));
      break;
    case TVCMSG_ACTION_SYNC_REQUEST:
      OnActionRecord2(ReadWire<NetActionRecord>(reinterpret_cast<const BYTE*>(lParam)), extra);
      break;
    case TVCMSG_PRODUCTION:
    case TVCMSG_PRODUCTION_REQUEST: {
      const auto m = ReadWire<TvcProductionMessage>(reinterpret_cast<const BYTE*>(lParam));
      // Only the low 16 bits of each field count: 0x10005 is read as 5.
      const u16 nation = m.nation & 0xFFFF, site = m.site & 0xFFFF, weapon = m.weapon & 0xFFFF;
      if (code == TVCMSG_PRODUCTION)
        OnProduction(nation, site, weapon);
      else
        OnProduction2(nation, site, weapon, extra);
      break;
    }
    case TVCMSG_UNIT_ACTION:
      OnUnitAction(ReadWire<OrderRecord>(reinterpret_cast<const BYTE*>(lParam)));
      break;
    case TVCMSG_LABEL:
    case TVCMSG_LABEL_REQUEST: {
      const auto record = ReadWire<NetLabelRecord>(reinterpret_cast<const BYTE*>(lParam));
      if (code == TVCMSG_LABEL)
        OnLabel(record);
      else
        OnLabel2(record);
      break;
    }
    case TVCMSG_CHATDATA:
      GetNetUi().AddChatLine(ReadWire<TvcChatMessage>(reinterpret_cast<const BYTE*>(lParam)));
      break;
    case TVCMSG_APP_FILETRANSFER:
      OnNetDataNotify(extra, lParam);
      break;
    case TVCMSG_RECEIVE_OK:
      // Only the completion at every guest counts; a guest's progress changes nothing.
      if (extra == RECEIVE_COMPLETE) {
        // For this code lParam is the kind of data the guests now hold; kinds other than map and
        // game belong to the setup.
        if (lParam == NETDATA_MAP || lParam == NETDATA_GAME) {
          SetNetWaitState(1);
          GetNetUi().OnTransferConfirmed(static_cast<u16>(lParam));
        } else {
          DispatchSetupNotify(code, extra, lParam);
        }
      }
      break;
    default:
      // Codes without a case of their own go to the setup, as long as they lie from 1 to
      // TVCMSG_LAST; 0 and higher codes are dropped.
      if (code >= 1 && code <= TVCMSG_LAST) DispatchSetupNotify(code, extra, lParam);
      break;
  }
  return 0;
}

void OnPlayerList(const TvcSlotDataMessage& table) {
  for (int i = 0; i < NET_SLOT_COUNT; ++i)
    if (table.state[i]) CopyPeerText(g_slotNames[i], sizeof g_slotNames[i], table.name[i], NET_NAME_SIZE, NET_NAME_LENGTH);
  LogNetEvent("slots: " + DescribeSlotTable(table));
  GetNetUi().ShowSetupPlayerRows(table);
}

// Returns a pointer into the table, so a later OnPlayerList or ClearSlotNames changes the text
// behind it.
const char* GetSlotNameEntry(u32 slot) { return slot < NET_SLOT_COUNT ? g_slotNames[slot] : ""; }

void ClearSlotNames() { std::memset(g_slotNames, 0, sizeof g_slotNames); }

// The session state decides how much ends: setup is cancelled, a redrawn map stays with a notice,
// and in the other states the game is closed. Without a session nothing happens.
void OnPlayerLeft(u16 slot, LPARAM local) {
  NetSessionManager* session = GetSession();
  if (!session) return;
  ClearPeerBusy(slot);
  switch (session->GetSessionState()) {
    case NET_PHASE_LOBBY:
    case NET_PHASE_MAP_SELECT:
      // A lost host is reported with slot 0 and local 1, so local is tested first; otherwise the
      // notice would name the player of slot 0.
      ShowDisconnectNotice(local == 1 ? NET_NOTICE_NO_SLOT : slot, 1);
      GetNetUi().CancelNetSetup();
      return;
    case NET_PHASE_MAP_REDRAWN:
      StopNetWait();
      ShowDisconnectNotice(slot, 0);
      return;
    default:
      break;
  }
  SetThinkingFlag(0);
  GetGameHost().SetActingProgress(0xFFFF);
  // The same order matters here: slot 0 with local 0 means the host announced its departure, and
  // the notice can name it.
  if (local == 1) {
    ShowDisconnectNotice(NET_NOTICE_NO_SLOT, 1);
  } else if (slot == 0) {
    StopNetWait();
    ShowDisconnectNotice(0, 1);
  } else if (session->IsSessionHost()) {
    ShowDisconnectNotice(slot, 0);
    session->ClearPlayerSide(slot);
    session->CollectThinkEnd(65534);  // a step does not wait for the departed player
    session->ClearPeerLeftInGame();
  } else {
    ShowDisconnectNotice(slot, 0);
  }
  // SendMessage returns only after the frame has handled the close, and each branch above leads
  // here.
  if (HWND frame = Frame()) SendMessage(frame, UM_CLOSE_GAME, 0, 0);
}

void SetNetNoticeTitle(const char* title) {
  // The prefix length stops before a double-byte character that would be split, and leaves one
  // byte for the terminator. A null title gives length 0 and so an empty caption.
  const std::size_t n = title ? platform::SjisPrefixLength(title, sizeof g_noticeTitle - 1) : 0;
  if (n) std::memcpy(g_noticeTitle, title, n);
  g_noticeTitle[n] = 0;
}

const char* GetNetNoticeTitle() { return g_noticeTitle; }

// Slot 2 gives the text with that slot's stored name; 65535 is outside the table and gives the
// text about the lost connection.
void ShowDisconnectNotice(u16 slot, int withClose) {
  char text[TIMED_MESSAGE_TEXT_SIZE];
  if (slot < NET_SLOT_COUNT)
    std::snprintf(text, sizeof text, kPlayerLeft, GetSlotNameEntry(slot));
  else
    std::snprintf(text, sizeof text, "%s", kConnectionLost);
  LogNetEvent(std::string("notice: ") + text);
  ShowTimedMessage(Frame(), text, g_noticeTitle, withClose ? CloseSessionOnNotice : nullptr, NET_NOTICE_MS);
}

void CloseSessionOnNotice() {
  // The session is looked up again because it may be gone by the time the notice closes.
  if (NetSessionManager* session = GetSession()) session->CloseSessionManager();
}

void OnRejected() {
  // The session is closed first because MessageBox does not return until the user answers it.
  if (NetSessionManager* session = GetSession()) session->CloseSessionManager();
  MessageBox(nullptr, kRejected, "", MB_OK | MB_SYSTEMMODAL);
}
