/*
 * Plays computer orders through GoOrder and repeats recorded ones through GoRemoteOrder, then
 * checks the party table, whole-table snapshots and the calls caught by the host. Every test
 * starts from BuildBattlefield, which resets the world, gives nation 2 the turn and restarts the
 * random stream, so two builds given the same order can be compared by snapshot. Tests that enter
 * a network game return to off-line mode and slot 255 before their last checks.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "fixtures/headless_person.h"
#include "fixtures/small_world.h"
#include "fixtures/world.h"
#include "model/action_state.h"
#include "model/commands.h"
#include "model/driver_flags.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/orders.h"
#include "model/random100.h"
#include "model/tables.h"
#include "model/unit_types.h"

namespace {

class Orders : public ActionWorldTest {
 protected:
  // The computer's nation 2 acting in phase 5: a tank of each side, a city of nation 1.
  void BuildBattlefield() {
    ResetWorld();
    GetGameState()->nation = 2;
    PlaceSite(0, SITETYPE_SMALL_CITY, 1, 26, 10);
    // The index decides the side: 200 and 201 lie in nation 2's block of 200, 0 and 1 in nation
    // 1's. Each pair stands three columns apart on its row.
    Unit(200, T_TANK, 20, 10);
    Unit(201, T_ARTILLERY, 20, 12);
    Unit(0, T_TANK, 23, 10);
    Unit(1, T_TANK, 23, 12);
    SetThinkingFlag(1);
    // The same random numbers on every copy.
    u32 state = 12345;
    // The lambda holds its own copy of the state and advances it, so each build starts again from
    // 12345 and a replay draws the same sequence. Shift and mask keep results within 0 to 32767.
    SetOfflineRandomSource([state]() mutable {
      state = state * 1103515245u + 12345u;
      return static_cast<int>((state >> 16) & 0x7FFF);
    });
  }
  static OrderRecord Order(i16 action, i16 party, i16 moveFirst, u16 destX, u16 destY, u16 targetX, u16 targetY) {
    OrderRecord o;
    // Fields not set below, such as the seed and the references, start at zero.
    std::memset(&o, 0, sizeof o);
    o.party = party;
    o.action = action;
    o.moveFirst = moveFirst;
    o.destX = destX;
    o.destY = destY;
    o.targetX = targetX;
    o.targetY = targetY;
    o.weaponSlot = 0;
    // Zero would name party 0, a real unit, so an order without a target party needs NO_INDEX.
    o.targetParty = NO_INDEX;
    return o;
  }
};

TEST_F(Orders, AnAttackAfterAMoveIsPlayedThroughTheClicks) {
  BuildBattlefield();
  // The tank goes from (20, 10) to (22, 10), next to its target at (23, 10), before it attacks.
  OrderRecord o = Order(ORDER_BATTLE, 200, 1, 22, 10, 23, 10);
  GoOrder(o);
  const PartyRecord& p = GetPartyTable()[200];
  EXPECT_EQ(+p.x, 22);
  EXPECT_TRUE(p.status & PARTYST_ACTED);
  EXPECT_TRUE(p.status & PARTYST_FOUGHT);
  EXPECT_LT(+GetPartyTable()[0].strength, 10);
  EXPECT_TRUE(host.Lines("OpenTempBattleDialog").empty()) << "no forecast for the computer";
  EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_IDLE);
  EXPECT_EQ(CheckPartyPlaces(), "");
}

TEST_F(Orders, ANetworkHostSendsItsComputersOrderWithSeedAndSlotAndNoReferences) {
  BuildBattlefield();
  SetOfflineGame(0);
  SetLocalNetPlayer(0, 0);
  OrderRecord o = Order(ORDER_BATTLE, 201, 0, 20, 12, 23, 12);
  o.weaponSlot = 0;
  // Nonzero marks make the zeros expected below prove that the references were cleared for
  // sending, not merely never set.
  o.partyRef = o.cellRef = o.destSiteRef = 0xDEADBEEF;
  GoOrder(o);
  // Restored before the ASSERT, which leaves the test at once when it fails and would skip these
  // two lines.
  SetOfflineGame(1);
  SetLocalNetPlayer(255, 255);
  ASSERT_EQ(host.sentOrders.size(), 1u);
  const OrderRecord& sent = host.sentOrders[0];
  // Equality alone would also hold if both seeds were still zero, so the next check rules that
  // out.
  EXPECT_EQ(+sent.seed, GetActionState()->battleSeed);
  EXPECT_NE(+sent.seed, 0u);
  EXPECT_EQ(+sent.weaponSlot, 0);
  EXPECT_EQ(+sent.partyRef, 0u);
  EXPECT_EQ(+sent.cellRef, 0u);
  EXPECT_EQ(+sent.destSiteRef, 0u);
}

TEST_F(Orders, AnOrderThatCannotBeCarriedOutLeavesTheTablesAsTheyWere) {
  BuildBattlefield();
  Unit(202, T_HELI, 30, 30);
  Unit(203, T_TANK, 31, 31);
  PutAboard(203, 202);
  // A second helicopter stands on the boarding cell, so the load order fails because of its
  // mismatched carrier and not because the cell is empty.
  Unit(204, T_HELI, 21, 10);
  OrderRecord farCarrier = Order(ORDER_LOAD, 200, 1, 21, 10, 21, 10);
  farCarrier.targetParty = 202;  // a carrier with room, but not on the cell the tank boards at
  const std::vector<u8> before = SnapshotTables();
  // Party 203 sits in the helicopter at (30, 30), far from both destinations given to it, and no
  // unit was placed on the battle's target cell (40, 40). One snapshot serves all four orders,
  // since none may change anything.
  for (OrderRecord o : {Order(ORDER_MOVE, 203, 1, 63, 63, 0, 0), Order(ORDER_BATTLE, 200, 0, 20, 10, 40, 40),
                        Order(ORDER_CAPTURE, 203, 1, 60, 30, 0, 0), farCarrier}) {
    SCOPED_TRACE(o.action);
    GoOrder(o);
    EXPECT_TRUE(TablesMatch(before));
    EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_IDLE);
  }
}

TEST_F(Orders, OnlyTheMissileAndActionPhasesTakeOrders) {
  for (const u16 phase : {PHASE_TURNSTART, PHASE_SUPPLY, PHASE_REPLENISH, PHASE_IDLE, PHASE_END}) {
    SCOPED_TRACE(phase);
    BuildBattlefield();
    GetGameState()->phase = phase;
    const std::vector<u8> before = SnapshotTables();
    // A short move that the action phase would accept, so the phase is the reason nothing changes.
    OrderRecord o = Order(ORDER_MOVE, 200, 1, 22, 10, 0, 0);
    GoOrder(o);
    EXPECT_TRUE(TablesMatch(before));
  }
}

TEST_F(Orders, CiviliansAboardStayAndAShotNeverMovesFirst) {
  BuildBattlefield();
  DefineType(22, DOMAIN_GROUND, MOVETYPE_INFANTRY).category = CATEGORY_CIVILIANS;
  Unit(202, T_HELI, 30, 30);
  Unit(203, 22, 31, 31);
  PutAboard(203, 202);
  const std::vector<u8> before = SnapshotTables();
  host.calls.clear();
  // (31, 30) is right beside the helicopter, so distance is not what keeps the party aboard; its
  // category is.
  OrderRecord move = Order(ORDER_MOVE, 203, 1, 31, 30, 0, 0);
  GoOrder(move);
  EXPECT_TRUE(TablesMatch(before));
  EXPECT_TRUE(host.Lines("StartMoveSound").empty()) << "no click at all";

  Unit(204, T_LAUNCHER, 20, 20);
  // The order asks for a move to (21, 20) first, but the launcher must stay at x 20. The missile
  // then appears as party 205, the first free index after 200 to 204.
  OrderRecord shoot = Order(ORDER_SHOOT, 204, 1, 21, 20, 23, 12);
  GoOrder(shoot);
  EXPECT_EQ(+GetPartyTable()[204].x, 20);
  EXPECT_EQ(GetPartyTable()[205].weapon, T_MISSILE) << "launched from where it stood";
}

TEST_F(Orders, ARecordedOrderReplaysToTheSameTables) {
  BuildBattlefield();
  OrderRecord o = Order(ORDER_BATTLE, 201, 0, 20, 12, 23, 12);
  o.weaponSlot = 0;
  GoOrder(o);
  // Without this check two runs in which nothing happened would also match.
  ASSERT_LT(+GetPartyTable()[1].strength, 10) << "the order attacked";
  const std::vector<u8> played = SnapshotTables();
  // Copied after the run, so whatever GoOrder wrote into the order goes into the replay too.
  const OrderRecord recorded = o;

  BuildBattlefield();  // the second copy, where the order arrives while nation 2 holds the turn
  SetChosenTarget(1);  // what this machine chose last: the order's own slot must win
  EXPECT_EQ(GoRemoteOrder(recorded, 2), 1);
  EXPECT_TRUE(TablesMatch(played));
}

TEST_F(Orders, AReplayedOrderForAnotherNationsPartyIsRefused) {
  BuildBattlefield();
  const std::vector<u8> before = SnapshotTables();
  struct Case {
    const char* what;
    OrderRecord order;
    u16 sender;
  };
  OrderRecord badSlot = Order(ORDER_BATTLE, 200, 0, 20, 10, 23, 10);
  badSlot.weaponSlot = 9;
  // Each case breaks one rule for nation 2's turn. Coordinates end at 63, so 64 is the first one
  // off the map, and a move's unused target must still be on the map or none.
  const Case cases[] = {
      {"a party of nation 1 sent by nation 2", Order(ORDER_MOVE, 0, 1, 22, 10, 0, 0), 2},
      {"a party index out of range", Order(ORDER_MOVE, 3000, 1, 22, 10, 0, 0), 2},
      {"a destination off the map", Order(ORDER_MOVE, 200, 1, 64, 10, 0, 0), 2},
      {"a battle's target off the map", Order(ORDER_BATTLE, 200, 0, 20, 10, 64, 10), 2},
      {"a move's target off the map that is not none", Order(ORDER_MOVE, 200, 1, 22, 10, 70, 3), 2},
      {"an unknown action", Order(12, 200, 1, 22, 10, 0, 0), 2},
      {"a weapon slot out of range", badSlot, 2},
      {"the end of nation 2's turn sent by nation 1", Order(ORDER_END_TURN, -1, 0, 0, 0, 0, 0), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GoRemoteOrder(c.order, c.sender), 0);
    EXPECT_TRUE(TablesMatch(before));
  }
}

TEST_F(Orders, TheEndOfTurnOrderHandsTheTurnOn) {
  struct Case {
    const char* what;
    u32 offline, slot;
    u16 phaseAfter;
    size_t sent;
  };
  // Each machine requests the phase advance once, but a client stays in PHASE_ACTION and sends no
  // phase change. The host moves to PHASE_END and sends one; off-line play moves on and sends
  // nothing.
  for (const Case c : {Case{"off-line", 1, 255, PHASE_END, 0}, {"a network host", 0, 0, PHASE_END, 1},
                       {"a network client", 0, 1, PHASE_ACTION, 0}}) {
    SCOPED_TRACE(c.what);
    BuildBattlefield();
    SetOfflineGame(c.offline);
    SetLocalNetPlayer(c.slot, c.slot == 255 ? 255 : 1);
    host.calls.clear();
    OrderRecord o = Order(ORDER_END_TURN, -1, 0, 0, 0, 0, 0);
    GoOrder(o);
    SetOfflineGame(1);
    SetLocalNetPlayer(255, 255);
    EXPECT_EQ(GetThinkingFlag(), 0u);
    EXPECT_EQ(GetGameState()->phase, c.phaseAfter);
    EXPECT_EQ(host.Lines("SendPhaseChange").size(), c.sent);
    EXPECT_EQ(host.Lines("RequestPhaseAdvance").size(), 1u);
  }
}

}  // namespace
