// The scenarios of the data set, as mkdata writes them into the program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fixtures/game_tables.h"
#include "fixtures/temp_folder.h"
#include "model/briefing_text.h"
#include "model/files.h"
#include "model/game_start.h"
#include "model/map_block.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "support/program_folder.h"

namespace {

// Every scenario of the picker, in its row order.
std::vector<std::string> ScenarioIds() {
  // The identifiers are copied into strings, so the list does not depend on how long the pointers
  // returned by the table stay valid.
  std::vector<std::string> ids;
  for (int row = 0; row < SCENARIO_COUNT; ++row) ids.push_back(GetScenarioIdentifier(row));
  return ids;
}

// The extension carries its own dot: ".wfm" gives the map and ".txt" the briefing of the same
// scenario.
std::string MapPath(const std::string& id, const char* extension) {
  return std::string(TVWIN_GAME_DIR) + "/map/" + id + extension;
}

// Binary mode keeps line ends and zero bytes as they are. A file that cannot be opened gives an
// empty string, which the size check of the caller then reports.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives each test a freshly loaded unit table from the program folder. The base class is set up
// first, and the folder is named before the load that reads from it. A failed load is a fatal
// failure in SetUp, so the test body does not run.
class Scenarios : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    SetProgramFolder(TVWIN_GAME_DIR);
    ASSERT_EQ(LoadWeaponParams(), 1);
  }
};

// Any field that the loader drops or the writer fills differently shows up as a changed byte, so
// the round trip covers the whole format without naming its fields.
TEST_F(Scenarios, EachLoadsAndSavesBackByteIdentical) {
  for (const std::string& id : ScenarioIds()) {
    std::string file = ReadAll(MapPath(id, ".wfm"));
    ASSERT_EQ(file.size(), 363892u) << id;
    // The length 8 takes in the zero behind the seven letters, so the terminator is compared too.
    EXPECT_EQ(file.substr(0, 8), std::string("KZMAP20", 8)) << id;
    ASSERT_EQ(LoadMapFile(MapPath(id, ".wfm").c_str(), nullptr), 1) << id;
    TempFolder dir;
    ASSERT_EQ(SaveMapFile(dir.File("back.wfm").c_str()), 1) << id;
    // Compared inside EXPECT_TRUE so that a mismatch does not print two files of 363892 bytes.
    EXPECT_TRUE(dir.Read("back.wfm") == file) << id;
    // The renderer's loader needs its block allocated first. The block is freed in every round, so
    // each scenario starts with a new one.
    ASSERT_EQ(AllocMapBlock(), 1);
    EXPECT_EQ(LoadMapBlock(MapPath(id, ".wfm").c_str()), 1) << id << ": a map file for the renderer too";
    FreeMapBlock();
  }
}

// What the scenarios promise their players: a person against the computer, nations that can be
// found and that field several kinds of force, varied terrain with roads between the cities,
// sites that can be captured and destroyed, and production profiles.
TEST_F(Scenarios, HaveWhatPlayNeeds) {
  // These two sets gather over all scenarios and are judged after the loop. The other sets start
  // empty for each scenario.
  std::set<u16> allSiteTypes, allTerrain;
  for (int row = 0; row < SCENARIO_COUNT; ++row) {
    const std::string id = GetScenarioIdentifier(row);
    // Loading replaces the global tables, so everything read below belongs to this scenario until
    // the next round.
    ASSERT_EQ(LoadMapFile(MapPath(id, ".wfm").c_str(), nullptr), 1) << id;
    const GameStateRecord& s = *GetGameState();
    EXPECT_EQ(+s.scenarioNumber, row) << id;
    const WeaponRecord* w = GetWeaponTable();

    int humans = 0, computers = 0, inPlay = 0;
    for (unsigned n = 1; n <= NATION_COUNT; ++n) {
      const NationRecord& nation = GetNationTable()[n - 1];
      // Nation n has bit n - 1 in the mask, so nation 3 must have the bit of value 4 in its own
      // entry. This holds for nations out of play as well.
      EXPECT_TRUE(nation.alliance & (1u << (n - 1))) << id << " nation " << n;
      humans += nation.controller == NATION_CTRL_HUMAN;
      computers += nation.controller == NATION_CTRL_COMPUTER;
      // Relies on the order of the controller constants: values below the human one are not in
      // play.
      if (nation.controller < NATION_CTRL_HUMAN) continue;
      ++inPlay;
      bool capital = false, headquarters = false;
      std::set<u16> categories;
      for (int i = 0; i < SITE_COUNT; ++i) {
        capital |= GetSiteTable()[i].type == SITETYPE_CAPITAL && GetSiteTable()[i].owner == n;
      }
      for (int slot = 0; slot < PARTIES_PER_NATION; ++slot) {
        // The parties of all nations lie in one table, in equal blocks one after the other, so
        // nation 1 starts at index 0 and nation 2 at PARTIES_PER_NATION.
        const PartyRecord& p = GetPartyTable()[(n - 1) * PARTIES_PER_NATION + slot];
        if (p.weapon == NO_INDEX) continue;
        categories.insert(u16{w[p.weapon].category});
        headquarters |= w[p.weapon].category == 49;
      }
      // Either is enough. A nation without a capital is located by its headquarters, a unit of
      // category 49.
      EXPECT_TRUE(capital || headquarters) << id << " nation " << n;
      EXPECT_GE(categories.size(), 4u) << id << " nation " << n;
    }
    EXPECT_EQ(humans, 1) << id;
    EXPECT_GE(computers, 1) << id;

    std::set<u16> terrain;
    int roadCells = 0;
    for (int i = 0; i < MAP_CELLS; ++i) {
      const MapCell& c = GetMapCells()[i];
      terrain.insert(u16{c.terrain});
      allTerrain.insert(u16{c.terrain});
      roadCells += c.roads != 0;
      // Site types double as terrain codes, and the city kinds are consecutive, so one range test
      // finds them all.
      if (c.terrain >= SITETYPE_CAPITAL && c.terrain <= SITETYPE_SMALL_CITY) {
        // Cells are stored row by row, 64 to a row: cell 645 is reported as 5,10.
        EXPECT_NE(+c.roads, 0) << id << ": a city off the roads at " << i % 64 << "," << i / 64;
      }
    }
    for (u16 kind : {u16{1}, u16{9}, u16{6}, u16{SITETYPE_CAPITAL}, u16{SITETYPE_BRIDGE}}) {
      EXPECT_TRUE(terrain.count(kind)) << id << ": no terrain " << kind;
    }
    // Forests, hills and mountains, under snow or not.
    for (u16 kind : {u16{11}, u16{12}, u16{13}}) {
      // The snow form of these kinds has a code 12 higher, so 11 is matched by 23 as well.
      EXPECT_TRUE(terrain.count(kind) || terrain.count(kind + 12)) << id << ": no terrain " << kind;
    }
    EXPECT_TRUE(terrain.count(7) || terrain.count(8)) << id << ": no river";
    EXPECT_TRUE(terrain.count(5) || terrain.count(6)) << id << ": no shallows";
    EXPECT_GT(roadCells, 40) << id;

    std::set<u16> siteTypes;
    for (int i = 0; i < SITE_COUNT; ++i) {
      const SiteRecord& site = GetSiteTable()[i];
      if (site.type == NO_INDEX) continue;
      u16 type = site.type;
      siteTypes.insert(type);
      allSiteTypes.insert(type);
      EXPECT_GT(+site.durability, 0) << id << " site " << i;
      // Holds in both directions: a bridge has no capture points, and every other site has some.
      EXPECT_EQ(site.capturePoints == 0, site.type == SITETYPE_BRIDGE) << id << " site " << i;
    }

    const u8* list = GetProductionList();
    // The profiles follow each other in one byte list, each PRODUCTION_PROFILE_SIZE long, with 255
    // for an unused byte.
    for (int p = 0; p < PRODUCTION_PROFILE_COUNT; ++p) {
      int entries = 0;
      for (std::size_t b = 0; b < PRODUCTION_PROFILE_SIZE; ++b) {
        u8 v = list[p * PRODUCTION_PROFILE_SIZE + b];
        EXPECT_TRUE(v < CATEGORY_COUNT || v == 255) << id << " profile " << p;
        // Bytes come in groups of three, and a group counts when its first byte is in use. The
        // bytes 34, 255, 255, 17, 18, 19 make two entries.
        entries += b % 3 == 0 && v != 255;
      }
      EXPECT_GE(entries, 1) << id << " profile " << p;
    }

    if (row == 0) {
      EXPECT_EQ(inPlay, 2) << "the small scenario has two nations";
    }
    if (row == 1) {
      std::set<u16> domains;
      for (int i = 0; i < PARTY_COUNT; ++i) {
        if (GetPartyTable()[i].weapon != NO_INDEX) domains.insert(u16{w[GetPartyTable()[i].weapon].domain});
      }
      // Five distinct domains means that every domain a unit can have is fielded.
      EXPECT_EQ(domains.size(), 5u) << "the medium scenario has ships, submarines and aircraft";
      EXPECT_TRUE(siteTypes.count(SITETYPE_PORT) && siteTypes.count(SITETYPE_AIRPORT));
    }
    if (row == 2) {
      EXPECT_GE(inPlay, 4) << "the large scenario";
      EXPECT_EQ(+s.turnLimit, 100);
      EXPECT_EQ(siteTypes.size(), 16u) << "every site type";
    }
  }
  EXPECT_EQ(allSiteTypes.size(), 16u);
  // Every terrain kind but "no entry" is used somewhere in the data set.
  for (u16 kind = 1; kind < TERRAIN_COUNT; ++kind) EXPECT_TRUE(allTerrain.count(kind)) << "terrain " << kind;
}

// Parses each briefing with the game's own reader and looks at the fields the dialog pages need.
TEST_F(Scenarios, BriefingsFillEverySection) {
  for (const std::string& id : ScenarioIds()) {
    BriefingTextRecord b;
    ASSERT_EQ(ParseBriefingText(&b, MapPath(id, ".txt").c_str()), 1) << id;
    for (const char* field : {b.heading, b.subheading, b.body[0], b.body[1], b.operationName, b.operationText[0],
                              b.victoryConditions, b.participants, b.difficulty}) {
      EXPECT_NE(field[0], '\0') << id;
      // The briefing files end their lines with CR and LF, so a carriage return left in a field
      // would mean that the reader split at the line feed alone.
      EXPECT_EQ(std::string(field).find('\r'), std::string::npos) << id;
    }
  }
}

}  // namespace
