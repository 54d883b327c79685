// The tool-window manager: docking of the palettes, placements kept on the screen, the palettes
// around modal dialogs, the broadcast orders; and the status pane class.
#include <gtest/gtest.h>

#include <algorithm>

#include "map_windows_fixture.h"
#include "model/messages.h"
#include "model/settings_record.h"
#include "shell/docking.h"
#include "shell/map_view.h"
#include "shell/map_view_state.h"
#include "shell/status_bar.h"
#include "shell/tool_window.h"
#include "shell/window_table.h"
#include "win/automation.h"

namespace {

// A RECT holds edges, not sizes, and its right and bottom lie just outside: At(300, 200, 100, 100)
// is {300, 200, 400, 300}.
RECT At(int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; }

// A 100 x 50 window moved near the edges of another at (300, 200)-(400, 300).
TEST(Docking, EachSideSnapsWithinNineteenPixelsAndNotAtTwenty) {
  const RECT other = At(300, 200, 100, 100);
  struct Case {
    // The distance counts both ways. A left of 181 puts the right edge at 281, 19 short of 300,
    // and snaps; 180 leaves 20 and does not; 219 puts it at 319, 19 past the edge and overlapping,
    // and still snaps.
    RECT own;
    int side;
  } cases[] = {
      {At(300 - 100 - 19, 220, 100, 50), SNAP_LEFT_OF}, {At(300 - 100 - 20, 220, 100, 50), SNAP_NONE},
      {At(300 - 100 + 19, 220, 100, 50), SNAP_LEFT_OF}, {At(320, 200 - 50 - 19, 100, 50), SNAP_ABOVE},
      {At(320, 200 - 50 - 20, 100, 50), SNAP_NONE},     {At(400 + 19, 220, 100, 50), SNAP_RIGHT_OF},
      {At(400 + 20, 220, 100, 50), SNAP_NONE},          {At(320, 300 + 19, 100, 50), SNAP_BELOW},
      {At(320, 300 + 20, 100, 50), SNAP_NONE},
      // Near an edge but beside the other window: the spans do not meet.
      {At(181, 400, 100, 50), SNAP_NONE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SnapSide(c.own, other), c.side) << c.own.left << "," << c.own.top;
  }
}

TEST(Docking, TheSnappedPlaceTouchesTheEdgeAndAlignsAsTheSettingsSay) {
  // With own at (185, 230) the right edge is 285, so x becomes 300 - 100 = 200. Alignment 0 lines
  // up the tops (y 200), 1 the bottoms (300 - 50 = 250), and 2 leaves y at 230.
  const RECT other = At(300, 200, 100, 100);
  struct Case {
    RECT own;
    int side, alignment;
    POINT expected;
  } cases[] = {
      {At(185, 230, 100, 50), SNAP_LEFT_OF, 0, {200, 200}},  {At(185, 230, 100, 50), SNAP_LEFT_OF, 1, {200, 250}},
      {At(185, 230, 100, 50), SNAP_LEFT_OF, 2, {200, 230}},  {At(410, 230, 100, 50), SNAP_RIGHT_OF, 0, {400, 200}},
      {At(410, 230, 100, 50), SNAP_RIGHT_OF, 1, {400, 250}}, {At(410, 230, 100, 50), SNAP_RIGHT_OF, 2, {400, 230}},
      // Above and below keep the column whatever the alignment.
      {At(330, 140, 100, 50), SNAP_ABOVE, 0, {330, 150}},    {At(330, 310, 100, 50), SNAP_BELOW, 1, {330, 300}},
  };
  for (const Case& c : cases) {
    // The list of palettes holds only the other window itself, so nothing stands in the way and
    // the plain snapped place comes back.
    const POINT p = SnapPosition(c.own, other, c.side, c.alignment, 1, &other, 1);
    EXPECT_EQ(p.x, c.expected.x) << c.side << "/" << c.alignment;
    EXPECT_EQ(p.y, c.expected.y) << c.side << "/" << c.alignment;
  }
}

TEST(Docking, APaletteInTheWayOfTheTopsIsStackedUnder) {
  const RECT other = At(300, 200, 100, 100);
  // A palette left of the other one covers the column between the two tops.
  const RECT palettes[] = {other, At(190, 180, 110, 40)};
  // Plain snapping with aligned tops would give (200, 200). The second palette covers (190,
  // 180)-(300, 220) and would be overlapped there, so y drops to its bottom edge, 220.
  const POINT p = SnapPosition(At(185, 240, 100, 50), other, SNAP_LEFT_OF, 0, 1, palettes, 2);
  EXPECT_EQ(p.x, 200);
  EXPECT_EQ(p.y, 220);
}

// Each test calls Open itself rather than having it in SetUp, because the settings lines must be
// given before the frame is created.
class ToolWindows : public MapWindowsTest {
 protected:
  // The order matters: the frame reads the settings, the game opens the palettes, and only then
  // are there handles to fetch. The ASSERT macros return without a value, so this has to stay a
  // void function.
  void Open(std::vector<std::string> settings = {}) {
    ASSERT_NE(OpenFrame(std::move(settings)), nullptr);
    ASSERT_EQ(StartGame("QTV2002_1-1"), 1);
    tool = GetToolWindow(WIN_TOOL);
    hq = GetToolWindow(WIN_HQ);
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(hq, nullptr);
  }
  // The whole window in screen coordinates, caption and border included. MoveTo takes the same
  // coordinates, so results of one can be used to work out arguments of the other.
  static RECT Rect(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return r;
  }
  // The flags make the zero size and the null window order ignored, so only the position changes.
  // Pump handles the waiting messages before the test reads the rectangle again.
  static void MoveTo(HWND w, int x, int y) {
    SetWindowPos(w, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
  }
  HWND tool = nullptr, hq = nullptr;
};

TEST_F(ToolWindows, AGameOpensTheToolWindowTheHqMapAndAHiddenCommandWindow) {
  Open();
  EXPECT_TRUE(IsWindowVisible(tool));
  EXPECT_TRUE(IsWindowVisible(hq));
  EXPECT_EQ(platform::ReadWindowText(tool), "ツール");
  EXPECT_EQ(platform::ReadWindowText(hq), "HQマップ");
  // The command window must exist although it is hidden, so the handle is checked apart from the
  // visibility.
  HWND command = GetToolWindow(WIN_COMMAND);
  ASSERT_NE(command, nullptr);
  EXPECT_FALSE(IsWindowVisible(command));
  // Sizes are compared on the client area, since the outer size also depends on the system's
  // caption and border.
  RECT c;
  GetClientRect(tool, &c);
  EXPECT_EQ(c.right, TOOL_CLIENT_WIDTH);
  EXPECT_EQ(c.bottom, TOOL_CLIENT_HEIGHT);
  GetClientRect(command, &c);
  EXPECT_EQ(c.right, 60);
  EXPECT_EQ(c.bottom, 150);
}

TEST_F(ToolWindows, APaletteMovedNineteenPixelsFromAnotherJumpsToTouchItAndTwentyStay) {
  Open();
  const RECT t = Rect(tool);
  // The width is needed to place the right edge: a left of t.left - hqWidth - 19 puts that edge
  // exactly 19 pixels from the tool window.
  const int hqWidth = Rect(hq).right - Rect(hq).left;
  MoveTo(hq, t.left - hqWidth - 19, t.top + 30);
  EXPECT_EQ(Rect(hq).right, t.left) << "touches the tool window";
  EXPECT_EQ(Rect(hq).top, t.top) << "tops aligned";
  // One pixel further away, both coordinates must stay as asked, the 30 pixels of vertical offset
  // included.
  MoveTo(hq, t.left - hqWidth - 20, t.top + 30);
  EXPECT_EQ(Rect(hq).right, t.left - 20);
  EXPECT_EQ(Rect(hq).top, t.top + 30);
  // The snap's own move is not snapped again: the next move snaps as the first did.
  MoveTo(hq, t.left - hqWidth - 5, t.top + 40);
  EXPECT_EQ(Rect(hq).right, t.left);
}

TEST_F(ToolWindows, WithDockingOffNothingSnaps) {
  Open({"[RN for Windows]", "MainPoint=0,0,1", "RnWinSize=1024,768", "ViewPoint=0,0,1", "ViewWinSize=800,600",
        "WindowSw=0"});
  const RECT t = Rect(tool);
  const int hqWidth = Rect(hq).right - Rect(hq).left;
  // A gap of 5 snaps in the test above, so staying put here can only come from WindowSw=0.
  MoveTo(hq, t.left - hqWidth - 5, t.top + 30);
  EXPECT_EQ(Rect(hq).right, t.left - 5);
}

TEST_F(ToolWindows, APopupStoredOffTheScreenComesBackAtTwiceItsWidthFromTheEdge) {
  Open({"[RN for Windows]", "MainPoint=0,0,1", "RnWinSize=1024,768", "ViewPoint=0,0,1", "ViewWinSize=800,600",
        "ToolPoint=5000,100,1", "HqPoint=0,5000,1"});
  // Only the axis that is off the screen is corrected: x 5000 becomes 1024 less two client widths,
  // while y 100 is kept.
  EXPECT_EQ(Rect(tool).left, 1024 - 2 * TOOL_CLIENT_WIDTH);
  EXPECT_EQ(Rect(tool).top, 100);
  RECT client;
  GetClientRect(hq, &client);
  // The vertical rule differs from the horizontal one: the window goes up by one client height
  // plus a caption from the bottom edge, not by twice its height.
  EXPECT_EQ(Rect(hq).top, 768 - (client.bottom + GetSystemMetrics(SM_CYCAPTION)));
}

TEST_F(ToolWindows, TogglingTheToolPaletteHidesAndShowsTheSameWindowWhereItWas) {
  Open();
  // The palette is first moved to a place of the test's own, so that coming back at the opening
  // place would be noticed.
  MoveTo(tool, 600, 300);
  const RECT before = Rect(tool);
  ToggleToolWindow(WIN_TOOL);
  EXPECT_FALSE(IsWindowVisible(tool));
  // Hiding must not destroy the window: the same handle stays registered and is shown again later.
  EXPECT_EQ(GetToolWindow(WIN_TOOL), tool);
  // The frame's menu command runs the same toggle as the direct call. It is sent, not posted, so
  // the palette has changed by the time the call returns.
  SendMessage(GetMainFrame(), WM_COMMAND, 2030, 0);
  EXPECT_TRUE(IsWindowVisible(tool));
  const RECT after = Rect(tool);
  EXPECT_TRUE(EqualRect(&before, &after));
  // Its close box hides it too.
  SendMessage(tool, WM_CLOSE, 0, 0);
  // The default handling of WM_CLOSE destroys a window, so the palette has to take the message
  // itself for this to hold.
  EXPECT_TRUE(IsWindow(tool));
  EXPECT_FALSE(IsWindowVisible(tool));
}

TEST_F(ToolWindows, AroundAModalDialogTheToolPaletteStaysWithItsButtonsDisabledAndTheCommandWindowHides) {
  Open();
  HWND command = GetToolWindow(WIN_COMMAND);
  // The command window starts hidden, so it is shown first; otherwise neither its hiding nor its
  // return could be seen.
  ShowWindow(command, SW_SHOWNOACTIVATE);
  // 0 puts the tools away for the dialog and 1 brings them back; the two calls belong in pairs.
  HideToolsForModal(0, 1);
  EXPECT_TRUE(IsWindowVisible(tool));
  for (int i = 0; i < GetToolButtonCount(); ++i) {
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(tool, GetToolButtons()[i].id))) << GetToolButtons()[i].id;
  }
  EXPECT_FALSE(IsWindowVisible(command));
  HideToolsForModal(1, 1);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(tool, TOOL_END_PHASE)));
  EXPECT_TRUE(IsWindowVisible(command));
  // The zoom buttons are alternatives. Enabling the buttons again must not show both, so the one
  // that fits the current cell size is still the only one visible.
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(tool, TOOL_ZOOM_OUT)) && !IsWindowVisible(GetDlgItem(tool, TOOL_ZOOM_IN)))
      << "the zoom button of 32-pixel cells";
}

TEST_F(ToolWindows, DuringAComputerTurnThePalettesHideAndComeBack) {
  Open();
  ShowToolWindows(0);
  EXPECT_FALSE(IsWindowVisible(tool));
  EXPECT_FALSE(IsWindowVisible(hq));
  ShowToolWindows(1);
  EXPECT_TRUE(IsWindowVisible(tool));
  EXPECT_TRUE(IsWindowVisible(hq));
}

TEST_F(ToolWindows, TheRefreshAndTheNationChangeGoToTheWindowsInTheirOrders) {
  Open();
  // Picks one message out of the trace and turns each receiving window into its table index, in
  // order of arrival. Windows that are not in the table below WIN_MAIN are dropped.
  auto order = [](UINT message) {
    std::vector<int> indexes;
    for (const platform::TracedMessage& t : platform::TakeMessageTrace()) {
      if (t.message != message) continue;
      for (int i = 0; i < WIN_MAIN; ++i) {
        if (GetToolWindow(i) == t.window) indexes.push_back(i);
      }
    }
    return indexes;
  };
  // Tracing starts after Open, so the messages of the opening itself do not get into the lists.
  platform::TraceMessages(true);
  SetRefreshFlag(1);
  RefreshEveryToolWindow();
  EXPECT_EQ(order(UM_REFRESH), (std::vector<int>{WIN_VIEW, WIN_HQ})) << "never the tool or command window";
  NotifyNationChangedAll(2, 0);
  EXPECT_EQ(order(UM_NATION_CHANGED), (std::vector<int>{WIN_VIEW, WIN_HQ, WIN_TOOL}));
  // WM_NULL does nothing in a window, so it shows the order of a general broadcast without side
  // effects. The command window is in none of the three lists.
  BroadcastToToolWindows(WM_NULL, 0, 0);
  EXPECT_EQ(order(WM_NULL), (std::vector<int>{WIN_VIEW, WIN_HQ, WIN_TOOL}));
  platform::TraceMessages(false);
}

TEST_F(ToolWindows, ClosingTheMapViewClosesThePalettesAndRecordsTheirPlaces) {
  Open();
  MoveTo(tool, 400, 500);
  // Closing the view takes the other palettes with it, so tool and hq are stale handles from here
  // on; the checks go through the table and the settings instead.
  CloseToolWindow(WIN_VIEW);
  Pump();
  for (int index : {WIN_VIEW, WIN_COMMAND, WIN_TOOL, WIN_HQ}) EXPECT_EQ(GetToolWindow(index), nullptr) << index;
  // The place is read from the settings because the window is gone; 400 is where MoveTo put it
  // just before.
  EXPECT_EQ(GetSettings()->placements[WIN_TOOL].x, 400);
  EXPECT_EQ(GetSettings()->placements[WIN_VIEW].show, PLACE_CLOSED);
}

class StatusPane : public MapWindowsTest {};

TEST_F(StatusPane, AShorterTextErasesTheOldOneAndALongerOneDoesNot) {
  ASSERT_NE(OpenFrame(), nullptr);
  ASSERT_EQ(StartGame("QTV2002_1-1"), 1);
  HWND pane = GetViewState().coords;
  // Sets the text and tells whether the pane was sent WM_ERASEBKGND on the way. Pump is needed
  // because WM_PAINT only comes once no other message waits. The repaint itself is required in
  // both cases.
  auto erased = [pane](const char* text) {
    platform::TraceMessages(true);
    SetWindowText(pane, text);
    Pump();
    const std::vector<UINT> seen = MessagesOf(platform::TakeMessageTrace(), pane);
    platform::TraceMessages(false);
    EXPECT_NE(std::find(seen.begin(), seen.end(), WM_PAINT), seen.end()) << text;
    return std::find(seen.begin(), seen.end(), WM_ERASEBKGND) != seen.end();
  };
  // The order of the two calls matters, as each is compared with the text before it. 18 characters
  // cover what was there; the 3 of "X:1" would leave the tail of the longer text standing.
  EXPECT_FALSE(erased("X:10 Y:10 and more"));
  EXPECT_TRUE(erased("X:1"));
  EXPECT_EQ(platform::ReadWindowText(pane), "X:1");
}

TEST_F(StatusPane, TheSunkenFrameIsGreyAtTheTopLeftAndWhiteAtTheBottomRight) {
  ASSERT_NE(OpenFrame(), nullptr);
  ASSERT_EQ(StartGame("QTV2002_1-1"), 1);
  RECT r;
  GetWindowRect(GetViewState().coords, &r);
  // Samples are taken 3 pixels from the corners, where the grey and white sides meet. The right
  // and bottom need - 1 because those edges lie outside the window.
  EXPECT_EQ(platform::DesktopPixel(r.left, r.top + 3), RGB(128, 128, 128));
  EXPECT_EQ(platform::DesktopPixel(r.left + 3, r.top), RGB(128, 128, 128));
  EXPECT_EQ(platform::DesktopPixel(r.right - 1, r.top + 3), RGB(255, 255, 255));
  EXPECT_EQ(platform::DesktopPixel(r.left + 3, r.bottom - 1), RGB(255, 255, 255));
  EXPECT_EQ(platform::DesktopPixel(r.right - 3, r.top + 3), RGB(192, 192, 192)) << "its light grey inside";
}

TEST_F(StatusPane, TheMapStatusTextShowsInItsColour) {
  ASSERT_NE(OpenFrame(), nullptr);
  ASSERT_EQ(StartGame("QTV2002_1-1"), 1);
  // The text is set once through the game host and once directly with a colour; both must reach
  // the same pane.
  GetGameHost().SetMapStatusText("移動中");
  EXPECT_STREQ(GetMapStatusText(), "移動中");
  SetMapStatusText("攻撃目標", RGB(255, 0, 0));
  Pump();
  RECT r;
  GetWindowRect(GetViewState().status, &r);
  // Counts the pixels of pure red over the whole pane, each comparison adding 0 or 1. The low
  // limit of 20 keeps the test independent of the exact shape of the glyphs.
  int red = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) red += platform::DesktopPixel(x, y) == RGB(255, 0, 0);
  }
  EXPECT_GT(red, 20);
}

}  // namespace
