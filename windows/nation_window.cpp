/*
 * Shows the nation whose turn it is: name, turn, funds, income and a two-column list of its site
 * types. One shared state holds the icon sheet and the totals noted at the last update. A refresh
 * notes the totals again and repaints only if one differs, while a change of nation repaints
 * regardless. The shared info-window helpers create the window and store its placement.
 */
#include "windows/nation_window.h"

#include <string>

#include "graphics/bitmap_helpers.h"
#include "graphics/icons.h"
#include "graphics/palette.h"
#include "graphics/text_utils.h"
#include "model/messages.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "model/turn_start.h"
#include "model/unit_types.h"
#include "shell/win_main.h"
#include "shell/window_table.h"
#include "support/program_folder.h"
#include "win/mdi.h"
#include "win/resource.h"
#include "windows/info_window_support.h"
#include "windows/names.h"

namespace {

constexpr unsigned IDS_NATION_TITLE = 22869;
constexpr unsigned IDS_NATION_NAME = 22866;
constexpr unsigned IDS_TURN = 22867;
constexpr unsigned IDS_FUNDS = 22868;
constexpr unsigned IDS_INCOME = 22835;
constexpr int kShownTypes = 15;  // 27..41: the bridge is not listed

// One instance serves the window: filled at WM_CREATE and reset at WM_DESTROY. The totals are kept
// only for comparison; Paint reads the tables afresh.
struct NationWindowState {
  HBITMAP sheet = nullptr;
  HPALETTE palette = nullptr;
  unsigned sites = 0;  // as last shown
  u32 funds = 0;
};
NationWindowState g_nation;

u16 CurrentNation() { return GetGameState()->nation; }

void Paint(HDC dc) {
  SelectGamePalette(dc);
  const u16 n = CurrentNation();
  // Outside 1 to NATION_COUNT the pointer stays null, and funds, income and counts are shown as 0.
  const NationRecord* nation = n >= 1 && n <= NATION_COUNT ? GetNationTable() + (n - 1) : nullptr;
  SetTextColor(dc, RGB(0, 0, 0));
  disptext(dc, 23, 10, Format("%s　%-16s", LoadText(IDS_NATION_NAME).c_str(), NationNameText(n).c_str()).c_str(), 12,
           0, 1);
  disptext(dc, 23, 31, Format("%s　　%3d", LoadText(IDS_TURN).c_str(), GetGameState()->turn).c_str(), 12, 0, 1);
  disptext(dc, 190, 10, Format("%s　%10ld", LoadText(IDS_FUNDS).c_str(), nation ? long(nation->funds) : 0L).c_str(),
           12, 0, 1);
  disptext(dc, 190, 31, Format("%s　　%10ld", LoadText(IDS_INCOME).c_str(), nation ? long(SiteIncome(n)) : 0L).c_str(),
           12, 0, 1);
  const SiteTypeRecord* types = GetSiteTypeTable();
  // With the null brush Rectangle draws an outline only and leaves the inside as it was.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  int x = 23, y = 60;
  for (int i = 0; i < kShownTypes; ++i) {
    // Rectangle leaves out its right and bottom edges: at x 23 the outline covers columns 22 to
    // 56.
    Rectangle(dc, x - 1, y - 1, x + 34, y + 34);
    DrawSiteIcon(dc, x, y, static_cast<u16>(SITE_TYPE_FIRST + i), n, g_nation.sheet);
    const int count = nation ? nation->siteCounts[i] : 0;
    disptext(dc, x + 40, y - 6, Format("%-8s  %2d", TerrainNameText(SITE_TYPE_FIRST + i).c_str(), count).c_str(), 12,
             0, 1);
    disptext(dc, x + 40, y + 11, Format("収納数    %2d", types[i].capacity).c_str(), 12, 0, 1);
    disptext(dc, x + 40, y + 28, Format("収納    %4s", MakeLayerText(i).c_str()).c_str(), 12, 0, 1);
    // Even entries are followed by the right column of the same row, odd ones by the left column
    // 60 lower: 0 at (23, 60), 1 at (190, 60), 2 at (23, 120), and the last, 14, at (23, 480).
    if (i % 2 == 0) {
      x = 190;
    } else {
      x = 23;
      y += 60;
    }
  }
  // The earlier brush goes back before EndPaint releases the DC.
  SelectObject(dc, oldBrush);
}

// Notes the totals that the next UM_REFRESH compares against, so it has to run whenever a repaint
// is asked for because of new data.
void Note(HWND window) {
  const u16 n = CurrentNation();
  g_nation.sites = SumNationSiteCounts(window, n);
  g_nation.funds = n >= 1 && n <= NATION_COUNT ? GetNationTable()[n - 1].funds : 0;
}

}  // namespace

int RegisterNationWindowClass() {
  return RegisterInfoClass(WIN_NATION, NationWindowProc, 9005, CS_HREDRAW | CS_VREDRAW, 0, LTGRAY_BRUSH);
}

HWND CreateNationWindow(HWND mdiClient) {
  return CreateInfoChild(mdiClient, WIN_NATION, IDS_NATION_TITLE, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                         NATION_WINDOW_WIDTH, NATION_WINDOW_HEIGHT, "SiteInfoWindow");
}

unsigned SumNationSiteCounts(HWND, u16 nation) {
  if (nation < 1 || nation > NATION_COUNT) return 0;
  unsigned sum = 0;
  // The sum runs over SITE_TYPE_COUNT types, not just the kShownTypes that Paint lists;
  // GetSiteCount takes the nation from 0.
  for (int i = 0; i < SITE_TYPE_COUNT; ++i) sum += GetSiteCount(nation - 1, i);
  return sum;
}

std::string MakeLayerText(int row) {
  if (row < 0 || row >= SITE_TYPE_COUNT) return "なし";
  static constexpr const char* kLayers[] = {"高空", "地上", "海上", " 低空"};
  const u16 kinds = GetSiteTypeTable()[row].kinds;
  std::string text;
  // Bit b selects name b, lowest first: kinds 6 has bits 1 and 2 and gives "地上海上". With none of
  // the four bits set the result is "なし".
  for (int b = 0; b < 4; ++b) {
    if (kinds & (1u << b)) text += kLayers[b];
  }
  return text.empty() ? "なし" : text;
}

LRESULT NationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // The file name is joined on directly, so the folder text has to bring its own closing
      // separator.
      g_nation.sheet = LoadBitmapFile((std::string(GetProgramFolder()) + "ter32.bmp").c_str(), &g_nation.palette);
      Note(window);
      RestoreWindowRect(window, WIN_NATION);
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      Paint(dc);
      EndPaint(window, &ps);
      return 0;
    }
    case UM_REFRESH: {
      // The old totals are copied out first, because Note overwrites them.
      const unsigned sites = g_nation.sites;
      const u32 funds = g_nation.funds;
      Note(window);
      if (sites != g_nation.sites || funds != g_nation.funds) InvalidateRect(window, nullptr, TRUE);
      return 0;
    }
    case UM_NATION_CHANGED:
      // Repainted without comparing, since the name and the icons change with the nation even when
      // both totals happen to be equal.
      if (wParam) {
        Note(window);
        InvalidateRect(window, nullptr, TRUE);
      }
      return 0;
    // Breaks instead of returning: DefMDIChildProc must see WM_MOVE too, so that the MDI client
    // can update its scroll bars.
    case WM_MOVE: KeepBelowClientTop(window); break;
    case WM_CLOSE: CloseInfoWindow(WIN_NATION); return 0;
    case WM_DESTROY:
      StoreInfoPlacement(window, WIN_NATION);
      DeleteBitmapPair(g_nation.sheet, g_nation.palette);
      // Clears the freed handles, so a window opened later starts from an empty state.
      g_nation = NationWindowState{};
      break;
    default: break;
  }
  return DefMDIChildProc(window, message, wParam, lParam);
}
