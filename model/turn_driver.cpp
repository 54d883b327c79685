#include "model/turn_driver.h"

#include <algorithm>

#include "model/action_state.h"
#include "model/cell_view.h"
#include "model/computer_player.h"
#include "model/driver_flags.h"
#include "model/fog.h"
#include "model/fuel.h"
#include "model/game_outcome.h"
#include "model/hex.h"
#include "model/host.h"
#include "model/map_clicks.h"
#include "model/message_pump.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/selection.h"
#include "model/supply.h"
#include "model/tables.h"
#include "model/turn_network.h"
#include "model/turn_start.h"
#include "model/victory.h"

namespace {

constexpr u16 ALERT_FROM_TURN = 2;
constexpr u16 MUSIC_FROM_TURN = 2;
constexpr unsigned ALERT_WAIT_MS = 500;  // the flash timer's period: the wait wakes on its ticks anyway
constexpr u16 END_OF_GAME_TURN = 0;      // a phase report with phase 3 and turn 0 ends the game

u16 g_nextPartySlot = 0;
u16 g_nextSite = 0;

GameStateRecord& State() { return *GetGameState(); }

template <class Pred>
int CountParties(u16 nation, Pred pred) {
  if (!GetNationRecord(nation)) return 0;
  const PartyRecord* p = GetPartyTable() + (nation - 1) * PARTIES_PER_NATION;
  return static_cast<int>(std::count_if(p, p + PARTIES_PER_NATION, [&](const PartyRecord& r) {
    return r.weapon < WEAPON_COUNT && pred(r);
  }));
}

void ClearCandidateMarks() {
  CellViewRecord* cells = GetCellViewTable();
  for (int i = 0; i < MAP_CELLS; ++i) cells[i].flags = static_cast<u8>(cells[i].flags & ~CELLVIEW_CANDIDATE);
}

// A think turn of the computer player for the current nation, with its acting window; 1 when it
// has something to do (the phase then waits for its end-of-turn order).
bool StartComputerTurn() {
  if (!StartThinkTurn()) return false;
  SetThinkingFlag(1);
  GetGameHost().OpenActingWindow();
  return true;
}

int RunMissilePhase() {
  GameHost& host = GetGameHost();
  if (State().turn >= MUSIC_FROM_TURN) {
    host.StopMusic();
    host.PlayNationMusic();
  }
  if (!StartThinkTurn() || CountMissilesInFlight(State().nation) == 0) return 1;
  SetThinkingFlag(1);
  SetPhase0Flag(1);
  return 0;
}

int RunTurnStartPhase() {
  GameHost& host = GetGameHost();
  const u16 nation = State().nation;
  host.StopMusic();
  AlertPlayerTurn();
  ResetSelectionState();
  ClearMovedFlags();
  ResetViewNation(1);
  ClearMoveGridCosts(GetMoveGrid());
  ResetMoveGridMarks(GetMoveGrid());
  RecalcVisibility();
  ClearCandidateMarks();
  UpdateNationRating();
  TurnStartIncome();
  if (!host.IsCentringOff()) {
    u16 x, y;
    FindCapital(nation, x, y);
    if (IsOnMap(x, y)) host.ScrollCellIntoView(x, y);
    host.RefreshAllToolWindows();
  }
  host.NotifyNationChanged(nation);
  host.PliceDialog(nation);
  const bool local = IsLocalHumanNation(nation);
  if (local) host.ShowToolWindows(1);
  RemoveSiteWeaponParties();
  // A person's missile bases are the person's to field, wherever the person plays: every machine
  // of a network game fields those of the computer nations only, so their tables stay the same.
  if (!local && (IsOfflineGame() || IsComputerTurn())) RunSiteWeaponProduction();
  host.PlayNationMusic();
  return 1;
}

int RunActionPhase() {
  SetThinkingFlag(0);
  GetGameHost().PlayNationMusic();
  const u16 nation = State().nation;
  if (IsLocalHumanNation(nation)) {
    if (CountDeployedParties(nation) == 0) return 1;
    if (GetAutoPlay()) return StartComputerTurn() ? 0 : 1;
    return 0;
  }
  if (IsComputerTurn()) {
    if (!IsOfflineOrHost()) return 1;  // the host plays it
    return StartComputerTurn() ? 0 : 1;
  }
  return CountDeployedParties(nation) == 0 ? 1 : 0;  // a person at another machine
}

int RunProductionPhase() {
  if (IsLocalHumanNation(State().nation)) {
    if (!GetAutoPlay()) return 0;  // the person produces and ends the phase
    GetComputerPlayer().GoThinkProduction();
    return 1;
  }
  if (IsComputerTurn()) {
    if (IsOfflineOrHost()) GetComputerPlayer().GoThinkProduction();
    return 1;
  }
  return 0;
}

int RunPhase(u16 phase) {
  GameHost& host = GetGameHost();
  if (!host.IsGameOpen() || IsGameOver() || phase == PHASE_OVER) return 0;
  const u16 nation = State().nation;
  if (!IsNationInPlay(nation)) return 1;
  switch (phase) {
    case PHASE_MISSILE:
      return RunMissilePhase();
    case PHASE_TURNSTART:
      host.SetActingProgress(NO_INDEX);
      if (!host.IsAppActive() && IsLocalHumanNation(nation)) host.StopFrameFlash();
      return RunTurnStartPhase();
    case PHASE_SUPPLY:
      Phase2Supply();
      return 1;
    case PHASE_REPLENISH:
      Phase3Replenish();
      // The windows show the readiness, fuel and strength that supply and replenishment gave.
      host.RefreshAllToolWindows();
      return 1;
    case PHASE_ACTION:
      return RunActionPhase();
    case PHASE_END:
      return State().productionPhase ? RunProductionPhase() : 1;
    default:
      return 1;
  }
}

void ReportPhase() {
  const GameStateRecord& g = State();
  GetTurnNetwork().SendPhaseChange(g.nation, g.phase, g.turn);
}

// The messages waiting now; 0 after WM_QUIT.
bool PumpWaitingMessages() {
  for (;;) {
    const int pumped = PumpWaitingMessage();
    if (pumped == PUMP_EMPTY) return true;
    if (pumped == PUMP_QUIT) return false;
  }
}

int StowedCount(const SiteRecord& s) {
  int n = 0;
  for (int i = 0; i < SITE_STOCK_COUNT; ++i) n += s.stock[i] != NO_INDEX;
  return n;
}

bool HoldsWaitingParty(const SiteRecord& s, u16 nation) {
  for (int i = 0; i < SITE_STOCK_COUNT; ++i) {
    const u16 party = s.stock[i];
    if (party >= PARTY_COUNT || GetPartyNation(party) != nation) continue;
    const PartyRecord& p = GetPartyTable()[party];
    if (p.weapon < WEAPON_COUNT && !(p.status & PARTYST_ACTED)) return true;
  }
  return false;
}

bool SiteQualifies(const SiteRecord& s, u16 nation, u16 phase) {
  if (s.type == NO_INDEX || s.owner != nation) return false;
  if (phase == PHASE_END) {
    const bool producer = s.type == SITETYPE_CAPITAL || s.type == SITETYPE_LARGE_CITY || s.type == SITETYPE_PORT ||
                          s.type == SITETYPE_AIRPORT;
    return producer && StowedCount(s) < s.capacity;
  }
  if (phase != PHASE_ACTION) return false;
  if (s.type == SITETYPE_MISSILE_BASE || s.type == SITETYPE_FORTRESS) {
    bool stocked = false;
    for (int i = 0; i < WEAPON_SLOT_COUNT; ++i) stocked |= s.stockAmmo[i] != 0;
    return !s.fielded && stocked;
  }
  return HoldsWaitingParty(s, nation);
}

}  // namespace

int RunPhaseStepEx() { return RunPhase(State().phase); }

// The host's step produces in phase 6 as the off-line step does: without it no nation would ever
// produce in a network game.
int RunPhaseStep(u16 phase) { return RunPhase(phase); }

int AdvancePhase() {
  GameStateRecord& g = State();
  u16 next = static_cast<u16>(g.phase + 1);
  int result = ADVANCE_NEXT_PHASE;
  bool nationChanged = false, turnChanged = false;
  if (next > PHASE_END) {
    ConsumeFuel();
    if (EvaluateVictory()) {
      result = ADVANCE_GAME_DECIDED;
      turnChanged = true;
      next = PHASE_OVER;
    } else {
      nationChanged = true;
      next = PHASE_MISSILE;
    }
  }
  g.phase = next;
  if (nationChanged) {
    result = ADVANCE_NEXT_NATION;
    if (AdvanceNation()) {
      turnChanged = true;
      result = AdvanceTurn() ? ADVANCE_GAME_DECIDED : ADVANCE_NEXT_TURN;
    }
  }
  GetGameHost().NotifyNationChangedAll(nationChanged, turnChanged);
  return result;
}

int AdvanceNation() {
  GameStateRecord& g = State();
  const u16 old = g.nation;
  // Each nation is tried once: with none in play every advance is a new round, and the turn limit
  // ends the game.
  u16 n = old;
  for (int tries = 0; tries < NATION_COUNT; ++tries) {
    n = n >= NATION_COUNT ? 1 : static_cast<u16>(n + 1);
    if (!IsNationInPlay(n)) continue;
    g.nation = n;
    if (!IsLocalHumanController(GetNationRecord(n)->controller)) GetGameHost().ShowToolWindows(0);
    return old >= n;
  }
  return 1;
}

int AdvanceTurn() {
  GameStateRecord& g = State();
  if (g.turn < g.turnLimit) {
    ++g.turn;
  } else {
    SetThinkingFlag(0);
    if (IsOfflineGame()) {
      RequestGameOver();
    } else if (IsOfflineOrHost()) {
      GetTurnNetwork().SendPhaseChange(g.nation, PHASE_REPLENISH, END_OF_GAME_TURN);
      RequestGameOver();
    }
  }
  return g.turn > MAX_TURN_LIMIT;
}

int RunPhaseLoop() {
  GameHost& host = GetGameHost();
  if (IsOfflineGame()) {
    for (;;) {
      const int pumped = PumpWaitingMessage();
      if (pumped == PUMP_QUIT) return 0;
      if (pumped == PUMP_HANDLED) continue;
      host.NotifyNationChanged(State().nation);
      if (!RunPhaseStepEx()) return 0;
      AdvancePhase();
    }
  }
  if (!IsOfflineOrHost() || GetTurnNetwork().IsAnyPeerBusy()) return 0;
  host.NotifyNationChanged(State().nation);
  const int finished = RunPhaseStep(State().phase);
  ReportPhase();
  if (finished) {
    AdvancePhase();
  } else {
    ClearAdvanceRequest();
  }
  return 0;
}

void AlertPlayerTurn() {
  GameHost& host = GetGameHost();
  if (!IsLocalHumanNation(State().nation) || State().turn < ALERT_FROM_TURN) return;
  u32 chimes = 0;
  if (host.IsAppActive()) {
    while (host.PlayChime(chimes)) {
      if (!PumpWaitingMessages()) return;
    }
    return;
  }
  if (!host.SetTurnAlertTimer(1)) return;
  // The frame's activation may clear the flag itself.
  SetAlertFlag(1);
  while (GetAlertFlag() && !host.IsAppActive()) {
    const int pumped = PumpWaitingMessage();
    if (pumped == PUMP_QUIT) break;
    if (pumped == PUMP_EMPTY && !host.PlayChime(chimes)) WaitForMessage(ALERT_WAIT_MS);
  }
  SetAlertFlag(0);
  host.SetTurnAlertTimer(0);
  host.StopFrameFlash();
}

void EndActionPhase() {
  const GameStateRecord& g = State();
  if ((g.phase != PHASE_ACTION && g.phase != PHASE_END) || !IsLocalHumanNation(g.nation)) return;
  // A party still selected, walked or waiting for a command's target is called off as the cancel
  // button does: it keeps no moving bit, and no cell names it that does not hold it.
  for (int i = 0; i < 3 && GetActionState()->moveState != MOVE_STATE_IDLE; ++i) CancelAction();
  // A client reports its own nation with the phase after the one it ended (7 after production),
  // so the host can tell its turn is over even though the advance here moved to the next nation.
  const u16 nation = g.nation;
  const u16 next = static_cast<u16>(g.phase + 1);
  AdvancePhase();
  if (IsOfflineGame()) {
    GetGameHost().RequestPhaseAdvance();
  } else if (IsOfflineOrHost()) {
    ReportPhase();
    GetGameHost().RequestPhaseAdvance();  // the host's loop goes on with the phases after this one
  } else {
    GetTurnNetwork().SendTurnState(nation, next);
  }
}

void NetEndPhaseA() {
  AdvancePhase();
  ReportPhase();
}

void NetEndPhaseB() {
  NetEndPhaseA();
  GetGameHost().RequestPhaseAdvance();
}

void SelectNextParty() {
  const GameStateRecord& g = State();
  const NationRecord* n = GetNationRecord(g.nation);
  if (!n) return;
  // The count comes from the game file.
  const u16 count = std::clamp<u16>(n->partySlots, 1, PARTIES_PER_NATION);
  const PartyRecord* parties = GetPartyTable() + (g.nation - 1) * PARTIES_PER_NATION;
  for (u16 tries = 0; tries < count; ++tries) {
    g_nextPartySlot = static_cast<u16>((g_nextPartySlot + 1) % count);
    const PartyRecord& p = parties[g_nextPartySlot];
    if (p.weapon >= WEAPON_COUNT) continue;
    if (g.phase == PHASE_ACTION && (p.status & (PARTYST_ACTED | PARTYST_ABOARD))) continue;
    if (!IsOnMap(p.x, p.y)) continue;
    SelectCellUnit(p.x, p.y, static_cast<u16>((g.nation - 1) * PARTIES_PER_NATION + g_nextPartySlot), 1);
    GetGameHost().ScrollToHexAndBlink(p.x, p.y);
    return;
  }
}

void SelectNextSite() {
  const GameStateRecord& g = State();
  const SiteRecord* sites = GetSiteTable();
  for (int tries = 0; tries <= SITE_COUNT; ++tries) {
    g_nextSite = static_cast<u16>((g_nextSite + 1) % SITE_COUNT);
    const SiteRecord& s = sites[g_nextSite];
    if (!SiteQualifies(s, g.nation, g.phase) || !IsOnMap(s.x, s.y)) continue;
    SelectCell(s.x, s.y, 1);
    GetGameHost().ScrollToHexAndBlink(s.x, s.y);
    return;
  }
}

int CountDeployedParties(u16 nation) {
  return CountParties(nation, [](const PartyRecord& p) { return !(p.status & PARTYST_UNDEPLOYED); });
}

int CountMissilesInFlight(u16 nation) {
  return CountParties(nation, [](const PartyRecord& p) {
    return (p.flags & PARTYFL_AUTO) && !(p.status & PARTYST_ACTED);
  });
}

int CountUsedPartySlots(u16 nation) {
  return CountParties(nation, [](const PartyRecord&) { return true; });
}
