/*
 * Runs the tool palette: owner-drawn picture buttons below the turn number and the phase icon.
 * Creation, drawing, enabling and clicks all work from the table kButtons, while g_tool holds the
 * window, its bitmaps and the end-phase state until WM_DESTROY resets it. A click goes to
 * OnToolButton, which acts itself or sends the button's command to the main frame. In a network
 * game the buttons follow whose turn it is: EndPhase disables its button, and
 * RefreshToolButtonsForNation sets them anew when the nation changes.
 */
#include "shell/tool_window.h"

#include <cstdio>

#include "graphics/bitmap_helpers.h"
#include "graphics/palette.h"
#include "graphics/text_utils.h"
#include "model/host.h"
#include "model/messages.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "model/turn_driver.h"
#include "model/turn_network.h"
#include "shell/docking.h"
#include "shell/main_frame.h"
#include "shell/map_view.h"
#include "shell/sound_glue.h"
#include "shell/ui_draw.h"
#include "shell/ui_messages.h"
#include "shell/win_main.h"
#include "shell/window_table.h"
#include "win/controls.h"
#include "win/gdi.h"

namespace {

// The last two numbers of each rect are width and height, as OnCreate passes them: {76, 24, 72,
// 20} spans x 76 to 147. The two zoom buttons share one place, so only one may be visible at a
// time. Command 0 marks a button that OnToolButton handles without the frame.
constexpr ToolButton kButtons[] = {
    {TOOL_NEXT_PARTY, {4, 24, 72, 20}, 0, "次の部隊"},        {TOOL_NEXT_SITE, {76, 24, 72, 20}, 0, "次の建物"},
    {TOOL_PARTY_TABLE, {4, 44, 72, 20}, 2032, "部隊表"},      {TOOL_NATION, {76, 44, 72, 20}, 2022, "陣営情報"},
    {TOOL_STATUS_TABLE, {4, 64, 72, 20}, 2033, "状況表"},     {TOOL_ORDERS, {76, 64, 72, 20}, 40017, "指令書"},
    {TOOL_HQ, {4, 88, 72, 20}, 2031, "ＨＱマップ"},           {TOOL_ZOOM_IN, {76, 88, 72, 20}, CMD_ZOOM, "拡大表示"},
    {TOOL_ZOOM_OUT, {76, 88, 72, 20}, CMD_ZOOM, "広域表示"},  {TOOL_PARTY_INFO, {4, 108, 72, 20}, 2034, "選択部隊"},
    {TOOL_TERRAIN_INFO, {76, 108, 72, 20}, 2035, "選択地形"}, {TOOL_WEAPON, {4, 128, 72, 20}, 2020, "兵器性能"},
    {TOOL_TERRAIN, {76, 128, 72, 20}, 2021, "地形情報"},      {TOOL_END_PHASE, {4, 152, 144, 20}, 0, "フェイズ終了"},
};
constexpr int kButtonCount = static_cast<int>(sizeof kButtons / sizeof kButtons[0]);
constexpr char kEndTurnLabel[] = "ターン終了";
constexpr int kPictureRow = 20;

struct ToolWindowState {
  HWND window = nullptr;
  HBITMAP background = nullptr;
  HPALETTE backgroundPalette = nullptr;
  HBITMAP phaseIcons = nullptr;
  HPALETTE phaseIconsPalette = nullptr;
  // Indexed by button id minus TOOL_NEXT_PARTY. The range runs on to TOOL_END_TURN_PICTURE, a
  // second picture for the end-phase button rather than a button of its own.
  HBITMAP pictures[TOOL_END_TURN_PICTURE - TOOL_NEXT_PARTY + 1] = {};
  HPALETTE picturePalettes[TOOL_END_TURN_PICTURE - TOOL_NEXT_PARTY + 1] = {};
  HFONT font = nullptr;
  int endPhaseBusy = 0;
  int endTurnDrawn = 0;  // button 3113 was last drawn in phase 6
};
ToolWindowState g_tool;

// Null before creation and after destruction, so callers test the result.
HWND Button(u16 id) { return g_tool.window ? GetDlgItem(g_tool.window, id) : nullptr; }

const ToolButton* Find(u16 id) {
  for (const ToolButton& b : kButtons) {
    if (b.id == id) return &b;
  }
  return nullptr;
}

void LoadPictures() {
  ToolWindowState& t = g_tool;
  t.background = LoadBitmapResource(TOOL_BACKGROUND, &t.backgroundPalette);
  t.phaseIcons = LoadBitmapResource(PHASE_ICONS, &t.phaseIconsPalette);
  for (int i = 0; i <= TOOL_END_TURN_PICTURE - TOOL_NEXT_PARTY; ++i) {
    t.pictures[i] = LoadBitmapResource(static_cast<WORD>(TOOL_NEXT_PARTY + i + TOOL_PICTURE_BASE), &t.picturePalettes[i]);
  }
  t.font = CreateUiFont(12, 1, 0);
}

void FreePictures() {
  ToolWindowState& t = g_tool;
  DeleteBitmapPair(t.background, t.backgroundPalette);
  DeleteBitmapPair(t.phaseIcons, t.phaseIconsPalette);
  for (int i = 0; i <= TOOL_END_TURN_PICTURE - TOOL_NEXT_PARTY; ++i) DeleteBitmapPair(t.pictures[i], t.picturePalettes[i]);
  if (t.font) DeleteObject(t.font);
  // Resets everything, the window handle and the busy flag included; from here on Button returns
  // null.
  t = ToolWindowState{};
}

bool OnCreate(HWND window) {
  // Set before anything else because ShowZoomButtons finds its buttons through it. A false return
  // makes WM_CREATE answer -1, which cancels the window.
  g_tool.window = window;
  RestoreWindowRect(window, WIN_TOOL);
  for (const ToolButton& b : kButtons) {
    HWND button = CreateWindow("BUTTON", b.label, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, b.rect.left, b.rect.top,
                               b.rect.right, b.rect.bottom, window,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(b.id)), GetInstance(), nullptr);
    if (!button) return false;
  }
  ShowZoomButtons(GetZoomMode());
  SetToolWindow(WIN_TOOL, window);
  LoadPictures();
  SetSnapping(0);
  return true;
}

void OnPaint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  SelectGamePalette(dc);
  RealizeGamePalette(dc);
  const RECT& u = ps.rcPaint;
  // WM_ERASEBKGND erases nothing, so the background has to be laid down here, for the update
  // rectangle only.
  if (g_tool.background) {
    BlitBitmapPart(dc, u.left, u.top, u.right - u.left, u.bottom - u.top, g_tool.background, u.left, u.top);
  } else {
    FillRectSolid(dc, u.left, u.top, u.right - 1, u.bottom - 1, PALETTERGB(95, 84, 0));
  }
  const GameStateRecord& g = *GetGameState();
  if (g.nation >= 1 && g.nation <= NATION_COUNT) {
    // Nations are numbered from 1 and each has a column of 32 by 16 icons: nation 3 in row 4 takes
    // its icon from (64, 64). Without a valid nation no icon is drawn.
    const int row = PhaseIconRow(g.phase, g.turn, g.productionPhase);
    BlitBitmapPart(dc, 116, 4, 32, 16, g_tool.phaseIcons, (g.nation - 1) * 32, row * 16);
  }
  char turn[16];
  // The remainder keeps the display to three digits: turn 1005 shows as "005".
  std::snprintf(turn, sizeof turn, "%03d", g.turn % 1000);
  SetTextColor(dc, RGB(255, 255, 255));
  disptext(dc, 40, 6, turn, 14, 0, 1);
  EndPaint(window, &ps);
}

void OnDrawItem(const DRAWITEMSTRUCT* draw) {
  if (draw->CtlID < TOOL_NEXT_PARTY || draw->CtlID > TOOL_END_TURN_PICTURE) return;
  // Focus changes alone are skipped.
  if (!(draw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
  const ToolButton* b = Find(static_cast<u16>(draw->CtlID));
  if (!b) return;
  u16 picture = b->id;
  const char* label = b->label;
  // In PHASE_END the same button ends the whole turn, so it takes the other picture and label.
  // This is decided at drawing time, so the button must be invalidated whenever the phase changes.
  if (b->id == TOOL_END_PHASE) {
    g_tool.endTurnDrawn = GetGameState()->phase == PHASE_END;
    if (g_tool.endTurnDrawn) {
      picture = TOOL_END_TURN_PICTURE;
      label = kEndTurnLabel;
    }
  }
  DrawPictureButton(draw, g_tool.pictures[picture - TOOL_NEXT_PARTY], kPictureRow, label, g_tool.font,
                    (draw->itemState & ODS_SELECTED) != 0, (draw->itemState & ODS_DISABLED) != 0);
}

bool IsPersonHereCurrent() { return IsLocalHumanNation(GetGameState()->nation) != 0; }

void EndPhase(HWND window) {
  if (!IsOfflineGame()) {
    // In a network game the request is dropped silently unless the current nation is played by a
    // person here and no peer is busy. The button is disabled before the phase ends, so a second
    // click cannot end the next one too.
    if (!IsPersonHereCurrent() || GetTurnNetwork().IsAnyPeerBusy()) return;
    if (HWND b = Button(TOOL_END_PHASE)) EnableWindow(b, FALSE);
    g_tool.endPhaseBusy = 1;
  }
  const u16 phase = GetGameState()->phase;
  if (phase == PHASE_ACTION || phase == PHASE_END) EndActionPhase();
  // The window may have gone while EndActionPhase ran.
  if (IsWindow(window)) {
    InvalidateRect(window, nullptr, FALSE);
    if (HWND b = Button(TOOL_END_PHASE)) InvalidateRect(b, nullptr, FALSE);
  }
}

}  // namespace

const ToolButton* GetToolButtons() { return kButtons; }
int GetToolButtonCount() { return kButtonCount; }

// Returns the row of the phase icon bitmap; for supply and replenish the phase number itself is
// the row. On turn 1 rows below 3 are raised to 3, so an unlisted phase shows row 0 later but row
// 3 then, while PHASE_END with productionPhase 1 shows row 4 on both.
int PhaseIconRow(u16 phase, u16 turn, u16 productionPhase) {
  int row;
  if (phase == PHASE_MISSILE) {
    row = 5;
  } else if (phase == PHASE_END) {
    row = productionPhase == 0 ? 3 : 4;
  } else if (phase == PHASE_IDLE || phase == PHASE_ACTION) {
    row = 3;
  } else if (phase == PHASE_SUPPLY || phase == PHASE_REPLENISH) {
    row = phase;
  } else {
    row = 0;
  }
  if (turn == 1 && row < 3) row = 3;
  return row;
}

HWND CreateToolWindow(HWND frame) {
  return CreatePaletteWindow(WIN_TOOL, LoadStringShared(IDS_TOOL_TITLE), TOOL_CLIENT_WIDTH, TOOL_CLIENT_HEIGHT, frame,
                             WS_SYSMENU, true);
}

LRESULT ToolWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return OnCreate(window) ? 0 : -1;
    case WM_DESTROY:
      SaveWindowRect(WIN_TOOL);
      FreePictures();
      return 0;
    case WM_MOVE: OnPaletteMove(window); return 0;
    case WM_PAINT: OnPaint(window); return 0;
    // Claims the erasing as done, which avoids a flash before OnPaint covers the area.
    case WM_ERASEBKGND: return 1;
    // Closing only toggles the palette and does not destroy it here.
    case WM_CLOSE: ToggleToolWindow(WIN_TOOL); return 0;
    case WM_SHOWWINDOW:
      // When the frame is restored, the default handling would show this owned window again.
      // Returning early keeps it hidden while another nation than the user's has the turn.
      if (wParam && lParam == SW_PARENTOPENING && GetUserNation() != GetGameState()->nation) return 0;
      break;
    case WM_ACTIVATEAPP:
      // Hands activation to the frame, so that the palette does not keep the keyboard.
      if (wParam && GetMainFrame()) SetActiveWindow(GetMainFrame());
      return 0;
    case WM_DRAWITEM: OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_COMMAND:
      // A double click's second press comes as BN_DOUBLECLICKED: one action a click.
      if (HIWORD(wParam) == BN_CLICKED) OnToolButton(window, LOWORD(wParam));
      return 0;
    case UM_NATION_CHANGED:
      RefreshToolButtonsForNation();
      InvalidateRect(window, nullptr, FALSE);
      if (HWND b = Button(TOOL_END_PHASE)) InvalidateRect(b, nullptr, FALSE);
      return 0;
    default: break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// Non-zero zoom leaves only the zoom-out button visible. SW_SHOWNA shows it without activating it.
void ShowZoomButtons(int zoom) {
  if (HWND in = Button(TOOL_ZOOM_IN)) ShowWindow(in, zoom ? SW_HIDE : SW_SHOWNA);
  if (HWND out = Button(TOOL_ZOOM_OUT)) ShowWindow(out, zoom ? SW_SHOWNA : SW_HIDE);
}

void EnableToolButtons(int on) {
  for (const ToolButton& b : kButtons) {
    if (HWND button = Button(b.id)) EnableWindow(button, on ? TRUE : FALSE);
  }
  if (on) ShowZoomButtons(GetZoomMode());
}

void EnableSearchButtons(int on) {
  for (u16 id : {TOOL_NEXT_PARTY, TOOL_NEXT_SITE}) {
    if (HWND button = Button(id)) EnableWindow(button, on ? TRUE : FALSE);
  }
}

void OnToolButton(HWND window, u16 id) {
  const ToolButton* b = Find(id);
  if (!b) return;
  // Returns only when the sound has ended, so the action follows the click sound. Unknown ids have
  // already left silently.
  PlayButtonSound();
  switch (id) {
    case TOOL_NEXT_PARTY: SelectNextParty(); return;
    case TOOL_NEXT_SITE: SelectNextSite(); return;
    case TOOL_END_PHASE: EndPhase(window); return;
    case TOOL_ZOOM_IN:
    // The pair is swapped first, then the break leads on to the send below; both buttons carry the
    // same CMD_ZOOM.
    case TOOL_ZOOM_OUT: ShowZoomButtons(id == TOOL_ZOOM_IN ? 1 : 0); break;
    default: break;
  }
  if (b->command && GetMainFrame()) SendMessage(GetMainFrame(), WM_COMMAND, b->command, 0);
}

int IsEndPhaseBusy() { return g_tool.endPhaseBusy; }
// Clears the flag only; the button stays disabled until it is enabled separately.
void ClearEndPhaseBusy() { g_tool.endPhaseBusy = 0; }

// In a network game the HQ, weapon and terrain buttons stay usable during the others' turns, and
// the rest need a local person's turn. This also enables the button that EndPhase disabled.
// Offline only the busy flag is cleared.
void RefreshToolButtonsForNation() {
  if (!IsOfflineGame()) {
    const bool here = IsPersonHereCurrent();
    for (const ToolButton& b : kButtons) {
      const bool always = b.id == TOOL_HQ || b.id == TOOL_WEAPON || b.id == TOOL_TERRAIN;
      if (HWND button = Button(b.id)) EnableWindow(button, always || here ? TRUE : FALSE);
    }
    ShowZoomButtons(GetZoomMode());
  }
  g_tool.endPhaseBusy = 0;
}
