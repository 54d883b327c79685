// Statics: colours from the parent (WM_CTLCOLORSTATIC, transparent ones too), text changed at run
// time, etched lines, pictures, and clicks passing through to what lies beneath.
#include "fixtures/desktop.h"
#include "win/controls.h"

namespace {

// Creates static controls inside a parent window, has them painted, and compares single desktop
// pixels with the expected colours. The tests call UpdateWindow before reading a pixel, because
// painting is otherwise left waiting for the message loop. Parents that take part in painting or
// clicks do so through a lambda as window procedure, which records messages or answers them and
// passes the rest to the default handling. The dialog test follows the same path with a dialog
// procedure in place of the lambda.
class Statics : public DesktopTest {
 protected:
  HWND MakeStatic(HWND parent, const char* text, DWORD style, RECT r, int id = 0xFFFF) {
    return MakeControl(WC_STATIC, text, style, r, parent, id);
  }
  // x and y are relative to the control's client area and are converted to screen coordinates,
  // since the pixel is read from the whole desktop.
  static COLORREF At(HWND w, int x, int y) {
    POINT p{x, y};
    ClientToScreen(w, &p);
    return platform::DesktopPixel(p.x, p.y);
  }
};

TEST_F(Statics, TheParentsColoursPaintTheStaticOrLetItsOwnBackgroundThrough) {
  HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
  HWND parent =
      Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 100}, nullptr, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_CTLCOLORSTATIC) {
          HDC dc = reinterpret_cast<HDC>(wp);
          SetTextColor(dc, RGB(255, 0, 0));
          // The message carries the control's handle in lp, which lets one parent answer
          // differently for each static. For id 2 the null brush fills nothing and transparent
          // mode leaves the gaps between strokes alone, so whatever the parent painted stays
          // visible.
          if (GetDlgCtrlID(reinterpret_cast<HWND>(lp)) == 2) {
            SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
          }
          return reinterpret_cast<LRESULT>(green);
        }
        return Default(h, m, wp, lp);
      });
  // True if any pixel in columns from to to - 1 of the top 12 rows is exactly the text colour. It
  // searches an area, so it doesn't depend on the shape of a glyph.
  auto redIn = [&](HWND w, int from, int to) {
    for (int x = from; x < to; ++x) {
      for (int y = 0; y < 12; ++y) {
        if (At(w, x, y) == RGB(255, 0, 0)) return true;
      }
    }
    return false;
  };
  HWND opaque = MakeStatic(parent, "資金", SS_LEFT, RECT{10, 10, 110, 30}, 1);
  HWND clear = MakeStatic(parent, "資金資金", SS_LEFT, RECT{10, 40, 110, 60}, 2);
  UpdateWindow(parent);
  // Column 90 lies well to the right of the short text, so only background is sampled.
  EXPECT_EQ(At(opaque, 90, 15), RGB(0, 128, 0)) << "the parent's brush";
  EXPECT_TRUE(redIn(opaque, 0, 24)) << "the parent's text colour";
  EXPECT_EQ(At(clear, 90, 15), GetSysColor(COLOR_WINDOW)) << "the parent's own background shows through";
  EXPECT_TRUE(redIn(clear, 24, 48));
  // The transparent static never erases anything itself. The parent has to repaint beneath it, or
  // the strokes of the longer text would remain in columns 24 to 47.
  SetWindowText(clear, "収");
  UpdateWindow(parent);
  EXPECT_FALSE(redIn(clear, 24, 48)) << "the old text went with the parent's background";
  EXPECT_EQ(platform::ReadWindowText(clear), "収");
  DeleteObject(green);
}

TEST_F(Statics, EtchedLinesAndFrames) {
  HWND parent = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 100});
  HWND line = MakeStatic(parent, "", SS_ETCHEDHORZ, RECT{10, 10, 210, 12});
  HWND frame = MakeStatic(parent, "", SS_BLACKFRAME, RECT{10, 20, 50, 60});
  UpdateWindow(parent);
  // The control is two pixels high: the dark row lies above the light one.
  EXPECT_EQ(At(line, 100, 0), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(At(line, 100, 1), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(At(frame, 0, 20), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(At(frame, 20, 20), GetSysColor(COLOR_WINDOW)) << "a frame leaves its inside alone";
}

TEST_F(Statics, APictureStaticTakesItsBitmapsSize) {
  HWND parent = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 100});
  // The text names the bitmap to load. The 90 x 90 rectangle only settles the position, as the
  // size becomes 2 x 1.
  HWND picture = MakeStatic(parent, "Tiny", SS_BITMAP, RECT{10, 10, 100, 100});  // 2 x 1: blue, red
  RECT r;
  GetClientRect(picture, &r);
  EXPECT_EQ(r.right, 2);
  EXPECT_EQ(r.bottom, 1);
  UpdateWindow(parent);
  EXPECT_EQ(At(picture, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(At(picture, 1, 0), RGB(255, 0, 0));
}

TEST_F(Statics, ClicksPassThroughALabelUnlessItAsksForThem) {
  std::vector<WORD> codes;
  int clicks = 0;
  HWND parent =
      Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 100}, nullptr, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_COMMAND) codes.push_back(HIWORD(wp));
        if (m == WM_LBUTTONDOWN) ++clicks;
        return Default(h, m, wp, lp);
      });
  HWND label = MakeStatic(parent, "名前", SS_LEFT, RECT{10, 10, 110, 30});
  HWND link = MakeStatic(parent, "詳細", SS_NOTIFY, RECT{10, 40, 110, 60}, 7);
  platform::Click(label, 5, 5);
  EXPECT_EQ(clicks, 1) << "the parent got the click";
  platform::Click(link, 5, 5);
  // One code in total also shows that the label, which lacks SS_NOTIFY, sent no command for its
  // own click.
  EXPECT_EQ(codes, std::vector<WORD>{STN_CLICKED});
  EXPECT_EQ(clicks, 1);
}

class DialogBackgrounds : public DesktopTest {};

INT_PTR TealDialog(HWND, UINT message, WPARAM, LPARAM) {
  // Static, so the brush is created once and is still valid when the dialog paints with it after
  // this procedure has returned.
  static HBRUSH teal = CreateSolidBrush(RGB(0, 128, 128));
  if (message == WM_CTLCOLORDLG) return reinterpret_cast<INT_PTR>(teal);
  return message == WM_INITDIALOG;
}

TEST_F(DialogBackgrounds, ADialogProcedureGivesItsBackgroundBrush) {
  HWND d = CreateDialogParam(nullptr, "EveryControlDialogBox", nullptr, TealDialog, 0);
  ASSERT_NE(d, nullptr);
  ShowWindow(d, SW_SHOW);
  UpdateWindow(d);
  RECT r;
  GetClientRect(d, &r);
  // right and bottom lie just outside the client area, so this is the last pixel but one in each
  // direction.
  POINT p{r.right - 2, r.bottom - 2};
  ClientToScreen(d, &p);
  EXPECT_EQ(platform::DesktopPixel(p.x, p.y), RGB(0, 128, 128));
  DestroyWindow(d);
}

}  // namespace
