/*
 * Tests the two phases that restore parties: Phase2Supply recovers readiness and refills fuel and
 * ammunition, and Phase3Replenish offers lost machines to parties in hangars. SetUp defines the
 * types that give or take supplies; the tests place parties beside, aboard or inside one another
 * and mostly run a whole phase for nation 1. A truck's stock is the ammunition in its supplies
 * slot, so what it hands out can be read there. CanPartyUseSite is checked on its own, and its
 * rules also decide which parties the replenishment phase serves.
 */
#include "model/supply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/game_tables.h"
#include "fixtures/world.h"
#include "model/tables.h"
#include "model/unit_types.h"

namespace {

constexpr u16 TANK = 1, TRUCK = 2, TANKER = 3, SHIP = 4, CARRIER = 5, JET = 6, HARRIER = 7, HELI = 8, SUB = 9;

// Gives a type the full load that the refill checks expect, 50 fuel and 8 rounds in slot 0, and
// returns the table's own record so that SetUp can go on filling it in place.
WeaponRecord& Define(u16 weapon, u16 domain, u16 category) {
  WeaponRecord& w = DefineType(weapon, domain, MOVETYPE_TRACKED);
  w.category = category;
  w.modes[0].maxFuel = 50;
  w.modes[0].maxAmmo[0] = 8;
  return w;
}

class Supply : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    ClearWorld();
    SetNation(1, NATION_CTRL_COMPUTER, 0x1);
    SetNation(2, NATION_CTRL_COMPUTER, 0x2);
    Define(TANK, DOMAIN_GROUND, 20).supplyFlags = SUPPLYFL_NEIGHBOUR | SUPPLYFL_HANGAR;
    Define(TANKER, DOMAIN_HIGH_AIR, CATEGORY_AERIAL_TANKER);
    Define(SHIP, DOMAIN_SEA, CATEGORY_SUPPLY_SHIP);
    Define(CARRIER, DOMAIN_SEA, CATEGORY_CARRIER);
    Define(JET, DOMAIN_HIGH_AIR, 1).supplyFlags = SUPPLYFL_HANGAR;
    Define(HARRIER, DOMAIN_HIGH_AIR, 1).supplyFlags = SUPPLYFL_VTOL;
    Define(HELI, DOMAIN_LOW_AIR, 12);
    Define(SUB, DOMAIN_UNDERWATER, 40);
    WeaponRecord& truck = Define(TRUCK, DOMAIN_GROUND, CATEGORY_SUPPLY_TRUCK);
    // Makes slot 1 the truck's stock. GetSupplyStock and SetSupplyStock go by this slot kind and
    // not by a fixed position.
    truck.slots[1].kind = SLOTKIND_SUPPLIES;
    truck.modes[0].maxAmmo[1] = 20;
    G().nation = 1;
    G().phase = PHASE_SUPPLY;
  }

  static GameStateRecord& G() { return *GetGameState(); }
  static PartyRecord& P(u16 p) { return GetPartyTable()[p]; }
  // A party that has used up its fuel and ammunition.
  static PartyRecord& Thirsty(u16 party, u16 weapon, u16 x, u16 y) {
    PartyRecord& p = PlaceParty(party, weapon, x, y);
    // Neither 0 nor the full 50, so a party that was passed over can be told from one that was
    // refilled or drained.
    p.fuel = 3;
    for (u16& a : p.ammo) a = 0;
    return p;
  }
};

TEST_F(Supply, ReadinessRecoversByRankUnlessThePartyFought) {
  struct Case {
    u16 experience, readiness, status, after;
  };
  // From 10, row 1 gains 8 and row 2 gains 18; row 3 stops at the ceiling of 30.
  const Case cases[] = {
      {0, 10, 0, 18},                // rank base 0: + 8
      {100, 10, 0, 28},              // rank base 100: + 18
      {250, 10, 0, 30},              // at most 30
      {0, 10, PARTYST_FOUGHT, 10},   // fought this turn
  };
  for (const Case& c : cases) {
    PartyRecord& p = PlaceParty(0, TANK, 5, 5);
    p.experience = c.experience;
    p.readiness = c.readiness;
    p.status = c.status;
    Phase2Supply();
    EXPECT_EQ(+P(0).readiness, c.after) << c.experience << " " << c.status;
    // The mark is cleared even where it has just withheld the recovery, so one fight costs one
    // supply phase.
    EXPECT_EQ(P(0).status & PARTYST_FOUGHT, 0);
  }
}

TEST_F(Supply, PartiesAboardAndStowedRefillWhateverHoldsThem) {
  PlaceParty(10, TANK, 9, 9);  // a tank carrying a tank: the carrier's kind does not matter
  Thirsty(11, TANK, 9, 9).status = PARTYST_ABOARD;
  P(11).carrier = 10;
  Thirsty(12, TANK, 9, 9).status = PARTYST_ABOARD;  // aboard nothing that exists
  // Slot 150 holds no party, so this one keeps its 3 fuel: the aboard status is not enough, the
  // carrier must exist.
  P(12).carrier = 150;
  // No site stands at (3, 3), yet the jet is refilled, so its status counts here and not its
  // place.
  Thirsty(13, JET, 3, 3).status = PARTYST_STOWED | PARTYST_HANGAR;
  Phase2Supply();
  EXPECT_EQ(+P(11).fuel, 50);
  EXPECT_EQ(+P(11).ammo[0], 8);
  EXPECT_EQ(+P(12).fuel, 3);
  EXPECT_EQ(+P(13).fuel, 50);
}

TEST_F(Supply, OnlyTheFirstServingSupplierAroundIsUsed) {
  struct Case {
    const char* what;
    u16 first, firstStock;  // the neighbour met first (GetNeighbourCells order: south-east first)
    u16 second, secondStock;
    bool refilled;
    u16 firstLeft, secondLeft;
  };
  // A refill costs the supplier 1 of its stock. An own truck with nothing left ends the search
  // although the second truck still has 3, whereas a tanker, which does not serve a ground party,
  // is passed over and the next supplier pays.
  const Case cases[] = {
      {"a truck with stock", TRUCK, 3, TRUCK, 3, true, 2, 3},
      {"an empty truck stops the search", TRUCK, 0, TRUCK, 3, false, 0, 3},
      {"a tanker does not serve a tank", TANKER, 0, TRUCK, 3, true, 0, 2},
  };
  for (const Case& c : cases) {
    ClearWorld();
    SetNation(1, NATION_CTRL_COMPUTER, 0x1);
    Thirsty(0, TANK, 10, 10);
    PlaceParty(1, c.first, 10, 11);   // south-east of an even row
    PlaceParty(2, c.second, 11, 10);  // east
    P(1).ammo[1] = c.firstStock;
    P(2).ammo[1] = c.secondStock;
    Phase2Supply();
    EXPECT_EQ(+P(0).fuel, c.refilled ? 50 : 3) << c.what;
    EXPECT_EQ(+P(1).ammo[1], c.firstLeft) << c.what;
    EXPECT_EQ(+P(2).ammo[1], c.secondLeft) << c.what;
  }
}

TEST_F(Supply, AnotherNationsTruckAndAFullPartyCostNothing) {
  Thirsty(0, TANK, 10, 10);
  PlaceParty(200, TRUCK, 10, 11).ammo[1] = 3;  // nation 2's
  PlaceParty(5, TANK, 20, 20);
  // Together with the 8 rounds set below this is a full load, so the truck beside it must keep its
  // 3: a party that lacks nothing is not charged for.
  P(5).fuel = 50;
  for (u16& a : P(5).ammo) a = 8;
  // The same position relative to the party as in the pair above, an even row and its south-east
  // neighbour, so distance is not why the stock stays.
  PlaceParty(6, TRUCK, 20, 21).ammo[1] = 3;
  Phase2Supply();
  EXPECT_EQ(+P(0).fuel, 3);
  EXPECT_EQ(+P(200).ammo[1], 3);
  EXPECT_EQ(+P(6).ammo[1], 3);
}

TEST_F(Supply, StockIsTheFirstSuppliesSlot) {
  PartyRecord& truck = PlaceParty(0, TRUCK, 1, 1);
  truck.ammo[1] = 7;
  EXPECT_EQ(GetSupplyStock(P(0)), 7);
  SetSupplyStock(P(0), 2);
  EXPECT_EQ(+P(0).ammo[1], 2);
  PlaceParty(1, TANK, 2, 2);
  EXPECT_EQ(GetSupplyStock(P(1)), 0);
  // A type without a supplies slot reads as 0 and ignores the write, so its ordinary ammunition
  // below is still 5 and not 9.
  SetSupplyStock(P(1), 9);
  EXPECT_EQ(+P(1).ammo[0], 5);
}

TEST_F(Supply, SitesTakeTheDomainsTheyServe) {
  struct Case {
    u16 site;
    bool tank, heli, jet, harrier, ship, sub;
  };
  // The harrier carries the VTOL flag and so gets into cities that refuse the jet. An airport
  // takes whatever flies but no tank, and a port takes ships and submarines alike.
  const Case cases[] = {
      {SITETYPE_CAPITAL, true, true, false, true, false, false},
      {SITETYPE_SMALL_CITY, true, true, false, true, false, false},
      {SITETYPE_PORT, false, false, false, false, true, true},
      {SITETYPE_AIRPORT, false, true, true, true, false, false},
      {SITETYPE_TUNNEL, true, false, false, false, false, false},
      {SITETYPE_FACTORY, false, false, false, false, false, false},
  };
  const u16 types[] = {TANK, HELI, JET, HARRIER, SHIP, SUB};
  // The parties stand in row 1 and the site at (5, 5), so the answer depends on the types and not
  // on being there.
  for (u16 i = 0; i < 6; ++i) PlaceParty(i, types[i], 1 + i, 1);
  for (const Case& c : cases) {
    PlaceSite(0, c.site, 1, 5, 5);
    const bool expected[] = {c.tank, c.heli, c.jet, c.harrier, c.ship, c.sub};
    for (u16 i = 0; i < 6; ++i) EXPECT_EQ(CanPartyUseSite(0, i), expected[i]) << c.site << " " << types[i];
  }
  PlaceSite(0, SITETYPE_FORTRESS, 1, 5, 5);
  // With this value the fortress takes the tank, while the helicopter, whose carrierKinds is left
  // as it was, is refused.
  GetWeaponTable()[TANK].carrierKinds = 0x20;
  EXPECT_EQ(CanPartyUseSite(0, 0), 1);
  EXPECT_EQ(CanPartyUseSite(0, 1), 0);
  EXPECT_EQ(CanPartyUseSite(1, 0), 0);  // an empty site slot
  EXPECT_EQ(CanPartyUseSite(0, 50), 0);  // a free party slot
}

TEST_F(Supply, PartiesInOwnHangarsAreOfferedReplenishment) {
  G().phase = PHASE_REPLENISH;
  SetNation(1, NATION_CTRL_HUMAN, 0x1);
  GetWeaponTable()[JET].replenish = 10;
  GetWeaponTable()[SHIP].replenish = 10;
  GetNationTable()[0].funds = 100000;
  PlaceSite(0, SITETYPE_AIRPORT, 1, 5, 5);
  PlaceSite(1, SITETYPE_AIRPORT, 2, 8, 8);
  PlaceSite(2, SITETYPE_PORT, 1, 12, 12);
  auto stowed = [](u16 party, u16 weapon, u16 x, u16 y, u16 strength) {
    PartyRecord& p = PlaceParty(party, weapon, x, y);
    p.status = PARTYST_STOWED | PARTYST_HANGAR;
    p.strength = strength;
  };
  stowed(0, JET, 5, 5, 6);   // in its own airport
  stowed(1, JET, 8, 8, 6);   // in another nation's airport
  stowed(2, JET, 5, 5, 10);  // at full strength
  stowed(3, CARRIER, 12, 12, 10);
  Thirsty(4, JET, 12, 12).status = PARTYST_ABOARD;  // aboard a carrier in port: a port takes no jet
  P(4).carrier = 3;
  P(4).strength = 6;
  Thirsty(5, SHIP, 12, 12).status = PARTYST_ABOARD;  // a ship without hangar supply
  P(5).carrier = 3;
  P(5).strength = 6;
  Phase3Replenish();
  // Only party 0 is offered anything. Party 1 is in a foreign airport, 2 and 3 are at full
  // strength, 4 is a jet in a port, and 5 is of a type without the hangar flag.
  EXPECT_EQ(host.Lines("OpenReplenishDialog").size(), 1u);
  EXPECT_EQ(+P(0).strength, 10);
  EXPECT_EQ(+P(1).strength, 6);
  EXPECT_EQ(+P(4).strength, 6);

  // With the flag the carried ship qualifies in the port that holds its carrier, and the second
  // run brings it from 6 to 10.
  GetWeaponTable()[SHIP].supplyFlags = SUPPLYFL_HANGAR;
  Phase3Replenish();
  EXPECT_EQ(+P(5).strength, 10);
}

}  // namespace
