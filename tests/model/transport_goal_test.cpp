/*
 * Tests CheckTransportArrival, which removes marked parties as delivered once their carrier ends
 * its move at their destination. The fixture builds a nested load: a ship holds a truck and
 * civilians, and the truck holds civilians of its own. The tests mark some of them with Due, run
 * the check and read the delivered count, the cargo lists and the freed party slots.
 */
#include "model/transport_goal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/game_tables.h"
#include "fixtures/world.h"
#include "model/action_state.h"
#include "model/tables.h"

namespace {

constexpr u16 SHIP = 1, TRUCK = 2, CIVILIANS = 3;
// A ship carrying a truck (which carries civilians) and civilians of its own.
constexpr u16 ship = 0, truck = 1, onTruck = 2, onShip = 3;

class TransportGoal : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    ClearWorld();
    SetNation(1, NATION_CTRL_HUMAN, 0x1);
    GetNationTable()[0].victory = VICTORY_TRANSPORT;
    DefineType(SHIP, DOMAIN_SEA, MOVETYPE_SEA).cargoCapacity = 6;
    DefineType(TRUCK, DOMAIN_GROUND, MOVETYPE_WHEELED).cargoCapacity = 2;
    DefineType(CIVILIANS, DOMAIN_GROUND, MOVETYPE_INFANTRY);
    PlaceParty(ship, SHIP, 10, 10);
    Board(ship, truck, TRUCK);
    Board(truck, onTruck, CIVILIANS);
    Board(ship, onShip, CIVILIANS);
    // The check has no arguments: it finds the carrier and the end of its move here, so both must
    // be set before the call.
    ActionState& a = *GetActionState();
    a.selectedParty = ship;
    a.endX = 10;
    a.endY = 10;
  }

  static PartyRecord& P(u16 p) { return GetPartyTable()[p]; }

  // Links both sides: the passenger gets the carrier's number, the carrier a cargo entry, a higher
  // count and the carrying flag. The carrier must already be placed, because its position is
  // copied to the passenger.
  static void Board(u16 carrier, u16 party, u16 weapon) {
    PartyRecord& c = P(carrier);
    PartyRecord& p = PlaceParty(party, weapon, c.x, c.y);
    // The cell has to go on naming the outermost carrier, the ship, also when the truck is the one
    // being loaded.
    GetMapCell(c.x, c.y)->party = ship;
    p.status = PARTYST_ABOARD;
    p.carrier = carrier;
    c.cargo[c.cargoCount] = party;
    c.cargoCount = static_cast<u16>(c.cargoCount + 1);
    c.status = static_cast<u16>(c.status | PARTYST_CARRYING);
  }

  // Marks a party for transport to (x, y).
  static void Due(u16 party, u16 x, u16 y) {
    P(party).transportMark = 1;
    P(party).targetX = x;
    P(party).targetY = y;
  }
};

TEST_F(TransportGoal, PartiesAreDeliveredAtTheirDestinationTwoLevelsDeep) {
  Due(onTruck, 10, 10);
  Due(onShip, 10, 10);
  Due(truck, 11, 10);  // due elsewhere: stays aboard
  EXPECT_EQ(CheckTransportArrival(), 1);
  EXPECT_EQ(+GetNationTable()[0].transportDelivered, 2);
  EXPECT_EQ(+P(onTruck).weapon, NO_INDEX);
  EXPECT_EQ(+P(onShip).weapon, NO_INDEX);
  EXPECT_EQ(+P(truck).cargoCount, 0);
  EXPECT_EQ(P(truck).status & PARTYST_CARRYING, 0);
  EXPECT_EQ(+P(ship).cargo[0], truck);
  // The ship's civilians were in entry 1. The entry is emptied and the count drops from 2 to 1,
  // while the truck keeps entry 0.
  EXPECT_EQ(+P(ship).cargo[1], NO_INDEX);
  EXPECT_EQ(+P(ship).cargoCount, 1);
  // The first number is the party: the truck's passenger, 2, is reported before the ship's own, 3.
  EXPECT_EQ(host.Lines(), (std::vector<std::string>{"ShowTransportComplete(2, 1)", "ShowTransportComplete(3, 1)"}));
}

TEST_F(TransportGoal, NothingIsDeliveredAwayFromTheDestinationOrWithoutTheGoal) {
  // One row off the ship's end cell (10, 10), so the mark alone delivers nothing.
  Due(onShip, 10, 11);
  EXPECT_EQ(CheckTransportArrival(), 0);
  Due(onShip, 10, 10);
  GetNationTable()[0].victory = VICTORY_CAPITALS;
  EXPECT_EQ(CheckTransportArrival(), 0);
  EXPECT_EQ(+P(onShip).weapon, CIVILIANS);
  EXPECT_EQ(+GetNationTable()[0].transportDelivered, 0);
}

TEST_F(TransportGoal, ADeliveredCarrierLeavesNoPassengerBehind) {
  // Delivering the truck would leave its passenger without a carrier, so the truck stays although
  // it has arrived.
  Due(truck, 10, 10);  // its civilians are due nowhere
  EXPECT_EQ(CheckTransportArrival(), 0);
  EXPECT_EQ(+P(truck).weapon, TRUCK);
  EXPECT_EQ(+P(onTruck).carrier, truck);

  Due(onTruck, 10, 10);  // once its passenger is delivered, the truck goes too
  EXPECT_EQ(CheckTransportArrival(), 1);
  EXPECT_EQ(+P(truck).weapon, NO_INDEX);
  EXPECT_EQ(+GetNationTable()[0].transportDelivered, 2);
  // The truck has left entry 0, and the ship's civilians have moved up from entry 1 to close the
  // gap.
  EXPECT_EQ(+P(ship).cargo[0], onShip);
}

}  // namespace
