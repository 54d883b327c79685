/*
 * Runs the map block through loading, saving, editing and creation, mostly by comparing bytes with
 * images of a small test world. Files are written to a temporary folder, read through the
 * functions under test, and the block is then compared with the image or an earlier copy of
 * itself. The block, the current selections, the site and nation tables and the save fault hook
 * are global, so the fixture builds the world, takes the images and allocates the block, in that
 * order, and undoes the hook and the block afterwards.
 */
#include "model/map_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/game_tables.h"
#include "fixtures/small_world.h"
#include "fixtures/temp_folder.h"
#include "model/file_io.h"
#include "model/files.h"
#include "model/tables.h"
#include "support/program_folder.h"

namespace {

// The explicit length keeps embedded zero bytes, which the headers and tables are full of.
std::string Str(const u8* p, std::size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }
std::string Str(const std::vector<u8>& v) { return Str(v.data(), v.size()); }

class MapBlockTest : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    BuildSmallWorld();
    map = SmallWorldMapImage();
    game = SmallWorldGameImage();
    // A fatal failure here makes gtest skip the test body, so no test runs on a null block.
    ASSERT_EQ(AllocMapBlock(), 1);
  }
  void TearDown() override {
    // The hook is global: one left behind by a test would make saves in later tests fail too.
    SetSaveFaultHook({});
    FreeMapBlock();
    GameTablesTest::TearDown();
  }
  std::string Write(const std::string& name, const std::vector<u8>& bytes) {
    dir.Write(name, Str(bytes));
    return dir.File(name);
  }
  // Returns a copy, so it stays usable for comparison after the block is reallocated or
  // overwritten. The drawing arrays are not covered and need their own check.
  std::string Block() const { return Str(GetMapBlock(), MAP_FILE_SIZE); }

  TempFolder dir;
  std::vector<u8> map, game;
};

// Uses no fixture, so nothing is allocated or loaded. Cell selection and scenario getters answer 0
// without a block, while site selection works on the live table and needs just an index below
// 1000.
TEST(MapBlock, SelectionsNeedTheBlockAndAValidIndex) {
  FreeMapBlock();
  EXPECT_EQ(SelectMapBlockCell(0, 0), 0);
  EXPECT_EQ(GetMapBlock(), nullptr);
  EXPECT_EQ(GetScenarioTurnLimit(), 0);
  EXPECT_EQ(SelectSite(5), 1);
  EXPECT_EQ(SelectSite(1000), 0);
  EXPECT_EQ(SelectNation(10), 0);
}

TEST_F(MapBlockTest, ATemporaryMapImageRoundTrips) {
  ASSERT_EQ(LoadMapBlock(Write("m.wfm", map).c_str()), 1);
  for (int a = 0; a < MAP_BLOCK_DRAW_ARRAYS; ++a) {
    // Adding the array number shifts the pattern, so swapped arrays would differ: index 1 holds 1,
    // 2 and 3 in arrays 0, 1 and 2.
    for (std::size_t i = 0; i < MAP_BLOCK_DRAW_ARRAY_SIZES[a]; ++i) GetMapBlockDrawArray(a)[i] = static_cast<u8>(i + a);
  }
  // One range from the start of array 0 to the end of array 2; this relies on the arrays lying
  // back to back in memory.
  std::vector<u8> arrays(GetMapBlockDrawArray(0), GetMapBlockDrawArray(2) + MAP_BLOCK_DRAW_ARRAY_SIZES[2]);
  ASSERT_EQ(SaveTempMapFile(dir.File("t.tmp").c_str()), 1);
  std::string file = dir.Read("t.tmp");
  ASSERT_EQ(file.size(), TEMP_MAP_FILE_SIZE);
  // The length 16 is needed because the literal contains zeros. The magic and its terminator fill
  // the first eight bytes, and byte 14 holds 0x66.
  EXPECT_EQ(file.substr(0, 16), std::string("RNTMPMP\0\0\0\0\0\0\0\x66\0", 16));
  std::string block = Block();

  // Starting from an empty block, the comparison below can succeed only if the load brings
  // everything back.
  ASSERT_EQ(AllocMapBlock(), 1);  // cleared
  ASSERT_EQ(LoadTempMapFile(dir.File("t.tmp").c_str()), 1);
  EXPECT_EQ(Block(), block);
  EXPECT_EQ(std::vector<u8>(GetMapBlockDrawArray(0), GetMapBlockDrawArray(2) + MAP_BLOCK_DRAW_ARRAY_SIZES[2]), arrays);

  EXPECT_EQ(LoadTempMapFile(dir.File("m.wfm").c_str()), 0) << "a map file is no temporary map image";
  // This byte was 1 + 1 = 2 after the successful load, so 0 proves that a refused load still wipes
  // the arrays.
  EXPECT_EQ(GetMapBlockDrawArray(1)[1], 0) << "its drawing arrays are cleared";
}

TEST_F(MapBlockTest, ReadersGoByTheMagic) {
  std::string mapPath = Write("m.wfm", map), gamePath = Write("g.wfg", game);
  ASSERT_EQ(LoadMapBlock(mapPath.c_str()), 1);
  EXPECT_EQ(Block(), Str(map));
  EXPECT_EQ(IsMapBlockMagic(FILEMAGIC_MAP), 1);
  EXPECT_EQ(LoadMapBlock(gamePath.c_str()), 0) << "only a map file";

  // Of a saved game the map part is read; the header, place names, parties and production list stay.
  std::vector<u8> changed = game;
  // The two edits mark both sides of the split: turn 17 must arrive in the block, while the
  // party's x of 40 must not.
  reinterpret_cast<GameStateRecord*>(changed.data() + IMAGE_STATE_AT)->turn = 17;
  reinterpret_cast<PartyRecord*>(changed.data() + IMAGE_PARTIES_AT)->x = 40;
  ASSERT_EQ(ReadMapBlock(GetMapBlock(), Write("g2.wfg", changed).c_str(), 0), 1);
  EXPECT_EQ(GetScenarioTurn(), 17);
  EXPECT_EQ(Block().substr(IMAGE_PLACE_NAMES_AT), Str(map).substr(IMAGE_PLACE_NAMES_AT));
  EXPECT_EQ(Block().substr(0, 16), Str(map).substr(0, 16));

  // Any other mode takes the first bytes of an image whatever its magic.
  ASSERT_EQ(ReadMapBlock(GetMapBlock(), gamePath.c_str(), 2), 1);
  EXPECT_EQ(Block(), Str(game).substr(0, MAP_FILE_SIZE));

  std::vector<u8> other = map;
  // Eight bytes are copied so that the terminator is part of the foreign magic.
  std::memcpy(other.data(), "XXXXXXX", 8);
  EXPECT_EQ(ReadMapBlock(GetMapBlock(), Write("x.wfm", other).c_str(), 0), 0);
}

TEST_F(MapBlockTest, BadOrShortFilesLeaveTheBlockAsItWas) {
  ASSERT_EQ(LoadMapBlock(Write("m.wfm", map).c_str()), 1);
  std::string block = Block();
  std::vector<u8> bad = map;
  // The length stays right, so it is the content check on the site type that has to refuse this
  // file.
  reinterpret_cast<SiteRecord*>(bad.data() + IMAGE_SITES_AT)[0].type = 50;
  std::vector<u8> shortMap(map.begin(), map.end() - 1);
  std::vector<u8> shortTemp = map;
  // The magic is accepted for a temporary image, but the file ends where the drawing arrays should
  // begin.
  std::memcpy(shortTemp.data(), "RNTMPMP", 8);
  for (const auto& [name, bytes] : {std::pair{"bad.wfm", bad}, std::pair{"short.wfm", shortMap}}) {
    EXPECT_EQ(LoadMapBlock(Write(name, bytes).c_str()), 0) << name;
    // The block itself is the target, so a reader that filled it before checking the data would be
    // caught by the comparison at the end.
    EXPECT_EQ(ReadMapBlock(GetMapBlock(), dir.File(name).c_str(), 3), 0) << name;
  }
  EXPECT_EQ(LoadTempMapFile(Write("short.tmp", shortTemp).c_str()), 0) << "no drawing arrays";
  EXPECT_EQ(Block(), block);
}

TEST_F(MapBlockTest, AFailedSaveKeepsTheOldFile) {
  dir.Write("m.wfm", "old map");
  // Answers with half of the requested byte count, which stands for a write that was cut short.
  SetSaveFaultHook([](SaveFaultPoint, std::uint32_t bytes) { return bytes / 2; });
  EXPECT_EQ(SaveMapBlock(dir.File("m.wfm").c_str()), 0);
  EXPECT_EQ(SaveTempMapFile(dir.File("m.wfm").c_str()), 0);
  EXPECT_EQ(dir.Read("m.wfm"), "old map");
  // One directory entry means that the failed saves left no partial file beside the old one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  SetSaveFaultHook({});
  ASSERT_EQ(SaveMapBlock(dir.File("m.wfm").c_str()), 1);
  EXPECT_EQ(dir.Read("m.wfm").substr(0, 16), std::string("KZMAP20\0\0\0\0\0\0\0\x66\0", 16));
}

TEST_F(MapBlockTest, AccessorsReachTheBlockAndTheLiveTables) {
  ASSERT_EQ(LoadMapBlock(Write("m.wfm", map).c_str()), 1);
  char text[MAP_TEXT_SIZE + 1];
  GetMapBlockText(text, 9);
  EXPECT_STREQ(text, "last text");
  SetMapBlockText(9, "new");
  GetMapBlockText(text, 9);
  EXPECT_STREQ(text, "new");
  char name[33];
  SetScenarioName(std::string(32, 'n').c_str());
  GetScenarioName(name);
  EXPECT_EQ(std::string(name), std::string(32, 'n')) << "a full name comes out terminated";

  RecountScenarioSites();
  EXPECT_EQ(GetScenarioSiteCount(0), 2) << "two capitals";
  EXPECT_EQ(GetScenarioSiteCount(15), 0) << "the bridge belongs to nobody";

  ASSERT_EQ(SelectMapBlockCell(20, 30), 1);
  EXPECT_EQ(GetSelectedCellTerrain(), SITETYPE_BRIDGE);
  SetSelectedCellRoads(ROAD_NE);
  // Cells are stored row by row, 64 to a row, so (20, 30) is cell 30 * 64 + 20 = 1940.
  EXPECT_EQ(+reinterpret_cast<const MapCell*>(GetMapBlock() + IMAGE_CELLS_AT)[30 * 64 + 20].roads, ROAD_NE);
  EXPECT_EQ(+GetMapCell(20, 30)->roads, ROAD_E | ROAD_W) << "the block, not the live cells";

  ASSERT_EQ(SelectSite(2), 1);
  // x sits in the low 16 bits and y in the high 16: site 2 stands on (11, 31).
  EXPECT_EQ(GetSelectedSitePosition(), 11u | 31u << 16);
  SetSelectedSiteStock(15, 9);
  // Unlike the cell setters, the site and nation setters write to the live tables.
  EXPECT_EQ(+GetSiteTable()[2].stock[15], 9);
  // Stock index 15 is accepted above; 16 is out of range and reads as 0.
  EXPECT_EQ(GetSelectedSiteStock(16), 0);
  ASSERT_EQ(SelectNation(0), 1);
  char nation[17];
  GetSelectedNationName(nation);
  EXPECT_STREQ(nation, "ＢＬＵＥ");
  ASSERT_EQ(SelectNation(9), 1);
  SetSelectedNationFunds(777);
  // Nation number 9 is record 8 of the table.
  EXPECT_EQ(+GetNationTable()[8].funds, 777u);
}

TEST_F(MapBlockTest, ANewMapHasOneTerrainAndNothingOnIt) {
  ASSERT_EQ(InitNewMapBlock(11), 1);
  char name[33];
  GetScenarioName(name);
  EXPECT_STREQ(name, "新規マップ");
  EXPECT_EQ(GetScenarioTurnLimit(), 100);
  EXPECT_EQ(GetScenarioNation(), 10);
  ASSERT_EQ(SelectMapBlockCell(63, 63), 1);
  EXPECT_EQ(GetSelectedCellTerrain(), 11);
  EXPECT_EQ(GetSelectedCellSite(), NO_INDEX);
  EXPECT_EQ(+GetSiteTable()[999].type, NO_INDEX);
  // A new nation is allied with itself alone: record 3 has just bit 3 set.
  EXPECT_EQ(+GetNationTable()[3].alliance, 1 << 3);
  EXPECT_STREQ(GetNationTable()[8].name, "民間");
  const PartyRecord* parties = reinterpret_cast<const PartyRecord*>(GetMapBlock() + IMAGE_PARTIES_AT);
  for (int i = 0; i < PARTY_COUNT; ++i) {
    ASSERT_EQ(parties[i].weapon, NO_INDEX) << "slot " << i << " is free";
    ASSERT_EQ(parties[i].x, NO_INDEX) << "slot " << i << " is off the map";
  }
  // The emptied party table must pass the same validation as one read from a file.
  EXPECT_EQ(ValidateSection(SECTION_PARTIES, GetMapBlock() + IMAGE_PARTIES_AT), 1);
  EXPECT_EQ(InitNewMapBlock(43), 0);
}

TEST_F(MapBlockTest, SectionsByTable) {
  std::string path = Write("m.wfm", map);
  std::vector<u8> cells(MAP_CELL_TABLE_SIZE);
  ASSERT_EQ(ReadFileSection(0, nullptr, path.c_str(), 4, cells.data()), 1);
  EXPECT_EQ(Str(cells), Str(map).substr(IMAGE_CELLS_AT, MAP_CELL_TABLE_SIZE));

  // The older layout: a 512-byte text block, then the same tables.
  std::size_t at, size;
  ASSERT_EQ(GetFileSectionPlace(1, 6, &at, &size), 1);
  // The section starts after the header, the text block and the five tables before it: byte
  // 180484.
  EXPECT_EQ(at, 16u + 512 + 1668 + 83000 + 1080 + 90112 + 4096);
  EXPECT_EQ(size, PARTY_TABLE_SIZE);
  EXPECT_EQ(GetFileSectionPlace(0, 6, &at, &size), 0);

  std::vector<u8> state(sizeof(GameStateRecord));
  reinterpret_cast<GameStateRecord*>(state.data())->turn = 200;  // refused when read back
  // Writing does not validate the record; the refusal comes when it is read back.
  ASSERT_EQ(WriteFileSection(0, nullptr, path.c_str(), 1, state.data()), 1);
  EXPECT_EQ(ReadFileSection(0, nullptr, path.c_str(), 1, state.data()), 0);
  u8 first[8], second[8];
  ASSERT_EQ(ReadFileHeader(nullptr, path.c_str(), first, second), 1);
  EXPECT_EQ(Str(first, 8), std::string("KZMAP20", 8));

  std::string missing = dir.File("none.wfm");
  EXPECT_EQ(ReadFileSection(0, nullptr, missing.c_str(), 1, state.data()), 0);
  EXPECT_EQ(WriteFileSection(2, nullptr, path.c_str(), 1, state.data()), 0);
  // One message for each failed call, in call order: the refused state, the missing file and the
  // unknown layout 2. The failed place lookup above reports nothing.
  EXPECT_EQ(host.Lines(), (std::vector<std::string>{"MessageBox(: " + path + "ファイルを読み込めません。)",
                                                    "MessageBox(: " + missing + "ファイルをオープンできません。)",
                                                    "MessageBox(: " + path + "ファイルのシークサイズがあっていません。)"}));
}

TEST_F(MapBlockTest, TheProductionListFileOfTheProgramFolder) {
  SetProgramFolder(dir.path().c_str());
  EXPECT_EQ(LoadProductionList(), 0);
  std::vector<u8> list(PRODUCTION_LIST_SIZE);
  // Every byte holds the number of its profile, so a wrong offset in the lookup shows in the first
  // byte. Profile 4 is the last one accepted.
  for (std::size_t i = 0; i < list.size(); ++i) list[i] = static_cast<u8>(i / PRODUCTION_PROFILE_SIZE);
  Write("prodlist.dat", list);
  ASSERT_EQ(LoadProductionList(), 1);
  u8 profile[PRODUCTION_PROFILE_SIZE];
  ASSERT_EQ(GetProductionListEntry(4, profile), 1);
  EXPECT_EQ(profile[0], 4);
  EXPECT_EQ(GetProductionListEntry(5, profile), 0);
}

}  // namespace
