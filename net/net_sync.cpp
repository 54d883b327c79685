#include "net/net_sync.h"

#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <vector>

#include "model/action_state.h"
#include "model/capture.h"
#include "model/commands.h"
#include "model/computer_player.h"
#include "model/driver_flags.h"
#include "model/fuel.h"
#include "model/game_outcome.h"
#include "model/game_start.h"
#include "model/host.h"
#include "model/labels.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/production.h"
#include "model/tables.h"
#include "model/turn_driver.h"
#include "model/turn_network.h"
#include "model/turn_start.h"
#include "net/net_session_manager.h"
#include "net/net_standins.h"
#include "net/net_ui_link.h"
#include "net/peer_busy.h"

namespace {

constexpr u16 kEndOfGameTurn = 0;  // a phase notice of phase 3 and turn 0 ends the game

struct TurnState {
  u16 nation = 255, phase = 255, turn = 254;
};
TurnState g_sentTurn;
// The phase end this guest reported last: its own nation, the phase after the one it ended, and
// the turn here then.
TurnState g_reported;

// A notice of a phase of the nation this guest played that it has ended already: the host's
// relay of its own report, or a report of the host's that arrives after the person here went on.
// Taken, it would put the game here back into that phase and play it again. The turn here may
// have gone on by one at the end of the person's production.
bool IsEchoOfOwnReport(u16 nation, u16 phase, u16 turn) {
  if (g_reported.nation != nation || phase > g_reported.phase) return false;
  return turn == (g_reported.turn & 0xFF) || turn == ((g_reported.turn - 1) & 0xFF);
}
int g_replaying = 0;
u32 g_refused = 0;

// A phase step here that takes the waiting messages (the turn alert while it chimes or waits for
// the program to be activated, the income notice, the replenishment question) runs whole in the
// phase it began in, and a replayed action runs whole too (its battle scene takes the messages
// while it plays): the peers' messages that come meanwhile wait, in order, until it has returned.
int g_inPhaseStep = 0;
std::deque<std::function<void()>> g_held;
constexpr std::size_t kMaxHeld = 4096;  // far more than the peers send while one step or battle runs

bool IsBusyHere() { return g_inPhaseStep || g_replaying; }

// Runs a peer's message now, or after the step or replay running here, in the order they came.
void TakeInTurn(std::function<void()> handle) {
  if (IsBusyHere()) {
    if (g_held.size() < kMaxHeld)
      g_held.push_back(std::move(handle));
    else
      LogNetEvent("a peer's message dropped: too many wait for the step here");
    return;
  }
  handle();
  while (!g_held.empty() && !IsBusyHere()) {
    const std::function<void()> next = std::move(g_held.front());
    g_held.pop_front();
    next();
  }
}

NetSessionManager* Session() { return IsOfflineGame() ? nullptr : GetSession(); }
// This machine runs the rules of a network game (its slot is the host's).
bool IsHost() { return !IsOfflineGame() && IsOfflineOrHost(); }
u16 Seconds() { return static_cast<u16>(std::time(nullptr) & 0xFFFF); }

int CloseIfOver() { return GetNetUi().CloseIfGameOver(); }

void Refuse(const char* what, u32 slot, const char* why = nullptr) {
  ++g_refused;
  LogNetEvent(std::string("refused ") + what + " of slot " + std::to_string(slot) + (why ? std::string(" (") + why + ")" : ""));
}

const char* ProductionRefusalText(int refusal) {
  switch (refusal) {
    case ORDER_NO_PRODUCTION: return "a site that produces nothing for the nation";
    case ORDER_NOT_LISTED: return "a unit type the site does not produce";
    case ORDER_PARTY_LIMIT: return "the party limit reached";
    case ORDER_SITE_FULL: return "the site's stock full";
    case ORDER_BEYOND_FUNDS: return "beyond the war funds";
    default: return "refused";
  }
}

// Whether the guest at slot plays nation, and that nation holds the turn now in one of the phases.
// The host's computer player plays now: a computer nation's turn, or the missiles in flight of any
// nation, a person's too, in its missile phase. Its orders then travel as unit actions.
bool HostComputerPlays() { return IsComputerTurn() || GetPhase0Flag(); }

bool SlotHoldsTurn(u32 slot, u16 nation, std::initializer_list<u16> phases) {
  const NationRecord* n = GetNationRecord(nation);
  const GameStateRecord& g = *GetGameState();
  if (!n || slot == 0 || slot >= NET_SLOT_COUNT || n->controller != NATION_CTRL_NETWORK + slot) return false;
  if (g.nation != nation) return false;
  for (u16 p : phases)
    if (g.phase == p) return true;
  return false;
}

class NetTurnLink : public TurnNetwork {
 public:
  int SendPhaseChange(u16 nation, u16 phase, u16 turn) override { return ::SendPhaseChange(nation, phase, turn); }
  int SendTurnState(u16 nation, u16 phase) override { return ::SendTurnState(nation, phase); }
  int IsAnyPeerBusy() override { return ::IsAnyPeerBusy(); }
};
NetTurnLink g_turnLink;

// The game tables as a saved game holds them, to take back a replay that was refused half way.
class TableSnapshot {
 public:
  TableSnapshot() {
    for (const Part& p : Parts()) data_.emplace_back(p.at, p.at + p.size);
    action_ = *GetActionState();
  }
  void Restore() const {
    std::size_t i = 0;
    for (const Part& p : Parts()) std::memcpy(p.at, data_[i++].data(), p.size);
    *GetActionState() = action_;
  }

 private:
  struct Part {
    u8* at;
    std::size_t size;
  };
  static std::vector<Part> Parts() {
    return {{reinterpret_cast<u8*>(GetGameState()), sizeof(GameStateRecord)},
            {reinterpret_cast<u8*>(GetSiteTable()), SITE_TABLE_SIZE},
            {reinterpret_cast<u8*>(GetNationTable()), NATION_TABLE_SIZE},
            {reinterpret_cast<u8*>(GetMapCells()), MAP_CELL_TABLE_SIZE},
            {GetHexFlagMap2(), HEX_FLAG_MAP_SIZE},
            {reinterpret_cast<u8*>(GetPartyTable()), PARTY_TABLE_SIZE},
            {reinterpret_cast<u8*>(GetWarStatsTable()), WAR_STATS_TABLE_SIZE},
            {reinterpret_cast<u8*>(GetLabelTable()), LABEL_TABLE_SIZE}};
  }
  std::vector<std::vector<u8>> data_;
  ActionState action_{};
};

}  // namespace

NetActionRecord RecordFromState() {
  const ActionState& a = *GetActionState();
  NetActionRecord r{};
  r.selectedParty = a.selectedParty;
  r.nation = a.selectedNation;
  r.startX = a.startX;
  r.startY = a.startY;
  r.destX = a.destX;
  r.destY = a.destY;
  r.endX = a.endX;
  r.endY = a.endY;
  // The weapon slot of an attack or a launch rides in the high byte of the move state, so that
  // every machine fights the person's battle with the weapon the person chose.
  const bool slotted = a.actionMode == ACTION_MODE_ATTACK || a.actionMode == ACTION_MODE_FIRE;
  r.moveState = static_cast<u16>((a.moveState & 0xFF) | (slotted ? (GetChosenTarget() & 0xFF) << 8 : 0xFF00));
  r.actionMode = static_cast<u16>(a.actionMode);
  r.targetParty = a.targetParty;
  r.targetNation = a.targetNation;
  r.targetX = a.targetX;
  r.targetY = a.targetY;
  r.surrenderAnswer = a.surrenderAnswer;
  r.battleSeed = a.battleSeed;
  return r;
}

// Replays another machine's action; 0 when it was refused (the tables are then as before).
int ReplayActionRecord(const NetActionRecord& record, bool strict) {
  OrderRecord order{};
  if (!BuildOrderRecord(record, order)) return 0;
  std::unique_ptr<TableSnapshot> before;
  if (strict) before = std::make_unique<TableSnapshot>();
  g_replaying = 1;
  SetStrictReplay(strict ? 1 : 0);
  TakeReplayRefused();
  int done = GoRemoteOrder(order, record.nation);
  if (strict && TakeReplayRefused()) done = 0;
  SetStrictReplay(0);
  g_replaying = 0;
  if (!done && before) {
    before->Restore();
    GetGameHost().RedrawMap();
  }
  AfterNetworkEvent();
  return done;
}

namespace {

void SyncEndOfActionHost(const NetActionRecord* given) {
  NetSessionManager* session = Session();
  if (!session) return;
  const u16 nation = given ? given->nation : GetActionState()->selectedNation;
  const NationRecord* n = GetNationRecord(nation);
  // Its orders travel as unit actions.
  if (!n || n->controller == NATION_CTRL_COMPUTER || (!given && GetPhase0Flag())) return;
  session->SendActionSync(given ? *given : RecordFromState());
  CloseIfOver();
}

}  // namespace

void InstallNetSync() { SetTurnNetwork(&g_turnLink); }

int SendPhaseChange(u16 nationWord, u16 phase, u16 turn) {
  NetSessionManager* session = Session();
  if (!session) return 1;
  if (const u16 fallen = (nationWord >> 4) & 0xF) FallOfNation(fallen);
  session->SendTurnNotice(nationWord, phase, turn, Seconds());
  CloseIfOver();
  return 1;
}

int SendTurnState(u16 nationWord, u16 phase) {
  if (IsOfflineGame()) return 1;
  const GameStateRecord& g = *GetGameState();
  g_reported = {static_cast<u16>(nationWord & 0xF), phase, g.turn};
  NetSessionManager* session = Session();
  if (!session) return 1;
  g_sentTurn = {g.nation, g.phase, g.turn};
  if (const u16 fallen = (nationWord >> 4) & 0xF) FallOfNation(fallen);
  // The nation's fuel is used once, by the advance out of its phase 6 here. Until the host answers
  // with a phase notice, this machine waits for it.
  if (SUCCEEDED(session->SendTurnRequest(nationWord, phase))) SetPeerBusyWord(1);
  return 1;
}

void SyncEndOfAction() {
  if (!Session() || g_replaying) return;
  if (IsHost()) {
    SyncEndOfActionHost(nullptr);
  } else if (IsLocalHumanNation(GetActionState()->selectedNation)) {
    Session()->SendActionSyncRequest(RecordFromState());
  }
}

int SendUnitAction(const OrderRecord& order) {
  NetSessionManager* session = Session();
  if (!session || !IsHost() || !HostComputerPlays()) return 0;
  OrderRecord sent = order;
  sent.partyRef = sent.cellRef = sent.siteRef = sent.carrierRef = sent.destCellRef = sent.destSiteRef = 0;
  const bool ok = SUCCEEDED(session->BroadcastUnitAction(sent));
  CloseIfOver();
  return ok ? 1 : 0;
}

int SendProductionToPeers(u16 nation, u16 site, u16 weapon) {
  NetSessionManager* session = Session();
  if (!session) return 1;
  if (session->IsSessionHost())
    session->SendProduction(nation, site, weapon);
  else
    session->SendProductionRequest(nation, site, weapon);
  return 1;
}

namespace {


void ApplyPhaseNotice(u32 turnWord) {
  const u16 word = turnWord & 0xFFFF;
  const u16 nation = word & 0xF, phase = (turnWord >> 16) & 0xFF, turn = (turnWord >> 24) & 0xFF;
  SetPeerBusyWord(0);  // the host's answer to a phase end came
  if (const u16 fallen = (word >> 4) & 0xF) FallOfNation(fallen);
  GameStateRecord& g = *GetGameState();
  if (phase == PHASE_REPLENISH && turn == kEndOfGameTurn) {
    RequestGameOver();
    CloseIfOver();
    return;
  }
  // The turn travels as its low byte.
  const bool same = g.nation == nation && g.phase == phase && (g.turn & 0xFF) == turn;
  if (same || IsEchoOfOwnReport(nation, phase, turn)) {
    CloseIfOver();
    return;
  }
  // Any other phase after production (the relayed end of a guest's production, or the next
  // nation's phase) ends the nation's turn here: its fuel use and cleared marks, as the advance
  // past production gives them on the machine that played it.
  if (g.phase == PHASE_END) ConsumeFuel();
  g.nation = nation;
  g.phase = phase;
  // The turn travels as its low byte; the high byte is this machine's.
  g.turn = static_cast<u16>((g.turn & 0xFF00) | turn);
  ++g_inPhaseStep;
  RunPhaseStep(phase);
  --g_inPhaseStep;
  GetGameHost().NotifyNationChangedAll(1, 0);
  CloseIfOver();
}

}  // namespace

void OnPhaseChange(u32 turnWord, u16) {
  TakeInTurn([turnWord] { ApplyPhaseNotice(turnWord); });
}

namespace {

void TakeTurnMessage(u32 turnWord, u32 senderSlot) {
  NetSessionManager* session = Session();
  const u16 word = turnWord & 0xFF;
  const u16 nation = word & 0xF, phase = static_cast<u16>(turnWord >> 16);
  // The guest reports the phase it advanced to from its action or production phase.
  if (!SlotHoldsTurn(senderSlot, nation, {PHASE_ACTION, PHASE_END}) || (phase != PHASE_END && phase != PHASE_OVER)) {
    Refuse("a turn request", senderSlot);
    return;
  }
  if (const u16 fallen = (word >> 4) & 0xF) FallOfNation(fallen);
  if (session) session->SendTurnNotice(word, phase, GetGameState()->turn, Seconds());
  CloseIfOver();
  if (phase == PHASE_OVER)
    NetEndPhaseB();
  else if (GetGameState()->phase == PHASE_ACTION)  // not when this loop passed it already (nothing deployed)
    NetEndPhaseA();
}

void TakeActionRequest(const NetActionRecord& record, u32 senderSlot) {
  if (!SlotHoldsTurn(senderSlot, record.nation, {PHASE_ACTION})) {
    Refuse("an action", senderSlot);
    return;
  }
  if (!ReplayActionRecord(record, true)) {
    Refuse("an action that is not a candidate", senderSlot);
    return;
  }
  SyncEndOfActionHost(&record);
}

void TakeProduction(u16 nation, u16 site, u16 weapon) {
  if (IsLocalHumanNation(nation)) return;  // made here already
  if (CreateProducedParty(nation, site, weapon) != NO_INDEX) PlacePartiesOnCells();
}

void TakeProductionRequest(u16 nation, u16 site, u16 weapon, u32 senderSlot) {
  NetSessionManager* session = Session();
  if (!SlotHoldsTurn(senderSlot, nation, {PHASE_END})) {
    Refuse("a purchase", senderSlot);
    return;
  }
  // What the guest's production dialog would have let its person buy here and now.
  if (const int refusal = CheckProductionOrder(nation, site, weapon)) {
    Refuse("a purchase", senderSlot, ProductionRefusalText(refusal));
    return;
  }
  if (session) session->SendProduction(nation, site, weapon);
  if (CreateProducedParty(nation, site, weapon) != NO_INDEX) PlacePartiesOnCells();
}

void TakeUnitAction(OrderRecord order) {
  g_replaying = 1;
  GoRemoteOrder(order, GetGameState()->nation);
  g_replaying = 0;
  AfterNetworkEvent();
  CloseIfOver();
}

}  // namespace

void OnTurnMessage(u32 turnWord, u32 senderSlot) {
  if (IsHost()) TakeInTurn([=] { TakeTurnMessage(turnWord, senderSlot); });
}

void OnActionRecord(const NetActionRecord& record) {
  TakeInTurn([record] {
    if (!IsLocalHumanNation(record.nation)) ReplayActionRecord(record, false);
    CloseIfOver();
  });
}

void OnActionRecord2(const NetActionRecord& record, u32 senderSlot) {
  if (IsHost()) TakeInTurn([=] { TakeActionRequest(record, senderSlot); });
}

void OnProduction(u16 nation, u16 site, u16 weapon) {
  TakeInTurn([=] { TakeProduction(nation, site, weapon); });
}

void OnProduction2(u16 nation, u16 site, u16 weapon, u32 senderSlot) {
  if (IsHost()) TakeInTurn([=] { TakeProductionRequest(nation, site, weapon, senderSlot); });
}

void OnUnitAction(const OrderRecord& order) {
  if (!IsHost()) TakeInTurn([order] { TakeUnitAction(order); });
}

void FallOfNation(u16 nation) {
  NationRecord* n = GetNationRecord(nation);
  if (!n || n->fallen) return;  // the replay of the capture made it fall here already
  DeleteAllPartiesOfNation(nation);
  ClearNationLabels(nation);
  TransferSites(nation, 0);
  n->fallTurn = GetGameState()->turn;
  n->fallen = FALLEN_SURRENDERED;
  SnapshotNationStatistics(nation);
  GetGameHost().RedrawMap();
  CheckVictory(nation);
}

bool BuildOrderRecord(const NetActionRecord& r, OrderRecord& order) {
  order = OrderRecord{};
  switch (r.actionMode) {
    case ACTION_MODE_MOVE: order.action = ORDER_MOVE; break;
    case ACTION_MODE_ATTACK: order.action = ORDER_BATTLE; break;
    case ACTION_MODE_FIRE: order.action = ORDER_SHOOT; break;
    case ACTION_MODE_CAPTURE: order.action = ORDER_CAPTURE; break;
    case ACTION_MODE_BOMB: order.action = ORDER_DESTROY; break;
    case ACTION_MODE_REPAIR: order.action = ORDER_REPAIR; break;
    case ACTION_MODE_MERGE: order.action = ORDER_MERGE; break;
    case ACTION_MODE_STOW: order.action = ORDER_STORE; break;
    case ACTION_MODE_LOAD: order.action = ORDER_LOAD; break;
    default: return false;  // transform, rearm and accommodate have no order
  }
  if (r.selectedParty >= PARTY_COUNT) return false;
  const PartyRecord& p = GetPartyTable()[r.selectedParty];
  order.party = static_cast<i16>(r.selectedParty);
  order.destX = r.endX;
  order.destY = r.endY;
  order.moveFirst = (p.x & 0xFF) == (r.endX & 0xFF) && p.y == r.endY ? 0 : 1;
  order.targetX = r.targetX;
  order.targetY = r.targetY;
  order.targetParty = r.targetParty;
  order.surrenderAnswer = r.surrenderAnswer;
  order.seed = r.battleSeed;
  const u16 slot = r.moveState >> 8;
  order.weaponSlot = slot < WEAPON_SLOT_COUNT ? slot : u16{NO_INDEX};
  // Move, capture, repair and store act on no target.
  if (order.action == ORDER_MOVE || order.action == ORDER_CAPTURE || order.action == ORDER_REPAIR ||
      order.action == ORDER_STORE) {
    order.targetX = order.targetY = NO_INDEX;
  }
  return true;
}

void OnLabel(const NetLabelRecord& r) {
  char text[sizeof r.text];
  std::memcpy(text, r.text, sizeof text);
  text[sizeof text - 1] = 0;
  const bool noPosition = r.x == NO_CELL && r.y == NO_CELL;
  if (r.kind)
    SetSiteLabel(r.entry, r.index, text[0] ? text : nullptr, r.terrain, noPosition ? NO_CELL : r.x,
                 noPosition ? NO_CELL : r.y);
  else
    SetPartyLabel(r.entry, r.index, text[0] ? text : nullptr);
  GetGameHost().RedrawMap();
}

void OnLabel2(const NetLabelRecord& record) {
  NetSessionManager* session = Session();
  if (!session || !session->IsSessionHost()) return;
  OnLabel(record);
  session->SendMapLabel(record);
}

int IsReplayingAction() { return g_replaying; }

int IsWaitingForTurnAnswer() {
  const GameStateRecord& g = *GetGameState();
  return g.nation == g_sentTurn.nation && g.phase == g_sentTurn.phase && g.turn == g_sentTurn.turn ? 1 : 0;
}

u32 GetRefusedRequestCount() { return g_refused; }

void ResetNetSyncState() {
  g_sentTurn = g_reported = TurnState{};
  g_replaying = 0;
  g_held.clear();
}

int AfterNetworkEvent() {
  // Never inside itself: a step's own message loop may run the wait timer.
  static bool running = false;
  if (IsOfflineGame() || running) return 0;
  running = true;
  struct Done {
    ~Done() { running = false; }
  } done;
  if (IsOfflineOrHost() && GetAdvanceRequest()) RunPhaseLoop();
  if (!IsHost() || !IsInputBlocked() || !HostComputerPlays() || !GetThinkingFlag()) return 0;
  if (IsAnyPeerBusy()) return 0;
  GetGameHost().SetActingProgress(static_cast<u16>(GetComputerPlayer().GoThink()));
  return 0;
}
