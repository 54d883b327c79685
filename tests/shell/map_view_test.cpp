// The map view: scrolling by the bars, the arrow keys and the right-button drag, a size kept to
// whole hexes, the zoom, the coordinate pane, and the clicks of play reaching the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "fixtures/headless_person.h"
#include "graphics/map_view.h"
#include "graphics/view_geometry.h"
#include "map_windows_fixture.h"
#include "model/action_state.h"
#include "model/cell_view.h"
#include "model/command_availability.h"
#include "model/host.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "model/turn_network.h"
#include "net/net_sync.h"
#include "net/peer_busy.h"
#include "shell/command_window.h"
#include "shell/map_view.h"
#include "shell/map_view_state.h"
#include "shell/tool_window.h"
#include "shell/ui_windows.h"
#include "shell/wait_dialog.h"
#include "shell/window_table.h"
#include "win/automation.h"
#include "win/controls.h"

namespace {

// Each test starts from a fresh frame with the action world loaded and the view at the origin (0,
// 0). The ASSERT in SetUp keeps a test body from running without a world. The helpers read the
// global geometry and view state, so they need that open view.
class MapView : public MapWindowsTest {
 protected:
  void SetUp() override {
    MapWindowsTest::SetUp();
    ASSERT_EQ(StartActionWorld(), 1);
  }
  static MapViewGeometry& G() { return *GetViewGeometry(); }
  // Sends the frame the message a scroll bar would send: the code in the low word, the thumb
  // position in the high word and the bar's handle in lParam. The pump then runs what the scroll
  // has queued, so callers can check the geometry at once.
  static void Scroll(bool vertical, WORD code, int thumb = 0) {
    const ViewState& v = GetViewState();
    SendMessage(v.frame, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, thumb),
                reinterpret_cast<LPARAM>(vertical ? v.vbar : v.hbar));
    Pump();
  }
  // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
  static SIZE ClientSize(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    return SIZE{r.right, r.bottom};
  }
};

// Line and page codes both move two cells. An odd thumb position becomes the even cell on the side
// of the present origin: from 10, a thumb at 15 gives 14, while 7 gives 8 and 3 gives 4.
// SB_ENDSCROLL and SB_TOP leave the origin alone.
TEST_F(MapView, TheBarsMoveTwoCellsAndAThumbStopsOnTheEvenCellTowardTheStart) {
  struct Case {
    WORD code;
    int thumb, expected;
  } cases[] = {
      {SB_LINEDOWN, 0, 12}, {SB_LINEUP, 0, 8},        {SB_PAGEDOWN, 0, 12},    {SB_PAGEUP, 0, 8},
      {SB_THUMBPOSITION, 15, 14}, {SB_THUMBTRACK, 7, 8}, {SB_THUMBTRACK, 3, 4}, {SB_ENDSCROLL, 0, 10},
      {SB_TOP, 0, 10},
  };
  for (bool vertical : {false, true}) {
    for (const Case& c : cases) {
      // Every case starts again from 10, so the expected values do not depend on the case before.
      ScrollMapTo(10, 10);
      Scroll(vertical, c.code, c.thumb);
      EXPECT_EQ(vertical ? G().scrollRow : G().scrollColumn, c.expected) << c.code << " " << c.thumb;
      // The other axis must stay put, which catches a message applied to the wrong bar.
      EXPECT_EQ(vertical ? G().scrollColumn : G().scrollRow, 10);
      const ViewState& v = GetViewState();
      // The bar control holds its own position, which has to follow the origin after rounding.
      EXPECT_EQ(GetScrollPos(vertical ? v.vbar : v.hbar, SB_CTL), c.expected);
    }
  }
  // At both ends the origin is clamped: a step up from 0 stays at 0, and a request for 64, past
  // the last origin, stops at the maximum. That maximum must itself be even, or clamping would
  // break the even origin.
  ScrollMapTo(0, 0);
  Scroll(false, SB_LINEUP);
  EXPECT_EQ(G().scrollColumn, 0);
  ScrollMapTo(64, 64);
  EXPECT_EQ(G().scrollColumn, G().maxScrollColumn);
  EXPECT_EQ(G().scrollRow, G().maxScrollRow);
  Scroll(true, SB_LINEDOWN);
  EXPECT_EQ(G().scrollRow, G().maxScrollRow);
  EXPECT_EQ(G().maxScrollRow % 2, 0);
}

// From (10, 10), right gives column 12 and down gives row 12. Two lefts then take the column to 8,
// and one up takes the row back to 10.
TEST_F(MapView, TheArrowKeysMoveTheMapTwoCellsAPress) {
  ScrollMapTo(10, 10);
  platform::PressKeyAt(GetViewFrame(), VK_RIGHT);
  Pump();
  EXPECT_EQ(G().scrollColumn, 12);
  platform::PressKeys({VK_DOWN});
  Pump();
  EXPECT_EQ(G().scrollRow, 12);
  platform::PressKeys({VK_LEFT});
  platform::PressKeys({VK_LEFT});
  platform::PressKeys({VK_UP});
  Pump();
  EXPECT_EQ(G().scrollColumn, 8);
  EXPECT_EQ(G().scrollRow, 10);
}

// The map follows the hand, so the origin moves against the drag. From 300 to 268 is 32 pixels
// left and takes column 10 to 12; stopping at 269 is one pixel short and changes nothing.
TEST_F(MapView, ARightDragOfThirtyTwoPixelsScrollsTwoCellsTheOtherWay) {
  ScrollMapTo(10, 10);
  HWND map = GetMapChild();
  platform::Drag(map, POINT{300, 200}, POINT{268, 200}, VK_RBUTTON, 1);
  Pump();
  EXPECT_EQ(G().scrollColumn, 12) << "left movement scrolls right";
  platform::Drag(map, POINT{300, 200}, POINT{269, 200}, VK_RBUTTON, 1);
  Pump();
  EXPECT_EQ(G().scrollColumn, 12) << "31 pixels are not enough";
  platform::Drag(map, POINT{300, 200}, POINT{300, 232}, VK_RBUTTON, 1);
  Pump();
  EXPECT_EQ(G().scrollRow, 8) << "down movement scrolls up";
  // Each further 32 pixels of one drag scrolls again.
  platform::Drag(map, POINT{300, 300}, POINT{300, 236}, VK_RBUTTON, 2);
  // The drag from 300 to 236 is 64 pixels up, two steps of 32, so the row goes from 8 to 12.
  Pump();
  EXPECT_EQ(G().scrollRow, 12);
  // Releasing the button must end the drag and give up the mouse capture, or later mouse moves
  // would still go to the map.
  EXPECT_FALSE(GetViewState().dragging);
  EXPECT_EQ(GetCapture(), nullptr);
}

// The map child's width is half a cell plus a whole number of cell pairs: with 32-pixel cells, 16
// + 64k. Its height is a quarter cell plus pairs of row pitches. The odd sizes in the list check
// that the frame is trimmed to fit.
TEST_F(MapView, AResizeLeavesNoPartialHexAtTheRightOrBottomEdge) {
  for (int zoom : {1, 0}) {
    SetZoom(zoom);
    const int s = static_cast<int>(G().cellSize), rp = static_cast<int>(G().rowPitch);
    for (SIZE size : {SIZE{500, 400}, SIZE{641, 481}, SIZE{777, 555}, SIZE{900, 650}}) {
      MoveWindow(GetViewFrame(), 0, 0, size.cx, size.cy, TRUE);
      Pump();
      const SIZE map = ClientSize(GetMapChild()), frame = ClientSize(GetViewFrame());
      EXPECT_EQ((map.cx - s / 2) % (2 * s), 0) << zoom << ": " << size.cx << " gives " << map.cx;
      EXPECT_EQ((map.cy - s / 4) % (2 * rp), 0) << zoom << ": " << size.cy << " gives " << map.cy;
      // The frame's client area is exactly the map and the two bars, with no gap left after
      // trimming.
      EXPECT_EQ(frame.cx, map.cx + GetSystemMetrics(SM_CXVSCROLL));
      EXPECT_EQ(frame.cy, map.cy + GetSystemMetrics(SM_CYHSCROLL));
      // The division drops the extra half cell: a width of 16 + 64k gives 2k columns. The count is
      // therefore even, and so is 64 minus it, the largest origin.
      EXPECT_EQ(static_cast<int>(G().visibleColumns), map.cx / s);
      EXPECT_EQ(static_cast<int>(G().visibleRows), map.cy / rp);
      EXPECT_EQ(G().maxScrollColumn, 64 - G().visibleColumns);
      EXPECT_LE(G().scrollColumn, G().maxScrollColumn);
    }
  }
}

TEST_F(MapView, TheZoomKeepsTheOriginAndSwapsTheToolWindowsZoomButton) {
  ScrollMapTo(4, 6);
  HWND tool = GetToolWindow(WIN_TOOL);
  ClickControl(tool, TOOL_ZOOM_OUT);
  EXPECT_EQ(GetZoomMode(), 0);
  EXPECT_EQ(G().cellSize, 16u);
  // Halving the cell size fits more columns into the view and lowers the largest origin, so the
  // kept column may have to be clamped.
  EXPECT_EQ(G().scrollColumn, std::min<int>(4, G().maxScrollColumn));
  // Only the button leading to the other zoom is visible, so the two must swap with each change.
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(tool, TOOL_ZOOM_IN)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(tool, TOOL_ZOOM_OUT)));
  ClickControl(tool, TOOL_ZOOM_IN);
  EXPECT_EQ(GetZoomMode(), 1);
  EXPECT_EQ(G().cellSize, 32u);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(tool, TOOL_ZOOM_OUT)));
}

TEST_F(MapView, TheCoordinatePaneNamesTheCellUnderTheMouseAndDashesOffTheMap) {
  HWND map = GetMapChild();
  POINT p = CellPoint(5, 7);
  // CellPoint gives client coordinates, while the mouse is moved in screen coordinates.
  ClientToScreen(map, &p);
  platform::MoveMouseTo(p);
  Pump();
  EXPECT_EQ(CoordinateText(), "X:05 Y:07");
  // Above the upper-left edge of cell (0, 0): no cell of the map.
  POINT corner{1, 1};
  ClientToScreen(map, &corner);
  platform::MoveMouseTo(corner);
  Pump();
  EXPECT_EQ(CoordinateText(), "X:-- Y:--");
}

// The first click selects the party, the second walks it to a reachable cell, and a third on that
// same cell confirms the move. Only after the confirmation are the party's own position and its
// acted flag checked.
TEST_F(MapView, SelectWalkAndConfirmByClicks) {
  PlaceUnit(0, T_TANK, 5, 5);
  RedrawMap();
  ClickCell(5, 5);
  // This refers to the live state, so the later checks see what each click changed.
  const ActionState& a = *GetActionState();
  EXPECT_EQ(a.selectedParty, 0);
  EXPECT_EQ(a.moveState, MOVE_STATE_SELECTED);
  EXPECT_TRUE(GetCellViewRecord(7, 5)->flags & CELLVIEW_REACHABLE) << "its move area is drawn";
  HWND command = GetToolWindow(WIN_COMMAND);
  EXPECT_TRUE(IsWindowVisible(command));
  ClickCell(7, 5);
  EXPECT_EQ(a.moveState, MOVE_STATE_WALKED);
  EXPECT_EQ(GetMapCell(7, 5)->party, 0);
  // The command window stands beside the destination.
  RECT r;
  GetWindowRect(command, &r);
  const POINT beside = PlacePopupBesideHex(7, 5, r.right - r.left, r.bottom - r.top, 1);
  EXPECT_EQ(r.left, beside.x);
  EXPECT_EQ(r.top, beside.y);
  ClickCell(7, 5);
  EXPECT_EQ(a.moveState, MOVE_STATE_IDLE);
  // The unary plus yields a temporary value, so EXPECT_EQ does not bind a reference to the
  // record's field.
  EXPECT_EQ(+GetPartyTable()[0].x, 7);
  EXPECT_TRUE(GetPartyTable()[0].status & PARTYST_ACTED);
  EXPECT_FALSE(IsWindowVisible(command));
  EXPECT_EQ(CheckPartyPlaces(), "");
}

// In a network game a click while another machine is busy shows the waiting box and does nothing
// more; once nobody is busy the same click selects.
TEST_F(MapView, AClickWhileAnotherMachineIsBusyShowsTheWaitingBoxAndSelectsNothing) {
  PlaceUnit(0, T_TANK, 5, 5);
  RedrawMap();
  InstallNetSync();
  SetOfflineGame(0);
  SetLocalNetPlayer(0, 0);
  GetNationRecord(1)->controller = NATION_CTRL_NETWORK;
  // The last argument is the busy state: 1 here makes the other machine busy, and 0 below frees
  // it.
  OnPeerBusy(1, 0, 1);
  ClickCell(5, 5);
  HWND box = GetWaitOtherMachineDialog();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(IsWindowVisible(box));
  const ActionState& a = *GetActionState();
  EXPECT_EQ(a.moveState, MOVE_STATE_IDLE);
  OnPeerBusy(1, 0, 0);
  // The box is destroyed by hand, so the null check after the next click shows that the click
  // opened no new one.
  DestroyWindow(box);
  ClickCell(5, 5);
  EXPECT_EQ(GetWaitOtherMachineDialog(), nullptr);
  EXPECT_EQ(a.moveState, MOVE_STATE_SELECTED);
  // The network state is global and would carry over into the next test, so it is reset here.
  ResetPeerBusy();
  SetLocalNetPlayer(255, 255);
  SetOfflineGame(1);
  SetTurnNetwork(nullptr);
}

// Each right click in the action phase goes back one stage: from the waiting attack to the
// selected party, then from the selection to idle. The same click in the end phase must leave the
// selection as it was.
TEST_F(MapView, ARightClickInTheActionPhaseCancelsAWaitingCommandAndElseOnlyDrags) {
  PlaceUnit(0, T_TANK, 5, 5);
  // An enemy on the neighbouring cell gives the attack command a target.
  PlaceUnit(200, T_TANK, 6, 5);
  ClickCell(5, 5);
  ClickControl(GetToolWindow(WIN_COMMAND), CMDBTN_ATTACK);
  const ActionState& a = *GetActionState();
  ASSERT_EQ(a.actionMode, ACTION_MODE_ATTACK);
  // Away from the command window, which stands beside the selected hex.
  ClickCell(1, 1, VK_RBUTTON);
  EXPECT_EQ(a.actionMode, ACTION_MODE_MOVE);
  EXPECT_EQ(a.moveState, MOVE_STATE_SELECTED) << "one stage back";
  GetGameState()->phase = PHASE_END;
  ClickCell(1, 1, VK_RBUTTON);
  EXPECT_EQ(a.moveState, MOVE_STATE_SELECTED) << "only a drag";
  GetGameState()->phase = PHASE_ACTION;
  ClickCell(1, 1, VK_RBUTTON);
  EXPECT_EQ(a.moveState, MOVE_STATE_IDLE);
  EXPECT_EQ(CheckPartyPlaces(), "");
}

}  // namespace

namespace {

TEST_F(MapView, TheHostsMapCallsScrollBlinkAndRedrawTheView) {
  GameHost& host = GetGameHost();
  host.ScrollCellIntoView(50, 50);
  EXPECT_TRUE(IsCellInView(50, 50));
  host.ScrollToHexAndBlink(4, 60);
  EXPECT_TRUE(IsCellInView(4, 60));
  EXPECT_EQ(G().scrollColumn % 2, 0);
  // Pending painting must be finished before the buffer is copied, or it would show up as a
  // difference later.
  Pump();
  const BITMAPINFOHEADER& h = *GetBackBufferHeader();
  // Rows are padded to four bytes, at one byte a pixel: a width of 810 takes 812 bytes. The height
  // is negative in a top-down bitmap, hence the absolute value.
  const std::size_t bytes = static_cast<std::size_t>((h.biWidth + 3) & ~3) * std::abs(h.biHeight);
  const std::vector<BYTE> before(GetBackBufferPixels(), GetBackBufferPixels() + bytes);
  host.BlinkCell(6, 58);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), GetBackBufferPixels())) << "a blink puts back what it covered";
  // The cell is in the part of the map already scrolled into view, so the redraw has to change the
  // buffer.
  PlaceUnit(0, T_TANK, 6, 58);
  host.RedrawMap();
  Pump();
  EXPECT_FALSE(std::equal(before.begin(), before.end(), GetBackBufferPixels())) << "the tank is drawn";
  // These two calls have no expectation of their own; they only have to run through.
  host.RedrawCell(6, 58);
  host.CentreAndBlink(6, 58);
  Pump();
}

}  // namespace
