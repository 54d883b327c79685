/*
 * Builds the world and the frame that the dialog tests share, and drives modal dialogs from inside
 * their own loops. A test queues an answer before it opens a dialog, because the opening call does
 * not return until the dialog has ended. The static helpers work on a dialog while it is open, and
 * times count from the end of the set-up.
 */
#include "dialog_fixture.h"

#include <cstring>

#include "fixtures/world.h"
#include "graphics/dib.h"
#include "graphics/palette.h"
#include "model/game_outcome.h"
#include "model/tables.h"
#include "shell/main_frame.h"
#include "win/controls.h"
#include "win/dialog.h"

void DialogTest::SetUp() {
  ShellTest::SetUp();
  ResetGameOutcome();
  ClearWorld();
  start_ = GetTickCount();
}

void DialogTest::TearDown() {
  if (GetMainFrame()) {
    // Destroying the frame may leave a quit message in the queue, which would end the next test's
    // message loop at once, so it is taken out here.
    DestroyFrameWithoutSaving();
    MSG m;
    while (PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  ShellTest::TearDown();
}

void DialogTest::TwoNations() {
  SetNation(1, NATION_CTRL_HUMAN, 0);
  SetNation(2, NATION_CTRL_COMPUTER, 0);
  std::strcpy(GetNationTable()[0].name, "青国");
  std::strcpy(GetNationTable()[1].name, "赤国");
  GetGameState()->nation = 1;
}

HWND DialogTest::MakeFrame() {
  WNDCLASS existing;
  // The window class outlives a frame, so it is registered just once in a process.
  if (!GetClassInfo(nullptr, kMainClassName, &existing)) RegisterMainClass(nullptr);
  // Written before the window is created, so that the frame can start from this place and size.
  WriteSettings({"[RN for Windows]", "MainPoint=0,0,1", "RnWinSize=800,600"});
  HWND frame = CreateMainWindow(nullptr);
  EXPECT_NE(frame, nullptr);
  // The game's colours, as the program folder's terrain sheet gives them.
  PackedDibPtr sheet(LoadDibFile(TVWIN_GAME_DIR "/ter32.bmp"));
  EXPECT_NE(sheet, nullptr);
  if (sheet) std::memcpy(GetMasterPalette(), DibColours(sheet.get()), 256 * sizeof(RGBQUAD));
  platform::RunUntilIdle();
  return frame;
}

void DialogTest::WithDialog(const std::function<void()>& show, const std::function<void(HWND)>& answer) {
  opened = false;
  platform::AnswerNextDialog([&](HWND dialog) {
    opened = true;
    platform::RunUntilIdle();
    answer(dialog);
  });
  show();
}

bool DialogTest::ShowsNoDialog(const std::function<void()>& show) {
  bool came = false;
  platform::AnswerNextDialog([&](HWND dialog) {
    came = true;
    EndDialog(dialog, 0);
  });
  // An answer no dialog has taken would otherwise be given to the next one.
  show();
  // The answer was not taken: a clean desktop forgets it.
  if (!came) platform::ResetDesktop();
  return !came;
}

std::string DialogTest::Text(HWND dialog, int id) { return platform::ReadWindowText(GetDlgItem(dialog, id)); }
bool DialogTest::Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }
bool DialogTest::Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void DialogTest::ClickItem(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  RECT r;
  GetClientRect(item, &r);
  platform::Click(item, r.right / 2, r.bottom / 2);
}

COLORREF DialogTest::PixelAt(HWND window, int x, int y) {
  POINT p{x, y};
  // The pixel is read from the desktop, so whatever covers the window there is what counts.
  ClientToScreen(window, &p);
  return platform::DesktopPixel(p.x, p.y);
}

DWORD DialogTest::Now() const { return GetTickCount() - start_; }

void DialogTest::ClickRow(HWND dialog, int list, int row, bool twice) {
  HWND control = GetDlgItem(dialog, list);
  RECT r{};
  // The row number goes in and its rectangle comes back in the list's client coordinates. A row
  // scrolled out of view gives a point outside the list.
  SendMessage(control, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
  platform::Click(control, r.left + 30, (r.top + r.bottom) / 2);
  // No time passes on the clock between the two clicks, so they make a double click.
  if (twice) platform::Click(control, r.left + 30, (r.top + r.bottom) / 2);
}

int DialogTest::CountColour(HWND window, RECT r, COLORREF colour) {
  platform::RunUntilIdle();
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) n += PixelAt(window, x, y) == colour;
  }
  return n;
}
