// Every kind of order the computer player builds, given on a network host and replayed on a
// second copy of the tables as a client receives it, leaves both copies alike.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "fixtures/headless_person.h"
#include "fixtures/small_world.h"
#include "fixtures/world.h"
#include "model/action_state.h"
#include "model/fog.h"
#include "model/net_mode.h"
#include "model/orders.h"
#include "model/random100.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "think/orders.h"
#include "think/think.h"

namespace {

constexpr u16 T_BOMBER = 20, T_ENGINEER = 21;

// Nation 2, the computer, holds phase 5; nation 1 is its enemy.
class OrderReplay : public ActionWorldTest {
 protected:
  void SetUp() override {
    ActionWorldTest::SetUp();
    GetWeaponTable()[T_LAUNCHER].category = 30;  // a shooter: its battle order is a launch
    WeaponRecord& bomber = DefineType(T_BOMBER, DOMAIN_HIGH_AIR, MOVETYPE_HIGH_AIR);
    bomber.abilities = ABILITY_BOMB_BUILDINGS;
    bomber.supplyFlags = SUPPLYFL_VTOL;
    ArmType(T_BOMBER, 0, SLOTKIND_BOMBS, 1, 10);
    WeaponRecord& engineer = DefineType(T_ENGINEER, DOMAIN_GROUND, MOVETYPE_INFANTRY);
    engineer.abilities = ABILITY_ENGINEER;
    // What both types need to carry out an order: movement 6 covers the two cells they travel, and
    // the ammunition in slot 0 lets the bomber drop its load.
    for (u16 t : {T_BOMBER, T_ENGINEER}) {
      WeaponRecord& w = GetWeaponTable()[t];
      for (u16& d : w.defence) d = 40;
      w.modes[0].movement = 6;
      w.modes[0].maxFuel = 60;
      w.modes[0].maxAmmo[0] = 5;
    }
  }
  // Puts the global net mode, local player and executor back. Replay does so itself at its end,
  // but its ASSERT returns early and would leave the network mode on for later tests.
  void TearDown() override {
    SetOfflineGame(1);
    SetLocalNetPlayer(255, 255);
    SetThinkOrderExecutor(nullptr);
    ActionWorldTest::TearDown();
  }
  void Start() {
    ResetWorld();
    ResetGameOutcome();
    // The orders are given by nation 2, so party 200, the first of its slots, is the one that
    // acts.
    GetGameState()->nation = 2;
    Unit(5, T_TANK, 50, 50);  // nation 1 is not defeated by any of the orders
  }

  // Builds the order for the party on a network host and replays what it sent on a copy of the
  // tables as they were, as a client.
  void Replay(u16 party, const std::function<void()>& build, const std::function<bool()>& done) {
    // Visibility comes before the context, and both before the snapshot, so host and client start
    // from the same tables.
    RecalcVisibility();
    SetThinkContext(GetMoveGrid(), GetWorkArea() + 2048);
    SetThinkCursor(party);
    SetChosenTarget(0);
    const std::vector<u8> before = SnapshotTables();
    SetOfflineGame(0);
    SetLocalNetPlayer(0, 255);
    // Host and client each reset the shared random sequence just before they play; otherwise the
    // client would go on from where the host stopped and draw other numbers.
    ResetSyncRandom();
    host.sentOrders.clear();
    // The Put functions hand the finished order to the executor. With GoOrder there it is really
    // played and sent, not just recorded.
    SetThinkOrderExecutor(GoOrder);
    build();
    SetThinkOrderExecutor(nullptr);
    // Must hold before the first element is read below.
    ASSERT_EQ(host.sentOrders.size(), 1u) << "the host sent the order";
    const OrderRecord sent = host.sentOrders[0];
    EXPECT_EQ(+sent.seed, GetActionState()->battleSeed) << "the order carries the seed of its battles";
    // Host results have to be saved and checked before RestoreTables puts the old state back,
    // because done and CheckPartyPlaces read the live tables.
    const std::vector<u8> played = SnapshotTables();
    EXPECT_TRUE(done()) << "the order was carried out";
    EXPECT_EQ(CheckPartyPlaces(), "") << "on the host";

    RestoreTables(before);
    ResetSyncRandom();
    SetLocalNetPlayer(1, 255);
    // Differs on purpose from the 0 the host had: a replay that used this machine's own choice
    // instead of the order's would leave the tables different.
    SetChosenTarget(3);  // whatever this machine chose last
    EXPECT_EQ(GoRemoteOrder(sent, 2), 1) << "the client takes the order";
    EXPECT_TRUE(TablesMatch(played)) << "both copies are alike";
    EXPECT_EQ(CheckPartyPlaces(), "");
    SetOfflineGame(1);
    SetLocalNetPlayer(255, 255);
  }
};

TEST_F(OrderReplay, EveryOrderOfTheComputerPlayerReplaysAlike) {
  // The world is built first, then build gives the order for party 200, and done tells from the
  // host's tables that it had an effect. Without done, an order that changed nothing on either
  // side would pass as alike.
  struct Case {
    const char* what;
    std::function<void()> world;
    std::function<void()> build;
    std::function<bool()> done;
  };
  const Case cases[] = {
      {"a move", [this] { Unit(200, T_TANK, 20, 10); }, [] { PutMoveOrder(23, 10); }, [] { return GetPartyTable()[200].x == 23; }},
      {"a move into an ambush",
       [this] {
         // Fog hides the tank on (23, 10), which lies on the way to (24, 10); running into it
         // costs the mover strength.
         FogOn();
         Unit(200, T_TANK, 20, 10);
         Unit(0, T_TANK, 23, 10);
       },
       [] { PutMoveOrder(24, 10); }, [] { return GetPartyTable()[200].strength < 10; }},
      {"a battle after a move",
       [this] {
         // The first argument 1 marks an order with a move: the tank goes from 20 to 22 and fights
         // the one on 23. With 0 the party acts from where it stands.
         Unit(200, T_TANK, 20, 10);
         Unit(0, T_TANK, 23, 10);
       },
       [] { PutBattleOrder(1, 22, 10, 23, 10); }, [] { return GetPartyTable()[0].strength < 10; }},
      {"a battle where it stands",
       [this] {
         Unit(200, T_ARTILLERY, 20, 10);
         Unit(0, T_TANK, 23, 10);
       },
       [] { PutBattleOrder(0, 20, 10, 23, 10); }, [] { return GetPartyTable()[0].strength < 10; }},
      {"a launch",
       [this] {
         // The launch creates a new party for the missile, which takes slot 201, the next one
         // after the launcher.
         Unit(200, T_LAUNCHER, 20, 10);
         Unit(0, T_TANK, 25, 10);
       },
       [] { PutBattleOrder(0, 20, 10, 25, 10); }, [] { return GetPartyTable()[201].weapon == T_MISSILE; }},
      {"a bombing after a move",
       [this] {
         // Damage shows as durability below the value in the site type's row, so the factory need
         // not be destroyed.
         PlaceSite(0, SITETYPE_FACTORY, 1, 23, 10);
         Unit(200, T_BOMBER, 20, 10);
       },
       [] { PutDestroyOrder(1, 22, 10, 23, 10); },
       [] { return GetSiteTable()[0].durability < GetSiteTypeRow(SITETYPE_FACTORY)->durability; }},
      {"a capture",
       [this] {
         // One order only begins the capture, so the capturing nation is checked and not the
         // owner.
         PlaceSite(0, SITETYPE_SMALL_CITY, 1, 22, 10);
         Unit(200, T_TANK, 20, 10);
       },
       [] { PutCaptureOrder(1, 22, 10); }, [] { return GetSiteTable()[0].capturingNation == 2; }},
      {"a repair",
       [this] {
         PlaceSite(0, SITETYPE_FACTORY, 2, 22, 10).durability = 0;
         Unit(200, T_ENGINEER, 20, 10);
       },
       [] { PutRepairOrder(1, 22, 10); }, [] { return GetSiteTable()[0].durability > 0; }},
      {"stowing in a city",
       [this] {
         PlaceSite(0, SITETYPE_SMALL_CITY, 2, 22, 10);
         Unit(200, T_TANK, 20, 10);
       },
       [] { PutStoreOrder(1, 22, 10); }, [] { return GetSiteTable()[0].stock[0] == 200; }},
      {"boarding a carrier",
       [this] {
         // The tank ends up inside party 201, so its carrier field is tested, not its position.
         Unit(200, T_TANK, 20, 10);
         Unit(201, T_HELI, 22, 10);
       },
       [] { PutLoadOrder(1, 22, 10, 201); }, [] { return GetPartyTable()[200].carrier == 201; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Resets the world before the case adds its own parties, so nothing of the last order remains.
    Start();
    c.world();
    Replay(200, c.build, c.done);
  }
}

}  // namespace
