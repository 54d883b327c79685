// Captions with their titles and boxes, and the menu bar, drawn over the plain frame.
#include "user/nonclient.h"

#include <cctype>

#include "user/mdi_client.h"
#include "user/window_manager.h"
#include "win/menu.h"

namespace platform {
namespace {

// WS_THICKFRAME is tested first because WS_CAPTION contains the WS_DLGFRAME and WS_BORDER bits: a
// sizable window with a caption would otherwise get the narrower edge. DrawFrameLocked chooses its
// edge in the same order, and the two must agree for the boxes to land on the painted caption. The
// horizontal metric serves for all four sides.
int FrameEdge(DWORD style, DWORD exStyle) {
  if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return GetSystemMetrics(SM_CXFIXEDFRAME);
  if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

int CaptionHeight(DWORD style, DWORD exStyle) {
  // WS_CAPTION is two bits, so both must be set; a window with a plain WS_BORDER has no caption
  // and gets 0.
  if ((style & WS_CAPTION) != WS_CAPTION) return 0;
  return (exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
}

HFONT MakeFont(int height, LONG weight) {
  // The negative height asks GDI for the height of the characters instead of the cell. The
  // Shift-JIS character set makes the text functions read double-byte text in pairs.
  return CreateFont(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH b = CreateSolidBrush(colour);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour) {
  // The old pen goes back into the DC before the new one is deleted, since GDI does not delete a
  // selected object. LineTo leaves out its end point, so a line from x 6 to x 13 colours seven
  // pixels.
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// A caption box: a raised button with its glyph.
void DrawBox(HDC dc, RECT r, WPARAM command, bool enabled) {
  Fill(dc, r, GetSysColor(COLOR_BTNFACE));
  RECT edge = r;
  DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
  COLORREF ink = enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  switch (command) {
    case SC_CLOSE:
      // Each step draws a two-pixel run on both diagonals; the runs meet at d = 0. The cross
      // covers seven rows, from cy - 3 to cy + 3.
      for (int d = -3; d <= 3; ++d) {
        Line(dc, cx + d, cy + d, cx + d + 2, cy + d, ink);
        Line(dc, cx + d, cy - d, cx + d + 2, cy - d, ink);
      }
      break;
    case SC_MINIMIZE:
      Line(dc, cx - 4, cy + 3, cx + 3, cy + 3, ink);
      Line(dc, cx - 4, cy + 4, cx + 3, cy + 4, ink);
      break;
    case SC_MAXIMIZE: {
      HBRUSH b = CreateSolidBrush(ink);
      RECT box{cx - 4, cy - 4, cx + 5, cy + 4};
      FrameRect(dc, &box, b);
      DeleteObject(b);
      // A second line under the frame's top edge makes the small window's title bar two pixels
      // thick.
      Line(dc, cx - 4, cy - 3, cx + 5, cy - 3, ink);
      break;
    }
    case SC_RESTORE: {
      HBRUSH b = CreateSolidBrush(ink);
      RECT back{cx - 2, cy - 5, cx + 5, cy + 1};
      RECT front{cx - 5, cy - 2, cx + 2, cy + 4};
      FrameRect(dc, &back, b);
      // The front window is filled before it is framed, which hides the part of the back window's
      // outline behind it. The back frame therefore has to be drawn first.
      Fill(dc, front, GetSysColor(COLOR_BTNFACE));
      FrameRect(dc, &front, b);
      DeleteObject(b);
      break;
    }
    default: break;
  }
}

// Drops single occurrences of c and turns a doubled one into one: with '&', "Save && E&xit"
// becomes "Save & Exit". A single c at the very end is dropped too.
std::string Without(const std::string& text, char c) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    // A Shift-JIS lead byte is copied together with its second byte, so the second byte is not
    // compared with c. A lead byte at the end of the text has no partner and is handled as a
    // single character.
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    if (lead && i + 1 < text.size()) {
      out += text[i];
      out += text[++i];
    } else if (text[i] == c && i + 1 < text.size() && text[i + 1] == c) {
      out += c;
      ++i;
    } else if (text[i] != c) {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

void DrawMenuLabel(HDC dc, const std::string& text, RECT r, bool centred) {
  MenuText parts = SplitMenuText(text);
  // DT_NOPREFIX is needed because SplitMenuText has already resolved the ampersands; one left over
  // from "&&" would otherwise be read as a mnemonic again.
  UINT format = (centred ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  DrawText(dc, parts.label.c_str(), -1, &r, format);
  // The mnemonic's letter is underlined: find it after the & of the label's own text.
  std::string label = text.substr(0, text.find('\t'));
  std::size_t amp = std::string::npos;
  // Stopping one short of the end keeps label[i + 1] in range, and means that an & with nothing
  // after it marks no letter.
  for (std::size_t i = 0; i + 1 < label.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(label[i]);
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
      ++i;
    } else if (label[i] == '&') {
      if (label[i + 1] != '&') {
        amp = i;
        break;
      }
      ++i;
    }
  }
  if (amp == std::string::npos) return;
  // The text before the mnemonic goes through the same stripping as the drawn label, so its width
  // matches what is on screen. For "A && &B" the & is at 5 and the measured text is "A & ".
  std::string before = SplitMenuText(label.substr(0, amp)).label;
  SIZE whole{}, lead{}, letter{};
  GetTextExtentPoint32(dc, parts.label.c_str(), static_cast<int>(parts.label.size()), &whole);
  GetTextExtentPoint32(dc, before.c_str(), static_cast<int>(before.size()), &lead);
  GetTextExtentPoint32(dc, label.c_str() + amp + 1, 1, &letter);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // This repeats the placing that DrawText did. With r from 10 to 110, a label 40 wide and 12
  // pixels before the letter, x is (120 - 40) / 2 + 12 = 52.
  int x = (centred ? (r.left + r.right - whole.cx) / 2 : r.left) + lead.cx;
  // The top of the centred text plus the ascent is the baseline, and the underline goes one pixel
  // below it.
  int y = (r.top + r.bottom - whole.cy) / 2 + tm.tmAscent + 1;
  Line(dc, x, y, x + letter.cx, y, GetTextColor(dc));
}

HFONT MenuFont() {
  // The static is created at the first call, once even when threads race. All callers share the
  // handle, so they select it into a DC and put the old font back without deleting it.
  static HFONT font = MakeFont(12, FW_NORMAL);
  return font;
}

HFONT CaptionFont() {
  static HFONT font = MakeFont(12, FW_BOLD);
  return font;
}

// Cuts at the first tab: "&Open\tCtrl+O" gives "Open" and "Ctrl+O". Without a tab, find returns
// npos, substr takes the whole text and the accelerator stays empty.
MenuText SplitMenuText(const std::string& text) {
  std::size_t tab = text.find('\t');
  MenuText t;
  t.label = Without(text.substr(0, tab), '&');
  if (tab != std::string::npos) t.accelerator = Without(text.substr(tab + 1), '&');
  return t;
}

// Scans like DrawMenuLabel, so the key that opens an item is the letter underlined there: "&File"
// gives 'F', while "A&&B" gives 0.
int MnemonicOf(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
      ++i;
      continue;
    }
    // The tab ends the label; an & in the accelerator text is no mnemonic.
    if (text[i] == '\t') return 0;
    if (text[i] == '&') {
      if (text[i + 1] == '&') {
        ++i;
        continue;
      }
      return std::toupper(static_cast<unsigned char>(text[i + 1]));
    }
  }
  return 0;
}

// Lays the boxes out from the right edge inwards. With an edge of 4, a caption height of 19 and a
// width of 200, the caption is {4, 4, 196, 22}, close spans 177 to 194, maximise 158 to 175 and
// minimise 141 to 158. An unknown window or one without a caption gives all rectangles empty.
CaptionParts CaptionPartsOf(HWND window) {
  CaptionParts parts;
  RECT r;
  if (!GetWindowRect(window, &r)) return parts;
  DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  DWORD exStyle = static_cast<DWORD>(GetWindowLong(window, GWL_EXSTYLE));
  int h = CaptionHeight(style, exStyle);
  if (!h) return parts;
  int edge = FrameEdge(style, exStyle);
  int width = r.right - r.left, height = r.bottom - r.top;
  // A minimised window is all caption within its edges, as DrawFrameLocked paints it.
  if (style & WS_MINIMIZE) h = height - 2 * edge;
  parts.caption = RECT{edge, edge, width - edge, edge + h - 1};
  if (!(style & WS_SYSMENU)) return parts;
  int box = h - 4;
  int right = parts.caption.right - 2;
  int top = parts.caption.top + 2;
  parts.close = RECT{right - box - 2, top, right, top + box - 1};
  right = parts.close.left - 2;
  // Either style bit brings both boxes; PaintNonClientParts greys the one whose own bit is
  // missing.
  if (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
    parts.maximize = RECT{right - box - 2, top, right, top + box - 1};
    parts.minimize = RECT{parts.maximize.left - box - 2, top, parts.maximize.left, top + box - 1};
  }
  if (!(exStyle & (WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME))) {
    parts.icon = RECT{parts.caption.left + 2, top, parts.caption.left + 2 + box, top + box - 1};
  }
  return parts;
}

MenuBarChildParts MenuBarChildPartsOf(HWND window) {
  MenuBarChildParts parts;
  parts.child = MaximisedMdiChildOf(window);
  RECT bar = MenuBarRect(window);
  // Returning a fresh value also clears child, so a non-null child means that all four rectangles
  // are filled in.
  if (!parts.child || Empty(bar)) return MenuBarChildParts{};
  int box = Height(bar) - 4;
  int top = bar.top + 2;
  parts.icon = RECT{bar.left + 2, top, bar.left + 2 + box, top + box - 1};
  parts.close = RECT{bar.right - 2 - box - 2, top, bar.right - 2, top + box - 1};
  parts.restore = RECT{parts.close.left - 2 - box - 2, top, parts.close.left - 2, top + box - 1};
  parts.minimize = RECT{parts.restore.left - box - 2, top, parts.restore.left, top + box - 1};
  return parts;
}

// Gives one row directly under the caption, and an empty rectangle for a window that has no menu
// or is minimised. DrawFrameLocked fills its menu strip under the same conditions.
RECT MenuBarRect(HWND window) {
  RECT r;
  if (!GetMenu(window) || !GetWindowRect(window, &r)) return RECT{};
  DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  if (style & WS_MINIMIZE) return RECT{};
  DWORD exStyle = static_cast<DWORD>(GetWindowLong(window, GWL_EXSTYLE));
  int edge = FrameEdge(style, exStyle);
  int top = edge + CaptionHeight(style, exStyle);
  return RECT{edge, top, r.right - r.left - edge, top + GetSystemMetrics(SM_CYMENU)};
}

std::vector<RECT> MenuBarItemRects(HWND window, const std::vector<MenuItem>& items) {
  std::vector<RECT> rects;
  RECT bar = MenuBarRect(window);
  if (Empty(bar)) return rects;
  // The memory DC serves just to measure the labels in the menu font. Separators get a rectangle
  // as well, because PaintMenuBar pairs items and rectangles by index.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, MenuFont());
  MenuBarChildParts child = MenuBarChildPartsOf(window);
  int x = Empty(child.icon) ? bar.left + 2 : child.icon.right + 4;
  for (const MenuItem& item : items) {
    SIZE size{};
    std::string label = SplitMenuText(item.text).label;
    GetTextExtentPoint32(dc, label.c_str(), static_cast<int>(label.size()), &size);
    // The 14 extra pixels leave 7 on each side of the centred label: a label 30 wide gets an item
    // 44 wide. Items do not wrap, so long menus run on past the bar's right end.
    int w = (item.flags & MF_SEPARATOR) ? 8 : size.cx + 14;
    rects.push_back(RECT{x, bar.top + 1, x + w, bar.bottom - 1});
    x += w;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return rects;
}

void PaintMenuBar(HWND window, int hot) {
  HMENU menu = GetMenu(window);
  RECT bar = MenuBarRect(window);
  if (!menu || Empty(bar)) return;
  std::vector<MenuItem> items = MenuItemsOf(menu);
  std::vector<RECT> rects = MenuBarItemRects(window, items);
  HDC dc = GetWindowDC(window);
  if (!dc) return;
  // Filling the whole bar first wipes the highlight of an item that was hot before.
  Fill(dc, bar, GetSysColor(COLOR_MENU));
  // A maximised document window's system menu and boxes sit on the bar.
  MenuBarChildParts child = MenuBarChildPartsOf(window);
  if (!Empty(child.icon)) {
    RECT i = child.icon;
    RECT edge = i;
    Fill(dc, i, GetSysColor(COLOR_BTNFACE));
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
    Fill(dc, RECT{i.left + 3, i.top + 3, i.right - 3, i.top + 6}, GetSysColor(COLOR_ACTIVECAPTION));
    DrawBox(dc, child.minimize, SC_MINIMIZE, true);
    DrawBox(dc, child.restore, SC_RESTORE, true);
    DrawBox(dc, child.close, SC_CLOSE, true);
  }
  HGDIOBJ old = SelectObject(dc, MenuFont());
  SetBkMode(dc, TRANSPARENT);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    if (item.flags & MF_SEPARATOR) continue;
    RECT r = rects[i];
    bool greyed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    // With hot at -1 no index matches. The hot item takes the highlight colours even when it is
    // greyed.
    if (static_cast<int>(i) == hot) {
      Fill(dc, r, GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(dc, GetSysColor(greyed ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
    }
    DrawMenuLabel(dc, item.text, r, true);
  }
  SelectObject(dc, old);
  ReleaseDC(window, dc);
}

void PaintNonClientParts(HWND window) {
  if (!IsWindowVisible(window)) return;
  CaptionParts parts = CaptionPartsOf(window);
  if (!Empty(parts.caption)) {
    HDC dc = GetWindowDC(window);
    if (dc) {
      bool active;
      {
        // The lock covers just the reading of the flag. The calls that follow, such as
        // GetWindowLong and GetWindowText, take the same lock themselves, and a thread cannot take
        // it twice.
        auto lock = LockUser();
        auto w = FindWindowLocked(window);
        active = w && w->activeLook;
      }
      DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
      RECT text = parts.caption;
      text.left = Empty(parts.icon) ? parts.caption.left + 4 : parts.icon.right + 4;
      // The title ends before the leftmost box: minimise when it exists, otherwise close.
      if (!Empty(parts.minimize)) {
        text.right = parts.minimize.left - 2;
      } else if (!Empty(parts.close)) {
        text.right = parts.close.left - 2;
      }
      if (!Empty(parts.icon)) {
        // The system menu's mark: a small window.
        RECT i = parts.icon;
        Fill(dc, i, GetSysColor(COLOR_BTNFACE));
        RECT edge = i;
        DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
        Fill(dc, RECT{i.left + 3, i.top + 3, i.right - 3, i.top + 6}, GetSysColor(COLOR_ACTIVECAPTION));
      }
      int n = GetWindowTextLength(window);
      // GetWindowText is given room for its terminating zero, which the resize then cuts off.
      std::string title(static_cast<std::size_t>(n) + 1, '\0');
      GetWindowText(window, title.data(), n + 1);
      title.resize(static_cast<std::size_t>(n));
      HGDIOBJ old = SelectObject(dc, CaptionFont());
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
      if (!Empty(text)) DrawText(dc, title.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      SelectObject(dc, old);
      bool iconic = (style & WS_MINIMIZE) != 0, zoomed = (style & WS_MAXIMIZE) != 0;
      if (!Empty(parts.close)) DrawBox(dc, parts.close, SC_CLOSE, true);
      if (!Empty(parts.maximize)) {
        // A maximised window shows the restore glyph here, and a minimised one shows it in the
        // minimise box below.
        DrawBox(dc, parts.maximize, zoomed ? SC_RESTORE : SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) != 0);
      }
      if (!Empty(parts.minimize)) {
        DrawBox(dc, parts.minimize, iconic ? SC_RESTORE : SC_MINIMIZE, (style & WS_MINIMIZEBOX) != 0);
      }
      ReleaseDC(window, dc);
    }
  }
  // The bar is painted outside the caption's branch, so a window with a menu but no caption gets
  // its bar too.
  PaintMenuBar(window, MenuBarHotItem(window));
}

LRESULT RefineCaptionHit(HWND window, POINT screen, LRESULT code) {
  // Just HTCAPTION is refined; other codes pass through unchanged.
  if (code != HTCAPTION) return code;
  RECT r;
  GetWindowRect(window, &r);
  // The boxes are in window coordinates, so the window's corner is subtracted. Missing boxes are
  // empty rectangles, which PtInRect does not match. A greyed box still gives its code.
  POINT p{screen.x - r.left, screen.y - r.top};
  CaptionParts parts = CaptionPartsOf(window);
  if (PtInRect(&parts.close, p)) return HTCLOSE;
  if (PtInRect(&parts.maximize, p)) return HTMAXBUTTON;
  if (PtInRect(&parts.minimize, p)) return HTMINBUTTON;
  if (PtInRect(&parts.icon, p)) return HTSYSMENU;
  return code;
}

}  // namespace platform
