/*
 * Checks the steps between a decision and its order: choosing a cell from the move grid, filling
 * in the order record, approaching a distant cell and judging the need of supply. The tests call
 * these functions directly instead of running a letter, so they set up what a letter would have
 * left behind: the think cursor, the chosen weapon slot and the marks in the grid. The orders are
 * then read back through the fixture.
 */
#include <gtest/gtest.h>

#include "model/move_range.h"
#include "think_fixture.h"

namespace {

class Orders : public ThinkTest {
 protected:
  void SetUp() override {
    ThinkTest::SetUp();
    Mover(TANK, DOMAIN_GROUND, MOVETYPE_TRACKED, 4, 1);
    Start();
    // The grid is emptied after Start, so that SelBestCell can only find the cells a test marks
    // itself.
    for (int i = 0; i < MAP_CELLS; ++i) GetMoveGrid()[i] = MoveGridCell{0, 0, MOVE_MARK_NONE, MOVE_UNREACHED};
  }
  static MoveGridCell& Cell(int x, int y) { return GetMoveGrid()[y * MAP_SIZE + x]; }
};

TEST_F(Orders, SelBestCellDrawsOncePerEqualCell) {
  // The first three values are the score, the weapon slot and the mark. The slots differ among the
  // equal cells so that the chosen one can be told by its slot.
  Cell(1, 1) = {40, 2, MOVE_MARK_BORDER, 0};
  Cell(5, 1) = {40, 4, MOVE_MARK_BORDER, 0};
  Cell(9, 3) = {40, 3, MOVE_MARK_BORDER, 0};
  Cell(2, 9) = {90, 1, MOVE_MARK_REACH, 0};  // another mark
  Cell(3, 9) = {10, 0, MOVE_MARK_BORDER, 0};
  // The grid is searched row by row. The cell 1,1 comes first and needs no draw, 5,1 draws 50 and
  // replaces it, and 9,3 draws 49 and does not, so the limit lies between these two numbers.
  randomValues = {50, 49};
  u16 x = 0, y = 0;
  ASSERT_EQ(SelBestCell(MOVE_MARK_BORDER, 1, x, y), 1);
  EXPECT_EQ(draws, 2);
  EXPECT_EQ(x, 5) << "the first equal cell drew 50 and took the choice, the second drew 49";
  EXPECT_EQ(y, 1);
  EXPECT_EQ(GetChosenTarget(), 4) << "the weapon slot of the chosen cell";

  draws = 0;
  ASSERT_EQ(SelBestCell(MOVE_MARK_BORDER, 0, x, y), 1);
  EXPECT_EQ(draws, 2) << "the equal cells before the lowest drew too";
  EXPECT_EQ(x, 3) << "the lowest score";

  // The value 77 shows that a search without a result leaves both coordinates as they were.
  x = y = 77;
  EXPECT_EQ(SelBestCell(MOVE_MARK_ZONE, 1, x, y), 0);
  EXPECT_EQ(x, 77);
  EXPECT_EQ(y, 77);
  Cell(4, 4) = {0, 0, MOVE_MARK_ZONE, 0};
  EXPECT_EQ(SelBestCell(MOVE_MARK_ZONE, 1, x, y), 0) << "a score of 0 is no candidate";
  EXPECT_EQ(x, 77);
}

TEST_F(Orders, BattleOrShoot) {
  WeaponRecord& missileBase = DefineType(600, DOMAIN_GROUND, MOVETYPE_WHEELED);
  missileBase.category = 53;
  missileBase.modes[0].maxAmmo[0] = 4;
  // Of the three types of category 53 this is the one with cargo room, and it fights a battle. 600
  // with ammunition and 601 with neither both shoot, so the cargo capacity makes the difference,
  // not the ammunition.
  WeaponRecord& fortress = DefineType(602, DOMAIN_GROUND, MOVETYPE_WHEELED);
  fortress.category = 53;
  fortress.cargoCapacity = 2;
  WeaponRecord& launcher = DefineType(GUN, DOMAIN_GROUND, MOVETYPE_WHEELED);
  launcher.category = 30;
  struct Case {
    u16 type;
    i16 action;
  };
  for (const Case c : {Case{TANK, ORDER_BATTLE}, Case{GUN, ORDER_SHOOT}, Case{600, ORDER_SHOOT}, Case{601, ORDER_SHOOT},
                       Case{602, ORDER_BATTLE}}) {
    if (c.type == 601) DefineType(601, DOMAIN_GROUND, MOVETYPE_WHEELED).category = 53;
    Unit(0, c.type, 5, 5);
    SetThinkCursor(0);
    SetChosenTarget(3);
    // The first argument says there is no move, so the destination 9,9 must be ignored in favour
    // of the party's own cell, 5,5.
    PutBattleOrder(0, 9, 9, 6, 5);
    EXPECT_EQ(Last().action, c.action) << c.type;
  }
  const OrderRecord o = Last();
  EXPECT_EQ(o.moveFirst, 0) << "without a move the party's own cell";
  EXPECT_EQ(o.destX, 5);
  EXPECT_EQ(o.targetX, 6);
  EXPECT_EQ(o.weaponSlot, 3);
  GetPartyTable()[0].flags = PARTYFL_AUTO;
  // The chosen slot is still 3 from the loop, so a slot of 0 can only come from the flag.
  PutBattleOrder(1, 7, 5, 8, 5);
  EXPECT_EQ(Last().weaponSlot, 0) << "a missile in flight fires slot 0";
  EXPECT_EQ(Last().moveFirst, 1);
  EXPECT_EQ(Last().destX, 7);
}

TEST_F(Orders, Containment) {
  DefineType(CARRIER, DOMAIN_SEA, MOVETYPE_SEA).cargoCapacity = 3;
  PlaceSite(0, SITETYPE_PORT, 1, 20, 20);
  struct Case {
    const char* name;
    u16 status, carrierStatus;
    u16 kind, slot;
  };
  for (const Case c :
       {Case{"on the map", 0, 0, ORDER_ON_MAP, NO_INDEX}, Case{"aboard", PARTYST_ABOARD, 0, ORDER_ABOARD, 2},
        Case{"stowed", PARTYST_HANGAR, 0, ORDER_STOWED, 1},
        Case{"aboard a stowed carrier", PARTYST_ABOARD, PARTYST_STOWED, ORDER_ABOARD_STOWED, 2}}) {
    PartyRecord& carrier = Unit(10, CARRIER, 20, 20);
    // Party 3 is listed in the carrier's cargo at 2 and in the port's stock at 1 in every case.
    // The status therefore decides which list gives the slot: 2 when aboard, 1 when stowed, none
    // on the map.
    carrier.cargo[2] = 3;
    carrier.status = c.carrierStatus;
    GetSiteTable()[0].stock[1] = 3;
    PartyRecord& p = Unit(3, TANK, 20, 20);
    p.status = c.status;
    p.carrier = (c.status & PARTYST_ABOARD) ? 10 : NO_INDEX;
    SetThinkCursor(3);
    PutCaptureOrder(1, 21, 20);
    EXPECT_EQ(Last().containment, c.kind) << c.name;
    EXPECT_EQ(Last().slot, c.slot) << c.name;
    EXPECT_EQ(Last().action, ORDER_CAPTURE);
  }
  PutLoadOrder(1, 21, 20, 10);
  EXPECT_EQ(Last().targetParty, 10);
  PutEndTurnOrder();
  EXPECT_EQ(Last().action, ORDER_END_TURN);
  EXPECT_EQ(Last().moveFirst, 0);
}

class Approach : public ThinkTest {
 protected:
  void SetUp() override {
    ThinkTest::SetUp();
    Mover(TANK, DOMAIN_GROUND, MOVETYPE_TRACKED, 3, 1);
  }
};

TEST_F(Approach, MovesAlongThePathOrNowhere) {
  struct Case {
    const char* name;
    u16 fuel, goalX, goalY;
    bool wall;   // the goal walled off on every side
    int orders;  // 0 or 1
    u16 x, y;    // the cell moved to
  };
  for (const Case c : {Case{"reachable this turn", 60, 7, 5, false, 0, 0, 0}, Case{"no fuel", 0, 30, 5, false, 0, 0, 0},
                       Case{"far along the path", 60, 30, 5, false, 1, 8, 5},
                       Case{"unreachable: the nearest free cell", 60, 30, 5, true, 1, 8, 5}}) {
    ClearWorld();
    SetNation(1, NATION_CTRL_COMPUTER, 0x1);
    SetNation(2, NATION_CTRL_HUMAN, 0x2);
    for (int x = 0; x < MAP_SIZE; ++x) {
      // Closing rows 4 and 6 leaves row 5 as the only lane, which makes the result exact: with a
      // movement of 3 the party gets from 5,5 to 8,5. The goal 7,5 is only two cells away, within
      // this turn's reach, and gives no order.
      SetTerrain(static_cast<u16>(x), 4, TERRAIN_NO_ENTRY);
      SetTerrain(static_cast<u16>(x), 6, TERRAIN_NO_ENTRY);
    }
    // One closed cell is enough to cut the lane. The nearest cell the party can still get to is
    // then 28,5, and the first turn on the way there also ends at 8,5.
    if (c.wall) SetTerrain(29, 5, TERRAIN_NO_ENTRY);
    Unit(0, TANK, 5, 5).fuel = c.fuel;
    Start();
    SetThinkCursor(0);
    // Anything recorded up to here is dropped, so the count covers ApproachCell alone.
    orders.clear();
    ApproachCell(c.goalX, c.goalY);
    ASSERT_EQ(static_cast<int>(orders.size()), c.orders) << c.name;
    if (c.orders) {
      EXPECT_EQ(Last().action, ORDER_MOVE) << c.name;
      EXPECT_EQ(Last().destX, c.x) << c.name;
      EXPECT_EQ(Last().destY, c.y) << c.name;
    }
  }
}

TEST_F(Approach, NeedOfSupply) {
  WeaponRecord& jet = Mover(FIGHTER, DOMAIN_HIGH_AIR, MOVETYPE_HIGH_AIR, 10, 0);
  // With a maximum of 100 the fuel value is also its percentage: an aircraft is content at 60 and
  // in need at 59, while the truck is still content at 50.
  jet.modes[0].maxFuel = 100;
  jet.modes[0].maxAmmo[0] = 4;
  WeaponRecord& truck = Mover(TRUCK, DOMAIN_GROUND, MOVETYPE_WHEELED, 5, 7);
  truck.modes[0].maxFuel = 100;
  truck.category = 32;
  ArmType(TRUCK, 0, SLOTKIND_SUPPLIES, 1, 0);
  struct Case {
    const char* name;
    u16 type, fuel, ammo, strength;
    // 0 means no need, 1 a lack of fuel or ammunition, 2 a strength of 5 or less. The 2 comes
    // first: a fuel of 10 alone would give 1.
    int need;
  };
  for (const Case c :
       {Case{"aircraft above 60 %", FIGHTER, 60, 5, 10, 0}, Case{"aircraft below 60 %", FIGHTER, 59, 5, 10, 1},
        Case{"ground above 50 %", TRUCK, 50, 5, 10, 0}, Case{"out of ammunition", FIGHTER, 100, 0, 10, 1},
        Case{"supply truck without stock", TRUCK, 100, 0, 10, 1},
        Case{"strength 5 whatever the fuel", FIGHTER, 10, 5, 5, 2}, Case{"strength 6", FIGHTER, 100, 5, 6, 0}}) {
    PartyRecord& p = Unit(0, c.type, 5, 5);
    p.fuel = c.fuel;
    p.strength = c.strength;
    // All slots get the same value, so that with 0 no slot is left that could still count as
    // loaded.
    for (u16& a : p.ammo) a = c.ammo;
    SetThinkCursor(0);
    EXPECT_EQ(IsNeedSupply(), c.need) << c.name;
  }
}

}  // namespace
