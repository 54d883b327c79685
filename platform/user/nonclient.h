// The parts of a window's frame drawn with text and pictures: the caption's title and boxes and
// the menu bar, their hit test, and the fonts of menus and captions.
#pragma once

#include <vector>

#include "user/menu.h"
#include "win/gdi.h"
#include "win/user.h"

namespace platform {

// The fonts the layer draws menus and captions with (made once, never deleted).
HFONT MenuFont();
HFONT CaptionFont();

// Window coordinates (from the window's top-left corner).
struct CaptionParts {
  RECT caption{};  // empty without a caption
  RECT icon{}, minimize{}, maximize{}, close{};  // empty when the window has none
};
CaptionParts CaptionPartsOf(HWND window);
// A maximised MDI document window of the frame shows its system menu's mark and its minimise,
// restore and close boxes on the frame's menu bar (window coordinates; empty without one).
struct MenuBarChildParts {
  HWND child = nullptr;
  RECT icon{}, minimize{}, restore{}, close{};
};
MenuBarChildParts MenuBarChildPartsOf(HWND frame);
// The menu bar's row and its items' rectangles, in window coordinates.
RECT MenuBarRect(HWND window);
std::vector<RECT> MenuBarItemRects(HWND window, const std::vector<MenuItem>& items);
// Draws the caption's title and boxes and the menu bar (after the plain frame). The bar item at
// hot is drawn selected.
void PaintNonClientParts(HWND window);
void PaintMenuBar(HWND window, int hot);
// The bar item the running menu loop shows selected on the window's bar, -1 when none.
int MenuBarHotItem(HWND window);
// The caption's own hit-test codes (HTSYSMENU, HTMINBUTTON, HTMAXBUTTON, HTCLOSE) within HTCAPTION.
LRESULT RefineCaptionHit(HWND window, POINT screen, LRESULT code);

// The menu loops of the frame: the menu bar opened by a click at a screen point (byMouse), by the
// key of an item's mnemonic, or by keyboard with the first title selected (key 0); the system
// menu at a screen point.
void TrackMenuBar(HWND window, POINT screen, bool byMouse, int key);
void TrackSystemMenu(HWND window, POINT screen);

// The text before and after the tab, without the & of the mnemonic.
struct MenuText {
  std::string label;
  std::string accelerator;
};
MenuText SplitMenuText(const std::string& text);
// Draws the text before the tab in r (centred or from the left, centred vertically) in the DC's
// colour and font, its mnemonic's letter underlined.
void DrawMenuLabel(HDC dc, const std::string& text, RECT r, bool centred);
// The mnemonic character (upper case) of a text, 0 when none.
int MnemonicOf(const std::string& text);

}  // namespace platform
