// Stand-ins of the information windows, and the host calls that reach them.
#include "shell/pending/info_windows.h"

#include "shell/shell_host.h"

int OpenBriefingDialog(HWND, int) { return 1; }
void ShowActingWindow() {}
int SetActingProgress(i16) { return 1; }
int OpenWeaponDetailsDialog(HWND, u16) { return 0; }

// Nothing is registered, but the answer must be nonzero, because 0 from a registration ends the
// start of the program.
int RegisterPartyWindowClasses() { return 1; }
int RegisterProgressWindowClass() { return 1; }
int RegisterNationWindowClass() { return 1; }
int RegisterTerrainWindowClass() { return 1; }
int RegisterWeaponInfoClass() { return 1; }
// With no window made, callers get null from each of these and must allow for it.
HWND CreatePartyWindow(HWND) { return nullptr; }
HWND CreateProgressWindow(HWND) { return nullptr; }
HWND CreatePartyInfoWindow(HWND) { return nullptr; }
HWND CreateTerrainInfoWindow(HWND) { return nullptr; }
HWND CreateNationWindow(HWND) { return nullptr; }
HWND CreateWeaponInfoWindow(HWND) { return nullptr; }
HWND CreateTerrainWindow(HWND) { return nullptr; }
LRESULT PartyInfoWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }
LRESULT TerrainInfoWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProc(w, m, wp, lp); }

void ShellGameHost::OpenActingWindow() {}
// The :: reaches the free function instead of this member. The cast turns 65535 into -1, the value
// that closes the acting window.
void ShellGameHost::SetActingProgress(u16 progress) { ::SetActingProgress(static_cast<i16>(progress)); }
