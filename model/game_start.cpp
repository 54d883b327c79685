/*
 * Turns a loaded scenario map or saved game into tables ready for play. Both starts load through
 * LoadWithParties. A scenario then goes through SetupNewGame, which counts sites, marks stowed and
 * carried parties and arms them, and through the site and nation initialisers; a resumed game
 * skips these and keeps its stored values. PlacePartiesOnCells comes after the setup because it
 * reads the status bits set there, and StartFirstTurn comes last. The steps share the game tables
 * and pass results only through them, so their order matters.
 */
#include "model/game_start.h"

#include <cstring>
#include <vector>

#include "model/capture.h"
#include "model/driver_flags.h"
#include "model/files.h"
#include "model/game_outcome.h"
#include "model/hex.h"
#include "model/host.h"
#include "model/labels.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/random100.h"
#include "model/selection.h"
#include "model/site_weapons.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "model/war_stats.h"

namespace {

constexpr u16 STARTED_MARK = 2;   // NationRecord +22 of a nation that plays
constexpr u16 NATION_WORD30_START = 255;
constexpr u16 CIVIL_NATION = 9;

// Owner 0 means nobody. This test stands before GetNationRecord(owner) is dereferenced, so it must
// stay first in such conditions.
bool IsOwner(u16 owner) { return owner >= 1 && owner <= NATION_COUNT; }

// Terrain and site types share their numbers here, which is why a capital that turns into a large
// city gets the same value in its record and its cell.
bool IsSiteTerrain(u16 terrain) { return terrain >= SITETYPE_CAPITAL && terrain <= SITETYPE_URBAN_AREA; }

bool IsOutOfPlay(u16 controller) { return controller == NATION_CTRL_NONE || controller == NATION_CTRL_NOT_AT_WAR; }

// Flags, capacity, production kinds and income: the words of a site that follow its type.
void TakeTypeWords(SiteRecord& s, const SiteTypeRecord& row) {
  s.flags = row.flags;
  s.capacity = row.capacity;
  s.kinds = row.kinds;
  s.income = row.income;
}

// The type words and the sight.
void TakeTypeRow(SiteRecord& s, const SiteTypeRecord& row) {
  TakeTypeWords(s, row);
  for (int k = 0; k < LAYER_COUNT; ++k) s.params[k] = row.params[k];
}

// The sites of nations out of play are nobody's; such a capital becomes a large city.
void ReleaseSitesOutOfPlay() {
  SiteRecord* sites = GetSiteTable();
  for (int i = 0; i < SITE_COUNT; ++i) {
    SiteRecord& s = sites[i];
    if (s.type == NO_INDEX || !IsOwner(s.owner) || !IsOutOfPlay(GetNationRecord(s.owner)->controller)) continue;
    // A site with a position off the map is released in the table alone.
    MapCell* cell = IsOnMap(s.x, s.y) ? GetMapCell(s.x, s.y) : nullptr;
    s.owner = 0;
    if (cell) cell->owner = 0;
    s.labelFlag = 0;
    if (s.type != SITETYPE_CAPITAL) continue;
    s.type = SITETYPE_LARGE_CITY;
    if (cell) cell->terrain = SITETYPE_LARGE_CITY;
    // Needed here because the site now has owner 0, and the later loop in PrepareSitesForPlay
    // refreshes only owned sites.
    TakeTypeRow(s, *GetSiteTypeRow(SITETYPE_LARGE_CITY));
  }
}

// The transport goal of each nation that plays for it: the marked parties of its alliance.
void SetTransportGoals() {
  int marked[NATION_COUNT] = {};
  const PartyRecord* parties = GetPartyTable();
  for (u16 i = 0; i < PARTY_COUNT; ++i) {
    const PartyRecord& p = parties[i];
    // A guided missile's mark names its target: it is no transport.
    if (p.weapon < WEAPON_COUNT && p.transportMark != 0 && !(p.flags & PARTYFL_AUTO)) ++marked[GetPartyNation(i) - 1];
  }
  NationRecord* nations = GetNationTable();
  for (int n = 0; n < NATION_COUNT; ++n) {
    NationRecord& r = nations[n];
    if (!(r.victory & VICTORY_TRANSPORT)) {
      // Without the transport goal all four counters are zeroed; with it, transportDelivered keeps
      // its value. The others are computed afresh, so repeated calls do not add up.
      r.transportMarked = r.transportNeeded = r.transportDelivered = r.transportMarkedCopy = 0;
      continue;
    }
    u32 sum = 0;
    for (int m = 0; m < NATION_COUNT; ++m) {
      // Bit m stands for nation m + 1: alliance 0x5 adds the marked parties of nations 1 and 3. A
      // nation's own parties count only through its own bit.
      if ((r.alliance >> m) & 1) sum += marked[m];
    }
    r.transportMarked = r.transportMarkedCopy = static_cast<u16>(sum);
    // Rounds down: 7 marked parties at 50 percent make 3 needed.
    r.transportNeeded = static_cast<u16>(sum * r.transportPercent / 100);
  }
}

// The highest armament mode from the party's own down that moves and carries fuel; 0 without one.
u16 UsableMode(const WeaponRecord& w, u16 mode) {
  // A party in mode 2 whose mode 2 has no fuel but whose mode 1 moves and has some gets mode 1. A
  // mode out of range starts from the highest one.
  for (int m = mode < ARMAMENT_MODE_COUNT ? mode : ARMAMENT_MODE_COUNT - 1; m >= 0; --m) {
    if (w.modes[m].movement != 0 && w.modes[m].maxFuel != 0) return static_cast<u16>(m);
  }
  return 0;
}

void ArmForNewGame(u16 party) {
  PartyRecord& p = GetPartyTable()[party];
  const WeaponRecord& w = GetWeaponTable()[p.weapon];
  p.strength = FULL_STRENGTH;
  // The mode must be settled first, as fuel and ammunition below are filled to that mode's
  // maximum.
  p.mode = UsableMode(w, p.mode);
  const ArmamentMode& m = w.modes[p.mode];
  p.fuel = m.maxFuel;
  p.status = static_cast<u16>(p.status & ~PARTYST_ACTED);
  for (int i = 0; i < WEAPON_SLOT_COUNT; ++i) p.ammo[i] = m.maxAmmo[i];
  u16 count = 0;
  for (int i = 0; i < CARGO_COUNT; ++i) {
    const u16 carried = p.cargo[i];
    if (carried == NO_INDEX) continue;
    ++count;
    // A cargo entry beyond the party table still counts as cargo but has no record to link.
    if (carried >= PARTY_COUNT) continue;
    PartyRecord& c = GetPartyTable()[carried];
    // The order of parties does not matter: when the carried party's own turn to be armed comes,
    // or if it has passed, its aboard bit stays, since arming clears only the acted mark.
    c.status = static_cast<u16>(c.status | PARTYST_ABOARD);
    c.carrier = party;
  }
  p.cargoCount = count;
  if (count) p.status = static_cast<u16>(p.status | PARTYST_CARRYING);
}

// A cell's site link that names no site of its own: a non-site cell naming slot 255 (a former
// "none") loses it unless slot 255 is the site standing there.
bool IsStaleSiteLink(const MapCell& c, u16 x, u16 y) {
  constexpr u16 OLD_NO_SITE = 255;
  if (c.site != OLD_NO_SITE || IsSiteTerrain(c.terrain)) return false;
  const SiteRecord& s = GetSiteTable()[OLD_NO_SITE];
  return s.type == NO_INDEX || s.x != x || s.y != y;
}

// The parties are cleared before a load, as the file brings its own; a load that fails puts them
// back, so the game in the tables goes on as it was.
template <class Load>
int LoadWithParties(const char* path, Load load) {
  std::vector<u8> kept(PARTY_TABLE_SIZE);
  std::memcpy(kept.data(), GetPartyTable(), PARTY_TABLE_SIZE);
  ClearAllParties();
  SetWaitCursor(1);
  const int ok = load(path);
  SetWaitCursor(0);
  if (!ok) {
    // A refused load leaves the other tables as they were, so the parties are all that has to be
    // put back.
    std::memcpy(GetPartyTable(), kept.data(), PARTY_TABLE_SIZE);
    ShowMessage("", MSG_CANNOT_READ);
  }
  return ok;
}

// The rows do not follow the numbers in the names: the 9-1 entry stands in row 8, ahead of 4-1.
// Callers select by row, so moving an entry changes which scenario a row names.
constexpr const char* kScenarioIds[SCENARIO_COUNT] = {
    "QTV2002_1-1", "QTV2002_1-2", "QTV2002_1-3", "QTV2002_1-4", "QTV2002_2-1", "QTV2002_2-2", "QTV2002_2-3",
    "QTV2002_3-1", "QTV2002_9-1", "QTV2002_4-1", "QTV2002_4-2", "QTV2002_5-1", "QTV2002_6-1", "QTV2002_6-2",
    "QTV2002_6-3", "QTV2002_7-1", "QTV2002_7-2", "QTV2002_7-3", "QTV2002_8-1", "QTV2002_8-2",
};

}  // namespace

const char* GetScenarioIdentifier(int row) { return row >= 0 && row < SCENARIO_COUNT ? kScenarioIds[row] : nullptr; }

int StartScenarioGame(const char* path, u16 scenarioNumber) {
  if (!LoadWithParties(path, [](const char* p) { return LoadMapFile(p, nullptr); })) return 0;
  // Sets the aboard and stowed bits; run after PlacePartiesOnCells, it would leave carried parties
  // written into map cells.
  SetupNewGame();
  ResetGameOutcome();
  SetThinkingFlag(0);  // nothing of the previous game's computer turn is left
  ResetSyncRandom();   // nor of its deviation rolls
  ClearWarStats();
  InitSitesFromTypeTable();
  InitNations();
  NationRecord* nations = GetNationTable();
  // LoadMapFile numbers the nations only when it is given a buffer, and here it gets none.
  for (u16 i = 0; i < NATION_COUNT; ++i) nations[i].index = i;
  GetGameState()->scenarioNumber = scenarioNumber;
  ScanNationLabels();
  PrepareSitesForPlay();
  PlacePartiesOnCells();
  StartFirstTurn();
  return 1;
}

int ResumeSavedGame(const char* path) {
  if (!LoadWithParties(path, [](const char* p) { return LoadGameFile(p, nullptr); })) return 0;
  ResetGameOutcome();
  SetThinkingFlag(0);  // the stored phase starts again from its beginning
  ResetSyncRandom();
  ScanNationLabels();
  PlacePartiesOnCells();
  // A game saved with started set keeps its turn, nation and phase; only the selection is reset.
  StartFirstTurn();
  return 1;
}

void SetupNewGame() {
  GameStateRecord& g = *GetGameState();
  // Comes first so that sites of nations out of play are already released and stay out of the
  // counts below, and so that capital positions are set.
  PrepareSitesForPlay();
  for (int t = 0; t < SITE_TYPE_COUNT; ++t) g.siteCounts[t] = 0;

  for (u16 y = 0; y < MAP_SIZE; ++y) {
    for (u16 x = 0; x < MAP_SIZE; ++x) {
      MapCell& c = *GetMapCell(x, y);
      // A plain cell without a site belongs to nobody, whatever owner the map stored.
      if (c.site == NO_INDEX && !IsSiteTerrain(c.terrain)) c.owner = NO_NATION;
      if (IsStaleSiteLink(c, x, y)) {
        c.site = NO_INDEX;
        c.owner = NO_NATION;
      }
    }
  }

  for (u16 nation = 1; nation <= NATION_COUNT; ++nation) {
    NationRecord& n = *GetNationRecord(nation);
    for (int t = 0; t < SITE_TYPE_COUNT; ++t) n.siteCounts[t] = 0;
    n.partySlots = PARTIES_PER_NATION;
    // A nation with a capital site got its position from SetCapitalPositions. Of the others, one
    // in play takes its headquarters party's cell, and nation 9 falls back to the cell stored in
    // the game state.
    if (NationHasCapital(nation)) continue;
    u16 x, y;
    if (!IsOutOfPlay(n.controller) && FindNationHQParty(nation, x, y)) {
      n.capitalX = x;
      n.capitalY = y;
    } else if (nation == CIVIL_NATION) {
      n.capitalX = g.cellX;
      n.capitalY = g.cellY;
    }
  }

  SiteRecord* sites = GetSiteTable();
  for (int i = 0; i < SITE_COUNT; ++i) {
    SiteRecord& s = sites[i];
    const SiteTypeRecord* row = GetSiteTypeRow(s.type);
    if (!row) continue;
    TakeTypeWords(s, *row);
    if (IsOwner(s.owner)) {
      // Counts are indexed from the first site type, so that type uses entry 0. Sites without an
      // owner enter neither the nation's count nor the overall one.
      const int t = s.type - SITE_TYPE_FIRST;
      g.siteCounts[t] = static_cast<u16>(g.siteCounts[t] + 1);
      NationRecord& n = *GetNationRecord(s.owner);
      n.siteCounts[t] = static_cast<u16>(n.siteCounts[t] + 1);
    }
    for (int k = 0; k < SITE_STOCK_COUNT; ++k) {
      const u16 party = s.stock[k];
      // The stowed bit keeps a party in stock from being placed on the map or adding sight.
      if (party < PARTY_COUNT) GetPartyTable()[party].status |= PARTYST_STOWED;
    }
  }

  for (u16 party = 0; party < PARTY_COUNT; ++party) {
    if (GetPartyTable()[party].weapon < WEAPON_COUNT) ArmForNewGame(party);
  }

  PlaceNameRecord* places = GetPlaceNameTable();
  for (int i = 0; i < PLACE_NAME_COUNT; ++i) places[i].word64 = NO_INDEX;
}

void PlacePartiesOnCells() {
  const PartyRecord* parties = GetPartyTable();
  constexpr u16 OFF_THE_MAP = PARTYST_ABOARD | PARTYST_STOWED | PARTYST_HANGAR;
  for (u16 i = 0; i < PARTY_COUNT; ++i) {
    const PartyRecord& p = parties[i];
    // Cells are written but not cleared here; if two parties stand on the same cell, the one with
    // the higher index remains.
    if (p.weapon >= WEAPON_COUNT || (p.status & OFF_THE_MAP) || !IsOnMap(p.x, p.y)) continue;
    // A party on its way out of a carrier or site is not written into the cell.
    if (!(p.status & PARTYST_FIELDED)) GetMapCell(p.x, p.y)->party = i;
  }
}

void InitNations() {
  NationRecord* nations = GetNationTable();
  for (int i = 0; i < NATION_COUNT; ++i) {
    NationRecord& n = nations[i];
    // A nation with any other controller keeps the mark it was loaded with.
    if (n.controller == NATION_CTRL_COMPUTER || IsLocalHumanController(n.controller)) n.playMark = STARTED_MARK;
    if (IsOutOfPlay(n.controller)) {
      // Empties this nation's own mask only; its bit in the masks of other nations is left alone.
      n.alliance = 0;
      n.funds = 0;
    }
    n.word30 = NATION_WORD30_START;
  }
}

void InitSitesFromTypeTable() {
  SiteRecord* sites = GetSiteTable();
  for (int i = 0; i < SITE_COUNT; ++i) {
    // Bridges keep the values of their map.
    if (sites[i].type >= SITE_TYPE_FIRST && sites[i].type < SITETYPE_BRIDGE) {
      // Unlike the loop in PrepareSitesForPlay, this also reaches sites that nobody owns.
      TakeTypeRow(sites[i], *GetSiteTypeRow(sites[i].type));
    }
  }
}

void InitAllParties() {
  PartyRecord* parties = GetPartyTable();
  for (int i = 0; i < PARTY_COUNT; ++i) {
    PartyRecord& p = parties[i];
    if (p.weapon >= WEAPON_COUNT) continue;
    const WeaponRecord& w = GetWeaponTable()[p.weapon];
    p.strength = FULL_STRENGTH;
    // Takes the fuel of the party's present mode, or of mode 0 when that is out of range. Unlike
    // ArmForNewGame, it does not look for a mode that can move and leaves ammunition and cargo
    // alone.
    p.fuel = w.modes[p.mode < ARMAMENT_MODE_COUNT ? p.mode : 0].maxFuel;
    p.readiness = MAX_READINESS;
    p.weaponWord = w.partyWord;
  }
}

void PrepareSitesForPlay() {
  // Release comes before the steps that read owners and types. A scenario start can run this whole
  // function three times, from SetupNewGame, StartScenarioGame and StartFirstTurn, so a step added
  // here must bear repetition.
  ReleaseSitesOutOfPlay();
  SiteRecord* sites = GetSiteTable();
  for (u16 i = 0; i < SITE_COUNT; ++i) {
    if (sites[i].type == SITETYPE_MISSILE_BASE || sites[i].type == SITETYPE_FORTRESS) RefillSiteStock(i);
  }
  for (int i = 0; i < SITE_COUNT; ++i) {
    if (const SiteTypeRecord* row = GetSiteTypeRow(sites[i].type); row && IsOwner(sites[i].owner)) {
      TakeTypeRow(sites[i], *row);
    }
  }
  // A released capital is a large city by now and no longer sets a position.
  SetCapitalPositions();
  ClearAllLabels();
  if (IsOfflineGame()) {
    ScanSiteLabels();
  } else {
    ClearSiteLabelFlags();
  }
  SetTransportGoals();
}

void StartFirstTurn() {
  GameStateRecord& g = *GetGameState();
  // Only a game not yet begun is set to turn 1 and nation 1; setting started makes a later call
  // skip this block.
  if (g.started == 0) {
    SetThinkingFlag(0);
    g.turn = 1;
    g.nation = 1;
    g.viewNation = 1;
    g.phase = PHASE_TURNSTART;
    PrepareSitesForPlay();
    g.started = 1;
  }
  ResetSelectionState();
}

void SetCapitalPositions() {
  const SiteRecord* sites = GetSiteTable();
  for (int i = 0; i < SITE_COUNT; ++i) {
    const SiteRecord& s = sites[i];
    if (s.type != SITETYPE_CAPITAL || !IsOwner(s.owner)) continue;
    NationRecord& n = *GetNationRecord(s.owner);
    // With several capitals the last one in the table counts; a nation without one keeps its old
    // position.
    n.capitalX = s.x;
    n.capitalY = s.y;
  }
}

int NationHasCapital(u16 nation) {
  const SiteRecord* sites = GetSiteTable();
  for (int i = 0; i < SITE_COUNT; ++i) {
    // Sites out of play were released before SetupNewGame asks, so a nation out of play has no
    // capital here, and the caller tests its controller separately.
    if (sites[i].type == SITETYPE_CAPITAL && sites[i].owner == nation) return 1;
  }
  return 0;
}

int FindNationHQParty(u16 nation, u16& x, u16& y) {
  if (!GetNationRecord(nation)) return 0;
  const PartyRecord* p = GetPartyTable() + (nation - 1) * PARTIES_PER_NATION;
  for (int i = 0; i < PARTIES_PER_NATION; ++i) {
    // The first headquarters in slot order decides, even one that is aboard or stowed. Without one
    // x and y stay unwritten, so a caller may read them only after a 1.
    if (p[i].weapon < WEAPON_COUNT && GetWeaponTable()[p[i].weapon].category == CATEGORY_HEADQUARTERS) {
      x = p[i].x;
      y = p[i].y;
      return 1;
    }
  }
  return 0;
}
