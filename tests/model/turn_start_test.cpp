/*
 * Runs the turn-start steps one at a time: market rate, income, capital lookup, and the removal
 * and fielding of site weapons. The tests lay out a tiny world of sites, parties and nations in
 * the shared game tables, call a step, then read the results back from it or from those tables.
 * Because the tables outlive a test, SetUp clears the world first, and the table-driven tests
 * reset what the previous row left behind.
 */
#include "model/turn_start.h"

#include <gtest/gtest.h>

#include "fixtures/game_tables.h"
#include "fixtures/world.h"
#include "model/site_weapons.h"
#include "model/tables.h"
#include "model/war_stats.h"

namespace {

constexpr u16 TANK = 1, MISSILE = 2;

class TurnStart : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    ClearWorld();
    SetNation(1, NATION_CTRL_COMPUTER, 0x1);
    SetNation(2, NATION_CTRL_COMPUTER, 0x2);
    DefineType(TANK, DOMAIN_GROUND, MOVETYPE_TRACKED);
    G().phase = PHASE_TURNSTART;
  }

  static GameStateRecord& G() { return *GetGameState(); }
  static NationRecord& N(u16 n) { return GetNationTable()[n - 1]; }
};

TEST_F(TurnStart, MarketRateFollowsLastTurnsProductionAgainstIncome) {
  struct Case {
    const char* what;
    u16 turn;
    u32 lastCost;
    bool capital;  // an income of 500
    u16 oldRate, rate;
  };
  // The income of 500 comes from one capital; 1,700 / 500 drops its fraction. In the last row
  // 4,000,000,000 still fits in a u32, whose limit is 4,294,967,295, so the overflow can only
  // arise in arithmetic done on it.
  const Case cases[] = {
      {"turn 3 keeps the rate", 3, 1000, false, 100, 100},
      {"no income: 1,000 spent gives x = 1,700, capped", 4, 1000, false, 100, 200},
      {"x = 1,700 / 500 = 3", 4, 1000, true, 100, 150},
      {"nothing spent pulls the rate down", 4, 0, true, 100, 75},
      {"but never below 70", 4, 0, true, 70, 70},
      {"a cost that overflows 32 bits still caps at 200", 10, 4000000000u, true, 100, 200},
  };
  for (const Case& c : cases) {
    ClearWarStats();
    if (c.capital) PlaceSite(0, SITETYPE_CAPITAL, 1, 3, 3);
    else GetSiteTable()[0].type = NO_INDEX;
    G().turn = c.turn;
    N(1).marketRate = c.oldRate;
    // The rate for turn 4 is worked out from the record of turn 3, so the cost goes into the turn
    // before.
    GetWarStatsRecord(1, c.turn - 1)->productionCost = c.lastCost;
    UpdateNationRating();
    EXPECT_EQ(+N(1).marketRate, c.rate) << c.what;
  }
}

TEST_F(TurnStart, CitiesThatStandPayTheirTypesIncome) {
  PlaceSite(0, SITETYPE_CAPITAL, 1, 1, 1);
  PlaceSite(1, SITETYPE_LARGE_CITY, 1, 2, 1);
  PlaceSite(2, SITETYPE_MEDIUM_CITY, 1, 3, 1);
  PlaceSite(3, SITETYPE_SMALL_CITY, 1, 4, 1).income = 9999;  // the site's own word plays no part
  PlaceSite(4, SITETYPE_PORT, 1, 5, 1);
  PlaceSite(5, SITETYPE_LARGE_CITY, 2, 6, 1);
  // 500 for the capital plus 900 for the three cities; the port adds nothing and the last city
  // belongs to nation 2.
  EXPECT_EQ(SiteIncome(1), 1400u);
  GetSiteTable()[0].durability = 0;  // a destroyed capital pays nothing
  EXPECT_EQ(SiteIncome(1), 900u);
  EXPECT_EQ(SiteIncome(0), 0u);
}

TEST_F(TurnStart, IncomeIsPaidFromTurnTwoUpToTheCapAndRecordedFromTurnOne) {
  PlaceSite(0, SITETYPE_CAPITAL, 1, 1, 1);
  PlaceParty(0, TANK, 2, 2);
  struct Case {
    u16 turn, phase;
    u32 funds, after, recorded;
  };
  // At 99,999,900 the payment of 500 is cut to what fits under the cap, yet the record still shows
  // the full 500.
  const Case cases[] = {
      {1, PHASE_TURNSTART, 1000, 1000, 500},
      {2, PHASE_TURNSTART, 1000, 1500, 500},
      {5, PHASE_TURNSTART, 99999900, MAX_WAR_FUNDS, 500},
      {5, PHASE_TURNSTART, MAX_WAR_FUNDS, MAX_WAR_FUNDS, 500},
      {5, PHASE_SUPPLY, 1000, 1000, 0},  // only at turn start
  };
  for (const Case& c : cases) {
    ClearWarStats();
    G().turn = c.turn;
    G().phase = c.phase;
    N(1).funds = c.funds;
    TurnStartIncome();
    EXPECT_EQ(+N(1).funds, c.after) << c.turn << " " << c.funds;
    const WarStatsRecord& r = *GetWarStatsRecord(1, c.turn);
    EXPECT_EQ(+r.income, c.recorded) << c.turn;
    EXPECT_EQ(+r.parties, c.recorded ? 1 : 0) << c.turn;
  }
}

TEST_F(TurnStart, CapitalIsTheFirstOwnedCapitalOrTheStoredPosition) {
  N(1).capitalX = 7;
  N(1).capitalY = 8;
  u16 x = 0, y = 0;
  EXPECT_EQ(FindCapital(1, x, y), NO_INDEX);
  // Both coordinates are packed into one number, so 7 and 8 read as 708. With no capital found, x
  // and y still receive the stored position.
  EXPECT_EQ(x * 100 + y, 708);
  PlaceSite(3, SITETYPE_CAPITAL, 2, 1, 1);
  PlaceSite(4, SITETYPE_CAPITAL, 1, 5, 6);
  PlaceSite(5, SITETYPE_CAPITAL, 1, 9, 9);
  EXPECT_EQ(FindCapital(1, x, y), 4);
  EXPECT_EQ(x * 100 + y, 506);
}

TEST_F(TurnStart, SiteWeaponsAreRemovedFromTheTableAndTheirCells) {
  PlaceParty(0, TANK, 2, 2);
  PlaceParty(201, TANK, 3, 3).status = PARTYST_FIELDED;
  PlaceParty(5, TANK, 4, 4).status = PARTYST_FIELDED;
  // Party 5 is fielded at (4, 4) but the cell now shows party 0, so a cell may be emptied only if
  // it shows the removed party.
  GetMapCell(4, 4)->party = 0;  // someone else shown on the cell stays
  RemoveSiteWeaponParties();
  EXPECT_EQ(+GetPartyTable()[0].weapon, TANK);
  EXPECT_EQ(+GetPartyTable()[201].weapon, NO_INDEX);
  EXPECT_EQ(+GetPartyTable()[5].weapon, NO_INDEX);
  EXPECT_EQ(+GetMapCell(3, 3)->party, NO_INDEX);
  EXPECT_EQ(+GetMapCell(4, 4)->party, 0);
}

TEST_F(TurnStart, MissileBasesOfTheCurrentNationFieldTheirWeapon) {
  WeaponRecord& w = DefineType(MISSILE, DOMAIN_GROUND, MOVETYPE_TRACKED);
  w.category = 53;
  w.modes[0].maxAmmo[0] = 2;
  PlaceSite(0, SITETYPE_MISSILE_BASE, 1, 2, 2);
  PlaceSite(1, SITETYPE_MISSILE_BASE, 2, 4, 4);
  RefillSiteStock(0);
  // Both bases are stocked alike, so slot 200, the first of nation 2, stays empty because the
  // current nation is 1.
  RefillSiteStock(1);
  G().nation = 1;
  G().turn = 3;
  RunSiteWeaponProduction();
  EXPECT_EQ(+GetPartyTable()[0].weapon, MISSILE);
  // For a fielded site weapon victoryMark holds the index of its site, here 0.
  EXPECT_EQ(+GetPartyTable()[0].victoryMark, 0);
  EXPECT_EQ(+GetPartyTable()[200].weapon, NO_INDEX);
}

}  // namespace
