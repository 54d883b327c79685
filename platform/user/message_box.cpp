// MessageBox: a modal dialog laid out for its text, icon and buttons.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "user/dialog_internal.h"
#include "win/automation.h"
#include "win/controls.h"
#include "win/text.h"

namespace platform {
namespace {

// Lays out and runs a message box as a modal dialog whose window is sized to fit its contents.
// MessageBox packs the text and type into a Box and passes its address through RunModalDialog;
// BoxProc receives it in WM_INITDIALOG, measures the text and creates the children. The type is
// then kept in DWLP_USER, because drawing the icon and judging a command both depend on it.
// ButtonsOf is the shared source for the layout, for the accepted commands and for the default
// answer of a headless run, so the three agree. The id of the chosen button becomes the return
// value.
struct BoxButton {
  int id;
  const char* text;
};

// The order is both the left-to-right order on screen and the index that the MB_DEFMASK bits
// choose from. A type outside the listed ones gets OK alone, so the list is never empty.
std::vector<BoxButton> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "キャンセル"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "中止(&A)"}, {IDRETRY, "再試行(&R)"}, {IDIGNORE, "無視(&I)"}};
    case MB_YESNOCANCEL: return {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}, {IDCANCEL, "キャンセル"}};
    case MB_YESNO: return {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "再試行(&R)"}, {IDCANCEL, "キャンセル"}};
    default: return {{IDOK, "OK"}};
  }
}

struct Box {
  const char* text;
  UINT type;
};

// Neither child id equals a button id from ButtonsOf, so a WM_COMMAND carrying one of them ends
// nothing.
constexpr int kIconId = 0xFFF0;
constexpr int kTextId = 0xFFFF;
constexpr int kIconSize = 32;
constexpr int kMargin = 12;

// The standard pictures: a red disc with a cross, a blue disc with "?" or "i", a yellow triangle
// with "!".
void DrawBoxIcon(HDC dc, const RECT& r, UINT icon) {
  // The radius is 32 / 2 - 1 = 15, so the shape covers 31 rows, from dy = -15 to 15.
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2, radius = kIconSize / 2 - 1;
  COLORREF fill = icon == MB_ICONHAND          ? RGB(204, 0, 0)
                  : icon == MB_ICONEXCLAMATION ? RGB(255, 204, 0)
                                               : RGB(0, 64, 192);
  HBRUSH brush = CreateSolidBrush(fill);
  HBRUSH dark = CreateSolidBrush(RGB(0, 0, 0));
  for (int dy = -radius; dy <= radius; ++dy) {
    int half;
    if (icon == MB_ICONEXCLAMATION) {
      half = (dy + radius) / 2;  // a triangle standing on its base
    } else {
      // Finds the widest half row still inside the circle: at dy = 9 it stops at 12, since 144 +
      // 81 = 225 = 15 * 15.
      half = 0;
      while ((half + 1) * (half + 1) + dy * dy <= radius * radius) ++half;
    }
    // FillRect leaves out the right and bottom edges, so the added 1 gives a row 2 * half + 1
    // pixels wide and one pixel high.
    RECT row{cx - half, cy + dy, cx + half + 1, cy + dy + 1};
    FillRect(dc, &row, brush);
  }
  // The white brush is a stock object and is not deleted; the two brushes created above are.
  HBRUSH mark = icon == MB_ICONEXCLAMATION ? dark : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  auto bar = [&](int l, int t, int rr, int b) {
    RECT m{cx + l, cy + t, cx + rr, cy + b};
    FillRect(dc, &m, mark);
  };
  switch (icon) {
    case MB_ICONHAND:
      // Each of the 15 rows gets a three-pixel piece of both diagonals; at i = -7 they span -8 to
      // -5 and 6 to 9.
      for (int i = -7; i <= 7; ++i) {
        bar(i - 1, i, i + 2, i + 1);
        bar(-i - 1, i, -i + 2, i + 1);
      }
      break;
    case MB_ICONQUESTION:
      bar(-5, -9, 5, -7);
      bar(3, -8, 6, -2);
      bar(-1, -3, 4, -1);
      bar(-1, -2, 2, 3);
      bar(-1, 5, 2, 8);
      break;
    case MB_ICONEXCLAMATION:
      bar(-1, -6, 2, 5);
      bar(-1, 8, 2, 11);
      break;
    default:
      bar(-1, -9, 2, -6);
      bar(-1, -3, 2, 9);
      break;
  }
  DeleteObject(brush);
  DeleteObject(dark);
}

INT_PTR BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const Box& b = *reinterpret_cast<const Box*>(lParam);
      // Stored before any child exists, so the type is in place when the icon first asks to be
      // drawn.
      SetWindowLongPtr(box, DWLP_USER, static_cast<LONG_PTR>(b.type));
      HFONT font = reinterpret_cast<HFONT>(SendMessage(box, WM_GETFONT, 0, 0));
      UINT icon = b.type & MB_ICONMASK;
      // The text's size, wrapped at most at five eighths of the screen.
      HDC dc = GetDC(box);
      // Measuring needs the font the children will use, and the old one must be back in the DC
      // before it is released.
      HGDIOBJ old = SelectObject(dc, font);
      // On a screen 1024 wide the limit is 640. DT_CALCRECT then replaces right and bottom with
      // the measured size.
      RECT text{0, 0, GetSystemMetrics(SM_CXSCREEN) * 5 / 8, 0};
      DrawText(dc, b.text ? b.text : "", -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
      TEXTMETRIC tm{};
      GetTextMetrics(dc, &tm);
      SelectObject(dc, old);
      ReleaseDC(box, dc);
      std::vector<BoxButton> buttons = ButtonsOf(b.type);
      int buttonW = std::max(75, static_cast<int>(tm.tmAveCharWidth) * 12);
      int buttonH = static_cast<int>(tm.tmHeight) + 11;
      int gap = 6;
      // Three buttons of the minimum width take 3 * 75 + 2 * 6 = 237 pixels.
      int rowW = static_cast<int>(buttons.size()) * buttonW + (static_cast<int>(buttons.size()) - 1) * gap;
      int textX = kMargin + (icon ? kIconSize + kMargin : 0);
      int topH = std::max(static_cast<int>(text.bottom), icon ? kIconSize : 0);
      int clientW = std::max(textX + static_cast<int>(text.right) + 2 * kMargin, rowW + 2 * kMargin);
      int clientH = kMargin + topH + kMargin + buttonH + kMargin;
      // Centres text that is lower than the icon: 16 pixels of text beside a 32-pixel icon start
      // at 12 + 8 = 20.
      int textY = kMargin + (topH - static_cast<int>(text.bottom)) / 2;
      auto child = [&](const char* cls, const char* caption, DWORD style, int x, int y, int w, int h, int id) {
        HWND c = CreateWindowEx(0, cls, caption, WS_CHILD | WS_VISIBLE | style, x, y, w, h, box,
                                reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
        SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return c;
      };
      if (icon)
        child(WC_STATIC, "", SS_OWNERDRAW, kMargin, kMargin + (topH - kIconSize) / 2, kIconSize, kIconSize, kIconId);
      // SS_NOPREFIX matches the DT_NOPREFIX used in measuring, so an ampersand shows as itself and
      // the width agrees.
      child(WC_STATIC, b.text ? b.text : "", SS_LEFT | SS_NOPREFIX, textX, textY, text.right + 1, text.bottom, kTextId);
      // MB_DEFBUTTON3 gives index 2; on a Yes/No box that is past the end, so the first button
      // becomes the default.
      int defIndex = static_cast<int>(((b.type & MB_DEFMASK) >> 8));
      if (defIndex >= static_cast<int>(buttons.size())) defIndex = 0;
      int x = (clientW - rowW) / 2, y = clientH - kMargin - buttonH;
      HWND focus = nullptr;
      for (size_t i = 0; i < buttons.size(); ++i) {
        bool def = static_cast<int>(i) == defIndex;
        HWND bt = child(WC_BUTTON, buttons[i].text,
                        WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | (def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x, y, buttonW,
                        buttonH, buttons[i].id);
        if (def) focus = bt;
        x += buttonW + gap;
      }
      SendMessage(box, DM_SETDEFID, static_cast<WPARAM>(buttons[static_cast<size_t>(defIndex)].id), 0);
      // Sized to its contents and centred on the owner's window, or on the screen.
      RECT frame{0, 0, clientW, clientH};
      // Turns the client size into a window size; left and top come out negative, hence the
      // subtractions below.
      AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLong(box, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(GetWindowLong(box, GWL_EXSTYLE)));
      int w = frame.right - frame.left, h = frame.bottom - frame.top;
      RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
      if (HWND owner = GetWindow(box, GW_OWNER); owner && IsWindowVisible(owner)) GetWindowRect(owner, &around);
      // The outer max wins over the min, so a box wider than the screen starts at 0 and keeps its
      // left edge visible.
      int left = std::max(
          0, std::min(static_cast<int>((around.left + around.right - w) / 2), GetSystemMetrics(SM_CXSCREEN) - w));
      int top = std::max(
          0, std::min(static_cast<int>((around.top + around.bottom - h) / 2), GetSystemMetrics(SM_CYSCREEN) - h));
      SetWindowPos(box, nullptr, left, top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
      SendMessage(box, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus), TRUE);
      // FALSE tells the dialog manager that the focus has already been set, so it does not move it
      // to the first button.
      return FALSE;
    }
    case WM_DRAWITEM: {
      const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (d->CtlID != static_cast<UINT>(kIconId)) return FALSE;
      DrawBoxIcon(d->hDC, d->rcItem, static_cast<UINT>(GetWindowLongPtr(box, DWLP_USER)) & MB_ICONMASK);
      return TRUE;
    }
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      UINT type = static_cast<UINT>(GetWindowLongPtr(box, DWLP_USER));
      if (id == IDCANCEL) {
        // Esc and the close box answer Cancel where there is one, OK on a box with OK alone.
        UINT kind = type & MB_TYPEMASK;
        if (kind == MB_OK) {
          id = IDOK;
        } else if (kind != MB_OKCANCEL && kind != MB_YESNOCANCEL && kind != MB_RETRYCANCEL) {
          // Yes/No and Abort/Retry/Ignore have no neutral answer, so the request is swallowed and
          // the box stays open.
          return TRUE;
        }
      }
      for (const BoxButton& b : ButtonsOf(type)) {
        if (b.id == id) EndDialog(box, id);
      }
      return TRUE;
    }
    default: return FALSE;
  }
}

}  // namespace
}  // namespace platform

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  platform::DialogTemplateInfo info{};
  info.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  if (type & (MB_SYSTEMMODAL | MB_TOPMOST)) info.exStyle |= WS_EX_TOPMOST;
  info.caption = caption ? caption : "エラー";
  info.pointSize = 9;
  info.fontFace = "ＭＳ Ｐゴシック";
  // Only a provisional size; WM_INITDIALOG replaces it once the text has been measured.
  info.cx = 100;
  info.cy = 40;
  // May live on this stack frame because BoxProc reads it only in WM_INITDIALOG, while the modal
  // call is still running.
  platform::Box box{text, type};
  int answer = 0;
  bool scripted = platform::TakeMessageBoxAnswer(&answer);
  if (!scripted && platform::NobodyToAnswer()) {
    // Headless, with no answer and no dialog handler scripted: the default button answers, so a
    // run without a person never waits for one.
    std::vector<platform::BoxButton> buttons = platform::ButtonsOf(type);
    // The same fallback to the first button as in BoxProc, so the headless answer is the button
    // shown as default.
    size_t def = (type & MB_DEFMASK) >> 8;
    answer = buttons[def < buttons.size() ? def : 0].id;
    scripted = true;
    std::fprintf(stderr, "message box answered with its default button: %s: %s\n",
                 platform::SjisToUtf8Lossy(info.caption).c_str(), platform::SjisToUtf8Lossy(text ? text : "").c_str());
  }
  // Task- and system-modal boxes are application-modal: every window of the thread waits for them.
  bool taskModal = (type & (MB_TASKMODAL | MB_SYSTEMMODAL)) != 0;
  MessageBeep(type & MB_ICONMASK);
  INT_PTR r = platform::RunModalDialog(nullptr, info, owner, platform::BoxProc, reinterpret_cast<LPARAM>(&box),
                                       taskModal, scripted ? &answer : nullptr);
  return static_cast<int>(r);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) { return MessageBox(owner, text, caption, type); }
