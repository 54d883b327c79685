/*
 * Charts how the nations compare, in an MDI child with a row of buttons that switch between views:
 * bars for buildings and visible forces, lines over the turns for income, battles and losses. One
 * global state holds the chosen view, the scales and the bitmaps, loaded when the window is
 * created and freed when it is destroyed. Each paint reads the game's records afresh. The frame is
 * drawn first because it picks the scales that the bars and lines then use, so the drawing steps
 * cannot be reordered.
 */
#include "windows/progress_window.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "graphics/bitmap_helpers.h"
#include "graphics/blit.h"
#include "graphics/palette.h"
#include "graphics/text_utils.h"
#include "model/host.h"
#include "model/messages.h"
#include "model/nations.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "model/war_stats.h"
#include "shell/win_main.h"
#include "shell/window_table.h"
#include "support/program_folder.h"
#include "win/controls.h"
#include "win/mdi.h"
#include "win/resource.h"
#include "windows/info_window_support.h"

namespace {

constexpr unsigned IDS_PROGRESS_TITLE = 22870;
constexpr unsigned IDS_ZERO_PARTIES = 22871;
constexpr unsigned IDS_ZERO_INCOME = 22919;
constexpr COLORREF kBackground = PALETTERGB(0x5F, 0x55, 0x00);
constexpr COLORREF kPanel = RGB(255, 255, 255);
constexpr COLORREF kBand = RGB(0xDF, 0xDF, 0xDF);
constexpr COLORREF kEndLine = RGB(0xAA, 0xAA, 0xAA);
// Indexed by nation number. A COLORREF keeps blue in its high byte, so 0xFF0000 is blue and
// 0x0000FF red. Entry 9 is the black that edges the bars.
constexpr COLORREF kNationColours[10] = {0x000000, 0xFF0000, 0x0000FF, 0x00FF00, 0x00FFFF,
                                         0xFF0080, 0xFFFF80, 0x0080FF, 0xFF80FF, 0x000000};
// In the order of the building classes, as are the legends below; classes 1 and 4 share one
// pattern.
constexpr const char* kPatternFiles[BUILDING_CLASS_COUNT] = {"amiair.bmp", "amisuf.bmp", "amisea.bmp", "amicity.bmp",
                                                             "amisuf.bmp"};
constexpr const char* kLegends[BUILDING_CLASS_COUNT] = {"空港 ", "港湾", "軍事施設", "施設", "都市"};
// Must stay ascending, because PickChartScales takes the first entry that is large enough.
constexpr int kVerticalScales[] = {100, 200, 400, 600, 800, 1000, 1500, 2000, 3000, 5000, 6000};

// State of the single progress window. Creating and destroying the window both reset it, so a
// reopened window starts with the buildings view again.
struct ProgressState {
  HWND window = nullptr;
  int view = PROGRESS_VIEW_BUILDINGS;
  ProgressScales scales;
  HBITMAP patterns[BUILDING_CLASS_COUNT] = {};
  HBITMAP decoration = nullptr;
  HBITMAP buttons[PROGRESS_VIEW_COUNT] = {};
};
ProgressState g_progress;

// The site types (27..42) of each building class.
bool InClass(int type, int buildingClass) {
  switch (buildingClass) {
    case 0: return type == SITETYPE_AIRPORT;
    case 1: return type == SITETYPE_PORT;
    case 2: return type == SITETYPE_MISSILE_BASE || type == SITETYPE_MISSILE_BASE2 || type == SITETYPE_FORTRESS;
    case 3:
      return type == SITETYPE_FACTORY || type == SITETYPE_OIL_FIELD || type == SITETYPE_NUCLEAR_PLANT ||
             type == SITETYPE_DAM || type == SITETYPE_TUNNEL || type == SITETYPE_BRIDGE;
    case 4: return (type >= SITETYPE_CAPITAL && type <= SITETYPE_SMALL_CITY) || type == SITETYPE_URBAN_AREA;
    default: return false;
  }
}

// The class number is also the row of the bar in the forces view. Each test relies on the ones
// before it: category 12 has passed the first and so falls in class 1. Categories above 52 give -1
// as well.
int ForceClassOf(u16 category) {
  if (category <= 10) return 0;
  if (category <= 16) return 1;
  if ((category >= 17 && category <= 26) || category == 32 || category == 50) return 2;
  if (category == 34) return 3;
  if ((category >= 36 && category <= 48) || category == 51 || category == 52) return 4;
  if ((category >= 27 && category <= 30) || category == 33 || category == 49) return 5;
  return -1;  // 31 and 35 are not counted
}

bool InGame(u16 nation) {
  const NationRecord* n = GetNationRecord(nation);
  return n && n->controller != NATION_CTRL_NONE && n->controller != NATION_CTRL_NOT_AT_WAR;
}

// Pixels for ten units rather than one, which keeps a decimal place in whole numbers. Over the 201
// pixels from 43 to 244, a maximum of 400 gives 5, or half a pixel a unit. Callers multiply by the
// value first and then divide by 10.
int PixelsPer10(int x1, int x2, int maximum) { return maximum > 0 ? (x2 - x1) * 10 / maximum : 0; }

void Text(HDC dc, int x, int y, const std::string& text, int size, COLORREF colour) {
  SetTextColor(dc, colour);
  disptext(dc, x, y, text.c_str(), size, 0, 1);
}

// The right and bottom edges are not filled, as FillRect leaves them out.
void Panel(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  RECT r{left, top, right, bottom};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// The end point itself is not drawn, as with LineTo. Dotted styles need the pen width of 1 used
// here.
void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour, int style = PS_SOLID) {
  HPEN pen = CreatePen(style, 1, colour);
  if (!pen) {
    ShowMessage(GetWinClassName(WIN_PROGRESS), MSG_NO_PEN);
    return;
  }
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawNationLine(HDC dc, int x1, int y1, int x2, int y2, int colour) {
  Line(dc, x1, y1, x2, y2, kNationColours[std::clamp(colour, 0, 9)]);
}

// Draws one bar four pixels high: three lines in the nation's colour and a black edge below.
// Callers step by 4 for each nation, so the bars of a class stack without a gap.
void DrawBarOutline(HDC dc, int x1, int y, int x2, int colour) {
  for (int k = 0; k < 3; ++k) Line(dc, x1, y + k, x2, y + k, kNationColours[std::clamp(colour, 0, 9)]);
  Line(dc, x1, y + 3, x2, y + 3, kNationColours[9]);
  // A value of zero gives x1 equal to x2; the lines are then empty, and leaving out the end pixels
  // keeps a stray mark off the chart.
  if (x1 != x2) {
    for (int k = 1; k <= 3; ++k) SetPixel(dc, x2, y + k, kNationColours[9]);
  }
}

// Draws the base line with a short mark at every tick and a number at each multiple of label.
// Label should be a multiple of tick, as numbers are only written at ticks.
void DrawProgressAxis(HDC dc, int x1, int y, int x2, int maximum, int tick, int label) {
  Line(dc, x1, y, x2 - 1, y, RGB(0, 0, 0));
  const int per10 = PixelsPer10(x1, x2, maximum);
  Text(dc, x1, y + 4, "0", 12, RGB(0, 0, 0));
  // With a tick of 0 the value would not advance and the loop below would not end.
  if (tick <= 0) return;
  // Each position is worked out from the value and not from the previous position, so rounding
  // does not add up. For 43 to 244 with a maximum of 100 and a tick of 5, the marks stand 10
  // pixels apart, from 43 to 243.
  for (int value = 0, x = x1; x <= x2; value += tick, x = x1 + per10 * value / 10) {
    Line(dc, x, y, x, y + 4, RGB(0, 0, 0));
    if (value > 0 && label > 0 && value % label == 0) {
      // Moves the number left by about half its width to centre it under its mark.
      const int shift = value >= 100 ? 12 : value >= 10 ? 6 : 4;
      Text(dc, x - shift, y + 4, std::to_string(value), 12, RGB(0, 0, 0));
      // A second line beside the first makes the numbered marks two pixels wide.
      Line(dc, x + 1, y, x + 1, y + 4, RGB(0, 0, 0));
    }
  }
}

// sx picks the part of the shared bitmap: 40 for the forces view and 0 for the buildings view.
// Without the bitmap the chart is drawn without it.
void DrawDecoration(HDC dc, int sx, int x, int y, int width, int height) {
  if (g_progress.decoration) DrawBitmap(dc, x, y, g_progress.decoration, sx, 0, width, height);
}

// Draws panels, axes and labels for a view. It also sets the scales in g_progress, so it has to
// run before the bars or lines of the same view.
void DrawProgressFrame(HDC dc, int view) {
  ProgressScales& s = g_progress.scales;
  if (view == PROGRESS_VIEW_INCOME || view == PROGRESS_VIEW_BATTLES || view == PROGRESS_VIEW_LOSSES) {
    Panel(dc, 3, 3, 249, 203, kPanel);
    Panel(dc, 3, 205, 209, 225, kPanel);
    // Must come before the labels, which print the vertical scale chosen here.
    PickChartScales(s, view);
    // ChartValue divides income by 100, so the labels multiply it back: a vertical scale of 400 is
    // labelled 40000 at the top and 20000 in the middle.
    const long factor = view == PROGRESS_VIEW_INCOME ? 100 : 1;  // income is charted in hundreds
    Text(dc, 205, 3, std::to_string(s.vertical * factor), 10, RGB(0, 0, 0));
    Text(dc, 205, 103, std::to_string(s.vertical / 2 * factor), 10, RGB(0, 0, 0));
    Text(dc, 205, 191, LoadText(view == PROGRESS_VIEW_INCOME ? IDS_ZERO_INCOME : IDS_ZERO_PARTIES), 10, RGB(0, 0, 0));
    Line(dc, 204, 7, 207, 7, RGB(0, 0, 0));
    Line(dc, 204, 107, 207, 107, RGB(0, 0, 0));
    DrawProgressAxis(dc, 3, 205, 204, s.turnAxis, s.turnTick, s.turnLabel);
    Line(dc, 203, 3, 203, 203, kEndLine, PS_DOT);
    return;
  }
  if (view == PROGRESS_VIEW_FORCES) {
    Panel(dc, 43, 3, 249, 203, kPanel);
    Panel(dc, 43, 205, 249, 225, kPanel);
    // The class rows are 33 pixels apart starting at 3, so the bands at 36, 102 and 168 shade
    // every second row.
    for (int k = 0; k < 3; ++k) Panel(dc, 43, 36 + 66 * k, 244, k == 2 ? 203 : 70 + 66 * k, kBand);
    DrawDecoration(dc, 40, 3, 3, 40, 198);
    int largest = 0;
    for (u16 n = 1; n <= NATION_COUNT; ++n) {
      int counts[FORCE_CLASS_COUNT];
      CountVisibleByClass(n, counts);
      largest = std::max(largest, *std::max_element(counts, counts + FORCE_CLASS_COUNT));
    }
    // DrawCompositionView chooses between 200 and 100 by the same test. Both must change together,
    // or the bars would not match the axis.
    if (largest >= 100) {
      DrawProgressAxis(dc, 43, 205, 244, 200, 10, 20);
    } else {
      DrawProgressAxis(dc, 43, 205, 244, 100, 5, 10);
    }
    Line(dc, 243, 42, 243, 206, kEndLine, PS_DOT);
    return;
  }
  Panel(dc, 43, 42, 249, 207, kPanel);
  Panel(dc, 43, 206, 249, 226, kPanel);
  // Shades the second and fourth of the building rows, which start at 42 and are 33 pixels apart.
  for (int k = 0; k < 2; ++k) Panel(dc, 43, 75 + 66 * k, 244, 109 + 66 * k, kBand);
  DrawDecoration(dc, 0, 3, 42, 40, 165);
  s.barScale = 50;
  // Sets the scale for the axis below and for the bars that DrawSiteBars draws afterwards.
  PickProgressScale(s);
  DrawProgressAxis(dc, 43, 206, 244, s.barScale, s.barTick, s.barLabel);
  Line(dc, 243, 42, 243, 206, kEndLine, PS_DOT);
}

// Draws a bar for each nation in every class row, then the strip of shares at the top.
void DrawSiteBars(HDC dc) {
  const ProgressScales& s = g_progress.scales;
  const int per10 = PixelsPer10(43, 244, s.barScale);
  for (int n = 0; n < NATION_COUNT; ++n) {
    for (int k = 0; k < BUILDING_CLASS_COUNT; ++k) {
      // At a scale of 100 there are 20 pixels to ten units, so 12 buildings give a bar of 24
      // pixels, from 43 to 67.
      DrawBarOutline(dc, 43, 42 + 33 * k + 4 * n, 43 + GetProgressValue(n + 1, k) * per10 / 10, n + 1);
    }
  }
  // The map's buildings by class as one strip of their shares, with a legend.
  int totals[BUILDING_CLASS_COUNT], sum = 0;
  // Nation -1 asks for the counts of the whole map. The inner assignment stores the class total
  // and the outer one adds it to the sum.
  for (int k = 0; k < BUILDING_CLASS_COUNT; ++k) sum += totals[k] = GetProgressValue(-1, k);
  // Without any building there are no shares, and the division by sum below would fail.
  if (sum == 0) return;
  int left = 0, legend = 0;
  for (int k = 0; k < BUILDING_CLASS_COUNT; ++k) {
    if (totals[k] <= 0) continue;
    // The share of 243 pixels, rounded down: 30 of 120 buildings give 60.
    const int width = totals[k] * 243 / sum;
    // A pattern that could not be loaded is replaced by plain grey, so the strip still appears.
    HBRUSH brush = g_progress.patterns[k] ? CreatePatternBrush(g_progress.patterns[k]) : CreateSolidBrush(kBand);
    RECT share{left + 3, 4, std::min(left + width, 243) + 3, 20};
    FillRect(dc, &share, brush);
    RECT square{legend + 3, 24, legend + 19, 40};
    FillRect(dc, &square, brush);
    DeleteObject(brush);
    Text(dc, legend + 23, 24, kLegends[k], 10, RGB(255, 255, 255));
    // Leaves six pixels for each byte of the legend text, plus the 16 of the square, before the
    // next square.
    legend += 6 * static_cast<int>(std::strlen(kLegends[k])) + 16;
    // The next share starts one pixel early and covers the last column of this one.
    left += width - 1;
  }
}

void DrawCompositionView(HDC dc) {
  // Counts are gathered for all nations first, because the largest of them decides the scale.
  // Nations out of the game count here too, as they do in the frame, but get no bars.
  int largest = 0, counts[NATION_COUNT][FORCE_CLASS_COUNT];
  for (u16 n = 1; n <= NATION_COUNT; ++n) {
    CountVisibleByClass(n, counts[n - 1]);
    largest = std::max(largest, *std::max_element(counts[n - 1], counts[n - 1] + FORCE_CLASS_COUNT));
  }
  const int per10 = PixelsPer10(43, 244, largest >= 100 ? 200 : 100);
  for (u16 n = 1; n <= NATION_COUNT; ++n) {
    if (!InGame(n)) continue;
    for (int c = 0; c < FORCE_CLASS_COUNT; ++c) {
      DrawBarOutline(dc, 43, 3 + 33 * c + 4 * (n - 1), 43 + counts[n - 1][c] * per10 / 10, n);
    }
  }
}

// Joins the values of successive turns by straight lines, on the scales that the frame has just
// picked.
void DrawChartOf(HDC dc, int view, u16 nation) {
  const ProgressScales& s = g_progress.scales;
  const int per10 = PixelsPer10(3, 204, s.turnAxis);
  // The statistics hold at most STATS_TURNS turns, so a longer game is drawn only up to there.
  const int turns = std::min<int>(GetGameState()->turn, STATS_TURNS);
  // Turns a value into a height above the base line at 201. At a scale of 100 the factor is 2, so
  // 50 lies at 101; at 400 the value is divided by 2 instead, so 300 lies at 51.
  auto y = [&](long value) {
    const long factor = s.vertical > 100 ? s.vertical / 200 : 200 / s.vertical;
    return static_cast<int>(201 - (s.vertical <= 100 ? value * factor : (factor ? value / factor : value)));
  };
  // Every segment needs the turn before it, so the loop starts at 1 and a game in its first turn
  // shows no line.
  for (int t = 1; t < turns; ++t) {
    const WarStatsRecord* a = GetWarStatsRecord(nation, static_cast<unsigned>(t - 1));
    const WarStatsRecord* b = GetWarStatsRecord(nation, static_cast<unsigned>(t));
    if (!a || !b) break;
    DrawNationLine(dc, (t - 1) * per10 / 10 + 3, y(ChartValue(view, *a)), t * per10 / 10 + 3, y(ChartValue(view, *b)),
                   nation);
  }
}

void DrawLineChart(HDC dc, int view) {
  for (u16 n = 1; n <= NATION_COUNT; ++n) {
    if (InGame(n)) DrawChartOf(dc, view, n);
  }
  const u16 current = GetGameState()->nation;
  // The nation whose turn it is gets drawn a second time, so that its line lies on top where lines
  // cross.
  if (InGame(current)) DrawChartOf(dc, view, current);
}

void DrawButton(const DRAWITEMSTRUCT& item) {
  const int view = static_cast<int>(item.CtlID) - PROGRESS_BUTTON_FIRST;
  if (view < 0 || view >= PROGRESS_VIEW_COUNT || !g_progress.buttons[view]) return;
  // The button of the current view keeps its pressed look after the mouse is released.
  const bool pressed = (item.itemState & ODS_SELECTED) || view == g_progress.view;
  SelectGamePalette(item.hDC);
  // Each bitmap holds two pictures one above the other, the released one at 0 and the pressed one
  // 20 pixels down.
  DrawBitmap(item.hDC, 0, 0, g_progress.buttons[view], 0, pressed ? 20 : 0, 48, 20);
}

void FreeProgress() {
  for (HBITMAP& b : g_progress.patterns) DeleteBitmapPair(b, nullptr);
  for (HBITMAP& b : g_progress.buttons) DeleteBitmapPair(b, nullptr);
  DeleteBitmapPair(g_progress.decoration, nullptr);
  // Clears the handles just deleted, so that nothing can draw with them or delete them again.
  g_progress = ProgressState{};
}

void OnCreate(HWND window) {
  g_progress = ProgressState{};
  g_progress.window = window;
  for (int k = 0; k < BUILDING_CLASS_COUNT; ++k) {
    // The file name is appended directly, so the program folder has to end with a separator.
    g_progress.patterns[k] = LoadBitmapFile((std::string(GetProgramFolder()) + kPatternFiles[k]).c_str(), nullptr);
  }
  g_progress.decoration = LoadBitmapResource(PROGRESS_DECORATION_BITMAP, nullptr);
  for (int k = 0; k < PROGRESS_VIEW_COUNT; ++k) {
    g_progress.buttons[k] = LoadBitmapResource(static_cast<WORD>(PROGRESS_BUTTON_BITMAP + k), nullptr);
  }
  // The chart is laid out for a client area of 260 by 264; the frame and caption of the window's
  // real style are added to get the outer size.
  RECT outer{0, 0, 260, 264};
  AdjustWindowRect(&outer, static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)), FALSE);
  SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (int k = 0; k < PROGRESS_VIEW_COUNT; ++k) {
    // The control id is PROGRESS_BUTTON_FIRST plus the view number. The command handler and
    // DrawButton subtract it again to find the view.
    CreateWindowEx(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 8 + 48 * k, 232, 48, 20, window,
                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(PROGRESS_BUTTON_FIRST + k)), GetInstance(), nullptr);
  }
  RestoreWindowRect(window, WIN_PROGRESS);
}

}  // namespace

int RegisterProgressWindowClass() {
  return RegisterInfoClass(WIN_PROGRESS, ProgressWindowProc, 9004, 0, 0, -1);
}

HWND CreateProgressWindow(HWND mdiClient) {
  // This size is only approximate; OnCreate sets the exact one from the window style.
  return CreateInfoChild(mdiClient, WIN_PROGRESS, IDS_PROGRESS_TITLE, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 260,
                         264 + GetSystemMetrics(SM_CYCAPTION), GetWinClassName(WIN_PROGRESS));
}

int GetProgressView() { return g_progress.view; }
const ProgressScales& GetProgressScales() { return g_progress.scales; }

// Adds up the site counts of one building class, for a nation or, with -1, for the whole map. A
// nation without a record gives 0.
u16 GetProgressValue(int nation, int buildingClass) {
  const u16* counts = nullptr;
  if (nation == -1) {
    counts = GetGameState()->siteCounts;
  } else if (const NationRecord* n = GetNationRecord(static_cast<unsigned>(nation))) {
    counts = n->siteCounts;
  }
  if (!counts) return 0;
  unsigned sum = 0;
  for (int i = 0; i < SITE_TYPE_COUNT; ++i) {
    // Entry i of the counts belongs to the site type SITE_TYPE_FIRST + i.
    if (InClass(SITE_TYPE_FIRST + i, buildingClass)) sum += counts[i];
  }
  // Capped so that a large sum does not wrap around in the 16-bit result.
  return static_cast<u16>(std::min(sum, 65535u));
}

// Counts a nation's parties by force class, but only those that the user's nation detects, so the
// chart does not reveal hidden units.
void CountVisibleByClass(u16 nation, int counters[FORCE_CLASS_COUNT]) {
  // Cleared before the checks, so the caller gets zeros even for an invalid nation.
  std::fill(counters, counters + FORCE_CLASS_COUNT, 0);
  if (nation < 1 || nation > NATION_COUNT) return;
  const u16 user = GetUserNation();
  if (user < 1 || user > NATION_COUNT) return;
  for (int slot = 0; slot < PARTIES_PER_NATION; ++slot) {
    // Each nation owns a block of PARTIES_PER_NATION slots, and nation 1 has the first.
    const PartyRecord& p = GetPartyTable()[(nation - 1) * PARTIES_PER_NATION + slot];
    // Slots without a valid weapon or map position are passed over; the test also guards the table
    // and map lookups that follow.
    if (p.weapon >= WEAPON_COUNT || p.x >= MAP_SIZE || p.y >= MAP_SIZE) continue;
    const WeaponRecord& w = GetWeaponTable()[p.weapon];
    if (w.domain >= LAYER_COUNT) continue;
    // Detection is kept for each layer with one bit per nation, nation 1 in bit 0; for user nation
    // 3 the mask is 4.
    if (!(GetMapCell(p.x, p.y)->detect[w.domain] & (1u << (user - 1)))) continue;
    const int c = ForceClassOf(w.category);
    if (c >= 0) ++counters[c];
  }
}

// Chooses the smallest scale that holds the largest class count of any nation, with marks to suit:
// 100 still fits the first scale, while 101 moves to 200. The largest scale is 500.
void PickProgressScale(ProgressScales& s) {
  int m = 0;
  for (int n = 1; n <= NATION_COUNT; ++n) {
    for (int k = 0; k < BUILDING_CLASS_COUNT; ++k) m = std::max<int>(m, GetProgressValue(n, k));
  }
  if (m <= 100) {
    s.barScale = 100, s.barLabel = 10, s.barTick = 5;
  } else if (m <= 200) {
    s.barScale = 200, s.barLabel = 50, s.barTick = 10;
  } else if (m <= 400) {
    s.barScale = 400, s.barLabel = 100, s.barTick = 10;
  } else {
    s.barScale = 500, s.barLabel = 100, s.barTick = 10;
  }
}

// Used both for choosing the vertical scale and for plotting, so the two always agree on units.
long ChartValue(int view, const WarStatsRecord& r) {
  switch (view) {
    case PROGRESS_VIEW_BATTLES: return r.battles;
    case PROGRESS_VIEW_INCOME: return static_cast<long>(r.income / 100);
    case PROGRESS_VIEW_LOSSES: return r.machinesLost;
    default: return 0;
  }
}

void PickChartScales(ProgressScales& s, int view) {
  const int turn = GetGameState()->turn;
  // The turn axis carries over from one paint to the next. It grows by at most 50 turns a call and
  // does not shrink until the state is reset.
  if (turn > s.turnAxis && s.turnAxis < MAX_TURN_LIMIT) {
    s.turnAxis += 50;
    s.turnLabel = s.turnAxis / 4;
  }
  long m = 0;
  for (u16 n = 1; n <= NATION_COUNT; ++n) {
    for (int t = 0; t < turn && t < STATS_TURNS; ++t) {
      if (const WarStatsRecord* r = GetWarStatsRecord(n, static_cast<unsigned>(t))) m = std::max(m, ChartValue(view, *r));
    }
  }
  // Takes the first scale that reaches the highest value: 450 gives 600. If none is large enough,
  // the earlier scale stays.
  for (int scale : kVerticalScales) {
    if (scale >= m) {
      s.vertical = scale;
      return;
    }
  }
}

void PaintProgress(HWND window, HDC dc, int view) {
  SelectGamePalette(dc);
  HBRUSH brush = CreateSolidBrush(kBackground);
  RECT all{0, 0, 0, 0};
  // The whole client area is filled, which is why WM_ERASEBKGND can report the background as done.
  GetClientRect(window, &all);
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  DrawProgressFrame(dc, view);
  switch (view) {
    case PROGRESS_VIEW_BUILDINGS: DrawSiteBars(dc); break;
    case PROGRESS_VIEW_FORCES: DrawCompositionView(dc); break;
    default: DrawLineChart(dc, view); break;
  }
}

LRESULT ProgressWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: OnCreate(window); break;
    case WM_COMMAND: {
      const int view = LOWORD(wParam) - PROGRESS_BUTTON_FIRST;
      // Pressing the button of the current view changes nothing, so no repaint is asked for.
      if (view >= 0 && view < PROGRESS_VIEW_COUNT && view != g_progress.view) {
        const int previous = g_progress.view;
        g_progress.view = view;
        InvalidateRect(window, nullptr, FALSE);
        // The previous button has to be redrawn to lose its pressed look.
        InvalidateRect(GetDlgItem(window, PROGRESS_BUTTON_FIRST + previous), nullptr, FALSE);
      }
      return 0;
    }
    case WM_DRAWITEM: DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      PaintProgress(window, dc, g_progress.view);
      EndPaint(window, &ps);
      return 0;
    }
    case UM_NATION_CHANGED:
      if (wParam || lParam) InvalidateRect(window, nullptr, FALSE);
      return 0;
    case UM_REFRESH:
      // UpdateWindow only paints what is already invalid, so this brings a pending repaint forward
      // and does not cause one.
      if (wParam) UpdateWindow(window);
      return 0;
    // Goes on to DefMDIChildProc, which has to see WM_MOVE for an MDI child.
    case WM_MOVE: KeepBelowClientTop(window); break;
    case WM_CLOSE: CloseInfoWindow(WIN_PROGRESS); return 0;
    case WM_DESTROY:
      // The placement is saved while the window still exists; the bitmaps are freed after that.
      StoreInfoPlacement(window, WIN_PROGRESS);
      FreeProgress();
      break;
    default: break;
  }
  return DefMDIChildProc(window, message, wParam, lParam);
}
