/*
 * Drives the loading, checking and saving of map and game files against the global tables. The
 * tests build a small world, load an image from memory or from a temporary folder and compare
 * table snapshots, or save and compare the bytes on disk. Load and save share those tables, so
 * several tests disturb them first to make sure a match comes from the file. Saves are also made
 * to fail through a hook on writing and renaming, while the host object records messages and
 * cursor changes.
 */
#include "model/files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/game_tables.h"
#include "fixtures/small_world.h"
#include "fixtures/temp_folder.h"
#include "model/file_io.h"
#include "model/tables.h"

namespace {

std::string Str(const std::vector<u8>& v) { return std::string(v.begin(), v.end()); }

// Reads a little-endian 16-bit value: bytes 0C 00 give 12. The casts to u8 matter because a plain
// char of 0x80 or more may be negative, and its sign bits would spill over the high byte.
u16 Word(const std::string& file, std::size_t at) {
  return static_cast<u16>(static_cast<u8>(file[at]) | static_cast<u8>(file[at + 1]) << 8);
}

// Gives each test a freshly built small world in the tables, the map and game images in memory,
// and a temporary folder. Tests may change the images freely, as SetUp makes new ones for the next
// test.
class Files : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    BuildSmallWorld();
    map = SmallWorldMapImage();
    game = SmallWorldGameImage();
  }
  void TearDown() override {
    // The hooks set by the save tests hold references to local variables, so one left behind by a
    // test that ended early must go before another test saves.
    SetSaveFaultHook({});
    GameTablesTest::TearDown();
  }
  std::string Path(const std::string& name) const { return dir.File(name); }

  TempFolder dir;
  std::vector<u8> map, game;
};

TEST_F(Files, AMapLoadsAndSavesBackByteIdentical) {
  std::vector<u8> tables = SnapshotTables();
  BuildSmallWorld();
  // The turn is moved away from the 3 of the image, so the snapshot can match only if the load
  // really overwrites the state.
  GetGameState()->turn = 9;
  ASSERT_EQ(LoadMapBytes(map, nullptr), 1);
  EXPECT_EQ(SnapshotTables(), tables) << "every section of the image reaches its table";
  // The production list is compared apart from the snapshot: its 1200 bytes start at 362692 and
  // end at 363892, where a map file ends and a game file's statistics begin.
  EXPECT_EQ(std::memcmp(GetProductionList(), map.data() + 362692, 1200), 0);

  ASSERT_EQ(SaveMapFile(Path("back.wfm").c_str()), 1);
  EXPECT_EQ(dir.Read("back.wfm"), Str(map));
  EXPECT_FALSE(std::filesystem::exists(SaveTempPath(Path("back.wfm").c_str())));
}

TEST_F(Files, AMapLoadLeavesTheStatisticsOfThePreviousGame) {
  // A map image carries no statistics, so LoadMapBytes leaves this row alone; opening the same map
  // through LoadGameFile zeroes the table instead.
  GetWarStatsTable()[5].battles = 77;
  ASSERT_EQ(LoadMapBytes(map, nullptr), 1);
  EXPECT_EQ(+GetWarStatsTable()[5].battles, 77);
}

TEST_F(Files, AMapReadForANetworkGameHandsThePersonToTheComputerAndNumbersTheNations) {
  for (int i = 0; i < NATION_COUNT; ++i) {
    // Every index in the image is zeroed, so the rising numbers found in the table at the end must
    // have been assigned by the load.
    reinterpret_cast<NationRecord*>(map.data() + IMAGE_NATIONS_AT)[i].index = 0;
  }
  dir.Write("net.wfm", Str(map));
  std::vector<u8> buffer(MAP_FILE_SIZE);
  ASSERT_EQ(LoadMapFile(Path("net.wfm").c_str(), buffer.data()), 1);
  const NationRecord* inBuffer = reinterpret_cast<const NationRecord*>(buffer.data() + IMAGE_NATIONS_AT);
  EXPECT_EQ(+inBuffer[0].controller, NATION_CTRL_COMPUTER);
  EXPECT_EQ(+GetNationTable()[0].controller, NATION_CTRL_COMPUTER);
  EXPECT_EQ(+GetNationTable()[1].controller, NATION_CTRL_COMPUTER);
  EXPECT_EQ(+GetNationTable()[8].controller, NATION_CTRL_NOT_AT_WAR);
  for (int i = 0; i < NATION_COUNT; ++i) EXPECT_EQ(+GetNationTable()[i].index, i);
}

TEST_F(Files, AGameSavedAfterChangesReloadsToEqualTables) {
  ASSERT_EQ(LoadMapBytes(map, nullptr), 1);
  // Play changes the tables; the text block and production list come from the map.
  GetGameState()->turn = 12;
  GetNationTable()[0].funds = 1234;
  // A party's position is held twice, in its own record and in its cell. The old cell is emptied
  // before x changes, because the lookup needs the old x; then the new cell is pointed at party 0.
  GetMapCell(GetPartyTable()[0].x, GetPartyTable()[0].y)->party = NO_INDEX;  // the party walks east
  GetPartyTable()[0].x = 40;
  GetMapCell(40, GetPartyTable()[0].y)->party = 0;
  // Rows run nation by nation with STATS_TURNS rows each, so adding STATS_TURNS skips nation 1 and
  // the 12 picks the turn.
  GetWarStatsTable()[STATS_TURNS + 12].battles = 5;
  std::vector<u8> played = SnapshotTables();

  ASSERT_EQ(SaveGame(Path("game.wfg").c_str(), 2002), 1);
  std::string file = dir.Read("game.wfg");
  ASSERT_EQ(file.size(), 394798u);
  // The length of 16 is spelled out because the header has zero bytes inside; without it the
  // string would end after KZGAME2. The byte after the eight of the magic is the kind, 4 here.
  EXPECT_EQ(file.substr(0, 16), std::string("KZGAME2\0\x04\x01\0\0\0\0\0\0", 16));
  EXPECT_EQ(Word(file, 5136 + 34), 12) << "the turn at its place in the state";
  EXPECT_EQ(file.substr(16, 20), std::string(GetMapTextBlock(), 20));
  // From 363892 to 394798 there are 30906 bytes, which is 909 records of 34 bytes, and battles
  // lies 4 bytes into its record.
  EXPECT_EQ(Word(file, 363892 + (STATS_TURNS + 12) * 34 + 4), 5) << "the battles of nation 2 in turn 12";
  EXPECT_EQ(file.substr(362692, 1200), Str(map).substr(362692, 1200));
  EXPECT_EQ((std::vector<std::string>{"SetWaitCursor(1)", "SetWaitCursor(0)"}), host.Lines());

  // Rebuilding the world takes back turn 12 and the party's walk, so the match below has to come
  // from the saved file.
  BuildSmallWorld();
  std::memset(GetMapTextBlock(), 0, MAP_TEXT_BLOCK_SIZE);
  ASSERT_EQ(LoadGameFile(Path("game.wfg").c_str(), nullptr), 1);
  EXPECT_EQ(SnapshotTables(), played);
  EXPECT_EQ(std::memcmp(GetProductionList(), map.data() + 362692, 1200), 0);
}

TEST_F(Files, AMapOpenedAsASavedGameLoadsWithZeroedStatistics) {
  dir.Write("map.wfm", Str(map));
  // The buffer has a game's size although the file is a map, 30906 bytes shorter. The 0xEE filling
  // shows that the load clears that tail itself; an untouched last byte would still read 0xEE.
  std::vector<u8> buffer(GAME_FILE_SIZE, 0xEE);
  ASSERT_EQ(LoadGameFile(Path("map.wfm").c_str(), buffer.data()), 1);
  EXPECT_EQ(+GetGameState()->turn, 3);
  EXPECT_EQ(+GetWarStatsTable()[1].battles, 0);
  EXPECT_EQ(buffer[GAME_FILE_SIZE - 1], 0) << "the caller's image has no statistics either";
}

// Whatever was loaded or saved last, a map file carries the map's magic and kind.
TEST_F(Files, AMapSavedAfterAGameCarriesTheMapHeader) {
  const std::string mapHeader = Str(map).substr(0, sizeof(FileHeader));
  ASSERT_EQ(LoadGameBytes(game, nullptr), 1);
  ASSERT_EQ(SaveMapFile(Path("after_load.wfm").c_str()), 1);
  EXPECT_EQ(dir.Read("after_load.wfm").substr(0, sizeof(FileHeader)), mapHeader);

  ASSERT_EQ(LoadMapBytes(map, nullptr), 1);
  ASSERT_EQ(SavePlainGame(Path("saved.wfg").c_str()), 1);
  ASSERT_EQ(SaveMapFile(Path("after_save.wfm").c_str()), 1);
  EXPECT_EQ(dir.Read("after_save.wfm").substr(0, sizeof(FileHeader)), mapHeader);
  EXPECT_EQ(dir.Read("saved.wfg").substr(0, 9), std::string("KZGAME2\0\4", 9)) << "the game keeps its own";
}

// A peer's image goes to the tables whole, as its file would load, so that every machine holds
// the sender's texts and parties too.
TEST_F(Files, ImagesFromAPeerLoadAsTheirFilesLoad) {
  for (const std::vector<u8>* image : {&map, &game}) {
    GetPartyTable()[0].x = 50;  // the receiver's own parties and text block
    GetMapTextBlock()[0] = 'X';
    GetGameState()->turn = 7;
    // Both functions take a bare pointer with no length, so the caller has to hold a whole image
    // of the right kind.
    ASSERT_EQ(image == &map ? ApplyMapImage(image->data()) : ApplyGameImage(image->data()), 1);
    EXPECT_EQ(+GetGameState()->turn, 3);
    EXPECT_EQ(+GetPartyTable()[0].x, 12);
    EXPECT_EQ(GetMapTextBlock()[0], static_cast<char>((*image)[IMAGE_TEXT_AT]));
  }

  // The received game's parties are what the layer now saves, under a map's header.
  ASSERT_EQ(SaveMapFile(Path("temp.wfm").c_str()), 1);
  EXPECT_EQ(dir.Read("temp.wfm").substr(0, 16), Str(map).substr(0, 16));
  // Party records start at 200692 and take 90 bytes each, 162000 for the 1800 slots, so this
  // compares party 0. The game was applied last, which is why its image is the one to match.
  EXPECT_EQ(dir.Read("temp.wfm").substr(200692, 90), Str(game).substr(200692, 90));

  std::vector<u8> bad = map;
  reinterpret_cast<MapCell*>(bad.data() + IMAGE_CELLS_AT)[100].terrain = 43;
  std::vector<u8> tables = SnapshotTables();
  EXPECT_EQ(ApplyMapImage(bad.data()), 0);
  EXPECT_EQ(SnapshotTables(), tables);
}

// Each case breaks one field of the image; the validator refuses it. Cases marked ok are values
// that real files carry and that must still load.
TEST_F(Files, TheValidatorRefusesEveryIndexTheRulesCannotUse) {
  // These helpers overlay a record on the image bytes at its section's offset. The pointers aim
  // into the vector, so a case changes bytes in place and must not resize it.
  auto state = [](std::vector<u8>& v) { return reinterpret_cast<GameStateRecord*>(v.data() + IMAGE_STATE_AT); };
  auto site = [](std::vector<u8>& v, int i) { return reinterpret_cast<SiteRecord*>(v.data() + IMAGE_SITES_AT) + i; };
  auto nation = [](std::vector<u8>& v, int i) {
    return reinterpret_cast<NationRecord*>(v.data() + IMAGE_NATIONS_AT) + i;
  };
  auto cell = [](std::vector<u8>& v, int i) { return reinterpret_cast<MapCell*>(v.data() + IMAGE_CELLS_AT) + i; };
  auto party = [](std::vector<u8>& v, int i) {
    return reinterpret_cast<PartyRecord*>(v.data() + IMAGE_PARTIES_AT) + i;
  };
  auto place = [](std::vector<u8>& v, int i) {
    return reinterpret_cast<PlaceNameRecord*>(v.data() + IMAGE_PLACE_NAMES_AT) + i;
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<u8>&)> change;
    bool ok;
  };
  // Several cases use the first number past a table: 64 for a map column, 1000 for a site, 1800
  // for a party. Cell 4095 and party 1799 are the last of theirs, so a check that stopped short of
  // the end would be noticed.
  const Case cases[] = {
      {"turn limit 101", [&](auto& v) { state(v)->turnLimit = 101; }, false},
      {"turn 101", [&](auto& v) { state(v)->turn = 101; }, false},
      {"current nation 0", [&](auto& v) { state(v)->nation = 0; }, false},
      {"current nation 10 in a started game", [&](auto& v) { state(v)->nation = 10; }, false},
      {"current nation 10 before the first turn",
       [&](auto& v) {
         // The same nation 10 is refused in the case above; clearing started is what makes it
         // acceptable here.
         state(v)->nation = 10;
         state(v)->started = 0;
       },
       true},
      {"phase 8", [&](auto& v) { state(v)->phase = 8; }, false},
      {"phase 255 (not started)", [&](auto& v) { state(v)->phase = 255; }, true},
      {"scenario number 21", [&](auto& v) { state(v)->scenarioNumber = 21; }, false},
      {"site type 26", [&](auto& v) { site(v, 0)->type = 26; }, false},
      {"site off the map", [&](auto& v) { site(v, 2)->x = 64; }, false},
      {"site owner 11", [&](auto& v) { site(v, 0)->owner = 11; }, false},
      {"site capacity 17", [&](auto& v) { site(v, 0)->capacity = 17; }, false},
      {"stowed party 1800", [&](auto& v) { site(v, 2)->stock[15] = 1800; }, false},
      {"empty site slot at 255, 255", [&](auto& v) { site(v, 999)->x = 255; }, true},
      {"controller 10", [&](auto& v) { nation(v, 3)->controller = 10; }, false},
      {"nation index 9", [&](auto& v) { nation(v, 3)->index = 9; }, false},
      {"party slots 201", [&](auto& v) { nation(v, 0)->partySlots = 201; }, false},
      {"country 29", [&](auto& v) { nation(v, 0)->country = 29; }, false},
      {"fallen mark 5", [&](auto& v) { nation(v, 1)->fallen = 5; }, false},
      {"fallen to nation 1", [&](auto& v) { nation(v, 1)->fallen = 129; }, true},
      {"capital at 64, 0", [&](auto& v) { nation(v, 1)->capitalX = 64; }, false},
      {"terrain 43", [&](auto& v) { cell(v, 4095)->terrain = 43; }, false},
      {"cell owner 11", [&](auto& v) { cell(v, 0)->owner = 11; }, false},
      {"cell party 1800", [&](auto& v) { cell(v, 0)->party = 1800; }, false},
      {"cell site 1000", [&](auto& v) { cell(v, 0)->site = 1000; }, false},
      {"unit type 640", [&](auto& v) { party(v, 0)->weapon = 640; }, false},
      {"armament mode 4", [&](auto& v) { party(v, 0)->mode = 4; }, false},
      {"cargo count 7", [&](auto& v) { party(v, 2)->cargoCount = 7; }, false},
      {"cargo 1800", [&](auto& v) { party(v, 2)->cargo[5] = 1800; }, false},
      {"carrier 1800", [&](auto& v) { party(v, 3)->carrier = 1800; }, false},
      {"party half off the map", [&](auto& v) { party(v, 1799)->x = 3; }, false},
      {"free slot on a cell",
       [&](auto& v) {
         // A free slot must be off the map in both coordinates: x alone is refused in an earlier
         // case, and a full position is refused here.
         party(v, 1799)->x = 3;
         party(v, 1799)->y = 3;
       },
       false},
      {"free slot carrying", [&](auto& v) { party(v, 1799)->cargo[0] = 5; }, false},
      {"free slot with a cargo count", [&](auto& v) { party(v, 1799)->cargoCount = 1; }, false},
      {"free slot with status", [&](auto& v) { party(v, 1799)->status = PARTYST_ACTED; }, false},
      {"free slot with strength", [&](auto& v) { party(v, 1799)->strength = 10; }, false},
      {"free slot keeping its ammunition, marks and target",
       [&](auto& v) {
         // These fields may keep old values in a free slot, unlike status, strength, cargo and
         // position.
         party(v, 1799)->ammo[0] = 3;
         party(v, 1799)->transportMark = 1;
         party(v, 1799)->targetX = 5;
         party(v, 1799)->targetY = 5;
       },
       true},
      {"target 64, 64", [&](auto& v) {
         party(v, 0)->targetX = 64;
         party(v, 0)->targetY = 64;
       },
       false},
      {"fielded party of site 1000",
       [&](auto& v) {
         party(v, 0)->status = PARTYST_FIELDED;
         party(v, 0)->victoryMark = 1000;
       },
       false},
      {"missile aimed at party 1800",
       [&](auto& v) {
         // With PARTYFL_AUTO set, transportMark holds the index of the target party, so it is held
         // to the 1800 slots.
         party(v, 0)->flags = PARTYFL_AUTO;
         party(v, 0)->transportMark = 1800;
       },
       false},
      {"place name at 70, 70",
       [&](auto& v) {
         place(v, 1)->x = 70;
         place(v, 1)->y = 70;
       },
       false},
      {"place name not placed (255)",
       [&](auto& v) {
         place(v, 1)->x = 255;
         place(v, 1)->y = 255;
       },
       true},
  };
  for (const Case& c : cases) {
    for (std::vector<u8>* image : {&map, &game}) {
      std::vector<u8> bytes = *image;
      c.change(bytes);
      // An accepted image replaces the tables, so the world is rebuilt before the snapshot that a
      // refusal is measured against.
      BuildSmallWorld();
      std::vector<u8> before = SnapshotTables();
      int loaded = image == &map ? LoadMapBytes(bytes, nullptr) : LoadGameBytes(bytes, nullptr);
      EXPECT_EQ(loaded, c.ok ? 1 : 0) << c.what;
      if (!c.ok) {
        EXPECT_EQ(SnapshotTables(), before) << c.what;
      }
    }
  }
}

TEST_F(Files, ShortFilesAreRefused) {
  ASSERT_EQ(LoadMapBytes(map, nullptr), 1);
  std::vector<u8> list(GetProductionList(), GetProductionList() + PRODUCTION_LIST_SIZE);
  dir.Write("short.wfm", Str(map).substr(0, MAP_FILE_SIZE - 1));
  dir.Write("short.wfg", Str(game).substr(0, GAME_FILE_SIZE - 1));
  std::vector<u8> other = map;
  // The list is filled with sevens so that a load that copied it before checking the size would
  // show in the last comparison.
  std::memset(other.data() + IMAGE_PRODUCTION_AT, 7, PRODUCTION_LIST_SIZE);
  // One byte more than a map is 363893 bytes, which fits neither size that LoadGameFile accepts.
  dir.Write("between.wfg", Str(other) + "x");
  std::vector<u8> before = SnapshotTables();
  EXPECT_EQ(LoadMapFile(Path("short.wfm").c_str(), nullptr), 0);
  EXPECT_EQ(LoadGameFile(Path("short.wfg").c_str(), nullptr), 0);
  EXPECT_EQ(LoadGameFile(Path("between.wfg").c_str(), nullptr), 0) << "neither a map nor a game";
  EXPECT_EQ(LoadMapFile(Path("missing.wfm").c_str(), nullptr), 0);
  EXPECT_EQ(GameFileOp(Path("missing.wfg").c_str(), GAMEFILE_LOAD), 0);
  EXPECT_EQ(SnapshotTables(), before);
  EXPECT_EQ(std::vector<u8>(GetProductionList(), GetProductionList() + PRODUCTION_LIST_SIZE), list);
}

// A save that fails part-way leaves the old file as it was and no temporary file behind.
TEST_F(Files, AFailedSaveKeepsTheOldFile) {
  struct Case {
    const char* what;
    SaveFaultPoint point;
    int failing;          // the how-manieth call at that point fails (1-based)
    std::uint32_t allow;  // bytes a failing write may still write
    std::vector<std::string> messages;
  };
  // A failed header is reported twice, first by WriteHeadder under its own name and then by the
  // save; the other failures give the save's message alone. The cursor is restored in either case.
  const std::vector<std::string> plain = {"SetWaitCursor(1)", "ShowMessage( , 103)", "SetWaitCursor(0)"};
  const std::vector<std::string> header = {"SetWaitCursor(1)", "ShowMessage(WriteHeadder, 103)",
                                           "ShowMessage( , 103)", "SetWaitCursor(0)"};
  // The body is written first and the header second, which is why the header case fails the second
  // write, letting 8 of its 16 bytes through.
  const Case cases[] = {
      {"body cut half-way", SAVEFAULT_WRITE, 1, 200000, plain},
      {"body not written", SAVEFAULT_WRITE, 1, 0, plain},
      {"header cut", SAVEFAULT_WRITE, 2, 8, header},
      {"rename", SAVEFAULT_RENAME, 1, 0, plain},
  };
  dir.Write("old.wfg", "the old saved game");
  const std::string path = Path("old.wfg");
  for (const Case& c : cases) {
    int calls = 0;
    SetSaveFaultHook([&](SaveFaultPoint point, std::uint32_t bytes) {
      // The counter moves only at the chosen point, as && stops before ++calls elsewhere. A result
      // of 0 means failure, so a call that reports no bytes is answered with 1 to let it pass. In
      // the header case the first write gets its full count and the second gets 8.
      return point == c.point && ++calls == c.failing ? c.allow : bytes == 0 ? 1u : bytes;
    });
    host.calls.clear();
    EXPECT_EQ(SavePlainGame(path.c_str()), 0) << c.what;
    EXPECT_EQ(dir.Read("old.wfg"), "the old saved game") << c.what;
    EXPECT_FALSE(std::filesystem::exists(SaveTempPath(path.c_str()))) << c.what;
    EXPECT_EQ(host.Lines(), c.messages) << c.what;
  }
  SetSaveFaultHook({});
  EXPECT_EQ(SavePlainGame(path.c_str()), 1);
  EXPECT_EQ(dir.Read("old.wfg").size(), GAME_FILE_SIZE);
}

TEST_F(Files, WriteHeadderWritesOverTheStartOfAnExistingFileOnly) {
  dir.Write("body", std::string(40, 'b'));
  // The first 16 of the 40 bytes are replaced and the file keeps its length: 24 letters remain.
  ASSERT_EQ(WriteHeadder(Path("body").c_str(), FILEMAGIC_CAMPAIGN, FILEKIND_CAMPAIGN), 1);
  EXPECT_EQ(dir.Read("body"), std::string("RNCAMP1\0\x05\x01\0\0\0\0\0\0", 16) + std::string(24, 'b'));
  EXPECT_EQ(WriteHeadder(Path("none").c_str(), FILEMAGIC_GAME, FILEKIND_GAME), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("none")));
  EXPECT_EQ(host.Lines(), std::vector<std::string>{"ShowMessage(WriteHeadder, 103)"});
}

TEST_F(Files, GameFileOpCreatesWithoutTruncating) {
  dir.Write("kept.wfg", "contents");
  EXPECT_EQ(GameFileOp(Path("kept.wfg").c_str(), GAMEFILE_CREATE), 1);
  EXPECT_EQ(dir.Read("kept.wfg"), "contents");
  EXPECT_EQ(GameFileOp(Path("new.wfg").c_str(), GAMEFILE_CREATE), 1);
  EXPECT_TRUE(std::filesystem::exists(Path("new.wfg")));
  EXPECT_EQ(GameFileOp(Path("kept.wfg").c_str(), 1), 0);
  EXPECT_EQ(GameFileOp(Path("kept.wfg").c_str(), 16), 0);
}

TEST_F(Files, TheCampaignPairRoundTrips) {
  ASSERT_EQ(LoadMapBytes(map, nullptr), 1);
  std::vector<u8> tables = SnapshotTables();
  const std::string path = Path("camp");
  // The path comes without an extension; the save adds .rnc for the campaign record, 16 + 1382 =
  // 1398 bytes, and .rnf for a full game file whose kind byte is 5 instead of 4.
  ASSERT_EQ(SaveGame(path.c_str(), GAMEMODE_CAMPAIGN), 1);
  EXPECT_EQ(dir.Read("camp.rnc"), std::string("RNCAMP1\0\x05\x01\0\0\0\0\0\0", 16) + std::string(1382, '\0'));
  std::string rnf = dir.Read("camp.rnf");
  ASSERT_EQ(rnf.size(), GAME_FILE_SIZE);
  EXPECT_EQ(rnf.substr(0, 16), std::string("KZGAME2\0\x05\x01\0\0\0\0\0\0", 16));

  BuildSmallWorld();
  GetGameState()->turn = 1;
  ASSERT_EQ(LoadGameFile((path + ".rnf").c_str(), nullptr), 1);
  EXPECT_EQ(SnapshotTables(), tables);
  FileObject file;
  std::vector<u8> record(CAMPAIGN_FILE_SIZE, 0xEE);
  ASSERT_TRUE(file.OpenFileWithMode((path + ".rnc").c_str(), FILEMODE_GAME_READ, nullptr));
  EXPECT_EQ(CampaignFileOp(file, nullptr, record.data(), CAMPAIGN_READ), 1);
  EXPECT_EQ(Str(record), dir.Read("camp.rnc"));
  EXPECT_EQ(CampaignFileOp(file, nullptr, nullptr, CAMPAIGN_CLOSE), 1);
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(Files, ACampaignSaveOverAnExistingPairAsksFirst) {
  const std::string path = Path("camp");
  dir.Write("camp.rnc", "old rnc");
  dir.Write("camp.rnf", "old rnf");
  host.answers = {HOST_IDCANCEL};
  EXPECT_EQ(SaveCampaignGame(path.c_str()), 0);
  EXPECT_EQ(dir.Read("camp.rnc"), "old rnc");
  EXPECT_EQ(dir.Read("camp.rnf"), "old rnf");
  EXPECT_EQ(host.Lines(), (std::vector<std::string>{"SetWaitCursor(1)",
                                                    "MessageBox(: そのファイル名は存在しています。上書きしますか。)",
                                                    "SetWaitCursor(0)"}))
      << "no message of its own";

  host.calls.clear();
  int writes = 0;
  // The two writes of the .rnc come first, so the third is the .rnf body. Cutting it at 100 bytes
  // leaves one half complete and the other not, when replacing the first file would break the
  // pair.
  SetSaveFaultHook([&](SaveFaultPoint point, std::uint32_t bytes) {
    return point == SAVEFAULT_WRITE && ++writes == 3 ? 100u : bytes == 0 ? 1u : bytes;  // the .rnf body
  });
  EXPECT_EQ(SaveCampaignGame(path.c_str()), 0);
  EXPECT_EQ(dir.Read("camp.rnc"), "old rnc") << "neither half replaces its file before both are written";
  EXPECT_EQ(dir.Read("camp.rnf"), "old rnf");
  // Two entries are the old pair alone, so both temporary files are gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);

  SetSaveFaultHook({});
  EXPECT_EQ(SaveCampaignGame(path.c_str()), 1) << "OK to the question replaces both";
  EXPECT_EQ(dir.Read("camp.rnc").size(), CAMPAIGN_FILE_SIZE);
}

}  // namespace
