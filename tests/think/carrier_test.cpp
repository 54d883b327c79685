/*
 * Checks how aircraft board carriers and where transports go, empty or loaded. Each case lays out
 * a coast with sea from column 20 on, adds the port, shoal, airport or carrier it needs, runs
 * letter I, K or L for one party and compares the single order, if one is due. The landing cases
 * also raise an island around the enemy capital, so that a landing place counts only if it lies in
 * the goal's region.
 */
#include <gtest/gtest.h>

#include "model/hex.h"
#include "think/tactics.h"
#include "think_fixture.h"

namespace {

constexpr u16 SELF = 0, SHIP_PARTY = 1;

class Carriers : public ThinkTest {
 protected:
  void SetUp() override {
    ThinkTest::SetUp();
    Mover(FIGHTER, DOMAIN_HIGH_AIR, MOVETYPE_HIGH_AIR, 8, 0).carrierKinds = 0x1;
    WeaponRecord& carrier = Mover(CARRIER, DOMAIN_SEA, MOVETYPE_SEA, 4, 6);
    carrier.category = 42;
    carrier.cargoCapacity = 2;
    WeaponRecord& transport = Mover(TRANSPORT, DOMAIN_SEA, MOVETYPE_SEA, 6, 8);
    transport.category = 46;
    transport.cargoCapacity = 4;
    WeaponRecord& lander = Mover(LANDER, DOMAIN_SEA, MOVETYPE_SEA, 6, 8);
    lander.category = 44;
    lander.cargoCapacity = 4;
    // Apart from the category, this ability is the only setting that differs from TRANSPORT. The
    // two K cases with a shoal depend on the pair: the lander may wait there, the transport may
    // not.
    lander.abilities = ABILITY_CROSS_SHOAL;
    WeaponRecord& plane = Mover(PLANE, DOMAIN_HIGH_AIR, MOVETYPE_HIGH_AIR, 10, 8);
    plane.category = 9;
    plane.cargoCapacity = 2;
  }
  // Land x 26..35, y 29..39 off the coast.
  static void Island() {
    for (int y = 29; y < 40; ++y) {
      for (int x = 26; x < 36; ++x) SetTerrain(static_cast<u16>(x), static_cast<u16>(y), TERRAIN_PLAIN);
    }
  }
  // Land west of column 20, sea from there on.
  static void Coast() {
    for (int y = 0; y < MAP_SIZE; ++y) {
      for (int x = 20; x < MAP_SIZE; ++x) SetTerrain(static_cast<u16>(x), static_cast<u16>(y), 9);
    }
  }
};

TEST_F(Carriers, BoardCarriersAndBringTransportsIn) {
  enum Set {
    CARRIER_AT_SEA,
    CARRIER_IN_PORT_CELL,
    CARRIER_STOWED,
    HOME_PORT,
    HOME_SHOAL,
    NO_PORT,
    LANDING_PORT,
    LANDING_AIRPORT
  };
  struct Case {
    const char* name;
    ThinkHandler letter;
    u16 type;
    Set set;
    i16 action;  // -1: no order
    u16 x, y;
    // The default NO_INDEX means that the case does not check the target party. Only the boarding
    // cases name one.
    u16 carrier = NO_INDEX;
  };
  const Case cases[] = {
      {"I: a fighter boards a carrier at sea", ThinkCmdI, FIGHTER, CARRIER_AT_SEA, ORDER_LOAD, 22, 10, SHIP_PARTY},
      {"I: not a carrier shown in a port cell", ThinkCmdI, FIGHTER, CARRIER_IN_PORT_CELL, -1, 0, 0},
      {"I: a carrier stowed in an own port", ThinkCmdI, FIGHTER, CARRIER_STOWED, ORDER_LOAD, 20, 10, SHIP_PARTY},
      {"K: an empty transport goes to a port near home", ThinkCmdK, TRANSPORT, HOME_PORT, ORDER_STORE, 20, 10},
      {"K: a transport ship is not sent to a shoal", ThinkCmdK, TRANSPORT, HOME_SHOAL, -1, 0, 0},
      {"K: a landing ship may wait on a shoal", ThinkCmdK, LANDER, HOME_SHOAL, ORDER_STORE, 20, 11},
      {"K: no port, no order", ThinkCmdK, TRANSPORT, NO_PORT, -1, 0, 0},
      {"L: a loaded transport lands where the goal is", ThinkCmdL, TRANSPORT, LANDING_PORT, ORDER_STORE, 30, 29},
      {"L: a loaded transport plane to an airport by the goal", ThinkCmdL, PLANE, LANDING_AIRPORT, ORDER_STORE, 28, 34},
  };
  for (const Case& c : cases) {
    FreshWorld();
    // This has to come before Island(): it turns every cell from column 20 on into sea and would
    // wipe out the island at 26..35.
    Coast();
    Capital(1, 15, 10);
    // The cell 30,36 lies inside the area that Island() fills, so in the landing cases the goal
    // capital stands on the island.
    Capital(2, 30, 36);
    u16 self = SELF, sx = 23, sy = 12;
    switch (c.set) {
      case CARRIER_AT_SEA:
        sx = 18, sy = 10;
        Unit(SHIP_PARTY, CARRIER, 22, 10);
        break;
      case CARRIER_IN_PORT_CELL:
        sx = 18, sy = 10;
        PlaceSite(0, SITETYPE_PORT, 1, 20, 10);
        Unit(SHIP_PARTY, CARRIER, 20, 10);
        break;
      case CARRIER_STOWED: {
        sx = 18, sy = 10;
        // A stowed carrier takes three settings that have to agree: its status, its number in the
        // port's stock, and a map cell that no longer shows it. The last is done by hand after
        // Unit has placed the party.
        SiteRecord& port = PlaceSite(0, SITETYPE_PORT, 1, 20, 10);
        Unit(SHIP_PARTY, CARRIER, 20, 10).status = PARTYST_HANGAR;
        GetMapCell(20, 10)->party = NO_INDEX;
        port.stock[0] = SHIP_PARTY;
        break;
      }
      case HOME_PORT: PlaceSite(0, SITETYPE_PORT, 1, 20, 10); break;
      case HOME_SHOAL:
        SetTerrain(20, 11, TERRAIN_SHOAL);
        GetWeaponTable()[REFERENCE_MOVER].abilities = ABILITY_CROSS_SHOAL;  // the shoal belongs to the home region
        break;
      case NO_PORT: break;
      case LANDING_PORT:
        // The goal capital on an island with an own port; the port on the mainland is nearer but
        // not in the goal's region.
        Island();
        PlaceSite(0, SITETYPE_PORT, 1, 30, 29);
        // This port tests the region rule: going by distance alone would pick 20,26 and fail the
        // case.
        PlaceSite(1, SITETYPE_PORT, 1, 20, 26);
        GetWeaponTable()[TRANSPORT].modes[0].movement = 8;
        sx = 25, sy = 27;
        break;
      case LANDING_AIRPORT:
        Island();
        PlaceSite(0, SITETYPE_AIRPORT, 1, 28, 34);
        // From here the airport at 28,34 is at most nine cells away, within the plane's movement
        // of 10, so it can be stored there this turn.
        sx = 26, sy = 26;
        break;
    }
    PartyRecord& p = Unit(self, c.type, sx, sy);
    // The status alone marks the transport as loaded; no cargo is put aboard. The K cases leave it
    // out and so run with an empty one.
    if (c.letter == ThinkCmdL) p.status = PARTYST_CARRYING;
    const std::vector<OrderRecord> got = RunLetter(c.letter, self);
    ASSERT_EQ(got.size(), c.action < 0 ? 0u : 1u) << c.name;
    if (c.action < 0) continue;
    EXPECT_EQ(got[0].action, c.action) << c.name;
    EXPECT_EQ(got[0].destX, c.x) << c.name;
    EXPECT_EQ(got[0].destY, c.y) << c.name;
    if (c.carrier != NO_INDEX) {
      EXPECT_EQ(got[0].targetParty, c.carrier) << c.name;
    }
  }
}

}  // namespace
