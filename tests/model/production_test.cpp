/*
 * Drives a ProductionVisit at a site: each order takes its price from the nation's funds at once,
 * CommitProduction turns the orders into parties, and cancelling or leaving an uncommitted visit
 * returns the money. CreateProducedParty makes a party directly, as a network peer does when it
 * repeats a production, and its result is compared with the producing machine's snapshot. Build
 * sets up the same small world before each test, and tests that need a fresh state midway call it
 * again.
 */
#include "model/production.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/game_tables.h"
#include "fixtures/small_world.h"
#include "fixtures/world.h"
#include "model/net_mode.h"
#include "model/selection.h"
#include "model/tables.h"
#include "model/war_stats.h"

namespace {

// Unit types by domain; the country code of nation 1 is 3.
constexpr u16 FIGHTER = 10, HELI = 11, TANK = 12, SHIP = 13, SUB = 14;
constexpr u16 FREE_TANK = 20, SECRET_TANK = 21, FOREIGN_TANK = 22;
constexpr u16 capital = 1, port = 2, airport = 3, city = 4;

class Production : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    Build();
  }

  static void Build() {
    ClearWorld();
    ClearWarStats();
    // Both masks hold bits 0 and 1, which makes the two nations allies; the case with parties 200
    // and 201 waiting in nation 1's capital relies on it.
    SetNation(1, NATION_CTRL_HUMAN, 0x1 | 0x2);
    SetNation(2, NATION_CTRL_COMPUTER, 0x2 | 0x1);
    N(1).country = 3;
    N(1).funds = 10000;
    N(1).marketRate = 150;
    GetGameState()->turn = 4;
    Type(FIGHTER, DOMAIN_HIGH_AIR, 100);
    Type(HELI, DOMAIN_LOW_AIR, 80);
    Type(TANK, DOMAIN_GROUND, 60);
    Type(SHIP, DOMAIN_SEA, 200);
    Type(SUB, DOMAIN_UNDERWATER, 300);
    // Three ground units that each fail one condition: no cost, production 0, or a country mask
    // without bit 3. The capital's list must therefore hold TANK alone.
    Type(FREE_TANK, DOMAIN_GROUND, 0);
    Type(SECRET_TANK, DOMAIN_GROUND, 50).production = 0;
    Type(FOREIGN_TANK, DOMAIN_GROUND, 50).countries = 1u << 4;
    PlaceSite(capital, SITETYPE_CAPITAL, 1, 10, 10);
    PlaceSite(port, SITETYPE_PORT, 1, 12, 10);
    PlaceSite(airport, SITETYPE_AIRPORT, 1, 14, 10);
    PlaceSite(city, SITETYPE_SMALL_CITY, 1, 16, 10);
  }

  // Fills in a type that nation 1 can build if it has a cost, and returns the record so that a
  // caller can spoil one field afterwards. Bit 7 beside bit 3 shows that the country is tested as
  // a bit, not by equality.
  static WeaponRecord& Type(u16 w, u16 domain, u16 cost) {
    WeaponRecord& r = DefineType(w, domain, MOVETYPE_TRACKED);
    std::snprintf(r.name, sizeof r.name, "type %d", w);
    r.cost = cost;
    r.countries = 1u << 3 | 1u << 7;
    r.production = PRODUCTION_PRODUCIBLE;
    // Recognisable values that the commit test looks for in the new party: mode 1, that mode's
    // fuel and the type's word.
    r.initialMode = 1;
    r.modes[1].maxFuel = 44;
    r.partyWord = 9;
    return r;
  }

  static NationRecord& N(u16 n) { return GetNationTable()[n - 1]; }
  static SiteRecord& S(u16 s) { return GetSiteTable()[s]; }
  static PartyRecord& P(u16 p) { return GetPartyTable()[p]; }
  // Reads the current turn's record, so amounts booked under another turn would not show up.
  static const WarStatsRecord& Stats(u16 n) { return *GetWarStatsRecord(n, GetGameState()->turn); }

  // A party waiting in a site.
  static void Waiting(u16 site, int place, u16 party) {
    // A waiting party is recorded on both sides: it has the stowed status on the site's cell, and
    // the site's stock holds its index. Setting only one would leave the tables in disagreement.
    PlaceParty(party, TANK, S(site).x, S(site).y).status = PARTYST_STOWED;
    S(site).stock[place] = party;
  }
  // The nation's first count slots taken, elsewhere.
  static void Parties(u16 nation, int count) {
    // Parties(1, 199) fills indexes 0 to 198 and leaves only 199 free.
    for (int i = 0; i < count; ++i) PlaceParty(static_cast<u16>((nation - 1) * PARTIES_PER_NATION + i), TANK, 0, 0);
  }
};

TEST_F(Production, TheSiteDecidesWhatCanBeBuilt) {
  struct Case {
    const char* what;
    u16 site;
    u16 kinds;  // 0: the site type's own
    u16 category;
    std::vector<u16> list;
  };
  const Case cases[] = {
      {"a capital builds ground units", capital, 0, PRODUCTION_GROUND, {TANK}},
      {"a port builds ships", port, 0, PRODUCTION_SEA, {SHIP, SUB}},
      {"an airport builds aircraft", airport, 0, PRODUCTION_AIR, {FIGHTER, HELI}},
      {"ships win over aircraft", port, 0x4 | 0x1, PRODUCTION_SEA, {SHIP, SUB}},
      {"no production kind", city, 0x8, PRODUCTION_NONE, {}},
  };
  for (const Case& c : cases) {
    // The change lasts, as the world is not rebuilt between cases. The port's own kinds must be
    // tested before they are overridden, and the city still has 0x8 for the visit after the loop.
    if (c.kinds) S(c.site).kinds = c.kinds;
    ProductionVisit visit(c.site);
    EXPECT_EQ(visit.Category(), c.category) << c.what;
    EXPECT_EQ(visit.Producible(), c.list) << c.what;
  }
  ProductionVisit none(city);
  EXPECT_EQ(none.AddProductionOrder(0), 0);
}

TEST_F(Production, OrdersHoldTheirPriceUntilTheVisitEnds) {
  N(1).funds = 1500;
  {
    ProductionVisit visit(capital);
    EXPECT_EQ(visit.Price(TANK), 600u);  // cost x 10, whatever the market rate
    // Two orders take 1200 of the 1500, and the 300 left do not cover a third. Removing one gives
    // 600 back, which makes 900 and allows another.
    EXPECT_EQ(visit.AddProductionOrder(0), 1);
    EXPECT_EQ(visit.AddProductionOrder(0), 1);
    EXPECT_EQ(+N(1).funds, 300u);
    EXPECT_EQ(visit.IsAffordable(0), 0);
    EXPECT_EQ(visit.AddProductionOrder(0), 0);
    EXPECT_EQ(visit.RemoveProductionOrder(0), 1);
    EXPECT_EQ(+N(1).funds, 900u);
    EXPECT_EQ(visit.IsAffordable(0), 1);
    EXPECT_EQ(visit.RowCount(), 1);
    visit.CancelProduction();
    EXPECT_EQ(+N(1).funds, 1500u);
  }
  {
    ProductionVisit visit(capital);
    visit.AddProductionOrder(0);
  }  // a visit that ends without OK is cancelled
  EXPECT_EQ(+N(1).funds, 1500u);
  EXPECT_EQ(CountNationParties(1), 0);
  EXPECT_EQ(+Stats(1).spending, 0u);
}

TEST_F(Production, TheSitesCapacityAndTheNationsLimitBoundTheOrders) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    int orders;
  };
  // The smaller of two limits wins. The stock has 6 places, so 4 waiting leave 2, and a capacity
  // of 16 still gives 6. The nation has 200 party slots, so 199 leave 1, and a party that is also
  // waiting here is counted once. Allies use up stock places only: 6 - 2 = 4.
  const Case cases[] = {
      {"capacity 6 with 4 waiting", [] { for (int i = 0; i < 4; ++i) Waiting(capital, i, static_cast<u16>(i)); }, 2},
      {"199 parties", [] { Parties(1, 199); }, 1},
      {"199 parties, one of them waiting here",
       [] {
         Parties(1, 199);
         S(capital).stock[0] = 0;
       },
       1},
      {"allies waiting here take no party slot",
       [] {
         Waiting(capital, 0, 200);
         Waiting(capital, 1, 201);
       },
       4},
      {"a capacity beyond the stock rows", [] { S(capital).capacity = 16; }, 6},
  };
  for (const Case& c : cases) {
    Build();
    // Far more than six orders at 600 cost, so money never sets the limit.
    N(1).funds = 100000;
    c.setup();
    ProductionVisit visit(capital);
    int orders = 0;
    while (visit.AddProductionOrder(0)) ++orders;
    EXPECT_EQ(orders, c.orders) << c.what;
    EXPECT_EQ(visit.CanAddOrder(), 0) << c.what;
  }
}

TEST_F(Production, CommitMakesThePartiesBehindTheWaitingOnes) {
  Waiting(capital, 0, 0);
  // Leaves party 1 free between the two, so the new parties get 1 and 3 and the search for free
  // slots has a gap to find.
  Waiting(capital, 1, 2);
  ProductionVisit visit(capital);
  visit.AddProductionOrder(0);
  visit.AddProductionOrder(0);
  EXPECT_EQ(visit.CommitProduction(), 2);
  // 10000 less two at 600. The money was taken when ordering, so the commit must not charge it
  // again.
  EXPECT_EQ(+N(1).funds, 8800u);
  EXPECT_EQ(+S(capital).stock[2], 1);  // the nation's first free slots
  EXPECT_EQ(+S(capital).stock[3], 3);
  const PartyRecord& p = P(1);
  // Compares just the seven characters of "type 12" and leaves open what follows them in the
  // field.
  EXPECT_EQ(std::string(p.name, 7), "type 12");
  EXPECT_EQ(+p.weapon, TANK);
  EXPECT_EQ(+p.strength, FULL_STRENGTH);
  EXPECT_EQ(+p.readiness, MAX_READINESS);
  EXPECT_EQ(+p.status, PARTYST_ACTED | PARTYST_HANGAR);
  EXPECT_EQ(+p.mode, 1);
  EXPECT_EQ(+p.fuel, 44);
  EXPECT_EQ(+p.weaponWord, 9);
  EXPECT_EQ(+p.x, 10);
  EXPECT_EQ(+p.carrier, NO_INDEX);
  EXPECT_EQ(+Stats(1).productionCost, 1200u);
  EXPECT_EQ(+Stats(1).spending, 1200u);
  EXPECT_TRUE(host.Lines("SendProduction").empty());  // off-line
  // Finished: Cancel and the end of the visit leave the funds alone.
  visit.CancelProduction();
  EXPECT_EQ(+N(1).funds, 8800u);
}

TEST_F(Production, AnOrderWithoutRoomIsRefunded) {
  // Indexes 198 and 199 are free, so both orders are accepted. Once 199 is taken, the commit makes
  // one party and returns the other's 600: 10000 - 1200 + 600 = 9400.
  Parties(1, 198);
  ProductionVisit visit(capital);
  visit.AddProductionOrder(0);
  visit.AddProductionOrder(0);
  PlaceParty(199, TANK, 0, 0);  // someone else took a slot meanwhile
  EXPECT_EQ(visit.CommitProduction(), 1);
  EXPECT_EQ(+N(1).funds, 9400u);
  EXPECT_EQ(+Stats(1).spending, 600u);
}

TEST_F(Production, AReplayOnAPeerRecordsWhatTheProducingMachineRecorded) {
  SetOfflineGame(0);
  SetLocalNetPlayer(1, 0);
  {
    ProductionVisit visit(port);
    visit.AddProductionOrder(0);
    visit.AddProductionOrder(1);
    visit.CommitProduction();
  }
  // One message goes out for each party, with nation, site and unit type, in the order in which
  // the parties were made.
  EXPECT_EQ(host.Lines("SendProduction"),
            (std::vector<std::string>{"SendProduction(1, 2, 13)", "SendProduction(1, 2, 14)"}));
  const std::vector<u8> produced = SnapshotTables();

  Build();
  // The results are the new party indexes. Slots are handed out in turn, so the peer must repeat
  // the messages in the same order for ship and submarine to get the same indexes.
  EXPECT_EQ(CreateProducedParty(1, port, SHIP), 0);
  EXPECT_EQ(CreateProducedParty(1, port, SUB), 1);
  EXPECT_TRUE(TablesMatch(produced));
  SetLocalNetPlayer(255, 255);
}

TEST_F(Production, APartyIsMadeOnlyWhereThereIsRoom) {
  // Fills all six stock places of the port. The two calls after it fail on the unit type and on
  // the nation instead, as the capital has room.
  for (int i = 0; i < 6; ++i) Waiting(port, i, static_cast<u16>(i));
  EXPECT_EQ(CreateProducedParty(1, port, SHIP), NO_INDEX);
  EXPECT_EQ(CreateProducedParty(1, capital, 640), NO_INDEX);
  EXPECT_EQ(CreateProducedParty(10, capital, TANK), NO_INDEX);
  EXPECT_EQ(+N(1).funds, 10000u);
  N(1).funds = 100;  // a peer's replay never leaves the funds below 0
  // Indexes 0 to 5 are waiting in the port, so 6 is the first free one. The price of 600 exceeds
  // the 100 left, and the funds stop at 0 instead of wrapping.
  EXPECT_EQ(CreateProducedParty(1, capital, TANK), 6);
  EXPECT_EQ(+N(1).funds, 0u);
}

TEST_F(Production, ProductionOpensAtTheCurrentPersonsProducingSites) {
  struct Case {
    const char* what;
    u16 site;
    std::function<void()> setup;
    int opens;
  };
  // The last four cases each take away one condition from a capital that otherwise opens: the
  // turn, the human controller, the capacity or the durability.
  const Case cases[] = {
      {"a capital", capital, [] {}, 1},
      {"a port", port, [] {}, 1},
      {"a small city", city, [] {}, 0},
      {"in another nation's turn", capital, [] { GetGameState()->nation = 2; }, 0},
      {"of a computer nation", capital, [] { SetNation(1, NATION_CTRL_COMPUTER, 0x1); }, 0},
      {"without capacity", capital, [] { S(capital).capacity = 0; }, 0},
      {"destroyed", capital, [] { S(capital).durability = 0; }, 0},
  };
  for (const Case& c : cases) {
    Build();
    c.setup();
    SelectCell(S(c.site).x, S(c.site).y, 0);
    EXPECT_EQ(CanProduceAtCursorSite(), c.opens) << c.what;
  }
  // Build places no site at (0, 0), so there is nothing to open.
  SelectCell(0, 0, 0);
  EXPECT_EQ(CanProduceAtCursorSite(), 0);
}

}  // namespace
