// The map view's map child: the back buffer shown, the clicks of play, the right-button scroll
// drag and the pick menu of a crowded hex.
#include <cstdlib>

#include "graphics/map_anim.h"
#include "graphics/map_view.h"
#include "graphics/palette.h"
#include "graphics/view_geometry.h"
#include "model/action_state.h"
#include "model/attack.h"
#include "model/capture.h"
#include "model/cell_view.h"
#include "model/command_availability.h"
#include "model/driver_flags.h"
#include "model/hex.h"
#include "model/host.h"
#include "model/map_clicks.h"
#include "model/messages.h"
#include "model/move_range.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/production.h"
#include "model/selection.h"
#include "model/site_weapons.h"
#include "model/tables.h"
#include "model/turn_network.h"
#include "net/net_session_manager.h"
#include "shell/command_window.h"
#include "shell/main_frame.h"
#include "shell/map_view.h"
#include "shell/map_view_state.h"
#include "shell/music.h"
#include "shell/pick_menu.h"
#include "shell/tool_window.h"
#include "shell/ui_draw.h"
#include "shell/wait_dialog.h"
#include "shell/window_table.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "windows/production_dialog.h"

namespace {

ViewState& V() { return GetViewState(); }

// The coordinates are signed: during a captured drag the mouse may be left of or above the child,
// where 0xFFFB must read as -5 and not 65531.
int MouseX(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
int MouseY(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

// The index is tested before the table is read, so a number outside the table simply counts as not
// live.
bool IsLive(u16 party) { return party < PARTY_COUNT && GetPartyTable()[party].weapon < WEAPON_COUNT; }

// A site weapon fielded for the pick goes back to nothing unless it was the one chosen.
void DropFieldedPick(u16 chosen) {
  // With NO_INDEX as the choice, whatever was fielded goes. The field is reset either way, so a
  // second call finds nothing to do.
  ViewState& v = V();
  if (v.fieldedForPick != NO_INDEX && v.fieldedForPick != chosen && IsLive(v.fieldedForPick)) {
    ClearPartyRecord(v.fieldedForPick);
  }
  v.fieldedForPick = NO_INDEX;
}

void OnPaint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  SelectGamePalette(dc);
  RealizeGamePalette(dc);
  ViewState& v = V();
  // Rendering waits until here, so several redraw requests between two paints cost one render.
  if (v.rebuild) {
    RenderMapView();
    v.rebuild = false;
  }
  PaintMapView(dc, ps.rcPaint);
  EndPaint(window, &ps);
}

// The right button: a scroll drag starts, and in the action phase the waiting command (or the
// selection) is cancelled.
void OnRightDown(HWND window, int x, int y) {
  ViewState& v = V();
  // The drag starts before the tests below, so the map can still be scrolled while the computer
  // thinks or a peer is busy; just the cancel is held back.
  v.dragging = true;
  v.anchor = POINT{x, y};
  // Capture brings the moves and the button release here even when the mouse leaves the child.
  SetCapture(window);
  HCURSOR drag = LoadCursor(nullptr, IDC_SIZEALL);
  v.savedCursor = SetCursor(drag);
  if (GetThinkingFlag()) return;
  if (!IsOfflineGame() && GetTurnNetwork().IsAnyPeerBusy()) return;
  if (GetGameState()->phase == PHASE_ACTION) PressCommandButton(CMDBTN_CANCEL);
}

void EndDrag() {
  ViewState& v = V();
  if (!v.dragging) return;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this window; its handler
  // would otherwise enter EndDrag again.
  v.dragging = false;
  v.anchor = POINT{-1, -1};
  if (GetCapture() == v.map) ReleaseCapture();
  if (v.savedCursor) SetCursor(v.savedCursor);
  v.savedCursor = nullptr;
}

// A drag of more than 31 pixels scrolls one step the other way and moves the anchor.
void OnMouseMove(HWND window, WPARAM keys, int x, int y) {
  ViewState& v = V();
  if (!v.dragging) return;
  // The button went up without this window hearing of it, so the drag is ended here.
  if (!(keys & MK_RBUTTON)) {
    EndDrag();
    return;
  }
  HWND frame = GetParent(window);
  const int dx = x - v.anchor.x, dy = y - v.anchor.y;
  // With the anchor at 100 and the mouse at 60, dx is -40: the origin moves two columns right and
  // the anchor becomes 60, so the next step needs another 32 pixels. The axes are tested apart, so
  // a diagonal drag may scroll both.
  if (std::abs(dx) >= DRAG_SCROLL_PIXELS) {
    SendMessage(frame, WM_HSCROLL, dx < 0 ? SB_LINEDOWN : SB_LINEUP, reinterpret_cast<LPARAM>(v.hbar));
    v.anchor.x = x;
  }
  if (std::abs(dy) >= DRAG_SCROLL_PIXELS) {
    SendMessage(frame, WM_VSCROLL, dy < 0 ? SB_LINEDOWN : SB_LINEUP, reinterpret_cast<LPARAM>(v.vbar));
    v.anchor.y = y;
  }
}

void OnLeftDown(HWND window, int px, int py) {
  int x = -1, y = -1;
  if (!PixelToCell(px, py, &x, &y)) return;
  const MapViewGeometry& g = *GetViewGeometry();
  // PixelToCell counts from the top left visible cell; with the origin at column 10, row 4 the
  // visible cell 3, 2 is map cell 13, 6.
  MapClickDispatcher(window, x + g.scrollColumn, y + g.scrollRow);
}

// The pick menu's choice: a party that may leave its carrier or site begins its move.
void OnPick(HWND window, UINT id) {
  ViewState& v = V();
  const u16 party = PartyFromPickCommand(window, id);
  // Done before the return below, so an id that gives no live party still clears the fielded one.
  DropFieldedPick(party);
  if (!IsLive(party)) return;
  SetSelectedParty(party);
  // The cell stored when the menu opened; the mouse has since moved to the menu.
  const u16 x = static_cast<u16>(v.pickCell.x), y = static_cast<u16>(v.pickCell.y);
  const PartyRecord& p = GetPartyTable()[party];
  // A carried or stowed party that cannot deploy is just selected; otherwise the click goes to the
  // model's overload of MapClickDispatcher, with the party already chosen.
  if ((p.status & (PARTYST_ABOARD | PARTYST_STOWED)) && !CanCarriedPartyDeploy(party)) {
    SelectCellUnit(x, y, party, 1);
  } else {
    MapClickDispatcher(x, y, party);
  }
  RedrawMap();
  RefreshEveryToolWindow();
}

}  // namespace

ViewState& GetViewState() {
  static ViewState state;
  return state;
}

int RegisterViewMapClass(HINSTANCE instance) {
  WNDCLASS existing;
  if (GetClassInfo(instance, kViewMapClass, &existing)) return 1;
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ViewMapProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kViewMapClass;
  return RegisterClass(&wc) ? 1 : 0;
}

LRESULT ViewMapProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ViewState& v = V();
  switch (message) {
    case WM_CREATE:
      // Set here as well as in MakeChildren, because this runs before CreateWindowEx returns the
      // handle there.
      v.map = window;
      v.rebuild = true;
      v.dragging = false;
      v.anchor = POINT{-1, -1};
      ClearMoveGrid();
      ClearMapMarks();
      StopMusic();
      return 0;
    case WM_DESTROY:
      DropFieldedPick(NO_INDEX);
      DestroyPickMenus();
      StopMusic();
      DestroyMapBackBuffer();
      if (NetSessionManager* session = GetSession()) session->CloseNetworkSession();
      v.map = nullptr;
      return 0;
    case WM_SIZE:
      CreateMapBackBuffer(LOWORD(lParam), HIWORD(lParam));
      RedrawMap();
      return 0;
    // Claims the background as erased; the paint copies the back buffer over it, and an erase in
    // between would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: OnPaint(window); return 0;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED: return RealizeGamePaletteFor(window, message, wParam);
    case WM_LBUTTONDOWN: OnLeftDown(window, MouseX(lParam), MouseY(lParam)); return 0;
    case WM_RBUTTONDOWN: OnRightDown(window, MouseX(lParam), MouseY(lParam)); return 0;
    case WM_MOUSEMOVE: OnMouseMove(window, wParam, MouseX(lParam), MouseY(lParam)); return 0;
    case WM_RBUTTONUP: EndDrag(); return 0;
    case WM_CAPTURECHANGED:
      if (v.dragging && reinterpret_cast<HWND>(lParam) != window) EndDrag();
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      // The frame scrolls with the arrow keys wherever the focus sits in the view.
      return SendMessage(GetParent(window), message, wParam, lParam);
    // The map child owns the pick menu, so the measuring, the drawing and the choice of its items
    // arrive here.
    case WM_MEASUREITEM: MeasurePickItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)); return TRUE;
    case WM_DRAWITEM: DrawPickItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_COMMAND: OnPick(window, LOWORD(wParam)); return 0;
    case UM_PLAY_BOMB_PATTERN: PutBomberPattern(GetBattleForecastRecord(), ATTACK_MODE_AREA); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

HWND GetMapChild() { return V().map; }

u16 GetSelectedParty() { return V().selectedParty; }
void SetSelectedParty(u16 party) { V().selectedParty = party; }
POINT GetLastClickCell() { return V().lastClick; }

int MapClickDispatcher(HWND mapChild, int x, int y) {
  if (GetThinkingFlag() || !IsOnMap(x, y)) return 0;
  ViewState& v = V();
  v.lastClick = POINT{x, y};
  const u16 cx = static_cast<u16>(x), cy = static_cast<u16>(y);
  // Selected ahead of the network tests, so a cell can be looked at during another nation's turn.
  SelectCell(cx, cy, 0);
  const GameStateRecord& g = *GetGameState();
  if (!IsOfflineGame()) {
    if (!IsLocalHumanNation(g.nation)) {
      GetGameHost().BlinkCell(cx, cy);
      RefreshEveryToolWindow();
      return 0;
    }
    if (GetTurnNetwork().IsAnyPeerBusy()) {
      ShowWaitOtherMachine(GetParent(mapChild));
      return 0;
    }
    if (IsEndPhaseBusy()) return 0;
  }
  if (g.phase != PHASE_ACTION) {
    const int done = MapClickDispatcher(cx, cy, NO_INDEX);
    if (g.phase == PHASE_END && CanProduceAtCursorSite()) return SelProductionDialog(GetMainFrame());
    return done;
  }
  const ActionState& a = *GetActionState();
  u16 chosen = NO_INDEX;
  // Candidates are gathered just when a move is about to start; in other states the click goes on
  // with NO_INDEX.
  if (a.actionMode == ACTION_MODE_MOVE && a.moveState == MOVE_STATE_IDLE && !IsInputBlocked()) {
    const MapCell& cell = *GetMapCell(cx, cy);
    const int fielded = cell.site < SITE_COUNT ? CreateSiteWeaponParty(cx, cy, cell.party, cell.site) : -1;
    v.fieldedForPick = fielded >= 0 ? static_cast<u16>(fielded) : u16{NO_INDEX};
    if (BuildPartyPickMenu(IsLive(cell.party) ? cell.party : u16{NO_INDEX}, v.fieldedForPick)) {
      GetGameHost().BlinkCell(cx, cy);
      RefreshEveryToolWindow();
      // Stored before the menu opens, since OnPick takes the cell from it.
      v.pickCell = POINT{x, y};
      POINT at;
      GetCursorPos(&at);
      // On 0 the fielded party is taken back; otherwise it stays for OnPick to keep or drop.
      if (!TrackPartyPickMenu(mapChild, at.x, at.y)) DropFieldedPick(NO_INDEX);
      return 1;
    }
    // No menu was needed: the selected party is taken, and a fielded party other than it is
    // dropped.
    chosen = GetSelectedParty();
    DropFieldedPick(chosen);
    if (chosen == NO_INDEX && IsLive(cell.party) && GetPartyNation(cell.party) != g.nation) {
      // A hex of a nation the current one is not allied with: nothing is picked.
      GetGameHost().BlinkCell(cx, cy);
      RefreshEveryToolWindow();
      return 0;
    }
  }
  return MapClickDispatcher(cx, cy, chosen);
}

void CancelCommandMode() {
  if (GetThinkingFlag() || GetGameState()->phase != PHASE_ACTION) return;
  for (int i = 0; i < 3; ++i) PressCommandButton(CMDBTN_CANCEL);
}
