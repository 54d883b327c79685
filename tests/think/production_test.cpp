/*
 * Drives the computer player's purchase pass on a small loaded map and checks which production
 * list it takes, what it buys, where the parties end up and what they cost. The fixture writes a
 * production list into a map image, loads it, rebuilds the world and defines four priced types. A
 * case then changes the turn, sites or funds and calls Start, which builds the think context from
 * them, before it asks for the profile or a producible type; Run does Start and the purchase pass
 * in one. Results are read back from the party, site, nation and statistics tables.
 */
#include "think/production.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/small_world.h"
#include "model/files.h"
#include "think_fixture.h"

namespace {

constexpr u8 CAT_TANK = 17, CAT_GUN = 22, CAT_FIGHTER = 0, CAT_SHIP = 38, NONE = 255;

class Production : public ThinkTest {
 protected:
  void SetUp() override {
    ThinkTest::SetUp();
    Profiles({});
  }
  // Loads a map whose production list has the entries given for profile p (others empty), then
  // builds the world again: nation 1 with funds, a free capital at (10, 10).
  void Profiles(std::vector<std::vector<u8>> entries, int profile = 0) {
    // Clearing happens again after the load: this one resets the world the image is made from, the
    // later one drops what the load put on the map. The cases depend on the loaded production list
    // outliving that second clearing.
    ClearWorld();  // the map of an empty world, whatever the last case left in the tables
    std::vector<u8> image = SmallWorldMapImage();
    u8* list = image.data() + IMAGE_PRODUCTION_AT;
    std::fill(list, list + PRODUCTION_LIST_SIZE, NONE);
    for (std::size_t e = 0; e < entries.size(); ++e) {
      // Each profile has 240 bytes in entries of three alternatives, so profile 3, entry 1,
      // alternative 0 lands at 3 * 240 + 3 * 1 + 0 = 723. A fourth alternative would spill into
      // the next entry; places not written keep NONE.
      for (std::size_t k = 0; k < entries[e].size(); ++k) list[profile * 240 + 3 * e + k] = entries[e][k];
    }
    ASSERT_EQ(LoadMapBytes(image, nullptr), 1) << GetImageFault();
    ClearWorld();
    SetNation(1, NATION_CTRL_COMPUTER, 0x1);
    SetNation(2, NATION_CTRL_HUMAN, 0x2);
    GetNationTable()[0].funds = 100000;
    GetNationTable()[0].country = 3;
    Type(TANK, DOMAIN_GROUND, CAT_TANK, 50);
    Type(GUN, DOMAIN_GROUND, CAT_GUN, 30);
    Type(FIGHTER, DOMAIN_HIGH_AIR, CAT_FIGHTER, 80);
    Type(SHIP, DOMAIN_SEA, CAT_SHIP, 90);
    PlaceSite(0, SITETYPE_CAPITAL, 1, 10, 10);
  }
  static WeaponRecord& Type(u16 t, u16 domain, u8 category, u16 cost) {
    WeaponRecord& w = DefineType(t, domain, domain == DOMAIN_GROUND ? MOVETYPE_TRACKED : MOVETYPE_HIGH_AIR);
    w.category = category;
    w.cost = cost;
    // Bit 3 matches the country 3 that Profiles gives nation 1; a type without that bit is not
    // bought.
    w.countries = 1u << 3;
    w.production = PRODUCTION_PRODUCIBLE | PRODUCTION_COMPUTER;
    w.modes[0].maxFuel = 40;
    return w;
  }
  // Lists the types in nation 1's party slots in slot order, which for an empty start is the order
  // of purchase. Parties a case placed itself are listed too.
  static std::vector<u16> Bought() {
    std::vector<u16> types;
    for (int i = 0; i < PARTIES_PER_NATION; ++i) {
      if (GetPartyTable()[i].weapon < WEAPON_COUNT) types.push_back(GetPartyTable()[i].weapon);
    }
    return types;
  }
  // Occupies every place up to the site's capacity, so the capacity must not exceed the stock
  // array. Any value but NO_INDEX serves to take a place.
  static void Fill(u16 site) {
    SiteRecord& s = GetSiteTable()[site];
    for (int i = 0; i < s.capacity; ++i) s.stock[i] = 1700;
  }
  void Run() {
    Start();
    SelThinkProduction();
  }
};

TEST_F(Production, ProfileByTurnAndFreeSites) {
  struct Case {
    const char* name;
    u16 turn;
    bool capitalFree, port, airport, destroyedPort;
    int profile;
  };
  for (const Case c :
       {Case{"early turn", 5, false, false, false, false, 0}, Case{"a free city", 6, true, false, false, false, 1},
        Case{"a free airport", 6, false, false, true, false, 2}, Case{"a free port", 7, true, true, false, false, 3},
        Case{"both", 9, false, true, true, false, 4}, Case{"a destroyed port", 9, false, false, false, true, 5},
        Case{"nothing free", 9, false, false, false, false, 5}}) {
    // Rebuilt for each row, or the sites and stock of the row before would still count.
    Profiles({});
    GetGameState()->turn = c.turn;
    if (!c.capitalFree) Fill(0);
    // With durability 0 the port has free places but must not count: the row expects 5, the same
    // as when nothing is free.
    if (c.port || c.destroyedPort) PlaceSite(1, SITETYPE_PORT, 1, 12, 12).durability = c.destroyedPort ? 0 : 15;
    if (c.airport) PlaceSite(2, SITETYPE_AIRPORT, 1, 14, 12);
    PlaceSite(3, SITETYPE_AIRPORT, 2, 30, 30);  // another nation's
    Start();
    EXPECT_EQ(SelProductionProfile(), c.profile) << c.name;
  }
}

// A capacity read from a file beyond the stow list counts only the list's places.
TEST_F(Production, CapacityBeyondTheListIsClamped) {
  GetGameState()->turn = 8;
  SiteRecord& capital = GetSiteTable()[0];
  capital.capacity = 200;
  // Walks the array itself instead of calling Fill, which would follow the capacity of 200 past
  // its end.
  for (u16& s : capital.stock) s = 1700;
  Start();
  EXPECT_EQ(SelProductionProfile(), PROFILE_NONE);
  u16 weapon = 0, site = 0;
  EXPECT_EQ(FindProducibleWeapon(CAT_TANK, weapon, site), 0);
}

TEST_F(Production, OddSweepsTryTheAlternativesReversed) {
  Profiles({{CAT_TANK, CAT_GUN, NONE}});
  // A purchase takes ten times the type's cost: 50 gives 500 for the tank and 30 gives 300 for the
  // gun, so 800 is used up exactly.
  GetNationTable()[0].funds = 500 + 300;  // one tank and one gun
  Run();
  EXPECT_EQ(Bought(), (std::vector<u16>{TANK, GUN}));
  EXPECT_EQ(GetNationTable()[0].funds, 0u);
  EXPECT_EQ(+GetWarStatsTable()[GetGameState()->turn].productionCost, 800u);
}

TEST_F(Production, SitesAndThePurchaseBit) {
  // Profile 3 is the one for a free port without a free airport. Below, the port is empty while
  // one airport is destroyed and the other full, so these entries are the ones read.
  Profiles({{CAT_FIGHTER}, {CAT_SHIP}, {CAT_TANK}, {CAT_GUN}}, 3);
  GetGameState()->turn = 6;
  // Cheaper than the tank, of the same category and at a lower index, so it would be the first
  // match if the computer's bit were not tested.
  WeaponRecord& person = Type(0, DOMAIN_GROUND, CAT_TANK, 10);  // before the tank in the table
  person.production = PRODUCTION_PRODUCIBLE;                    // a person may produce it, the computer not
  GetWeaponTable()[GUN].countries = 1u << 4;                    // not for this country
  PlaceSite(1, SITETYPE_PORT, 1, 12, 12);
  PlaceSite(2, SITETYPE_AIRPORT, 1, 14, 12).durability = 0;  // destroyed: no aircraft
  PlaceSite(3, SITETYPE_AIRPORT, 1, 16, 12);
  Fill(3);
  Run();
  const std::vector<u16> bought = Bought();
  EXPECT_EQ(std::count(bought.begin(), bought.end(), FIGHTER), 0);
  EXPECT_GT(std::count(bought.begin(), bought.end(), SHIP), 0) << "ships in the port";
  EXPECT_GT(std::count(bought.begin(), bought.end(), TANK), 0) << "tanks in the capital";
  EXPECT_EQ(std::count(bought.begin(), bought.end(), 0), 0);
  EXPECT_EQ(std::count(bought.begin(), bought.end(), GUN), 0);
  // Six ships take 6 * 900 = 5400 of the 100000 funds, so the places run out long before the
  // money.
  for (int i = 0; i < 6; ++i) EXPECT_NE(+GetSiteTable()[1].stock[i], NO_INDEX) << "the port filled up";
  const PartyRecord& p = GetPartyTable()[0];
  EXPECT_EQ(+p.status, PARTYST_ACTED | PARTYST_HANGAR) << "the status of every produced party";
  EXPECT_EQ(+p.strength, 10);
  EXPECT_EQ(+p.fuel, 40);
}

TEST_F(Production, StopsAtTwoHundredParties) {
  Profiles({{CAT_TANK}, {CAT_TANK}, {CAT_TANK}, {CAT_TANK}});
  // Leaves two free party slots while the capital still has places and the funds are ample, so
  // only the party limit can end the buying: two tanks at 500 make the 1000 checked below.
  for (u16 i = 0; i < PARTIES_PER_NATION - 2; ++i)
    Unit(i, TANK, static_cast<u16>(i % 60), static_cast<u16>(20 + i / 60));
  const u32 funds = GetNationTable()[0].funds;
  Run();
  EXPECT_EQ(CountThinkUnits(), PARTIES_PER_NATION);
  EXPECT_EQ(GetNationTable()[0].funds, funds - 1000);
  EXPECT_EQ(IsThinkNationFull(), 1);
}

}  // namespace
