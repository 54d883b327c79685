#include "dialog_fixture.h"

#include "fixtures/world.h"
#include "model/game_outcome.h"
#include "model/tables.h"
#include "win/controls.h"
#include "win/dialog.h"

void DialogTest::SetUp() {
  DesktopTest::SetUp();
  ASSERT_EQ(AllocGameMemory(), 1);
  ResetGameOutcome();
  ClearWorld();
  start_ = GetTickCount();
}

void DialogTest::TearDown() {
  FreeGameMemory();
  DesktopTest::TearDown();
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
  platform::RunUntilIdle();
  POINT p{x, y};
  ClientToScreen(window, &p);
  return platform::DesktopPixel(p.x, p.y);
}

DWORD DialogTest::Now() const { return GetTickCount() - start_; }
