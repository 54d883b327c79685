/*
 * Lends a site's stock to a temporary party and takes back what is left. CreateSiteWeaponParty
 * checks that the site may act, picks the weapon through GetSiteWeapon and passes both to
 * CreatePartyAtSite, which fills the first free slot of the nation. The party remembers its site
 * in victoryMark, and ReturnSiteWeaponParty follows that index to write the ammunition back before
 * it clears the slot.
 */
#include "model/site_weapons.h"

#include <cstring>

#include "model/capture.h"
#include "model/nations.h"
#include "model/tables.h"

namespace {

constexpr u16 CATEGORY_SITE_WEAPON = 53;

// The lowest matching index wins, so the order of the weapon table decides which weapon a site
// fields.
template <class Pred>
u16 FirstSiteWeapon(Pred pred) {
  const WeaponRecord* weapons = GetWeaponTable();
  for (u16 w = 0; w < WEAPON_COUNT; ++w) {
    if (weapons[w].category == CATEGORY_SITE_WEAPON && pred(weapons[w])) return w;
  }
  return NO_INDEX;
}

const SiteRecord* SiteOf(u16 site) {
  return site < SITE_COUNT && GetSiteTable()[site].type != NO_INDEX ? GetSiteTable() + site : nullptr;
}

}  // namespace

u16 GetMissileBaseWeapon() {
  return FirstSiteWeapon([](const WeaponRecord& w) { return w.modes[0].maxAmmo[0] != 0; });
}

u16 GetFortressWeapon() {
  return FirstSiteWeapon([](const WeaponRecord& w) { return w.cargoCapacity != 0; });
}

u16 GetSiteWeapon(u16 site) {
  const SiteRecord* s = SiteOf(site);
  if (!s) return NO_INDEX;
  if (s->type == SITETYPE_FORTRESS) return GetFortressWeapon();
  if (s->type != SITETYPE_MISSILE_BASE) return NO_INDEX;
  const u16 base = GetMissileBaseWeapon();
  // The offset comes from the map file.
  if (base == NO_INDEX || s->missileOffset >= WEAPON_COUNT - base) return NO_INDEX;
  // Base 40 with offset 2 gives weapon 42.
  return static_cast<u16>(base + s->missileOffset);
}

int CreateSiteWeaponParty(u16 x, u16 y, u16, u16 site) {
  const SiteRecord* s = SiteOf(site);
  // The fielded flag refuses a second fielding in the same turn whatever the cell holds: a site
  // fields its weapon once a turn.
  if (!s || s->fielded || s->durability == 0 || s->owner != GetGameState()->nation) return -1;
  if (s->type != SITETYPE_MISSILE_BASE && s->type != SITETYPE_FORTRESS) return -1;
  bool stocked = false;
  for (int i = 0; i < WEAPON_SLOT_COUNT; ++i) stocked |= s->stockAmmo[i] != 0;
  if (!stocked) return -1;
  // A last launch on turn 7 with interval 2 blocks turns up to 9; turn 10 is the first allowed.
  if (s->type == SITETYPE_MISSILE_BASE && GetGameState()->turn <= s->lastLaunch + s->launchInterval) return -1;
  const u16 weapon = GetSiteWeapon(site);
  if (weapon == NO_INDEX) return -1;
  return CreatePartyAtSite(x, y, weapon, site, s->owner);
}

int CreatePartyAtSite(u16 x, u16 y, u16 weapon, u16 site, u16 nation) {
  const SiteRecord* s = SiteOf(site);
  if (!GetNationRecord(nation) || !s || weapon >= WEAPON_COUNT) return -1;
  // Nation 2 owns parties 200 to 399.
  const u16 first = static_cast<u16>((nation - 1) * PARTIES_PER_NATION);
  for (u16 party = first; party < first + PARTIES_PER_NATION; ++party) {
    PartyRecord& p = GetPartyTable()[party];
    if (p.weapon < WEAPON_COUNT) continue;
    const WeaponRecord& w = GetWeaponTable()[weapon];
    std::memcpy(p.name, w.name, sizeof p.name);
    // Copied, not moved: the site keeps its count until ReturnSiteWeaponParty overwrites it.
    for (int i = 0; i < WEAPON_SLOT_COUNT; ++i) p.ammo[i] = s->stockAmmo[i];
    p.weapon = weapon;
    p.strength = FULL_STRENGTH;
    p.x = x;
    p.y = y;
    p.fuel = w.modes[w.initialMode].maxFuel;
    p.status = PARTYST_FIELDED;
    p.experience = 0;
    p.readiness = MAX_READINESS;
    p.cargoCount = 0;
    p.weaponWord = w.partyWord;
    for (int i = 0; i < CARGO_COUNT; ++i) p.cargo[i] = NO_INDEX;
    p.carrier = NO_INDEX;
    p.victoryMark = site;
    p.protectMark = p.transportMark = 0;
    p.targetX = p.targetY = NO_INDEX;
    return party;
  }
  return -1;
}

int ReturnSiteWeaponParty(u16 party) {
  if (party >= PARTY_COUNT) return 0;
  const PartyRecord& p = GetPartyTable()[party];
  if (p.weapon >= WEAPON_COUNT || !(p.status & PARTYST_FIELDED)) return 0;
  if (p.victoryMark < SITE_COUNT) {
    SiteRecord& s = GetSiteTable()[p.victoryMark];
    // The mark is set here on return, not when the party is created.
    s.fielded = 1;
    for (int i = 0; i < WEAPON_SLOT_COUNT; ++i) s.stockAmmo[i] = static_cast<u8>(p.ammo[i]);
    s.lastLaunch = static_cast<u8>(GetGameState()->turn);
  }
  // Comes last because p refers to the slot being cleared, and its ammunition and site are read
  // above.
  ClearPartyRecord(party);
  return 1;
}

void RefillSiteStock(u16 site) {
  // A valid weapon also proves that the site index is in range and the site exists, so the table
  // access below needs no check of its own.
  const u16 weapon = GetSiteWeapon(site);
  if (weapon == NO_INDEX) return;
  const WeaponRecord& w = GetWeaponTable()[weapon];
  SiteRecord& s = GetSiteTable()[site];
  for (int i = 0; i < WEAPON_SLOT_COUNT; ++i) s.stockAmmo[i] = static_cast<u8>(w.modes[w.initialMode].maxAmmo[i]);
  s.launchInterval = w.launchInterval;
}
