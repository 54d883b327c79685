/*
 * Runs the palette of owner-drawn unit command buttons. Painting the panel refreshes the commands'
 * availability and invalidates the buttons whose state differs from the one last drawn; drawing a
 * button picks its picture from the sheet and records that state. Clicks, right clicks and
 * simulated presses meet in OnCommand, which calls the rules' handler and invalidates the panel,
 * so the states are worked out again. The sheet, tooltips and button handles live in g_command
 * from WM_CREATE to WM_DESTROY.
 */
#include "shell/command_window.h"

#include "graphics/bitmap_helpers.h"
#include "graphics/palette.h"
#include "model/action_state.h"
#include "model/command_availability.h"
#include "model/commands.h"
#include "model/driver_flags.h"
#include "model/host.h"
#include "model/tables.h"
#include "shell/main_frame.h"
#include "shell/ui_draw.h"
#include "shell/ui_windows.h"
#include "shell/window_table.h"
#include "shell/win_main.h"
#include "win/controls.h"
#include "win/gdi.h"

namespace {

// The rows must follow the CMDBTN_ numbers, because OnDrawItem uses the control id minus
// CMDBTN_FIRST as an index. The last value is the sheet column, which need not equal the row: the
// eleventh button takes column 12, at x 12 * 22 = 264.
constexpr CommandButton kButtons[CMDBTN_COUNT] = {
    {CMDBTN_ATTACK, "戦闘", {7, 5, 22, 22}, 0},           {CMDBTN_FIRE, "射撃", {31, 5, 22, 22}, 1},
    {CMDBTN_CAPTURE, "占領", {7, 29, 22, 22}, 2},         {CMDBTN_TRANSFORM, "変形", {31, 29, 22, 22}, 3},
    {CMDBTN_DESTROY, "破壊(爆撃)", {7, 53, 22, 22}, 4},   {CMDBTN_REPAIR, "修復", {31, 53, 22, 22}, 5},
    {CMDBTN_MERGE, "合流", {7, 77, 22, 22}, 6},           {CMDBTN_STOW, "収納/着陸", {31, 77, 22, 22}, 7},
    {CMDBTN_LOAD, "搭載/着艦", {7, 101, 22, 22}, 8},      {CMDBTN_REARM, "武装交換", {31, 101, 22, 22}, 9},
    {CMDBTN_ACCOMMODATE, "収容", {7, 125, 22, 22}, 12},   {CMDBTN_CANCEL, "ｷｬﾝｾﾙ", {31, 125, 22, 22}, 10},
};
constexpr COLORREF kPanelColour = PALETTERGB(95, 84, 0);

struct CommandWindowState {
  HBITMAP sheet = nullptr;
  HPALETTE sheetPalette = nullptr;
  HWND buttons[CMDBTN_COUNT] = {};
  u16 drawnState[CMDBTN_COUNT] = {};
  ToolTipObject* tips = nullptr;
};
CommandWindowState g_command;
// The button class's own procedure, which every button's messages go on to (to their end, after
// the window's state is gone).
WNDPROC g_buttonProcedure = nullptr;

LRESULT DrawButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  return g_buttonProcedure ? CallWindowProc(g_buttonProcedure, button, message, wParam, lParam)
                           : DefWindowProc(button, message, wParam, lParam);
}

bool OnCreate(HWND window) {
  CommandWindowState& c = g_command;
  c.sheet = LoadBitmapResource(COMMAND_BUTTON_SHEET, &c.sheetPalette);
  c.tips = new ToolTipObject;
  c.tips->CreateToolTips(GetInstance(), window);
  for (int i = 0; i < CMDBTN_COUNT; ++i) {
    const CommandButton& b = kButtons[i];
    c.buttons[i] = CreateWindow("BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, b.rect.left, b.rect.top,
                                b.rect.right, b.rect.bottom, window,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(b.id)), GetInstance(), nullptr);
    if (!c.buttons[i]) {
      ShowMessage("DrawButtonProc", MSG_CANNOT_CREATE_WINDOW);
      return false;
    }
    // The buttons share one class, so each pass stores the same procedure again.
    g_buttonProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(c.buttons[i], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DrawButtonProc)));
    c.tips->AddToolTip(c.buttons[i], b.tooltip);
    // Stands for not drawn yet, so that OnPaint finds a difference from a state such as 0 or 2.
    c.drawnState[i] = 0xFFFF;
  }
  return true;
}

void OnDestroy() {
  CommandWindowState& c = g_command;
  DeleteBitmapPair(c.sheet, c.sheetPalette);
  delete c.tips;
  // WM_DESTROY reaches this window before its child buttons are destroyed. The null sheet makes
  // OnDrawItem return early, and a window made later starts from empty state.
  c = CommandWindowState{};
}

void OnPaint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  SelectGamePalette(dc);
  RealizeGamePalette(dc);
  RECT r;
  GetClientRect(window, &r);
  FillRectSolid(dc, 0, 0, r.right - 1, r.bottom - 1, kPanelColour);
  FrameRectColor(dc, 0, 0, r.right - 1, r.bottom - 1, RGB(0, 0, 0));
  EndPaint(window, &ps);
  // Must come before the loop, which compares the fresh states with the drawn ones.
  SetCommandButtons();
  // A button whose state changed is drawn again.
  for (int i = 0; i < CMDBTN_COUNT; ++i) {
    const u16 state = GetCommandButtonState(kButtons[i].id);
    if (state != g_command.drawnState[i] && g_command.buttons[i]) InvalidateRect(g_command.buttons[i], nullptr, FALSE);
  }
}

void OnDrawItem(const DRAWITEMSTRUCT* draw) {
  // Computed as a signed int, so an id below CMDBTN_FIRST turns negative and is rejected.
  const int i = static_cast<int>(draw->CtlID) - CMDBTN_FIRST;
  if (i < 0 || i >= CMDBTN_COUNT || !g_command.sheet) return;
  const u16 state = GetCommandButtonState(kButtons[i].id);
  g_command.drawnState[i] = state;
  // The y offset in the sheet: state 0 takes the disabled row at 44, state 2 or a button held down
  // the pressed row at 22, and any other state the normal row at 0.
  const int row = state == 0 ? 2 * COMMAND_BUTTON_SIZE
                  : (state == 2 || (draw->itemState & ODS_SELECTED)) ? COMMAND_BUTTON_SIZE
                                                                     : 0;
  SelectGamePalette(draw->hDC);
  RealizeGamePalette(draw->hDC);
  BlitBitmapPart(draw->hDC, draw->rcItem.left, draw->rcItem.top, COMMAND_BUTTON_SIZE, COMMAND_BUTTON_SIZE,
                 g_command.sheet, kButtons[i].column * COMMAND_BUTTON_SIZE, row);
}

void PlaceBesideDestination(HWND window) {
  const ActionState& a = *GetActionState();
  // With no destination on the map there is no hex to stand beside, so the window stays where it
  // is.
  if (a.destX >= MAP_SIZE || a.destY >= MAP_SIZE) return;
  RECT r;
  GetWindowRect(window, &r);
  const POINT p = PlacePopupBesideHex(a.destX, a.destY, r.right - r.left, r.bottom - r.top, 1);
  SetWindowPos(window, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OnCommand(HWND window, u16 id) {
  if (id < CMDBTN_FIRST || id >= CMDBTN_FIRST + CMDBTN_COUNT) return;
  const ActionState& a = *GetActionState();
  // A cancel of a selection that has not moved gives the HQ map its picture back.
  const bool cancelsSelection =
      id == CMDBTN_CANCEL && a.actionMode == ACTION_MODE_MOVE && a.moveState == MOVE_STATE_SELECTED;
  OnCommandButton(id);
  if (cancelsSelection) RefreshToolWindow(WIN_HQ);
  // The command may have destroyed the window, hence the check.
  if (IsWindow(window)) InvalidateRect(window, nullptr, TRUE);
}

}  // namespace

const CommandButton* GetCommandButtons() { return kButtons; }

HWND CreateCommandWindow(HWND viewFrame) {
  return CreatePaletteWindow(WIN_COMMAND, "", COMMAND_CLIENT_WIDTH, COMMAND_CLIENT_HEIGHT, viewFrame, 0, false);
}

LRESULT CommandWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      SetToolWindow(WIN_COMMAND, window);
      // Returning -1 from WM_CREATE makes Windows destroy the window and the creating call return
      // null.
      if (!OnCreate(window)) return -1;
      return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_SHOWWINDOW:
      if (wParam) PlaceBesideDestination(window);
      break;
    case WM_PAINT: OnPaint(window); return 0;
    case WM_DRAWITEM: OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) OnCommand(window, LOWORD(wParam));
      return 0;
    case WM_RBUTTONUP:
      // A right click on the panel acts as the cancel button, but not while the thinking flag is
      // set.
      if (!GetThinkingFlag()) OnCommand(window, CMDBTN_CANCEL);
      return 0;
    case WM_CLOSE: return 0;  // it goes with the map view
    default: break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

void PressCommandButton(u16 id) {
  if (HWND window = GetToolWindow(WIN_COMMAND)) {
    // A bare id leaves the high word of wParam at 0, which is BN_CLICKED, so WM_COMMAND treats
    // this as a real click.
    SendMessage(window, WM_COMMAND, id, 0);
  } else {
    OnCommandButton(id);
  }
}
