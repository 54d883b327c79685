/*
 * Checks the data set the build produces, both as files and as loaded tables. Two groups of checks
 * load the finished program folder with the game's own loader and test the rules that the unit
 * table must satisfy. Another looks the install folder up through the registry store, and the
 * Catalogue checks run the table builders directly on source text, some of it deliberately broken.
 * The loader reads from the current program folder, so SetProgramFolder has to come before
 * LoadWeaponParams, and a failed load ends the test before the table is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "catalogue.h"
#include "fixtures/game_tables.h"
#include "fixtures/temp_folder.h"
#include "model/unit_types.h"
#include "support/install_key.h"
#include "support/program_folder.h"
#include "win/registry.h"

namespace {

using DataSet = GameTablesTest;

// The exact sizes catch a file that was cut short or laid out differently before the loader is
// tried on it.
TEST_F(DataSet, TheProgramFolderHoldsTheParameterFilesAndTheGameLoadsThem) {
  const std::string game = TVWIN_GAME_DIR;
  EXPECT_EQ(std::filesystem::file_size(game + "/WEAPON.PRM"), 225296u);
  EXPECT_EQ(std::filesystem::file_size(game + "/THINKCMD.PRM"), 1152u);
  EXPECT_EQ(std::filesystem::file_size(game + "/product.rnp"), 2220u);
  SetProgramFolder(game.c_str());
  ASSERT_EQ(LoadWeaponParams(), 1);
  EXPECT_TRUE(host.calls.empty());
}

// Reads the value the way a program would, through the registry calls, with the store file in the
// game folder standing behind them. The store path must be set before the key is opened.
TEST(RegistryStore, TheBuildNamesTheProgramFolderAsTheInstallFolder) {
  const std::string game = TVWIN_GAME_DIR;
  platform::SetRegistryStorePath(game + "/" + platform::kRegistryStoreName);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kInstallKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS);
  char folder[260];
  // RegQueryValueEx takes the buffer's size in bytes here and overwrites it with the size of the
  // data, so it must be set before the call.
  DWORD size = sizeof folder;
  ASSERT_EQ(RegQueryValueEx(key, kInstallValueName, nullptr, nullptr, reinterpret_cast<BYTE*>(folder), &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  platform::SetRegistryStorePath("");
  // canonical resolves links and dot segments, so two spellings of the same folder compare equal.
  // It throws if either folder does not exist, which also fails the test.
  EXPECT_EQ(std::filesystem::canonical(folder), std::filesystem::canonical(game));
}

// What the rules need of the catalogue, read back from the loaded table.
TEST_F(DataSet, TheCatalogueHasEveryKindOfUnitTheRulesUse) {
  SetProgramFolder(TVWIN_GAME_DIR);
  ASSERT_EQ(LoadWeaponParams(), 1);
  const WeaponRecord* w = GetWeaponTable();
  int listed = 0;
  std::set<int> categories, domains, moveTypes;
  bool captures = false, engineer = false, bombs = false, bombSlot = false, launcher = false, vtol = false;
  for (int i = 0; i < WEAPON_COUNT; ++i) {
    // A row without a category is an unused number. It must be neutral in every field checked
    // here, and it stays out of the sets and flags gathered below.
    if (w[i].category == CATEGORY_NONE) {
      // The unary plus passes the macro a promoted copy of the field instead of a reference into
      // the record, and small integers print as numbers.
      EXPECT_EQ(+w[i].cost, 0) << i;
      EXPECT_EQ(+w[i].production, 0) << i;
      EXPECT_EQ(+w[i].transform, NO_INDEX) << i;
      for (const WeaponSlot& s : w[i].slots) EXPECT_EQ(s.kind, SLOTKIND_NONE) << i;
      continue;
    }
    ++listed;
    categories.insert(w[i].category);
    domains.insert(w[i].domain);
    moveTypes.insert(w[i].moveType);
    captures |= (w[i].abilities & ABILITY_CAPTURE) != 0;
    engineer |= (w[i].abilities & ABILITY_ENGINEER) != 0;
    bombs |= (w[i].abilities & ABILITY_BOMB_BUILDINGS) != 0;
    vtol |= (w[i].supplyFlags & SUPPLYFL_VTOL) != 0;
    for (const WeaponSlot& s : w[i].slots) {
      bombSlot |= s.kind == SLOTKIND_BOMBS;
      // A launched value of 0 means that the slot launches nothing, so row 0 is not looked up for
      // it. Any other value is an index into this same table.
      launcher |= s.launched != 0 && w[s.launched].category == 31;
    }
    // A unit that can be produced needs at least one country bit, or no nation could be its
    // producer.
    if (w[i].production & PRODUCTION_PRODUCIBLE) {
      EXPECT_NE(+w[i].countries, 0u) << i;
    }
  }
  EXPECT_GE(listed, 40);
  // The sets hold distinct values, so the sizes count how many different domains and move types
  // occur, however many units share them.
  EXPECT_EQ(domains.size(), 5u);
  EXPECT_EQ(moveTypes.size(), 8u);
  // Categories the rules name: tanks, IFV and APC, artillery, anti-air, supply truck, infantry,
  // civilians, HQ, fighters, attackers, bombers, EW, transports, tanker, helicopters, ships,
  // carriers, supply ship, submarine, guided missile and launcher, site weapons.
  for (int c : {0, 1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 17, 18, 19, 22, 24, 25, 26, 30, 31, 32, 34, 35, 38, 42, 43, 44,
                46, 47, 48, 49, 51, 52, 53}) {
    EXPECT_TRUE(categories.count(c)) << "category " << c;
  }
  EXPECT_TRUE(captures && engineer && bombs && bombSlot && launcher && vtol);

  // The computer player's reference mover is a land unit that never crosses the shallow sea; it
  // wades shoals, so that the landing regions reach the beaches where landing ships unload.
  EXPECT_EQ(+w[67].domain, DOMAIN_GROUND);
  // The two comparisons accept a closed range and so rely on the order of the move type constants.
  EXPECT_GE(+w[67].moveType, MOVETYPE_TRACKED);
  EXPECT_LE(+w[67].moveType, MOVETYPE_INFANTRY);
  EXPECT_EQ(w[67].abilities & ABILITY_CROSS_SHALLOW_SEA, 0);
  EXPECT_NE(w[67].abilities & ABILITY_CROSS_SHOAL, 0);
}

// Finds the first missile base and the first fortress by their properties, as a search from the
// top of the table would, then checks the rows between them.
TEST_F(DataSet, SiteWeaponsComeInTheOrderTheirLookupsNeed) {
  SetProgramFolder(TVWIN_GAME_DIR);
  ASSERT_EQ(LoadWeaponParams(), 1);
  const WeaponRecord* w = GetWeaponTable();
  int missileBase = -1, fortress = -1;
  for (int i = 0; i < WEAPON_COUNT; ++i) {
    if (w[i].category != 53) continue;
    // Both searches keep the first match, because the index is set only while it is still -1.
    // Ammunition without cargo space marks the one, cargo space the other.
    if (missileBase < 0 && w[i].modes[0].maxAmmo[0] != 0 && w[i].cargoCapacity == 0) missileBase = i;
    if (fortress < 0 && w[i].cargoCapacity != 0) fortress = i;
  }
  // These must be fatal checks: the indices bound the loop below, and a -1 would read in front of
  // the table.
  ASSERT_GE(missileBase, 0);
  ASSERT_GT(fortress, missileBase);
  // The end is exclusive. With a base at 400 and a fortress at 403, rows 400, 401 and 402 must all
  // be site weapons that launch a type of category 31.
  for (int i = missileBase; i < fortress; ++i) {
    EXPECT_EQ(+w[i].category, 53);
    EXPECT_NE(+w[i].launchInterval, 0) << i;
    EXPECT_EQ(+w[w[i].slots[0].launched].category, 31) << i;
  }
}

TEST(Catalogue, FaultsNameTheFileAndLine) {
  const std::string data = std::string(TVWIN_SOURCE_DIR) + "/data";
  struct Case {
    const char* file;
    std::string line;    // appended to the real table
    const char* expect;  // part of the message
    const char* where;   // the file the message names
  };
  // A file name with a colon is expected where the message goes on to a position in that file. The
  // last case breaks a rule between tables, so its message is recognised by the unit and slot it
  // names.
  const Case cases[] = {
      {"weapons.tsv", "1\tDup\tground\tinfantry\t9\t34\t0\t0\t0\t0\t0\t1,1,1,1,0\t1\t0\t1,1,1,1,1\t0\t1\tall\t-\t0\t0\t0\t3",
       "1 is listed twice", "weapons.tsv:"},
      {"weapons.tsv", "500\tX\tspace\tinfantry\t9\t34\t0\t0\t0\t0\t0\t1,1,1,1,0\t1\t0\t1,1,1,1,1\t0\t1\tall\t-\t0\t0\t0\t3",
       "column domain", "weapons.tsv:"},
      {"weapon_slots.tsv", "499\t0\tX\t1\t1,1,1,1,1\t1\t-", "499 is not in weapons.tsv", "weapon_slots.tsv:"},
      {"weapon_modes.tsv", "67\t3\t1,2,3\t3\t40", "needs 5 numbers", "weapon_modes.tsv:"},
      {"weapon_slots.tsv", "67\t3\tX\t1\t1,1,1,1,1\t1\t60", "unit 67: slot 3 launches a unit type that is no guided missile",
       "weapons.tsv"},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    for (const char* f : {"weapons.tsv", "weapon_slots.tsv", "weapon_modes.tsv"}) {
      std::filesystem::copy_file(data + "/" + f, dir.File(f));
    }
    // The bad line goes behind the intact table, so it is the only fault. This relies on the table
    // ending in a line break, or the text would join its last row.
    dir.Write(c.file, dir.Read(c.file) + c.line + "\n");
    std::vector<WeaponRecord> weapons;
    std::string error;
    EXPECT_FALSE(BuildWeaponTable(dir.path(), weapons, error)) << c.expect;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
  }
}

TEST(Catalogue, ThinkScriptCommandsGoBehindTheUnreadHead) {
  TempFolder dir;
  dir.Write("thinkcmd.txt", "# comment\nF 3 40 5 0\n\nB 0 0 0 0  # trailing comment\n");
  std::vector<u8> image;
  std::string error;
  ASSERT_TRUE(BuildThinkScript(dir.path(), image, error)) << error;
  ASSERT_EQ(image.size(), 1152u);
  // Commands start at byte 768 and take six bytes: the letter, four numbers and a zero. Two
  // commands fill 768 to 779, so the comment and the blank line took no entry.
  const std::vector<u8> first(image.begin() + 768, image.begin() + 780);
  EXPECT_EQ(first, (std::vector<u8>{'F', 3, 40, 5, 0, 0, 'B', 0, 0, 0, 0, 0}));
  EXPECT_EQ(image[780], 0) << "the list ends at a zero letter";
  // A lower case letter is refused, and the message must carry its line number.
  dir.Write("thinkcmd.txt", "f 1 2 3 4\n");
  EXPECT_FALSE(BuildThinkScript(dir.path(), image, error));
  EXPECT_NE(error.find("thinkcmd.txt:1"), std::string::npos) << error;
}

// The data set's script: what the computer's parties need done is each asked for, and the list
// ends with a move for everything else.
TEST(Catalogue, TheDataSetsThinkScriptCoversEveryTask) {
  std::vector<u8> image;
  std::string error;
  ASSERT_TRUE(BuildThinkScript(std::string(TVWIN_SOURCE_DIR) + "/data", image, error)) << error;
  std::string letters;
  // Steps from letter to letter, six bytes apart, and stops at the zero letter or at the end of
  // the image if the list fills it.
  for (std::size_t at = 768; at < image.size() && image[at] != 0; at += 6) letters += static_cast<char>(image[at]);
  for (char needed : std::string("CVSAEFILKDMNOGXHWQBR")) {
    EXPECT_NE(letters.find(needed), std::string::npos) << "letter " << needed;
  }
  // Fatal, because back() on an empty string is undefined.
  ASSERT_FALSE(letters.empty());
  EXPECT_EQ(letters.back(), 'R');
}

}  // namespace
