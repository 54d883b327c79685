/*
 * Brings a picture onto a target image step by step, in two ways. The wipes keep their set-up and
 * progress in the one g_wipe, so only one can run at a time: a setup call comes first, then
 * StartScreenWipe sets a timer whose ticks go through WipeStep until the pattern reports its end.
 * The transitions further down keep no state; the caller passes a step number and they draw the
 * target for that step. In both, 1 means that more steps follow.
 */
#include "shell/screen_wipes.h"

#include <algorithm>

#include "graphics/blit.h"
#include "model/messages.h"

namespace {

constexpr int SWEEP_STEP = 3;
constexpr BYTE TRANSITION_KEY = 255;

// The images are borrowed: nothing here copies or deletes them, so both must live until the wipe
// has ended.
struct Wipe {
  DibImage* target = nullptr;
  const DibImage* source = nullptr;
  int originX = 0, originY = 0;
  int columns = 1, rows = 1;
  int cellWidth = 0, cellHeight = 0;
  int verticalSpacing = 1, horizontalSpacing = 1;
  BYTE key = 0;
  int count = 0;      // the steps done
  int a = 0, b = 0;   // the interleave's column and row phases
  int position = 0;   // the sweep's strip, in pixels
  int direction = SWEEP_STEP;
  int farPasses = 0;
};
Wipe g_wipe;

int Width() { return g_wipe.source ? g_wipe.source->GetDIBWidth() : 0; }
int Height() { return g_wipe.source ? g_wipe.source->GetDIBHeight() : 0; }

// Clears progress only. The images, the grid, the spacings and the key stay as they were set.
void ResetProgress() {
  g_wipe.count = g_wipe.a = g_wipe.b = g_wipe.position = g_wipe.farPasses = 0;
  g_wipe.direction = SWEEP_STEP;
}

// Source pixels (x, y, w, h) onto the same place of the target, offset by the origin.
void CopyPixels(int x, int y, int w, int h) {
  if (!g_wipe.target || !g_wipe.source || w <= 0 || h <= 0) return;
  QmDIBitBlt(g_wipe.target, g_wipe.originX + x, g_wipe.originY + y, w, h, g_wipe.source, x, y, g_wipe.key);
}

void CopyCells(int column, int row, int columns, int rows) {
  CopyPixels(column * g_wipe.cellWidth, row * g_wipe.cellHeight, columns * g_wipe.cellWidth, rows * g_wipe.cellHeight);
}

// Each step returns 1 while the wipe goes on.
int CentreOut() {
  // The rectangle grows by one cell on each side per step and is copied whole each time. With 8
  // columns step 1 covers columns 3 and 4, and step 4 covers all of them. A grid of one column has
  // its full width from the start, so it opens only up and down.
  const int k = ++g_wipe.count;
  const int c = g_wipe.columns, r = g_wipe.rows;
  const int left = c == 1 ? 0 : std::max(0, c / 2 - k), right = c == 1 ? c : std::min(c, c / 2 + k);
  const int top = r == 1 ? 0 : std::max(0, r / 2 - k), bottom = r == 1 ? r : std::min(r, r / 2 + k);
  CopyCells(left, top, right - left, bottom - top);
  return left > 0 || right < c || top > 0 || bottom < r;
}

int Rows() {
  if (g_wipe.count < g_wipe.rows) CopyCells(0, g_wipe.count, g_wipe.columns, 1);
  // With 3 rows the calls return 1, 1 and 0. The check above keeps a further call from copying
  // below the last row.
  return ++g_wipe.count < g_wipe.rows;
}

int Sweep() {
  // One column makes the strip a row that travels down and up; any other grid makes it a column
  // that travels across.
  const bool rowStrip = g_wipe.columns == 1;
  const int cell = rowStrip ? g_wipe.cellHeight : g_wipe.cellWidth;
  const int extent = rowStrip ? Height() : Width();
  if (rowStrip) {
    CopyPixels(0, g_wipe.position, Width(), cell);
  } else {
    CopyPixels(g_wipe.position, 0, cell, Height());
  }
  // The strip moves three cells at a time and turns once it is past an edge. With a width of 80
  // and cells of 10 it is copied at 0, 30 and 60, and position 90 turns it back. Passing the far
  // edge a second time ends the wipe.
  g_wipe.position += g_wipe.direction * cell;
  if (g_wipe.position >= extent && g_wipe.direction > 0) {
    g_wipe.direction = -SWEEP_STEP;
    if (++g_wipe.farPasses == 2) return 0;
  } else if (g_wipe.position < 0 && g_wipe.direction < 0) {
    g_wipe.direction = SWEEP_STEP;
  }
  // A cell of size 0 would never move the strip, so the wipe ends at once.
  return cell > 0;
}

int Interleave() {
  // A spacing below 1 would keep the loops below from advancing, so 1 is the least.
  const int hs = std::max(1, g_wipe.horizontalSpacing), vs = std::max(1, g_wipe.verticalSpacing);
  if (g_wipe.a >= hs) return 0;
  // Each step copies the cells of one pair of phases, the row phase changing fastest. Spacings of
  // 2 across and 3 down give the pairs (0,0), (0,1), (0,2), (1,0) and so on, and after 6 steps
  // every cell has been copied once.
  for (int row = g_wipe.b; row < g_wipe.rows; row += vs) {
    for (int column = g_wipe.a; column < g_wipe.columns; column += hs) CopyCells(column, row, 1, 1);
  }
  if (++g_wipe.b >= vs) {
    g_wipe.b = 0;
    ++g_wipe.a;
  }
  return g_wipe.a < hs;
}

int Blinds() {
  const int k = ++g_wipe.count;
  // Here the spacings are pixels, not cells as in Interleave. With a spacing of 40 and cells 10
  // wide, each blind is fully open after 4 steps.
  const int hs = std::max(1, g_wipe.horizontalSpacing), vs = std::max(1, g_wipe.verticalSpacing);
  const int across = std::min(hs, k * g_wipe.cellWidth), down = std::min(vs, k * g_wipe.cellHeight);
  for (int x = 0; x < Width(); x += hs) CopyPixels(x, 0, across, Height());
  for (int y = 0; y < Height(); y += vs) CopyPixels(0, y, Width(), down);
  // Goes on until both directions are full. If both cell sizes are 0 no blind can grow, and the
  // last check ends the wipe.
  return (across < hs || down < vs) && g_wipe.cellWidth + g_wipe.cellHeight > 0;
}

int Bands() {
  const int k = ++g_wipe.count;
  const int across = std::min(Width(), k * g_wipe.cellWidth), down = std::min(Height(), k * g_wipe.cellHeight);
  CopyPixels(0, 0, across, Height());
  CopyPixels(0, 0, Width(), down);
  // Either band at its full size already shows the whole picture, so the first to get there ends
  // the wipe.
  return across < Width() && down < Height();
}

int Step(int pattern) {
  switch (pattern) {
    case WIPE_CENTRE_OUT: return CentreOut();
    case WIPE_ROWS: return Rows();
    case WIPE_SWEEP: return Sweep();
    case WIPE_INTERLEAVE: return Interleave();
    case WIPE_BLINDS: return Blinds();
    case WIPE_BANDS: return Bands();
    default: return 0;
  }
}

// A timer procedure receives no data of the caller's, so the pattern is built into the function as
// a template argument.
template <int pattern>
void StepTimer(HWND window, UINT, UINT_PTR, DWORD) {
  WipeStep(window, pattern);
}

// StartScreenWipe takes entry pattern - 1, so the order here must follow the pattern numbers.
constexpr TIMERPROC kTimers[] = {StepTimer<1>, StepTimer<2>, StepTimer<3>, StepTimer<4>, StepTimer<5>, StepTimer<6>};

// The transitions' common part: the background laid down, then the picture's rectangle (x, y, w,
// h) from (sx, sy), keyed on 255.
void Lay(DibImage* target, const DibImage* background, const DibImage* picture, int x, int y, int sx, int sy, int w,
         int h) {
  if (!target || !picture) return;
  if (background) {
    // Laying the background anew at each step removes the picture drawn by the step before.
    // Without a background the old pixels stay.
    DIBitBltOpaque(target, 0, 0, background->GetDIBWidth(), background->GetDIBHeight(), background, 0, 0);
  }
  QmDIBitBlt(target, x, y, w, h, picture, sx, sy, TRANSITION_KEY);
}

int Offset(int step, int speed) { return std::max(0, step) * std::max(0, speed); }

}  // namespace

void SetupWipe(DibImage* target, const DibImage* source, int columns, int rows, int verticalSpacing,
               int horizontalSpacing, int originX, int originY) {
  g_wipe.target = target;
  // The source must be set before the cell sizes are worked out, because Width and Height read it.
  // Progress is left alone here; a caller that steps by hand starts afresh through SetupWipeReset.
  g_wipe.source = source;
  g_wipe.columns = std::max(1, columns);
  g_wipe.rows = std::max(1, rows);
  g_wipe.cellWidth = Width() / g_wipe.columns;
  g_wipe.cellHeight = Height() / g_wipe.rows;
  g_wipe.verticalSpacing = verticalSpacing;
  g_wipe.horizontalSpacing = horizontalSpacing;
  g_wipe.originX = originX;
  g_wipe.originY = originY;
}

void SetupWipeReset(DibImage* target, const DibImage* source, int columns, int rows, int verticalSpacing,
                    int horizontalSpacing) {
  SetupWipe(target, source, columns, rows, verticalSpacing, horizontalSpacing, 0, 0);
  ResetProgress();
}

void SetupWipeSimple(DibImage* target, const DibImage* source, int columns, int rows) {
  SetupWipe(target, source, columns, rows, g_wipe.verticalSpacing, g_wipe.horizontalSpacing, 0, 0);
}

// No setup call touches the key, so it holds for later wipes until it is set again.
void SetWipeKey(BYTE key) { g_wipe.key = key; }

void StartScreenWipe(HWND window, int pattern, UINT interval) {
  // An unknown pattern starts no timer, so no UM_WIPE_DONE follows either.
  if (pattern < WIPE_CENTRE_OUT || pattern > WIPE_BANDS) return;
  ResetProgress();
  SetTimer(window, WIPE_TIMER, interval, kTimers[pattern - 1]);
}

void EndScreenWipe(HWND window, int notify) {
  KillTimer(window, WIPE_TIMER);
  // The message is posted and not sent, so the window handles it after the current timer step has
  // returned.
  if (notify == 1) PostMessage(window, UM_WIPE_DONE, 1, 0);
}

int WipeStep(HWND window, int pattern) {
  const int goesOn = Step(pattern);
  if (window) {
    InvalidateRect(window, nullptr, FALSE);
    // Paints at once, so each step is seen by itself, and the last one before the wipe is reported
    // as done.
    UpdateWindow(window);
  }
  if (!goesOn) EndScreenWipe(window, 1);
  return goesOn;
}

// These two only draw into the target. Repainting the window and acting on the end are left to the
// caller.
int WipeCentreOutStep() { return CentreOut(); }
int WipeInterleaveStep() { return Interleave(); }

int SlideUpStep(DibImage* target, const DibImage* background, const DibImage* picture, int step, int speed) {
  if (!picture) return 0;
  const int h = picture->GetDIBHeight(), shown = std::min(h, Offset(step, speed));
  const int bottom = target ? target->GetDIBHeight() : h;
  Lay(target, background, picture, 0, bottom - shown, 0, 0, picture->GetDIBWidth(), shown);
  return shown < h;
}

int SlideDownStep(DibImage* target, const DibImage* background, const DibImage* picture, int step, int speed) {
  if (!picture) return 0;
  const int h = picture->GetDIBHeight(), shown = std::min(h, Offset(step, speed));
  Lay(target, background, picture, 0, 0, 0, h - shown, picture->GetDIBWidth(), shown);
  return shown < h;
}

int ThreeStripStep(DibImage* target, const DibImage* background, const DibImage* picture, int step, int speed) {
  if (!picture) return 0;
  constexpr int kScreenHeight = 480, kStrips = 3;
  const int w = picture->GetDIBWidth(), strip = std::min(picture->GetDIBHeight(), kScreenHeight) / kStrips;
  const int shown = std::min(w, Offset(step, speed));
  // Lay must come first, since its background would cover strips already drawn. The upper two
  // strips enter from the right with their left part leading, the third from the left with its
  // right part leading. At most 480 lines are used, in strips of 160.
  Lay(target, background, picture, 0, 0, w - shown, 0, shown, strip);
  QmDIBitBlt(target, w - shown, strip, shown, strip, picture, 0, strip, TRANSITION_KEY);
  QmDIBitBlt(target, 0, 2 * strip, shown, strip, picture, w - shown, 2 * strip, TRANSITION_KEY);
  return shown < w;
}

int RevealFromRightStep(DibImage* target, const DibImage* background, const DibImage* picture, int step, int speed) {
  if (!picture) return 0;
  const int w = picture->GetDIBWidth(), shown = std::min(w, Offset(step, speed));
  // Source and target columns are the same, so the picture stands still while its visible part
  // widens leftwards. SlideInFromRightStep reads from column 0 instead, which makes the picture
  // itself move.
  Lay(target, background, picture, w - shown, 0, w - shown, 0, shown, picture->GetDIBHeight());
  return shown < w;
}

int SlideInFromRightStep(DibImage* target, const DibImage* background, const DibImage* picture, int step, int speed) {
  if (!picture) return 0;
  const int w = picture->GetDIBWidth(), x = std::max(0, w - Offset(step, speed));
  Lay(target, background, picture, x, 0, 0, 0, w - x, picture->GetDIBHeight());
  return x > 0;
}

int BarsStep(DibImage* target, const DibImage* background, const DibImage* picture, int step, int) {
  if (!picture || step < 1 || step > 9) return 0;
  constexpr int kBars = 10, kBarHeight = 5;
  const int w = picture->GetDIBWidth(), h = picture->GetDIBHeight();
  // The empty rectangle makes this call lay only the background; the bars are drawn over it.
  Lay(target, background, picture, 0, 0, 0, 0, 0, 0);
  for (int i = 0; i < kBars; ++i) {
    const int y = i * h / kBars, x = i * w / kBars;
    // Multiplying before dividing by 9 gives each bar its full width at step 9. For a picture 640
    // wide a bar is 64, and step 3 shows 3 * 64 / 9 = 21 columns of it.
    const int across = std::min(w / kBars, step * (w / kBars) / 9);
    QmDIBitBlt(target, 0, y, w, std::min(h / kBars, step * kBarHeight), picture, 0, y, TRANSITION_KEY);
    QmDIBitBlt(target, x, 0, across, h, picture, x, 0, TRANSITION_KEY);
  }
  return step < 9;
}

COLORREF StepColourTowards(COLORREF start, COLORREF target, int step) {
  if (step <= 0) return start & 0xFFFFFF;
  if (step >= 9) return target & 0xFFFFFF;
  COLORREF out = 0;
  for (int shift : {0, 8, 16}) {
    const int a = static_cast<int>((start >> shift) & 0xFF), b = static_cast<int>((target >> shift) & 0xFF);
    // Each channel moves by eighths on its own: from 0 to 200, step 4 gives 100 and step 8 already
    // gives 200. For steps 1 to 8 the value stays between the two ends, so it cannot spill into
    // the next channel.
    out |= static_cast<COLORREF>(std::min(a + (b - a) * step / 8, 255)) << shift;
  }
  return out;
}
