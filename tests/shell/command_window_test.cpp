// The command window's buttons drawn from their states and pressed into the rules, its cancel by
// the right button; the tool window's buttons, phase icon and the network's disabled buttons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "fixtures/dialog_answers.h"
#include "fixtures/headless_person.h"
#include "fixtures/world.h"
#include "graphics/dib.h"
#include "map_windows_fixture.h"
#include "model/action_state.h"
#include "model/cell_view.h"
#include "model/command_availability.h"
#include "model/commands.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "shell/command_window.h"
#include "shell/main_frame.h"
#include "shell/map_view.h"
#include "shell/tool_window.h"
#include "shell/window_table.h"
#include "win/automation.h"
#include "win/controls.h"
#include "win/resource.h"

namespace {

// Drives the command and tool windows with real clicks and checks the model behind them, and for
// the button pictures the desktop's pixels. Tests place parties on a small world, click map cells
// and buttons in the order a person would, then compare the action state, the map cells and the
// enabled buttons. A move runs from idle to selected to walked, with an attack or another command
// on top, and cancelling goes back along the same path. In these scenes party 0 belongs to the
// person and party 200 to the enemy.
class CommandWindow : public MapWindowsTest {
 protected:
  void SetUp() override {
    MapWindowsTest::SetUp();
    ASSERT_EQ(StartActionWorld(), 1);
    command = GetToolWindow(WIN_COMMAND);
    ASSERT_NE(command, nullptr);
  }
  // The button's pixels on the desktop against a row of the button sheet (0 normal, 1 pressed,
  // 2 disabled): the number of pixels that differ.
  int Differs(int index, int row) {
    const CommandButton& b = GetCommandButtons()[index];
    PackedDibPtr sheet(LoadDibResource(MAKEINTRESOURCE(COMMAND_BUTTON_SHEET)));
    EXPECT_NE(sheet, nullptr);
    // A value other than 0, so a missing sheet cannot pass for a matching button.
    if (!sheet) return -1;
    // Bitmap rows are padded to 4 bytes: a width of 130 takes 132. The height may be negative in
    // the header, hence abs.
    const int stride = (sheet->biWidth + 3) & ~3, height = std::abs(sheet->biHeight);
    // The rectangle is relative to the window, while DesktopPixel wants screen positions.
    POINT origin{b.rect.left, b.rect.top};
    ClientToScreen(command, &origin);
    int differs = 0;
    for (int y = 0; y < COMMAND_BUTTON_SIZE; ++y) {
      for (int x = 0; x < COMMAND_BUTTON_SIZE; ++x) {
        const int sx = b.column * COMMAND_BUTTON_SIZE + x, sy = row * COMMAND_BUTTON_SIZE + y;
        // The rows lie bottom up, so sheet row 0 is the last one in memory. The byte is an index
        // into the colour table, not a colour.
        const BYTE index8 = DibPixels(sheet.get())[(height - 1 - sy) * stride + sx];
        const RGBQUAD c = DibColours(sheet.get())[index8];
        differs += platform::DesktopPixel(origin.x + x, origin.y + y) != RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
      }
    }
    return differs;
  }
  static u16 State(u16 id) { return GetCommandButtonState(id); }
  HWND command = nullptr;
};

// The tank beside an enemy makes attack enabled and capture disabled, so both looks are compared
// in one pass. The pressed row is not covered here.
TEST_F(CommandWindow, EachButtonIsDrawnFromTheRowOfItsState) {
  PlaceUnit(0, T_TANK, 5, 5);
  PlaceUnit(200, T_TANK, 6, 5);
  ClickCell(5, 5);
  ASSERT_TRUE(IsWindowVisible(command));
  ASSERT_EQ(State(CMDBTN_ATTACK), 1);
  ASSERT_EQ(State(CMDBTN_CAPTURE), 0);
  for (int i = 0; i < CMDBTN_COUNT; ++i) {
    const int row = State(GetCommandButtons()[i].id) ? 0 : 2;
    EXPECT_EQ(Differs(i, row), 0) << GetCommandButtons()[i].tooltip;
  }
}

// The second case is the telling one: on the cell of an own helicopter only loading is offered,
// although an enemy stands next to it and the town is hostile.
TEST_F(CommandWindow, TheStatesFollowWhereThePartyStandsAndWhatItMayBoard) {
  struct Case {
    const char* what;
    u16 attack, capture, load, stow;
  };
  const Case cases[] = {
      {"beside an enemy in the open", 1, 0, 0, 0},
      {"onto an own helicopter on an enemy town beside an enemy", 0, 0, 1, 0},
      {"onto an enemy town", 0, 1, 0, 0},
  };
  for (int c = 0; c < 3; ++c) {
    ResetActionWorld();
    // Cleared again after each reset, so that no victory or defeat condition plays a part in the
    // scene.
    for (u16 n = 1; n <= NATION_COUNT; ++n) GetNationRecord(n)->victory = GetNationRecord(n)->defeat = 0;
    PlaceUnit(399, T_TANK, 62, 60);
    PlaceUnit(0, T_TANK, 5, 5);
    if (c == 0) PlaceUnit(200, T_TANK, 6, 5);
    if (c > 0) PlaceSite(0, SITETYPE_SMALL_CITY, 2, 7, 5).capturePoints = 5;
    if (c == 1) {
      PlaceUnit(1, T_HELI, 7, 5);
      PlaceUnit(200, T_TANK, 8, 5);
    }
    ClickCell(5, 5);
    if (c != 0) ClickCell(7, 5);
    // In the first case the tank acts from its own cell and is only selected; in the others the
    // second click has walked it to 7,5.
    ASSERT_EQ(GetActionState()->moveState, c == 0 ? MOVE_STATE_SELECTED : MOVE_STATE_WALKED) << cases[c].what;
    EXPECT_EQ(State(CMDBTN_ATTACK), cases[c].attack) << cases[c].what;
    EXPECT_EQ(State(CMDBTN_CAPTURE), cases[c].capture) << cases[c].what;
    EXPECT_EQ(State(CMDBTN_LOAD), cases[c].load) << cases[c].what;
    EXPECT_EQ(State(CMDBTN_STOW), cases[c].stow) << cases[c].what;
    EXPECT_EQ(State(CMDBTN_CANCEL), 1) << cases[c].what;
    // A walked party needs two cancels to become idle, back to its start cell and then out of the
    // selection; a selected one needs a single cancel.
    ClickControl(command, CMDBTN_CANCEL);
    if (c != 0) ClickControl(command, CMDBTN_CANCEL);
    EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_IDLE) << cases[c].what;
    EXPECT_EQ(CheckPartyPlaces(), "") << cases[c].what;
  }
}

// Capture is disabled because 7,5 has no site to take, and pressing it must change neither the
// stage nor the mode.
TEST_F(CommandWindow, ADisabledButtonPressDoesNothing) {
  PlaceUnit(0, T_TANK, 5, 5);
  ClickCell(5, 5);
  ClickCell(7, 5);
  ASSERT_EQ(State(CMDBTN_CAPTURE), 0);
  // Copied by value; a reference would change along with the state and the comparison would prove
  // nothing.
  const ActionState before = *GetActionState();
  ClickControl(command, CMDBTN_CAPTURE);
  EXPECT_EQ(GetActionState()->moveState, before.moveState);
  EXPECT_EQ(GetActionState()->actionMode, before.actionMode);
  EXPECT_TRUE(IsWindowVisible(command));
}

// The first right click leaves the attack but keeps the tank at 7,5, the second puts it back on
// 5,5 still selected. A third stage, giving up the selection, is not pressed here.
TEST_F(CommandWindow, TheRightButtonCancelsLikeTheCancelButtonOneStageAtATime) {
  PlaceUnit(0, T_TANK, 5, 5);
  PlaceUnit(200, T_TANK, 8, 5);
  ClickCell(5, 5);
  ClickCell(7, 5);
  ClickControl(command, CMDBTN_ATTACK);
  // A reference on purpose, so the later checks see the state after each click.
  const ActionState& a = *GetActionState();
  ASSERT_EQ(a.actionMode, ACTION_MODE_ATTACK);
  platform::Click(command, 2, 2, VK_RBUTTON);
  Pump();
  EXPECT_EQ(a.actionMode, ACTION_MODE_MOVE);
  EXPECT_EQ(a.moveState, MOVE_STATE_WALKED);
  platform::Click(command, 2, 2, VK_RBUTTON);
  Pump();
  EXPECT_EQ(a.moveState, MOVE_STATE_SELECTED);
  EXPECT_EQ(GetMapCell(5, 5)->party, 0) << "back on its start cell";
  EXPECT_EQ(GetMapCell(7, 5)->party, NO_INDEX);
  EXPECT_TRUE(GetCellViewRecord(7, 5)->flags & CELLVIEW_REACHABLE) << "with its move area shown";
  EXPECT_TRUE(IsWindowVisible(command));
  EXPECT_EQ(CheckPartyPlaces(), "");
}

// Unlike the right button, one call undoes everything: the attack mode, the walk and the
// selection.
TEST_F(CommandWindow, CancellingTheCommandModeStepsBackToNoSelection) {
  PlaceUnit(0, T_TANK, 5, 5);
  PlaceUnit(200, T_TANK, 8, 5);
  ClickCell(5, 5);
  ClickCell(7, 5);
  ClickControl(command, CMDBTN_ATTACK);
  ASSERT_EQ(GetActionState()->actionMode, ACTION_MODE_ATTACK);
  CancelCommandMode();
  Pump();
  EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_IDLE);
  EXPECT_EQ(GetMapCell(5, 5)->party, 0);
  EXPECT_FALSE(IsWindowVisible(command));
  EXPECT_EQ(CheckPartyPlaces(), "");
}

TEST_F(CommandWindow, AnAttackByClicksReachesTheRulesAndEndsTheMove) {
  PlaceUnit(0, T_TANK, 5, 5);
  PlaceUnit(200, T_TANK, 6, 5);
  ClickCell(5, 5);
  ClickControl(command, CMDBTN_ATTACK);
  EXPECT_TRUE(GetCellViewRecord(6, 5)->flags & CELLVIEW_CANDIDATE) << "the target is marked";
  // Queued before the click, because the attack and its dialogs run inside it.
  QueueGameDialogAnswers(2);  // the weapon, if asked, and the forecast: go on
  ClickCell(6, 5);
  EXPECT_EQ(GetActionState()->moveState, MOVE_STATE_IDLE);
  // The acted mark shows that the attack was carried out; the idle state alone would also follow a
  // cancel.
  EXPECT_TRUE(GetPartyTable()[0].status & PARTYST_ACTED);
  EXPECT_FALSE(IsWindowVisible(command));
  EXPECT_EQ(CheckPartyPlaces(), "");
}

// Ending the phase while a party is still selected, walked or waiting for the target of 収容 (the
// command window hidden, so the tool window's button works again) leaves no party moving and every
// party in one place, as the computer's next order, which starts from an idle state, finds them.
TEST_F(CommandWindow, EndingThePhaseCallsOffWhatThePersonLeftUnfinished) {
  // The steps are clicks in order. Only the accommodate step hides the command window, which is
  // why that case alone can use the tool window's button.
  enum Step { kSelect, kWalkAway, kAccommodate, kCallBack, kWalkOntoCarrier };
  const struct Case {
    const char* what;
    std::vector<Step> steps;
    u16 party;
    bool byTool;  // the tool window's button, else the menu's end-phase command
  } cases[] = {
      {"a tank selected", {kSelect}, 3, false},
      {"a tank walked onto a helicopter in the open", {kSelect, kWalkOntoCarrier}, 3, false},
      {"a helicopter out of its town, walked", {kSelect, kWalkAway}, 1, false},
      {"a helicopter out of its town, waiting to take a civilian aboard", {kSelect, kWalkAway, kAccommodate}, 1, true},
      {"a helicopter called back to its town after 収容", {kSelect, kWalkAway, kAccommodate, kCallBack}, 1, false},
  };
  // Type 22 becomes a kind of civilians on foot, so that the helicopter has somebody to take
  // aboard.
  WeaponRecord& civilians = DefineType(22, DOMAIN_GROUND, MOVETYPE_INFANTRY);
  civilians.category = CATEGORY_CIVILIANS;
  civilians.carrierKinds = 0x40;
  for (const Case& c : cases) {
    ResetActionWorld();
    for (u16 n = 1; n <= NATION_COUNT; ++n) GetNationRecord(n)->victory = GetNationRecord(n)->defeat = 0;
    // A far tank for each nation, well away from the cells that are clicked.
    PlaceUnit(PARTIES_PER_NATION - 1, T_TANK, 62, 62);
    PlaceUnit(2 * PARTIES_PER_NATION - 1, T_TANK, 62, 60);
    const bool stowed = c.party == 1;
    PlaceSite(0, SITETYPE_SMALL_CITY, 1, 5, 5);
    PlaceUnit(1, T_HELI, stowed ? 5 : 4, 5);
    // A stowed party is recorded in three places that must agree: it is off the map cell, has the
    // stowed status and stands in the site's stock. PlaceUnit has put it on the cell, so that is
    // taken back.
    if (stowed) {
      GetMapCell(5, 5)->party = NO_INDEX;
      GetPartyTable()[1].status = PARTYST_STOWED;
      GetSiteTable()[0].stock[0] = 1;
    }
    PlaceUnit(2, 22, 8, 5).transportMark = 1;
    PlaceUnit(3, T_TANK, 3, 5);
    const PartyRecord& p = GetPartyTable()[c.party];
    // The start cell is copied now, since p refers to the live record and changes as the party
    // walks.
    const u16 x = p.x, y = p.y;
    const ActionState& a = *GetActionState();
    for (Step step : c.steps) {
      // A second apart, so that two clicks in a row are not taken for a double click.
      platform::AdvanceClock(1000);
      switch (step) {
        case kSelect: ClickCell(x, y); break;
        case kWalkAway: ClickCell(7, 5); break;
        case kAccommodate:
          ASSERT_EQ(State(CMDBTN_ACCOMMODATE), 1) << c.what;
          ClickControl(command, CMDBTN_ACCOMMODATE);
          break;
        case kCallBack:
          // Two cancels in turn: the right click ends the waiting command, then the button takes
          // the helicopter back to its town, where it is still selected.
          ClickCell(9, 9, VK_RBUTTON);  // the map's right button cancels the waiting command
          platform::AdvanceClock(1000);
          ClickControl(command, CMDBTN_CANCEL);
          break;
        case kWalkOntoCarrier: ClickCell(4, 5); break;
      }
      Pump();
    }
    // Something must still be unfinished here, or ending the phase would have nothing to call off.
    ASSERT_NE(a.moveState, MOVE_STATE_IDLE) << c.what;
    HWND endPhase = GetDlgItem(GetToolWindow(WIN_TOOL), TOOL_END_PHASE);
    // The end-phase button and the command window exclude each other, so the menu command is sent
    // where the button is disabled.
    ASSERT_EQ(IsWindowEnabled(endPhase) != 0, IsWindowVisible(command) == 0) << c.what;
    if (c.byTool) {
      ClickControl(GetToolWindow(WIN_TOOL), TOOL_END_PHASE);
    } else {
      SendMessage(GetMainFrame(), WM_COMMAND, 2014, 0);
    }
    Pump();
    EXPECT_EQ(GetGameState()->phase, PHASE_END) << c.what;
    EXPECT_EQ(a.moveState, MOVE_STATE_IDLE) << c.what;
    EXPECT_EQ(p.status & PARTYST_MOVING, 0) << c.what;
    // Both coordinates in one number, so a failure shows the whole cell: 5,5 is 505.
    EXPECT_EQ(p.x * 100 + p.y, x * 100 + y) << c.what;
    ResetActionState(0);  // as the computer's next order begins
    EXPECT_EQ(CheckPartyPlaces(), "") << c.what;
    // The helicopter is back where it began: on 4,5 in the open, or in the town's stock with 5,5
    // empty. The tank that walked onto it must not have taken its cell.
    EXPECT_EQ(GetMapCell(4, 5)->party, stowed ? NO_INDEX : 1) << c.what;
    EXPECT_EQ(GetMapCell(5, 5)->party, NO_INDEX) << c.what;
    EXPECT_EQ(GetSiteTable()[0].stock[0], stowed ? 1 : NO_INDEX) << c.what;
  }
}

// Starts each test in the same action world with the tool window open, as the command window's
// tests do.
class ToolWindow : public MapWindowsTest {
 protected:
  void SetUp() override {
    MapWindowsTest::SetUp();
    ASSERT_EQ(StartActionWorld(), 1);
    tool = GetToolWindow(WIN_TOOL);
    ASSERT_NE(tool, nullptr);
  }
  HWND tool = nullptr;
};

// The first turn changes the row for some phases only: supply goes from 2 to 3 and the turn's
// start from 0 to 3, while the end phase stays at 4. Without production the end phase shows row 3.
TEST(PhaseIcon, TheRowFollowsThePhaseAndTheFirstTurn) {
  struct Case {
    u16 phase, turn, production;
    int row;
  } cases[] = {
      {PHASE_TURNSTART, 2, 1, 0}, {PHASE_OVER, 2, 1, 0},   {PHASE_MISSILE, 2, 1, 5}, {PHASE_END, 2, 1, 4},
      {PHASE_END, 2, 0, 3},       {PHASE_IDLE, 2, 1, 3},   {PHASE_ACTION, 2, 1, 3},  {PHASE_SUPPLY, 2, 1, 2},
      {PHASE_REPLENISH, 2, 1, 3}, {PHASE_SUPPLY, 1, 1, 3}, {PHASE_TURNSTART, 1, 1, 3}, {PHASE_END, 1, 1, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(PhaseIconRow(c.phase, c.turn, c.production), c.row) << c.phase << "/" << c.turn;
}

// The HQ map is open at first, so one click closes it and the next opens it again. Ending the
// phase leaves the nation in turn unchanged.
TEST_F(ToolWindow, ItsButtonsForwardToTheFrameAndTheEndPhaseButtonEndsThePhase) {
  ClickControl(tool, TOOL_HQ);
  EXPECT_EQ(GetToolWindow(WIN_HQ), nullptr) << "the HQ map toggled away";
  platform::AdvanceClock(1000);  // two clicks, not a double click
  ClickControl(tool, TOOL_HQ);
  EXPECT_NE(GetToolWindow(WIN_HQ), nullptr);
  ASSERT_EQ(GetGameState()->phase, PHASE_ACTION);
  ClickControl(tool, TOOL_END_PHASE);
  EXPECT_EQ(GetGameState()->phase, PHASE_END);
  EXPECT_EQ(GetGameState()->nation, 1);
}

// The clock is not moved between the clicks, so they form a double click and the button reports
// that as well. Acting on the extra notice would toggle three times and leave the HQ map closed.
TEST_F(ToolWindow, EachClickOfADoubleClickActsOnce) {
  ASSERT_NE(GetToolWindow(WIN_HQ), nullptr);
  HWND button = GetDlgItem(tool, TOOL_HQ);
  RECT r;
  GetClientRect(button, &r);
  platform::TraceMessages(true);
  platform::Click(button, r.right / 2, r.bottom / 2);
  platform::Click(button, r.right / 2, r.bottom / 2);  // its second press also tells of the double click
  Pump();
  bool doubled = false;
  // Makes sure the double-click notice really arrived; without it the last check would hold for
  // two plain clicks.
  for (const platform::TracedMessage& t : platform::TakeMessageTrace()) {
    doubled |= t.window == tool && t.message == WM_COMMAND && t.wParam == MAKEWPARAM(TOOL_HQ, BN_DOUBLECLICKED);
  }
  platform::TraceMessages(false);
  ASSERT_TRUE(doubled) << "the two clicks made a double click";
  EXPECT_NE(GetToolWindow(WIN_HQ), nullptr) << "closed and opened again, not a third time";
}

// The person plays nation 1 over the network while nation 2 is in turn. Each button in the table
// is checked, so a new one must either be disabled here or join the three exceptions.
TEST_F(ToolWindow, OnAnotherMachinesTurnOnlyTheHqWeaponAndTerrainButtonsWork) {
  SetOfflineGame(0);
  SetLocalNetPlayer(1, 0);
  GetNationRecord(1)->controller = NATION_CTRL_NETWORK + 1;
  GetGameState()->nation = 2;
  // The nation is written straight into the game state, so the windows have to be told before
  // their buttons are read.
  NotifyNationChanged();
  for (int i = 0; i < GetToolButtonCount(); ++i) {
    const u16 id = GetToolButtons()[i].id;
    const bool works = id == TOOL_HQ || id == TOOL_WEAPON || id == TOOL_TERRAIN;
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(tool, id)) != 0, works) << id;
  }
  // Back in the person's own turn the end-phase button works again, so the disabling is not
  // permanent.
  GetGameState()->nation = 1;
  NotifyNationChanged();
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(tool, TOOL_END_PHASE)));
  // The network settings are global and are put back for the tests that follow.
  SetLocalNetPlayer(255, 255);
  SetOfflineGame(1);
}

}  // namespace
