// The main frame: its creation from the settings, its commands and accelerators, the program's
// messages to it, and the two ends of its life.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "backend/backend.h"
#include "model/message_pump.h"
#include "model/messages.h"
#include "model/net_mode.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "net/net_notify.h"
#include "net/net_session_manager.h"
#include "shell/main_frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/shell_host.h"
#include "shell/window_table.h"
#include "shell_fixture.h"
#include "support/timed_popup.h"
#include "win/automation.h"
#include "win/mdi.h"
#include "win/resource.h"

namespace {

// Each test makes its own frame through Create and may leave it open or closed: TearDown destroys
// one that is still there. The message hooks belong to the thread, not to a frame, so they are set
// and cleared around every test.
class MainFrame : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    WNDCLASS existing;
    // The class outlives the test that registered it, and registering a name twice fails, so only
    // the first test of the process does it.
    if (!GetClassInfo(nullptr, kMainClassName, &existing)) {
      ASSERT_EQ(RegisterMainClass(nullptr), 1);
    }
    accelerators_ = LoadAccelerators(nullptr, MAKEINTRESOURCE(300));
    SetFrameAccelerators(accelerators_);
    SetMessageTranslator(TranslateFrameMessage);
  }
  void TearDown() override {
    if (GetMainFrame()) DestroyFrameWithoutSaving();
    // A closed frame has posted its quit message; left in the queue, it would end the next test's
    // message loop.
    DrainQuit();
    // The hooks are cleared before the table is destroyed, so no message is translated with a dead
    // handle.
    SetMessageTranslator(nullptr);
    SetFrameAccelerators(nullptr);
    DestroyAcceleratorTable(accelerators_);
    // A test may have switched to a network game; the next one expects to start off line.
    SetOfflineGame(1);
    ShellTest::TearDown();
  }

  HWND Create(const std::vector<std::string>& settings = {"[RN for Windows]", "MainPoint=10,20,1",
                                                            "RnWinSize=700,500"}) {
    // The settings are written first because the frame takes its place, size and show state from
    // them while it is created.
    WriteSettings(settings);
    HWND frame = CreateMainWindow(nullptr);
    EXPECT_NE(frame, nullptr);
    return frame;
  }
  // Runs the thread's messages through the frame's translation, as the main loop does.
  static void Pump() {
    while (PumpWaitingMessage() == PUMP_HANDLED) {
    }
  }
  // The filter takes the quit message alone and leaves other messages queued. The result tells
  // whether one was there, so a second call shows that the end was posted once.
  static bool DrainQuit() {
    MSG m;
    bool quit = false;
    while (PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) quit = true;
    return quit;
  }
  // Plays a chord: for Ctrl+S, Ctrl goes down, then S, then S comes up before Ctrl. Messages run
  // only after the whole chord is delivered.
  static void Keys(std::initializer_list<int> keys) {
    for (int k : keys) platform::DeliverKey(k, true);
    for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) platform::DeliverKey(*k, false);
    Pump();
  }
  // The commands that reached the frame.
  static std::vector<int> Commands(const std::vector<platform::TracedMessage>& trace) {
    std::vector<int> ids;
    for (const auto& t : trace) {
      if (t.window == GetMainFrame() && t.message == WM_COMMAND) ids.push_back(LOWORD(t.wParam));
    }
    return ids;
  }
  std::string Value(const std::string& key) const {
    for (const std::string& line : SettingsLines()) {
      // The match starts at the line's first character and includes the equals sign, so a longer
      // key with the same beginning is not taken. A key with nothing after the sign gives an empty
      // text, unlike an absent key.
      if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return "(missing)";
  }

  HACCEL accelerators_ = nullptr;
};

TEST_F(MainFrame, ItOpensWhereTheSettingsSayWithItsMenuBarAndAnEmptyClient) {
  HWND frame = Create();
  RECT r;
  GetWindowRect(frame, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right - r.left, 700);
  EXPECT_EQ(r.bottom - r.top, 500);
  EXPECT_TRUE(IsWindowVisible(frame));
  EXPECT_FALSE(IsZoomed(frame));
  EXPECT_EQ(platform::ReadWindowText(frame), "トルヴェイン");
  EXPECT_EQ(GetMenuItemCount(GetMenu(frame)), 7);
  EXPECT_EQ(GetToolWindow(WIN_MAIN), frame);
  ASSERT_NE(GetMdiClient(), nullptr);
  EXPECT_EQ(GetWindow(GetMdiClient(), GW_CHILD), nullptr);
  EXPECT_TRUE(IsOfflineGame());
  EXPECT_EQ(GetOptionSwitches()[OPT_SCROLL_WIDTH], 34) << "set at every start";
}

// Only the width of 99 is too small, yet the stored height of 500 is dropped with it. The second
// settings have no size line, and show state 3 still maximises.
TEST_F(MainFrame, AStoredSizeTooSmallGivesEightHundredBySixHundredAndShowThreeMaximises) {
  HWND frame = Create({"[RN for Windows]", "MainPoint=0,0,1", "RnWinSize=99,500"});
  RECT r;
  GetWindowRect(frame, &r);
  EXPECT_EQ(r.right - r.left, 800);
  EXPECT_EQ(r.bottom - r.top, 600);
  DestroyFrameWithoutSaving();
  EXPECT_TRUE(IsZoomed(Create({"[RN for Windows]", "MainPoint=0,0,3"})));
}

TEST_F(MainFrame, ClosingWithNoGameEndsItWithoutAQuestionAndWritesItsPlacement) {
  HWND frame = Create();
  // The frame is moved away from the stored 10,20 and 700 by 500, so the values read back can only
  // come from the window itself.
  MoveWindow(frame, 30, 40, 640, 480, TRUE);
  SendMessage(frame, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_TRUE(DrainQuit());
  EXPECT_EQ(Value("MainPoint"), "30,40,1");
  EXPECT_EQ(Value("RnWinSize"), "640,480");
  EXPECT_EQ(Value("CDROMDrive"), folder_.path() + "\\");
}

// The maximised window covers another rectangle than the stored one. Writing that rectangle would
// lose the size to go back to, so the normal placement must be written beside show state 3.
TEST_F(MainFrame, AMaximisedFrameRecordsShowThreeAndKeepsItsStoredRectangle) {
  HWND frame = Create({"[RN for Windows]", "MainPoint=10,20,3", "RnWinSize=700,500"});
  SendMessage(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(Value("MainPoint"), "10,20,3");
  EXPECT_EQ(Value("RnWinSize"), "700,500");
}

// The battle display's two scene windows, as it names their classes.
HWND MakeSceneWindow(const char* className) {
  WNDCLASS wc{};
  // The default procedure does nothing with a posted RFM_DESTROY, so both windows live on until
  // the test destroys them.
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = className;
  RegisterClass(&wc);
  return CreateWindow(className, className, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(MainFrame, QuittingWithoutSavingStillStopsTheBattleDisplayButWritesNoSettings) {
  HWND frame = Create();
  HWND scenes[] = {MakeSceneWindow("攻撃側"), MakeSceneWindow("防御側")};
  SendMessage(frame, UM_QUIT_NO_SAVE, 0, 0);
  int destroys = 0;
  MSG m;
  // The queue is read directly instead of pumped, since dispatching the messages would lose the
  // count. The comparison adds 1 for a message to either scene window and 0 for one to another
  // window.
  while (PeekMessage(&m, nullptr, RFM_DESTROY, RFM_DESTROY, PM_REMOVE)) {
    destroys += m.hwnd == scenes[0] || m.hwnd == scenes[1];
  }
  EXPECT_EQ(destroys, 2) << "both scene windows are told to go";
  EXPECT_TRUE(DrainQuit());
  DestroyFrameWithoutSaving();
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_FALSE(DrainQuit()) << "the end was posted once";
  // The lines must be exactly those Create wrote: a normal close would also have added a
  // CDROMDrive line.
  EXPECT_TRUE(SettingsLines() == std::vector<std::string>({"[RN for Windows]", "MainPoint=10,20,1",
                                                           "RnWinSize=700,500"}));
  for (HWND scene : scenes) {
    char name[16] = {};
    GetClassName(scene, name, sizeof name);
    DestroyWindow(scene);
    UnregisterClass(name, nullptr);  // the battle display registers them in the tests after this one
  }
}

TEST_F(MainFrame, ASettingsFailureAtCreationLeavesNoFrameAndWritesNothing) {
  WriteRegistry("");
  WriteSettings({"[RN for Windows]", "Kept=1"});
  EXPECT_EQ(CreateMainWindow(nullptr), nullptr);
  // A null result alone would not show that a half-made window was cleaned up, so the window is
  // also looked for by its class.
  EXPECT_EQ(platform::FindWindowByClass(kMainClassName), nullptr);
  EXPECT_FALSE(DrainQuit());
  EXPECT_TRUE(SettingsLines() == std::vector<std::string>({"[RN for Windows]", "Kept=1"}));
}

TEST_F(MainFrame, AnAcceleratorOfAGreyedItemDoesNothing) {
  HWND frame = Create();
  SetFocus(frame);
  // The messages left from creation and the focus change are run before tracing starts, so the
  // trace holds only what the keys cause.
  Pump();
  platform::TraceMessages(true);
  Keys({VK_CONTROL, 'S'});  // save: greyed without a game
  Keys({VK_CONTROL, 'F'});  // next unit: greyed without a game
  Keys({VK_CONTROL, 'N'});  // new game: enabled
  // One list checks both halves: a greyed item that sent its command would add an entry, and a
  // dead accelerator table would leave the list empty.
  EXPECT_EQ(Commands(platform::TakeMessageTrace()), std::vector<int>{2001});
  platform::TraceMessages(false);
}

TEST_F(MainFrame, TheChatAcceleratorIsIgnoredOffLine) {
  HWND frame = Create();
  SetFocus(frame);
  Pump();
  Keys({VK_CONTROL, VK_SHIFT, 'C'});
  EXPECT_EQ(GetToolWindowState(WIN_CHAT), 0);
  // The same keys are sent again with only the off-line flag changed, so the flag alone decides
  // the outcome.
  SetOfflineGame(0);
  Keys({VK_CONTROL, VK_SHIFT, 'C'});
  EXPECT_EQ(GetToolWindowState(WIN_CHAT), 1) << "in a network game it opens the chat";
}

TEST_F(MainFrame, TheGameOverMessagePostedTwiceClosesTheGameOnce) {
  HWND frame = Create();
  SetGameOpen(GAME_OPEN_WORD);
  SetSessionReady(1);
  SetGameKind(GAME_KIND_FILE);
  PostMessage(frame, UM_GAME_OVER, 0, 0);
  // Both messages are queued before either runs. The first closes the game, and the second must
  // find it closed: the single refresh of the tool windows shows that it did nothing.
  PostMessage(frame, UM_GAME_OVER, 0, 0);
  Pump();
  EXPECT_EQ(IsGameOpen(), 0);
  EXPECT_EQ(IsSessionReady(), 0);
  EXPECT_EQ(GetGameKind(), GAME_KIND_NONE);
  EXPECT_EQ(host.Lines("RefreshAllToolWindows").size(), 1u);
  EXPECT_TRUE(IsWindow(frame));
}

TEST_F(MainFrame, TheNetworkNotificationWithoutASessionIsIgnoredAndTheNetworkStartAnswersOne) {
  HWND frame = Create();
  EXPECT_EQ(SendMessage(frame, UM_NET_NOTIFY, 17, 0), 0);
  EXPECT_EQ(SendMessage(frame, UM_NET_GAME_STARTED, 0, 0), 1);
  EXPECT_EQ(SendMessage(frame, UM_CLOSE_GAME, 0, 0), 1);
}

TEST_F(MainFrame, WithAManagerButNoSessionANotificationIsIgnoredAndTheFrameRegistersAgainWhenAsked) {
  HWND frame = Create();
  // Owned by the test body, the manager is deleted before TearDown destroys the frame.
  std::unique_ptr<NetSessionManager> manager(NewNetSessionManager());
  ClearSlotNames();
  TvcSlotDataMessage table{};
  table.id = TVCMSG_SETSLOTDATA;
  table.state[1] = 1;
  // If the table were taken in, entry 1 would read "guest"; its staying empty is the proof that it
  // was ignored. SendMessage returns only after handling, so a table on the stack is enough.
  std::strcpy(table.name[1], "guest");
  EXPECT_EQ(SendMessage(frame, UM_NET_NOTIFY, TVCMSG_SETSLOTDATA, reinterpret_cast<LPARAM>(&table)), 0);
  EXPECT_EQ(SendMessage(frame, UM_NET_NOTIFY, TVCMSG_DISCCONECT, 0), 0);
  EXPECT_STREQ(GetSlotNameEntry(1), "");
  EXPECT_EQ(GetTimedMessageWindow(), nullptr) << "no departure notice";
  // The manager was made after the frame, so it knows no window until the frame is asked to
  // register.
  EXPECT_EQ(manager->GetNotifyWindow(), nullptr);
  SendMessage(frame, UM_NET_RETARGET, 0, 0);
  EXPECT_EQ(manager->GetNotifyWindow(), frame);
}

TEST_F(MainFrame, TheTurnAlertTimerTicksOnTheFrameUntilItIsKilled) {
  HWND frame = Create();
  platform::TraceMessages(true);
  ASSERT_EQ(GetShellHost().SetTurnAlertTimer(1), 1);
  platform::RunFor(1100);
  GetShellHost().SetTurnAlertTimer(0);
  // The second run comes after the timer is stopped: one still alive would tick again and raise
  // the count above the 2 of the first run.
  platform::RunFor(1100);
  int ticks = 0;
  for (const auto& t : platform::TakeMessageTrace()) ticks += t.window == frame && t.message == WM_TIMER;
  platform::TraceMessages(false);
  EXPECT_EQ(ticks, 2);
}

}  // namespace
