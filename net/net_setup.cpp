/*
 * Carries a network game from the map choice to its start, then keeps the books between turns. The
 * host goes through SendChosenImage, BeginCountryChoice, the choices slot by slot and
 * StartNetworkGameFromSetup; guests follow through DispatchSetupNotify, which writes received
 * settings to the nation tables before it tells the dialog or frame. Both sides end in
 * StartNetGameHere. Ready flags, finished turns, step-end ranks and wait counters are arrays here
 * indexed by slot, while votes being collected live in the session manager behind its mutex.
 * ResetNetSetupState clears the state held here.
 */
#include "net/net_setup.h"

#include <cstring>
#include <ctime>

#include "model/driver_flags.h"
#include "model/host.h"
#include "model/messages.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/random100.h"
#include "model/tables.h"
#include "net/net_images.h"
#include "net/net_session_manager.h"
#include "net/net_standins.h"
#include "net/net_sync.h"
#include "net/net_ui_link.h"
#include "net/net_wait.h"
#include "net/peer_busy.h"
#include "win/user.h"

namespace {

u32 g_waitState = 0;
u8 g_ready[NET_SLOT_COUNT] = {};
u8 g_turnDone[NET_SLOT_COUNT] = {};
// Order of arrival counted from 1, so that 0 can mean the slot has not reported yet.
u32 g_thinkRank[NET_SLOT_COUNT] = {};
u32 g_waitCounter[NET_SLOT_COUNT] = {};
u32 g_waitTicks = 0;
u32 g_voteCopy[NET_SLOT_COUNT] = {};

constexpr u32 kWaitWrap = 90;

NetSessionManager* Session() { return GetSession(); }

u32 OwnSlot() { return Session() ? Session()->GetOwnSlot() : NET_NO_SLOT; }

bool Occupied(u32 slot) { return Session() && Session()->GetSlot(slot).state != 0; }

// The 0-based nation of a slot's player, or 255.
u16 SlotNation(u32 slot) { return GetNetPlayerNation(slot); }

// The target must have room for a whole NationRecord name. The length stops one short of that size
// and the rest is zeroed, so a longer name is cut and still ends in a zero.
void CopyName(char* to, const char* from) {
  std::size_t n = 0;
  while (n < sizeof(NationRecord::name) - 1 && from[n]) ++n;
  std::memset(to, 0, sizeof(NationRecord::name));
  std::memcpy(to, from, n);
}

bool TablesHeld() { return GetGameState() && GetNationTable(); }

// Dereferences the game state unchecked, so callers test TablesHeld first.
void ApplyGamePartOptions(const NetGamePart& game) {
  GameStateRecord& g = *GetGameState();
  g.turnLimit = static_cast<u16>(game.turnLimit & 0xFF);
  g.fog = static_cast<u16>(game.fog ? 1 : 0);
}

void OnHostSelectingMap() { GetNetUi().OnHostSelectingMap(); }

// Message 11 at every guest confirming a transfer of kind 2 (no sender makes one).
void OnNetGameStarted() {
  NetSessionManager* session = Session();
  if (!session) return;
  session->SendGameStart();
  if (HWND frame = session->GetNotifyWindow()) SendMessage(frame, UM_NET_GAME_STARTED, 0, 0);
  if (NetModeRecord* mode = GetNetModeRecord()) mode->transferMark = 0;
}

}  // namespace

u32 GetNetWaitState() { return g_waitState; }
void SetNetWaitState(u32 state) { g_waitState = state; }

int CountNationsInPlay() {
  int count = 0;
  if (!GetNationTable()) return 0;
  for (unsigned n = 1; n <= NATION_COUNT; ++n) count += IsNationInPlay(n) ? 1 : 0;
  return count;
}

void ApplyPlayerSettings(const NetGameSetting& setting) {
  if (!TablesHeld()) return;
  for (u32 i = 0; i < NET_SLOT_COUNT; ++i) {
    const NetPlayerSetting& p = setting.player[i];
    NationRecord* n = GetNationRecord(p.nation);
    // A record whose nation has no table entry, or whose slot is out of range, is passed over; the
    // remaining records still apply.
    if (!n || p.slot >= NET_SLOT_COUNT) continue;
    // The slot is encoded in the controller: slot 2 gives NATION_CTRL_NETWORK + 2. The turn checks
    // in net_sync compare against this same sum to decide whether a sender plays the nation.
    n->controller = static_cast<u16>(NATION_CTRL_NETWORK + p.slot);
    CopyName(n->name, p.name);
    n->country = static_cast<u16>(p.country);
    // The war funds stay the map's: every machine loaded the same, and a peer may not name its own.
    n->index = static_cast<u16>(p.index);
    n->alliance = static_cast<u16>(p.alliance);
    n->playMark = 2;
  }
  ApplyGamePartOptions(setting.game);
}

// Unlike ApplyPlayerSettings, this takes the fields of all nations from the game part and leaves
// the names alone; the player records serve just to find this machine's nation.
void ApplyGameStart(const NetGameSetting& setting) {
  if (!TablesHeld()) return;
  ApplyGamePartOptions(setting.game);
  for (int nation = 1; nation <= NATION_COUNT; ++nation) {
    NationRecord& n = *GetNationRecord(nation);
    n.controller = static_cast<u16>(*NetGameNationField(setting.game, NET_FIELD_CONTROLLER, nation));
    n.alliance = static_cast<u16>(*NetGameNationField(setting.game, NET_FIELD_ALLIANCE, nation));
    n.index = static_cast<u16>(*NetGameNationField(setting.game, NET_FIELD_INDEX, nation));
    n.playMark = static_cast<u16>(*NetGameNationField(setting.game, NET_FIELD_WORD22, nation));
    n.country = static_cast<u16>(*NetGameNationField(setting.game, NET_FIELD_COUNTRY, nation));
    if (n.controller == NATION_CTRL_NOT_AT_WAR) n.alliance = 0;
  }
  // The game here is still off-line, so the nation comes from the setting itself.
  const u32 own = OwnSlot();
  const u32 nation = own < NET_SLOT_COUNT ? setting.player[own].nation : 0;
  // The setting counts nations from 1 and the local player from 0, so nation 4 is passed as 3. No
  // slot, or a nation outside 1 to NATION_COUNT, becomes 255.
  SetLocalNetPlayer(own, nation >= 1 && nation <= NATION_COUNT ? static_cast<u16>(nation - 1) : u16{255});
}

int SendChosenImage(u16 kind, const char* path) {
  NetSessionManager* session = Session();
  if (!session || !session->IsSessionHost()) return 0;
  // Cleared before the transfer starts, so a confirmation left from an earlier image cannot count
  // for this one.
  g_waitState = 0;
  if (!SendImageFile(kind, path)) {
    session->LeaveNetworkGame();
    return 0;
  }
  return 1;
}

int BeginCountryChoice(u16 kind) {
  NetSessionManager* session = Session();
  if (!session || !session->IsSessionHost()) return 0;
  const bool sent = SUCCEEDED(session->SendNextGameSetting());
  if (NetModeRecord* mode = GetNetModeRecord()) mode->transferMark = kind == NETDATA_MAP ? 1 : 0;
  return sent ? 1 : 0;
}

int SubmitHostChoice(const NetPlayerSetting& player, const NetGamePart& game) {
  NetSessionManager* session = Session();
  if (!session || FAILED(session->SetGameSettingAndSend(player, game))) return 0;
  // Applies the manager's stored block, not the arguments, so the choices already collected from
  // other slots are written again along with the host's.
  ApplyPlayerSettings(*session->GetGameSettingBlock());
  GetNetUi().OnCountrySetting(static_cast<u16>(session->GetGameSettingBlock()->currentSlot));
  return 1;
}

int SubmitGuestChoice(const NetPlayerSetting& player) {
  NetSessionManager* session = Session();
  return session && SUCCEEDED(session->SendGameSettingDone(player)) ? 1 : 0;
}

int StartNetworkGameFromSetup(const NetGamePart& game) {
  NetSessionManager* session = Session();
  if (!session || !session->IsSessionHost()) return 0;
  // Works on a copy, which joins the stored player records with the game part passed in.
  NetGameSetting setting = *session->GetGameSettingBlock();
  setting.game = game;
  // Sending comes first: if it fails, the tables, the dialog and the off-line flag here are still
  // untouched.
  if (FAILED(session->SendGameSettingNext(setting, static_cast<u32>(std::time(nullptr))))) return 0;
  ApplyGameStart(setting);
  GetNetUi().CloseSetupDialog();
  StartNetGameHere();
  return 1;
}

void StartNetGameHere() {
  // The flag must fall before the frame is told, because the session lookup in net_sync yields
  // null while the game is off-line.
  SetOfflineGame(0);
  StartNetWait();
  if (NetSessionManager* session = Session())
    if (HWND frame = session->GetNotifyWindow()) SendMessage(frame, UM_START_NET_GAME, 0, 0);
  // SendMessage returns after the frame has handled the start, so the sequence is reset behind
  // whatever that handler did.
  ResetSyncRandom();
}

// The meaning of lParam depends on the code: a pointer to a NetGameSetting for the settings codes,
// the data kind for TVCMSG_RECEIVE_OK, the vote itself for TVCMSG_VOTE, and a pointer to the votes
// for TVCMSG_VOTE_RESULT.
void DispatchSetupNotify(u16 code, u16 extra, LPARAM lParam) {
  NetSessionManager* session = Session();
  if (!session) return;
  switch (code) {
    case TVCMSG_NEXTMAPSELECT:
      OnHostSelectingMap();
      break;
    case TVCMSG_NEXTGAMESETTING:
      GetNetUi().StartSetupTimer();
      break;
    case TVCMSG_GAMESETTING_GAME:
      ApplyPlayerSettings(*reinterpret_cast<const NetGameSetting*>(lParam));
      GetNetUi().OnCountrySetting(extra);
      break;
    case TVCMSG_GAMESETTING_DONE:
      ApplyPlayerSettings(*reinterpret_cast<const NetGameSetting*>(lParam));
      GetNetUi().OnSettingsUpdate(extra);
      break;
    case TVCMSG_GAMESETTING_NEXT:
      ApplyGameStart(*reinterpret_cast<const NetGameSetting*>(lParam));
      GetNetUi().CloseSetupDialog();
      StartNetGameHere();
      break;
    case TVCMSG_ARRANGE_END:
      if (OnPlayerReady(extra)) GetNetUi().OnPlayerReady(extra);
      break;
    case TVCMSG_GAME_START:
      if (HWND frame = session->GetNotifyWindow()) SendMessage(frame, UM_NET_GAME_STARTED, 0, 0);
      break;
    case TVCMSG_RECEIVE_OK:
      if (extra == RECEIVE_COMPLETE && lParam == NETDATA_GAME_START) OnNetGameStarted();
      break;
    case TVCMSG_YOUR_TURN:
      OnPlayerTurnReady();
      break;
    case TVCMSG_EXECUTE_THINK_END:
      session->CollectThinkEnd(extra);
      break;
    case TVCMSG_VOTE:
      if (session->IsSessionHost()) CollectVote(extra, static_cast<u32>(lParam));
      break;
    case TVCMSG_VOTE_RESULT:
      // Result 2 leaves the copy of the last result 1 in place.
      if (extra == 1 && lParam) std::memcpy(g_voteCopy, reinterpret_cast<const void*>(lParam), sizeof g_voteCopy);
      break;
    default:  // 6, 13, 14, 18 to 21, 23, 24, 30, 32 to 34, 37: nothing to do here
      break;
  }
}

// Asks one slot per call and relies on OnTurnTokenReceived to call again. With the host in slot 0
// and nations in slots 1 and 3, the first call asks 1, its token leads to 3, and the token of 3
// gives 1.
int PassTurnToNextPlayer() {
  NetSessionManager* session = Session();
  if (!session) return 1;
  const u32 own = session->GetOwnSlot();
  for (u32 slot = 0; slot < NET_SLOT_COUNT; ++slot) {
    // A slot without a nation reads as 255, so the test against 9 skips it too.
    if (slot == own || SlotNation(slot) > 9 || g_turnDone[slot]) continue;
    session->SendYourTurn(slot, 0, 0);
    return 0;
  }
  return 1;
}

void OnPlayerTurnReady() {
  NetSessionManager* session = Session();
  if (!session || session->IsSessionHost()) return;
  const u16 nation = SlotNation(session->GetOwnSlot());
  const u8 token[2] = {static_cast<u8>(nation), 0};
  session->SendDataToHost(nullptr, token, sizeof token, NETDATA_TURN_TOKEN, 0, 2, 0);
  session->SendThinkEnd();
}

int OnTurnTokenReceived(u32 slot) {
  if (slot < NET_SLOT_COUNT) g_turnDone[slot] = 1;
  return PassTurnToNextPlayer();
}

int OnPlayerReady(u16 slot) {
  NetSessionManager* session = Session();
  if (!session || slot >= NET_SLOT_COUNT) return 0;
  g_ready[slot] = 1;
  const u32 own = session->GetOwnSlot();
  for (u32 i = 0; i < NET_SLOT_COUNT; ++i) {
    if (i != own && Occupied(i) && SlotNation(i) <= 9 && !g_ready[i]) return 0;
  }
  // All are ready, so a new hand-over round begins with no slot done. The ready flags themselves
  // stay set until ClearReadyFlags or a reset.
  std::memset(g_turnDone, 0, sizeof g_turnDone);
  return 1;
}

void ClearReadyFlags() { std::memset(g_ready, 0, sizeof g_ready); }

u32 GetThinkEndRank(u32 slot) { return slot < NET_SLOT_COUNT ? g_thinkRank[slot] : 0; }
u32 GetWaitCounter(u32 slot) { return slot < NET_SLOT_COUNT ? g_waitCounter[slot] : 0; }

void WaitTimerTick() {
  NetSessionManager* session = Session();
  if (!session || session->GetPeerLeftInGame()) return;
  // Starts at 1, so slot 0 never gathers a wait count.
  for (u32 slot = 1; slot < NET_SLOT_COUNT; ++slot) {
    if (!Occupied(slot) || g_thinkRank[slot] || IsPeerBusy(slot)) continue;
    if (++g_waitCounter[slot] >= kWaitWrap) g_waitCounter[slot] = 0;
  }
  ++g_waitTicks;
}

HRESULT NetSessionManager::SendRequestSendOrder() {
  if (!IsRole(NET_ROLE_HOST)) return E_FAIL;
  TvcSlotValuesMessage message{TVCMSG_REQUEST_SEND_ORDER, 0, 0, 0};
  return SendToAll(&message, sizeof message);
}

// Slots below 6 report a step end; 65535 and 65534 skip the count and release the order at once.
// With three slots occupied, the reports get ranks 1, 2 and 3, and the third releases it.
void NetSessionManager::CollectThinkEnd(u16 slot) {
  if (!IsSessionHost()) return;
  if (slot < 6 && slot < NET_SLOT_COUNT) {
    u32 reported = 0, occupied = 0;
    for (u32 i = 0; i < NET_SLOT_COUNT; ++i) {
      reported += g_thinkRank[i] ? 1 : 0;
      occupied += GetSlot(i).state ? 1 : 0;
    }
    // A repeated report keeps its first rank and does not raise the count.
    if (!g_thinkRank[slot]) g_thinkRank[slot] = ++reported;
    if (reported < occupied) return;
  } else if (slot != 65535 && slot != 65534) {
    return;
  }
  SendRequestSendOrder();
  NotifyMainWindow(TVCMSG_REQUEST_SEND_ORDER, 0, 0);
  std::memset(g_thinkRank, 0, sizeof g_thinkRank);
  // 65535 ends the round but lets the wait counters run on.
  if (slot != 65535) std::memset(g_waitCounter, 0, sizeof g_waitCounter);
  g_waitTicks = 0;
}

void CollectVote(u32 slot, u32 vote) {
  NetSessionManager* session = Session();
  if (!session || !session->IsSessionHost() || slot >= NET_SLOT_COUNT) return;
  u32 votes[NET_SLOT_COUNT];
  session->GetVotes(votes);
  // Stored as 1 for yes and 3 for no, since 0 marks a slot that has not voted. Voting again
  // replaces the earlier vote.
  votes[slot] = vote ? 1 : 3;
  int in = 0, occupied = 0, yes = 0, no = 0;
  for (u32 i = 0; i < NET_SLOT_COUNT; ++i) {
    in += votes[i] ? 1 : 0;
    occupied += Occupied(i) ? 1 : 0;
    yes += votes[i] == 1 ? 1 : 0;
    no += votes[i] == 3 ? 1 : 0;
  }
  if (in < occupied) {
    session->SetVotes(votes);
    return;
  }
  // Result 1 needs at least two no votes and at most two yes votes. Of five voters, 3 yes and 2 no
  // give result 2, while 2 yes and 3 no give result 1.
  if (yes > 2 || no < 2) {
    const u32 cleared[NET_SLOT_COUNT] = {};
    session->SetVotes(cleared);
    session->SendVoteResult(2);
    return;
  }
  bool first = true;
  // The first yes stays 1 and later ones become 2, so 1,3,1,3,3 goes out as 1,3,2,3,3.
  for (u32& v : votes) {
    if (v != 1) continue;
    if (!first) v = 2;
    first = false;
  }
  session->SetVotes(votes);
  session->SendVoteResult(1);
  // The result carries the votes; the next round starts empty.
  const u32 cleared[NET_SLOT_COUNT] = {};
  session->SetVotes(cleared);
}

const u32* GetVoteResultCopy() { return g_voteCopy; }

void ResetNetSetupState() {
  g_waitState = 0;
  std::memset(g_ready, 0, sizeof g_ready);
  std::memset(g_turnDone, 0, sizeof g_turnDone);
  std::memset(g_thinkRank, 0, sizeof g_thinkRank);
  std::memset(g_waitCounter, 0, sizeof g_waitCounter);
  std::memset(g_voteCopy, 0, sizeof g_voteCopy);
  g_waitTicks = 0;
}

void StartOfflineGame() {
  StopNetWait();
  SetOfflineGame(1);
  ClearAutoPlay();
  ClearAdvanceRequest();
  ResetPeerBusy();
  ResetNetSyncState();
  ResetNetSetupState();
}

// The caller's array must hold as many entries as votes_; the lock covers this one copy.
void NetSessionManager::GetVotes(u32* votes) const {
  std::lock_guard lock(mutex_);
  std::memcpy(votes, votes_, sizeof votes_);
}

void NetSessionManager::SetVotes(const u32* votes) {
  std::lock_guard lock(mutex_);
  std::memcpy(votes_, votes, sizeof votes_);
}
