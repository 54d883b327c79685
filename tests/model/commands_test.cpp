/*
 * Plays whole commands through the tables: a scripted person clicks cells and presses buttons,
 * queued host answers stand in for dialogs, and the tests read the resulting party, site, cell and
 * action records. A usual command selects a party, walks it, presses a button and, where the
 * command needs one, clicks a target. Host answers must be queued before the click or press that
 * asks for them. CheckPartyPlaces is run after many of the steps, as a command may have to update
 * a party, its cell and its site or carrier together. A few tests call the model directly, for the
 * computer's orders or for cases the buttons would refuse.
 */
#include <gtest/gtest.h>

#include "fixtures/headless_person.h"
#include "fixtures/small_world.h"
#include "fixtures/world.h"
#include "model/action_state.h"
#include "model/commands.h"
#include "model/driver_flags.h"
#include "model/fuel.h"
#include "model/hex.h"
#include "model/orders.h"
#include "model/tables.h"
#include "model/unit_types.h"

namespace {

using Commands = ActionWorldTest;

TEST_F(Commands, AMissileIsLaunchedBesideTheLauncherTowardsItsTarget) {
  Unit(0, T_LAUNCHER, 10, 10);
  Unit(200, T_TANK, 15, 10);
  person.Click(10, 10);
  ASSERT_EQ(person.Press(CMDBTN_FIRE), 1);
  person.Click(15, 10);
  EXPECT_EQ(host.Lines("SelWeapon"), std::vector<std::string>{"SelWeapon(0, 200, 1)"});
  // The launcher holds slot 0, so the missile becomes party 1, the first free slot of the nation.
  const PartyRecord& m = GetPartyTable()[1];
  EXPECT_EQ(m.weapon, T_MISSILE);
  // The unary plus passes a promoted copy, so EXPECT_EQ binds no reference to the record's field
  // and prints it as a number.
  EXPECT_EQ(+m.x, 11) << "the neighbour nearest the target";
  EXPECT_EQ(+m.y, 10);
  EXPECT_EQ(GetMapCell(11, 10)->party, 1);
  // On a missile transportMark holds the number of the target party, not a sign that it waits for
  // transport.
  EXPECT_EQ(+m.transportMark, 200);
  EXPECT_EQ(+m.targetX, 15);
  EXPECT_EQ(+m.flags, PARTYFL_AUTO);
  EXPECT_EQ(+m.fuel, 12);
  EXPECT_EQ(+GetPartyTable()[0].ammo[0], 4);
  EXPECT_TRUE(GetPartyTable()[0].status & PARTYST_ACTED);
  EXPECT_EQ(CheckPartyPlaces(), "");
}

TEST_F(Commands, ALaunchWithoutRoomDoesNothing) {
  for (const bool crowded : {false, true}) {
    SCOPED_TRACE(crowded ? "no free neighbour" : "no free party slot");
    ResetWorld();
    Unit(0, T_LAUNCHER, 10, 10);
    if (crowded) {
      CellInfo around[HEXDIR_COUNT];
      GetNeighbourCells(10, 10, around);
      u16 next = 1;
      for (const CellInfo& c : around) Unit(next++, T_TANK, c.x, c.y);
    } else {
      for (u16 p = 1; p < PARTIES_PER_NATION; ++p) Unit(p, T_TANK, static_cast<u16>(p % 60), 40 + p / 60);
    }
    // Taken once the world is complete and right before the call, so any difference comes from the
    // launch.
    const std::vector<u8> before = SnapshotTables();
    // Called directly, because CanFire refuses in both worlds and the button would not get this
    // far.
    EXPECT_EQ(LaunchMissileParty(0, 15, 10, NO_INDEX, 0), 0);
    EXPECT_TRUE(TablesMatch(before));
  }
}

// The target is filled to at most 10. With 7 into 6 the source gives 4 and keeps 3; with 3 into 9
// it gives 1; with 3 into 5 it gives all 3 and the target ends at 8.
TEST_F(Commands, MergingMovesStrengthAndWeighsTheRest) {
  struct Case {
    u16 source, target, sourceAfter, targetAfter, experienceAfter;
  };
  // Experience 40 and 10, weighed by the strength given and the target's strength before.
  for (const Case c : {Case{7, 6, 3, 10, (6 * 10 + 4 * 40) / 10}, {3, 9, 2, 10, (9 * 10 + 1 * 40) / 10},
                       {3, 5, 0, 8, (5 * 10 + 3 * 40) / 8}}) {
    SCOPED_TRACE(std::to_string(c.source) + " into " + std::to_string(c.target));
    ResetWorld();
    PartyRecord& s = Unit(0, T_TANK, 10, 10);
    s.strength = c.source;
    s.experience = 40;
    s.ammo[0] = 1;
    // Must not reach the target: its own count in this slot starts at 0 and has to stay 0.
    s.ammo[1] = 5;  // a slot the armament mode does not use
    PartyRecord& t = Unit(1, T_TANK, 11, 10);
    t.strength = c.target;
    t.experience = 10;
    t.ammo[0] = 5;
    t.ammo[1] = 0;
    person.Click(10, 10);
    ASSERT_EQ(person.Press(CMDBTN_MERGE), 1);
    person.Click(11, 10);
    EXPECT_EQ(+t.strength, c.targetAfter);
    // Integer division cuts the fraction off: 220 / 10 is 22, 130 / 10 is 13 and 170 / 8 is 21.
    EXPECT_EQ(+t.experience, c.experienceAfter);
    // Ammunition is weighed like experience, with 5 rounds in the target and 1 in the source: (6 *
    // 5 + 4 * 1) / 10 gives 3 in the first case.
    EXPECT_EQ(+t.ammo[0], (c.target * 5 + (c.targetAfter - c.target) * 1) / c.targetAfter);
    EXPECT_EQ(+t.ammo[1], 0);
    EXPECT_TRUE(t.status & PARTYST_ACTED);
    if (c.sourceAfter == 0) {
      // A weapon of NO_INDEX marks a party slot as free, so the reference still reads a valid
      // record.
      EXPECT_EQ(s.weapon, NO_INDEX) << "a source that gives everything is gone";
    } else {
      EXPECT_EQ(+s.strength, c.sourceAfter);
    }
    EXPECT_EQ(CheckPartyPlaces(), "");
  }
}

TEST_F(Commands, MergingTwoEmptyPartiesDividesByNothing) {
  Unit(0, T_TANK, 10, 10).strength = 0;
  Unit(1, T_TANK, 11, 10).strength = 0;
  // The weighing divides by the target's strength afterwards, which is 0 + 0 here, so this case
  // must skip the division and leave the fuel as it was.
  MergeParties(0, 1);
  EXPECT_EQ(+GetPartyTable()[1].strength, 0);
  EXPECT_EQ(+GetPartyTable()[1].fuel, 60);
}

TEST_F(Commands, APersonCapturesLoadsUnloadsAndStows) {
  // Without cargo room the tanks cannot serve as carriers, which leaves the helicopter as the one
  // to board.
  GetWeaponTable()[T_TANK].cargoCapacity = 0;
  SiteRecord& city = PlaceSite(0, SITETYPE_SMALL_CITY, 2, 12, 10);
  city.capturePoints = 5;  // nation 1 has been capturing it
  city.capturingNation = 1;
  PlaceSite(1, SITETYPE_SMALL_CITY, 1, 20, 10);
  Unit(0, T_TANK, 10, 10);
  Unit(1, T_HELI, 15, 10);
  Unit(2, T_TANK, 18, 10);
  SetNation(2, NATION_CTRL_COMPUTER, 0x2);
  Unit(200, T_TANK, 40, 40);
  // A failure is reported at this line and not at the call, so the neighbouring expectations have
  // to show which step it was.
  const auto check = [] { EXPECT_EQ(CheckPartyPlaces(), ""); };

  person.Click(10, 10);
  person.Click(12, 10);
  check();
  // The earlier progress counts for nation 1, so a single press is enough to change the owner.
  ASSERT_EQ(person.Press(CMDBTN_CAPTURE), 1);
  EXPECT_EQ(+GetSiteTable()[0].owner, 1);
  EXPECT_EQ(GetMapCell(12, 10)->party, 0);
  check();

  // Answers the question which carrier to board, and so has to be queued before the clicks that
  // lead to it.
  host.carrierChoices = {1};
  person.Click(18, 10);
  person.Click(15, 10);
  check();
  ASSERT_EQ(person.Press(CMDBTN_LOAD), 1);
  EXPECT_TRUE(GetPartyTable()[2].status & PARTYST_ABOARD);
  EXPECT_EQ(+GetPartyTable()[1].cargo[0], 2);
  // The cell keeps naming the carrier. The passenger is found through the cargo list, and its own
  // coordinates follow the carrier's.
  EXPECT_EQ(GetMapCell(15, 10)->party, 1);
  EXPECT_EQ(+GetPartyTable()[2].x, 15);
  check();

  // Loading ended the tank's turn. The cast is needed because ~ works on a promoted int.
  GetPartyTable()[2].status &= static_cast<u16>(~PARTYST_ACTED);  // the next turn
  // The third argument picks the party inside the carrier; without it the click would mean the
  // helicopter on the cell.
  person.Click(15, 10, 2);
  person.Click(16, 10);
  // The first click walks the tank out, the second on the same cell confirms the move.
  person.Click(16, 10);
  EXPECT_FALSE(GetPartyTable()[2].status & PARTYST_ABOARD);
  EXPECT_EQ(+GetPartyTable()[1].cargoCount, 0);
  EXPECT_EQ(GetMapCell(15, 10)->party, 1);
  EXPECT_EQ(GetMapCell(16, 10)->party, 2);
  check();

  GetPartyTable()[2].status &= static_cast<u16>(~PARTYST_ACTED);
  person.Click(16, 10);
  person.Click(20, 10);
  ASSERT_EQ(person.Press(CMDBTN_STOW), 1);
  EXPECT_TRUE(GetPartyTable()[2].status & PARTYST_STOWED);
  // The 2 is the party number. A stowed party is listed in the stock and no longer on the cell.
  EXPECT_EQ(+GetSiteTable()[1].stock[0], 2);
  EXPECT_EQ(GetMapCell(20, 10)->party, NO_INDEX);
  check();
}

TEST_F(Commands, ACarrierTakesAWaitingPartyAboard) {
  DefineType(22, DOMAIN_GROUND, MOVETYPE_INFANTRY).category = CATEGORY_CIVILIANS;
  GetWeaponTable()[22].carrierKinds = 0x40;
  Unit(0, T_HELI, 10, 10);
  Unit(1, 22, 11, 10).transportMark = 1;
  person.Click(10, 10);
  // No walk comes first: the carrier stays at (10, 10) and the passenger comes to it, so the
  // passenger's cell empties and its x becomes 10.
  ASSERT_EQ(person.Press(CMDBTN_ACCOMMODATE), 1);
  person.Click(11, 10);
  EXPECT_TRUE(GetPartyTable()[1].status & PARTYST_ABOARD);
  EXPECT_EQ(+GetPartyTable()[1].carrier, 0);
  EXPECT_EQ(GetMapCell(11, 10)->party, NO_INDEX);
  EXPECT_EQ(+GetPartyTable()[1].x, 10);
  EXPECT_EQ(CheckPartyPlaces(), "");
}

}  // namespace

namespace {

TEST_F(Commands, ADisabledButtonDoesNothingUnlessTheComputerAttacksOrDestroys) {
  Unit(0, T_TANK, 10, 10);
  Unit(200, T_TANK, 20, 10);  // out of reach: attack is disabled
  person.Click(10, 10);
  EXPECT_EQ(person.Press(CMDBTN_ATTACK), 0);
  EXPECT_EQ(GetActionState()->actionMode, ACTION_MODE_MOVE);
  EXPECT_EQ(person.Press(CMDBTN_MERGE), 0);

  SetThinkingFlag(1);
  // Button states are worked out from the current state, so they have to be set again after the
  // thinking flag changes.
  SetCommandButtons();
  EXPECT_EQ(OnCommandButton(CMDBTN_MERGE), 0);
  // Attack is still without a target in reach, but while the computer thinks its press is let
  // through; merge stays refused.
  EXPECT_EQ(OnCommandButton(CMDBTN_ATTACK), 1);
  EXPECT_EQ(GetActionState()->actionMode, ACTION_MODE_ATTACK);
}

// The tank ends its walk on the helicopter's cell, where it can only pass on into the carrier. An
// enemy next to that cell and a capturable city under it would otherwise enable attack and
// capture.
TEST_F(Commands, APartyThatMayBoardGetsNoAttackOrCaptureOnAnOccupiedCell) {
  PlaceSite(0, SITETYPE_SMALL_CITY, 2, 11, 10).capturePoints = 5;
  Unit(0, T_TANK, 12, 10);
  Unit(1, T_HELI, 11, 10);  // stands on the enemy city, ready to take the tank
  Unit(200, T_TANK, 11, 11);
  person.Click(12, 10);
  person.Click(11, 10);
  ASSERT_EQ(GetActionState()->moveState, MOVE_STATE_WALKED);
  SetCommandButtons();
  EXPECT_EQ(GetCommandButtonState(CMDBTN_LOAD), 1);
  EXPECT_EQ(GetCommandButtonState(CMDBTN_ATTACK), 0);
  EXPECT_EQ(GetCommandButtonState(CMDBTN_CAPTURE), 0);
  EXPECT_EQ(GetCommandButtonState(CMDBTN_CANCEL), 1);
}

TEST_F(Commands, CancelStepsBackOneStageAtATime) {
  Unit(0, T_TANK, 10, 10);
  Unit(200, T_TANK, 13, 10);
  person.Click(10, 10);
  person.Click(12, 10);
  ASSERT_EQ(person.Press(CMDBTN_ATTACK), 1);
  // The first cancel leaves only the attack mode and keeps the walk; the second takes the walk
  // back and returns the party to x 10.
  EXPECT_EQ(person.Press(CMDBTN_CANCEL), 1);
  EXPECT_EQ(GetActionState()->actionMode, ACTION_MODE_MOVE);
  EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_WALKED);
  EXPECT_EQ(GetMapCell(12, 10)->party, 0);
  person.Press(CMDBTN_CANCEL);
  EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_SELECTED);
  EXPECT_EQ(GetMapCell(10, 10)->party, 0);
  EXPECT_EQ(GetMapCell(12, 10)->party, NO_INDEX);
  // The grid is stored column by column, x * MAP_SIZE + y, so this is cell (12, 10).
  EXPECT_EQ(GetMoveGrid()[12 * MAP_SIZE + 10].mark, MOVE_MARK_REACH) << "the area is shown from the start again";
  EXPECT_EQ(CheckPartyPlaces(), "");
}

TEST_F(Commands, ABomberHitsAMarkedNeighbouringSite) {
  WeaponRecord& bomber = DefineType(20, DOMAIN_HIGH_AIR, MOVETYPE_HIGH_AIR);
  bomber.abilities = ABILITY_BOMB_BUILDINGS;
  bomber.supplyFlags = SUPPLYFL_VTOL;
  bomber.modes[0].movement = 6;
  ArmType(20, 0, SLOTKIND_BOMBS, 1, 10);
  PlaceSite(0, SITETYPE_FACTORY, 2, 13, 10);
  // Kept as a value before the bombing, since the expectation below needs the difference.
  const u16 durability = GetSiteTable()[0].durability;
  Unit(0, 20, 10, 10);
  person.Click(10, 10);
  // The walk to x 12 makes the factory at 13 a neighbour; from the start it is three cells away
  // and could not be marked.
  person.Click(12, 10);
  ASSERT_EQ(person.Press(CMDBTN_DESTROY), 1);
  EXPECT_EQ(GetActionState()->actionMode, ACTION_MODE_BOMB);
  person.Click(13, 10);
  EXPECT_EQ(+GetSiteTable()[0].durability, durability - 10);
  EXPECT_EQ(+GetPartyTable()[0].ammo[0], 4);
  EXPECT_TRUE(GetPartyTable()[0].status & PARTYST_ACTED);
  EXPECT_EQ(+GetPartyTable()[0].x, 12);
  EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_IDLE);
  EXPECT_EQ(CheckPartyPlaces(), "");
}

// The computer's bombing after a move confirms on the cell it walked to: the move's fuel is paid
// once and the parties it brought to their goal are delivered.
TEST_F(Commands, TheComputersBomberDeliversItsCargoAndPaysItsMoveOnce) {
  WeaponRecord& heli = GetWeaponTable()[T_HELI];
  heli.abilities = static_cast<u16>(heli.abilities | ABILITY_BOMB_BUILDINGS);
  heli.supplyFlags = static_cast<u16>(heli.supplyFlags | SUPPLYFL_VTOL);
  ArmType(T_HELI, 1, SLOTKIND_BOMBS, 1, 10);
  PlaceSite(0, SITETYPE_FACTORY, 2, 13, 10);
  GetNationTable()[0].victory = VICTORY_TRANSPORT;
  // Two parties are needed and one is delivered here, so the delivery does not complete the goal.
  GetNationTable()[0].transportNeeded = 2;
  Unit(2, T_TANK, 20, 20).transportMark = 1;  // the goal is not reached yet
  Unit(200, T_TANK, 30, 30);
  Unit(0, T_HELI, 10, 10);
  PartyRecord& passenger = Unit(1, T_TANK, 9, 9);
  PutAboard(1, 0);
  passenger.transportMark = 1;
  // The passenger's goal is the cell the order walks to, so arriving there is what delivers it.
  passenger.targetX = 12;
  passenger.targetY = 10;
  SetThinkingFlag(1);
  OrderRecord order{};
  order.party = 0;
  order.action = ORDER_DESTROY;
  order.moveFirst = 1;
  order.destX = 12;
  order.destY = 10;
  order.targetX = 13;
  order.targetY = 10;
  // The record starts zeroed, and 0 is a valid party, site or slot number, so each unused
  // reference must be set to NO_INDEX.
  order.carrier = order.slot = order.targetParty = order.weaponSlot = NO_INDEX;
  GoOrder(order);
  SetThinkingFlag(0);
  EXPECT_LT(+GetSiteTable()[0].durability, GetSiteTypeRow(SITETYPE_FACTORY)->durability) << "the bombs fell";
  const PartyRecord& bomber = GetPartyTable()[0];
  EXPECT_EQ(+bomber.x, 12);
  // Confirming the move a second time would take two more and leave 56.
  EXPECT_EQ(+bomber.fuel, 58) << "two cells of plain land, paid once";
  EXPECT_EQ(GetPartyTable()[1].weapon, NO_INDEX) << "the passenger was delivered";
  EXPECT_EQ(+GetNationTable()[0].transportDelivered, 1);
  EXPECT_EQ(host.Lines("ShowTransportComplete").size(), 1u);
  EXPECT_EQ(CheckPartyPlaces(), "");
}

TEST_F(Commands, AShotAtACellWithASiteAndAGroundPartyAsksWhichToTake) {
  GetWeaponTable()[T_MISSILE].abilities = ABILITY_BOMB_BUILDINGS;
  PlaceSite(0, SITETYPE_FACTORY, 2, 15, 10);
  Unit(0, T_LAUNCHER, 10, 10);
  Unit(200, T_TANK, 15, 10);
  // The world is not reset between the rounds, so the first missile keeps slot 1, the second gets
  // slot 2 and the host's log grows from one line to two.
  for (const int takeSite : {1, 0}) {
    SCOPED_TRACE(takeSite ? "the site" : "the party");
    // The first launch marked the launcher as having acted; without this it could not be selected
    // for the second.
    GetPartyTable()[0].status = 0;
    host.shootTargetChoices = {takeSite};
    person.Click(10, 10);
    ASSERT_EQ(person.Press(CMDBTN_FIRE), 1);
    person.Click(15, 10);
    EXPECT_EQ(host.Lines("SelShootTarget").size(), takeSite ? 1u : 2u);
    const PartyRecord& m = GetPartyTable()[takeSite ? 1 : 2];
    EXPECT_EQ(m.weapon, T_MISSILE);
    // A missile sent at a site names no target party, while one sent at the tank carries its
    // number.
    EXPECT_EQ(+m.transportMark, takeSite ? NO_INDEX : 200);
  }
}

TEST_F(Commands, RearmingInACityEndsTheAct) {
  WeaponRecord& w = GetWeaponTable()[T_TANK];
  w.modes[1].maxAmmo[0] = 2;
  w.modes[1].maxFuel = 30;
  PlaceSite(0, SITETYPE_SMALL_CITY, 1, 10, 10);
  PartyRecord& p = Unit(0, T_TANK, 10, 10);
  // Stows the party by hand: cell, status and stock entry must change together or the party would
  // be recorded in two places.
  GetMapCell(10, 10)->party = NO_INDEX;
  p.status = PARTYST_STOWED;
  GetSiteTable()[0].stock[0] = 0;
  host.dialogAnswers = {1};
  person.Click(10, 10, 0);
  ASSERT_EQ(person.Press(CMDBTN_REARM), 1);
  EXPECT_EQ(+p.mode, 1);
  EXPECT_EQ(+p.ammo[0], 2);
  // Compared as a whole, so the party must still be stowed and carry no other status bit.
  EXPECT_EQ(+p.status, PARTYST_STOWED | PARTYST_ACTED);
  EXPECT_EQ(GetMapCell(10, 10)->party, NO_INDEX);
  EXPECT_EQ(CheckPartyPlaces(), "");
}

TEST_F(Commands, APartyTakenOutOfACityAndWalkedBackToItLeavesTheOneStandingThereInPlace) {
  PlaceSite(0, SITETYPE_SMALL_CITY, 1, 10, 10);
  Unit(1, T_TANK, 10, 10);  // stands on the city
  PartyRecord& stowed = Unit(0, T_TANK, 10, 10);
  // Creating party 0 on the same cell recorded it there, so the entry is given back to party 1,
  // which stands on the city.
  GetMapCell(10, 10)->party = 1;
  stowed.status = PARTYST_STOWED;
  GetSiteTable()[0].stock[0] = 0;
  person.Click(10, 10, 0);
  EXPECT_EQ(CheckPartyPlaces(), "");
  person.Click(10, 10);  // the walk back to where it was taken out
  EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_WALKED);
  EXPECT_EQ(CheckPartyPlaces(), "");
  // The cell is held by another: the walk back is not confirmed there but called off.
  for (int i = 0; i < 2 && GetActionState()->moveState != MOVE_STATE_IDLE; ++i) {
    person.Press(CMDBTN_CANCEL);
    EXPECT_EQ(CheckPartyPlaces(), "");
  }
  EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_IDLE);
  EXPECT_EQ(GetMapCell(10, 10)->party, 1);
  // The 0 is party 0 back in its stock entry, not an empty one, which would be NO_INDEX.
  EXPECT_EQ(+GetSiteTable()[0].stock[0], 0);
}

}  // namespace

namespace {

class SiteWeapon : public ActionWorldTest {
 protected:
  void SetUp() override {
    // Has to run first, as the type, site and enemy below are put into the world it prepares.
    ActionWorldTest::SetUp();
    WeaponRecord& w = DefineType(30, DOMAIN_GROUND, MOVETYPE_TRACKED);
    w.category = 53;
    ArmType(30, 0, 1, 8, 30);
    // Firing this slot creates a missile party of its own instead of hitting the target at once.
    w.slots[0].launched = T_MISSILE;
    w.modes[0].maxAmmo[0] = 2;
    SiteRecord& base = PlaceSite(0, SITETYPE_MISSILE_BASE, 1, 10, 10);
    // The rounds belong to the base: its weapon takes them along when fielded and brings back what
    // is left.
    base.stockAmmo[0] = 2;
    Unit(200, T_TANK, 15, 10);
  }
};

TEST_F(SiteWeapon, AMissileBaseFieldsItsWeaponFiresAndTakesItBack) {
  EXPECT_EQ(person.Click(10, 10), 1);
  ASSERT_EQ(GetPartyTable()[0].weapon, 30) << "the base's weapon is out";
  ASSERT_EQ(person.Press(CMDBTN_FIRE), 1);
  person.Click(15, 10);
  EXPECT_EQ(GetPartyTable()[0].weapon, NO_INDEX) << "back in its site";
  // The missile is party 1 because the fielded weapon still held slot 0 when it was launched.
  EXPECT_EQ(GetPartyTable()[1].weapon, T_MISSILE);
  const SiteRecord& base = GetSiteTable()[0];
  EXPECT_EQ(+base.fielded, 1);
  // One of the two rounds was fired, and the remaining one is back in the base's stock.
  EXPECT_EQ(+base.stockAmmo[0], 1);
  EXPECT_EQ(GetMapCell(10, 10)->party, NO_INDEX);
  EXPECT_EQ(CheckPartyPlaces(), "");
  EXPECT_EQ(person.Click(10, 10), 0) << "once a turn";
}

// Calling the weapon back unfired must free its party slot and cell and leave fielded at 0, so
// that the base is not counted as used this turn.
TEST_F(SiteWeapon, CancellingTheFieldedWeaponLeavesNothingBehind) {
  EXPECT_EQ(person.Click(10, 10), 1);
  person.Press(CMDBTN_CANCEL);
  EXPECT_EQ(GetPartyTable()[0].weapon, NO_INDEX);
  EXPECT_EQ(GetMapCell(10, 10)->party, NO_INDEX);
  EXPECT_EQ(+GetSiteTable()[0].fielded, 0);
  EXPECT_EQ(CheckPartyPlaces(), "");
}

}  // namespace
