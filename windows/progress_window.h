// The status table (tool window 2): a fixed MDI child of 260 x 264 that compares the nations in
// five charts chosen by its buttons: the buildings held, income over the turns, the forces the
// user's nation sees by class, battles and losses over the turns.
#pragma once

#include "model/records.h"
#include "win/gdi.h"
#include "win/user.h"

inline constexpr int PROGRESS_BUTTON_FIRST = 20033;  // + view
inline constexpr WORD PROGRESS_BUTTON_BITMAP = 8700;  // + view: 48 x 40, normal over pressed
inline constexpr WORD PROGRESS_DECORATION_BITMAP = 8794;

enum : int {
  PROGRESS_VIEW_BUILDINGS = 0,
  PROGRESS_VIEW_INCOME = 1,
  PROGRESS_VIEW_FORCES = 2,
  PROGRESS_VIEW_BATTLES = 3,
  PROGRESS_VIEW_LOSSES = 4,
  PROGRESS_VIEW_COUNT = 5,
};
inline constexpr int BUILDING_CLASS_COUNT = 5;
inline constexpr int FORCE_CLASS_COUNT = 6;

// The scales of the charts: the bar chart's scale and its label and tick steps, the line charts'
// vertical scale, and their turn axis with its steps.
struct ProgressScales {
  int barScale = 50, barLabel = 10, barTick = 5;
  int vertical = 100;
  int turnAxis = 50, turnLabel = 10, turnTick = 5;
};

int RegisterProgressWindowClass();
HWND CreateProgressWindow(HWND mdiClient);
LRESULT ProgressWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The open window's view and scales.
int GetProgressView();
const ProgressScales& GetProgressScales();

// The buildings of a class (0 airports, 1 ports, 2 military sites, 3 facilities, 4 cities) that a
// nation 1..9 holds, or every nation for -1.
u16 GetProgressValue(int nation, int buildingClass);
// The nation's parties the user's nation sees, by force class (aircraft, helicopters, vehicles,
// infantry, ships, missiles and fixed installations).
void CountVisibleByClass(u16 nation, int counters[FORCE_CLASS_COUNT]);
// The bar scale for the largest building count.
void PickProgressScale(ProgressScales& scales);
// The turn axis for the current turn and the vertical scale for the largest value of a line
// chart's statistic over the turns played.
void PickChartScales(ProgressScales& scales, int view);
// The value a line chart draws of a nation's turn record.
long ChartValue(int view, const WarStatsRecord& record);

void PaintProgress(HWND window, HDC dc, int view);
