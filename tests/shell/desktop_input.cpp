/*
 * Finds a point of a window's client area, clicks it and runs the resulting messages.
 */
#include "desktop_input.h"

#include "graphics/view_geometry.h"
#include "model/message_pump.h"
#include "shell/map_view.h"
#include "win/automation.h"
#include "win/user.h"

void PumpMessages() {
  for (;;) {
    platform::RunUntilIdle();
    // Idle work may post more, so both steps repeat until nothing is handled.
    if (PumpWaitingMessage() != PUMP_HANDLED) break;
  }
}

POINT MapCellPoint(int x, int y) {
  const MapViewGeometry& g = *GetViewGeometry();
  const int s = static_cast<int>(g.cellSize);
  // With cellSize 32, rowPitch 24 and no scroll, cell (2, 1) gives (96, 40).
  const int cx = x - g.scrollColumn, cy = y - g.scrollRow;
  return POINT{cx * s + ((cy & 1) ? s / 2 : 0) + s / 2, cy * static_cast<int>(g.rowPitch) + s / 2};
}

void ClickMapCell(int x, int y, int button) {
  const POINT p = MapCellPoint(x, y);
  platform::Click(GetMapChild(), p.x, p.y, button);
  PumpMessages();
}

void ClickChildControl(HWND parent, int id) {
  HWND control = GetDlgItem(parent, id);
  RECT r;
  GetClientRect(control, &r);
  platform::Click(control, r.right / 2, r.bottom / 2);
  PumpMessages();
}
