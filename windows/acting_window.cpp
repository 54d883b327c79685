/*
 * Keeps one modeless dialog over the map and feeds it from outside, with all its state in one
 * file-wide record. Creation first removes an old window, then the dialog procedure loads the
 * picture and starts the timer. Each tick steps the animation; each reported percentage arrives as
 * a sent message and is painted before the sender goes on. A close value destroys the window, and
 * destruction frees the bitmaps and puts the record back to its defaults, so a null window handle
 * means that none is open.
 */
#include "windows/acting_window.h"

#include <string>

#include "graphics/bitmap_helpers.h"
#include "graphics/blit.h"
#include "graphics/palette.h"
#include "graphics/text_utils.h"
#include "model/messages.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "shell/main_frame.h"
#include "shell/settings.h"
#include "shell/shell_host.h"
#include "shell/ui_text.h"
#include "shell/win_main.h"
#include "shell/window_table.h"
#include "win/dialog.h"
#include "windows/info_window_support.h"
#include "windows/names.h"

namespace {

constexpr unsigned IDS_COMPUTER_THINKING = 22885;
constexpr u16 CLOSE_ACTING = 65535;

// The defaults describe the closed state: assigning a fresh ActingState is how the record is
// reset.
struct ActingState {
  HWND window = nullptr;
  HBITMAP frames = nullptr;
  HPALETTE palette = nullptr;
  int frame = 0;
  int percentage = 0;
  // Set by the first timer tick; until then OnProgress drops every message, percentages included.
  bool ready = false;
  u8 nation = 1;
};
ActingState g_acting;

bool MapViewShown() {
  HWND view = GetToolWindow(WIN_VIEW);
  return view && IsWindowVisible(view);
}

// UpdateWindow has WM_PAINT handled at once instead of waiting for an idle message queue, so the
// window moves on even between long computer steps. Nothing is erased, so Paint must cover
// whatever it changes.
void RepaintNow(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  SelectGamePalette(dc);
  // The masked picture leaves its transparent pixels alone, so without this fill the previous
  // frame would show through the next one.
  RECT face{10, 0, 45, 35};
  FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
  if (g_acting.frames) DrawBitmapMasked(dc, 10, 0, g_acting.frames, g_acting.frame * 32, 0, 32, 32);
  const u16 nation = GetGameState()->nation;
  // Two pixels for each percent: the bar ends at 41 for 0, 141 for 50 and 241 for 100, where the
  // white rest shrinks to nothing.
  const int done = 41 + 2 * g_acting.percentage;
  HBRUSH side = CreateSolidBrush(GetSideColor(nation));
  HGDIOBJ oldBrush = SelectObject(dc, side);
  Rectangle(dc, 40, 35, done, 55);
  // Selecting the white brush also takes the side's brush out of the device context, which must
  // happen before it is deleted below.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  Rectangle(dc, done, 35, 241, 55);
  SelectObject(dc, oldBrush);
  DeleteObject(side);
  SetTextColor(dc, RGB(0, 0, 0));
  disptext(dc, 74, 10, ActingSideText(nation).c_str(), 12, 0, 1);
  disptext(dc, 120, 37, Format("%3d%c", g_acting.percentage, '%').c_str(), 16, 0, 1);
  EndPaint(window, &ps);
}

void OnProgress(HWND window, WPARAM wParam, LPARAM lParam) {
  if (!g_acting.ready) return;  // a close before the first tick is ignored
  // A percentage is shown only while the map view is visible. The close value, or any percentage
  // that arrives with the map hidden, goes on to the destruction below.
  if (wParam < CLOSE_ACTING && MapViewShown()) {
    // An unchanged percentage costs no repaint; the timer redraws the window anyway.
    if (static_cast<int>(wParam) == g_acting.percentage) return;
    g_acting.percentage = static_cast<int>(wParam);
    g_acting.nation = static_cast<u8>(lParam & 0xFF);
    RepaintNow(window);
    return;
  }
  g_acting.percentage = 100;
  RepaintNow(window);
  // WM_DESTROY is handled inside this call and resets g_acting, so nothing set above survives it.
  DestroyWindow(window);
}

INT_PTR ThinkMemoryDialogBox(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      char path[SETTINGS_PATH_SIZE + 16] = {};
      // When no path can be made, frames stays null and Paint leaves the picture out; the bar and
      // texts still work.
      if (MakeDataFolderPath(FOLDER_RUN, path, sizeof path, "unerk.bmp")) {
        g_acting.frames = LoadBitmapFile(path, &g_acting.palette);
      }
      SetTimer(window, ACTING_TIMER, ACTING_TIMER_PERIOD, nullptr);
      g_acting.frame = 0;
      g_acting.percentage = 0;
      g_acting.ready = false;
      g_acting.nation = 1;
      SetWindowPos(window, nullptr, 0, 0, ACTING_WIDTH, ACTING_HEIGHT, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      // FALSE keeps the dialog manager from giving the keyboard focus to one of the controls.
      return FALSE;
    }
    case WM_TIMER:
      if (wParam != ACTING_TIMER) return FALSE;
      // Frames run 0 to 4 and start again, a round of two seconds at 400 ms each; frame 3 is taken
      // from x = 96 of the strip.
      g_acting.frame = (g_acting.frame + 1) % 5;
      g_acting.ready = true;
      RepaintNow(window);
      return TRUE;
    case UM_ACTING_PROGRESS: OnProgress(window, wParam, lParam); return TRUE;
    case WM_PAINT: Paint(window); return TRUE;
    case WM_DESTROY:
      DeleteBitmapPair(g_acting.frames, g_acting.palette);
      KillTimer(window, ACTING_TIMER);
      // The bitmap and palette are gone by now, so their handles must not stay in the record for a
      // later paint or a second deletion.
      g_acting = ActingState{};
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

HWND CreateThinkMemoryDialog(HWND frame) {
  // Has to come before the new dialog: its WM_INITDIALOG overwrites the frames and palette, and
  // the old ones could then no longer be freed.
  DestroyActingWindow();
  if (!GetToolWindow(WIN_VIEW) || !IsOfflineGame() || !frame) return nullptr;
  HWND window = CreateDialogParam(GetInstance(), "ThinkMemoryDialogBox", frame, ThinkMemoryDialogBox, 0);
  if (!window) return nullptr;
  // WM_INITDIALOG has already run inside CreateDialogParam, so the handle is stored into a record
  // the procedure has set up.
  g_acting.window = window;
  if (!IsIconic(frame)) ShowWindow(window, SW_SHOWNOACTIVATE);
  return window;
}

void ShowActingWindow() {
  if (!IsComputerTurn()) return;
  HWND frame = GetMainFrame();
  if (HWND window = g_acting.window; window && IsWindow(window) && frame) {
    RECT f;
    GetWindowRect(frame, &f);
    SetWindowPos(window, nullptr, f.left + ACTING_OFFSET_X, f.top + ACTING_OFFSET_Y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    return;
  }
  CreateThinkMemoryDialog(frame);
}

void DestroyActingWindow() {
  if (g_acting.window && IsWindow(g_acting.window)) DestroyWindow(g_acting.window);
  // Destroying a live window has reset the record already; this covers a handle whose window no
  // longer exists.
  g_acting = ActingState{};
}

int SetActingProgress(i16 percentage) {
  if (IsOfflineGame() && g_acting.window && IsWindow(g_acting.window)) {
    // SendMessage returns only after OnProgress is done, so the window may be gone afterwards. The
    // cast turns -1 into 65535, the close value.
    SendMessage(g_acting.window, UM_ACTING_PROGRESS, static_cast<u16>(percentage), 0);
  }
  return 1;
}

HWND GetActingWindow() { return g_acting.window && IsWindow(g_acting.window) ? g_acting.window : nullptr; }
int GetActingPercentage() { return g_acting.percentage; }
int GetActingFrame() { return g_acting.frame; }

std::string ActingSideText(u16 nation) {
  const NationRecord* n = GetNationRecord(nation);
  // A nation without a record gets the computer's text too, so the name is looked up only for a
  // nation that exists.
  if (!n || n->controller == NATION_CTRL_COMPUTER) return LoadText(IDS_COMPUTER_THINKING);
  return std::string(TrimSpaces(NationNameText(nation).c_str())) + "陣営行動中";
}

void ShellGameHost::OpenActingWindow() { CreateThinkMemoryDialog(GetMainFrame()); }
void ShellGameHost::SetActingProgress(u16 progress) {
  // The turn-start step's close takes the window even before its first tick, which the end of a
  // turn's close does not: a computer turn shorter than a tick would leave it over the next turn.
  if (progress == CLOSE_ACTING && GetGameState()->phase == PHASE_TURNSTART) {
    DestroyActingWindow();
    return;
  }
  ::SetActingProgress(static_cast<i16>(progress));
}
