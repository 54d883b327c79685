// The game's own files against broken and hostile input: maps and saved games whose records' links
// break, what a careless user puts in place of a file, seeded mutants of parameter files and
// briefings, and saves that fail on the way. Everything refused is named with its reason on the
// standard error, and the tables stay as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fixtures/game_tables.h"
#include "fixtures/hostile_files.h"
#include "fixtures/small_world.h"
#include "fixtures/temp_folder.h"
#include "model/briefing_text.h"
#include "model/file_io.h"
#include "model/files.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "support/program_folder.h"
#include "win/text.h"

namespace {

// Holds a good map image of the small world, which tests copy before they spoil it. The members
// are public because the spoiling lambdas reach them through a HostileFiles reference, which
// protected access would not allow from a test's derived class.
class HostileFiles : public GameTablesTest {
 public:
  void SetUp() override {
    GameTablesTest::SetUp();
    BuildSmallWorld();
    map = SmallWorldMapImage();
  }
  // Views the bytes from offset at as an array of records and returns one by reference, so writing
  // to it changes the image itself. The record must lie inside the image, and the reference ends
  // when the vector reallocates.
  template <class Record>
  Record& In(std::vector<u8>& image, std::size_t at, int index) {
    return reinterpret_cast<Record*>(image.data() + at)[index];
  }
  PartyRecord& Party(std::vector<u8>& image, int i) { return In<PartyRecord>(image, IMAGE_PARTIES_AT, i); }
  // Cells are stored row by row, so 14,30 is entry 30 * MAP_SIZE + 14.
  MapCell& Cell(std::vector<u8>& image, int x, int y) { return In<MapCell>(image, IMAGE_CELLS_AT, y * MAP_SIZE + x); }
  SiteRecord& Site(std::vector<u8>& image, int i) { return In<SiteRecord>(image, IMAGE_SITES_AT, i); }
  // The index counts from 0 while messages count nations from 1: spoiling entry 0 is reported as
  // nation 1.
  NationRecord& Nation(std::vector<u8>& image, int i) { return In<NationRecord>(image, IMAGE_NATIONS_AT, i); }

  std::vector<u8> map;
};

// In the small world parties 0 and 1 stand at 12,30 and 13,30, carrier 2 at 14,30 carries party 3,
// and party 4 is stowed at site 2 (11,31).
TEST_F(HostileFiles, MapsWhoseRecordsBreakTheirLinksAreRefusedWithTheRecordAndTheFault) {
  struct Case {
    const char* what;
    std::function<void(HostileFiles&, std::vector<u8>&)> spoil;
    const char* fault;
  };
  const Case cases[] = {
      {"two parties carrying each other",
       [](HostileFiles& t, std::vector<u8>& m) {
         // Party 2 already carries party 3, so this entry closes the ring. Status, carrier and
         // cell are changed to match, which leaves the ring itself as the fault to be reported.
         t.Party(m, 3).cargo[0] = 2;
         t.Party(m, 2).status |= PARTYST_ABOARD;
         t.Party(m, 2).carrier = 3;
         t.Cell(m, 14, 30).party = NO_INDEX;
       },
       "party 2 carries itself through the parties it carries"},
      {"a party carrying itself",
       [](HostileFiles& t, std::vector<u8>& m) {
         t.Party(m, 2).cargo[1] = 2;
         t.Party(m, 2).status |= PARTYST_ABOARD;
         t.Party(m, 2).carrier = 2;
         t.Cell(m, 14, 30).party = NO_INDEX;
       },
       "party 2 carries itself"},
      {"one party stowed sixteen times in one site",
       [](HostileFiles& t, std::vector<u8>& m) {
         // Raising the capacity makes room for all the entries, so that the repeated party is the
         // fault and not an overfull site.
         t.Site(m, 2).capacity = SITE_STOCK_COUNT;
         for (u16& s : t.Site(m, 2).stock) s = 4;
       },
       "party 4 is in two places: the stow list of site 2 and the stow list of site 2"},
      {"a cell naming a party that stands elsewhere", [](HostileFiles& t, std::vector<u8>& m) { t.Cell(m, 0, 0).party = 0; },
       "cell 0,0 names party 0, which stands at 12,30"},
      {"a cell naming a party of another nation",
       [](HostileFiles& t, std::vector<u8>& m) { t.Cell(m, 28, 30).party = 1; },
       "cell 28,30 names party 1, which stands at 13,30"},
      {"a cell naming an empty slot", [](HostileFiles& t, std::vector<u8>& m) { t.Cell(m, 0, 0).party = 1799; },
       "cell 0,0 names the empty party slot 1799"},
      {"a party in a cell and a cargo",
       [](HostileFiles& t, std::vector<u8>& m) {
         // The cargo link is complete on both sides, but cell 13,30 still names party 1. The next
         // case does the reverse: it clears the cell and leaves the carrier's list without the
         // party.
         t.Party(m, 2).cargo[1] = 1;
         t.Party(m, 1).status |= PARTYST_ABOARD;
         t.Party(m, 1).carrier = 2;
       },
       "cell 13,30 names party 1, which is aboard or stowed"},
      {"a party aboard a carrier that does not carry it",
       [](HostileFiles& t, std::vector<u8>& m) {
         t.Party(m, 1).status |= PARTYST_ABOARD;
         t.Party(m, 1).carrier = 2;
         t.Cell(m, 13, 30).party = NO_INDEX;
       },
       "party 1 is aboard party 2, which does not carry it"},
      {"two parties on one cell",
       [](HostileFiles& t, std::vector<u8>& m) {
         // Its row is already 30, so changing x puts it on party 0's cell. The old cell is
         // emptied, or it would name a party that stands elsewhere.
         t.Party(m, 1).x = 12;
         t.Cell(m, 13, 30).party = NO_INDEX;
       },
       "parties 0 and 1 both stand on cell 12,30"},
      {"war funds above the limit", [](HostileFiles& t, std::vector<u8>& m) { t.Nation(m, 0).funds = 100000000; },
       "nation 1: war funds 100000000 above 99999999"},
      {"a market rate of 0", [](HostileFiles& t, std::vector<u8>& m) { t.Nation(m, 1).marketRate = 0; },
       "nation 2: market rate 0 outside 70..200"},
      {"a market rate of 250", [](HostileFiles& t, std::vector<u8>& m) { t.Nation(m, 1).marketRate = 250; },
       "nation 2: market rate 250 outside 70..200"},
      {"a phase out of range",
       [](HostileFiles&, std::vector<u8>& m) { reinterpret_cast<GameStateRecord*>(m.data() + IMAGE_STATE_AT)->phase = 9; },
       "game state: phase out of range"},
      {"an armament mode out of range", [](HostileFiles& t, std::vector<u8>& m) { t.Party(m, 1).mode = 4; },
       "party 1: armament mode out of range"},
      {"a strength above full", [](HostileFiles& t, std::vector<u8>& m) { t.Party(m, 201).strength = 11; },
       "party 201: strength 11 above 10"},
  };
  // The untouched map has to load first. This proves that each refusal comes from the spoiling,
  // and it puts known contents into the tables for the snapshot.
  ASSERT_EQ(LoadMapBytes(map, nullptr), 1) << GetImageFault();
  const std::vector<u8> tables = SnapshotTables();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case spoils a fresh copy, so faults do not add up.
    std::vector<u8> spoilt = map;
    c.spoil(*this, spoilt);
    EXPECT_EQ(LoadMapBytes(spoilt, nullptr), 0);
    EXPECT_EQ(GetImageFault(), c.fault);
    EXPECT_TRUE(TablesMatch(tables)) << "the tables are as they were";
    // A saved game is checked the same way.
    std::vector<u8> game = SmallWorldGameImage();
    // Maps and saved games share the layout from the text up to the production data, so copying
    // that stretch carries the same fault into an otherwise good game.
    std::memcpy(game.data() + IMAGE_TEXT_AT, spoilt.data() + IMAGE_TEXT_AT, IMAGE_PRODUCTION_AT - IMAGE_TEXT_AT);
    EXPECT_EQ(LoadGameBytes(game, nullptr), 0);
    EXPECT_EQ(GetImageFault(), c.fault);
    EXPECT_TRUE(TablesMatch(tables));
  }
}

TEST_F(HostileFiles, WhatIsNoMapOrGameIsRefusedWithTheFileAndTheReason) {
  TempFolder dir;
  const std::string path = dir.File("input.wfg");
  ASSERT_EQ(LoadMapBytes(map, nullptr), 1);
  const std::vector<u8> tables = SnapshotTables();
  struct Case {
    hostile::Kind kind;
    const char* reason;
  };
  const Case cases[] = {{hostile::Kind::Missing, "not found"},        {hostile::Kind::Folder, "a folder, not a file"},
                        {hostile::Kind::Pipe, "not a regular file"}, {hostile::Kind::Empty, "too short: 0 bytes of "},
                        {hostile::Kind::Huge, "game state: "}};
  for (const Case& c : cases) {
    // Both loaders get the same bad input and must give the same reason.
    for (auto load : {LoadMapFile, LoadGameFile}) {
      SCOPED_TRACE(hostile::KindName(c.kind));
      hostile::Make(path, c.kind);
      // Starts at 1, so a load that did not run cannot pass for a refusal.
      int loaded = 1;
      testing::internal::CaptureStderr();
      // Opening a pipe nobody writes to can block for good, so the load runs inside Within.
      hostile::Within(5000, path, [&] { loaded = load(path.c_str(), nullptr); });
      const std::string said = testing::internal::GetCapturedStderr();
      EXPECT_EQ(loaded, 0);
      // rfind from position 0 compares just the start of the message. What follows may vary, such
      // as the number of bytes that were expected.
      EXPECT_EQ(said.rfind("tvwin: " + path + ": " + c.reason, 0), 0u) << said;
      EXPECT_TRUE(TablesMatch(tables));
    }
  }
}

TEST_F(HostileFiles, AcceptedMutantsOfAGameLeaveTablesThatPassTheValidator) {
  std::vector<u8> game = SmallWorldGameImage();
  const std::string good(game.begin(), game.end());
  // A fixed seed repeats the same random sequence in each run, so a failing mutant can be produced
  // again.
  std::mt19937 random(41);
  int accepted = 0;
  for (int i = 0; i < 300; ++i) {
    std::string m = hostile::Mutant(good, random);
    // A mutant may well load, since not every changed byte breaks a rule. What counts is that the
    // tables it leaves still satisfy the same validator.
    if (LoadGameBytes({reinterpret_cast<const u8*>(m.data()), m.size()}, nullptr)) {
      ++accepted;
      EXPECT_EQ(ValidateGameTables(), 1) << GetImageFault();
    }
  }
  // Without at least one accepted mutant the validator check above would not have run at all.
  EXPECT_GT(accepted, 0);
}

TEST_F(HostileFiles, AFailedSaveSaysWhichStepFailedAndKeepsTheOldFile) {
  TempFolder dir;
  const std::string path = dir.File("save.wfg");
  dir.Write("save.wfg", "the old game");
  struct Case {
    SaveFaultPoint point;
    const char* said;
  };
  const Case cases[] = {{SAVEFAULT_WRITE, ": not saved: writing the game failed: the disk is full"},
                        {SAVEFAULT_RENAME, ": not saved: putting the new file in place failed: no permission"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    SetSaveFaultHook([&](SaveFaultPoint point, std::uint32_t bytes) -> std::uint32_t {
      // Returning 0 makes the chosen step fail. Elsewhere the hook reports success: the full byte
      // count for a write, 1 for other steps. In the rename case the new file is thus written
      // completely before the failure.
      return point == c.point ? 0 : point == SAVEFAULT_WRITE ? bytes : 1;
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(SavePlainGame(path.c_str()), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    // The hook refers to this pass's case, so it is removed before the pass ends and before a
    // later save could call it.
    SetSaveFaultHook({});
    EXPECT_EQ(said, "tvwin: " + path + c.said + "\n");
    // The old text must survive both failures, including the one that comes after the new file was
    // written in full.
    EXPECT_EQ(dir.Read("save.wfg"), "the old game");
  }
}

TEST(HostileBriefing, ALeadByteWithoutItsTrailByteIsDropped) {
  TempFolder dir;
  // 0x82 0xA0 is a character; a lone 0x82 ends the heading, another stands before a line feed.
  dir.Write("b.txt", "\x82\xA0\x82\n\xE5\n■難易度\n\x81");
  BriefingTextRecord r;
  ASSERT_EQ(ParseBriefingText(&r, dir.File("b.txt").c_str()), 1);
  // The whole character stays, and the lone 0x82 and 0xE5 are dropped without taking the line
  // feeds behind them, which leaves two line feeds in the heading.
  EXPECT_EQ(std::string(r.heading), "\x82\xA0\n\n");
  // The single 0x81 is the last byte of the file, so it has no trail byte either and the field
  // stays empty.
  EXPECT_EQ(std::string(r.difficulty), "");
}

TEST(HostileBriefing, WhatIsNoBriefingIsReadWithinItsBoundOrRefused) {
  TempFolder dir;
  const std::string path = dir.File("b.txt");
  for (hostile::Kind kind : hostile::kAllKinds) {
    SCOPED_TRACE(hostile::KindName(kind));
    hostile::Make(path, kind);
    BriefingTextRecord r;
    // Neither of the two results, so a call that did not finish is noticed.
    int read = -1;
    testing::internal::CaptureStderr();
    hostile::Within(5000, path, [&] { read = ParseBriefingText(&r, path.c_str()); });
    const std::string said = testing::internal::GetCapturedStderr();
    // An empty file and a huge one are still regular files and are read, the huge one up to the
    // bound with a message. A missing file, a folder or a pipe is refused.
    bool file = kind == hostile::Kind::Empty || kind == hostile::Kind::Huge;
    EXPECT_EQ(read, file ? 1 : 0);
    if (kind == hostile::Kind::Huge) {
      EXPECT_NE(said.find("larger than 1048576 bytes"), std::string::npos) << said;
    }
  }
  // Mutants of a briefing: every field ends inside itself and with a whole character.
  const std::string good = "■見出し\n大見出し\n■本文\n本文の一行目\n二行目\n■本文\n次の頁\n■作戦名\n作戦\n■難易度\n易\n";
  std::mt19937 random(51);
  for (int i = 0; i < 300; ++i) {
    dir.Write("b.txt", hostile::Mutant(good, random));
    BriefingTextRecord r;
    // Damaged text still counts as a briefing: a mutant may garble the fields or leave them empty,
    // but it is not refused.
    ASSERT_EQ(ParseBriefingText(&r, path.c_str()), 1);
    for (const char* field : {r.heading, r.subheading, r.body[0], r.body[1], r.operationName, r.difficulty}) {
      std::size_t n = std::strlen(field);
      // SjisPrefixLength equals the full length when the field ends on a character boundary; a cut
      // character would make it shorter.
      EXPECT_EQ(platform::SjisPrefixLength(field, n), n) << "a field ends in half a character";
    }
  }
}

// Seeded mutants of the parameter files load or are refused with the tables as they were.
TEST_F(HostileFiles, MutantsOfTheParameterFilesLoadOrAreRefused) {
  TempFolder dir;
  // LoadWeaponParams reads its files from the program folder, so this points it at the ones
  // written here.
  SetProgramFolder(dir.path().c_str());
  std::vector<WeaponRecord> weapons(WEAPON_COUNT);
  for (WeaponRecord& w : weapons) {
    // A zeroed record would hold 0 here, which is an index like any other, so these fields are set
    // to the mark for none.
    w.transform = NO_INDEX;
    for (WeaponSlot& s : w.slots) s.kind = NO_INDEX;
  }
  std::string weaponFile(sizeof(FileHeader), '\0');
  weaponFile.append(reinterpret_cast<const char*>(weapons.data()), WEAPON_TABLE_SIZE);
  const std::string script = "B\x02\x01\x00\x00\x00" + std::string(THINK_SCRIPT_SIZE - 6, '\0');
  dir.Write("product.rnp", std::string(PRODUCT_FILE_SIZE, '\0'));
  std::mt19937 random(61);
  int loaded = 0;
  for (int i = 0; i < 200; ++i) {
    // Odd passes damage the weapon file and even passes the script, so a pass has one mutant and a
    // refusal can be traced to it.
    dir.Write("WEAPON.PRM", i % 2 ? hostile::Mutant(weaponFile, random) : weaponFile);
    dir.Write("THINKCMD.PRM", i % 2 ? script : hostile::Mutant(script, random));
    testing::internal::CaptureStderr();
    int ok = LoadWeaponParams();
    const std::string said = testing::internal::GetCapturedStderr();
    loaded += ok;
    if (!ok) {
      // Being too short is the one reason for refusal expected here. Odd values inside a file of
      // full length have to be accepted and brought into range.
      EXPECT_NE(said.find("too short"), std::string::npos) << said;
      continue;
    }
    for (const WeaponRecord& w : std::span(GetWeaponTable(), WEAPON_COUNT)) {
      // Cargo capacity is a count and may equal CARGO_COUNT, while the initial mode is an index
      // and must stay below the number of modes.
      ASSERT_LE(+w.cargoCapacity, CARGO_COUNT);
      ASSERT_LT(+w.initialMode, ARMAMENT_MODE_COUNT);
    }
  }
  // Shows that some passes got as far as the range checks.
  EXPECT_GT(loaded, 0);
}

}  // namespace
