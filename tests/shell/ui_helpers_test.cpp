// The UI helpers: string loading into fixed buffers, the message boxes of the convention, text
// trimming, the popup beside a hex and the layout from a dialog template.
#include <gtest/gtest.h>

#include <string>

#include "model/host.h"
#include "model/settings_record.h"
#include "shell/ui_draw.h"
#include "shell/ui_messages.h"
#include "shell/ui_text.h"
#include "shell/ui_windows.h"
#include "shell_fixture.h"
#include "win/automation.h"
#include "win/dialog.h"
#include "win/text.h"

namespace {

using UiHelpers = ShellTest;

TEST_F(UiHelpers, StringsAreCutToTheirBufferOnACharacterBoundary) {
  char buffer[8];
  // "６４０×..." is double-byte from its start: 7 bytes leave room for three characters.
  LoadStringTo(IDS_SCREEN_TOO_SMALL, buffer, sizeof buffer);
  // One of the 8 bytes goes to the terminator. Three characters use 6 of the other 7, and the last
  // stays free because it would hold only half of the fourth character.
  EXPECT_EQ(std::string(buffer), std::string("６４０"));
  EXPECT_EQ(std::string(LoadStringShared(IDS_NEW_GAME)), std::string("新規ゲーム"));
  // A missing string gives an empty text, not null, so callers can use the result unchecked.
  EXPECT_EQ(std::string(LoadStringStatic(9999)), "") << "a missing string";
  EXPECT_EQ(std::string(GetTitleString()), std::string("トルヴェイン"));
}

TEST_F(UiHelpers, TheBoxesOfTheConventionShowTheirStringsCutAsTheySay) {
  // A message box blocks its caller, so the call that opens it is handed to NextBox, which gives
  // back what the box showed. A second argument chooses the answer.
  Box box = NextBox([] { ShowMessageBox("GoMoveWeapon", MSG_CANNOT_CREATE_DC); });
  EXPECT_EQ(box.caption, "GoMoveWeapon");
  EXPECT_EQ(box.text, std::string("ディバイスコンテキストを作成できません。"));

  // 22012 is 58 bytes: at most 39 of them follow the prefix.
  box = NextBox([] { MessageWithText(nullptr, 22012, "", "map.wfm: "); });
  // The text shown has 19 double-byte characters, 38 bytes; the 39th byte would split the next one
  // and is dropped.
  EXPECT_EQ(box.text, "map.wfm: " + std::string("ビットマップ出力用ディバイスコントキス"));

  int answer = 0;
  box = NextBox([&] { answer = AskOkCancel(nullptr, 22001, nullptr); }, IDCANCEL);
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_EQ(box.text, std::string("ファイルをオープンできません。"));

  box = NextBox([] { MessageWithTitle(nullptr, IDS_NEW_GAME, MB_OK); });
  EXPECT_EQ(box.caption, std::string("トルヴェイン"));
}

TEST_F(UiHelpers, TrimSpacesDropsEveryBlankButKeepsDoubleByteCharactersWhole) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Blanks inside the text go as well as those at the ends: " Blue  army" with a tab after it
  // becomes "Bluearmy".
  for (Case c : {Case{"　赤軍　第一　", "赤軍第一"}, Case{" Blue  army\t", "Bluearmy"},
                 // ァ is 0x83 0x40: its trail byte is not the full-width space's.
                 Case{"ァ ィ", "ァィ"}, Case{"", ""}}) {
    EXPECT_EQ(std::string(TrimSpaces(c.in)), std::string(c.out)) << c.in;
  }
  // The result holds at most 255 bytes. 400 single-byte characters are cut to exactly that, but
  // double-byte ones to 127 characters, 254 bytes.
  const std::string wide(400, 'x');
  EXPECT_EQ(std::string(TrimSpaces(wide.c_str())).size(), 255u);
  std::string kana;
  for (int i = 0; i < 200; ++i) kana += std::string("ア");
  EXPECT_EQ(std::string(TrimSpaces(kana.c_str())).size(), 254u) << "never half a character";
}

TEST_F(UiHelpers, APopupBesideAHexTakesTheCornerOfTheSettingsAndStaysOnTheScreen) {
  // The desktop size is fixed first, since the expected places near the edges depend on it.
  platform::SetDesktopSize(1024, 768);
  struct Case {
    POINT cell;
    int corner, mode;
    POINT expected;
  };
  // c = 32, w = 60, h = 150.
  for (Case c : {Case{{400, 300}, 3, 1, {400 + 48 + 64, 300 + 32 + 48}}, Case{{400, 300}, 0, 1, {400 - 76 - 64, 300 - 150 - 48}},
                 Case{{400, 300}, 2, 0, {400 + 48 + 48, 300 - 150 + 32}},
                 // Near the right edge it goes to the hex's other side; at the top it goes below.
                 Case{{980, 300}, 3, 1, {980 + 48 + 64 - 60 - 64, 300 + 32 + 48}},
                 Case{{400, 100}, 2, 1, {400 + 48 + 64, 100 - 150 - 48 + 150 + 32}}}) {
    // At cell (980, 300) the popup would start at 980 + 48 + 64 = 1092, past the edge at 1024, so
    // it is moved left by 60 + 64 to 968. At (400, 100) the top would be 100 - 150 - 48 = -98, so
    // it goes down by 150 + 32 to 84.
    const POINT p = PlacePopupBesidePoint(c.cell, 32, c.corner, 60, 150, c.mode);
    EXPECT_EQ(p.x, c.expected.x) << c.cell.x << "," << c.cell.y << " corner " << c.corner;
    EXPECT_EQ(p.y, c.expected.y) << c.cell.x << "," << c.cell.y << " corner " << c.corner;
  }
}

TEST_F(UiHelpers, ALayoutFromADialogTemplateMovesTheWindowAndTheChildrenItNames) {
  HWND window = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, {300, 300, 400, 400});
  // The edit has the id 1000 that the template names, and the button the id 77 that it does not;
  // both start at places the layout would not give them.
  HWND edit = MakeControl("EDIT", "", WS_BORDER, {0, 0, 10, 10}, window, 1000);
  HWND other = MakeControl("BUTTON", "x", 0, {5, 5, 15, 15}, window, 77);
  HINSTANCE library = GetModuleHandle("libQMLibR.so");
  ASSERT_NE(library, nullptr);
  ASSERT_EQ(LayoutFromDialogTemplateOf(library, window, 102), 1);
  RECT r;
  GetWindowRect(window, &r);
  EXPECT_EQ(r.left, 0);
  // Template units become pixels by 62/40 across and 140/80 down, with fractions dropped: 187
  // gives 289 and 101 gives 176. The caption is added to the height only.
  EXPECT_EQ(r.right - r.left, 187 * 62 / 40);
  EXPECT_EQ(r.bottom - r.top, 101 * 140 / 80 + GetSystemMetrics(SM_CYCAPTION));
  GetWindowRect(edit, &r);
  // GetWindowRect answers in screen coordinates, while a child's place is relative to its parent's
  // client area, hence the conversion.
  POINT corner{r.left, r.top};
  ScreenToClient(window, &corner);
  EXPECT_EQ(corner.x, 70 * 62 / 40);
  EXPECT_EQ(corner.y, 18 * 140 / 80);
  EXPECT_EQ(r.right - r.left, 110 * 62 / 40);
  GetWindowRect(other, &r);
  corner = {r.left, r.top};
  ScreenToClient(window, &corner);
  EXPECT_EQ(corner.x, 5) << "a child the template does not name stays";
  EXPECT_EQ(LayoutFromDialogTemplateOf(library, window, 999), 0);
}

TEST_F(UiHelpers, TheHexHighlightDrawsItsOutlineAndLeavesTheRestAsItWas) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made to match the screen and not the memory DC: a new memory DC holds a
  // monochrome bitmap, and colours would be lost.
  HBITMAP target = CreateCompatibleBitmap(screen, 64, 64);
  HGDIOBJ old = SelectObject(dc, target);
  const RECT all{0, 0, 64, 64};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawHexHighlight(dc, 10, 10);
  // The cell is 32 pixels wide from (10, 10), so the top vertex is at (26, 11) and the right edge
  // at x 41. The point (11, 11) is in the cell's square but outside the slanted side of the hex.
  EXPECT_NE(GetPixel(dc, 10 + 16, 10 + 1), RGB(255, 255, 255)) << "the top vertex";
  EXPECT_NE(GetPixel(dc, 10 + 31, 10 + 16), RGB(255, 255, 255)) << "the right edge";
  EXPECT_EQ(GetPixel(dc, 10 + 16, 10 + 16), RGB(255, 255, 255)) << "the inside";
  EXPECT_EQ(GetPixel(dc, 10 + 1, 10 + 1), RGB(255, 255, 255)) << "outside the hex";
  // The old bitmap goes back first, because a bitmap still selected into a DC cannot be deleted.
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

}  // namespace
