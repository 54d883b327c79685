// The host calls that reach the map windows and the tool-window manager, and the drawing host
// that graphics/ draws the map view through.
#include "shell/map_host.h"

#include "graphics/draw_host.h"
#include "graphics/map_anim.h"
#include "graphics/map_image.h"
#include "graphics/map_view.h"
#include "graphics/view_geometry.h"
#include "model/hex.h"
#include "model/messages.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "shell/main_frame.h"
#include "shell/main_loop.h"
#include "shell/map_view.h"
#include "shell/shell_host.h"
#include "shell/sound_glue.h"
#include "shell/status_bar.h"
#include "shell/ui_messages.h"
#include "shell/window_table.h"
#include "win/mdi.h"

namespace {

class ShellDrawHost : public DrawHost {
 public:
  int OptionSwitch(int option) override {
    // An option outside the switch table reads as off, so the table is not indexed past its ends.
    return option >= 0 && option < OPTION_SWITCH_COUNT ? GetOptionSwitches()[option] : 0;
  }
  // The leading :: picks the loop's global function; without it the method would call itself
  // without end. The ShellGameHost forwards below need it for the same reason.
  int IsShiftHeld() override { return ::IsShiftHeld(); }
  std::string UnitPictureFolder() override {
    const SettingsRecord* s = GetSettings();
    // No settings record, or an empty folder string in it, falls back to the base class's folder.
    return s && s->folders[FOLDER_WEAPON][0] ? std::string(s->folders[FOLDER_WEAPON]) : DrawHost::UnitPictureFolder();
  }
  HWND MapViewWindow() override { return GetMapChild(); }
  void ActivateMapView() override {
    // The frame is the MDI child, so it is the frame and not the map child inside it that is
    // activated.
    if (GetMdiClient() && GetViewFrame()) {
      SendMessage(GetMdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetViewFrame()), 0);
    }
  }
  void PlayMapExplosion(int which) override {
    if (which == 1) PlayExplosion1();
    if (which == 2) PlayExplosion2();
  }
  std::string ProgramTitle() override { return GetTitleString(); }
  void QuitWithoutSaving() override { RequestQuitNoSave(); }
};

// The map child's DC for an animation; null without a map view.
struct MapChildDc {
  // The members are initialised in declaration order, so window must stay declared before dc,
  // whose initialiser reads it.
  MapChildDc() : window(GetMapChild()), dc(window ? GetDC(window) : nullptr) {}
  ~MapChildDc() {
    if (dc) ReleaseDC(window, dc);
  }
  HWND window;
  HDC dc;
};

}  // namespace

DrawHost& GetShellDrawHost() {
  static ShellDrawHost host;
  return host;
}

void ShellGameHost::RedrawMap() { ::RedrawMap(); }
void ShellGameHost::RefreshAllToolWindows() { RefreshEveryToolWindow(); }
void ShellGameHost::NotifyNationChanged(u16) { ::NotifyNationChanged(); }
void ShellGameHost::NotifyNationChangedAll(u32 wParam, u32 lParam) { ::NotifyNationChangedAll(wParam, lParam); }
void ShellGameHost::ShowToolWindows(int on) { ::ShowToolWindows(on); }
void ShellGameHost::ScrollMapTo(u16 column, u16 row) { ::ScrollMapTo(column, row); }
void ShellGameHost::SetCommandWindowVisible(int on) { ::SetCommandWindowVisible(on); }
void ShellGameHost::SetMapStatusText(const char* text) { ::SetMapStatusText(text, RGB(0, 0, 0)); }
void ShellGameHost::ScrollCellIntoView(u16 x, u16 y) { ::ScrollCellIntoView(x, y, 0); }
void ShellGameHost::ScrollToHexAndBlink(u16 x, u16 y) { ::ScrollToHexAndBlink(x, y, 0); }

void ShellGameHost::BlinkCell(u16 x, u16 y) {
  MapChildDc view;
  // Both tests are needed: the DC is null while no map view is open, and the cell may lie off the
  // map.
  if (view.dc && IsOnMap(x, y)) BlinkHex(view.dc, x, y, 1);
}

void ShellGameHost::RedrawCell(u16 x, u16 y) {
  if (!IsOnMap(x, y)) return;
  // Drawing comes before the window test, so the cell is drawn even without a map child. The
  // view's rebuild flag stays as it is: this asks for a paint of one cell, not for a new render of
  // the whole view.
  DrawTerrainCell(x, y);
  DrawMapCell(x, y);
  HWND map = GetMapChild();
  if (!map) return;
  int vx = 0, vy = 0;
  CellToView(x, y, &vx, &vy);
  const int s = static_cast<int>(GetViewGeometry()->cellSize);
  const RECT r{vx, vy, vx + s, vy + s};
  InvalidateRect(map, &r, FALSE);
}

void ShellGameHost::DrawCapitalAsCity(u16 x, u16 y) { ::DrawCapitalAsCity(x, y); }
void ShellGameHost::CentreAndBlink(u16 x, u16 y) { ::CentreAndBlink(x, y); }
void ShellGameHost::PutBomberPattern(const BattleForecastRecord& battle, int result) {
  ::PutBomberPattern(&battle, result);
}
