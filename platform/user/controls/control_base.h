// What the controls share: their state behind the first extra bytes, notifications to the parent,
// the parent's colours, the font and the 3-D drawing of faces and sunken wells.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "win/controls.h"

namespace platform::controls {

template <class T>
T* StateOf(HWND window) {
  return reinterpret_cast<T*>(GetWindowLongPtr(window, 0));
}
// Made on WM_NCCREATE, freed on WM_NCDESTROY.
template <class T>
T* MakeState(HWND window) {
  auto state = std::make_unique<T>();
  SetWindowLongPtr(window, 0, reinterpret_cast<LONG_PTR>(state.get()));
  return state.release();
}
template <class T>
void FreeState(HWND window) {
  std::unique_ptr<T> state(StateOf<T>(window));
  SetWindowLongPtr(window, 0, 0);
}

// WM_COMMAND to the parent: the control's id and the code in wParam, the control in lParam.
void NotifyParent(HWND control, WORD code);
// The parent's answer to WM_CTLCOLOR* with the DC's colours set as the parent leaves them; when
// the parent gives no brush, the default colours (window or button face) and their brush.
HBRUSH ParentColours(HWND control, UINT message, HDC dc);
// The font a control draws with: the one set by WM_SETFONT, else the system's.
HFONT ControlFont(HFONT set);
// The window's text (Shift-JIS).
std::string TextOf(HWND window);
// Fills a rectangle with a system colour.
void FillSysColour(HDC dc, const RECT& rect, int colourIndex);
// A one-pixel line of a system colour from (x0, y0) to (x1, y1), the end excluded.
void SysLine(HDC dc, int x0, int y0, int x1, int y1, int colourIndex);
// A raised 3-D face (pressed: sunken) filling rect.
void DrawButtonFace(HDC dc, const RECT& rect, bool pressed);
// A sunken well of two pixels around rect (the edge of an edit or a list).
void DrawSunkenWell(HDC dc, const RECT& rect);
// WM_PAINT: paint draws into the control's DC between BeginPaint and EndPaint.
LRESULT PaintControl(HWND control, const std::function<void(HDC)>& paint);
// The height of a line of text in the font (ControlFont's choice for null).
int FontHeight(HWND control, HFONT font);
// Messages the controls handle alike (font, colours, enable): true when handled.
bool HandleCommonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, HFONT& font, LRESULT& result);

}  // namespace platform::controls
