// The font object: the font it makes, selecting and putting back, drawing and measuring.
#include <gtest/gtest.h>

#include <string>

#include "support/font_object.h"

namespace {

// Each row makes a font object and reads the real attributes back from its GDI font with
// GetObject, so what counts is the font that was made, not the arguments the object may have
// stored.
TEST(FontObject, MakesTheFontOfItsKindAndWeight) {
  struct Case {
    int kind, height, angle, weightCode, italic, underline;
    const char* face;
    LONG weight;
  };
  // The first two kinds keep one face and express the weight in lfWeight. The third carries its
  // weight code in the face name (7 gives W7) and leaves lfWeight at FW_DONTCARE.
  const Case cases[] = {
      {FONT_KIND_GOTHIC, 16, 0, FONT_WEIGHT_BOLD, 0, 0, "ＭＳ ゴシック", FW_BOLD},
      {FONT_KIND_MINCHO, 18, 0, FONT_WEIGHT_NORMAL, 1, 0, "ＭＳ 明朝", FW_NORMAL},
      {FONT_KIND_HEISEI, -12, 270, 7, 0, 1, "ＤＦ平成明朝体W7", FW_DONTCARE},
  };
  for (const Case& c : cases) {
    FontObject* o = NewFontObject(c.kind, c.height, c.angle, c.weightCode, c.italic, c.underline);
    ASSERT_NE(o, nullptr);
    LOGFONT lf{};
    ASSERT_EQ(GetObject(o->font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_STREQ(lf.lfFaceName, c.face);
    EXPECT_EQ(lf.lfWeight, c.weight) << c.face;
    EXPECT_EQ(lf.lfHeight, c.height);
    EXPECT_EQ(lf.lfWidth, 0);
    // GDI counts the escapement in tenths of a degree, so the angle of 270 must arrive as 2700.
    EXPECT_EQ(lf.lfEscapement, c.angle * 10);
    EXPECT_EQ(lf.lfItalic, c.italic);
    EXPECT_EQ(lf.lfUnderline, c.underline);
    EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(lf.lfOutPrecision, 4);
    EXPECT_EQ(lf.lfPitchAndFamily, 0x31);
    DeleteFontObject(o);
  }
}

TEST(FontObject, DrawsAndMeasuresInTheDcItIsSelectedIntoAndPutsTheOldFontBack) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 200, 40);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  // The bitmap is painted white first so that black pixels counted later can come only from the
  // text.
  PatBlt(dc, 0, 0, 200, 40, WHITENESS);
  HGDIOBJ before = GetCurrentObject(dc, OBJ_FONT);

  FontObject* o = NewFontObject(FONT_KIND_MINCHO, 18, 0, FONT_WEIGHT_BOLD, 0, 0);
  ASSERT_NE(o, nullptr);
  SIZE none{};
  // Measuring needs the DC the object is selected into; without one the size must stay at the
  // zeros it was given.
  MeasureFontText(o, "退出", &none);
  EXPECT_EQ(none.cx, 0) << "nothing to measure with before it is selected";

  SelectFontObject(o, dc);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), o->font);
  SetFontColors(o, RGB(0, 0, 0), RGB(255, 255, 255), 1);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  SIZE size{};
  MeasureFontText(o, "退出しました", &size);
  SIZE expected{};
  // The length is in bytes, not characters: six double-byte characters make 12.
  GetTextExtentPoint32(dc, "退出しました", 12, &expected);
  EXPECT_EQ(size.cx, expected.cx);
  EXPECT_GT(size.cx, 0);
  DrawFontText(o, 4, 4, "退出しました");
  int ink = 0;
  for (int x = 0; x < 200; ++x) {
    for (int y = 0; y < 40; ++y) ink += GetPixel(dc, x, y) == RGB(0, 0, 0);
  }
  EXPECT_GT(ink, 20);

  DeselectFontObject(o);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), before);
  EXPECT_EQ(o->selected, 0);
  // Selected once more, so that deleting the object has a selection to undo.
  SelectFontObject(o, dc);
  DeleteFontObject(o);  // deselects first
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), before);

  // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back first.
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
