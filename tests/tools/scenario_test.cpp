/*
 * Checks the scenario compiler and the briefing converter on small sources written to a temporary
 * folder. SmallSource supplies one valid map text; the first test compiles it and reads the
 * finished image through the game's record types, and the fault test changes one piece of it at a
 * time. Replace makes these changes and LineOf works out which line the message has to name, so
 * the expected numbers follow the text when it is edited. The briefing test does the same with
 * short texts and fixed line numbers.
 */
#include "scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "briefing.h"
#include "catalogue.h"
#include "fixtures/temp_folder.h"
#include "model/files.h"

namespace {

// Built on first use and shared by the tests after that, so the returned reference stays valid.
// The check inside the lambda is EXPECT_TRUE because the fatal ASSERT form needs a function that
// returns void.
const std::vector<WeaponRecord>& Weapons() {
  static const std::vector<WeaponRecord> weapons = [] {
    std::vector<WeaponRecord> w;
    std::string error;
    EXPECT_TRUE(BuildWeaponTable(std::string(TVWIN_SOURCE_DIR) + "/data", w, error)) << error;
    return w;
  }();
  return weapons;
}

// A small consistent source: a plain with a river; nation 1 (a capital, an airport and a bridge)
// against nation 2 (a headquarters only).
std::string SmallSource() {
  // Rows are indexed by y and then x, while the source text writes x,y. The H at rows[10][20] is
  // therefore the bridge listed at 20,10.
  std::vector<std::string> rows(64, std::string(64, '.'));
  for (int y = 0; y < 64; ++y) rows[y][20] = 'r';
  rows[10][20] = 'H';
  rows[10][5] = 'C';
  rows[12][6] = 'A';
  // Replaces the whole row, river cell included, with a band of water from edge to edge. The road
  // and terrain faults below depend on it.
  rows[40] = std::string(64, '~');
  std::string s =
      "[scenario]\nname = Test\nturn_limit = 20\n"
      "[nation 1]\ncontroller = human\nalliance = 1\n"
      "[nation 2]\ncontroller = computer\nalliance = 2, 1\n"
      "[terrain]\n";
  for (const std::string& r : rows) s += r + "\n";
  // A party line holds the slot within the nation, the unit type and the cell. Slot 2 rides in
  // slot 1 and slot 3 is stowed at the airport, which is why they may share a cell with something
  // else.
  s += "[sites]\ncapital 5,10 1\nairport 6,12 1\nbridge 20,10 none\n"
       "[roads]\n5,10 25,10\n"
       "[parties 1]\n0 67 5,10\n1 63 6,10\n2 67 6,10 aboard=1\n3 2 6,12 stowed\n"
       "[parties 2]\n0 77 30,30\n1 120 30,40\n"
       "[production 0]\n34 17/18/19\n[production 1]\n17\n[production 2]\n1\n[production 3]\n38\n[production 4]\n42\n";
  return s;
}

// A u8 literal has the element type char8_t in C++20 and does not convert to std::string by
// itself. The bytes are taken over unchanged as UTF-8.
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Counts the line breaks in front of the first match and adds 1, so a piece on the first line
// gives 1. A piece that is not found gives -1.
int LineOf(const std::string& text, const std::string& piece) {
  std::size_t at = text.find(piece);
  return at == std::string::npos ? -1 : 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

// Changes the first occurrence only. A piece that is missing fails the test, since the case would
// otherwise run on the valid source.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  std::size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

TEST(ScenarioSource, TheCompilerDerivesWhatTheGameReads) {
  TempFolder dir;
  dir.Write("t.map", SmallSource());
  std::vector<u8> image;
  std::string error;
  ASSERT_TRUE(BuildScenarioImage(dir.File("t.map"), Weapons(), image, error)) << error;
  ASSERT_EQ(image.size(), MAP_FILE_SIZE);
  // The length 16 is needed because the header has zeros inside it, where a plain C string would
  // end.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(image.data()), 16), std::string("KZMAP20\0\0\0\0\0\0\0\x66\0", 16));
  // The record pointers look straight into the image's buffer, so the vector must not be resized
  // while they are in use.
  const MapCell* cells = reinterpret_cast<const MapCell*>(image.data() + IMAGE_CELLS_AT);
  const SiteRecord* sites = reinterpret_cast<const SiteRecord*>(image.data() + IMAGE_SITES_AT);
  const PartyRecord* parties = reinterpret_cast<const PartyRecord*>(image.data() + IMAGE_PARTIES_AT);
  const NationRecord* nations = reinterpret_cast<const NationRecord*>(image.data() + IMAGE_NATIONS_AT);
  const GameStateRecord* state = reinterpret_cast<const GameStateRecord*>(image.data() + IMAGE_STATE_AT);

  // The road runs from 5,10 to 25,10. Its ends point one way only, and the cells between point
  // both ways.
  EXPECT_EQ(+cells[10 * 64 + 5].roads, ROAD_E);
  EXPECT_EQ(+cells[10 * 64 + 6].roads, ROAD_E | ROAD_W);
  EXPECT_EQ(+cells[10 * 64 + 25].roads, ROAD_W);
  // The cell holds the index of its site in the order of the [sites] section: capital 0, airport
  // 1, bridge 2.
  EXPECT_EQ(+cells[10 * 64 + 20].site, 2);
  EXPECT_EQ(+cells[10 * 64 + 5].owner, 1);
  EXPECT_EQ(+cells[10 * 64 + 5].party, 0);
  EXPECT_EQ(+cells[10 * 64 + 6].party, 1) << "the carrier stands on the cell, its cargo does not";
  EXPECT_EQ(+cells[11 * 64 + 5].owner, NO_NATION);

  // From the single aboard=1 the compiler has to fill both directions: the carrier's count, list
  // and status, and the cargo's carrier and status.
  EXPECT_EQ(+parties[1].cargoCount, 1);
  EXPECT_EQ(+parties[1].cargo[0], 2);
  EXPECT_EQ(+parties[1].status, PARTYST_CARRYING);
  EXPECT_EQ(+parties[2].carrier, 1);
  EXPECT_EQ(+parties[2].status, PARTYST_ABOARD);
  // The airport's stock lists the stowed party by its slot, 3.
  EXPECT_EQ(+sites[1].stock[0], 3);
  EXPECT_EQ(+parties[3].status, PARTYST_STOWED | PARTYST_HANGAR) << "an airport's parties are in a hangar";
  // The source gives no fuel, so the party starts with the full load of its type's first mode.
  EXPECT_EQ(+parties[3].fuel, Weapons()[2].modes[0].maxFuel);
  // Nation 2's block starts at index 200. It has slots 0 and 1, so 202 is the first empty one and
  // must hold no unit type.
  EXPECT_EQ(+parties[200].strength, 10);
  EXPECT_EQ(+parties[202].weapon, NO_INDEX);

  EXPECT_EQ(+sites[0].durability, 30);
  EXPECT_EQ(+sites[0].capturePoints, 60);
  EXPECT_EQ(+sites[3].type, NO_INDEX);
  EXPECT_EQ(+nations[0].capitalX, 5);
  EXPECT_EQ(+nations[1].capitalX, 30) << "a nation without a capital is found at its headquarters";
  EXPECT_EQ(+nations[0].siteCounts[0], 1);
  // Site counts are indexed from the first site type, so the type constant has to be shifted down
  // before it is used.
  EXPECT_EQ(+state->siteCounts[SITETYPE_AIRPORT - SITE_TYPE_FIRST], 1);
  EXPECT_EQ(+state->turnLimit, 20);
  const u8* list = image.data() + IMAGE_PRODUCTION_AT;
  // The source line is "34 17/18/19". An entry takes three bytes, so the lone 34 is padded with
  // two 255s, and the 255 after 19 starts the unused rest.
  EXPECT_EQ(std::vector<u8>(list, list + 7), (std::vector<u8>{34, 255, 255, 17, 18, 19, 255}));
  EXPECT_EQ(list[PRODUCTION_PROFILE_SIZE], 17);
}

TEST(ScenarioSource, FaultsNameTheLine) {
  const std::string good = SmallSource();
  struct Case {
    const char* what;
    std::string source;
    std::string line;  // a piece of text that starts on the line the message names, or a line after it
    int after;
    const char* message;
  };
  const Case cases[] = {
      {"site on the wrong terrain", Replace(good, "airport 6,12 1", "airport 7,12 1"), "airport 7,12", 0, "is not a airport"},
      {"site terrain without a site", Replace(good, "bridge 20,10 none\n", ""), "[scenario]", 0, "has no entry in [sites]"},
      {"party off the map", Replace(good, "0 77 30,30", "0 77 64,30"), "0 77 64,30", 0, "off the map"},
      {"party outside the nation's slots", Replace(good, "0 77 30,30", "200 77 30,30"), "200 77", 0, "outside the nation's slots"},
      {"alliance without the nation's own bit", Replace(good, "alliance = 2, 1", "alliance = 1"), "alliance = 1\n[terrain",
       0, "own bit"},
      {"two parties on a cell", Replace(good, "1 120 30,40", "1 67 30,30"), "1 67 30,30", 0, "a second party"},
      {"a party on terrain it cannot enter", Replace(good, "0 77 30,30", "0 77 30,40"), "0 77 30,40", 0, "cannot stand"},
      {"a carrier that cannot take the type", Replace(good, "2 67 6,10 aboard=1", "2 60 6,10 aboard=1"), "2 60 6,10",
       0, "cannot take"},
      {"stowed where there is no site", Replace(good, "3 2 6,12 stowed", "3 2 7,12 stowed"), "3 2 7,12", 0, "no site"},
      {"a road over water", Replace(good, "5,10 25,10", "5,10 5,45"), "5,10 5,45", 0, "crosses water"},
      {"an unknown terrain", Replace(good, "[terrain]\n.", "[terrain]\nQ"), "[terrain]\nQ", 1, "no terrain of the legend"},
      {"a missing profile", Replace(good, "[production 4]\n42\n", ""), "[scenario]", 0, "profile 4 is missing"},
      {"a nation in play without capital or headquarters", Replace(good, "0 77 30,30", "0 67 30,30"), "[scenario]",
       0, "without a capital or a headquarters"},
      {"a turn limit above 100", Replace(good, "turn_limit = 20", "turn_limit = 101"), "turn_limit", 0, "outside 1..100"},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    dir.Write("t.map", c.source);
    std::vector<u8> image;
    std::string error;
    EXPECT_FALSE(BuildScenarioImage(dir.File("t.map"), Weapons(), image, error)) << c.what;
    int line = c.line == "[scenario]" ? 1 : LineOf(c.source, c.line) + c.after;
    EXPECT_NE(error.find("t.map:" + std::to_string(line) + ": "), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

// The source is UTF-8 with plain line feeds. The converter must change the encoding and turn each
// line feed into CR and LF.
TEST(BriefingSource, IsWrittenInShiftJisWithCrlf) {
  TempFolder dir;
  dir.Write("b.txt", U8(u8"■見出し\n見出しの文\n■難易度\nやさしい\n"));
  std::string sjis, error;
  ASSERT_TRUE(BuildBriefingText(dir.File("b.txt"), sjis, error)) << error;
  EXPECT_EQ(sjis, "■見出し\r\n見出しの文\r\n■難易度\r\nやさしい\r\n");

  struct Case {
    std::string text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {U8(u8"■本文\nA\n■見出しX\n■目次\n"), 4, "no marker"},
      {U8(u8"■難易度\n") + std::string(31, 'a') + "\n", 2, "longer than its 31 bytes"},
      {U8(u8"■本文\n■本文\n■本文\n■本文\n■本文\n■本文\n■本文\n"), 7, "seventh page"},
      {std::string("\xff\xfe\n"), 1, "no Shift-JIS form"},
  };
  for (const Case& c : cases) {
    dir.Write("bad.txt", c.text);
    EXPECT_FALSE(BuildBriefingText(dir.File("bad.txt"), sjis, error));
    EXPECT_NE(error.find("bad.txt:" + std::to_string(c.line) + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
