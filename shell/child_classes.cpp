/*
 * Registers the window classes from two tables, with the map view's class between them, and then
 * calls the registration functions of the remaining information windows. Register turns one table
 * row into a WNDCLASS. The first failure ends the sequence with 0, and classes registered before
 * it stay registered.
 */
#include "shell/child_classes.h"

#include "model/settings_record.h"
#include "shell/command_window.h"
#include "shell/hq_window.h"
#include "shell/map_view.h"
#include "shell/pending/info_windows.h"
#include "shell/status_bar.h"
#include "shell/tool_window.h"
#include "shell/window_table.h"
#include "win/gdi.h"
#include "win/resource.h"

namespace {

struct ChildClass {
  int index;  // WIN_, whose class name it takes
  UINT style;
  WNDPROC procedure;
  int extraBytes;
  WORD icon;
  int background;  // a stock brush, or -1 for none
};

// The classes this file registers itself, in their order.
constexpr ChildClass kChildClasses[] = {
    {WIN_HQ, CS_CLASSDC, HQWindowProc, 0, 9002, -1},
    {WIN_TOOL, CS_OWNDC, ToolWindowProc, 0, 9008, LTGRAY_BRUSH},
    {WIN_COMMAND, CS_OWNDC, CommandWindowProc, 0, 9008, WHITE_BRUSH},
    {WIN_VIEW, CS_HREDRAW | CS_VREDRAW, ViewFrameProc, 4, 9001, LTGRAY_BRUSH},
};
constexpr ChildClass kInfoClasses[] = {
    {WIN_PARTY_INFO, CS_OWNDC, PartyInfoWindowProc, 0, 9008, LTGRAY_BRUSH},
    {WIN_TERRAIN_INFO, CS_OWNDC, TerrainInfoWindowProc, 0, 9008, LTGRAY_BRUSH},
};

int Register(HINSTANCE instance, const ChildClass& c) {
  WNDCLASS wc{};
  wc.style = c.style;
  wc.lpfnWndProc = c.procedure;
  wc.cbWndExtra = c.extraBytes;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, MAKEINTRESOURCE(c.icon));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A null brush means that Windows does not erase the background, so the window has to paint its
  // whole client area itself.
  wc.hbrBackground = c.background < 0 ? nullptr : static_cast<HBRUSH>(GetStockObject(c.background));
  // Creation must use the same name, which is why it comes from the shared table and is not
  // repeated in the rows.
  wc.lpszClassName = GetWinClassName(c.index);
  return RegisterClass(&wc) ? 1 : 0;
}

}  // namespace

int RegisterChildClasses(HINSTANCE instance) {
  for (const ChildClass& c : kChildClasses) {
    if (!Register(instance, c)) return 0;
  }
  if (!RegisterViewMapClass(instance)) return 0;
  for (const ChildClass& c : kInfoClasses) {
    if (!Register(instance, c)) return 0;
  }
  // The && stops at the first function that returns 0, so the later ones are not called.
  return RegisterPartyWindowClasses() && RegisterProgressWindowClass() && RegisterNationWindowClass() &&
         RegisterTerrainWindowClass() && RegisterWeaponInfoClass();
}
