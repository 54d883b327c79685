/*
 * Draws the small overview map and lets the user steer the map view with it. Render paints all
 * cells into a kept bitmap, and Paint only copies that bitmap and frames the view rectangle, so a
 * drag needs no new rendering. Clicks and drags move just the rectangle in g_hq; the map view is
 * told to scroll when the button is released. In the other direction, UM_HQ_VIEW_MOVED takes the
 * rectangle from the map view's geometry again, and UM_REFRESH renders the cells anew. The
 * window's state lives from WM_CREATE to WM_DESTROY, except the mode, which outlives it.
 */
#include "shell/hq_window.h"

#include <algorithm>

#include "graphics/bitmap_helpers.h"
#include "graphics/palette.h"
#include "graphics/sheet_layout.h"
#include "graphics/sheets.h"
#include "graphics/view_geometry.h"
#include "model/host.h"
#include "model/messages.h"
#include "model/nations.h"
#include "model/tables.h"
#include "shell/docking.h"
#include "shell/main_frame.h"
#include "shell/ui_draw.h"
#include "shell/ui_messages.h"
#include "shell/window_table.h"
#include "shell/win_main.h"
#include "win/controls.h"
#include "win/gdi.h"

namespace {

constexpr int kNobodyTile = 26;         // the first owner tile: sites of nobody
constexpr int kOwnerTiles = 26;         // owner n: tile 26 + n
// In these modes terrain 1 gives tile 35, whereas the terrain mode counts from the strip's start
// and gives tile 0.
constexpr int kTerrainTiles = 34;       // an unowned cell of the ownership modes: terrain + 34
constexpr u16 kBridge = 42;
constexpr COLORREF kMarginColour = PALETTERGB(95, 84, 0);
constexpr int kModeButtonWidth = 48, kModeButtonHeight = 20;
constexpr const char* kModeLabels[] = {"地形", "勢力", "部隊"};

struct HQState {
  HWND window = nullptr;
  HBITMAP map = nullptr;
  HBITMAP pictures[3] = {};
  HPALETTE picturePalettes[3] = {};
  HFONT font = nullptr;
  int mode = HQ_MODE_TERRAIN;  // kept from one opening to the next
  RECT view{};
  bool dragging = false;
};
HQState g_hq;

// Keeps a tile number inside the strip: anything below 0 or past the end becomes the tile of
// nobody. Terrain 0 in the terrain mode asks for -1 and lands here.
int Clamp(int tile) { return tile >= 0 && tile < HQ_TILE_COUNT ? tile : kNobodyTile; }

bool Owned(const MapCell& cell) { return cell.owner != NO_NATION; }

// The party on the cell as the user's nation sees it on its domain's layer.
bool SeenParty(const MapCell& cell, u16* nation) {
  const u16 party = cell.party;
  if (party >= PARTY_COUNT) return false;
  const PartyRecord& p = GetPartyTable()[party];
  if (p.weapon >= WEAPON_COUNT) return false;
  const u16 domain = GetWeaponTable()[p.weapon].domain;
  const u16 user = GetUserNation();
  if (domain >= LAYER_COUNT || user < 1 || user > NATION_COUNT) return false;
  // Each layer has one bit a nation, nation 1 at bit 0 and nation 3 at bit 2. The range check
  // above keeps the shift from going negative for user 0.
  if (!((cell.detect[domain] >> (user - 1)) & 1)) return false;
  *nation = GetPartyNation(party);
  return true;
}

// Does nothing without a window, so a late call is harmless. The bitmap is made at the first call
// and reused until OnDestroy deletes it.
void Render() {
  HQState& h = g_hq;
  if (!h.window) return;
  HDC dc = GetDC(h.window);
  if (!h.map) h.map = CreateCompatibleBitmap(dc, HQ_MAP_PIXELS, HQ_MAP_PIXELS);
  HDC target = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(target, h.map);
  RenderHQMap(target, 0, 0, GetMapCells(), h.mode);
  // The bitmap must leave the memory dc before Paint can select it into another one.
  SelectObject(target, old);
  DeleteDC(target);
  ReleaseDC(h.window, dc);
}

void Paint(HWND window) {
  HQState& h = g_hq;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  SelectGamePalette(dc);
  RealizeGamePalette(dc);
  const int end = HQ_MARGIN + HQ_MAP_PIXELS;
  // Four strips cover the border around the map, with inclusive right and bottom edges: the map
  // takes pixels 3 to 194, so the right strip runs from 195 to 197 and the bottom one from 195 to
  // 223.
  FillRectSolid(dc, 0, 0, HQ_CLIENT_WIDTH - 1, HQ_MARGIN - 1, kMarginColour);
  FillRectSolid(dc, 0, 0, HQ_MARGIN - 1, end - 1, kMarginColour);
  FillRectSolid(dc, end, 0, HQ_CLIENT_WIDTH - 1, end - 1, kMarginColour);
  FillRectSolid(dc, 0, end, HQ_CLIENT_WIDTH - 1, HQ_CLIENT_HEIGHT - 1, kMarginColour);
  BlitBitmapPart(dc, HQ_MARGIN, HQ_MARGIN, HQ_MAP_PIXELS, HQ_MAP_PIXELS, h.map, 0, 0);
  FrameRectColor(dc, h.view.left, h.view.top, h.view.right - 1, h.view.bottom - 1, RGB(255, 255, 255));
  EndPaint(window, &ps);
}

void DrawModeButton(const DRAWITEMSTRUCT* draw) {
  const int index = static_cast<int>(draw->CtlID) - HQ_BUTTON_TERRAIN;
  if (index < 0 || index > 2) return;
  // The button of the current mode stays drawn as pressed; index 0 belongs to mode 1, hence the
  // offset.
  const bool pressed = index + HQ_MODE_TERRAIN == g_hq.mode || (draw->itemState & ODS_SELECTED);
  DrawPictureButton(draw, g_hq.pictures[index], kModeButtonHeight, kModeLabels[index], g_hq.font, pressed,
                    (draw->itemState & ODS_DISABLED) != 0);
}

bool OnCreate(HWND window) {
  HQState& h = g_hq;
  h.window = window;
  h.dragging = false;
  h.view = HQViewRect();
  for (int i = 0; i < 3; ++i) {
    // The buttons stand below the map at x 22, 78 and 134, each 48 wide with a gap of 8.
    HWND button = CreateWindow("BUTTON", kModeLabels[i], WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 22 + 56 * i, 200,
                               kModeButtonWidth, kModeButtonHeight, window,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(HQ_BUTTON_TERRAIN + i)), GetInstance(),
                               nullptr);
    if (!button) return false;
    h.pictures[i] = LoadBitmapResource(static_cast<WORD>(HQ_MODE_PICTURES + i), &h.picturePalettes[i]);
  }
  h.font = CreateUiFont(12, 1, 0);
  // Needs h.window, which is set at the top of this function; without it Render would return and
  // leave no bitmap to paint.
  Render();
  SetToolWindow(WIN_HQ, window);
  RestoreWindowRect(window, WIN_HQ);
  SetSnapping(0);
  return true;
}

void OnDestroy() {
  HQState& h = g_hq;
  // The rectangle is saved while the window still exists.
  SaveWindowRect(WIN_HQ);
  if (h.map) DeleteObject(h.map);
  for (int i = 0; i < 3; ++i) DeleteBitmapPair(h.pictures[i], h.picturePalettes[i]);
  if (h.font) DeleteObject(h.font);
  const int mode = h.mode;
  // Clears the deleted handles and the window together, which also turns later calls of Render
  // into no-ops. The mode is carried over by hand.
  h = HQState{};
  h.mode = mode;
}

bool InsideMap(int x, int y) {
  return x >= HQ_MARGIN && x < HQ_MARGIN + HQ_MAP_PIXELS && y >= HQ_MARGIN && y < HQ_MARGIN + HQ_MAP_PIXELS;
}

void MoveView(HWND window, LPARAM lParam) {
  // The casts to short keep the sign. With the mouse captured, a drag past the left or top edge
  // gives negative coordinates, which would otherwise read as large positive ones.
  MoveHQViewTo(window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  InvalidateRect(window, nullptr, FALSE);
}

}  // namespace

int HQTileForCell(const MapCell& cell, int mode) {
  u16 nation = 0;
  // A party the user sees comes first, so it shows even on a bridge or on a site with an owner.
  if (mode == HQ_MODE_UNITS && SeenParty(cell, &nation)) return Clamp(kOwnerTiles + nation);
  // A bridge of nobody would ask for the tile past the strip's end in the modes of ownership.
  if (cell.terrain == kBridge) return kNobodyTile;
  // An owner number above NATION_COUNT is drawn as tile 26, and -1 marks a cell without an owner.
  const int owner = Owned(cell) ? kOwnerTiles + (cell.owner <= NATION_COUNT ? cell.owner : 0) : -1;
  const int terrain = kTerrainTiles + cell.terrain;
  switch (mode) {
    case HQ_MODE_TERRAIN: return Clamp(owner >= 0 ? owner : cell.terrain - 1);
    case HQ_MODE_OWNER: return Clamp(owner >= 0 ? owner : terrain);
    // In the parties' mode an owned cell without a visible party gets the neutral tile, so its
    // owner's colour cannot be mistaken for a party's.
    default: return Clamp(Owned(cell) ? kNobodyTile : terrain);
  }
}

void RenderHQMap(HDC dc, int x, int y, const MapCell* cells, int mode) {
  const MapSheets& sheets = GetMapSheets();
  HPALETTE old = sheets.hqPalette ? SelectPalette(dc, sheets.hqPalette, FALSE) : nullptr;
  if (sheets.hqPalette) RealizePalette(dc);
  HDC strip = CreateCompatibleDC(dc);
  HGDIOBJ oldStrip = sheets.hqTiles ? SelectObject(strip, sheets.hqTiles) : nullptr;
  for (int row = 0; row < MAP_SIZE; ++row) {
    for (int column = 0; column < MAP_SIZE; ++column) {
      const int tile = HQTileForCell(cells[row * MAP_SIZE + column], mode);
      // The strip holds its tiles side by side in one row, so tile 26 starts at x 78.
      BitBlt(dc, x + HQ_CELL_PIXELS * column, y + HQ_CELL_PIXELS * row, HQ_CELL_PIXELS, HQ_CELL_PIXELS, strip,
             HQ_CELL_PIXELS * tile, 0, SRCCOPY);
    }
  }
  if (oldStrip) SelectObject(strip, oldStrip);
  DeleteDC(strip);
  if (old) SelectPalette(dc, old, FALSE);
}

// A scroll origin of column 10 with 20 visible columns gives left 33 and right 93.
RECT HQViewRect() {
  const MapViewGeometry& g = *GetViewGeometry();
  RECT r;
  r.left = g.scrollColumn * HQ_CELL_PIXELS + HQ_MARGIN;
  r.top = g.scrollRow * HQ_CELL_PIXELS + HQ_MARGIN;
  r.right = r.left + static_cast<LONG>(g.visibleColumns) * HQ_CELL_PIXELS;
  r.bottom = r.top + static_cast<LONG>(g.visibleRows) * HQ_CELL_PIXELS;
  return r;
}

POINT MoveHQViewTo(HWND, int x, int y) {
  const MapViewGeometry& g = *GetViewGeometry();
  // With 20 visible columns, x 102 is column 33, less 10 is 23, made even 22. Points left of the
  // map give a negative column, which the clamp turns into 0.
  int column = (x - HQ_MARGIN) / HQ_CELL_PIXELS - static_cast<int>(g.visibleColumns / 2);
  int row = (y - HQ_MARGIN) / HQ_CELL_PIXELS - static_cast<int>(g.visibleRows / 2);
  // Rounding down comes after the clamp, so the result stays within the limits; an odd largest
  // origin gives the even number below it.
  column = std::clamp(column, 0, static_cast<int>(g.maxScrollColumn)) & ~1;
  row = std::clamp(row, 0, static_cast<int>(g.maxScrollRow)) & ~1;
  RECT& r = g_hq.view;
  r.left = column * HQ_CELL_PIXELS + HQ_MARGIN;
  r.top = row * HQ_CELL_PIXELS + HQ_MARGIN;
  r.right = r.left + static_cast<LONG>(g.visibleColumns) * HQ_CELL_PIXELS;
  r.bottom = r.top + static_cast<LONG>(g.visibleRows) * HQ_CELL_PIXELS;
  return POINT{column, row};
}

int GetHQMode() { return g_hq.mode; }

HWND CreateHQWindow(HWND frame) {
  return CreatePaletteWindow(WIN_HQ, LoadStringShared(IDS_HQ_TITLE), HQ_CLIENT_WIDTH, HQ_CLIENT_HEIGHT, frame,
                             WS_SYSMENU, true);
}

LRESULT HQWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HQState& h = g_hq;
  switch (message) {
    case WM_CREATE: return OnCreate(window) ? 0 : -1;
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_MOVE: OnPaletteMove(window); return 0;
    case WM_PAINT: Paint(window); return 0;
    // Paint covers the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_CLOSE:
      // Closing goes through the frame's toggle command, the same way as the menu, instead of
      // destroying the window here.
      if (GetMainFrame()) SendMessage(GetMainFrame(), WM_COMMAND, 2031, 0);
      return 0;
    case WM_SHOWWINDOW:
      // When the frame is restored, DefWindowProc would show this window again. Returning early
      // keeps it hidden while a nation other than the user's is acting.
      if (wParam && lParam == SW_PARENTOPENING && GetUserNation() != GetGameState()->nation) return 0;
      break;
    case WM_DRAWITEM: DrawModeButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id < HQ_BUTTON_TERRAIN || id > HQ_BUTTON_UNITS || HIWORD(wParam) != BN_CLICKED) return 0;
      const int mode = id - HQ_BUTTON_TERRAIN + HQ_MODE_TERRAIN;
      // A click on the current mode's button skips the rendering and only repaints.
      if (mode != h.mode) {
        h.mode = mode;
        Render();
        for (int b = HQ_BUTTON_TERRAIN; b <= HQ_BUTTON_UNITS; ++b) InvalidateRect(GetDlgItem(window, b), nullptr, FALSE);
      }
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (!InsideMap(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))) return 0;
      h.dragging = true;
      // The capture keeps the moves and the release coming when the pointer leaves the window
      // during a drag.
      SetCapture(window);
      MoveView(window, lParam);
      return 0;
    case WM_MOUSEMOVE:
      if (h.dragging && (wParam & MK_LBUTTON)) MoveView(window, lParam);
      return 0;
    case WM_LBUTTONUP: {
      if (!h.dragging) return 0;
      MoveView(window, lParam);
      // Undoes the scaling of MoveHQViewTo: left 69 is column 22. The values are exact, as the
      // rectangle was built from whole cells.
      const int column = (h.view.left - HQ_MARGIN) / HQ_CELL_PIXELS, row = (h.view.top - HQ_MARGIN) / HQ_CELL_PIXELS;
      SendToToolWindow(WIN_VIEW, UM_SCROLL_TO, 0, MAKELPARAM(column, row));
      h.dragging = false;
      ReleaseCapture();
      return 0;
    }
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED: return RealizeGamePaletteFor(window, message, wParam);
    case UM_REFRESH:
      Render();
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case UM_HQ_VIEW_MOVED:
      h.view = HQViewRect();
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    default: break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}
