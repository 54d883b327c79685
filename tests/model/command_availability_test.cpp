/*
 * Each test builds a small map, puts party 0 into the state a player would have reached and asks
 * one Can… function whether a command is open to it. Nearly all go through Select, which begins
 * the move and shows its area, and then Walk where the question concerns the destination cell; the
 * armament test alone asks without a selection. World, action state and candidate marks are shared
 * globals, so table-driven tests call ResetWorld before each case. Types made with DefineType are
 * used again after a ResetWorld, while parties and sites are built anew.
 */
#include <gtest/gtest.h>

#include "fixtures/headless_person.h"
#include "fixtures/world.h"
#include "model/action_state.h"
#include "model/cell_view.h"
#include "model/command_availability.h"
#include "model/map_clicks.h"
#include "model/tables.h"
#include "model/unit_types.h"

namespace {

class Availability : public ActionWorldTest {
 protected:
  // Selects the party where it stands, as the first click does.
  void Select(u16 party) {
    const PartyRecord& p = GetPartyTable()[party];
    const u16 x = p.x, y = p.y;
    // A failed ASSERT leaves only this helper: the move area is then not shown, but the calling
    // test runs on.
    ASSERT_EQ(BeginPartyMove(party, x, y), 1);
    ShowPartyMoveArea(party, x, y);
  }
  // Acts as the second click. The party now on the target cell is passed along, which is NO_INDEX
  // for an empty cell and the carrier's number when boarding.
  void Walk(u16 x, u16 y) { ASSERT_EQ(ClickWithPartySelected(GetMapCell(x, y)->party, x, y), 1); }
  // Writes the tables directly instead of using the stow command. The site must already be placed
  // and have a free stock entry; with none free, the party would be off the map and in no stock.
  // The status is replaced, not combined with the old one.
  void Stow(u16 party, u16 site, u16 status) {
    PartyRecord& p = GetPartyTable()[party];
    // Empties the cell whoever is recorded there, so a party must be stowed before another is put
    // on the same cell.
    GetMapCell(p.x, p.y)->party = NO_INDEX;
    p.status = status;
    SiteRecord& s = GetSiteTable()[site];
    for (u16& e : s.stock) {
      if (e == NO_INDEX) {
        e = party;
        break;
      }
    }
  }
  bool Marked(u16 x, u16 y) { return (GetCellViewRecord(x, y)->flags & CELLVIEW_CANDIDATE) != 0; }
};

TEST_F(Availability, AttackNeedsRangeAndLongRangeFireOnlyFromTheStart) {
  struct Case {
    const char* what;
    u16 weapon, startX, walkX, enemyX, readiness;
    bool allied;
    int expected;
  };
  // The artillery rows differ by one step. At x 11 with the enemy at 14 the distance is 3 both
  // times, but the shot is allowed only if the party began its turn there. After the walk from 10
  // to 11 only the enemy at 12, distance 1, can be attacked.
  const Case cases[] = {
      {"adjacent, range 1", T_TANK, 10, 0, 11, 30, false, 1},
      {"two away, range 1", T_TANK, 10, 0, 12, 30, false, 0},
      {"range 3 from the start", T_ARTILLERY, 11, 0, 14, 30, false, 1},
      {"range 3 after a walk", T_ARTILLERY, 10, 11, 14, 30, false, 0},
      {"adjacent after a walk", T_ARTILLERY, 10, 11, 12, 30, false, 1},
      {"no readiness", T_TANK, 10, 0, 11, 0, false, 0},
      {"an ally", T_TANK, 10, 0, 11, 30, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    // The last argument is a bit set of friendly nations, with bit n-1 for nation n: 0x1 and 0x2
    // hold only the nation itself, 0x3 makes 1 and 2 allies.
    SetNation(1, NATION_CTRL_HUMAN, c.allied ? 0x3 : 0x1);
    SetNation(2, NATION_CTRL_COMPUTER, c.allied ? 0x3 : 0x2);
    Unit(0, c.weapon, c.startX, 10).readiness = c.readiness;
    Unit(200, T_TANK, c.enemyX, 10);
    Select(0);
    // A walkX of 0 means the party stays where it was selected.
    if (c.walkX) Walk(c.walkX, 10);
    // Marks must be switched on before the question is asked, because CanAttackAnything itself
    // marks the targets it finds.
    SetCandidateMarksShown(1);
    UpdateCellViewRecords();
    EXPECT_EQ(CanAttackAnything(0), c.expected);
    // Answer and mark have to agree: a target that is refused must not be highlighted either.
    EXPECT_EQ(Marked(c.enemyX, 10), c.expected == 1);
    SetCandidateMarksShown(0);
    ClearMapMarks();
  }
}

TEST_F(Availability, FireNeedsATargetInRangeAFreeSlotAndAFreeNeighbour) {
  struct Case {
    const char* what;
    u16 enemyX;
    bool fullNation, crowded;
    int expected;
  };
  // Distances of 5, 1 and 9 test both ends of the launcher's range. The last two rows go back to
  // distance 5, so only the missing slot or neighbour can cause the refusal.
  const Case cases[] = {
      {"five away", 15, false, false, 1},      {"adjacent", 11, false, false, 0},
      {"beyond range 8", 19, false, false, 0}, {"no free party slot", 15, true, false, 0},
      {"no free neighbour", 15, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    Unit(0, T_LAUNCHER, 10, 10);
    Unit(200, T_TANK, c.enemyX, 10);
    if (c.fullNation) {
      // Takes every remaining party slot of the nation, 60 to a row from row 40 down, away from
      // the launcher. Party 61, for example, stands at (1, 41).
      for (u16 p = 1; p < PARTIES_PER_NATION; ++p) Unit(p, T_TANK, static_cast<u16>(p % 60), 40 + p / 60);
    }
    if (c.crowded) {
      u16 next = 1;
      CellInfo around[HEXDIR_COUNT];
      GetNeighbourCells(10, 10, around);
      for (const CellInfo& n : around) Unit(next++, T_TANK, n.x, n.y);
    }
    Select(0);
    EXPECT_EQ(CanFire(0), c.expected);
  }
}

TEST_F(Availability, CaptureOnlyEnemyAndOwnerlessSitesThatAreNoBridge) {
  struct Case {
    const char* what;
    u16 type, owner, weapon;
    int expected;
  };
  const Case cases[] = {
      {"an enemy city", SITETYPE_SMALL_CITY, 2, T_TANK, 1},
      {"an ownerless city", SITETYPE_SMALL_CITY, 0, T_TANK, 1},
      {"a bridge", SITETYPE_BRIDGE, 2, T_TANK, 0},
      {"an own city", SITETYPE_SMALL_CITY, 1, T_TANK, 0},
      {"an allied city", SITETYPE_SMALL_CITY, 3, T_TANK, 0},
      {"a party that cannot capture", SITETYPE_SMALL_CITY, 2, T_ARTILLERY, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    // 0x5 sets bits 0 and 2, which allies nations 1 and 3 and leaves nation 2 an enemy.
    SetNation(1, NATION_CTRL_HUMAN, 0x5);
    SetNation(3, NATION_CTRL_COMPUTER, 0x5);
    PlaceSite(0, c.type, c.owner, 11, 10);
    Unit(0, c.weapon, 10, 10);
    Select(0);
    // Capture is asked about the cell walked to, so the party must stand on the site first.
    Walk(11, 10);
    EXPECT_EQ(CanCapture(0), c.expected);
  }
}

TEST_F(Availability, StowingByDomainAndCapacity) {
  struct Case {
    const char* what;
    u16 weapon, type, others;
    bool inside;
    int expected;
  };
  // Six others fill the airport. In the last row five others and the party itself make six as
  // well, yet it may stay, because the place it holds is its own.
  const Case cases[] = {
      {"a tank into a city", T_TANK, SITETYPE_SMALL_CITY, 0, false, 1},
      {"a fighter into a city", T_FIGHTER, SITETYPE_SMALL_CITY, 0, false, 0},
      {"a fighter onto an airport", T_FIGHTER, SITETYPE_AIRPORT, 0, false, 1},
      {"a full airport", T_FIGHTER, SITETYPE_AIRPORT, 6, false, 0},
      {"a full airport, party inside", T_FIGHTER, SITETYPE_AIRPORT, 5, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    PlaceSite(0, c.type, 1, 10, 10);
    for (u16 i = 0; i < c.others; ++i) {
      Unit(static_cast<u16>(10 + i), T_FIGHTER, 10, 10);
      Stow(static_cast<u16>(10 + i), 0, PARTYST_STOWED | PARTYST_HANGAR);
    }
    // A party already inside starts on the site's cell and needs no walk; one outside starts next
    // to it and walks in.
    Unit(0, c.weapon, c.inside ? 10 : 11, 10);
    if (c.inside) Stow(0, 0, PARTYST_STOWED | PARTYST_HANGAR);
    Select(0);
    if (!c.inside) Walk(10, 10);
    EXPECT_EQ(CanStowOrLand(0), c.expected);
  }
}

TEST_F(Availability, LoadingOntoACarrierOfTheNation) {
  struct Case {
    const char* what;
    u16 carrier, carrierNation, aboard;
    bool inPort;
    int expected;
  };
  const Case cases[] = {
      {"a helicopter in the open", T_HELI, 1, 0, false, 1},
      {"a full helicopter", T_HELI, 1, 2, false, 0},
      {"another nation's helicopter", T_HELI, 2, 0, false, 0},
      {"a transport ship in its port", T_SHIP, 1, 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    // The party number decides the nation: 5 belongs to nation 1, 205 to nation 2.
    const u16 carrier = c.carrierNation == 1 ? 5 : 205;
    if (c.inPort) PlaceSite(0, SITETYPE_PORT, 1, 11, 10);
    Unit(carrier, c.carrier, 11, 10);
    // A ship in port is in the site's stock and not on the cell, so the click below finds no party
    // there, unlike with the helicopters.
    if (c.inPort) Stow(carrier, 0, PARTYST_STOWED);
    for (u16 i = 0; i < c.aboard; ++i) {
      Unit(static_cast<u16>(20 + i), T_TANK, 30, 30);
      PutAboard(static_cast<u16>(20 + i), carrier);
    }
    Unit(0, T_TANK, 10, 10);
    Select(0);
    if (c.expected || !c.inPort) {
      // The cell of a visible party of the nation is a destination only when the party can board.
      EXPECT_EQ(ClickWithPartySelected(GetMapCell(11, 10)->party, 11, 10), c.expected);
    }
    // CanLoad is asked only after an accepted click, since a refused one leaves the party
    // unwalked.
    if (c.expected) {
      EXPECT_EQ(CanLoad(0), 1);
    }
  }
}

TEST_F(Availability, MergingNeedsAWeakenedPartnerAndNoCargo) {
  struct Case {
    const char* what;
    u16 partnerStrength, cargo;
    int expected;
  };
  const Case cases[] = {{"a weakened partner", 6, 0, 1}, {"a partner at full strength", 10, 0, 0},
                        {"the party carries", 6, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    // Only the count is set, with no real passenger: a nonzero count alone must rule out merging.
    Unit(0, T_TANK, 10, 10).cargoCount = c.cargo;
    Unit(1, T_TANK, 11, 10).strength = c.partnerStrength;
    Unit(2, T_ARTILLERY, 9, 10).strength = 5;  // another type never merges
    Select(0);
    SetCandidateMarksShown(1);
    u16 list[CARGO_COUNT];
    EXPECT_EQ(CanMerge(0, list), c.expected);
    // The 1 here is the partner's party number, not a yes. Without a partner the list must begin
    // with NO_INDEX.
    EXPECT_EQ(list[0], c.expected ? 1 : NO_INDEX);
    EXPECT_EQ(Marked(11, 10), c.expected == 1);
    EXPECT_FALSE(Marked(9, 10));
    SetCandidateMarksShown(0);
  }
}

TEST_F(Availability, BombersMarkEveryIntactNeighbourAndEngineersOnlyTheSiteUnderThem) {
  WeaponRecord& bomber = DefineType(20, DOMAIN_HIGH_AIR, MOVETYPE_HIGH_AIR);
  bomber.abilities = ABILITY_BOMB_BUILDINGS;
  ArmType(20, 0, SLOTKIND_BOMBS, 1, 10);
  DefineType(21, DOMAIN_GROUND, MOVETYPE_INFANTRY).abilities = ABILITY_ENGINEER;
  PlaceSite(0, SITETYPE_FACTORY, 2, 11, 10);
  PlaceSite(1, SITETYPE_FACTORY, 2, 9, 10);
  PlaceSite(2, SITETYPE_FACTORY, 2, 10, 11).durability = 0;
  Unit(0, 20, 10, 10);
  Select(0);
  // With no site beneath it, the bomber passes NO_INDEX and its neighbours are searched. The marks
  // are expected without SetCandidateMarksShown(1).
  EXPECT_EQ(CanBomb(0, NO_INDEX, 10, 10), 1);
  EXPECT_TRUE(Marked(11, 10) && Marked(9, 10));
  EXPECT_FALSE(Marked(10, 11)) << "a destroyed site";

  ResetWorld();
  PlaceSite(0, SITETYPE_FACTORY, 2, 10, 10);
  PlaceSite(1, SITETYPE_FACTORY, 2, 11, 10);
  Unit(0, 21, 10, 10);
  Select(0);
  // The engineer's answer depends on the site passed in: site 0 under it gives 1, NO_INDEX gives 0
  // although an enemy factory stands next door.
  EXPECT_EQ(CanBomb(0, 0, 10, 10), 1);
  EXPECT_EQ(CanBomb(0, NO_INDEX, 10, 10), 0);
  EXPECT_FALSE(Marked(11, 10));
}

TEST_F(Availability, RepairOfDestroyedOwnSitesAndAnyBridge) {
  DefineType(21, DOMAIN_GROUND, MOVETYPE_INFANTRY).abilities = ABILITY_ENGINEER;
  struct Case {
    const char* what;
    u16 type, owner, durability;
    int expected;
  };
  // Durability 0 means destroyed, and only then is there something to repair. The owner matters
  // for a city but not for a bridge.
  const Case cases[] = {{"a destroyed own city", SITETYPE_SMALL_CITY, 1, 0, 1},
                        {"an intact own city", SITETYPE_SMALL_CITY, 1, 5, 0},
                        {"a destroyed enemy city", SITETYPE_SMALL_CITY, 2, 0, 0},
                        {"an enemy's destroyed bridge", SITETYPE_BRIDGE, 2, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorld();
    PlaceSite(0, c.type, c.owner, 10, 10).durability = c.durability;
    Unit(0, 21, 10, 10);
    Select(0);
    EXPECT_EQ(CanRepair(0, 0), c.expected);
  }
}

TEST_F(Availability, ArmamentChangesAboardOrInAFittingSite) {
  WeaponRecord& w = GetWeaponTable()[T_TANK];
  // Ammunition in mode 1 is what makes it a second mode to change to; setting it back to 0 below
  // leaves one mode and nothing to choose.
  w.modes[1].maxAmmo[0] = 3;
  PlaceSite(0, SITETYPE_SMALL_CITY, 1, 10, 10);
  Unit(0, T_TANK, 10, 10);
  Stow(0, 0, PARTYST_STOWED);
  Unit(1, T_TANK, 12, 10);
  EXPECT_EQ(CanChangeArmament(0), 1) << "stowed in a city, which takes ground types";
  EXPECT_EQ(CanChangeArmament(1), 0) << "in the open";
  w.modes[1].maxAmmo[0] = 0;
  EXPECT_EQ(CanChangeArmament(0), 0) << "a single armament mode";
}

TEST_F(Availability, AccommodationOffersAndMarksOnlyPassengersTheCarrierCanTake) {
  WeaponRecord& civilians = DefineType(22, DOMAIN_GROUND, MOVETYPE_INFANTRY);
  civilians.category = CATEGORY_CIVILIANS;
  civilians.carrierKinds = 0x40;  // helicopters
  DefineType(23, DOMAIN_GROUND, MOVETYPE_INFANTRY).category = CATEGORY_CIVILIANS;  // rides nothing
  Unit(0, T_HELI, 10, 10);
  // A nonzero transportMark says the party waits for transport. Parties 2 and 3 each fail one
  // condition, the carrier kind or the waiting, so the yes can come from party 1 alone.
  Unit(1, 22, 11, 10).transportMark = 1;
  Unit(2, 23, 9, 10).transportMark = 1;
  Unit(3, 22, 10, 11);  // does not wait for transport
  Select(0);
  SetCandidateMarksShown(1);
  EXPECT_EQ(CanAccommodate(0), 1);
  EXPECT_TRUE(Marked(11, 10));
  EXPECT_FALSE(Marked(9, 10)) << "a party the carrier cannot take";
  EXPECT_FALSE(Marked(10, 11));
  SetCandidateMarksShown(0);
}

TEST_F(Availability, TransformOnlyWhereTheNewTypeCanStand) {
  DefineType(24, DOMAIN_SEA, MOVETYPE_SEA);
  WeaponRecord& amphibian = DefineType(25, DOMAIN_GROUND, MOVETYPE_TRACKED);
  amphibian.abilities = ABILITY_TRANSFORM;
  // Holds the number of the type it turns into, here the sea type, so the terrain under the party
  // is judged for type 24 and not for its present one.
  amphibian.transform = 24;
  Unit(0, 25, 10, 10);
  Select(0);
  EXPECT_EQ(CanTransform(0), 0) << "a ship on plain land";
  ResetWorld();
  SetTerrain(10, 10, TERRAIN_SHOAL);
  Unit(0, 25, 10, 10);
  Select(0);
  EXPECT_EQ(CanTransform(0), 1);
}

}  // namespace
