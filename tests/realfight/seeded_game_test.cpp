// The battle display never changes a game: the same seeded game of computers played with a scene
// for every battle and without any ends with the same tables.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/desktop.h"
#include "model/game_start.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/random100.h"
#include "model/tables.h"
#include "model/turn_driver.h"
#include "model/unit_types.h"
#include "realfight/realfight.h"
#include "realfight/state.h"
#include "sim.h"
#include "support/program_folder.h"
#include "support/random.h"
#include "think/player.h"

namespace {

constexpr const char* kScenario = "QTV2002_1-1";
constexpr unsigned kTurns = 4;
constexpr u32 kSeed = 11;

// The runner's host with the battle display of every battle (other nations' too) on or off.
class DisplayHost : public SimHost {
 public:
  int IsOptionOn(int option) override {
    return display && (option == OPT_REALFIGHT || option == OPT_OTHER_REALFIGHT);
  }
  void ShowRealFight(const BattleForecastRecord& battle) override {
    ++asked;
    const u32 serial = FightState().sceneSerial;
    ::ShowRealFight(frame, &battle);
    if (FightState().sceneSerial == serial) return;
    ++shown;
    // The scene ran to its end before the attack goes on.
    if (FightState().currentFrame == -1 && !IsWindowVisible(FightState().windows[1]) &&
        FightState().lastDrawnFrame >= FIGHT_TOTAL_FRAMES) {
      ++ended;
    }
  }

  bool display = false;
  HWND frame = nullptr;
  int asked = 0, shown = 0, ended = 0;
};

class SeededGame : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ::setenv("TVWIN_BACKEND", "headless", 1);
    SetProgramFolder(TVWIN_GAME_DIR);
  }

  std::uint64_t Play(DisplayHost& host) {
    EXPECT_EQ(AllocGameMemory(), 1);
    // The synchronised sequence goes on from where the last game of the process left it.
    ResetSyncRandom();
    host.print = false;
    host.frame = CreateSimFrame();
    SetGameHost(&host);
    EXPECT_EQ(LoadWeaponParams(), 1);
    InstallThinkPlayer();
    if (host.display) {
      EXPECT_TRUE(InitRealFight(nullptr, host.frame));
    }
    const HWND frame = host.frame;
    host.onPhaseAdvance = [frame] { PostMessage(frame, UM_ADVANCE_PHASE, 0, 0); };
    host.lastTurn = kTurns;
    SeedOfflineRandom(kSeed);
    SeedRandom(kSeed);
    SetOfflineGame(1);
    int row = 0;
    while (row < SCENARIO_COUNT && std::string(GetScenarioIdentifier(row)) != kScenario) ++row;
    const std::string path = std::string(TVWIN_GAME_DIR) + "/map/" + kScenario + ".wfm";
    EXPECT_TRUE(StartScenarioGame(path.c_str(), static_cast<u16>(row)));
    for (u16 n = 1; n <= NATION_COUNT; ++n) {
      if (IsNationInPlay(n)) GetNationRecord(n)->controller = NATION_CTRL_COMPUTER;
    }
    host.RequestPhaseAdvance();
    EXPECT_EQ(RunSimLoop(host), 0) << host.broken;
    const std::uint64_t hash = HashGameTables();
    TermRealFight();
    SetGameHost(nullptr);
    DestroyWindow(frame);
    FreeGameMemory();
    return hash;
  }
};

TEST_F(SeededGame, ShowingEveryBattleAsASceneLeavesTheGameAsWithoutTheDisplay) {
  DisplayHost off;
  const std::uint64_t quiet = Play(off);
  DisplayHost on;
  on.display = true;
  const std::uint64_t shown = Play(on);
  EXPECT_EQ(shown, quiet);
  EXPECT_EQ(off.asked, 0);
  EXPECT_GT(on.asked, 0);
  EXPECT_GT(on.shown, 0);
  EXPECT_EQ(on.ended, on.shown);
  RecordProperty("scenes", on.shown);
}

}  // namespace
