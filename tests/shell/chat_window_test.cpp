// The chat window: which recipients a person may untick, which lines show here, how a long line is
// cut, and the colour each row is drawn in, taken from the slot the line came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "model/net_mode.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "net/net_session_manager.h"
#include "shell/chat_window.h"
#include "shell/window_table.h"
#include "shell_fixture.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/gdi.h"

namespace {

// Checks the chat window through its real controls: the recipient boxes, the rows of the list and
// the pixels its draw handler leaves. The fixture sets up four nations with different controllers
// before opening the window, then tests feed lines through AddChatLine and read them back with
// Rows and RowColours. Both colours are COLORREF values, which hold blue in the high byte and red
// in the low one.
constexpr COLORREF kBlue = 0x800000, kRed = 0x000080;

class ChatWindow : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The manager must exist before its setting block is filled, and the nations must be set
    // before OpenChatWindow, because the first test reads the boxes just as opening left them.
    manager_ = std::make_unique<NetSessionManager>();
    SetOfflineGame(0);
    // Blue is played here (slot 0), Red at slot 1, Green by the computer, Yellow not at all.
    NationRecord* nations = GetNationTable();
    nations[0].controller = NATION_CTRL_NETWORK;
    SetLocalNetPlayer(0, 0);
    nations[1].controller = NATION_CTRL_NETWORK + 1;
    nations[2].controller = NATION_CTRL_COMPUTER;
    nations[3].controller = NATION_CTRL_NOT_AT_WAR;
    NetGameSetting& setting = *manager_->GetGameSettingBlock();
    // Slots count from 0 and nations from 1, so slot 0 plays nation 1.
    setting.player[0].nation = 1;
    setting.player[1].nation = 2;
    owner_ = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 640, 480});
    chat_ = OpenChatWindow(owner_);
    ASSERT_NE(chat_, nullptr);
    SetToolWindow(WIN_CHAT, chat_);
  }
  // A test may have destroyed the window itself, hence the IsWindow test. The local player and the
  // window table are global and are put back for the next test.
  void TearDown() override {
    if (IsWindow(chat_)) DestroyWindow(chat_);
    SetToolWindow(WIN_CHAT, nullptr);
    SetLocalNetPlayer(255, 255);
    manager_.reset();
    ShellTest::TearDown();
  }
  // Bit n of the mask addresses the nation at table index n, so 0x1 is Blue and 0xF all four. Text
  // too long for the field is cut and still ends in a zero.
  static TvcChatMessage Line(u16 mask, u16 slot, const std::string& text) {
    TvcChatMessage m{};
    m.id = TVCMSG_CHATDATA;
    m.recipients = mask;
    m.slot = slot;
    std::snprintf(m.text, sizeof m.text, "%s", text.c_str());
    return m;
  }
  HWND List() const { return GetDlgItem(chat_, 3062); }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    const LRESULT n = SendMessage(List(), LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      // LB_GETTEXT is given no buffer size, so rows must stay below 128 characters.
      char row[128] = {};
      SendMessage(List(), LB_GETTEXT, i, reinterpret_cast<LPARAM>(row));
      rows.push_back(row);
    }
    return rows;
  }
  // The colours a row is drawn with, over white.
  std::set<COLORREF> RowColours(int row) {
    // Draws one row into a bitmap by sending the list's parent the message an owner-drawn list
    // would send, so the result does not depend on what covers the window. White is removed at the
    // end as background.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context: a new memory context holds a monochrome bitmap, and one
    // compatible with it would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 360, 14);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_LISTBOX;
    item.CtlID = 3062;
    item.itemID = static_cast<UINT>(row);
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = List();
    item.hDC = dc;
    item.rcItem = {0, 0, 360, 14};
    SendMessage(chat_, WM_DRAWITEM, 3062, reinterpret_cast<LPARAM>(&item));
    std::set<COLORREF> colours;
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 360; ++x) colours.insert(GetPixel(dc, x, y));
    // The bitmap has to be out of the context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    colours.erase(RGB(255, 255, 255));
    return colours;
  }
  std::unique_ptr<NetSessionManager> manager_;
  HWND owner_ = nullptr, chat_ = nullptr;
};

// Blue's own box and that of Yellow, who is not in the game, are fixed; Red's and the computer's
// can be changed. The later calls show that the controls can also be disabled afterwards, box by
// box or together.
TEST_F(ChatWindow, EveryBoxIsCheckedAndOnlyOtherNationsInTheGameMayBeUnticked) {
  struct Box {
    int id;
    bool enabled;
  };
  for (Box b : {Box{3064, false}, Box{3065, true}, Box{3066, true}, Box{3067, false}}) {
    EXPECT_EQ(IsDlgButtonChecked(chat_, b.id), BST_CHECKED) << b.id;
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(chat_, b.id)) != 0, b.enabled) << b.id;
  }
  EnableChatControls(chat_, 1, 1);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(chat_, 3065)));
  EnableChatControls(chat_, 0, 0);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(chat_, 3068)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(chat_, 3066)));
}

TEST_F(ChatWindow, OnlyLinesForAPersonHereShowAndALongLineIsCutIntoTwoRows) {
  // The mask 0xE lacks Blue's bit, so the line is refused with 0 and adds no row.
  EXPECT_EQ(AddChatLine(Line(0x2 | 0x4 | 0x8, 1, "1guest>not for Blue")), 0);
  EXPECT_TRUE(Rows().empty());
  ASSERT_EQ(AddChatLine(Line(0x1, 1, "1guest>hello")), 1);
  EXPECT_TRUE(IsWindowVisible(chat_)) << "the window a line opens shows";
  const std::string long60(60, 'w');
  ASSERT_EQ(AddChatLine(Line(0xF, 1, "1guest>" + long60)), 1);
  const std::vector<std::string> rows = Rows();
  // One short row plus two from the 67-character line; asserted first because the rows are indexed
  // below.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "1guest>hello");
  EXPECT_EQ(rows[1][0], '1');
  EXPECT_EQ(rows[2][0], '1');
  // The second row repeats the sender's digit, so the digit is dropped from both before they are
  // joined.
  EXPECT_EQ(rows[1].substr(1) + rows[2].substr(1), "guest>" + long60) << "nothing lost at the cut";
  EXPECT_EQ(SendMessage(List(), LB_GETCURSEL, 0, 0), 2) << "the last row is selected";
  EXPECT_TRUE(RowColours(1).count(kRed));
  EXPECT_TRUE(RowColours(2).count(kRed)) << "the second row keeps the sender's colour";
}

// A line whose text claims another sender's digit is drawn in its real sender's colour; slot 4
// has no nation, and a row whose first character is no digit is drawn in black.
TEST_F(ChatWindow, TheColourIsTheRealSendersAndBlackWithoutANation) {
  EXPECT_EQ(GetChatNationColor(0), kBlue);
  EXPECT_EQ(GetChatNationColor(1), kRed);
  EXPECT_EQ(GetChatNationColor(4), RGB(0, 0, 0));
  // The first character is replaced by the digit of the slot, so a line from slot 1 that begins
  // with 0 is stored beginning with 1 and drawn red.
  ASSERT_EQ(AddChatLine(Line(0x1, 1, "0host>forged")), 1);
  ASSERT_EQ(AddChatLine(Line(0x1, 4, "4five>hi")), 1);
  // Put straight into the list, since AddChatLine would set a digit in front.
  SendMessage(List(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("xbad digit"));
  EXPECT_EQ(Rows()[0], "1host>forged");
  EXPECT_TRUE(RowColours(0).count(kRed));
  EXPECT_FALSE(RowColours(0).count(kBlue));
  for (int row : {1, 2}) {
    const std::set<COLORREF> colours = RowColours(row);
    EXPECT_TRUE(colours.count(RGB(0, 0, 0))) << row;
    EXPECT_FALSE(colours.count(kRed) || colours.count(kBlue)) << row;
  }
}

// With no stored place the window stands beside the map view's right edge below the tool window,
// clear of the frame's menu bar; a place off the screen comes back onto it.
TEST_F(ChatWindow, ItOpensBesideTheMapViewBelowTheToolWindowAndOnTheScreen) {
  // The fixture's window was placed before the view and tool windows existed, so it is closed and
  // opened anew for each case.
  DestroyWindow(chat_);
  HWND view = Make(WS_POPUP | WS_VISIBLE, {0, 40, 300, 300});
  HWND tool = Make(WS_POPUP | WS_VISIBLE, {300, 40, 400, 120});
  SetToolWindow(WIN_VIEW, view);
  SetToolWindow(WIN_TOOL, tool);
  WindowPlacement& stored = GetSettings()->placements[WIN_CHAT];
  // A copy, because stored refers to the global settings that the loop overwrites.
  const WindowPlacement before = stored;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    i32 x, y;
    const char* what;
  };
  for (const Case c : {Case{PLACE_NO_POSITION, 0, "nothing stored"}, Case{5000, 5000, "off the screen"}}) {
    SCOPED_TRACE(c.what);
    stored.x = c.x;
    stored.y = c.y;
    chat_ = OpenChatWindow(owner_);
    ASSERT_NE(chat_, nullptr);
    RECT r;
    GetWindowRect(chat_, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (c.x == PLACE_NO_POSITION) {
      // The view ends at 300 and the tool window at 120, which give the left and top edges; a
      // narrow screen pulls the window left.
      EXPECT_EQ(r.left, std::min(300, screenWidth - width));
      EXPECT_EQ(r.top, 120);
    } else {
      // A position of 5000 is pulled back until the window's right and bottom edges touch the
      // screen's.
      EXPECT_EQ(r.left, screenWidth - width);
      EXPECT_EQ(r.top, screenHeight - height);
    }
    DestroyWindow(chat_);
  }
  stored = before;
  SetToolWindow(WIN_VIEW, nullptr);
  SetToolWindow(WIN_TOOL, nullptr);
}

}  // namespace
