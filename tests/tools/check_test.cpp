// The scenario check of tvsim on small maps that do not make a war, and its arguments.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "briefing.h"
#include "catalogue.h"
#include "fixtures/temp_folder.h"
#include "scenario.h"

namespace {

// What one run of the program left behind: its exit status, or -1 when the pipe could not be
// opened or the process did not exit normally, and its standard output and error as one text.
struct CheckRun {
  int status;
  std::string output;
};

// Runs the program through the shell and waits for it to end. The arguments are pasted in
// unquoted, so a space separates two of them and a path must hold none.
CheckRun Tvsim(const std::string& arguments) {
  CheckRun r{-1, {}};
  const std::string command = std::string(TVWIN_TVSIM) + " --game " + TVWIN_GAME_DIR + " " + arguments + " 2>&1";
  FILE* out = popen(command.c_str(), "r");
  if (!out) return r;
  char buffer[4096];
  // The buffer has no terminating zero, so exactly the n bytes read are appended; a read of 0 ends
  // the loop.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) r.output.append(buffer, n);
  const int status = pclose(out);
  // pclose gives a wait status, not the exit code: the code has to be taken out of it, and exists
  // only after a normal exit.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Two islands on a deep sea, a nation on each with a capital, a port, its headquarters and
// infantry; what the computer may buy is the profile given.
std::string IslandsSource(const std::string& profile) {
  // 64 by 64 cells of sea. The islands fill rows 20 to 39, columns 6 to 19 and 44 to 57, which
  // leaves 24 columns of water (20 to 43) between them.
  std::vector<std::string> rows(64, std::string(64, '~'));
  for (int y = 20; y < 40; ++y) {
    for (int x = 6; x < 20; ++x) rows[y][x] = '.';
    for (int x = 44; x < 58; ++x) rows[y][x] = '.';
  }
  // Rows are indexed [y][x], while the sections below write x,y: rows[30][19] is the port at
  // 19,30. The letters and the sites list must name the same cells. Both ports lie on the shore
  // columns that face each other.
  rows[30][10] = 'C';
  rows[30][19] = 'P';
  rows[30][50] = 'C';
  rows[30][44] = 'P';
  std::string s =
      "[scenario]\nname = Test\nturn_limit = 20\n"
      "[nation 1]\ncontroller = human\nalliance = 1\nfunds = 5000\nvictory = capitals\n"
      "[nation 2]\ncontroller = computer\nalliance = 2\nfunds = 5000\nvictory = capitals\n"
      "[terrain]\n";
  for (const std::string& r : rows) s += r + "\n";
  s += "[sites]\ncapital 10,30 1\nport 19,30 1\ncapital 50,30 2\nport 44,30 2\n"
       "[parties 1]\n0 85 11,30\n1 67 10,31\n"
       "[parties 2]\n0 85 51,30\n1 67 50,31\n";
  // Production sections 0 to 4 all get the same profile, so whichever of them applies, the choice
  // of units is the same.
  for (int p = 0; p < 5; ++p) s += "[production " + std::to_string(p) + "]\n" + profile + "\n";
  return s;
}

// Writes the map and a briefing of every section into dir as t.wfm and t.txt.
void WriteScenario(TempFolder& dir, const std::string& source) {
  // The ASSERT macros return from the function they stand in, which is why this helper returns
  // void and hands nothing back.
  std::vector<WeaponRecord> weapons;
  std::string error;
  ASSERT_TRUE(BuildWeaponTable(std::string(TVWIN_SOURCE_DIR) + "/data", weapons, error)) << error;
  dir.Write("t.map", source);
  std::vector<u8> image;
  ASSERT_TRUE(BuildScenarioImage(dir.File("t.map"), weapons, image, error)) << error;
  dir.Write("t.wfm", std::string(image.begin(), image.end()));
  std::string text;  // UTF-8, as the sources are
  for (const char8_t* marker : {u8"■見出し", u8"■小見出し", u8"■本文", u8"■作戦名", u8"■作戦本文", u8"■勝利条件", u8"■参戦国",
                                u8"■難易度"}) {
    text += reinterpret_cast<const char*>(marker) + std::string("\nx\n");
  }
  dir.Write("b.txt", text);
  std::string briefing;
  ASSERT_TRUE(BuildBriefingText(dir.File("b.txt"), briefing, error)) << error;
  // The briefing shares the map's base name because the check looks for it there, as the message
  // for no-such-map.wfm below shows.
  dir.Write("t.txt", briefing);
}

TEST(Check, ScenariosThatMakeNoWarFailWithTheirReason) {
  struct Case {
    const char* profile;
    const char* reason;
  };
  const Case cases[] = {
      {"34", "nation 1 reaches no enemy"},  // infantry only: nobody leaves the island
      {"34 38", "sites changed hands 0 times over 1 games, fewer than 5 a game"},  // destroyers reach, take nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    TempFolder dir;
    WriteScenario(dir, IslandsSource(c.profile));
    const CheckRun r = Tvsim("--check --seeds 1 --turns 3 " + dir.File("t.wfm"));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(std::string(": FAIL: ") + c.reason), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("0 of 1 scenarios pass"), std::string::npos) << r.output;
  }
}

// The rows of the scenario's games in the check's output.
std::string RowsOf(const std::string& output, const std::string& id) {
  std::string rows;
  bool in = false;
  std::size_t at = 0;
  for (std::size_t end; (end = output.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = output.substr(at, end - at);
    // A line starting with QTV opens a scenario's part and closes the one before. The space after
    // the id keeps QTV2002_1-1 from also matching an id such as QTV2002_1-10.
    if (line.rfind("QTV", 0) == 0) in = line.rfind(id + " ", 0) == 0;
    if (in && line.rfind("     ", 0) == 0) rows += line + "\n";
  }
  return rows;
}

// Seeds and turns are equal in both runs, so a difference in the rows means that the first
// scenario left something behind that changed the second.
TEST(Check, AScenarioPlaysTheSameAloneAndAfterAnother) {
  const CheckRun alone = Tvsim("--check --seeds 1 --turns 4 QTV2002_1-2");
  const CheckRun after = Tvsim("--check --seeds 1 --turns 4 QTV2002_1-1 QTV2002_1-2");
  const std::string rows = RowsOf(alone.output, "QTV2002_1-2");
  // Without this, two outputs with no rows would compare equal and the test would pass on nothing.
  ASSERT_FALSE(rows.empty()) << alone.output;
  EXPECT_EQ(RowsOf(after.output, "QTV2002_1-2"), rows) << after.output;
}

// The exit status tells the two apart: 1 for a check that ran and failed, 2 for arguments refused
// with the usage text.
TEST(Check, AMissingScenarioFailsAndBadArgumentsAreRefused) {
  const CheckRun missing = Tvsim("--check --seeds 1 no-such-map.wfm");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("the briefing no-such-map.txt does not load"), std::string::npos) << missing.output;
  for (const char* arguments : {"--check --seeds 0", "--check --seeds x", "--check --side 9", "--check --turns 101",
                                "--check --frobnicate"}) {
    const CheckRun r = Tvsim(arguments);
    EXPECT_EQ(r.status, 2) << arguments;
    EXPECT_NE(r.output.find("usage: tvsim --check"), std::string::npos) << arguments;
  }
}

}  // namespace
