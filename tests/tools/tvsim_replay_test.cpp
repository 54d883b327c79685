// tvsim's record and replay: every scenario of the program folder, played for 20 turns by the
// computer on a network host, replays from its record alone to the same tables after every order
// and purchase.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/temp_folder.h"
#include "tvsim_run.h"

namespace {

constexpr const char* kTurns = " --turns 20 ";

// The scenarios the program folder holds, found when the tests are listed.
std::vector<std::string> Scenarios() {
  std::vector<std::string> ids;
  std::error_code error;
  for (const auto& file : std::filesystem::directory_iterator(std::string(TVWIN_GAME_DIR) + "/map", error)) {
    if (file.path().extension() == ".wfm") ids.push_back(file.path().stem().string());
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

int Count(const std::string& text, const std::string& start) {
  int n = 0;
  std::size_t at = 0;
  while ((at = text.find("\n" + start, at)) != std::string::npos) {
    ++n;
    ++at;
  }
  return n;
}

std::string Last(const SimRun& r) { return r.errors.empty() ? "" : r.errors.back(); }

TEST(TvsimReplay, TheProgramFolderHoldsScenarios) { EXPECT_FALSE(Scenarios().empty()); }

class EveryScenario : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryScenario, ReplaysFromItsRecordToTheSameTables) {
  const std::string id = GetParam();
  TempFolder dir;
  const std::string record = dir.File("record.txt");
  const SimRun played = Tvsim("--record " + record + kTurns + id, true);
  ASSERT_EQ(played.status, 0) << Last(played);
  const std::string text = dir.Read("record.txt");
  EXPECT_GT(Count(text, "order "), 0) << "the computer gave orders";
  EXPECT_EQ(Count(text, "end "), 1);

  const SimRun replayed = Tvsim("--replay " + record + kTurns + id, true);
  EXPECT_EQ(replayed.status, 0) << Last(replayed);
  EXPECT_EQ(replayed.lines, played.lines) << "the same turns, outcome and final hash";
}

INSTANTIATE_TEST_SUITE_P(Tvsim, EveryScenario, ::testing::ValuesIn(Scenarios()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EveryScenario);

// A record that does not fit the game, or no record at all, is said so.
TEST(TvsimReplay, AReplayThatGoesAnotherWayOrABadRecordIsRefused) {
  const std::vector<std::string> ids = Scenarios();
  ASSERT_FALSE(ids.empty());
  const std::string id = ids.front();
  TempFolder dir;
  const std::string record = dir.File("record.txt");
  ASSERT_EQ(Tvsim("--record " + record + " --turns 2 " + id, true).status, 0);
  std::string text = dir.Read("record.txt");

  // The first order's hash altered.
  std::string altered = text;
  const std::size_t line = altered.find("\norder ");
  ASSERT_NE(line, std::string::npos);
  const std::size_t hash = altered.find('\n', line + 1) - 16;
  altered[hash] = altered[hash] == '0' ? '1' : '0';
  dir.Write("altered.txt", altered);
  SimRun r = Tvsim("--replay " + dir.File("altered.txt") + " --turns 2 " + id, true);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(Last(r).find("the replay went another way at "), std::string::npos) << Last(r);

  // Two turns of a record replayed for three: the game goes on past the record.
  r = Tvsim("--replay " + record + " --turns 3 " + id, true);
  EXPECT_EQ(r.status, 1) << Last(r);

  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"no header", "order 1 1 5\n", "line 1: not a record"},
      {"a short order", "tvsim-record 1\norder 1 1 5 1 00 0000000000000000\nend 0000000000000000\n",
       "line 2: an order is"},
      {"an unknown entry", "tvsim-record 1\nmove 1\n", "line 2: no entry of a record"},
      {"no end", text.substr(0, text.rfind("end ")), "ends without its end line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("bad.txt", c.bytes);
    r = Tvsim("--replay " + dir.File("bad.txt") + " --turns 2 " + id, true);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(Last(r).find(c.message), std::string::npos) << Last(r);
  }
  r = Tvsim("--replay " + dir.File("missing.txt") + " " + id, true);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(Last(r).find("cannot read the record"), std::string::npos) << Last(r);
  r = Tvsim("--record " + record + " --replay " + record + " " + id, true);
  EXPECT_EQ(r.status, 2);
}

}  // namespace
