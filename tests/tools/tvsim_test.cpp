// Whole games of the data set's scenarios through the headless runner.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "fixtures/temp_folder.h"
#include "model/files.h"
#include "tvsim_run.h"

namespace {

// The map file's raw bytes, read in binary so that offsets into the string are offsets into the
// file. A file that cannot be opened gives an empty string.
std::string MapFile(const std::string& id) {
  std::ifstream in(std::string(TVWIN_GAME_DIR) + "/map/" + id + ".wfm", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

u16 TurnLimitOf(const std::string& map) {
  GameStateRecord state;
  // The record is copied out of the image, not pointed at, so its place in the string need not be
  // aligned.
  map.copy(reinterpret_cast<char*>(&state), sizeof state, IMAGE_STATE_AT);
  return state.turnLimit;
}

// True when a single line both begins with start and contains part. The default empty part is
// found in any line, so then only the beginning counts.
bool HasLine(const SimRun& r, const std::string& start, const std::string& part = "") {
  for (const std::string& line : r.lines) {
    if (line.rfind(start, 0) == 0 && line.find(part) != std::string::npos) return true;
  }
  return false;
}

// The turn of the last "turn T nation N ..." line.
int LastTurn(const SimRun& r) {
  int turn = 0;
  // sscanf leaves turn as it was on a line that does not begin with "turn" and a number, so the
  // last such line decides. With none the result is 0.
  for (const std::string& line : r.lines) std::sscanf(line.c_str(), "turn %d nation", &turn);
  return turn;
}

TEST(Tvsim, EveryScenarioRunsToItsTurnLimitAndASeedRepeatsTheGame) {
  for (const char* id : {"QTV2002_1-1", "QTV2002_1-2", "QTV2002_1-3"}) {
    const SimRun first = Tvsim(std::string("--all-computer --seed 7 ") + id);
    ASSERT_EQ(first.status, 0) << id << ": " << (first.lines.empty() ? "" : first.lines.back());
    EXPECT_EQ(LastTurn(first), TurnLimitOf(MapFile(id))) << id;
    EXPECT_TRUE(HasLine(first, "result ")) << id;
    EXPECT_TRUE(HasLine(first, "hash ")) << id;
    const SimRun second = Tvsim(std::string("--all-computer --seed 7 ") + id);
    // The whole output is compared, the hash line included, so a difference in any printed turn
    // fails too.
    EXPECT_EQ(second.lines, first.lines) << id;
  }
}

TEST(Tvsim, ThePersonsPhasesAreEndedForThemForTheTurnsAsked) {
  const SimRun r = Tvsim("--turns 3 QTV2002_1-2");
  ASSERT_EQ(r.status, 0) << (r.lines.empty() ? "" : r.lines.back());
  EXPECT_EQ(LastTurn(r), 3);
  EXPECT_EQ(r.lines.front(), "turn 1 nation 1 funds 40000 income 1600 parties 25 sites 8");
  // 40000 + 1600 = 41600: the first turn shows the starting funds, and the income is added once by
  // the second.
  EXPECT_EQ(r.lines[3], "turn 2 nation 1 funds 41600 income 1600 parties 25 sites 8") << "income from turn 2";
}

TEST(Tvsim, AMapWithBrokenLinksIsRefusedWithItsReason) {
  // A cell of the sea that names a party standing elsewhere: the map is refused before it loads.
  std::string map = MapFile("QTV2002_1-1");
  MapCell cell;
  // The first record at IMAGE_CELLS_AT is cell 0,0, the one the expected message names. Only its
  // party is changed, and the record goes back at the same place and size.
  map.copy(reinterpret_cast<char*>(&cell), sizeof cell, IMAGE_CELLS_AT);
  cell.party = 0;
  map.replace(IMAGE_CELLS_AT, sizeof cell, reinterpret_cast<const char*>(&cell), sizeof cell);
  TempFolder dir;
  dir.Write("broken.wfm", map);
  const SimRun r = Tvsim("--all-computer " + dir.File("broken.wfm"));
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(HasLine(r, "tvwin: " + dir.File("broken.wfm"), ": cell 0,0 names party 0, which stands at"));
}

TEST(Tvsim, BadArgumentsAndMissingMapsAreRefused) {
  // In turn: no map, a turn count of zero, one that is no number, an unknown option, two maps, and
  // a map file that does not exist.
  for (const char* arguments : {"", "--turns 0 QTV2002_1-1", "--turns x QTV2002_1-1", "--frobnicate QTV2002_1-1",
                                "QTV2002_1-1 QTV2002_1-2", "no-such-map.wfm"}) {
    const SimRun r = Tvsim(arguments);
    EXPECT_EQ(r.status, 2) << arguments;
    EXPECT_TRUE(HasLine(r, "tvsim: ")) << arguments;
  }
}

}  // namespace
