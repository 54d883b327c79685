/*
 * Turns a production profile into purchases for the thinking nation. GoThinkProduction sets the
 * think context first, because the nation, its sites and its funds are all looked up through it.
 * SelThinkProduction then walks the profile's entries, asks FindProducibleWeapon for a type and a
 * site, and hands the pair to BuyThinkUnit at once. Funds and free places are read again for each
 * lookup, so the next one sees whatever a purchase changed.
 */
#include "think/production.h"

#include <algorithm>
#include <cstring>

#include "model/files.h"
#include "model/game_start.h"
#include "model/host.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/production.h"
#include "model/tables.h"
#include "think/orders.h"
#include "think/think.h"

namespace {

constexpr u16 KIND_AIR = 0x1, KIND_GROUND = 0x2, KIND_SEA = 0x4;
constexpr u8 NO_CATEGORY = 255;

bool IsProducer(u16 type) {
  return type == SITETYPE_CAPITAL || type == SITETYPE_LARGE_CITY || type == SITETYPE_PORT || type == SITETYPE_AIRPORT;
}

// Every bit that is set must admit the domain, so further bits narrow the choice; a site with no
// bit set accepts any domain.
bool AcceptsDomain(u16 kinds, u16 domain) {
  if ((kinds & KIND_AIR) && domain != DOMAIN_HIGH_AIR && domain != DOMAIN_LOW_AIR) return false;
  if ((kinds & KIND_GROUND) && domain != DOMAIN_GROUND) return false;
  if ((kinds & KIND_SEA) && domain != DOMAIN_SEA && domain != DOMAIN_UNDERWATER) return false;
  return true;
}

// A free place where a party can be produced: within the site's production rows.
bool HasProductionPlace(const SiteRecord& s) {
  u16 stock[SITE_STOCK_COUNT];
  std::memcpy(stock, s.stock, sizeof stock);
  return HasFreePlace(stock, SITE_STOCK_COUNT, std::min<int>(s.capacity, PRODUCTION_SLOT_COUNT));
}

// A site of the nation where t can be produced.
int FindSiteFor(const WeaponRecord& t) {
  const u16 own = GetThinkContext().nation;
  const SiteRecord* sites = GetSiteTable();
  // The first fitting site in table order wins; neither distance nor the number of places left
  // counts.
  for (int i = 0; i < SITE_COUNT; ++i) {
    const SiteRecord& s = sites[i];
    if (!IsProducer(s.type) || s.owner != own || s.durability == 0) continue;
    if (AcceptsDomain(s.kinds, t.domain) && HasProductionPlace(s)) return i;
  }
  return -1;
}

}  // namespace

// The clamp keeps the pointer inside the list, but it also turns PROFILE_NONE into the last
// profile, so callers must sort that value out first.
const u8* GetProductionProfile(int profile) {
  return GetProductionList() +
         static_cast<std::size_t>(std::clamp(profile, 0, PRODUCTION_PROFILE_COUNT - 1)) * PRODUCTION_PROFILE_SIZE;
}

int IsThinkNationFull() { return CountThinkUnits() >= PARTIES_PER_NATION; }

// A price of 0 stands for "not for sale": the weapon index is out of range or there is no nation.
// FindProducibleWeapon skips such types.
u32 GetThinkPrice(u16 weapon) {
  const NationRecord* n = GetThinkNation();
  return weapon < WEAPON_COUNT && n ? CalcProductionPrice(GetWeaponTable()[weapon].cost, n->marketRate) : 0;
}

int SelProductionProfile() {
  // The early turns return profile 0 without looking at the sites. Later only sites with a free
  // place count, so a nation with a free port and a full airport gets 3, not 4.
  if (GetGameState()->turn < 6) return 0;
  const u16 own = GetThinkContext().nation;
  bool any = false, port = false, airport = false;
  const SiteRecord* sites = GetSiteTable();
  for (int i = 0; i < SITE_COUNT; ++i) {
    const SiteRecord& s = sites[i];
    if (s.type == NO_INDEX || s.owner != own || s.durability == 0 || !SiteHasFreePlace(s)) continue;
    any = true;
    port |= s.type == SITETYPE_PORT;
    airport |= s.type == SITETYPE_AIRPORT;
  }
  if (port && airport) return 4;
  if (port) return 3;
  if (airport) return 2;
  return any ? 1 : PROFILE_NONE;
}

int FindProducibleWeapon(u16 category, u16& weapon, u16& site) {
  const NationRecord* n = GetThinkNation();
  if (!n) return 0;
  // Shifting a 32-bit value by 32 or more is undefined, so a larger country number gets an empty
  // mask and matches no type.
  const u32 countryBit = n->country < 32 ? 1u << n->country : 0;
  const WeaponRecord* types = GetWeaponTable();
  for (u16 t = 0; t < WEAPON_COUNT; ++t) {
    const WeaponRecord& w = types[t];
    if (w.category != category || !(w.countries & countryBit) || !(w.production & PRODUCTION_COMPUTER)) continue;
    const i32 price = static_cast<i32>(GetThinkPrice(t));
    // Both sides are compared as signed numbers, so funds that read as negative can pay for
    // nothing.
    if (price == 0 || price > static_cast<i32>(n->funds)) continue;
    const int s = FindSiteFor(w);
    if (s < 0) continue;
    weapon = t;
    site = static_cast<u16>(s);
    return 1;
  }
  return 0;
}

u16 BuyThinkUnit(u16 site, u16 weapon) {
  const u16 own = GetThinkContext().nation;
  // The purchase makes the party a person's production makes, its status included, so that the
  // machines that replay it through the same creation hold the same party.
  const u16 party = CreateProducedParty(own, site, weapon);
  if (party == NO_INDEX) return NO_INDEX;
  PlacePartiesOnCells();
  // Sent only once the party exists, so a refused purchase is not replayed on the other machines.
  if (!IsOfflineGame()) GetGameHost().SendProduction(own, site, weapon);
  return party;
}

void SelThinkProduction() {
  if (IsThinkNationFull()) return;
  const int profile = SelProductionProfile();
  if (profile == PROFILE_NONE) return;
  const u8* entries = GetProductionProfile(profile);
  bool bought = true;
  for (int sweep = 0; bought; ++sweep) {
    bought = false;
    for (int e = 0; e < PROFILE_ENTRY_COUNT; ++e) {
      const u8* entry = entries + 3 * e;
      // An entry buys at most one party a sweep, from the first alternative with an affordable
      // type and a site. The direction alternates: an entry holding 4, 7, 9 tries 4 first in sweep
      // 0 and 9 first in sweep 1.
      for (int k = 0; k < 3; ++k) {
        const u8 category = entry[sweep % 2 == 0 ? k : 2 - k];
        u16 weapon = 0, site = 0;
        if (category == NO_CATEGORY || !FindProducibleWeapon(category, weapon, site)) continue;
        if (BuyThinkUnit(site, weapon) != NO_INDEX) bought = true;
        // A found pair ends the entry even if the purchase is refused. Only a party actually made
        // sets bought, so refusals alone cannot keep the sweeps running.
        break;
      }
      if (IsThinkNationFull()) return;
    }
  }
}

void GoThinkProduction(MoveGridCell* grid, u8* work) {
  SetThinkContext(grid, work);
  SelThinkProduction();
  ResetMoveGridMarks(grid);
}
