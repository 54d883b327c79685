/*
 * Answers whether a party may carry out a command at the action state's destination, without
 * changing party or site records. Several checks also mark candidate cells in the view records, so
 * asking can change what the map shows. The marks that need a seen cell read the seen bit, so
 * UpdateCellViewRecords must have run beforehand. Attack and fire checks share one scan over
 * visible enemies, while the loading checks combine site lists, terrain and carrier nesting.
 * Helpers return null for unknown or empty records, which the checks answer with 0.
 */
#include "model/command_availability.h"

#include "model/action_state.h"
#include "model/capture.h"
#include "model/cell_view.h"
#include "model/fog.h"
#include "model/hex.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/tables.h"
#include "model/unit_types.h"

namespace {

// Switches marking in Mark and Unmark. With it off, the checks give the same answers and leave
// those marks alone, so they can be asked without disturbing the display. CanBomb writes its marks
// directly and does not depend on it.
int g_marksShown = 0;

constexpr u16 OFF_THE_MAP = PARTYST_ABOARD | PARTYST_STOWED | PARTYST_HANGAR;

PartyRecord* PartyOf(u16 party) {
  return party < PARTY_COUNT && GetPartyTable()[party].weapon < WEAPON_COUNT ? GetPartyTable() + party : nullptr;
}

const WeaponRecord& TypeOf(const PartyRecord& p) { return GetWeaponTable()[p.weapon]; }

// A domain outside the layers falls back to the high-air layer, keeping lookups in the attack and
// visibility arrays in bounds.
u16 Layer(const WeaponRecord& w) { return w.domain < LAYER_COUNT ? w.domain : u16{DOMAIN_HIGH_AIR}; }

const SiteRecord* SiteOf(u16 site) {
  return site < SITE_COUNT && GetSiteTable()[site].type != NO_INDEX ? GetSiteTable() + site : nullptr;
}

void Mark(u16 x, u16 y, bool needsSeen) {
  if (!g_marksShown || !IsOnMap(x, y)) return;
  CellViewRecord& v = *GetCellViewRecord(x, y);
  // A target the viewer cannot see gets no mark, which would give its position away, although the
  // calling check may still answer 1.
  if (needsSeen && !(v.flags & CELLVIEW_SEEN)) return;
  v.flags |= CELLVIEW_CANDIDATE;
}

void Unmark(u16 x, u16 y) {
  if (g_marksShown && IsOnMap(x, y)) GetCellViewRecord(x, y)->flags &= static_cast<u8>(~CELLVIEW_CANDIDATE);
}

u16 DistanceFromDestination(u16 x, u16 y) {
  const ActionState& a = *GetActionState();
  return GetHexDistance(a.destX, a.destY, x, y);
}

// Another party than p standing in the open on the destination.
bool OtherPartyOnDestination(u16 party) {
  const ActionState& a = *GetActionState();
  const int other = FindPartyOnCell(a.destX, a.destY);
  return other >= 0 && other != party;
}

bool InStock(const SiteRecord& s, u16 party) {
  for (int i = 0; i < SITE_STOCK_COUNT; ++i) {
    if (s.stock[i] == party) return true;
  }
  return false;
}

bool IsCarrierCategory(u16 category) {
  // CanLoad uses this as a first filter on the carrier; whether a particular party fits is decided
  // by CarrierTakes.
  switch (category) {
    case 43: case 42: case 44: case 18: case 19: case 51: case 49: case 45: case 12: case 13:
      return true;
    default:
      return false;
  }
}

// 0 carries nothing, 1 carries, 2 something it carries carries too.
int CargoDepth(const PartyRecord& p) {
  int depth = 0;
  for (int i = 0; i < CARGO_COUNT; ++i) {
    const PartyRecord* q = PartyOf(p.cargo[i]);
    if (!q) continue;
    depth = 1;
    // One carried party with something of its own aboard settles the answer at 2, so the search
    // ends there.
    for (int k = 0; k < CARGO_COUNT; ++k) {
      if (PartyOf(q->cargo[k])) return 2;
    }
  }
  return depth;
}

// 0 in the open, 1 aboard, 2 aboard a carrier that is aboard.
int AboardDepth(const PartyRecord& p) {
  if (!(p.status & PARTYST_ABOARD)) return 0;
  const PartyRecord* c = PartyOf(p.carrier);
  return c && (c->status & PARTYST_ABOARD) ? 2 : 1;
}

// Every party of another nation on a cell whose layer of its domain the current nation's side
// sees, row by row, offered to test; 1 when any answered 1 (each is offered).
int OfferVisibleEnemies(u16 party, int (*test)(u16, u16)) {
  const u16 nation = GetPartyNation(party);
  const u16 current = GetGameState()->nation;
  int any = 0;
  for (u16 y = 0; y < MAP_SIZE; ++y) {
    for (u16 x = 0; x < MAP_SIZE; ++x) {
      const u16 target = GetMapCell(x, y)->party;
      const PartyRecord* t = PartyOf(target);
      if (!t || GetPartyNation(target) == nation) continue;
      // The test also sets or clears the target's mark, so the scan must go on after a success;
      // stopping at the first would leave later targets unmarked. Allied parties are offered as
      // well and are turned down by the tests themselves.
      if (IsCellVisibleToNation(x, y, current, Layer(TypeOf(*t)))) any |= test(party, target);
    }
  }
  return any;
}

}  // namespace

void SetCandidateMarksShown(int on) { g_marksShown = on ? 1 : 0; }
int GetCandidateMarksShown() { return g_marksShown; }

int CarrierTakes(const WeaponRecord& cargo, u16 carrierCategory) {
  // Translates the carrier's category into one bit of the cargo type's carrierKinds mask. A cargo
  // type with mask 0x88, for example, fits landing ships (0x8) and personnel carriers (0x80). A
  // category without a bit carries nothing.
  u16 bit = 0;
  switch (carrierCategory) {
    case CATEGORY_CARRIER: bit = 0x1; break;
    case 46: bit = 0x2; break;
    case 9: bit = 0x4; break;
    case CATEGORY_LANDING_SHIP: bit = 0x8; break;
    case CATEGORY_LIGHT_CARRIER: bit = 0x10; break;
    case CATEGORY_TROOP_HELI: case CATEGORY_HEAVY_TRANSPORT_HELI: bit = 0x40; break;
    case CATEGORY_INFANTRY_FIGHTING_VEHICLE:
      // Fighting vehicles share bit 0x80 with personnel carriers, so civilians must be refused
      // before the mask is tested.
      if (cargo.category == CATEGORY_CIVILIANS) return 0;
      bit = 0x80;
      break;
    case CATEGORY_PERSONNEL_CARRIER: bit = 0x80; break;
    case CATEGORY_HOVERCRAFT: bit = 0x100; break;
    case CATEGORY_ASSAULT_SHIP: bit = 0x200; break;
    case CATEGORY_MIDGET_SUBMARINE: bit = 0x400; break;
    case CATEGORY_HEADQUARTERS: bit = 0x800; break;
    default: return 0;
  }
  return (cargo.carrierKinds & bit) != 0;
}

u16 FindSiteHoldingParty(u16 party) {
  if (party >= PARTY_COUNT) return NO_INDEX;
  for (u16 i = 0; i < SITE_COUNT; ++i) {
    // Membership is found by searching the stock lists site by site, and the first site that lists
    // the party is returned. NO_INDEX means it is stowed nowhere.
    const SiteRecord& s = GetSiteTable()[i];
    if (s.type != NO_INDEX && InStock(s, party)) return i;
  }
  return NO_INDEX;
}

int SiteTypeAcceptsClass(const WeaponRecord& weapon, u16 siteTypeIndex) {
  // The index counts from 0, so callers subtract SITE_TYPE_FIRST from a site's type. A smaller
  // type wraps to a large unsigned value and is refused here.
  if (siteTypeIndex >= SITE_TYPE_COUNT) return 0;
  const u16 kinds = GetSiteTypeTable()[siteTypeIndex].kinds;
  switch (weapon.moveType) {
    case MOVETYPE_HIGH_AIR: return (kinds & 0x1) != 0;
    case MOVETYPE_LOW_AIR: return (kinds & 0x8) != 0;
    case 2: case 3: case 4: return (kinds & 0x2) != 0;
    default: return (kinds & 0x4) != 0;
  }
}

u16 FindFreePartySlot(u16 nation) {
  if (nation < 1 || nation > NATION_COUNT) return NO_INDEX;
  // Each nation owns a fixed block of the party table: nation 1 starts at slot 0, nation 3 at 2 *
  // PARTIES_PER_NATION. A nation with a full block gets NO_INDEX even if other blocks have room.
  const u16 first = static_cast<u16>((nation - 1) * PARTIES_PER_NATION);
  for (u16 p = first; p < first + PARTIES_PER_NATION; ++p) {
    if (GetPartyTable()[p].weapon >= WEAPON_COUNT) return p;
  }
  return NO_INDEX;
}

int CanAttackTarget(u16 party, u16 target) {
  const PartyRecord* p = PartyOf(party);
  const PartyRecord* t = PartyOf(target);
  if (!p || !t || OtherPartyOnDestination(party)) return 0;
  if (IsAllied(GetPartyNation(target), GetPartyNation(party)) || p->readiness == 0) return 0;
  const WeaponRecord& w = TypeOf(*p);
  const u16 layer = Layer(TypeOf(*t));
  bool armed = false;
  // This first pass ignores range and only asks whether some loaded slot can hurt the target's
  // layer at all. The second pass adds range and slot kind.
  for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) armed |= w.slots[s].attack[layer] != 0 && p->ammo[s] != 0;
  if (!armed) return 0;
  const u16 distance = DistanceFromDestination(t->x, t->y);
  bool close = false, any = false;
  for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) {
    const WeaponSlot& slot = w.slots[s];
    // Slots that launch a unit are left out here because they belong to the fire command, checked
    // by MarkFireTargetsOf and CanFireAtSite. The distance counts from the destination, so the
    // answer holds for where the party will stand.
    if (slot.kind == SLOTKIND_NONE || slot.range < distance || slot.attack[layer] == 0 || slot.launched != 0 ||
        p->ammo[s] == 0) {
      continue;
    }
    any = true;
    // Remembers whether a usable slot has range exactly 1. A party that has walked and reaches its
    // neighbour only with a slot of range 3 is refused below, while one that also has a loaded
    // range 1 slot may attack.
    close |= slot.range == 1;
  }
  if (!any) return 0;
  // Weapons of range 2 or more fire only from where the party stood.
  if (!close && GetActionState()->moveState == MOVE_STATE_WALKED) return 0;
  Mark(t->x, t->y, true);
  return 1;
}

int CanAttackAnything(u16 party) { return PartyOf(party) ? OfferVisibleEnemies(party, CanAttackTarget) : 0; }

int MarkFireTargetsOf(u16 party, u16 target) {
  const PartyRecord* p = PartyOf(party);
  const PartyRecord* t = PartyOf(target);
  if (!p || !t) return 0;
  // Clears the mark first, so a cell marked by an earlier attack check does not pass for a fire
  // target when one of the tests below fails.
  Unmark(t->x, t->y);
  if (IsAllied(GetPartyNation(target), GetPartyNation(party)) || p->readiness == 0) return 0;
  const u16 distance = DistanceFromDestination(t->x, t->y);
  // A launch needs at least 2 cells between destination and target; neighbours are left to the
  // ordinary attack.
  if (distance < 2) return 0;
  const WeaponRecord& w = TypeOf(*p);
  const u16 layer = Layer(TypeOf(*t));
  for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) {
    const WeaponSlot& slot = w.slots[s];
    if (slot.launched == 0 || slot.launched >= WEAPON_COUNT || slot.attack[layer] == 0 || p->ammo[s] == 0) continue;
    // Only launched types of category 31 count against parties, whereas CanFireAtSite goes by the
    // launched type's ability to bomb buildings. The index was checked above, before this table
    // read.
    if (GetWeaponTable()[slot.launched].category != 31 || slot.range < distance) continue;
    Mark(t->x, t->y, true);
    return 1;
  }
  return 0;
}

int CanFireAtSite(u16 party, u16 site) {
  const PartyRecord* p = PartyOf(party);
  const SiteRecord* s = SiteOf(site);
  if (!p || !s) return 0;
  Unmark(s->x, s->y);
  if (p->readiness == 0) return 0;
  const u16 distance = DistanceFromDestination(s->x, s->y);
  if (distance < 2) return 0;
  const WeaponRecord& w = TypeOf(*p);
  for (int s2 = 0; s2 < WEAPON_SLOT_COUNT; ++s2) {
    const WeaponSlot& slot = w.slots[s2];
    if (slot.launched == 0 || slot.launched >= WEAPON_COUNT || p->ammo[s2] == 0) continue;
    if (!(GetWeaponTable()[slot.launched].abilities & ABILITY_BOMB_BUILDINGS) || slot.range < distance) continue;
    Mark(s->x, s->y, true);
    return 1;
  }
  return 0;
}

int ScanFireTargets(u16 party) {
  const PartyRecord* p = PartyOf(party);
  if (!p) return 0;
  int any = OfferVisibleEnemies(party, MarkFireTargetsOf);
  for (u16 y = 0; y < MAP_SIZE; ++y) {
    for (u16 x = 0; x < MAP_SIZE; ++x) {
      const u16 site = GetMapCell(x, y)->site;
      const SiteRecord* s = SiteOf(site);
      // A site already at durability 0 is no target. As in the scan of enemies, the loop runs to
      // the end so that each site in reach gets its mark.
      if (s && s->durability != 0) any |= CanFireAtSite(party, site);
    }
  }
  return any;
}

int CanFire(u16 party) {
  const PartyRecord* p = PartyOf(party);
  if (!p) return 0;
  const WeaponRecord& w = TypeOf(*p);
  int launcher = -1;
  for (int s = 0; s < WEAPON_SLOT_COUNT && launcher < 0; ++s) {
    // The first slot that launches something decides: its ammunition is the one tested.
    if (w.slots[s].launched != 0) launcher = s;
  }
  if (launcher < 0 || p->ammo[launcher] == 0) return 0;
  if (FindFreePartySlot(GetPartyNation(party)) == NO_INDEX) return 0;
  // The cheap tests come first because this one walks the whole map twice. It also sets the target
  // marks, which stay even when the search for an empty neighbour cell below fails.
  if (!ScanFireTargets(party)) return 0;
  CellInfo around[HEXDIR_COUNT];
  GetNeighbourCells(p->x, p->y, around);
  for (const CellInfo& c : around) {
    // The launch needs an unoccupied cell next to the party's present position, not next to its
    // destination.
    if (IsOnMap(c.x, c.y) && c.terrain != NO_INDEX && GetMapCell(c.x, c.y)->party == NO_INDEX) return 1;
  }
  return 0;
}

int CanCapture(u16 party) {
  const PartyRecord* p = PartyOf(party);
  if (!p || !(TypeOf(*p).abilities & ABILITY_CAPTURE)) return 0;
  CellInfo info{};
  GetCommandTargetInfo(info);
  const SiteRecord* s = info.siteRecord;
  const u16 nation = GetPartyNation(party);
  // Bridges cannot be captured, and neither can sites owned by the party's own nation or its
  // allies. A missing site record means there is no site at the target.
  return s && s->type != SITETYPE_BRIDGE && s->owner != nation && !IsAllied(s->owner, nation);
}

int CanTransform(u16 party) {
  const PartyRecord* p = PartyOf(party);
  if (!p || OtherPartyOnDestination(party)) return 0;
  const WeaponRecord& w = TypeOf(*p);
  if (!(w.abilities & ABILITY_TRANSFORM) || w.transform >= WEAPON_COUNT) return 0;
  const WeaponRecord& into = GetWeaponTable()[w.transform];
  const u16 moveType = into.moveType < MOVETYPE_COUNT ? into.moveType : 0;
  CellInfo info{};
  GetCommandTargetInfo(info);
  if (info.terrain == SITETYPE_BRIDGE) {
    // A destroyed bridge still has the bridge terrain, so the cost table alone would let heavier
    // types change there; only a change into infantry is accepted.
    if (info.siteRecord && info.siteRecord->durability == 0) return into.moveType == MOVETYPE_INFANTRY;
    return GetTerrainTable()[SITETYPE_BRIDGE].cost[moveType] != MOVE_COST_BLOCKED;
  }
  u16 row = info.terrain < TERRAIN_COUNT ? info.terrain : u16{TERRAIN_NO_ENTRY};
  // A ground party on a road is judged by the road row, so it may change where the terrain beside
  // the road would block the new type. The row depends on the present type's domain, the column on
  // the movement of the new one.
  if (w.domain == DOMAIN_GROUND && info.roads != 0) row = TERRAIN_ROAD;
  return GetTerrainTable()[row].cost[moveType] != MOVE_COST_BLOCKED;
}

int CanBomb(u16 party, u16 site, u16 x, u16 y) {
  // Old marks go first, even if the answer turns out to be 0, so the map never mixes these
  // candidates with those of another command.
  ClearMapMarks();
  const PartyRecord* p = PartyOf(party);
  if (!p) return 0;
  const u16 abilities = TypeOf(*p).abilities;
  // Engineers and destroyers work on the site passed in and get no marks. Other parties need a
  // loaded bomb slot and choose among the sites on the cells around (x, y).
  if (abilities & (ABILITY_ENGINEER | ABILITY_DESTROY_BUILDINGS)) {
    const SiteRecord* s = SiteOf(site);
    return s && s->durability != 0;
  }
  if (!(abilities & ABILITY_BOMB_BUILDINGS) || FindBombSlot(party) == NO_INDEX) return 0;
  CellInfo around[HEXDIR_COUNT];
  GetNeighbourCells(x, y, around);
  int any = 0;
  for (const CellInfo& c : around) {
    const SiteRecord* s = IsOnMap(c.x, c.y) ? SiteOf(GetMapCell(c.x, c.y)->site) : nullptr;
    if (!s || s->durability == 0) continue;
    GetCellViewRecord(c.x, c.y)->flags |= CELLVIEW_CANDIDATE;
    any = 1;
  }
  return any;
}

int CanRepair(u16 party, u16 site) {
  const PartyRecord* p = PartyOf(party);
  if (!p || !(TypeOf(*p).abilities & ABILITY_ENGINEER)) return 0;
  // A party stowed in a site cannot repair; it has to be outside first.
  if (FindSiteHoldingParty(party) != NO_INDEX) return 0;
  const SiteRecord* s = SiteOf(site);
  if (!s) return 0;
  // A bridge may be repaired whoever owns it, any other site only by its owner. Repair is for
  // sites at durability 0, so a damaged one that still stands is refused.
  if (s->type != SITETYPE_BRIDGE && s->owner != GetPartyNation(party)) return 0;
  return s->durability == 0;
}

int CanMerge(u16 party, u16 out[CARGO_COUNT]) {
  for (int i = 0; i < CARGO_COUNT; ++i) out[i] = NO_INDEX;
  const PartyRecord* p = PartyOf(party);
  // A party that carries others cannot merge, since the merged party would have to take over its
  // cargo.
  if (!p || p->cargoCount != 0 || !(TypeOf(*p).mergeable & 1)) return 0;
  const ActionState& a = *GetActionState();
  const u16 nation = GetPartyNation(party);
  CellInfo around[HEXDIR_COUNT];
  GetNeighbourCells(a.destX, a.destY, around);
  int found = 0;
  for (const CellInfo& c : around) {
    if (!IsOnMap(c.x, c.y)) continue;
    const u16 q = GetMapCell(c.x, c.y)->party;
    const PartyRecord* r = PartyOf(q);
    // The party may still stand next to its own destination, so it has to be skipped as a partner.
    // A partner must be of the same type and nation and below full strength; whether the combined
    // strength fits is not considered here.
    if (!r || q == party || r->weapon != p->weapon || GetPartyNation(q) != nation || r->strength >= FULL_STRENGTH) {
      continue;
    }
    Mark(c.x, c.y, false);
    out[found++] = q;
  }
  return found > 0;
}

int CanStowOrLand(u16 party) {
  const PartyRecord* p = PartyOf(party);
  if (!p) return 0;
  const WeaponRecord& w = TypeOf(*p);
  if (w.category == CATEGORY_HEADQUARTERS) return 0;
  CellInfo info{};
  GetCommandTargetInfo(info);
  const SiteRecord* s = info.siteRecord;
  if (!s || s->durability == 0 || !IsAllied(s->owner, GetPartyNation(party)) || s->capacity == 0) return 0;
  int used = 0;
  for (int i = 0; i < SITE_STOCK_COUNT; ++i) used += s->stock[i] != NO_INDEX;
  // A full site still accepts a party it already lists. With capacity 4 and four entries, a fifth
  // party is refused while one of the four passes.
  if (used >= s->capacity && !InStock(*s, party)) return 0;
  switch (s->type) {
    case SITETYPE_CAPITAL: case SITETYPE_LARGE_CITY: case SITETYPE_MEDIUM_CITY: case SITETYPE_SMALL_CITY:
      // Cities take ground and low-flying parties, and other types only when they carry the VTOL
      // flag.
      return (w.supplyFlags & SUPPLYFL_VTOL) || w.domain == DOMAIN_LOW_AIR || w.domain == DOMAIN_GROUND;
    case SITETYPE_PORT: return w.domain == DOMAIN_SEA || w.domain == DOMAIN_UNDERWATER;
    case SITETYPE_AIRPORT: return w.domain == DOMAIN_HIGH_AIR || w.domain == DOMAIN_LOW_AIR;
    case SITETYPE_TUNNEL: return w.domain == DOMAIN_GROUND;
    case SITETYPE_FORTRESS: return (w.carrierKinds & 0x20) != 0;
    default: return 0;
  }
}

int CanLoadInto(u16 party, u16 carrier, int mode) {
  const PartyRecord* p = PartyOf(party);
  const PartyRecord* c = PartyOf(carrier);
  if (!p || !c || party == carrier) return 0;
  const u16 pn = GetPartyNation(party), cn = GetPartyNation(carrier);
  // Mode 0 demands the same nation and looks at the terrain under the carrier; other modes accept
  // an ally and look at the terrain under the party.
  if (mode == 0 ? pn != cn : !IsAllied(pn, cn)) return 0;
  const u16 tx = mode == 0 ? c->x : p->x, ty = mode == 0 ? c->y : p->y;
  const u16 testTerrain = IsOnMap(tx, ty) ? GetMapCell(tx, ty)->terrain : u16{NO_INDEX};
  CellInfo info{};
  GetCommandTargetInfo(info);
  const SiteRecord* here = info.siteRecord;
  const WeaponRecord& pw = TypeOf(*p);
  const WeaponRecord& cw = TypeOf(*c);
  // When the target cell holds a site of the given type, the carrier must be in its stock list.
  // Without such a site the rule is met, so a carrier at sea is not held to the port's list.
  auto listedIn = [&](u16 siteType) { return !here || here->type != siteType || InStock(*here, carrier); };
  const bool airParty = pw.domain == DOMAIN_HIGH_AIR || pw.domain == DOMAIN_LOW_AIR;
  switch (cw.category) {
    case CATEGORY_CARRIER: case CATEGORY_LIGHT_CARRIER:
      if (!listedIn(SITETYPE_PORT)) return 0;
      break;
    case CATEGORY_LANDING_SHIP:
    case CATEGORY_ASSAULT_SHIP:
      if (cw.category == CATEGORY_ASSAULT_SHIP && airParty) {
        if (!listedIn(SITETYPE_PORT)) return 0;
      } else if (cw.category == CATEGORY_LANDING_SHIP || pw.domain == DOMAIN_GROUND) {
        if (testTerrain != TERRAIN_SHOAL && testTerrain != SITETYPE_PORT) return 0;
        if (testTerrain == SITETYPE_PORT && !listedIn(SITETYPE_PORT)) return 0;
      }
      break;
    case 46: case CATEGORY_MIDGET_SUBMARINE:
      if (testTerrain != SITETYPE_PORT || !listedIn(SITETYPE_PORT)) return 0;
      break;
    case 9:
      if (testTerrain != SITETYPE_AIRPORT || !listedIn(SITETYPE_AIRPORT)) return 0;
      break;
    default:
      break;
  }
  // Clipping to the array size keeps a larger capacity in the type table from promising slots the
  // cargo list does not have.
  const u16 capacity = cw.cargoCapacity < CARGO_COUNT ? cw.cargoCapacity : CARGO_COUNT;
  if (capacity == 0) return 0;
  if (c->cargoCount >= capacity) {
    bool among = false;
    // A full carrier is still accepted when the selected party is already in its list, since it
    // needs no further slot.
    for (int i = 0; i < CARGO_COUNT; ++i) among |= c->cargo[i] == GetActionState()->selectedParty;
    if (!among) return 0;
  }
  // Limits nesting to a party inside a carrier inside a carrier. An empty party may board a
  // carrier that is itself aboard (0 + 1), but a party with cargo may not (1 + 1), nor may one
  // whose cargo carries something.
  if (CargoDepth(*p) + AboardDepth(*c) >= 2) return 0;
  return CarrierTakes(pw, cw.category);
}

int CanLoad(u16 party) {
  const PartyRecord* p = PartyOf(party);
  if (!p) return 0;
  CellInfo info{};
  GetCommandTargetInfo(info);
  const u16 nation = GetPartyNation(party);
  const PartyRecord* q = PartyOf(info.party);
  if (info.siteRecord) {
    if (q) {
      // A party of a non-allied nation on the cell blocks loading altogether, including into
      // carriers stowed in the site.
      if (!IsAllied(GetPartyNation(info.party), nation)) return 0;
      if (IsCarrierCategory(TypeOf(*q).category) && CanLoadInto(party, info.party, 0)) return 1;
    }
    const SiteRecord& s = *info.siteRecord;
    const bool holds = (s.type >= SITETYPE_CAPITAL && s.type <= SITETYPE_AIRPORT) || s.type == SITETYPE_TUNNEL ||
                       s.type == SITETYPE_FORTRESS;
    if (!holds) return 0;
    const int capacity = s.capacity < SITE_STOCK_COUNT ? s.capacity : SITE_STOCK_COUNT;
    for (int i = 0; i < capacity; ++i) {
      // Empty stock entries need no test of their own, because CanLoadInto answers 0 for an index
      // without a party.
      if (CanLoadInto(party, s.stock[i], 0)) return 1;
    }
    return 0;
  }
  // Away from a site only a carrier of the same nation counts, so the answer depends on the one
  // party standing on the cell.
  return q && GetPartyNation(info.party) == nation && IsCarrierCategory(TypeOf(*q).category) &&
         CanLoadInto(party, info.party, 0);
}

int CanChangeArmament(u16 party) {
  const PartyRecord* p = PartyOf(party);
  if (!p) return 0;
  const WeaponRecord& w = TypeOf(*p);
  int modes = 0;
  for (const ArmamentMode& m : w.modes) {
    bool armed = false;
    for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) armed |= m.maxAmmo[s] != 0;
    modes += armed;
  }
  // A choice needs at least two modes with ammunition in some slot; a type with a single usable
  // mode has nothing to change to.
  if (modes < 2) return 0;
  // Aboard a carrier the change is allowed at once. Elsewhere the party must be stowed in a site
  // of its own nation that serves its kind of movement; an ally's site does not do.
  if ((p->status & PARTYST_ABOARD) && p->carrier < PARTY_COUNT) return 1;
  const SiteRecord* s = SiteOf(FindSiteHoldingParty(party));
  return s && s->owner == GetPartyNation(party) && SiteTypeAcceptsClass(w, static_cast<u16>(s->type - SITE_TYPE_FIRST));
}

int CanAccommodate(u16 party) {
  const PartyRecord* p = PartyOf(party);
  if (!p) return 0;
  const WeaponRecord& w = TypeOf(*p);
  const u16 capacity = w.cargoCapacity < CARGO_COUNT ? w.cargoCapacity : CARGO_COUNT;
  if (capacity == 0) return 0;
  const ActionState& a = *GetActionState();
  const bool moved = a.destX != a.startX || a.destY != a.startY;
  const u16 ownTerrain = IsOnMap(p->x, p->y) ? GetMapCell(p->x, p->y)->terrain : u16{NO_INDEX};
  // Both status bits must be set. Carriers of categories 9 and 46 take passengers only while in
  // the hangar, without having moved, at an airport or a port respectively.
  const bool inHangar = (p->status & (PARTYST_STOWED | PARTYST_HANGAR)) == (PARTYST_STOWED | PARTYST_HANGAR);
  if (w.category == 9 && (!inHangar || moved || ownTerrain != SITETYPE_AIRPORT)) return 0;
  if (w.category == 46 && (!inHangar || moved || ownTerrain != SITETYPE_PORT)) return 0;
  if (p->cargoCount >= capacity) return 0;
  // A carrier that is not standing on the map itself must have room to come out, so another party
  // on the destination rules the command out.
  if ((p->status & OFF_THE_MAP) && OtherPartyOnDestination(party)) return 0;
  if (!IsOnMap(a.destX, a.destY)) return 0;
  const MapCell& dest = *GetMapCell(a.destX, a.destY);
  CellInfo around[HEXDIR_COUNT];
  GetNeighbourCells(a.destX, a.destY, around);
  int any = 0;
  for (const CellInfo& c : around) {
    if (!IsOnMap(c.x, c.y)) continue;
    const u16 q = GetMapCell(c.x, c.y)->party;
    const PartyRecord* r = PartyOf(q);
    if (!r || r->transportMark == 0) continue;
    const WeaponRecord& rw = TypeOf(*r);
    if (rw.category != CATEGORY_CIVILIANS) continue;
    // The civilians must be able to enter the destination's terrain to reach the carrier.
    // Neighbours that could not get there are not offered, even if they would fit aboard.
    if (TerrainMoveCost(dest.terrain, rw.moveType, rw, dest.site) == MOVE_COST_BLOCKED) continue;
    // Only the parties this carrier can take are offered.
    if (!CarrierTakes(rw, w.category)) continue;
    Mark(c.x, c.y, false);
    any = 1;
  }
  return any;
}
