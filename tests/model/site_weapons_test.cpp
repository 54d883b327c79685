/*
 * Tests the weapons that a site puts on the map as parties and takes back. Build lays out the
 * weapon catalogue, a missile base and a fortress, and fills their stocks. CreateSiteWeaponParty
 * then takes a free party slot and arms it from the stock; ReturnSiteWeaponParty frees the slot
 * and writes the remaining ammunition back. The missile weapon is found by counting on from the
 * first one, so the numbers of the two missile types must stay consecutive. The last test reaches
 * the same code through the turn start.
 */
#include "model/site_weapons.h"

#include <gtest/gtest.h>

#include <functional>

#include "fixtures/game_tables.h"
#include "fixtures/world.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "model/turn_driver.h"

namespace {

constexpr u16 CATEGORY_SITE = 53;
// The catalogue's places: two missile-base weapons, then the fortress weapon; 590 a site weapon
// with neither ammunition nor cargo.
constexpr u16 DUD = 590, SURFACE_MISSILES = 600, SHIP_MISSILES = 601, FORTRESS_GUNS = 602;
constexpr u16 base = 3, fortress = 4;

class SiteWeapons : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    Build();
  }

  // Kept apart from SetUp so that a table-driven test can rebuild the world before each case;
  // otherwise an emptied stock or a changed site type would reach the next one. The weapons must
  // be defined before RefillSiteStock runs, because it takes ammunition and launch interval from
  // their records.
  static void Build() {
    ClearWorld();
    SetNation(1, NATION_CTRL_COMPUTER, 0x1);
    SetNation(2, NATION_CTRL_COMPUTER, 0x2);
    DefineType(DUD, DOMAIN_GROUND, MOVETYPE_WHEELED).category = CATEGORY_SITE;
    for (u16 w : {SURFACE_MISSILES, SHIP_MISSILES, FORTRESS_GUNS}) {
      WeaponRecord& r = DefineType(w, DOMAIN_GROUND, MOVETYPE_WHEELED);
      r.category = CATEGORY_SITE;
      r.modes[0].maxAmmo[0] = 4;
      r.modes[0].maxFuel = 1;
      r.launchInterval = 2;
    }
    // Cargo room sets the fortress weapon apart from the two missile types, which are given none
    // here.
    GetWeaponTable()[FORTRESS_GUNS].cargoCapacity = 1;
    GetWeaponTable()[FORTRESS_GUNS].modes[0].maxAmmo[1] = 300;  // stock bytes keep the low byte
    GetWeaponTable()[SHIP_MISSILES].partyWord = 77;
    // The offset counts from the first missile weapon: 600 + 1 is SHIP_MISSILES.
    PlaceSite(base, SITETYPE_MISSILE_BASE, 1, 10, 10).missileOffset = 1;
    PlaceSite(fortress, SITETYPE_FORTRESS, 1, 12, 10);
    RefillSiteStock(base);
    RefillSiteStock(fortress);
    GetGameState()->turn = 5;
    GetGameState()->nation = 1;
  }

  static SiteRecord& S(u16 s) { return GetSiteTable()[s]; }
  static PartyRecord& P(u16 p) { return GetPartyTable()[p]; }
};

TEST_F(SiteWeapons, TheSitesWeaponsAreFoundByWhatTheyCarry) {
  EXPECT_EQ(GetMissileBaseWeapon(), SURFACE_MISSILES);
  EXPECT_EQ(GetFortressWeapon(), FORTRESS_GUNS);
  EXPECT_EQ(GetSiteWeapon(base), SHIP_MISSILES);
  EXPECT_EQ(GetSiteWeapon(fortress), FORTRESS_GUNS);
  S(base).missileOffset = 40;  // from a bad map file: beyond the catalogue
  EXPECT_EQ(GetSiteWeapon(base), NO_INDEX);
  EXPECT_EQ(CreateSiteWeaponParty(10, 10, NO_INDEX, base), -1);
}

TEST_F(SiteWeapons, TheStockComesFromTheWeaponsFirstMode) {
  EXPECT_EQ(+S(fortress).stockAmmo[0], 4);
  // The byte keeps 300 - 256 = 44.
  EXPECT_EQ(+S(fortress).stockAmmo[1], 300 & 0xFF);
  EXPECT_EQ(+S(fortress).launchInterval, 2);
}

TEST_F(SiteWeapons, ASiteFieldsItsWeaponWhenItMay) {
  struct Case {
    const char* what;
    u16 site;
    std::function<void()> setup;
    bool fields;
  };
  // The turn is 5 and the interval 2. A launch on turn 2 lies 3 turns back and lets the base
  // field; one on turn 3 lies exactly 2 back and does not, so more turns than the interval must
  // have passed. The fortress has the same interval but ignores it, even after a launch on turn 5.
  const Case cases[] = {
      {"a missile base after its interval", base, [] { S(base).lastLaunch = 2; }, true},
      {"a missile base within its interval", base, [] { S(base).lastLaunch = 3; }, false},
      {"a fortress at any turn", fortress, [] { S(fortress).lastLaunch = 5; }, true},
      {"an empty stock", fortress, [] { S(fortress).stockAmmo[0] = S(fortress).stockAmmo[1] = 0; }, false},
      {"a destroyed site", fortress, [] { S(fortress).durability = 0; }, false},
      {"another nation's turn", fortress, [] { GetGameState()->nation = 2; }, false},
      {"already out this turn", fortress, [] { S(fortress).fielded = 1; }, false},
      {"a site without a weapon", fortress, [] { S(fortress).type = SITETYPE_FACTORY; }, false},
  };
  for (const Case& c : cases) {
    Build();
    c.setup();
    const int party = CreateSiteWeaponParty(S(c.site).x, S(c.site).y, NO_INDEX, c.site);
    // Slot 0 is a valid result, so success is >= 0 and not a plain truth test.
    EXPECT_EQ(party >= 0, c.fields) << c.what;
  }
}

TEST_F(SiteWeapons, AFieldedWeaponIsArmedFromTheStockAndReturnsWhatItHasLeft) {
  PlaceParty(0, DUD, 0, 0);  // the nation's first slot is taken
  const int party = CreateSiteWeaponParty(10, 10, NO_INDEX, base);
  ASSERT_EQ(party, 1);
  const PartyRecord& p = P(1);
  EXPECT_EQ(+p.weapon, SHIP_MISSILES);
  EXPECT_EQ(+p.status, PARTYST_FIELDED);
  EXPECT_EQ(+p.victoryMark, base);
  EXPECT_EQ(+p.ammo[0], 4);
  EXPECT_EQ(+p.strength, FULL_STRENGTH);
  EXPECT_EQ(+p.fuel, 1);
  EXPECT_EQ(+p.weaponWord, 77);
  EXPECT_EQ(+p.x, 10);

  // One of the four rounds is gone, so the return must write 3 to the stock; a stock left alone or
  // refilled would not show that.
  P(1).ammo[0] = 3;
  EXPECT_EQ(ReturnSiteWeaponParty(1), 1);
  EXPECT_EQ(+P(1).weapon, NO_INDEX);
  EXPECT_EQ(+S(base).stockAmmo[0], 3);
  EXPECT_EQ(+S(base).lastLaunch, 5);
  // The flag stays set although the party has left the map, and it is what refuses a second launch
  // below.
  EXPECT_EQ(+S(base).fielded, 1);
  EXPECT_EQ(ReturnSiteWeaponParty(0), 0);  // an ordinary party stays

  // Not again in the same turn: the fielded flag refuses, even once the interval is forgotten.
  S(base).lastLaunch = 0;
  EXPECT_EQ(CreateSiteWeaponParty(10, 10, NO_INDEX, base), -1);
}

TEST_F(SiteWeapons, ANationWithoutAFreeSlotFieldsNothing) {
  // Fills nation 1's whole range. The slots beyond it belong to other nations and must not be
  // used, however many are free.
  for (u16 p = 0; p < PARTIES_PER_NATION; ++p) PlaceParty(p, DUD, 0, 0);
  EXPECT_EQ(CreateSiteWeaponParty(12, 10, NO_INDEX, fortress), -1);
}

// The turn start fields the sites' weapons of a computer nation only; a person's are the person's,
// also at the machines where the person does not play, so every machine's tables stay the same.
TEST_F(SiteWeapons, TheTurnStartFieldsTheWeaponsOfAComputerNationOnly) {
  struct Case {
    const char* what;
    u16 controller;
    u32 localSlot;  // 255: off-line
    bool fields;
  };
  // The controller NATION_CTRL_NETWORK + 1 is the person at network slot 1, so local slot 1 is
  // that person's machine and slot 0 another one.
  const Case cases[] = {
      {"off-line, the computer", NATION_CTRL_COMPUTER, 255, true},
      {"a network game, the computer", NATION_CTRL_COMPUTER, 0, true},
      {"a person at this machine", NATION_CTRL_NETWORK + 1, 1, false},
      {"a person at another machine", NATION_CTRL_NETWORK + 1, 0, false},
  };
  for (const Case& c : cases) {
    Build();
    SetOfflineGame(c.localSlot == 255 ? 1 : 0);
    SetLocalNetPlayer(c.localSlot, 0);
    GetNationRecord(1)->controller = c.controller;
    // Three turns back at turn 5, enough for the interval of 2. The base could field, so a refusal
    // comes from the controller.
    S(base).lastLaunch = 2;
    RunPhaseStep(PHASE_TURNSTART);
    // Build places no parties, so a weapon in slot 0 was put there by the turn start.
    EXPECT_EQ(P(0).weapon != NO_INDEX, c.fields) << c.what;
  }
  SetLocalNetPlayer(255, 255);
  SetOfflineGame(1);
}

}  // namespace
