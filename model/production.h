// The rules of production: what a site can build, the price, the limit of 200 parties a nation,
// one visit of a site in the production phase with its orders and the money they hold, and the
// one function that makes every produced party (for a person here, the computer player and the
// replay of a peer's production).
#pragma once

#include <cstddef>
#include <vector>

#include "model/records.h"

inline constexpr int PRODUCTION_SLOT_COUNT = 6;  // a site's stock rows in production
inline constexpr int NATION_PARTY_LIMIT = PARTIES_PER_NATION;

// Categories of a visit.
enum : u16 {
  PRODUCTION_AIR = 0,
  PRODUCTION_GROUND = 1,
  PRODUCTION_SEA = 2,
  PRODUCTION_NONE = 65535,
};

// A row of a site's stock in a visit: a party waiting in the site (id = its party index) or an
// order of this visit (id = the unit type).
enum : u16 { STOCK_WAITING = 0, STOCK_ORDER = 1 };
struct ProductionSlot {
  u16 id;    // 65535 empty
  u16 kind;  // STOCK_
};

// Reads "product.rnp" of the program folder: skips its 16-byte header and reads the 2204-byte
// product block into buffer. 1 on success; 0 after message 101 (cannot open) or 102 (short or
// failed read), captioned "product.rnp".
int LoadProductFile(int unused, u8* buffer);

// The price of a party of 10: cost x 10. The market rate plays no part.
u32 CalcProductionPrice(u16 cost, u16 marketRate);
// The nation's used party slots (nation 1..9; 0 otherwise).
int CountNationParties(u16 nation);
// The category of a site's production kinds: sea when it can build ships, else air when it can
// build aircraft, else ground; PRODUCTION_NONE without any.
u16 ChooseProductionCategory(u16 kinds);
// The unit types the nation may produce in the category, in index order: producible, with a
// cost, for the nation's country and of the category's domains.
std::vector<u16> BuildProducibleList(u16 category, u16 nation);

// Makes one produced party of the nation in the first free stock place of the site (within its
// production capacity) and the nation's first free party slot: pays the price from the war
// funds (never below 0) and counts it as production cost and spending of the current turn. The
// party waits in the site (acted, in its hangar), at full strength and readiness, with the fuel
// of its first armament mode; it is armed by the next supply phase. The party index, or 65535
// when the site or the nation has no room (nothing is paid then).
u16 CreateProducedParty(u16 nation, u16 site, u16 weapon);

// 1 when the site is one where the nation may produce: a capital, large city, port or airport of
// that nation with a production capacity, not destroyed.
int CanNationProduceAt(u16 nation, u16 site);
// 1 when the selected site may open production: a site where the current nation may produce,
// that nation played by a person here.
int CanProduceAtCursorSite();

// Why an order of one party is not taken; ORDER_TAKEN when it is.
enum ProductionRefusal : int {
  ORDER_TAKEN = 0,
  ORDER_NO_PRODUCTION,  // the site produces nothing for the nation
  ORDER_NOT_LISTED,     // a unit type the site may not produce for the nation
  ORDER_PARTY_LIMIT,    // the nation's parties with the orders are at the limit
  ORDER_SITE_FULL,      // the site's stock is full
  ORDER_BEYOND_FUNDS,   // the price is more than the war funds
};
// Whether the nation's person visiting the site now could order one party of the weapon: the
// decision of the production dialog, for a peer's purchase that the host checks.
int CheckProductionOrder(u16 nation, u16 site, u16 weapon);

// One visit of a site in the production phase. The orders hold their price: it leaves the war
// funds when an order is added and comes back when it is removed; Cancel (or a visit that ends
// without CommitProduction) restores the funds of the opening. The rows are the parties waiting
// in the site followed by the orders.
class ProductionVisit {
 public:
  explicit ProductionVisit(u16 site);
  ~ProductionVisit();
  ProductionVisit(const ProductionVisit&) = delete;
  ProductionVisit& operator=(const ProductionVisit&) = delete;

  u16 Site() const { return site_; }
  u16 Nation() const { return nation_; }
  // PRODUCTION_NONE: this site produces nothing (or is no site of a nation); no order is taken.
  u16 Category() const { return category_; }
  int Capacity() const { return capacity_; }
  u32 OpeningFunds() const { return openingFunds_; }
  u32 Funds() const;

  const std::vector<u16>& Producible() const { return producible_; }
  u32 Price(u16 weapon) const;
  int IsAffordable(std::size_t row) const;

  int RowCount() const { return rows_; }
  const ProductionSlot& Slot(int i) const { return slots_[i]; }
  // The nation's parties with the orders of the visit, against the limit of 200.
  int PartyTotal() const { return parties_ + orders_; }
  // Another order fits: under the party limit and the site's capacity.
  int CanAddOrder() const;
  // Why another order of the weapon would not be taken (ORDER_TAKEN when it would).
  int OrderRefusal(u16 weapon) const;

  // An order of the producible row; 1 when it was placed and paid.
  int AddProductionOrder(std::size_t row);
  // Takes back the order in row i (later rows move up); 1 when it was an order.
  int RemoveProductionOrder(int i);
  // Turns every order into a party waiting in the site; an order that finds no room is refunded.
  // In a network game each party made is sent to the peers. The parties made.
  int CommitProduction();
  void CancelProduction();

 private:
  // Why no further order fits (ORDER_TAKEN when one does).
  int RoomRefusal() const;

  u16 site_;
  u16 nation_ = NO_NATION;
  u16 category_ = PRODUCTION_NONE;
  int capacity_ = 0;
  u32 openingFunds_ = 0;
  int parties_ = 0;
  int orders_ = 0;
  int rows_ = 0;
  bool finished_ = false;
  ProductionSlot slots_[PRODUCTION_SLOT_COUNT];
  std::vector<u16> producible_;
};
