/*
 * Checks the fixed terrain and site type tables, the name lookups, and the loading of three
 * parameter files. The load tests write a good set of files into a temporary folder, point the
 * program folder at it and call LoadWeaponParams, which returns 1 or 0. Success is seen in the
 * loaded tables, failure in the recorded host calls, the line on standard error and tables that
 * keep their old bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/game_tables.h"
#include "fixtures/temp_folder.h"
#include "model/unit_types.h"
#include "support/program_folder.h"

namespace {

TEST(TerrainTable, RowsFromTheFixedTable) {
  const TerrainRecord* t = GetFixedTerrainTable();
  EXPECT_STREQ(t[0].name, "進入禁止");
  for (int i = 0; i < MOVETYPE_COUNT; ++i) EXPECT_EQ(+t[0].cost[i], 0);
  EXPECT_STREQ(t[TERRAIN_ROAD].name, "道路");
  EXPECT_EQ(+t[TERRAIN_ROAD].cost[MOVETYPE_WHEELED], 1);
  EXPECT_EQ(+t[14].cost[MOVETYPE_LOW_AIR], 65535) << "山岳 is closed to low air";
  EXPECT_EQ(+t[40].defence[MOVETYPE_INFANTRY], 60);
  EXPECT_EQ(+t[42].cost[MOVETYPE_AMPHIBIOUS], 2);
  EXPECT_EQ(+t[9].cost[MOVETYPE_UNDERWATER], 1);
}

TEST(SiteTypeTable, RowsByType) {
  const SiteTypeRecord* bridge = GetSiteTypeRow(SITETYPE_BRIDGE);
  ASSERT_NE(bridge, nullptr);
  EXPECT_EQ(+bridge->capture, 0);
  EXPECT_EQ(+bridge->durability, 10);
  EXPECT_EQ(+GetSiteTypeRow(SITETYPE_CAPITAL)->income, 500);
  EXPECT_EQ(+GetSiteTypeRow(SITETYPE_AIRPORT)->kinds, 9);
  EXPECT_EQ(+GetSiteTypeRow(SITETYPE_FORTRESS)->flags, 1);
  // Types count from 27, which is row 0 of the table; 26 and 43 lie outside it and give null
  // rather than a neighbouring row.
  EXPECT_EQ(+GetSiteTypeRow(26), nullptr);
  EXPECT_EQ(+GetSiteTypeRow(43), nullptr);
  EXPECT_EQ(GetSiteTypeTable(), GetSiteTypeRow(27));
}

TEST(CustomResource, AProgramWithoutTheRankTitlesHasNone) { EXPECT_EQ(LoadCustomResource(), nullptr); }

TEST(Names, CategoriesMovementTypesAndCountries) {
  char out[64];
  GetCategoryName(0, 17, out);
  EXPECT_STREQ(out, "戦車");
  GetCategoryName(0, 52, out);
  EXPECT_STREQ(out, "特殊潜航艇");
  GetCategoryName(0, 53, out);
  EXPECT_STREQ(out, "") << "site weapons have category 53";
  GetMoveTypeName(2, out);
  EXPECT_STREQ(out, "ｷｬﾀﾋﾟﾗ");
  GetMoveTypeName(8, out);
  EXPECT_STREQ(out, "");
  GetFirstCountryName(0, out);
  EXPECT_STREQ(out, "無所属");
  // The argument is a bit mask, and more than one name can come back: bits 3 and 5 give two names
  // joined by a plus sign.
  GetFirstCountryName((1u << 3) | (1u << 5), out);
  EXPECT_STREQ(out, "イギリス+フランス");
  GetFirstCountryName(1u << 28, out);
  EXPECT_STREQ(out, "避難民");
  GetFirstCountryName(1u << 29, out);
  EXPECT_STREQ(out, "無所属") << "bits above 28 name no country";
}

// A program folder holding parameter files made in the test.
class ParameterFiles : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    SetProgramFolder(dir.path().c_str());
    // Row 67 carries a name and a capacity so that a test can tell loaded data from a zeroed
    // table.
    weapons.assign(WEAPON_COUNT, WeaponRecord{});
    std::strcpy(weapons[67].name, "歩兵");
    weapons[67].cargoCapacity = 2;
  }

  void WriteWeapons(size_t size) {
    std::string image(sizeof(FileHeader), '\0');
    image.append(reinterpret_cast<const char*>(weapons.data()), WEAPON_TABLE_SIZE);
    // Resizing last lets one helper make short files too: 16 bytes keep the header alone, and
    // 225,295 lose just the final byte.
    image.resize(size);
    dir.Write("WEAPON.PRM", image);
  }
  void WriteAll() {
    dir.Write("product.rnp", std::string(PRODUCT_FILE_SIZE, '\0'));
    WriteWeapons(WEAPON_FILE_SIZE);
    dir.Write("THINKCMD.PRM", std::string(THINK_SCRIPT_SIZE, 'T'));
  }

  TempFolder dir;
  std::vector<WeaponRecord> weapons;
};

TEST_F(ParameterFiles, LoadReadsAllThreeAndSwitchesToTheFixedTerrain) {
  WriteAll();
  ASSERT_EQ(LoadWeaponParams(), 1);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_STREQ(GetWeaponTable()[67].name, "歩兵");
  EXPECT_EQ(+GetWeaponTable()[67].cargoCapacity, 2);
  // Index 1151 is the last byte of the 1,152, so a partial read would show here.
  EXPECT_EQ(GetThinkScript()[1151], 'T');
  EXPECT_EQ(GetTerrainTable(), GetFixedTerrainTable());
}

TEST_F(ParameterFiles, AProgramFolderOf300BytesFindsThem) {
  const std::string deep = dir.DeepFolder(300);
  for (const char* name : {"product.rnp", "THINKCMD.PRM", "WEAPON.PRM"}) {
    // Each pass writes the three files again but moves one. At the end the deep folder holds all
    // three, while WEAPON.PRM is gone from the old folder, so a load from there would fail.
    WriteAll();
    std::filesystem::rename(dir.File(name), dir.File(deep + "/" + name));
  }
  SetProgramFolder(dir.File(deep).c_str());
  ASSERT_EQ(LoadWeaponParams(), 1);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_STREQ(GetWeaponTable()[67].name, "歩兵");
}

TEST_F(ParameterFiles, FailuresGiveTheirMessagesAndLeaveTheTable) {
  struct Case {
    const char* name;
    const char* missing;  // file removed after writing all
    size_t weaponSize;    // WEAPON.PRM size
    size_t productSize;
    size_t scriptSize;
    std::vector<std::string> lines;
    const char* said;  // the line on the standard error, after "tvwin: <folder>/"
  };
  const std::vector<std::string> weaponError = {"MessageBox(ERROR: Weapon Error)"};
  const size_t W = WEAPON_FILE_SIZE, P = PRODUCT_FILE_SIZE, T = THINK_SCRIPT_SIZE;
  const Case cases[] = {
      {"no product.rnp", "product.rnp", W, P, T, {"ShowMessage(product.rnp, 101)", "MessageBox(ERROR: Weapon Error)"},
       "product.rnp: not found"},
      {"short product.rnp", nullptr, W, P - 1, T, {"ShowMessage(product.rnp, 102)", "MessageBox(ERROR: Weapon Error)"},
       "product.rnp: too short: 2219 bytes of 2220"},
      {"no WEAPON.PRM", "WEAPON.PRM", W, P, T, weaponError, "WEAPON.PRM: not found"},
      {"short WEAPON.PRM", nullptr, W - 1, P, T, weaponError, "WEAPON.PRM: too short: 225295 bytes of 225296"},
      {"header only", nullptr, sizeof(FileHeader), P, T, weaponError, "WEAPON.PRM: too short: 16 bytes of 225296"},
      {"no THINKCMD.PRM", "THINKCMD.PRM", W, P, T, weaponError, "THINKCMD.PRM: not found"},
      {"short THINKCMD.PRM", nullptr, W, P, 6, weaponError, "THINKCMD.PRM: too short: 6 bytes of 1152"},
      {"empty THINKCMD.PRM", nullptr, W, P, 0, weaponError, "THINKCMD.PRM: too short: 0 bytes of 1152"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.calls.clear();
    // The fills stand for data loaded earlier. Since a bad THINKCMD.PRM must leave the weapon rows
    // alone as well, the loader may not overwrite either table until the files have passed.
    std::memset(GetWeaponTable(), 0xAB, WEAPON_TABLE_SIZE);
    std::memset(GetThinkScript(), 0xCD, THINK_SCRIPT_SIZE);
    // Writing the full set first brings back a file the previous row removed. The removal has to
    // follow the writes, which would recreate the file.
    WriteAll();
    WriteWeapons(c.weaponSize);
    dir.Write("product.rnp", std::string(c.productSize, '\0'));
    dir.Write("THINKCMD.PRM", std::string(c.scriptSize, 'T'));
    if (c.missing) std::remove(dir.File(c.missing).c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadWeaponParams(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(host.Lines(), c.lines);
    EXPECT_EQ(said, "tvwin: " + dir.path() + "/" + c.said + "\n");
    // Where char is signed, 0xAB in a char is -85, not 171, so the expected value needs the cast.
    EXPECT_EQ(GetWeaponTable()[67].name[0], static_cast<char>(0xAB)) << "the table is as it was";
    EXPECT_EQ(GetThinkScript()[0], 0xCD) << "the script is as it was";
  }
}

TEST_F(ParameterFiles, ValuesThatBoundLoopsAreClampedAtLoad) {
  // Values past the end fall back to the highest allowed one, so a capacity of 40 becomes 6 and a
  // mode of 9 becomes 3. For a weapon index that would name the wrong weapon: 640 gives NO_INDEX
  // or, for launched, 0, while 639 is kept.
  WeaponRecord& w = weapons[3];
  w.cargoCapacity = 40;
  w.initialMode = 9;
  w.domain = 7;
  w.moveType = 12;
  w.transform = 640;
  w.slots[0].launched = 700;
  w.slots[1].launched = 639;
  weapons[4].transform = 65535;
  WriteAll();
  ASSERT_EQ(LoadWeaponParams(), 1);
  const WeaponRecord& r = GetWeaponTable()[3];
  EXPECT_EQ(r.cargoCapacity, 6);
  EXPECT_EQ(r.initialMode, 3);
  EXPECT_EQ(r.domain, DOMAIN_UNDERWATER);
  EXPECT_EQ(r.moveType, MOVETYPE_UNDERWATER);
  EXPECT_EQ(r.transform, NO_INDEX);
  EXPECT_EQ(+r.slots[0].launched, 0) << "0 launches nothing";
  EXPECT_EQ(+r.slots[1].launched, 639);
  EXPECT_EQ(+GetWeaponTable()[4].transform, NO_INDEX);
}

}  // namespace
