/*
 * Works out what a site may build and turns war funds into parties held in the site's stock. A
 * ProductionVisit copies the stock into rows and remembers the opening funds; adding or removing
 * an order then changes its rows and the live funds of the nation record. CommitProduction hands
 * each order to CreateProducedParty, which writes the party table and the stock. A visit ends
 * once, by commit or cancel, and takes no order afterwards. Its party count and rows are taken at
 * the opening and do not follow later changes to the tables.
 */
#include "model/production.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/file_io.h"
#include "model/host.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/selection.h"
#include "model/tables.h"
#include "model/war_stats.h"
#include "support/file_object.h"
#include "support/program_folder.h"

namespace {

constexpr u16 KIND_HIGH_AIR = 0x1, KIND_GROUND = 0x2, KIND_SEA = 0x4;

// The bound is tested before the table is read, so 65535 may be passed in. An empty slot also
// answers null, and callers need test only the pointer.
SiteRecord* SiteOf(u16 site) {
  return site < SITE_COUNT && GetSiteTable()[site].type != NO_INDEX ? GetSiteTable() + site : nullptr;
}

// The site's stock rows in production: its capacity, never more than the rows there are.
int ProductionCapacity(const SiteRecord& s) { return std::min<int>(s.capacity, PRODUCTION_SLOT_COUNT); }

bool InCategory(u16 domain, u16 category) {
  switch (category) {
    case PRODUCTION_AIR: return domain == DOMAIN_HIGH_AIR || domain == DOMAIN_LOW_AIR;
    case PRODUCTION_GROUND: return domain == DOMAIN_GROUND;
    case PRODUCTION_SEA: return domain == DOMAIN_SEA || domain == DOMAIN_UNDERWATER;
    default: return false;
  }
}

}  // namespace

int LoadProductFile(int, u8* buffer) {
  const std::string path = std::string(GetProgramFolder()) + "product.rnp";
  FileObject file;
  if (!file.OpenFileWithMode(path.c_str(), FILEMODE_GAME_READ, nullptr)) {
    ReportFileProblem(path.c_str(), LastFileError(path.c_str()));
    ShowMessage("product.rnp", MSG_CANNOT_OPEN);
    return 0;
  }
  // Header and block are read together, 16 + 2204 = 2220 bytes, into a local image. The caller's
  // buffer is written only after a full read, so a failure leaves its contents as they were.
  u8 image[sizeof(FileHeader) + PRODUCT_TABLE_SIZE];
  std::int32_t n = file.ReadFileObject(image, sizeof image);
  if (n != static_cast<std::int32_t>(sizeof image)) {
    ReportFileProblem(path.c_str(), n < 0 ? LastFileError(path.c_str())
                                          : "too short: " + std::to_string(n) + " bytes of " + std::to_string(sizeof image));
    ShowMessage("product.rnp", MSG_CANNOT_READ);
    return 0;
  }
  std::memcpy(buffer, image + sizeof(FileHeader), PRODUCT_TABLE_SIZE);
  return 1;
}

// The product is computed in 32 bits and cannot overflow: the highest cost, 65535, gives 655350.
u32 CalcProductionPrice(u16 cost, u16) { return cost * 10u; }

// Each nation owns a fixed run of 200 slots, nation 3 having 400 to 599. The record test comes
// first because nation - 1 would point outside the table for nation 0.
int CountNationParties(u16 nation) {
  if (!GetNationRecord(nation)) return 0;
  const PartyRecord* parties = GetPartyTable() + (nation - 1) * PARTIES_PER_NATION;
  int n = 0;
  for (int i = 0; i < PARTIES_PER_NATION; ++i) n += parties[i].weapon < WEAPON_COUNT;
  return n;
}

// The order of the tests is the priority when several bits are set: kinds 0x3 gives air, 0x6 gives
// sea.
u16 ChooseProductionCategory(u16 kinds) {
  if (kinds & KIND_SEA) return PRODUCTION_SEA;
  if (kinds & KIND_HIGH_AIR) return PRODUCTION_AIR;
  if (kinds & KIND_GROUND) return PRODUCTION_GROUND;
  return PRODUCTION_NONE;
}

std::vector<u16> BuildProducibleList(u16 category, u16 nation) {
  std::vector<u16> list;
  const NationRecord* n = GetNationRecord(nation);
  if (!n) return list;
  // The remainder keeps the shift below the 32 bits of the mask, since a wider shift is undefined.
  // Country codes 0 to 28 are unchanged by it.
  const u32 countryBit = 1u << (n->country % 32);
  const WeaponRecord* weapons = GetWeaponTable();
  for (u16 w = 0; w < WEAPON_COUNT; ++w) {
    const WeaponRecord& r = weapons[w];
    if ((r.production & PRODUCTION_PRODUCIBLE) && r.cost != 0 && (r.countries & countryBit) &&
        InCategory(r.domain, category)) {
      list.push_back(w);
    }
  }
  return list;
}

// Both searches for room finish before anything is written, so a refusal leaves funds, stock and
// parties untouched. The site's owner, the unit list and the funds are not tested here; callers
// have to settle those first.
u16 CreateProducedParty(u16 nation, u16 site, u16 weapon) {
  NationRecord* n = GetNationRecord(nation);
  SiteRecord* s = SiteOf(site);
  if (!n || !s || weapon >= WEAPON_COUNT) return NO_INDEX;
  int place = 0;
  const int capacity = ProductionCapacity(*s);
  while (place < capacity && s->stock[place] != NO_INDEX) ++place;
  if (place == capacity) return NO_INDEX;
  const u16 first = static_cast<u16>((nation - 1) * PARTIES_PER_NATION);
  u16 party = first;
  while (party < first + PARTIES_PER_NATION && GetPartyTable()[party].weapon < WEAPON_COUNT) ++party;
  if (party == first + PARTIES_PER_NATION) return NO_INDEX;

  const WeaponRecord& w = GetWeaponTable()[weapon];
  const u32 price = CalcProductionPrice(w.cost, n->marketRate);
  // Funds are unsigned, so a plain subtraction could wrap to a huge sum. Funds of 300 against a
  // price of 500 become 0, while the statistics below still count the full 500.
  n->funds = n->funds > price ? n->funds - price : 0;
  // Every purchase, the computer's and a replayed one too, counts as production cost and as
  // spending of the turn, as a person's does: a peer replaying it records what the acting machine
  // recorded.
  AddProductionCost(nation, price);
  AddSpending(nation, price);
  // This link and the position copied from the site below belong together: FindPlaceFault reports
  // a stowed party whose x and y differ from the site's.
  s->stock[place] = party;

  PartyRecord& p = GetPartyTable()[party];
  // The slot may still hold values of a deleted party, so every field of the record is set from
  // here on. A field added to PartyRecord needs a line here too.
  std::memcpy(p.name, w.name, sizeof p.name);
  p.weapon = weapon;
  p.strength = FULL_STRENGTH;
  p.x = s->x;
  p.y = s->y;
  p.mode = w.initialMode;
  for (int i = 0; i < WEAPON_SLOT_COUNT; ++i) p.ammo[i] = 0;
  p.fuel = w.modes[w.initialMode].maxFuel;
  // The status of a person's production, for every produced party (the computer's purchase and a
  // replay from a peer included): by design the same party on every machine.
  p.status = PARTYST_ACTED | PARTYST_HANGAR;
  p.experience = 0;
  p.readiness = MAX_READINESS;
  p.cargoCount = 0;
  p.weaponWord = w.partyWord;
  // 65535 marks an empty place because 0 is a valid party index.
  for (int i = 0; i < CARGO_COUNT; ++i) p.cargo[i] = NO_INDEX;
  p.carrier = NO_INDEX;
  p.victoryMark = p.protectMark = p.transportMark = 0;
  p.targetX = p.targetY = NO_INDEX;
  p.flags = 0;
  return party;
}

// The nation record is required as well as a matching owner; otherwise a nation argument of 0 or
// 10 would match a site that belongs to nobody.
int CanNationProduceAt(u16 nation, u16 site) {
  const SiteRecord* s = SiteOf(site);
  if (!s || !GetNationRecord(nation)) return 0;
  const bool producing = s->type == SITETYPE_CAPITAL || s->type == SITETYPE_LARGE_CITY || s->type == SITETYPE_PORT ||
                         s->type == SITETYPE_AIRPORT;
  return producing && s->owner == nation && s->capacity > 0 && s->durability != 0;
}

int CanProduceAtCursorSite() {
  const SelectedCellRecord& sel = *GetSelectedCell();
  const u16 nation = GetGameState()->nation;
  return sel.siteRecord && CanNationProduceAt(nation, sel.site) && IsLocalHumanNation(nation);
}

int CheckProductionOrder(u16 nation, u16 site, u16 weapon) {
  if (!CanNationProduceAt(nation, site)) return ORDER_NO_PRODUCTION;
  // The visit is opened only to ask. Its destructor writes back the opening funds, which no order
  // has changed.
  const ProductionVisit visit(site);
  return visit.OrderRefusal(weapon);
}

ProductionVisit::ProductionVisit(u16 site) : site_(site) {
  // The rows are cleared before the early return below, so they read as empty even for a visit
  // without a nation.
  for (ProductionSlot& slot : slots_) slot = {NO_INDEX, STOCK_WAITING};
  const SiteRecord* s = SiteOf(site);
  const NationRecord* n = s ? GetNationRecord(s->owner) : nullptr;
  if (!n) return;
  nation_ = s->owner;
  openingFunds_ = n->funds;
  capacity_ = ProductionCapacity(*s);
  for (int i = 0; i < capacity_; ++i) {
    // Gaps are closed up: stock places 12, empty, 15 become rows 0 and 1. A row number is
    // therefore not a stock place.
    if (s->stock[i] != NO_INDEX) slots_[rows_++] = {s->stock[i], STOCK_WAITING};
  }
  parties_ = CountNationParties(nation_);
  category_ = ChooseProductionCategory(s->kinds);
  if (category_ != PRODUCTION_NONE) producible_ = BuildProducibleList(category_, nation_);
}

ProductionVisit::~ProductionVisit() { CancelProduction(); }

u32 ProductionVisit::Funds() const {
  const NationRecord* n = GetNationRecord(nation_);
  return n ? n->funds : 0;
}

u32 ProductionVisit::Price(u16 weapon) const {
  const NationRecord* n = GetNationRecord(nation_);
  return weapon < WEAPON_COUNT && n ? CalcProductionPrice(GetWeaponTable()[weapon].cost, n->marketRate) : 0;
}

int ProductionVisit::IsAffordable(std::size_t row) const {
  return row < producible_.size() && Price(producible_[row]) <= Funds();
}

// The first reason that applies is the one reported. With 198 parties and 2 orders the answer is
// the party limit, even if the site is full too.
int ProductionVisit::RoomRefusal() const {
  if (finished_ || category_ == PRODUCTION_NONE) return ORDER_NO_PRODUCTION;
  if (PartyTotal() >= NATION_PARTY_LIMIT) return ORDER_PARTY_LIMIT;
  if (rows_ >= capacity_) return ORDER_SITE_FULL;
  return ORDER_TAKEN;
}

int ProductionVisit::CanAddOrder() const { return RoomRefusal() == ORDER_TAKEN; }

int ProductionVisit::OrderRefusal(u16 weapon) const {
  // Without a category the list is empty, so this test is skipped and the refusal becomes
  // ORDER_NO_PRODUCTION.
  if (category_ != PRODUCTION_NONE &&
      std::find(producible_.begin(), producible_.end(), weapon) == producible_.end())
    return ORDER_NOT_LISTED;
  // This relies on ORDER_TAKEN being 0.
  if (const int room = RoomRefusal()) return room;
  return Price(weapon) > Funds() ? ORDER_BEYOND_FUNDS : ORDER_TAKEN;
}

int ProductionVisit::AddProductionOrder(std::size_t row) {
  if (row >= producible_.size() || OrderRefusal(producible_[row]) != ORDER_TAKEN) return 0;
  const u16 weapon = producible_[row];
  // OrderRefusal has shown that the price is within the funds and that a row is free, so neither
  // this subtraction nor the write to slots_ can run over.
  GetNationRecord(nation_)->funds -= Price(weapon);
  slots_[rows_++] = {weapon, STOCK_ORDER};
  ++orders_;
  return 1;
}

int ProductionVisit::RemoveProductionOrder(int i) {
  if (finished_ || i < 0 || i >= rows_ || slots_[i].kind != STOCK_ORDER) return 0;
  GetNationRecord(nation_)->funds += Price(slots_[i].id);
  // Later rows move up one place so that rows_ stays the next free index; the last row, now a
  // duplicate, is blanked.
  std::copy(slots_ + i + 1, slots_ + rows_, slots_ + i);
  slots_[--rows_] = {NO_INDEX, STOCK_WAITING};
  --orders_;
  return 1;
}

int ProductionVisit::CommitProduction() {
  if (finished_ || !GetNationRecord(nation_)) return 0;
  // Set before any party is made, so that the destructor's cancel does not restore the opening
  // funds and undo the payments.
  finished_ = true;
  int made = 0;
  for (int i = 0; i < rows_; ++i) {
    if (slots_[i].kind != STOCK_ORDER) continue;
    const u16 weapon = slots_[i].id;
    // The order's price goes back and the creation pays it again, only for a party it makes.
    GetNationRecord(nation_)->funds += Price(weapon);
    if (CreateProducedParty(nation_, site_, weapon) == NO_INDEX) continue;
    ++made;
    if (!IsOfflineGame()) GetGameHost().SendProduction(nation_, site_, weapon);
  }
  return made;
}

// The opening sum is put back whole instead of adding up the orders, so any other change to the
// nation's funds during the visit is overwritten.
void ProductionVisit::CancelProduction() {
  if (finished_) return;
  finished_ = true;
  if (NationRecord* n = GetNationRecord(nation_)) n->funds = openingFunds_;
}
