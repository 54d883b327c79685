#include "model/orders.h"

#include <ctime>

#include "model/action_state.h"
#include "model/commands.h"
#include "model/driver_flags.h"
#include "model/hex.h"
#include "model/host.h"
#include "model/map_clicks.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/selection.h"
#include "model/tables.h"
#include "model/turn_driver.h"
#include "model/unit_types.h"

namespace {

const OrderRecord* g_current = nullptr;
int g_strictReplay = 0;
int g_replayRefused = 0;

bool IsParty(u16 party) { return party < PARTY_COUNT && GetPartyTable()[party].weapon < WEAPON_COUNT; }

// Selects a cell as the order's click does and hands over the party standing there.
u16 SelectForClick(u16 x, u16 y) {
  SelectCell(x, y, 0);
  if (!IsOnMap(x, y)) return NO_INDEX;
  const u16 party = GetMapCell(x, y)->party;
  return IsParty(party) ? party : u16{NO_INDEX};
}

void ClickSelected(u16 x, u16 y) { ClickWithPartySelected(SelectForClick(x, y), x, y); }
void ClickConfirm(u16 x, u16 y) { ClickToConfirm(SelectForClick(x, y), x, y); }

u16 ButtonOf(i16 action) {
  switch (action) {
    case ORDER_BATTLE: return CMDBTN_ATTACK - 20040;
    case ORDER_MERGE: return CMDBTN_MERGE - 20040;
    case ORDER_CAPTURE: return CMDBTN_CAPTURE - 20040;
    case ORDER_STORE: return CMDBTN_STOW - 20040;
    case ORDER_LOAD: return CMDBTN_LOAD - 20040;
    case ORDER_DESTROY: return CMDBTN_DESTROY - 20040;
    case ORDER_SHOOT: return CMDBTN_FIRE - 20040;
    default: return CMDBTN_REPAIR - 20040;
  }
}

void GoEndTurnOrder() {
  GameHost& host = GetGameHost();
  if (IsOfflineGame()) {
    host.SetActingProgress(0xFFFF);
    AdvancePhase();
  } else if (IsOfflineOrHost()) {
    AdvancePhase();
    const GameStateRecord& g = *GetGameState();
    host.SendPhaseChange(g.nation, g.phase, g.turn);
    host.SetActingProgress(0xFFFF);
  }
  SetThinkingFlag(0);
  host.RequestPhaseAdvance();
}

// The party's selection as a person would make it, then the clicks and presses of the action.
void RunOrder(OrderRecord& order) {
  const i16 action = order.action;
  if (action == ORDER_END_TURN) {
    GoEndTurnOrder();
    return;
  }
  const u16 party = static_cast<u16>(order.party);
  if (!IsParty(party)) return;
  const PartyRecord& p = GetPartyTable()[party];
  if (action == ORDER_MOVE && GetWeaponTable()[p.weapon].category == CATEGORY_CIVILIANS && p.carrier != NO_INDEX &&
      (p.status & PARTYST_ABOARD)) {
    return;  // civilians aboard stay aboard
  }
  ResetActionState(0);
  SetCurrentOrder(&order);
  const u16 px = p.x, py = p.y;
  SelectCell(px, py, 0);
  if (BeginPartyMove(party, px, py)) {
    ShowPartyMoveArea(party, px, py);
    const bool moveFirst = order.moveFirst == 1;
    switch (action) {
      case ORDER_MOVE:
        ClickSelected(order.destX, order.destY);
        ClickConfirm(order.destX, order.destY);
        break;
      case ORDER_BATTLE:
      case ORDER_DESTROY:
      case ORDER_MERGE:
      case ORDER_LOAD:
        if (action == ORDER_LOAD) GetActionState()->targetParty = order.targetParty;
        if (moveFirst) {
          ClickSelected(order.destX, order.destY);
          PushCommandButton(ButtonOf(action));
          ClickConfirm(order.targetX, order.targetY);
        } else {
          PushCommandButton(ButtonOf(action));
          ClickSelected(order.targetX, order.targetY);
        }
        break;
      case ORDER_SHOOT:
        PushCommandButton(ButtonOf(action));
        ClickSelected(order.targetX, order.targetY);
        break;
      default:  // capture, repair, store
        if (moveFirst) ClickSelected(order.destX, order.destY);
        PushCommandButton(ButtonOf(action));
        ClickConfirm(GetSelectedCell()->x, GetSelectedCell()->y);
        break;
    }
    // Any walk may meet an ambush, so every order but the end of a turn carries its battle seed.
    order.seed = GetActionState()->battleSeed;
  }
  // An order that could not be carried out is called off as a person would: cancel until idle.
  for (int i = 0; i < 3 && GetActionState()->moveState != MOVE_STATE_IDLE; ++i) CancelAction();
  ClearMoveGrid();
  SetCurrentOrder(nullptr);
}

bool UsesSlot(i16 action) { return action == ORDER_BATTLE || action == ORDER_SHOOT; }

bool HasTarget(i16 action) {
  return action == ORDER_BATTLE || action == ORDER_MERGE || action == ORDER_LOAD || action == ORDER_DESTROY ||
         action == ORDER_SHOOT;
}

// An action with a target names a cell of the map; one without carries none (65535, 65535), or
// a cell, which it ignores.
bool TargetIsValid(const OrderRecord& o) {
  if (IsOnMap(o.targetX, o.targetY)) return true;
  return !HasTarget(o.action) && o.targetX == NO_INDEX && o.targetY == NO_INDEX;
}

// Capture, repair and store act where the party stands unless it moves first; every other action
// names a cell of the map (the party's own cell when it stays).
bool DestinationIsValid(const OrderRecord& o) {
  if (IsOnMap(o.destX, o.destY)) return true;
  const bool inPlace = o.action == ORDER_CAPTURE || o.action == ORDER_REPAIR || o.action == ORDER_STORE;
  return inPlace && o.moveFirst != 1;
}

}  // namespace

void SetCurrentOrder(const OrderRecord* order) { g_current = order; }

void SetStrictReplay(int on) { g_strictReplay = on ? 1 : 0; }
int IsStrictReplay() { return g_strictReplay; }
void NoteReplayRefused() { g_replayRefused = 1; }
int TakeReplayRefused() {
  const int refused = g_replayRefused;
  g_replayRefused = 0;
  return refused;
}
const OrderRecord* GetCurrentOrder() { return g_current; }

int PushCommandButton(u16 n) {
  SetCommandButtons();
  return OnCommandButton(static_cast<u16>(20040 + n));
}

void GoOrder(OrderRecord& order) {
  const u16 phase = GetGameState()->phase;
  if (phase != PHASE_MISSILE && phase != PHASE_ACTION) return;
  if (order.action < 0 || order.action >= ORDER_ACTION_COUNT) {
    GetGameHost().RedrawMap();
    return;
  }
  // The slot travels with the order: the one it names, else the one the player chose.
  if (UsesSlot(order.action)) {
    if (order.weaponSlot < WEAPON_SLOT_COUNT) {
      SetChosenTarget(order.weaponSlot);
    } else {
      order.weaponSlot = GetChosenTarget();
    }
  } else {
    order.weaponSlot = NO_INDEX;
  }
  order.weaponRefHigh = 0;
  const u16 nation = GetGameState()->nation;
  // The acting machine draws the seed of the order's battles once, so that a peer replaying the
  // order with it rolls every battle of the order alike.
  if (!IsOfflineGame()) GetActionState()->battleSeed = static_cast<u32>(std::time(nullptr));
  RunOrder(order);
  const NationRecord* n = GetNationRecord(nation);
  if (!IsOfflineGame() && IsOfflineOrHost() && n && n->controller == NATION_CTRL_COMPUTER) {
    OrderRecord sent = order;
    sent.partyRef = sent.cellRef = sent.siteRef = sent.carrierRef = sent.destCellRef = sent.destSiteRef = 0;
    GetGameHost().SendUnitAction(sent);
  }
  ResetActionState(1);
  GetGameHost().RedrawMap();
}

int GoRemoteOrder(const OrderRecord& received, u16 sender) {
  OrderRecord order = received;
  const i16 action = order.action;
  if (action < 0 || action >= ORDER_ACTION_COUNT) {
    GetGameHost().RedrawMap();
    return 0;
  }
  if (action != ORDER_END_TURN) {
    const u16 party = static_cast<u16>(order.party);
    if (!IsParty(party) || GetPartyNation(party) != sender) return 0;
    if (!DestinationIsValid(order) || !TargetIsValid(order)) return 0;
    if (UsesSlot(action) && order.weaponSlot >= WEAPON_SLOT_COUNT) return 0;
  } else if (sender != GetGameState()->nation) {
    return 0;  // only the nation holding the turn ends it
  }
  ActionState& a = *GetActionState();
  if (action != ORDER_END_TURN) a.battleSeed = order.seed;
  if (action == ORDER_MOVE || action == ORDER_CAPTURE || action == ORDER_REPAIR) {
    a.surrenderAnswer = order.surrenderAnswer;
  }
  if (UsesSlot(action)) SetChosenTarget(order.weaponSlot);
  RunOrder(order);
  ResetActionState(1);
  GetGameHost().RedrawMap();
  return 1;
}
