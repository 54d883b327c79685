/*
 * Checks where the tactics C, V and D send a party: C and V bring one that is low on fuel or
 * strength to a city, a carrier or a supply truck, and D moves the truck itself. Each row of one
 * table names a tactic, a type and a setting; the loop builds that setting in a fresh world, runs
 * the tactic for party SELF and compares the single order it gave, or its absence, with the row.
 */
#include <gtest/gtest.h>

#include "model/hex.h"
#include "think/tactics.h"
#include "think_fixture.h"

namespace {

constexpr u16 SELF = 0, HELPER = 1;

class Supply : public ThinkTest {
 protected:
  void SetUp() override {
    ThinkTest::SetUp();
    WeaponRecord& tank = Mover(TANK, DOMAIN_GROUND, MOVETYPE_TRACKED, 4, 1);
    tank.supplyFlags = 0x1 | 0x2 | 0x8;
    WeaponRecord& jet = Mover(FIGHTER, DOMAIN_HIGH_AIR, MOVETYPE_HIGH_AIR, 8, 0);
    jet.supplyFlags = 0x1 | 0x2 | 0x8;
    jet.carrierKinds = 0x1;
    WeaponRecord& truck = Mover(TRUCK, DOMAIN_GROUND, MOVETYPE_WHEELED, 3, 7);
    truck.category = 32;
    // Slot 0 holds supplies, so ammo[0] of a truck is the stock it can hand out.
    ArmType(TRUCK, 0, SLOTKIND_SUPPLIES, 1, 0);
    WeaponRecord& carrier = Mover(CARRIER, DOMAIN_SEA, MOVETYPE_SEA, 4, 6);
    carrier.category = 42;
    carrier.cargoCapacity = 2;
  }
};

// Where a party short of supply is sent, and where a supply party goes.
TEST_F(Supply, PartiesAreBroughtToTheirSupply) {
  // Names the surroundings; the switch in the loop turns each into sites, parties and terrain.
  enum Set {
    OWN_CITY,
    FULL_CITY,
    CARRIER_AT_SEA,
    TRUCK_WITH_STOCK,
    TRUCK_EMPTY,
    WEAK_IN_REACH,
    WEAK_ALLY_CITY,
    TRUCK_BESIDE_TANK,
    TRUCK_ALONE
  };
  struct Case {
    const char* name;
    ThinkHandler letter;
    u16 type;
    Set set;
    i16 action;  // -1: no order
    u16 x, y;
    u16 carrier = NO_INDEX;
    u8 p2 = 3;  // C's range multiplier, D's search allowance
  };
  // Rows with an order and the cell (0, 0) have no fixed destination; the two truck cases they
  // belong to check the distance instead.
  const Case cases[] = {
      {"C: low fuel to an own city", ThinkCmdC, TANK, OWN_CITY, ORDER_STORE, 12, 10},
      {"C: no free place in the city", ThinkCmdC, TANK, FULL_CITY, -1, 0, 0},
      {"C: a fighter lands on a carrier", ThinkCmdC, FIGHTER, CARRIER_AT_SEA, ORDER_LOAD, 14, 10, HELPER},
      {"C: beside a supply truck with stock", ThinkCmdC, TANK, TRUCK_WITH_STOCK, ORDER_MOVE, 0, 0},
      {"C: a truck without stock is no goal", ThinkCmdC, TANK, TRUCK_EMPTY, -1, 0, 0},
      {"V: strength 5 into an own city", ThinkCmdV, TANK, WEAK_IN_REACH, ORDER_STORE, 12, 10},
      {"V: only own cities replenish", ThinkCmdV, TANK, WEAK_ALLY_CITY, -1, 0, 0},
      {"D: a truck beside a tank stays", ThinkCmdD, TRUCK, TRUCK_BESIDE_TANK, ORDER_MOVE, 10, 10},
      {"D: a lone truck joins the crowd", ThinkCmdD, TRUCK, TRUCK_ALONE, ORDER_MOVE, 0, 0, NO_INDEX, 40},
  };
  for (const Case& c : cases) {
    FreshWorld();
    // The mask 0x5 holds the bits of nations 1 and 3. Both nations need it, and it must follow
    // FreshWorld, which clears the tables.
    SetNation(3, NATION_CTRL_COMPUTER, 0x5);
    GetNationTable()[0].alliance = 0x5;
    PartyRecord& self = Unit(SELF, c.type, 10, 10);
    // Low against the 60 the type can hold. The two cases of weak parties set it back to 60, so
    // that strength alone gives the reason to go.
    self.fuel = 10;
    switch (c.set) {
      case FULL_CITY:
        for (u16& s : PlaceSite(0, SITETYPE_SMALL_CITY, 1, 12, 10).stock) s = 1700;
        break;
      case OWN_CITY: PlaceSite(0, SITETYPE_SMALL_CITY, 1, 12, 10); break;
      case CARRIER_AT_SEA:
        // Lays terrain 9 from column 13 eastwards, so the carrier, a sea mover, stands on it in
        // column 14 while the fighter starts outside it in column 10.
        for (int y = 0; y < MAP_SIZE; ++y) {
          for (int x = 13; x < MAP_SIZE; ++x) SetTerrain(static_cast<u16>(x), static_cast<u16>(y), 9);
        }
        Unit(HELPER, CARRIER, 14, 10);
        break;
      case TRUCK_WITH_STOCK:
      case TRUCK_EMPTY: {
        PartyRecord& truck = Unit(HELPER, TRUCK, 20, 10);
        // The two truck cases differ in this stock alone.
        truck.ammo[0] = c.set == TRUCK_EMPTY ? 0 : 5;
        break;
      }
      case WEAK_IN_REACH:
        self.fuel = 60;
        self.strength = 5;
        PlaceSite(0, SITETYPE_LARGE_CITY, 1, 12, 10);
        break;
      case WEAK_ALLY_CITY:
        self.fuel = 60;
        self.strength = 5;
        PlaceSite(0, SITETYPE_LARGE_CITY, 3, 12, 10);
        break;
      case TRUCK_BESIDE_TANK: Unit(HELPER, TANK, 11, 10); break;
      case TRUCK_ALONE:
        // Three tanks at 20, 21 and 22 in row 20; their middle, (21, 20), is the point the lone
        // truck has to come nearer to.
        for (u16 i = 0; i < 3; ++i) Unit(static_cast<u16>(2 + i), TANK, static_cast<u16>(20 + i), 20);
        break;
    }
    if (c.type == TRUCK) self.ammo[0] = 5;
    const std::vector<OrderRecord> got = RunLetter(c.letter, SELF, 0, c.p2);
    // An assertion and not an expectation, because the checks below read got[0].
    ASSERT_EQ(got.size(), c.action < 0 ? 0u : 1u) << c.name;
    if (c.action < 0) continue;
    EXPECT_EQ(got[0].action, c.action) << c.name;
    if (c.set == TRUCK_WITH_STOCK) {
      // The truck is 10 cells away, farther than a tank's movement of 4, so any approach passes.
      EXPECT_LT(GetHexDistance(got[0].destX, got[0].destY, 20, 10), 10) << c.name;
    } else if (c.set == TRUCK_ALONE) {
      EXPECT_LT(GetHexDistance(got[0].destX, got[0].destY, 21, 20), GetHexDistance(10, 10, 21, 20)) << c.name;
    } else {
      EXPECT_EQ(got[0].destX, c.x) << c.name;
      EXPECT_EQ(got[0].destY, c.y) << c.name;
    }
    if (c.carrier != NO_INDEX) {
      EXPECT_EQ(got[0].targetParty, c.carrier) << c.name;
    }
  }
}

}  // namespace
