// Stand-ins of the tool-window manager and the map windows, and the host calls that reach them.
#include "shell/pending/map_windows.h"

#include "shell/shell_host.h"
#include "shell/window_table.h"
#include "win/mdi.h"

int OpenToolWindow(int) { return 1; }
// The window is destroyed before its entry is cleared, so a handler that runs during the
// destruction can still find it in the table. An empty entry skips DestroyWindow and is simply set
// to null again; the result is 1 either way.
int CloseToolWindow(int index) { if (HWND w = GetToolWindow(index)) DestroyWindow(w); SetToolWindow(index, nullptr); return 1; }
void HideToolsForModal(int, int) {}
int OnPaletteMove(HWND) { return 0; }

void RedrawMap() {}
int GetZoomMode() { return 1; }
void ToggleZoom() {}
int IsMapViewMinimised() { return 0; }
HWND GetMapChild() { return nullptr; }
void SetViewTitle(const char*) {}

int RegisterStatusBarClass(HINSTANCE) { return 1; }
int RegisterViewMapClass(HINSTANCE) { return 1; }
LRESULT HQWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }
LRESULT ToolWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }
LRESULT CommandWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }
// An MDI child has to hand its messages to DefMDIChildProc. DefWindowProc, which serves the other
// windows here, would leave out the child's part in activating, maximising and the menu of the MDI
// frame.
LRESULT ViewFrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefMDIChildProc(w, m, wp, lp); }

// The leading :: picks the free function. Without it the name would resolve to this method, which
// would then call itself without end.
void ShellGameHost::RedrawMap() { ::RedrawMap(); }
void ShellGameHost::RefreshAllToolWindows() {}
void ShellGameHost::NotifyNationChanged(u16) {}
void ShellGameHost::NotifyNationChangedAll(u32, u32) {}
void ShellGameHost::ShowToolWindows(int) {}
void ShellGameHost::ScrollMapTo(u16, u16) {}
void ShellGameHost::SetCommandWindowVisible(int) {}
void ShellGameHost::SetMapStatusText(const char*) {}
void ShellGameHost::ScrollCellIntoView(u16, u16) {}
void ShellGameHost::ScrollToHexAndBlink(u16, u16) {}
void ShellGameHost::BlinkCell(u16, u16) {}
void ShellGameHost::RedrawCell(u16, u16) {}
void ShellGameHost::DrawCapitalAsCity(u16, u16) {}
void ShellGameHost::CentreAndBlink(u16, u16) {}
void ShellGameHost::PutBomberPattern(const BattleForecastRecord&, int) {}
