#include "shell/window_table.h"

#include "shell/main_frame.h"
#include "shell/pending/map_windows.h"
#include "shell/settings.h"

namespace {

HWND g_windows[WIN_COUNT];
int g_toolWanted = 0;

constexpr const char* kClassNames[WIN_COUNT - 1] = {
    "RnHQWinClass",        "RnPartyWinClass",       "RnProgressWinClass",    "RnToolWinClass",
    "RnCommandWinClass",   "RnViewFrameWinClass",   "RnPartyInfoWinClass",   "RnTerrainInfoWinClass",
    "RnNationWinClass",    "weaponInfo",            "RnTerrainWinClass",     "RnLabelWinClass"};

bool IsPopup(int index) {
  return index == WIN_HQ || index == WIN_TOOL || index == WIN_COMMAND || index == WIN_PARTY_INFO ||
         index == WIN_TERRAIN_INFO || index == WIN_CHAT;
}

WindowSize* StoredSize(int index) {
  SettingsRecord& s = *GetSettings();
  return index == WIN_MAIN ? &s.frameSize : index == WIN_PARTY_TABLE ? &s.partyTableSize
                                        : index == WIN_VIEW          ? &s.viewSize
                                                                     : nullptr;
}

}  // namespace

HWND GetToolWindow(int index) {
  if (index < 0 || index >= WIN_COUNT) return nullptr;
  if (g_windows[index] && !IsWindow(g_windows[index])) g_windows[index] = nullptr;
  return g_windows[index];
}

void SetToolWindow(int index, HWND window) {
  if (index >= 0 && index < WIN_COUNT) g_windows[index] = window;
}

int IsToolWindowOpen(int index) { return GetToolWindow(index) != nullptr; }

int ToggleToolWindow(int index) {
  if (index == WIN_TOOL) {
    g_toolWanted = g_toolWanted ? 0 : 1;
    if (HWND tool = GetToolWindow(WIN_TOOL)) ShowWindow(tool, g_toolWanted ? SW_SHOWNOACTIVATE : SW_HIDE);
    return 1;
  }
  if (IsToolWindowOpen(index)) {
    CloseToolWindow(index);
    SetToolWindowState(index, PLACE_CLOSED);
  } else {
    OpenToolWindow(index);
    SetToolWindowState(index, PLACE_OPEN);
  }
  return 1;
}

int GetToolWindowWanted() { return g_toolWanted; }
void SetToolWindowWanted(int wanted) { g_toolWanted = wanted ? 1 : 0; }

const char* GetWinClassName(int index) { return index >= 0 && index < WIN_COUNT - 1 ? kClassNames[index] : nullptr; }

void SaveWindowRect(int index) {
  HWND window = GetToolWindow(index);
  if (!window) return;
  RECT r;
  GetWindowRect(window, &r);
  POINT corner{r.left, r.top};
  if (index != WIN_MAIN && !IsPopup(index)) ScreenToClient(GetMdiClient(), &corner);
  WindowPlacement& p = GetSettings()->placements[index];
  p.x = corner.x;
  p.y = corner.y;
  if (WindowSize* size = StoredSize(index)) *size = {r.right - r.left, r.bottom - r.top};
}

void RestoreWindowRect(HWND window, int index) {
  if (!window || index < 0 || index >= WIN_COUNT) return;
  const WindowPlacement p = GetSettings()->placements[index];
  const bool stored = p.x != PLACE_NO_POSITION;
  int x = stored ? p.x : 0, y = stored ? p.y : 0;
  RECT client;
  GetClientRect(window, &client);
  if (index == WIN_MAIN) {
    WindowSize size = *StoredSize(index);
    if (size.width < 100 || size.height < 60) size = {800, 600};
    MoveWindow(window, x, y, size.width, size.height, TRUE);
    ShowWindow(window, p.show == PLACE_MINIMISED   ? SW_SHOWMINIMIZED
                       : p.show == PLACE_MAXIMISED ? SW_SHOWMAXIMIZED
                                                   : SW_SHOWNORMAL);
    return;
  }
  if (index == WIN_PARTY_TABLE || index == WIN_VIEW) {
    WindowSize size = *StoredSize(index);
    if (!stored) {
      size = {client.right + 2 * GetSystemMetrics(SM_CXFRAME), client.bottom + 2 * GetSystemMetrics(SM_CYFRAME)};
    }
    MoveWindow(window, x, y, size.width, size.height, TRUE);
    return;
  }
  const int height = client.bottom + GetSystemMetrics(SM_CYCAPTION);
  if (index == WIN_HQ || index == WIN_TOOL || index == WIN_PARTY_INFO || index == WIN_TERRAIN_INFO) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (x >= screenWidth) x = screenWidth - 2 * client.right;
    if (y >= screenHeight) y = screenHeight - height;
  }
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
