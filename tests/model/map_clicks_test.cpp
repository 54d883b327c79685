/*
 * Plays a person's clicks and button presses on the map and checks the party records, map cells
 * and move state they lead to. A move takes three clicks: one selects the party, one walks it, and
 * one on the cell where it now stands confirms. Fuel and the acted mark are checked after
 * confirmation, since cancel can take a walk back until then. Party records and map cells both
 * store where a party is, so many tests finish with CheckPartyPlaces, which returns an empty
 * string when they agree.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "fixtures/headless_person.h"
#include "fixtures/world.h"
#include "model/action_state.h"
#include "model/attack.h"
#include "model/command_availability.h"
#include "model/fog.h"
#include "model/map_clicks.h"
#include "model/tables.h"

namespace {

using MapClicks = ActionWorldTest;

// Compares whole records, so changes in fields that a test does not name, such as marks left by a
// selection, are noticed as well.
bool SameCell(const MapCell& a, const MapCell& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(MapClicks, SelectWalkAndConfirmMarksTheActAndUsesFuel) {
  Unit(0, T_TANK, 10, 10);
  Unit(1, T_TANK, 10, 12);
  Unit(200, T_TANK, 30, 30);
  const auto step = [&](u16 x, u16 y) {
    person.Click(x, y);
    EXPECT_EQ(CheckPartyPlaces(), "") << "after the click on " << x << "," << y;
  };
  step(10, 10);
  EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_SELECTED);
  step(13, 10);
  EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_WALKED);
  // The cell already holds the party before the move is confirmed, and cancelling has to undo
  // that.
  EXPECT_EQ(GetMapCell(13, 10)->party, 0);
  EXPECT_EQ(GetMapCell(10, 10)->party, NO_INDEX);
  step(13, 10);
  const PartyRecord& p = GetPartyTable()[0];
  EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_IDLE);
  EXPECT_EQ(+p.x, 13);
  EXPECT_EQ(+p.status & (PARTYST_ACTED | PARTYST_MOVING), PARTYST_ACTED);
  // Fuel goes from 60 to 60 - 3 = 57.
  EXPECT_EQ(+p.fuel, 57) << "three cells of plain land";
  step(13, 10);
  EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_IDLE) << "a party that acted cannot be selected again";
}

TEST_F(MapClicks, AMoveOntoTheOwnCellWalksNothingAndIsConfirmedThere) {
  Unit(0, T_TANK, 10, 10);
  person.Click(10, 10);
  EXPECT_EQ(person.Click(10, 10), 1);
  EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_WALKED);
  // The state is walked although nothing moved, so a click elsewhere is refused instead of
  // starting another walk.
  EXPECT_EQ(person.Click(11, 10), 0) << "only the own cell confirms";
  EXPECT_EQ(person.Click(10, 10), 1);
  EXPECT_EQ(+GetPartyTable()[0].status, PARTYST_ACTED);
  EXPECT_EQ(+GetPartyTable()[0].fuel, 60);
  EXPECT_EQ(GetMapCell(10, 10)->party, 0);
}

TEST_F(MapClicks, OnlyAnOwnPartyThatMayActIsSelected) {
  struct Case {
    const char* what;
    u16 party, status;
  };
  // Case is spelled out for the first element because bare braces alone would give the loop no
  // type to deduce.
  for (const Case c : {Case{"acted", 0, PARTYST_ACTED}, {"undeployed", 0, PARTYST_UNDEPLOYED},
                       {"broken", 0, PARTYST_BROKEN}, {"another nation's", 200, 0}}) {
    SCOPED_TRACE(c.what);
    // The previous case's party would otherwise still be standing on the map.
    ResetWorld();
    Unit(c.party, T_TANK, 10, 10).status = c.status;
    EXPECT_EQ(person.Click(10, 10), 0);
    EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_IDLE);
    EXPECT_EQ(GetMapCell(10, 10)->party, c.party);
  }
}

TEST_F(MapClicks, CancelAfterAWalkPutsBothCellsBackByteForByte) {
  Unit(0, T_TANK, 10, 10);
  Unit(1, T_HELI, 12, 10);  // a carrier the tank may board on the destination
  const MapCell start = *GetMapCell(10, 10), dest = *GetMapCell(12, 10);
  person.Click(10, 10);
  // A second snapshot is needed because selecting may change the start cell. The first cancel must
  // return to this state, the second to the one before the selection.
  const MapCell selectedStart = *GetMapCell(10, 10);
  person.Click(12, 10);
  ASSERT_EQ(GetActionState()->moveState, MOVE_STATE_WALKED) << "a visible own carrier is a destination to board";
  // The tank has replaced the carrier in the cell, so cancelling must put party 1 back there.
  EXPECT_EQ(GetMapCell(12, 10)->party, 0);
  person.Press(CMDBTN_CANCEL);
  EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_SELECTED);
  EXPECT_TRUE(SameCell(*GetMapCell(12, 10), dest));
  EXPECT_TRUE(SameCell(*GetMapCell(10, 10), selectedStart));
  EXPECT_EQ(CheckPartyPlaces(), "");
  person.Press(CMDBTN_CANCEL);
  EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_IDLE);
  EXPECT_TRUE(SameCell(*GetMapCell(10, 10), start));
  EXPECT_EQ(+GetPartyTable()[0].status, 0);
}

TEST_F(MapClicks, AWalkCalledOffCostsNothingWhenTheCommandIsGivenWhereThePartyStood) {
  Unit(0, T_TANK, 10, 10);
  // The enemy stands next to the start cell, not the walked-to cell, so the attack depends on the
  // tank being back at (10, 10).
  Unit(200, T_TANK, 9, 10);
  person.Click(10, 10);
  ASSERT_EQ(person.Click(13, 10), 1);
  person.Press(CMDBTN_CANCEL);
  ASSERT_EQ(GetActionState()->moveState, MOVE_STATE_SELECTED);
  ASSERT_EQ(person.Press(CMDBTN_ATTACK), 1);
  person.Click(9, 10);
  EXPECT_TRUE(GetPartyTable()[0].status & PARTYST_FOUGHT);
  EXPECT_EQ(+GetPartyTable()[0].x, 10);
  EXPECT_EQ(+GetPartyTable()[0].fuel, 60) << "the walk back to where it stood was called off";
  EXPECT_EQ(CheckPartyPlaces(), "");
}

TEST_F(MapClicks, AnOwnPartyOnTheDestinationIsNoPlaceToEndAMove) {
  Unit(0, T_TANK, 10, 10);
  // Artillery is no carrier, so unlike the helicopter in the cancel test it cannot be boarded.
  Unit(1, T_ARTILLERY, 12, 10);
  person.Click(10, 10);
  EXPECT_EQ(person.Click(12, 10), 0);
  EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_SELECTED);
}

// The walk stops before the hidden enemy, or backs up further off a cell another party holds;
// either way the ambush is fought at the distance where it happened, and the ambusher fires.
TEST_F(MapClicks, WalkingIntoAnUndetectedEnemyStopsBeforeItRevealsItAndFights) {
  struct Case {
    const char* what;
    bool friendOnTheWay;
    u16 endX;
  };
  // The enemy waits on x 13. With the way free the tank stops at 12; with a friend on 12 it may
  // pass that cell but not end there, so it backs up to 11.
  for (const Case c : {Case{"stopping before it", false, 12}, Case{"backing up off a friend", true, 11}}) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    FogOn();
    Unit(0, T_TANK, 10, 10);
    if (c.friendOnTheWay) Unit(1, T_ARTILLERY, 12, 10);
    Unit(200, T_TANK, 13, 10);
    RecalcVisibility();  // each side sees its own cells only
    // Drops the calls made while setting up, so that the message count below covers the ambush
    // alone.
    host.calls.clear();
    person.Click(10, 10);
    EXPECT_EQ(person.Click(14, 10), 0) << "the walk was cut short";
    const PartyRecord& p = GetPartyTable()[0];
    EXPECT_EQ(+p.x, c.endX);
    EXPECT_EQ(GetMapCell(c.endX, 10)->party, 0);
    if (c.friendOnTheWay) {
      EXPECT_EQ(GetMapCell(12, 10)->party, 1);
    }
    EXPECT_EQ(GetMapCell(13, 10)->party, 200);
    EXPECT_NE(GetMapCell(13, 10)->detect[DOMAIN_GROUND] & 0x1, 0) << "the enemy's cell is revealed";
    EXPECT_EQ(host.Lines("MessageBox").size(), 1u) << "the ambush is announced";
    EXPECT_LT(+p.strength, 10) << "the ambusher fired";
    // Holds in both cases, although a tank that backed up to 11 ends two cells away from the enemy
    // on 13.
    EXPECT_EQ(+GetBattleForecastRecord()->distance, 1) << "fought where it met the enemy";
    EXPECT_EQ(+GetPartyTable()[200].strength, 10) << "the walking party does not fire";
    EXPECT_TRUE(p.status & PARTYST_ACTED);
    EXPECT_TRUE(p.status & PARTYST_FOUGHT);
    EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_IDLE);
    EXPECT_EQ(CheckPartyPlaces(), "");
  }
}

TEST_F(MapClicks, TheFuelOfAMoveIsChargedInFull) {
  Unit(0, T_TANK, 10, 10).fuel = 400;
  ASSERT_EQ(BeginPartyMove(0, 10, 10), 1);
  ActionState& a = *GetActionState();
  // Sets up a finished walk by hand, so that the cost is free to choose and FinishPartyMove is
  // tested alone.
  a.endX = a.destX = 11;
  a.endY = a.destY = 10;
  a.moveState = MOVE_STATE_WALKED;
  // 400 - 300 leaves 100; a cost cut to one byte would be 44 and leave 356.
  GetActionWalkState()->finalCost = 300;  // more than a byte holds
  FinishPartyMove();
  EXPECT_EQ(+GetPartyTable()[0].fuel, 100);
}

TEST_F(MapClicks, AnAircraftWithJustTheFuelOfItsMoveCrashes) {
  // Three cells use up all 3 units of fuel, and an aircraft that ends its move with none is lost.
  Unit(0, T_FIGHTER, 10, 10).fuel = 3;
  GetWeaponTable()[T_FIGHTER].modes[0].movement = 6;
  GetWeaponTable()[T_FIGHTER].supplyFlags = SUPPLYFL_VTOL;  // no half-movement minimum
  person.Move(10, 10, 13, 10);
  // The slot is freed by clearing its weapon, and the map cell must let go of the party too.
  EXPECT_EQ(GetPartyTable()[0].weapon, NO_INDEX);
  EXPECT_EQ(GetMapCell(13, 10)->party, NO_INDEX);
  EXPECT_EQ(host.Lines("OpenFallDialog").size(), 1u);
  EXPECT_EQ(CheckPartyPlaces(), "");
}

}  // namespace
