// The layer's own window classes: the dialog class and the controls.
#pragma once

#include <vector>

#include "win/user.h"

namespace platform {

std::vector<WNDCLASSEX> BuiltinClasses();
// Registers them once, known to every module (window_class.cpp); no lock held.
void RegisterBuiltinClasses();

struct Window;
// Statics without SS_NOTIFY and group boxes let the mouse through to what lies beneath them.
bool TransparentToMouseLocked(const Window& w);

namespace controls {
LRESULT DialogClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT MdiClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT MenuPopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TabControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ToolTipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace controls

}  // namespace platform
