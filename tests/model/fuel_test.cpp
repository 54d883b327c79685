/*
 * Checks what moving and idling cost a party in fuel and when that loses the party. ConsumeFuel
 * goes over the current nation's parties, charging idle jets and clearing the turn's marks;
 * HalfFuelNeed works out the charge for a move, and ChargeMoveFuel takes it and downs an aircraft
 * left with nothing. Losses show in the war statistics and in the emptied slot and cell.
 */
#include "model/fuel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/game_tables.h"
#include "fixtures/world.h"
#include "model/tables.h"
#include "model/war_stats.h"

namespace {

constexpr u16 JET = 1, VTOL_JET = 2, HELI = 3, TANK = 4;
constexpr u16 plane = 0;

class Fuel : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    ClearWorld();
    SetNation(1, NATION_CTRL_HUMAN, 0x1);
    SetNation(2, NATION_CTRL_COMPUTER, 0x2);
    DefineType(JET, DOMAIN_HIGH_AIR, MOVETYPE_HIGH_AIR);
    DefineType(VTOL_JET, DOMAIN_HIGH_AIR, MOVETYPE_HIGH_AIR).supplyFlags = SUPPLYFL_VTOL;
    DefineType(HELI, DOMAIN_LOW_AIR, MOVETYPE_LOW_AIR);
    DefineType(TANK, DOMAIN_GROUND, MOVETYPE_TRACKED);
    for (u16 t : {JET, VTOL_JET, HELI, TANK}) GetWeaponTable()[t].modes[0].movement = 8;
    GetWeaponTable()[JET].modes[1].movement = 12;
  }

  static PartyRecord& P(u16 p) { return GetPartyTable()[p]; }
  static const WarStatsRecord& Stats(u16 n) { return *GetWarStatsRecord(n, GetGameState()->turn); }
};

TEST_F(Fuel, IdleJetsInTheOpenBurnHalfTheirMovementPoints) {
  struct Case {
    const char* what;
    u16 weapon;
    u16 status;
    u16 fuel;
    u16 left;
  };
  const Case cases[] = {
      {"an idle jet", JET, 0, 10, 6},
      {"a jet that moved", JET, PARTYST_ACTED, 10, 10},
      {"a jet in its hangar", JET, PARTYST_STOWED | PARTYST_HANGAR, 10, 10},
      {"a jet aboard a carrier", JET, PARTYST_ABOARD, 10, 10},
      {"a VTOL jet", VTOL_JET, 0, 10, 10},
      {"a helicopter", HELI, 0, 10, 10},
      {"a tank", TANK, 0, 10, 10},
  };
  for (const Case& c : cases) {
    PlaceParty(plane, c.weapon, 5, 5);
    P(plane).status = c.status;
    P(plane).fuel = c.fuel;
    // A jet idle in the open pays half its 8 movement points: 10 - 4 = 6. Having acted, being
    // under cover or having the VTOL flag spares it.
    ConsumeFuel();
    EXPECT_EQ(+P(plane).fuel, c.left) << c.what;
    EXPECT_EQ(P(plane).status & PARTYST_ACTED, 0) << c.what;  // the turn's marks are cleared
  }
}

TEST_F(Fuel, AJetThatRunsDryCrashes) {
  PlaceParty(plane, JET, 5, 5).fuel = 3;
  P(plane).strength = 6;
  PlaceParty(1, JET, 6, 5).fuel = 30;
  GetSiteTable()[4].fielded = 1;
  // The charge of 4 exceeds the 3 left, so party 0 falls and its strength of 6 counts as machines
  // lost; the second jet goes on with 30 - 4 = 26.
  ConsumeFuel();
  EXPECT_EQ(+P(plane).weapon, NO_INDEX);
  EXPECT_EQ(GetMapCell(5, 5)->party, NO_INDEX);
  EXPECT_EQ(+P(1).fuel, 26);
  EXPECT_EQ(+Stats(1).machinesLost, 6);
  EXPECT_EQ(+Stats(1).partiesLost, 1);
  EXPECT_EQ(+GetSiteTable()[4].fielded, 0);
  EXPECT_EQ(host.Lines(), (std::vector<std::string>{"OpenFallDialog(0, 1)", "RedrawMap()"}));
}

TEST_F(Fuel, AComputerNationsCrashShowsNoNoticeAndTakesTheCargo) {
  GetGameState()->nation = 2;
  PlaceParty(200, JET, 5, 5).fuel = 1;
  PlaceParty(201, TANK, 5, 5).status = PARTYST_ABOARD;
  // The cargo has a slot of its own, so it must be removed with its carrier; together they make
  // partiesLost 2.
  P(200).cargo[0] = 201;
  P(200).cargoCount = 1;
  ConsumeFuel();
  EXPECT_EQ(+P(201).weapon, NO_INDEX);
  EXPECT_EQ(+Stats(2).partiesLost, 2);
  EXPECT_TRUE(host.Lines("OpenFallDialog").empty());
}

TEST_F(Fuel, AMoveTakesItsCostAndAJetAtLeastHalfItsMovement) {
  struct Case {
    u16 weapon;
    u16 mode;
    u16 cost;
    u16 need;
  };
  // A jet without the VTOL flag needs the larger of the cost and half its mode's movement: for a
  // cost of 1 that is 4 of 8 or 6 of 12, for 9 it is 9.
  const Case cases[] = {
      {JET, 0, 1, 4},      {JET, 1, 1, 6},  {JET, 0, 9, 9},
      {JET, 0, 300, 300},  // a long move is charged in full, beyond a byte
      {VTOL_JET, 0, 1, 1}, {HELI, 0, 1, 1}, {TANK, 0, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HalfFuelNeed(c.weapon, c.mode, c.cost), c.need) << c.weapon << " " << c.cost;
  }
}

TEST_F(Fuel, AMoveThatExhaustsTheFuelDowns) {
  struct Case {
    const char* what;
    u16 weapon;
    u16 fuel;
    int crashed;
    u16 left;
  };
  const Case cases[] = {
      {"a jet with fuel to spare", JET, 5, 0, 1},
      {"a jet with just enough", JET, 4, 1, 0},
      {"a helicopter", HELI, 2, 1, 0},
      {"a tank runs dry", TANK, 2, 0, 0},
  };
  for (const Case& c : cases) {
    PlaceParty(plane, c.weapon, 5, 5).fuel = c.fuel;
    // For the jet the charge of 2 rises to 4, so 5 leaves 1 and 4 leaves 0. Reaching 0 downs
    // aircraft, but the tank stays on its cell.
    EXPECT_EQ(ChargeMoveFuel(plane, 2), c.crashed) << c.what;
    EXPECT_EQ(P(plane).weapon == NO_INDEX, c.crashed == 1) << c.what;
    EXPECT_EQ(GetMapCell(5, 5)->party == NO_INDEX, c.crashed == 1) << c.what;
    if (!c.crashed) {
      EXPECT_EQ(+P(plane).fuel, c.left) << c.what;
    }
  }
}

}  // namespace
