/*
 * Checks the steps that turn a loaded map or saved game into one that can be played: settling
 * sites and capitals, arming and linking parties, putting parties on cells and opening the first
 * turn. The earlier tests call one step on a hand-built world, while the later ones run
 * StartScenarioGame and ResumeSavedGame as a whole. The tables are global, so the fixture clears
 * them first. The whole-game tests also leave remains of an earlier game behind, such as rolled
 * deviations, and expect them gone.
 */
#include "model/game_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/game_tables.h"
#include "fixtures/small_world.h"
#include "fixtures/temp_folder.h"
#include "fixtures/world.h"
#include "model/driver_flags.h"
#include "model/game_outcome.h"
#include "model/random100.h"
#include "model/selection.h"
#include "model/tables.h"
#include "model/turn_driver.h"
#include "model/unit_types.h"
#include "model/war_stats.h"
#include "support/program_folder.h"

namespace {

constexpr u16 TANK = 1, HQ = 2, SHIP = 3, MISSILE = 4;

class GameStart : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    ClearWorld();
    WeaponRecord& tank = DefineType(TANK, DOMAIN_GROUND, MOVETYPE_TRACKED);
    // Each mode gets its own ammunition and fuel, so the values a party ends up with tell which
    // mode armed it: mode 1 gives 2 rounds and 20 fuel, mode 3 would give 4 and 40.
    for (int m = 0; m < ARMAMENT_MODE_COUNT; ++m) tank.modes[m] = {{u16(m + 1), 0, 0, 0, 0}, 6, u16(10 * (m + 1))};
    tank.modes[2].movement = 0;  // mode 2 cannot move
    tank.modes[3].maxFuel = 0;   // nor can mode 3
    DefineType(HQ, DOMAIN_GROUND, MOVETYPE_WHEELED).category = CATEGORY_HEADQUARTERS;
    DefineType(SHIP, DOMAIN_SEA, MOVETYPE_SEA).cargoCapacity = 6;
    // The headquarters and the ship need a mode with both movement and fuel, since setup looks for
    // a mode that can move.
    for (u16 w : {HQ, SHIP}) GetWeaponTable()[w].modes[0] = {{}, 4, 20};
    SetNation(1, NATION_CTRL_HUMAN, 0x1);
    SetNation(2, NATION_CTRL_COMPUTER, 0x2);
    SetNation(9, NATION_CTRL_NOT_AT_WAR, 0x100);
  }

  static GameStateRecord& G() { return *GetGameState(); }
  static NationRecord& N(u16 n) { return GetNationTable()[n - 1]; }
  static PartyRecord& P(u16 p) { return GetPartyTable()[p]; }
  static SiteRecord& S(u16 s) { return GetSiteTable()[s]; }
};

TEST_F(GameStart, SetupCountsSitesAndStowsTheirPartiesKeepingDurability) {
  PlaceSite(0, SITETYPE_CAPITAL, 1, 2, 2);
  PlaceSite(1, SITETYPE_SMALL_CITY, 1, 4, 2).durability = 3;
  PlaceSite(2, SITETYPE_SMALL_CITY, 2, 6, 2);
  PlaceSite(3, SITETYPE_BRIDGE, NO_NATION, 8, 2);
  S(1).capacity = 0;  // the map's own value gives way to the type's
  PlaceParty(10, TANK, 4, 2);
  // The party is meant to be inside the site, so the map must not name it. The stock entry below
  // is then the one link from which setup can derive PARTYST_STOWED.
  GetMapCell(4, 2)->party = NO_INDEX;
  S(1).stock[0] = 10;
  SetupNewGame();
  // Counts are indexed from SITE_TYPE_FIRST. Nation 1 has one small city, and entry 0 holds its
  // capital.
  EXPECT_EQ(+N(1).siteCounts[SITETYPE_SMALL_CITY - SITE_TYPE_FIRST], 1);
  EXPECT_EQ(+N(1).siteCounts[0], 1);
  // The game-wide count adds both nations' small cities, 1 + 1 = 2. Sites without an owner are
  // left out, so the bridge below counts 0.
  EXPECT_EQ(+G().siteCounts[SITETYPE_SMALL_CITY - SITE_TYPE_FIRST], 2);
  EXPECT_EQ(+G().siteCounts[SITETYPE_BRIDGE - SITE_TYPE_FIRST], 0) << "nobody's bridge";
  EXPECT_EQ(+S(1).capacity, GetSiteTypeRow(SITETYPE_SMALL_CITY)->capacity);
  // Capacity is refreshed from the site type, but damage drawn into the map has to survive setup.
  EXPECT_EQ(+S(1).durability, 3);
  EXPECT_EQ(P(10).status & PARTYST_STOWED, PARTYST_STOWED);
  EXPECT_EQ(+N(1).partySlots, PARTIES_PER_NATION);
  EXPECT_EQ(+GetPlaceNameTable()[7].word64, NO_INDEX);
}

TEST_F(GameStart, NationsWithoutACapitalTakeTheirHeadquartersOrTheCivilCell) {
  G().cellX = 30;
  G().cellY = 31;
  PlaceSite(0, SITETYPE_CAPITAL, 1, 2, 3);
  PlaceParty(200, TANK, 10, 10);
  // A party's nation follows from its slot: 200 and 201 are nation 2's, slot 1 is nation 1's.
  // Nation 2 has no capital, so its headquarters at 11,12 serves as one and the tank in the
  // earlier slot is passed over.
  PlaceParty(201, HQ, 11, 12);
  PlaceParty(1, HQ, 40, 40);  // nation 1 has its capital
  SetupNewGame();
  // Both coordinates are packed into one number as x * 100 + y, so 2,3 reads 203 and 11,12 reads
  // 1112.
  EXPECT_EQ(N(1).capitalX * 100 + N(1).capitalY, 203);
  EXPECT_EQ(N(2).capitalX * 100 + N(2).capitalY, 1112);
  // Nation 9 has neither a capital nor a headquarters and falls back to the cell in the game
  // state, 30,31.
  EXPECT_EQ(N(9).capitalX * 100 + N(9).capitalY, 3031);
}

TEST_F(GameStart, SetupTidiesCellsThatNameNoSiteOfTheirOwn) {
  GetMapCell(1, 1)->owner = 2;    // plain land with an owner
  GetMapCell(2, 1)->site = 255;   // plain land naming slot 255, which stands elsewhere
  GetMapCell(2, 1)->owner = 1;
  // 255 is a real slot here, while NO_INDEX is the mark for no site. One cell names the slot
  // wrongly and one rightly, so the number alone cannot decide which link is dropped.
  PlaceSite(255, SITETYPE_BRIDGE, NO_NATION, 3, 1);
  GetMapCell(3, 1)->terrain = SITETYPE_BRIDGE;
  GetMapCell(3, 1)->site = 255;  // the bridge in slot 255 keeps its cell
  SetupNewGame();
  EXPECT_EQ(+GetMapCell(1, 1)->owner, NO_NATION);
  EXPECT_EQ(+GetMapCell(2, 1)->site, NO_INDEX);
  EXPECT_EQ(+GetMapCell(2, 1)->owner, NO_NATION);
  EXPECT_EQ(+GetMapCell(3, 1)->site, 255);
}

TEST_F(GameStart, SetupArmsPartiesWithAModeThatMovesAndLinksTheirCargo) {
  struct Case {
    u16 mode, usable;
  };
  // Modes 2 and 3 cannot move and both give way to mode 1, although mode 0 could move as well.
  // Modes 0 and 1 can move and are kept.
  const Case cases[] = {{1, 1}, {2, 1}, {3, 1}, {0, 0}};
  for (const Case& c : cases) {
    PartyRecord& p = PlaceParty(0, TANK, 5, 5);
    p.mode = c.mode;
    // Strength and status start out wrong, so the checks below prove that setup restores full
    // strength and clears the acted mark.
    p.strength = 4;
    p.status = PARTYST_ACTED;
    SetupNewGame();
    EXPECT_EQ(+P(0).mode, c.usable) << c.mode;
    EXPECT_EQ(+P(0).fuel, 10 * (c.usable + 1)) << c.mode;
    EXPECT_EQ(+P(0).ammo[0], c.usable + 1) << c.mode;
    EXPECT_EQ(+P(0).strength, FULL_STRENGTH);
    EXPECT_EQ(+P(0).status, 0);
  }
  // The cargo entries leave gaps, at 2 and 4, so the count of 2 has to come from filled entries
  // and not from the position of the last one. Just the ship's list is filled in; the cargo's
  // aboard mark and carrier must be derived from it.
  PlaceParty(20, SHIP, 7, 7).cargo[2] = 21;
  P(20).cargo[4] = 22;
  PlaceParty(21, TANK, 7, 7);
  PlaceParty(22, TANK, 7, 7);
  SetupNewGame();
  EXPECT_EQ(+P(20).cargoCount, 2);
  EXPECT_EQ(P(20).status & PARTYST_CARRYING, PARTYST_CARRYING);
  EXPECT_EQ(P(21).status & PARTYST_ABOARD, PARTYST_ABOARD);
  EXPECT_EQ(+P(22).carrier, 20);
}

TEST_F(GameStart, SitesOfNationsOutOfPlayBecomeNobodys) {
  // Nation 3 is not at war, so its capital is turned into an unowned large city and its port loses
  // its owner.
  SetNation(3, NATION_CTRL_NOT_AT_WAR, 0x4);
  PlaceSite(0, SITETYPE_CAPITAL, 3, 5, 5).labelFlag = 1;
  PlaceSite(1, SITETYPE_PORT, 3, 6, 5);
  PlaceSite(2, SITETYPE_CAPITAL, 1, 7, 5);
  PrepareSitesForPlay();
  const SiteTypeRecord& city = *GetSiteTypeRow(SITETYPE_LARGE_CITY);
  EXPECT_EQ(+S(0).type, SITETYPE_LARGE_CITY);
  // Type and owner are stored both in the site and in its map cell, and the two copies must change
  // together.
  EXPECT_EQ(+GetMapCell(5, 5)->terrain, SITETYPE_LARGE_CITY);
  EXPECT_EQ(+S(0).owner, 0);
  EXPECT_EQ(+GetMapCell(5, 5)->owner, 0);
  EXPECT_EQ(+S(0).income, city.income);
  EXPECT_EQ(+S(0).capacity, city.capacity);
  EXPECT_EQ(+S(0).labelFlag, 0);
  EXPECT_EQ(+S(1).owner, 0);
  EXPECT_EQ(+S(2).type, SITETYPE_CAPITAL);
  // The capital of a nation in play stays as it is, and its place, 7,5, is copied into the
  // nation's record.
  EXPECT_EQ(N(1).capitalX * 100 + N(1).capitalY, 705);
}

TEST_F(GameStart, MissileBasesAreStockedAndTransportGoalsCountTheAlliance) {
  WeaponRecord& missile = DefineType(MISSILE, DOMAIN_GROUND, MOVETYPE_TRACKED);
  missile.category = 53;
  // The base in slot 0 takes its stock and launch interval from this weapon type, so the type must
  // be defined before PrepareSitesForPlay runs.
  missile.modes[0].maxAmmo[0] = 4;
  missile.launchInterval = 2;
  PlaceSite(0, SITETYPE_MISSILE_BASE, 0, 9, 9);
  SetNation(1, NATION_CTRL_HUMAN, 0x5);  // allied with nation 3
  SetNation(3, NATION_CTRL_COMPUTER, 0x5);
  N(1).victory = VICTORY_TRANSPORT;
  N(1).transportPercent = 50;
  N(2).transportNeeded = 7;  // no transport goal: cleared
  // Slot 0 is nation 1's, 400 and 401 are its ally's and 200 is the enemy's, so three of these
  // four marks count towards nation 1's goal.
  for (u16 p : {0, 400, 401, 200}) PlaceParty(p, TANK, 1 + p % 50, 1).transportMark = 1;
  PlaceParty(402, TANK, 30, 30).transportMark = 1;
  P(402).flags = PARTYFL_AUTO;  // a guided missile's mark names its target
  PrepareSitesForPlay();
  EXPECT_EQ(+S(0).stockAmmo[0], 4);
  EXPECT_EQ(+S(0).launchInterval, 2);
  EXPECT_EQ(+N(1).transportMarked, 3);
  // Half of the 3 marked parties is 1.5, and the fraction is dropped.
  EXPECT_EQ(+N(1).transportNeeded, 1);
  EXPECT_EQ(+N(1).transportMarkedCopy, 3);
  EXPECT_EQ(+N(2).transportNeeded, 0);
}

TEST_F(GameStart, NationsAreInitialisedByWhoPlaysThem) {
  SetNation(4, NATION_CTRL_NONE, 0x8);
  // All four start with the same funds, so what is left shows how each kind of controller is
  // treated: nation 2 keeps its 5000, nation 4, which nobody plays, loses it.
  for (u16 n : {1, 2, 4, 9}) N(n).funds = 5000;
  InitNations();
  EXPECT_EQ(+N(1).playMark, 2);
  EXPECT_EQ(+N(2).playMark, 2);
  EXPECT_EQ(+N(9).playMark, 0);
  EXPECT_EQ(+N(2).funds, 5000u);
  EXPECT_EQ(+N(4).funds, 0u);
  EXPECT_EQ(+N(9).alliance, 0);
  EXPECT_EQ(+N(4).word30, 255);
}

TEST_F(GameStart, OnlyPartiesStandingOnTheMapGoIntoCells) {
  struct Case {
    u16 status;
    u16 x;
    bool placed;
  };
  const Case cases[] = {{0, 5, true},
                        {PARTYST_ACTED, 6, true},
                        {PARTYST_ABOARD, 7, false},
                        {PARTYST_STOWED, 8, false},
                        {PARTYST_HANGAR, 9, false},
                        {PARTYST_FIELDED, 10, false}};
  u16 party = 0;
  for (const Case& c : cases) {
    PlaceParty(party, TANK, c.x, 5).status = c.status;
    // PlaceParty has already entered the party in its cell. Emptying the cell makes
    // PlacePartiesOnCells the source of what is found there later.
    GetMapCell(c.x, 5)->party = NO_INDEX;
    ++party;
  }
  // NO_INDEX is no column of the map, so this party has to be skipped before its position is used
  // to find a cell.
  PlaceParty(party, TANK, 11, 5).x = NO_INDEX;  // off the map
  PlacePartiesOnCells();
  party = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(GetMapCell(c.x, 5)->party, c.placed ? party : NO_INDEX) << c.status;
    ++party;
  }
}

TEST_F(GameStart, TheFirstTurnIsSetUpOnce) {
  G().started = 0;
  G().nation = NO_NATION;
  G().turn = 0;
  SetThinkingFlag(1);
  StartFirstTurn();
  // Turn, nation, viewed nation and phase are packed one digit each, so 1111 means that all four
  // are 1.
  EXPECT_EQ(G().turn * 1000 + G().nation * 100 + G().viewNation * 10 + G().phase, 1111);
  EXPECT_EQ(+G().started, 1);
  EXPECT_EQ(GetThinkingFlag(), 0u);
  G().phase = PHASE_ACTION;
  SelectCell(3, 3, 0);
  // With started already 1, the second call must leave the phase alone, but it still clears the
  // selection.
  StartFirstTurn();
  EXPECT_EQ(+G().phase, PHASE_ACTION);
  EXPECT_EQ(GetSelectedCell()->cell, nullptr);
}

TEST_F(GameStart, AFailedLoadShowsItAndKeepsTheRunningGame) {
  BuildSmallWorld();
  // The snapshot is taken while a good game is in the tables, so that a load which writes before
  // it refuses its file would show up.
  const std::vector<u8> before = SnapshotTables();
  TempFolder dir;
  dir.Write("short.wfg", "KZGAME2");
  EXPECT_EQ(StartScenarioGame(dir.File("missing.wfm").c_str(), 0), 0);
  EXPECT_EQ(ResumeSavedGame(dir.File("short.wfg").c_str()), 0);
  EXPECT_TRUE(TablesMatch(before));
  EXPECT_EQ(host.Lines("ShowMessage"), (std::vector<std::string>{"ShowMessage(, 102)", "ShowMessage(, 102)"}));
}

TEST_F(GameStart, ASavedGameResumesAtItsPhaseNationAndTurn) {
  BuildSmallWorld();
  const std::vector<u8> image = SmallWorldGameImage();
  TempFolder dir;
  dir.Write("saved.wfg", std::string(image.begin(), image.end()));
  // The image was taken beforehand, so after this everything found in the tables must come from
  // the file.
  ClearWorld();
  SetGameOutcome(GAME_OUTCOME_DEFEAT);
  SetThinkingFlag(1);
  NextSyncRandom();  // a deviation rolled in the game before
  ASSERT_EQ(ResumeSavedGame(dir.File("saved.wfg").c_str()), 1);
  // The digits read turn 3, nation 2, phase 5, as stored in the saved game.
  EXPECT_EQ(G().turn * 100 + G().nation * 10 + G().phase, 325);
  EXPECT_EQ(GetGameOutcome(), GAME_OUTCOME_NONE);
  EXPECT_EQ(GetThinkingFlag(), 0u);
  EXPECT_EQ(NextSyncRandom(), 86) << "the deviation rolls begin afresh";
  EXPECT_EQ(+GetMapCell(14, 30)->party, 2) << "the carrier, not its cargo";
  EXPECT_EQ(+GetWarStatsRecord(1, 3)->income, 3000u);
  EXPECT_EQ(RunPhaseStepEx(), 1) << "nation 2's action phase, played by the (null) computer player";
}

// The scenarios of the data set, started as new games.
class Scenario : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    // The weapon parameters are read from the program folder, so it has to be set before
    // LoadWeaponParams.
    SetProgramFolder(TVWIN_GAME_DIR);
    ASSERT_EQ(LoadWeaponParams(), 1);
  }
};

TEST_F(Scenario, ANewGameIsReadyForItsFirstTurn) {
  const std::string path = std::string(TVWIN_GAME_DIR) + "/map/QTV2002_1-2.wfm";
  // Spending and rolled deviations are left over on purpose. Starting a new game has to clear the
  // first and rewind the second, so the next roll is again the first of the sequence, 86.
  AddSpending(1, 5);
  for (int i = 0; i < 7; ++i) NextSyncRandom();  // deviations rolled in the game before
  ASSERT_EQ(StartScenarioGame(path.c_str(), 1), 1);
  EXPECT_EQ(NextSyncRandom(), 86) << "the deviation rolls begin afresh";
  const GameStateRecord& g = *GetGameState();
  EXPECT_EQ(g.turn * 1000 + g.nation * 100 + g.viewNation * 10 + g.phase, 1111);
  EXPECT_EQ(+g.started, 1);
  EXPECT_EQ(+g.scenarioNumber, 1);
  EXPECT_EQ(SumSpending(1), 0u);
  for (u16 n = 1; n <= NATION_COUNT; ++n) {
    const NationRecord& r = GetNationTable()[n - 1];
    EXPECT_EQ(+r.index, n - 1);
    EXPECT_EQ(+r.partySlots, PARTIES_PER_NATION);
    if (r.controller == NATION_CTRL_NOT_AT_WAR) {
      EXPECT_EQ(+r.funds, 0u);
    }
  }
  int onCells = 0;
  for (u16 i = 0; i < PARTY_COUNT; ++i) {
    const PartyRecord& p = GetPartyTable()[i];
    // A weapon number outside the weapon table marks an empty slot.
    if (p.weapon >= WEAPON_COUNT) continue;
    EXPECT_EQ(+p.strength, FULL_STRENGTH);
    // Parties inside a carrier, site or hangar do not appear in cells. For the rest the link must
    // hold both ways: the cell at the party's position names the party's slot.
    if (p.status & (PARTYST_ABOARD | PARTYST_STOWED | PARTYST_HANGAR)) continue;
    EXPECT_EQ(GetMapCell(p.x, p.y)->party, i);
    ++onCells;
  }
  // Keeps the test from passing on a map where the loop skipped every party.
  EXPECT_GT(onCells, 0);
}

}  // namespace
