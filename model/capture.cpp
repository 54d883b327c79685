/*
 * Carries out what the selected party does at a site (capture, destroy, repair, stow, detach) or
 * to itself (transform, rearm), and removes parties when they or their site are lost. The orders
 * take no arguments for this: they read the party and the cells from the shared action state,
 * which must be filled before the call. A capture wears the site's points down over one or more
 * calls, then changes owner, site counts and sight, and victory is evaluated last. A party can be
 * named by a map cell, a site's stock list and a carrier's cargo list as well as having its own
 * record, so whoever deletes a party must also clear the entries that name it.
 */
#include "model/capture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/action_state.h"
#include "model/fog.h"
#include "model/game_outcome.h"
#include "model/hex.h"
#include "model/host.h"
#include "model/labels.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "model/victory.h"
#include "model/war_stats.h"

namespace {

// Null both for a number outside the table and for a free slot, which is recognised by a weapon
// number out of range, so callers need a single test.
PartyRecord* PartyOf(u16 party) {
  return party < PARTY_COUNT && GetPartyTable()[party].weapon < WEAPON_COUNT ? GetPartyTable() + party : nullptr;
}

// The map test comes first because the cell is read right after it. A cell may name a record whose
// type is NO_INDEX; that counts as no site too.
u16 SiteIndexAt(u16 x, u16 y) {
  if (!IsOnMap(x, y)) return NO_INDEX;
  const u16 site = GetMapCell(x, y)->site;
  return site < SITE_COUNT && GetSiteTable()[site].type != NO_INDEX ? site : NO_INDEX;
}

// The counts start at SITE_TYPE_FIRST, so siteType must not lie below it. An owner without a
// nation record is counted nowhere.
void CountSiteGained(u16 nation, u16 siteType) {
  if (NationRecord* n = GetNationRecord(nation)) {
    const int i = siteType - SITE_TYPE_FIRST;
    n->siteCounts[i] = static_cast<u16>(n->siteCounts[i] + 1);
  }
}

// Marks the sight of a site for the alliance of a nation (nobody sees anything for owner 0).
void MarkSiteSight(const SiteRecord& s, u16 nation) {
  const NationRecord* n = GetNationRecord(nation);
  u16 ranges[LAYER_COUNT];
  for (int k = 0; k < LAYER_COUNT; ++k) ranges[k] = s.params[k];
  MarkVisibility(s.x, s.y, ranges, n ? n->alliance : 0);
}

// On a copy of a list: sets the first entry naming party to 65535 and closes every gap, keeping
// the order. The lists themselves are packed fields, copied in and out by the callers.
template <std::size_t N>
bool TakeOut(u16 (&entries)[N], u16 party) {
  u16* hit = std::find(entries, entries + N, party);
  if (hit == entries + N) return false;
  *hit = NO_INDEX;
  // Taking 9 out of 7, 65535, 9, 4 gives 7, 4, 65535, 65535: older gaps are closed along with the
  // new one. A second entry of the same party would stay.
  std::stable_partition(entries, entries + N, [](u16 e) { return e != NO_INDEX; });
  return true;
}

// False when the party is not listed; the stock is then not written back, so its gaps stay where
// they were.
bool TakeOutOfStock(SiteRecord& s, u16 party) {
  u16 entries[SITE_STOCK_COUNT];
  for (int i = 0; i < SITE_STOCK_COUNT; ++i) entries[i] = s.stock[i];
  if (!TakeOut(entries, party)) return false;
  for (int i = 0; i < SITE_STOCK_COUNT; ++i) s.stock[i] = entries[i];
  return true;
}

// Changes the list only; the carrier's count and status bit are kept in step by TakeOffCarrier.
bool TakeOutOfCargo(PartyRecord& carrier, u16 party) {
  u16 entries[CARGO_COUNT];
  for (int i = 0; i < CARGO_COUNT; ++i) entries[i] = carrier.cargo[i];
  if (!TakeOut(entries, party)) return false;
  for (int i = 0; i < CARGO_COUNT; ++i) carrier.cargo[i] = entries[i];
  return true;
}

// A captured capital, or the capital of a nation that surrendered, becomes a large city.
void TurnCapitalIntoCity(u16 site, u16 oldOwner, u16 captor) {
  SiteRecord& s = GetSiteTable()[site];
  const SiteTypeRecord& row = *GetSiteTypeRow(SITETYPE_LARGE_CITY);
  MapCell* cell = GetMapCell(s.x, s.y);
  cell->terrain = s.type = SITETYPE_LARGE_CITY;
  if (NationRecord* o = GetNationRecord(oldOwner)) o->siteCounts[SITETYPE_CAPITAL - SITE_TYPE_FIRST] = 0;
  CountSiteGained(captor, SITETYPE_LARGE_CITY);
  for (int k = 0; k < LAYER_COUNT; ++k) s.params[k] = row.params[k];
  s.flags = row.flags;
  s.capacity = row.capacity;
  s.kinds = row.kinds;
  s.income = row.income;
  // A durability of 0 marks a destroyed site, and it stays destroyed under the new owner; only a
  // standing one gets the full value of its new type.
  if (s.durability != 0) s.durability = row.durability;
  s.capturePoints = row.capture;
  cell->owner = s.owner = captor;
  KillPartiesInSite(site);
}

u16 FindCapitalSite(u16 nation) {
  const SiteRecord* sites = GetSiteTable();
  for (u16 i = 0; i < SITE_COUNT; ++i) {
    if (sites[i].type == SITETYPE_CAPITAL && sites[i].owner == nation) return i;
  }
  return NO_INDEX;
}

// The fallen nation's parties go, its capital becomes a city of the conqueror, its other sites
// nobody's.
void AcceptSurrender(u16 site, u16 x, u16 y, u16 fallen, u16 conqueror) {
  NationRecord& o = *GetNationRecord(fallen);
  const u16 capital = FindCapitalSite(fallen);
  const u16 cx = capital != NO_INDEX ? GetSiteTable()[capital].x : o.capitalX;
  const u16 cy = capital != NO_INDEX ? GetSiteTable()[capital].y : o.capitalY;
  if (IsOnMap(cx, cy)) GetGameHost().DrawCapitalAsCity(cx, cy);
  SiteRecord& s = GetSiteTable()[site];
  GetMapCell(x, y)->owner = s.owner = conqueror;
  DeleteAllPartiesOfNation(fallen);
  if (capital != NO_INDEX) TurnCapitalIntoCity(capital, fallen, conqueror);
  ClearNationLabels(fallen);
  TransferSites(fallen, 0);
  o.fallTurn = GetGameState()->turn;
  o.fallen = static_cast<u16>(o.fallen + FALLEN_SURRENDERED + conqueror);
  KillPartiesInSite(site);
  SnapshotSitesOwned(fallen);
  SnapshotParties(fallen);
  SetTurnIncome(fallen, 0);
}

// The surrender of a computer nation that lost a site to a person; 1 when it happened. In a
// network game the capturing person's machine asks and the others replay its recorded answer.
bool OfferSurrender(u16 site, u16 x, u16 y, u16 owner, u16 captor) {
  const u16 current = GetGameState()->nation;
  const NationRecord* cur = GetNationRecord(current);
  if (!StubSiteCheck(owner) || GetNationRecord(owner)->controller != NATION_CTRL_COMPUTER ||
      (cur && cur->controller == NATION_CTRL_COMPUTER)) {
    return false;
  }
  ActionState& a = *GetActionState();
  if (IsOfflineGame() || IsLocalHumanNation(current)) {
    a.surrenderAnswer = static_cast<u16>(GetGameHost().OpenSurrenderDialog(current, owner));
  }
  if (!a.surrenderAnswer) return false;
  AcceptSurrender(site, x, y, owner, captor);
  return true;
}

// With fog of war off the events of every nation are shown; with it on, only those of a person
// playing on this machine.
bool ShowsSiteEvents(u16 nation) { return IsLocalHumanNation(nation) || !IsFogOfWarOn(); }

}  // namespace

int ExecCaptureCommand() {
  const PartyRecord* p = PartyOf(GetActionState()->selectedParty);
  if (!p || !(GetWeaponTable()[p->weapon].abilities & ABILITY_CAPTURE)) return 0;
  return AttemptSiteCapture();
}

// One call is one round of a capture: 1 when the site changed hands, 0 when it was refused or
// points remain. With 20 points and a party of strength 8 the rounds leave 12, 4 and 0, and the
// third captures. A site that already has 0 points falls at once.
int AttemptSiteCapture() {
  const ActionState& a = *GetActionState();
  const PartyRecord* p = PartyOf(a.selectedParty);
  const u16 site = SiteIndexAt(a.destX, a.destY);
  if (!p || site == NO_INDEX) return 0;
  SiteRecord& s = GetSiteTable()[site];
  const u16 nation = GetPartyNation(a.selectedParty);
  if (s.owner == nation || IsAllied(s.owner, nation)) return 0;

  if (s.capturePoints > 0) {
    const u16 current = GetGameState()->nation;
    // Points worn down earlier count on only if the nation that began the capture passes the
    // alliance test with the current one. Otherwise, or when nobody has begun (0), the site starts
    // again from the full points of its type.
    if (!(s.capturingNation != 0 && IsAlliedByRelations(s.capturingNation, current))) {
      s.capturingNation = current;
      s.capturePoints = GetSiteTypeRow(s.type)->capture;
    }
    // Shown when either side is a person on this machine, and before the subtraction, so the
    // dialog gets the points as they stood before this round.
    if (IsLocalHumanNation(current) || IsLocalHumanNation(s.owner)) {
      GetGameHost().OpenEventAnimeDialog(SITE_EVENT_CAPTURE, s, p->strength);
    }
    // Clamped because the field is unsigned: strength 8 against 4 points must leave 0, not wrap
    // round to 65532.
    s.capturePoints = static_cast<u16>(s.capturePoints > p->strength ? s.capturePoints - p->strength : 0);
    if (s.capturePoints > 0) return 0;
    MarkDefeatIfKeptSite(site);
  }
  CaptureSite(site, a.destX, a.destY);
  if (!IsGameOver()) GetGameHost().RedrawCell(a.destX, a.destY);
  return 1;
}

// Hands the site over without looking at capture points or the party's abilities; the caller has
// settled those. The captor comes from the selected party, which must therefore still exist.
void CaptureSite(u16 site, u16 x, u16 y) {
  const u16 captor = GetPartyNation(GetActionState()->selectedParty);
  if (site >= SITE_COUNT || GetSiteTable()[site].type == NO_INDEX || !IsOnMap(x, y) || !GetNationRecord(captor)) return;
  SiteRecord& s = GetSiteTable()[site];
  MapCell* cell = GetMapCell(x, y);
  // Kept in a local because the steps below overwrite s.owner, while the counts and the last test
  // need the former owner.
  const u16 owner = s.owner;
  if (owner != 0) AddSitesCaptured(owner, 1);
  s.capturingNation = 0;

  if (s.type == SITETYPE_CAPITAL) {
    GetGameHost().DrawCapitalAsCity(x, y);
    TurnCapitalIntoCity(site, owner, captor);
  } else {
    bool surrendered = false;
    if (NationRecord* o = GetNationRecord(owner)) {
      const int i = s.type - SITE_TYPE_FIRST;
      surrendered = o->siteCounts[i] > 0 && OfferSurrender(site, x, y, owner, captor);
      // An owner whose count of the type is already 0 (a count a file got wrong) still loses the
      // site and its stowed parties, and the captor counts it; the count is not taken below 0.
      if (!surrendered) {
        if (o->siteCounts[i] > 0) o->siteCounts[i] = static_cast<u16>(o->siteCounts[i] - 1);
        CountSiteGained(captor, s.type);
        KillPartiesInSite(site);
      }
    } else {
      CountSiteGained(captor, s.type);
    }
    if (!surrendered) {
      const SiteTypeRecord& row = *GetSiteTypeRow(s.type);
      cell->owner = s.owner = captor;
      if (s.durability != 0) s.durability = row.durability;
      s.capturePoints = row.capture;
      MarkSiteSight(s, captor);
    }
  }
  // When the former owner was NO_NATION, neither step runs here; AttemptSiteCapture still redraws
  // the cell afterwards unless the game is over.
  if (owner != NO_NATION) {
    GetGameHost().RedrawCell(x, y);
    EvaluateVictory();
  }
}

// Works on the target cell, not the destination cell the other site orders use. Strength is taken
// off durability: 30 against strength 10 leaves 20 and ends the call, and only at 0 do the parties
// there die. Without a valid party the strength is 0, so a standing site keeps its durability.
void DestroySite() {
  const ActionState& a = *GetActionState();
  const u16 site = SiteIndexAt(a.targetX, a.targetY);
  if (site == NO_INDEX) return;
  SiteRecord& s = GetSiteTable()[site];
  PartyRecord* p = PartyOf(a.selectedParty);
  if (p && (GetWeaponTable()[p->weapon].abilities & ABILITY_BOMB_BUILDINGS)) {
    const u16 slot = FindBombSlot(a.selectedParty);
    // FindBombSlot returns only slots with ammunition left, so the subtraction cannot wrap. The
    // bomb is spent even if the site stands.
    if (slot != NO_INDEX) p->ammo[slot] = static_cast<u16>(p->ammo[slot] - 1);
  }
  if (s.durability > 0) {
    const u16 strength = p ? p->strength : 0;
    if (ShowsSiteEvents(GetGameState()->nation)) GetGameHost().OpenEventAnimeDialog(SITE_EVENT_DESTROY, s, strength);
    s.durability = static_cast<u16>(s.durability > strength ? s.durability - strength : 0);
    if (s.durability > 0) return;
    MarkDefeatIfKeptSite(site);
  }
  KillPartiesInSite(site);
  KillPartiesOnBombedCell(site);
  MarkSiteSight(s, s.owner);
  GetGameHost().RedrawCell(a.targetX, a.targetY);
  EvaluateVictory();
}

// The first slot in table order that is of the bomb kind and not empty; NO_INDEX when there is
// none.
u16 FindBombSlot(u16 party) {
  const PartyRecord* p = PartyOf(party);
  if (!p) return NO_INDEX;
  const WeaponRecord& w = GetWeaponTable()[p->weapon];
  for (u16 s = 0; s < WEAPON_SLOT_COUNT; ++s) {
    if (w.slots[s].kind == SLOTKIND_BOMBS && p->ammo[s] != 0) return s;
  }
  return NO_INDEX;
}

void ExecRepairCommand() {
  const ActionState& a = *GetActionState();
  const u16 site = SiteIndexAt(a.destX, a.destY);
  if (site == NO_INDEX) return;
  SiteRecord& s = GetSiteTable()[site];
  const u16 nation = GetPartyNation(a.selectedParty);
  // A bridge may be repaired whoever owns it; any other site must belong to the party's nation or
  // an ally.
  if (s.type != SITETYPE_BRIDGE && s.owner != nation && !IsAllied(s.owner, nation)) return;
  if (ShowsSiteEvents(GetGameState()->nation)) GetGameHost().OpenEventAnimeDialog(SITE_EVENT_REPAIR, s, 0);
  // One repair restores the full durability of the type, from any damage and from 0 as well.
  s.durability = GetSiteTypeRow(s.type)->durability;
  MarkSiteSight(s, s.owner);
  GetGameHost().RedrawCell(a.destX, a.destY);
}

int ExecTransformCommand() {
  PartyRecord* p = PartyOf(GetActionState()->selectedParty);
  if (!p) return 0;
  const u16 into = GetWeaponTable()[p->weapon].transform;
  if (into >= WEAPON_COUNT) return 0;
  p->weapon = into;
  // The bit is flipped, not set, so transforming back clears it. Strength, fuel and ammunition
  // carry over unchanged.
  p->status = static_cast<u16>(p->status ^ PARTYST_TRANSFORMED);
  return 1;
}

int ExecArmamentCommand() {
  const u16 party = GetActionState()->selectedParty;
  PartyRecord* p = PartyOf(party);
  if (!p) return 0;
  const u16 mode = GetGameHost().SelArmsPack(party);
  // An answer outside the modes leaves the party as it was. A valid one refills every slot and the
  // fuel to that mode's maximum, whatever was left.
  if (mode >= ARMAMENT_MODE_COUNT) return 0;
  const ArmamentMode& m = GetWeaponTable()[p->weapon].modes[mode];
  for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) p->ammo[s] = m.maxAmmo[s];
  p->fuel = m.maxFuel;
  p->mode = mode;
  return 1;
}

int ExecStowCommand() {
  const ActionState& a = *GetActionState();
  const u16 party = a.selectedParty;
  PartyRecord* p = PartyOf(party);
  const u16 site = SiteIndexAt(a.destX, a.destY);
  if (!p || site == NO_INDEX) return 0;
  SiteRecord& s = GetSiteTable()[site];
  // A party still in the list keeps its entry: one party, one place.
  bool listed = false;
  for (int i = 0; i < SITE_STOCK_COUNT && !listed; ++i) listed = s.stock[i] == party;
  // The capacity comes from the site record, so it is bounded by the array; a larger value would
  // run past the stock list.
  const int capacity = std::min<int>(s.capacity, SITE_STOCK_COUNT);
  for (int i = 0; i < capacity && !listed; ++i) {
    if (s.stock[i] != NO_INDEX) continue;
    s.stock[i] = party;
    listed = true;
  }
  if (!listed) return 0;
  // Set only once the party has an entry, so a full site leaves its status untouched. DetachParty
  // undoes both the entry and the bits.
  p->status = static_cast<u16>(p->status | PARTYST_STOWED | ((s.flags & 0x2) ? PARTYST_HANGAR : 0));
  return 1;
}

// Returns 1 only when the party leaves a carrier. Leaving a site returns 0, the same as a refusal,
// so 0 does not mean that nothing changed. The site is looked up at the start cell.
int DetachParty() {
  const ActionState& a = *GetActionState();
  const u16 party = a.selectedParty;
  PartyRecord* p = PartyOf(party);
  if (!p) return 0;
  const u16 nation = GetPartyNation(party);
  if (p->status & (PARTYST_STOWED | PARTYST_HANGAR)) {
    const u16 site = SiteIndexAt(a.startX, a.startY);
    if (site == NO_INDEX) return 0;
    SiteRecord& s = GetSiteTable()[site];
    if ((s.owner != nation && !IsAllied(s.owner, nation)) || s.capacity == 0) return 0;
    TakeOutOfStock(s, party);
    p->status = static_cast<u16>(p->status & ~(PARTYST_STOWED | PARTYST_HANGAR));
    return 0;
  }
  if (p->status & PARTYST_ABOARD) {
    // Must come before p->carrier is reset, since that field says whose cargo list to search.
    TakeOffCarrier(p->carrier, party);
    p->status = static_cast<u16>(p->status & ~PARTYST_ABOARD);
    p->carrier = NO_INDEX;
    return 1;
  }
  return 0;
}

void TakeOffCarrier(u16 carrier, u16 party) {
  if (carrier >= PARTY_COUNT) return;
  PartyRecord& c = GetPartyTable()[carrier];
  // A party not in the list ends the call here, so a repeated call cannot lower the count twice.
  if (!TakeOutOfCargo(c, party)) return;
  if (c.cargoCount > 0) c.cargoCount = static_cast<u16>(c.cargoCount - 1);
  if (c.cargoCount == 0) c.status = static_cast<u16>(c.status & ~PARTYST_CARRYING);
}

void ClearPartyRecord(u16 party) {
  if (party >= PARTY_COUNT) return;
  MarkPartySlotFree(GetPartyTable()[party]);
}

// With keepCargo only this record is cleared and the carried parties keep theirs. Otherwise party
// 5 carrying 8 and 9 clears all three, but counts only 8 and 9 as destroyed; KillParty counts 5
// itself.
int DeleteParty(u16 party, int keepCargo) {
  if (party >= PARTY_COUNT) return 0;
  PartyRecord* parties = GetPartyTable();
  if (keepCargo) {
    ClearPartyRecord(party);
    return 1;
  }
  // Depth first over the cargo lists; a party already cleared is not deleted twice, so a list
  // that loops back (a bad file) ends.
  std::vector<u16> pending{party};
  bool first = true;
  while (!pending.empty()) {
    const u16 q = pending.back();
    pending.pop_back();
    PartyRecord& r = parties[q];
    if (!first && r.weapon >= WEAPON_COUNT) continue;
    u16 cargo[CARGO_COUNT];
    // Copied out before the record is cleared, so the walk does not depend on what clearing leaves
    // in the list.
    for (int i = 0; i < CARGO_COUNT; ++i) cargo[i] = r.cargo[i];
    ClearPartyRecord(q);
    if (!first) AddPartyDestroyed(GetPartyNation(q), 1);
    first = false;
    for (u16 c : cargo) {
      if (c < PARTY_COUNT) pending.push_back(c);
    }
  }
  return 1;
}

// Unlike DeleteParty it leaves carried parties alone; a free slot gives 0.
int EraseDestroyedParty(u16 party) {
  if (!PartyOf(party)) return 0;
  ClearPartyRecord(party);
  return 1;
}

void ClearAllParties() {
  for (u16 p = 0; p < PARTY_COUNT; ++p) ClearPartyRecord(p);
}

// Records, cells and stock lists are emptied together, so no cell or site goes on naming a cleared
// party.
void EmptyAllPartiesAndPlaces() {
  ClearAllParties();
  for (int i = 0; i < MAP_CELLS; ++i) GetMapCells()[i].party = NO_INDEX;
  for (int s = 0; s < SITE_COUNT; ++s)
    for (int k = 0; k < SITE_STOCK_COUNT; ++k) GetSiteTable()[s].stock[k] = NO_INDEX;
}

// Strength, weapon and nation are read before DeleteParty clears the record. A free slot returns
// early, so a leftover entry adds no loss. Cell, stock and cargo entries naming the party are left
// to the caller.
void KillParty(u16 party) {
  const PartyRecord* p = PartyOf(party);
  if (!p) return;
  const u16 nation = GetPartyNation(party);
  AddMachinesLost(nation, p->strength, p->weapon);
  DeleteParty(party, 0);
  AddPartyDestroyed(nation, 1);
}

void RemovePartyFromCell(u16 x, u16 y, u16 party) {
  if (!IsOnMap(x, y)) return;
  MapCell* cell = GetMapCell(x, y);
  if (cell->site < SITE_COUNT) TakeOutOfStock(GetSiteTable()[cell->site], party);
  // Another party may stand on the cell while this one is stowed in its site: taking stowed party
  // 12 out must leave party 30 on the cell.
  if (cell->party == party) cell->party = NO_INDEX;
}

// Every one of the 16 stow slots is cleared, whatever the site's capacity: a loser's party left in
// a captured or destroyed site would be a party of one nation in another's site.
void KillPartiesInSite(u16 site) {
  if (site >= SITE_COUNT) return;
  SiteRecord& s = GetSiteTable()[site];
  for (int i = 0; i < SITE_STOCK_COUNT; ++i) {
    const u16 party = s.stock[i];
    if (party == NO_INDEX) continue;
    KillParty(party);
    s.stock[i] = NO_INDEX;
  }
}

void KillPartiesOnBombedCell(u16 site) {
  if (site >= SITE_COUNT || GetSiteTable()[site].type != SITETYPE_BRIDGE) return;
  const SiteRecord& s = GetSiteTable()[site];
  MapCell* cell = GetMapCell(s.x, s.y);
  const u16 party = cell->party;
  const PartyRecord* p = PartyOf(party);
  // Only a ground party goes down with a bridge; one of another domain stays, and so does the
  // selected party.
  if (!p || party == GetActionState()->selectedParty || GetWeaponTable()[p->weapon].domain != DOMAIN_GROUND) return;
  KillParty(party);
  cell->party = NO_INDEX;
}

void DeleteAllPartiesOfNation(u16 nation) {
  if (!GetNationRecord(nation)) return;
  // Each nation owns a fixed block of party numbers: nation 1 starts at 0, nation 3 at twice
  // PARTIES_PER_NATION.
  const u16 first = static_cast<u16>((nation - 1) * PARTIES_PER_NATION);
  for (u16 party = first; party < first + PARTIES_PER_NATION; ++party) {
    const PartyRecord* p = PartyOf(party);
    // Tested afresh for each number, because killing a carrier earlier in the loop has already
    // cleared the parties it carried.
    if (!p) continue;
    // Before KillParty, because the cell's coordinates come from the record that it clears.
    RemovePartyFromCell(p->x, p->y, party);
    KillParty(party);
  }
}

// Walks the map rather than the site table, so that cell and site change owner together. Parties
// stowed in a transferred site are killed. With to at 0 the sites become nobody's and no sight is
// marked.
void TransferSites(u16 from, u16 to) {
  for (u16 y = 0; y < MAP_SIZE; ++y) {
    for (u16 x = 0; x < MAP_SIZE; ++x) {
      MapCell* cell = GetMapCell(x, y);
      if (cell->site >= SITE_COUNT) continue;
      SiteRecord& s = GetSiteTable()[cell->site];
      if (s.type == NO_INDEX || s.owner != from) continue;
      cell->owner = s.owner = to;
      KillPartiesInSite(cell->site);
      GetGameHost().RedrawCell(x, y);
      if (GetNationRecord(to)) MarkSiteSight(s, to);
    }
  }
}

int StubSiteCheck(u16) { return 0; }

int CheckNationDefeated(u16 nation) {
  if (!IsNationInPlay(nation)) return 0;
  if (GetNationRecord(nation)->controller == NATION_CTRL_HUMAN) return EvaluateVictory();
  return 1;
}

int CheckVictory(u16) { return EvaluateVictory(); }
