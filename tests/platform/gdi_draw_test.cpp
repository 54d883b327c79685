// Lines, rectangles, edges and pixels where Win32 draws them; window DCs: clipping to the window
// and to the paint rectangle, drawing that shows at once, own DCs, SaveDC and RestoreDC.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/desktop.h"
#include "fixtures/temp_folder.h"
#include "gdi_fixture.h"
#include "win/bmp.h"

namespace {

// The pixels of a small grey 8-bit picture as rows of '#' (not 0) and '.' (0).
std::string Picture(const Dib& d, int w, int h) {
  std::string s;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) s += d.Index(x, y) ? '#' : '.';
    s += '\n';
  }
  return s;
}

// The grey table makes a pixel's index equal its grey level, so white ink reads back as 255 and
// black as 0.
class Drawing : public ::testing::Test {
 protected:
  Dib d_{6, 5, 8, GreyTable()};
  void SetUp() override { d_.Fill(0); }
  // The new pen stays selected in d_'s DC when this returns, and the pen that SelectObject hands
  // back is deleted; a second call would thus free the pen of the first.
  void Pen(int style, int width) {
    HPEN pen = CreatePen(style, width, RGB(255, 255, 255));
    DeleteObject(SelectObject(d_.dc(), pen));  // the stock pen it replaces is kept
  }
};

// The first line colours columns 0 to 3 of row 0; the fifth '#' there is the start of the second
// line, which covers rows 0 to 2 of column 4.
TEST_F(Drawing, LineToLeavesOutItsEndPoint) {
  Pen(PS_SOLID, 1);
  MoveToEx(d_.dc(), 0, 0, nullptr);
  LineTo(d_.dc(), 4, 0);
  LineTo(d_.dc(), 4, 3);
  EXPECT_EQ(Picture(d_, 6, 5),
            "#####.\n"
            "....#.\n"
            "....#.\n"
            "......\n"
            "......\n")
      << "the second line starts where the first left off";
  POINT at;
  GetCurrentPositionEx(d_.dc(), &at);
  EXPECT_EQ(at.x, 4);
  EXPECT_EQ(at.y, 3);
}

TEST_F(Drawing, RectangleCoversLeftAndTopAndLeavesOutRightAndBottom) {
  Pen(PS_SOLID, 1);
  // A black interior reads as '.', so just the outline shows: columns 1 to 4 and rows 1 to 3 for
  // the rectangle (1, 1, 5, 4).
  SelectObject(d_.dc(), GetStockObject(BLACK_BRUSH));
  Rectangle(d_.dc(), 1, 1, 5, 4);
  EXPECT_EQ(Picture(d_, 6, 5),
            "......\n"
            ".####.\n"
            ".#..#.\n"
            ".####.\n"
            "......\n");
  d_.Fill(0);
  SelectObject(d_.dc(), GetStockObject(NULL_PEN));
  SelectObject(d_.dc(), GetStockObject(WHITE_BRUSH));
  Rectangle(d_.dc(), 1, 1, 5, 4);
  EXPECT_EQ(Picture(d_, 6, 5),
            "......\n"
            ".###..\n"
            ".###..\n"
            "......\n"
            "......\n")
      << "with a null pen the fill is one pixel smaller each way";
}

TEST_F(Drawing, FillFrameAndInvertTakeTheRectangleAsIs) {
  RECT r{1, 1, 5, 4};
  FrameRect(d_.dc(), &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(Picture(d_, 6, 5),
            "......\n"
            ".####.\n"
            ".#..#.\n"
            ".####.\n"
            "......\n");
  // Inverting flips the bits of the stored index, so the frame goes from 255 to 0 and the two
  // pixels inside it, (2, 2) and (3, 2), from 0 to 255.
  InvertRect(d_.dc(), &r);
  EXPECT_EQ(Picture(d_, 6, 5),
            "......\n"
            "......\n"
            "..##..\n"
            "......\n"
            "......\n");
}

TEST_F(Drawing, ADottedPenDrawsThreeOnThreeOffAndAWideOneIsSolid) {
  Dib line(14, 3, 8, GreyTable());
  line.Fill(0);
  HPEN dotted = CreatePen(PS_DOT, 1, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(line.dc(), dotted);
  // In opaque mode the gaps would be painted in the background colour, which is white in a new DC,
  // and the dotted line would look solid.
  SetBkMode(line.dc(), TRANSPARENT);
  MoveToEx(line.dc(), 0, 0, nullptr);
  LineTo(line.dc(), 14, 0);
  HPEN wide = CreatePen(PS_DOT, 3, RGB(255, 255, 255));
  SelectObject(line.dc(), wide);
  MoveToEx(line.dc(), 1, 2, nullptr);
  // The three-pixel pen reaches one pixel beyond the line on all sides: columns 0 to 4, and rows 1
  // to 3, of which row 3 is below the bitmap.
  LineTo(line.dc(), 4, 2);
  SelectObject(line.dc(), old);
  DeleteObject(dotted);
  DeleteObject(wide);
  EXPECT_EQ(Picture(line, 14, 3),
            "###...###...##\n"
            "#####.........\n"
            "#####.........\n");
}

TEST_F(Drawing, AnEdgeIsLightAboveAndLeftAndDarkBelowAndRight) {
  Dib edge(4, 4, 32);
  RECT r{0, 0, 4, 4};
  // A sunken outer edge has shadow along the top and left and highlight along the bottom and
  // right. It is one pixel thick, so BF_ADJUST shrinks r from (0, 0, 4, 4) to (1, 1, 3, 3).
  DrawEdge(edge.dc(), &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  EXPECT_EQ(GetPixel(edge.dc(), 0, 0), shadow);
  EXPECT_EQ(GetPixel(edge.dc(), 2, 0), shadow);
  EXPECT_EQ(GetPixel(edge.dc(), 3, 2), light);
  EXPECT_EQ(GetPixel(edge.dc(), 1, 3), light);
  EXPECT_EQ(GetPixel(edge.dc(), 1, 1), 0u) << "the middle is not filled without BF_MIDDLE";
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.bottom, 3) << "BF_ADJUST leaves the inside";
}

TEST_F(Drawing, AFocusRectangleDrawnTwiceIsGone) {
  d_.SetIndex(2, 1, 77);
  RECT r{0, 0, 6, 5};
  // DrawFocusRect combines its dots with the pixels by XOR, so a second call with the same
  // rectangle undoes the first.
  DrawFocusRect(d_.dc(), &r);
  EXPECT_NE(Picture(d_, 6, 5), Picture(Dib(6, 5, 8, GreyTable()), 6, 5));
  DrawFocusRect(d_.dc(), &r);
  EXPECT_EQ(d_.Index(2, 1), 77);
  EXPECT_EQ(d_.Index(0, 0), 0);
  EXPECT_EQ(d_.Index(5, 4), 0);
}

TEST_F(Drawing, SetPixelTakesTheNearestEntryOfAnIndexedBitmap) {
  // SetPixel returns the colour it really stored: grey 100 differs from (101, 99, 100) by 1, 1 and
  // 0, nearer than any other entry.
  EXPECT_EQ(SetPixel(d_.dc(), 2, 2, RGB(101, 99, 100)), RGB(100, 100, 100));
  EXPECT_EQ(d_.Index(2, 2), 100);
  EXPECT_EQ(SetPixel(d_.dc(), 6, 2, RGB(1, 1, 1)), CLR_INVALID) << "outside";
  EXPECT_EQ(GetPixel(d_.dc(), -1, 0), CLR_INVALID);
}

TEST_F(Drawing, SaveDcKeepsObjectsColoursAndClipUntilRestored) {
  HDC dc = d_.dc();
  int level = SaveDC(dc);
  SetTextColor(dc, RGB(1, 2, 3));
  IntersectClipRect(dc, 0, 0, 2, 2);
  HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
  SelectObject(dc, brush);
  EXPECT_FALSE(DeleteObject(brush)) << "still selected";
  RECT all{0, 0, 6, 5};
  // The fill asks for the whole surface, yet the clip lets through just columns and rows 0 and 1,
  // so (1, 1) changes and (2, 2) does not.
  FillRect(dc, &all, brush);
  EXPECT_EQ(d_.Index(1, 1), 255);
  EXPECT_EQ(d_.Index(2, 2), 0) << "clipped";
  ASSERT_TRUE(RestoreDC(dc, level));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  // RestoreDC selected the former brush again, which is what lets this deletion succeed where the
  // one above failed.
  EXPECT_TRUE(DeleteObject(brush)) << "no longer selected";
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  EXPECT_EQ(d_.Index(4, 4), 128) << "the clip is gone";
}

TEST(DibSection, ANewOneIsAllZeroEvenInMemoryAFreedOneWasDrawnOn) {
  struct Size {
    int width, height, depth;
  } sizes[] = {{496, 344, 16}, {8, 8, 8}};  // a large one and a small one
  for (const Size& z : sizes) {
    // The first round fills its memory with 0xFF and frees it at the end of the loop body, so the
    // second round may be handed the same memory and must still find zeros.
    for (int round = 0; round < 2; ++round) {
      Dib d(z.width, z.height, z.depth);
      for (int y = 0; y < z.height; ++y) {
        for (int b = 0; b < z.width * z.depth / 8; ++b) ASSERT_EQ(d.Row(y)[b], 0) << z.width << " " << round;
      }
      d.Fill(0xFF);
    }
  }
}

class WindowDrawing : public DesktopTest {};

TEST_F(WindowDrawing, BeginPaintClipsToThePaintRectangleAndTheDesktopShowsItAfterwards) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, RECT{100, 100, 150, 140}, nullptr, [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT all{0, 0, 50, 40};
      FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      EndPaint(h, &ps);
      return 0;
    }
    return DefWindowProc(h, m, wp, lp);
  });
  platform::RunUntilIdle();
  EXPECT_EQ(platform::DesktopPixel(110, 110), RGB(0, 0, 0));
  HDC dc = GetDC(w);
  RECT all{0, 0, 50, 40};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(w, dc);
  // The handler again fills the whole client area with black, but its DC is clipped to this part.
  // Client pixel (15, 15) lies in it and turns black, while (25, 25) keeps the white drawn through
  // GetDC.
  RECT part{10, 10, 20, 20};
  InvalidateRect(w, &part, FALSE);
  platform::RunUntilIdle();
  EXPECT_EQ(platform::DesktopPixel(115, 115), RGB(0, 0, 0)) << "inside the paint rectangle";
  EXPECT_EQ(platform::DesktopPixel(125, 125), RGB(255, 255, 255)) << "outside it";
}

TEST_F(WindowDrawing, DrawingThroughGetDcShowsWithoutTheMessageLoop) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, RECT{10, 10, 60, 60});
  platform::RunUntilIdle();
  HDC dc = GetDC(w);
  SetPixel(dc, 5, 5, RGB(255, 0, 0));
  EXPECT_EQ(platform::DesktopPixel(15, 15), RGB(255, 0, 0));
  SetPixel(dc, 60, 5, RGB(255, 0, 0));
  EXPECT_NE(platform::DesktopPixel(70, 15), RGB(255, 0, 0)) << "outside the window";
  ReleaseDC(w, dc);

  TempFolder folder;
  ASSERT_TRUE(platform::SaveWindowScreenshot(w, folder.File("w.bmp")));
  std::string shot = folder.Read("w.bmp");
  platform::BmpLayout layout;
  ASSERT_TRUE(platform::ParseBmp(shot.data(), shot.size(), layout));
  EXPECT_EQ(layout.width, 50);
  EXPECT_EQ(layout.height, 50);
  // The rows are stored bottom up, so row 5 of 50 is at 49 - 5 = 44, and a pixel takes three bytes
  // in the order blue, green, red, hence red[2].
  const BYTE* red = reinterpret_cast<const BYTE*>(shot.data()) + layout.pixelOffset + layout.stride * (49 - 5) + 3 * 5;
  EXPECT_EQ(red[2], 255) << "the window's pixel (5, 5)";
  EXPECT_EQ(red[0], 0);
}

TEST_F(WindowDrawing, AChildDrawsOnlyInItsOwnVisibleClientArea) {
  HWND parent = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  // The child covers 20 to 60 and its sibling 40 to 80, so they overlap from 40 to 60.
  // WS_CLIPSIBLINGS is what cuts that overlap out of the child's DC.
  HWND child = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RECT{20, 20, 60, 60}, parent);
  HWND above = Make(WS_CHILD | WS_VISIBLE, RECT{40, 40, 80, 80}, parent);
  SetWindowPos(above, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  platform::RunUntilIdle();
  HDC dc = GetDC(child);
  RECT all{-100, -100, 200, 200};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(child, dc);
  EXPECT_EQ(platform::DesktopPixel(25, 25), RGB(0, 0, 0));
  EXPECT_NE(platform::DesktopPixel(15, 15), RGB(0, 0, 0)) << "the parent";
  EXPECT_NE(platform::DesktopPixel(45, 45), RGB(0, 0, 0)) << "the sibling above";
}

TEST_F(WindowDrawing, AnOwnDcKeepsItsAttributesAcrossGetDcAndBeginPaint) {
  WNDCLASS wc{};
  // CS_OWNDC gives a window of this class one DC for its whole life, so a colour set before
  // ReleaseDC is still there at the next GetDC; an ordinary DC would come back with default
  // attributes.
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "OwnDcTestClass";
  RegisterClass(&wc);
  HWND w = CreateWindowEx(0, "OwnDcTestClass", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr, nullptr,
                          nullptr);
  HDC first = GetDC(w);
  SetTextColor(first, RGB(9, 9, 9));
  ReleaseDC(w, first);
  HDC second = GetDC(w);
  EXPECT_EQ(second, first);
  EXPECT_EQ(GetTextColor(second), RGB(9, 9, 9));
  PAINTSTRUCT ps;
  EXPECT_EQ(BeginPaint(w, &ps), first);
  EndPaint(w, &ps);
  EXPECT_EQ(GetTextColor(first), RGB(9, 9, 9));
  DestroyWindow(w);
}

}  // namespace
