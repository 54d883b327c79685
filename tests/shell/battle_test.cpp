// A battle in the running program: the frame made as the program makes it, with the battle display
// it starts on the build's data set, the program's host, and a person attacking through the rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "fixtures/headless_person.h"
#include "fixtures/small_world.h"
#include "fixtures/world.h"
#include "model/action_state.h"
#include "model/command_availability.h"
#include "model/messages.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "realfight/realfight.h"
#include "realfight/scene.h"
#include "realfight/state.h"
#include "shell/main_frame.h"
#include "shell/main_loop.h"
#include "shell/shell_host.h"
#include "fixtures/dialog_answers.h"
#include "shell_fixture.h"
#include "win/automation.h"

namespace {

// The program's host with a person at the frame who takes the first weapon when asked, and a look
// at each scene once its call returns.
class PersonsHost : public ShellGameHost {
 public:
  u16 SelWeapon(u16, u16, int) override { return 0; }
  void ShowRealFight(const BattleForecastRecord& battle) override {
    ++asked;
    const RealFightState& st = FightState();
    const u32 serial = st.sceneSerial;
    ShellGameHost::ShowRealFight(battle);
    if (st.sceneSerial == serial) return;
    ++shown;
    if (st.currentFrame == -1 && st.lastDrawnFrame >= FIGHT_TOTAL_FRAMES && !IsWindowVisible(st.windows[0]) &&
        !IsWindowVisible(st.windows[1]) && IsWindowEnabled(GetMainFrame())) {
      ++ended;
    }
  }
  int asked = 0, shown = 0, ended = 0;
};

class FrameBattle : public ShellTest {
 protected:
  void SetUp() override {
    ::setenv("TVWIN_BACKEND", "headless", 1);  // the display's sound mixes in memory
    ShellTest::SetUp();
    std::filesystem::create_directory_symlink(std::string(TVWIN_GAME_DIR) + "/rf", folder_.File("rf"));
    WNDCLASS existing;
    if (!GetClassInfo(nullptr, kMainClassName, &existing)) {
      ASSERT_EQ(RegisterMainClass(nullptr), 1);
    }
    WriteSettings({"[RN for Windows]", "MainPoint=0,0,1", "RnWinSize=800,600"});
    frame_ = CreateMainWindow(nullptr);
    ASSERT_NE(frame_, nullptr);
    ASSERT_TRUE(IsRealFightReady()) << "the frame starts the battle display on the data set";
    SetGameHost(&persons_);
    DefineActionWorldTypes();
  }
  void TearDown() override {
    SetGameHost(&host);
    EndActionWorld();
    if (GetMainFrame()) DestroyFrameWithoutSaving();
    MSG m;
    while (PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    ShellTest::TearDown();
  }

  // A tank of the person's beside one of the computer's, the display on or off; the person
  // attacks it.
  void Attack(bool display) {
    ResetActionWorld();
    Place(0, 10, 10);
    Place(200, 11, 10);
    u8* switches = GetOptionSwitches();
    switches[OPT_REALFIGHT] = display ? 1 : 0;
    switches[OPT_REALFIGHT_STATUS] = 0;
    switches[OPT_SOUND_EFFECT] = 1;
    person_.Click(10, 10);
    ASSERT_EQ(person_.Press(CMDBTN_ATTACK), 1);
    QueueGameDialogAnswers(1);  // the forecast: go on
    person_.Click(11, 10);
  }
  static void Place(u16 party, u16 x, u16 y) {
    PartyRecord& p = PlaceParty(party, T_TANK, x, y);
    p.fuel = 60;
    p.flags = 0;
  }

  HWND frame_ = nullptr;
  PersonsHost persons_;
  HeadlessPerson person_;
};

TEST_F(FrameBattle, APersonsAttackShowsItsSceneToTheEndAndLeavesTheTablesAsWithoutIt) {
  Attack(false);
  const std::vector<u8> quiet = SnapshotTables();
  EXPECT_EQ(persons_.asked, 0);
  Attack(true);
  EXPECT_EQ(persons_.asked, 1);
  EXPECT_EQ(persons_.shown, 1);
  EXPECT_EQ(persons_.ended, 1) << "the scene ran to its last frame and both windows went";
  EXPECT_TRUE(TablesMatch(quiet));
  EXPECT_LT(+GetPartyTable()[200].strength, 10) << "the attack hit";
  EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_IDLE);
  EXPECT_EQ(CheckPartyPlaces(), "");
  EXPECT_TRUE(IsWindow(frame_));
}

// A quit that comes while a scene plays: the desktop closed (the frame's close), or the quit
// without saving. The scene ends with the battle display, the attack finishes, and the loop ends
// with 0.
TEST_F(FrameBattle, AQuitDuringASceneEndsItTheAttackAndTheLoopWithZero) {
  struct Case {
    const char* name;
    void (*quit)();
    bool settingsWritten;
    bool frameLeft;
  };
  const Case cases[] = {
      {"desktop closed", [] { platform::DeliverClose(); }, true, false},
      {"quit without saving", [] { PostMessage(GetMainFrame(), UM_QUIT_NO_SAVE, 0, 0); }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!GetMainFrame()) {
      frame_ = CreateMainWindow(nullptr);
      ASSERT_NE(frame_, nullptr);
    }
    std::filesystem::remove(folder_.File("tvwin.ini"));
    static void (*quit)() = nullptr;
    static bool quitDuringScene = false;
    quit = c.quit;
    quitDuringScene = false;
    // A second into the scene, inside its wait.
    const UINT_PTR timer = SetTimer(nullptr, 0, 1000, [](HWND, UINT, UINT_PTR id, DWORD) {
      KillTimer(nullptr, id);
      quitDuringScene = IsWindowVisible(FightState().windows[1]) != 0;
      if (quitDuringScene) quit();
    });
    const int shown = persons_.shown, ended = persons_.ended;
    Attack(true);
    KillTimer(nullptr, timer);
    ASSERT_TRUE(quitDuringScene);
    EXPECT_EQ(persons_.shown, shown + 1);
    EXPECT_EQ(persons_.ended, ended) << "the scene did not run to its end";
    EXPECT_FALSE(IsRealFightReady());
    EXPECT_EQ(FindWindow(FIGHT_DEFENDER_CLASS, nullptr), nullptr);
    EXPECT_EQ(FindWindow(FIGHT_ATTACKER_CLASS, nullptr), nullptr);
    EXPECT_LT(+GetPartyTable()[200].strength, 10) << "the attack went on with its losses";
    EXPECT_EQ(CheckPartyPlaces(), "");
    EXPECT_EQ(RunMainLoop(), 0);
    EXPECT_EQ(std::filesystem::exists(folder_.File("tvwin.ini")), c.settingsWritten);
    EXPECT_EQ(IsWindow(frame_) != 0, c.frameLeft);
    if (GetMainFrame()) DestroyFrameWithoutSaving();
  }
}

}  // namespace
