// The frame's menu as the game stands: a table of states against the greyed, enabled and checked
// items and the texts of the zoom and end-phase items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/driver_flags.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "shell/main_frame.h"
#include "shell/menu_state.h"
#include "shell/window_table.h"
#include "shell_fixture.h"
#include "win/resource.h"

namespace {

// The tests set the game's flags, phase and nation by hand, run UpdateMenuState on a real menu
// loaded from the resources and read the items back as a string with one character per item.
// Nation 1 is a person and nation 2 a computer unless a test changes that. The menu remembers its
// state from one pass to the next, and several expectations rest on this, so the order of the
// passes inside a test matters. The flags and tool windows live outside the fixture, so TearDown
// puts them back for the next test.
class MenuState : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    menu_ = LoadMenu(nullptr, MAKEINTRESOURCE(182));
    ASSERT_NE(menu_, nullptr);
    GetNationRecord(1)->controller = NATION_CTRL_HUMAN;
    GetNationRecord(2)->controller = NATION_CTRL_COMPUTER;
  }
  void TearDown() override {
    DestroyMenu(menu_);
    SetOfflineGame(1);
    SetLocalNetPlayer(255, 255);
    SetThinkingFlag(0);
    SetGameOpen(0);
    SetSessionReady(0);
    for (int w = 0; w < WIN_COUNT; ++w) SetToolWindow(w, nullptr);
    ShellTest::TearDown();
  }

  // "+" enabled, "-" greyed, "*" enabled and checked, "?" no such item.
  std::string States(std::initializer_list<UINT> ids) const {
    std::string out;
    for (UINT id : ids) {
      const UINT state = GetMenuState(menu_, id, MF_BYCOMMAND);
      // The order of the checks matters. The value for a missing item has all its bits set, so it
      // would pass for greyed if it were not tested first. Greyed comes before checked, so an item
      // that is both reads "-".
      out += state == 0xFFFFFFFFu ? '?' : (state & MF_GRAYED) ? '-' : (state & MF_CHECKED) ? '*' : '+';
    }
    return out;
  }
  std::string Text(UINT id) const {
    // Zeroed first, so an item that yields no text reads as an empty string.
    char text[64] = {};
    GetMenuString(menu_, id, text, sizeof text, MF_BYCOMMAND);
    return text;
  }

  HMENU menu_ = nullptr;
};

struct State {
  // One row of the table. The three strings hold one character per item, in the order of the
  // numbers below: "++--+++" in the first means that 2003 and 2004 are greyed and the other five
  // enabled.
  const char* name;
  bool offline, open, ready, thinking;
  u16 nation, phase;
  // 2001 2002 2003 2004 2005 2020 2040 | 2010 2011 2012 40008 2014 40017 | 2030 2031 2022 2033
  const char* file;
  const char* play;
  const char* palettes;
};

TEST_F(MenuState, TheItemsFollowTheGameAsItStands) {
  HWND hq = Make(WS_POPUP, {0, 0, 10, 10});
  // The rows share one menu and run in this order. The network rows expect "+++" for 2005, 2020
  // and 2040 because the production row before them left these enabled; after the row where the
  // computer thinks they would read "---".
  for (State s : {
           State{"off-line, no game", true, false, false, false, 1, 5, "++--+++", "------", "----"},
           State{"off-line, the person's action phase", true, true, true, false, 1, 5, "+++++++", "++++++", "+*++"},
           State{"off-line, a game being set up", true, true, false, false, 1, 5, "++--+++", "------", "----"},
           State{"off-line, the computer thinks", true, true, true, true, 2, 5, "-------", "------", "----"},
           State{"off-line, another nation's turn", true, true, true, false, 2, 5, "-------", "++++++", "+*++"},
           State{"off-line, the person's turn start", true, true, true, false, 1, 1, "-------", "++++++", "+*++"},
           State{"off-line, the person's production", true, true, true, false, 1, 6, "+++++++", "++++++", "+*++"},
           // Network: the settings and help items keep the state the last off-line pass left.
           State{"network, this machine's nation", false, true, true, false, 1, 5, "----+++", "++++++", "+*++"},
           State{"network, another machine's nation", false, true, true, false, 2, 5, "----+++", "++++++", "+*--"},
       }) {
    SetOfflineGame(s.offline ? 1 : 0);
    SetLocalNetPlayer(0, 0);
    // Nation 1 is the person's in both modes, but a network game marks it with another controller.
    // Set in each row, so that a row does not inherit it from the one before.
    GetNationRecord(1)->controller = s.offline ? NATION_CTRL_HUMAN : NATION_CTRL_NETWORK;
    SetGameOpen(s.open ? GAME_OPEN_WORD : 0);
    SetSessionReady(s.ready ? 1 : 0);
    SetThinkingFlag(s.thinking ? 1 : 0);
    GetGameState()->nation = s.nation;
    GetGameState()->phase = s.phase;
    SetToolWindow(WIN_HQ, hq);
    UpdateMenuState(menu_);
    EXPECT_EQ(States({2001, 2002, 2003, 2004, 2005, 2020, 2040}), s.file) << s.name;
    EXPECT_EQ(States({2010, 2011, 2012, 40008, 2014, 40017}), s.play) << s.name;
    EXPECT_EQ(States({2030, 2031, 2022, 2033}), s.palettes) << s.name;
  }
}

TEST_F(MenuState, OffLineWithoutAGameTheSettingsAndHelpItemsKeepTheirLastState) {
  SetOfflineGame(1);
  SetGameOpen(GAME_OPEN_WORD);
  SetSessionReady(1);
  SetThinkingFlag(1);
  UpdateMenuState(menu_);
  // This must hold first, or the same string after the second pass would prove nothing. The
  // table's first row has no game either, yet finds 2005 and 2040 enabled, since its menu was
  // fresh.
  ASSERT_EQ(States({2005, 2040, 2043, 40009}), "----");
  SetGameOpen(0);
  SetThinkingFlag(0);
  UpdateMenuState(menu_);
  EXPECT_EQ(States({2005, 2040, 2043, 40009}), "----");
  EXPECT_EQ(States({2001, 2002, 2020, 2021}), "++++");
}

TEST_F(MenuState, ChecksFollowTheWindowsAndTheHexFrameWhileTheItemIsEnabled) {
  SetOfflineGame(1);
  SetGameOpen(GAME_OPEN_WORD);
  SetSessionReady(1);
  GetGameState()->nation = 1;
  GetGameState()->phase = 5;
  HWND weapon = Make(WS_CHILD, {0, 0, 1, 1}, Make(WS_POPUP, {0, 0, 5, 5}));
  SetToolWindow(WIN_WEAPON, weapon);
  GetOptionSwitches()[OPT_HEX_FRAME] = 1;
  UpdateMenuState(menu_);
  // 2020 is checked for the weapon window and 40008 for the hex frame; 2021 is enabled but has no
  // check.
  EXPECT_EQ(States({2020, 2021, 40008}), "*+*");
  SetThinkingFlag(1);
  UpdateMenuState(menu_);
  EXPECT_EQ(States({2020, 40008}), "--") << "a greyed item is never checked";
  // Put back here because this fixture's TearDown does not touch the option switches.
  GetOptionSwitches()[OPT_HEX_FRAME] = 0;
}

TEST_F(MenuState, TheZoomAndEndPhaseTextsFollowTheGameAndPhaseFiveKeepsTheLastOne) {
  SetOfflineGame(1);
  SetGameOpen(GAME_OPEN_WORD);
  SetSessionReady(1);
  GetGameState()->nation = 1;
  // Read before the first update, so it is the text from the menu resource.
  const std::string original = Text(2014);
  GetGameState()->phase = 5;
  UpdateMenuState(menu_);
  EXPECT_EQ(Text(2014), original);
  EXPECT_EQ(Text(2012), std::string("広域表示(&Z)")) << "zoomed in";
  GetGameState()->phase = 6;
  UpdateMenuState(menu_);
  EXPECT_EQ(Text(2014), std::string("ﾀｰﾝﾌｪｨｽﾞ終了(&E)\tCtrl+F1"));
  GetGameState()->phase = 5;
  UpdateMenuState(menu_);
  // Phase 5 again, but now with the text phase 6 left instead of the resource's: phase 5 writes no
  // text of its own.
  EXPECT_EQ(Text(2014), std::string("ﾀｰﾝﾌｪｨｽﾞ終了(&E)\tCtrl+F1"));
  GetGameState()->phase = 3;
  UpdateMenuState(menu_);
  EXPECT_EQ(Text(2014), std::string("行動ﾌｪｲｽﾞ終了(&E)\tCtrl+F1"));
}

}  // namespace
