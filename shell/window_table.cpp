/*
 * Keeps one table slot per window index and runs creation, closing, placement and messaging
 * through it. Opening asks Create for the window, stores the handle and marks the slot shown;
 * closing picks the destroy path by the kind of window and empties the slot. Lookups go through
 * GetToolWindow, which drops handles of destroyed windows, so a closed window is simply skipped.
 * Hiding for a modal dialog, for the command window and for a computer turn each use separate
 * state, though all three can switch the tool palette's buttons.
 */
#include "shell/window_table.h"

#include "model/driver_flags.h"
#include "model/host.h"
#include "model/messages.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "shell/command_window.h"
#include "shell/hq_window.h"
#include "shell/main_frame.h"
#include "shell/map_view.h"
#include "shell/pending/info_windows.h"
#include "shell/chat_window.h"
#include "shell/settings.h"
#include "shell/tool_window.h"
#include "shell/win_main.h"
#include "win/mdi.h"
#include "windows/production_dialog.h"

namespace {

// Entries can outlive their windows, so read them through GetToolWindow, not directly.
HWND g_windows[WIN_COUNT];
// Not the same as IsWindowVisible: ToggleToolWindow, HideToolsForModal and SetCommandWindowVisible
// change visibility without touching it.
int g_shown[WIN_COUNT];
int g_toolWanted = 0;
// HideToolsForModal's memory of the tool and command windows.
bool g_toolWasVisible = false;
bool g_commandWasVisible = false;
// SetCommandWindowVisible's last value and whether it disabled the tool palette's buttons.
int g_commandShown = 0;
bool g_toolDisabledByCommand = false;
int g_snapping = 0;
int g_refreshFlag = 0;

// Positions must match the WIN_ values, because GetWinClassName indexes straight into the array;
// the last index has no name.
constexpr const char* kClassNames[WIN_COUNT - 1] = {
    "RnHQWinClass",        "RnPartyWinClass",       "RnProgressWinClass",    "RnToolWinClass",
    "RnCommandWinClass",   "RnViewFrameWinClass",   "RnPartyInfoWinClass",   "RnTerrainInfoWinClass",
    "RnNationWinClass",    "weaponInfo",            "RnTerrainWinClass",     "RnLabelWinClass"};

// SendMessage waits for each window, so these lists also fix the order in which the windows react.
// A new window receives nothing from a list until it is added there.
constexpr int kBroadcastOrder[] = {WIN_VIEW, WIN_PARTY_INFO, WIN_TERRAIN_INFO, WIN_PARTY_TABLE, WIN_HQ,
                                   WIN_TOOL, WIN_PROGRESS,   WIN_NATION,       WIN_TERRAIN,     WIN_WEAPON};
constexpr int kRefreshOrder[] = {WIN_VIEW, WIN_PARTY_INFO, WIN_TERRAIN_INFO, WIN_PROGRESS, WIN_PARTY_TABLE,
                                 WIN_HQ,   WIN_NATION,     WIN_WEAPON,       WIN_TERRAIN};
constexpr int kNationOrder[] = {WIN_PARTY_INFO, WIN_VIEW,   WIN_PARTY_TABLE, WIN_HQ,     WIN_TOOL,
                                WIN_PROGRESS,   WIN_NATION, WIN_TERRAIN,     WIN_WEAPON};

bool IsPopup(int index) {
  return index == WIN_HQ || index == WIN_TOOL || index == WIN_COMMAND || index == WIN_PARTY_INFO ||
         index == WIN_TERRAIN_INFO || index == WIN_CHAT;
}

bool IsMdiChild(int index) {
  return index == WIN_PARTY_TABLE || index == WIN_PROGRESS || index == WIN_VIEW || index == WIN_NATION ||
         index == WIN_WEAPON || index == WIN_TERRAIN;
}

// Null means that no size is kept for the window, and SaveWindowRect then stores the corner alone.
// Otherwise the pointer leads into the settings record, so writing through it changes the
// settings.
WindowSize* StoredSize(int index) {
  SettingsRecord& s = *GetSettings();
  return index == WIN_MAIN ? &s.frameSize : index == WIN_PARTY_TABLE ? &s.partyTableSize
                                        : index == WIN_VIEW          ? &s.viewSize
                                                                     : nullptr;
}

HWND Create(int index) {
  HWND frame = GetMainFrame(), client = GetMdiClient();
  switch (index) {
    case WIN_HQ: return CreateHQWindow(frame);
    case WIN_PARTY_TABLE: {
      HWND table = CreatePartyWindow(client);
      if (table) SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(table), 0);
      return table;
    }
    case WIN_PROGRESS: return CreateProgressWindow(client);
    case WIN_TOOL: return CreateToolWindow(frame);
    // The map view's handle is passed here, so the view's slot has to be filled first;
    // OpenToolWindow keeps that order.
    case WIN_COMMAND: return CreateCommandWindow(GetToolWindow(WIN_VIEW));
    case WIN_VIEW: return CreateViewFrame(client);
    case WIN_PARTY_INFO: return CreatePartyInfoWindow(frame);
    case WIN_TERRAIN_INFO: return CreateTerrainInfoWindow(frame);
    case WIN_NATION: return CreateNationWindow(client);
    case WIN_WEAPON: return CreateWeaponInfoWindow(client);
    case WIN_TERRAIN: return CreateTerrainWindow(client);
    case WIN_CHAT: return OpenChatWindow(frame);
    default: return nullptr;
  }
}

// Showing without activation leaves the keyboard focus where it was.
void Show(HWND window, int on) { ShowWindow(window, on ? SW_SHOWNOACTIVATE : SW_HIDE); }

// The person here plays the current nation of a network game.
bool PersonHereHasTheTurn() { return IsLocalHumanNation(GetGameState()->nation) != 0; }

}  // namespace

HWND GetToolWindow(int index) {
  if (index < 0 || index >= WIN_COUNT) return nullptr;
  // A window may be destroyed without CloseToolWindow, which leaves its handle behind; the slot is
  // emptied on the next lookup.
  if (g_windows[index] && !IsWindow(g_windows[index])) g_windows[index] = nullptr;
  return g_windows[index];
}

void SetToolWindow(int index, HWND window) {
  if (index >= 0 && index < WIN_COUNT) g_windows[index] = window;
}

int IsToolWindowOpen(int index) { return GetToolWindow(index) != nullptr; }

int ToggleToolWindow(int index) {
  if (index == WIN_TOOL) {
    // Only the wish flips and the window survives. With no palette open the new wish is still
    // kept.
    g_toolWanted = g_toolWanted ? 0 : 1;
    if (HWND tool = GetToolWindow(WIN_TOOL)) Show(tool, g_toolWanted);
    return 1;
  }
  if (IsToolWindowOpen(index)) {
    CloseToolWindow(index);
    // The state is written here because CloseToolWindow does not write it; OpenSavedToolWindows
    // later reads it to decide what to reopen.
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
  // An MDI child is positioned relative to its client window, so the screen corner is converted to
  // what MoveWindow and SetWindowPos expect on restore.
  if (index != WIN_MAIN && !IsPopup(index)) ScreenToClient(GetMdiClient(), &corner);
  WindowPlacement& p = GetSettings()->placements[index];
  p.x = corner.x;
  p.y = corner.y;
  if (WindowSize* size = StoredSize(index)) *size = {r.right - r.left, r.bottom - r.top};
}

void RestoreWindowRect(HWND window, int index) {
  if (!window || index < 0 || index >= WIN_COUNT) return;
  const WindowPlacement p = GetSettings()->placements[index];
  // The x value alone marks a missing position; such a window goes to 0, 0.
  const bool stored = p.x != PLACE_NO_POSITION;
  int x = stored ? p.x : 0, y = stored ? p.y : 0;
  RECT client;
  GetClientRect(window, &client);
  if (index == WIN_MAIN) {
    WindowSize size = *StoredSize(index);
    // An unusably small or unset frame size is replaced as a whole: 90 x 500 becomes 800 x 600,
    // not 800 x 500.
    if (size.width < 100 || size.height < 60) size = {800, 600};
    MoveWindow(window, x, y, size.width, size.height, TRUE);
    // The show state comes after the move, so the moved rectangle is the one a minimised or
    // maximised frame returns to.
    ShowWindow(window, p.show == PLACE_MINIMISED   ? SW_SHOWMINIMIZED
                       : p.show == PLACE_MAXIMISED ? SW_SHOWMAXIMIZED
                                                   : SW_SHOWNORMAL);
    return;
  }
  if (index == WIN_PARTY_TABLE || index == WIN_VIEW) {
    WindowSize size = *StoredSize(index);
    if (!stored) {
      // Without a stored position the stored size is ignored too, and the size comes from the
      // present client area: 400 wide with a frame width of 4 gives 408.
      size = {client.right + 2 * GetSystemMetrics(SM_CXFRAME), client.bottom + 2 * GetSystemMetrics(SM_CYFRAME)};
    }
    MoveWindow(window, x, y, size.width, size.height, TRUE);
    return;
  }
  const int height = client.bottom + GetSystemMetrics(SM_CYCAPTION);
  if (index == WIN_HQ || index == WIN_TOOL || index == WIN_PARTY_INFO || index == WIN_TERRAIN_INFO) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Only a corner past the right or bottom edge is pulled back, as after a change to a smaller
    // screen. On 800 x 600 with a client 150 x 180 and a caption of 20, a stored 900, 700 becomes
    // 500, 400.
    if (x >= screenWidth) x = screenWidth - 2 * client.right;
    if (y >= screenHeight) y = screenHeight - height;
  }
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND CreatePaletteWindow(int index, const char* title, int clientWidth, int clientHeight, HWND owner, DWORD style,
                         bool show) {
  // The caption bit must be set before AdjustWindowRect, which works out the border and caption
  // from the style.
  style |= WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
  RECT r{0, 0, clientWidth, clientHeight};
  AdjustWindowRect(&r, style, FALSE);
  // The adjusted left and top are usually negative, so the outer size is the difference of the
  // edges: -3 to 203 gives 206 for a client 200 wide.
  HWND window = CreateWindowEx(0, GetWinClassName(index), title, style, 0, 0, r.right - r.left, r.bottom - r.top, owner,
                               nullptr, GetInstance(), nullptr);
  if (!window) {
    ShowMessage(GetWinClassName(index), MSG_CANNOT_CREATE_WINDOW);
    return nullptr;
  }
  if (show) ShowWindow(window, SW_SHOWNOACTIVATE);
  return window;
}

// The result is 1 even when creation fails, so a caller that needs the window must ask
// GetToolWindow. The frame's own index is refused here.
int OpenToolWindow(int index) {
  if (index < 0 || index >= WIN_MAIN || IsToolWindowOpen(index)) return 1;
  if (index == WIN_TOOL) g_toolWanted = 1;
  HWND window = Create(index);
  // A slot that was already filled during creation is kept, not overwritten.
  if (window && !GetToolWindow(index)) SetToolWindow(index, window);
  if (GetToolWindow(index)) g_shown[index] = 1;
  // This runs after the view is in its slot, since Create reads that slot for the command window.
  if (index == WIN_VIEW && GetToolWindow(WIN_VIEW)) OpenToolWindow(WIN_COMMAND);
  return 1;
}

int CloseToolWindow(int index) {
  HWND window = GetToolWindow(index);
  if (!window) return 1;
  int result = 1;
  if (index == WIN_TOOL) g_toolWanted = 0;
  if (index == WIN_CHAT) {
    SendMessage(window, UM_CHAT_CLOSE, 0, 0);
    result = 0;
  } else if (IsMdiChild(index) && GetMdiClient()) {
    // The client must destroy its own children so that it can update its list and active child;
    // the result stays 1 on this path.
    SendMessage(GetMdiClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
  } else {
    result = DestroyWindow(window);
  }
  // The slot is cleared whatever the destroy call returned.
  SetToolWindow(index, nullptr);
  g_shown[index] = 0;
  if (index == WIN_COMMAND) {
    // Without this reset, a later SetCommandWindowVisible(1) on a new command window would look
    // like a repeat and return early.
    g_commandShown = 0;
    g_toolDisabledByCommand = false;
  }
  return result;
}

int GetToolWindowShown(int index) { return index >= 0 && index < WIN_COUNT ? g_shown[index] : 0; }

LRESULT SendToToolWindow(int index, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = GetToolWindow(index);
  return window ? SendMessage(window, message, wParam, lParam) : 0;
}

void BroadcastToToolWindows(UINT message, WPARAM wParam, LPARAM lParam) {
  for (int index : kBroadcastOrder) SendToToolWindow(index, message, wParam, lParam);
}

void SetRefreshFlag(int flag) { g_refreshFlag = flag; }

void RefreshToolWindow(int index) { SendToToolWindow(index, UM_REFRESH, static_cast<WPARAM>(g_refreshFlag), 0); }

void RefreshEveryToolWindow() {
  for (int index : kRefreshOrder) RefreshToolWindow(index);
  // The flag lasts for one full round; RefreshToolWindow on its own leaves it set.
  g_refreshFlag = 0;
}

void NotifyNationChangedAll(u32 nation, u32 lParam) {
  for (int index : kNationOrder) SendToToolWindow(index, UM_NATION_CHANGED, nation, static_cast<LPARAM>(lParam));
}

void NotifyNationChanged() { SendToToolWindow(WIN_TOOL, UM_NATION_CHANGED, GetGameState()->nation, 0); }

void CloseAllToolWindows() {
  for (int index : {WIN_HQ, WIN_TOOL, WIN_COMMAND, WIN_PARTY_INFO, WIN_TERRAIN_INFO, WIN_PARTY_TABLE, WIN_PROGRESS,
                    WIN_NATION, WIN_CHAT}) {
    CloseToolWindow(index);
  }
}

void OpenSavedToolWindows() {
  // The palette opens whatever its saved state is, and opening it also sets its wanted flag.
  OpenToolWindow(WIN_TOOL);
  for (int index : {WIN_WEAPON, WIN_TERRAIN, WIN_HQ, WIN_PARTY_INFO, WIN_TERRAIN_INFO, WIN_PARTY_TABLE, WIN_NATION,
                    WIN_PROGRESS}) {
    if (GetToolWindowState(index) != PLACE_CLOSED) OpenToolWindow(index);
  }
}

void CloseWeaponAndTerrainWindows() {
  CloseToolWindow(WIN_WEAPON);
  CloseToolWindow(WIN_TERRAIN);
}

// The two remembered values hold one level, so calls must pair up: a second call with restore 0
// would record the command window as already hidden.
void HideToolsForModal(int restore, int x) {
  const bool offline = IsOfflineGame() != 0;
  // Both halves of a pair return here while the computer thinks, leaving the remembered values
  // untouched.
  if (offline && GetThinkingFlag()) return;
  if (!offline && restore && x && !PersonHereHasTheTurn()) return;
  if (HWND tool = GetToolWindow(WIN_TOOL)) {
    if (!restore) {
      g_toolWasVisible = IsWindowVisible(tool) != 0;
      if (g_toolWasVisible) EnableToolButtons(0);
    } else if (g_toolWasVisible) {
      EnableToolButtons(1);
    }
  }
  if (HWND command = GetToolWindow(WIN_COMMAND)) {
    if (!restore) {
      g_commandWasVisible = IsWindowVisible(command) != 0;
      // This hides the window directly, so g_commandShown still tells what SetCommandWindowVisible
      // last asked for.
      ShowWindow(command, SW_HIDE);
    } else if (g_commandWasVisible) {
      ShowWindow(command, SW_SHOWNOACTIVATE);
    }
  }
}

void SetCommandWindowVisible(int on) {
  on = on ? 1 : 0;
  // Repeats stop here; a second call with 1 would otherwise test and disable the buttons again.
  if (on == g_commandShown) return;
  g_commandShown = on;
  if (HWND command = GetToolWindow(WIN_COMMAND)) ShowWindow(command, on ? SW_SHOWNOACTIVATE : SW_HIDE);
  if (IsProductionDialogOpen()) return;
  HWND tool = GetToolWindow(WIN_TOOL);
  if (on) {
    // Remembering whether the palette was visible keeps the later hide from enabling buttons that
    // this call did not disable.
    g_toolDisabledByCommand = tool && IsWindowVisible(tool);
    if (g_toolDisabledByCommand) EnableToolButtons(0);
  } else if (g_toolDisabledByCommand) {
    g_toolDisabledByCommand = false;
    EnableToolButtons(1);
  }
}

int IsCommandWindowShown() { return g_commandShown; }

void ShowToolWindows(int on) {
  on = on ? 1 : 0;
  const bool offline = IsOfflineGame() != 0;
  for (int index : {WIN_PARTY_TABLE, WIN_HQ, WIN_PARTY_INFO, WIN_TERRAIN_INFO, WIN_NATION, WIN_PROGRESS, WIN_WEAPON,
                    WIN_TERRAIN}) {
    // In a network game the headquarters window keeps its present visibility.
    if (index == WIN_HQ && !offline) continue;
    HWND window = GetToolWindow(index);
    if (!window || g_shown[index] == on) continue;
    Show(window, on);
    g_shown[index] = on;
  }
  HWND tool = GetToolWindow(WIN_TOOL);
  // A palette the person has hidden stays hidden when the computer's turn ends.
  if (!tool || !g_toolWanted || g_shown[WIN_TOOL] == on) return;
  if (offline) {
    Show(tool, on);
    g_shown[WIN_TOOL] = on;
  } else {
    EnableToolButtons(on && PersonHereHasTheTurn() ? 1 : 0);
  }
}

void SetSnapping(int on) { g_snapping = on; }
int IsSnapping() { return g_snapping; }
