// Drawing on two threads at once, as the battle display's drawing thread does beside the game's:
// each with its own DCs and pictures, sharing the object table, the fonts and the glyph cache.
#include <gtest/gtest.h>

#include <thread>

#include "gdi_fixture.h"
#include "win/automation.h"

namespace {

void DrawScenes(COLORREF ink, int rounds, bool* ok) {
  Dib scene(96, 32, 16);
  Dib picture(32, 32, 8, GreyTable());
  picture.Fill(200);
  HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_TT_PRECIS, 0, 0,
                          FIXED_PITCH | FF_MODERN, "ＭＳ ゴシック");
  SelectObject(scene.dc(), font);
  SetBkMode(scene.dc(), TRANSPARENT);
  SetTextColor(scene.dc(), ink);
  *ok = true;
  for (int i = 0; i < rounds; ++i) {
    BitBlt(scene.dc(), i % 64, 0, 32, 32, picture.dc(), 0, 0, SRCCOPY);
    TextOut(scene.dc(), 0, 10, "攻撃側 防御側", 13);
    HPEN pen = CreatePen(PS_SOLID, 1, ink);
    HGDIOBJ old = SelectObject(scene.dc(), pen);
    MoveToEx(scene.dc(), 0, 31, nullptr);
    LineTo(scene.dc(), 96, 31);
    SelectObject(scene.dc(), old);
    *ok = *ok && DeleteObject(pen);
  }
  *ok = *ok && GetPixel(scene.dc(), 5, 31) != RGB(0, 0, 0);
  SelectObject(scene.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST(DrawingThreads, TwoThreadsDrawTheirOwnPicturesAtOnce) {
  platform::UseBuiltinFont(1);
  bool a = false, b = false;
  std::thread other(DrawScenes, RGB(255, 255, 255), 200, &b);
  DrawScenes(RGB(255, 0, 0), 200, &a);
  other.join();
  platform::UseBuiltinFont(-1);
  EXPECT_TRUE(a);
  EXPECT_TRUE(b);
}

}  // namespace
