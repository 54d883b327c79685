// Text: extents and metrics of Shift-JIS strings with the built-in face, where TextOut and
// DrawText put their pixels, vertical text, and the installed Gothic face.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "gdi_fixture.h"
#include "win/automation.h"
#include "win/text.h"

namespace {

class TextOutput : public ::testing::Test {
 protected:
  void SetUp() override { platform::UseBuiltinFont(1); }
  void TearDown() override {
    // TearDown runs after the test's local surfaces are gone, so no DC of theirs still holds these
    // fonts when they are deleted.
    for (HFONT f : fonts_) DeleteObject(f);
    platform::UseBuiltinFont(-1);
  }
  // Selects a font of that height (and escapement) into the DC.
  void Font(HDC dc, int height, int escapement = 0, const char* face = "ＭＳ ゴシック") {
    // The escapement is in tenths of a degree and is passed as the orientation too, so the glyphs
    // turn together with the baseline.
    HFONT f = CreateFont(height, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_TT_PRECIS, 0, 0,
                         FIXED_PITCH | FF_MODERN, face);
    fonts_.push_back(f);
    SelectObject(dc, f);
  }
  // The bounding box of the pixels that are not white.
  static RECT Ink(const Dib& d, int w, int h) {
    // The box starts inside out, so the first inked pixel sets all four sides; with no ink at all,
    // left stays greater than right. Right and bottom lie one past the last inked pixel.
    RECT box{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (d.Pixel32(x, y) == 0xFFFFFFu) continue;
        box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                   std::max<LONG>(box.bottom, y + 1)};
      }
    }
    return box;
  }
  static void White(const Dib& d, int w, int h) {
    RECT all{0, 0, w, h};
    FillRect(d.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  std::vector<HFONT> fonts_;
};

TEST_F(TextOutput, ExtentsCountHalfTheHeightPerSingleByteAndTheHeightPerDoubleByteCharacter) {
  // At height 12, "Aあ1" is 6 + 12 + 6 = 24 wide; at 14, nine single bytes are 9 * 7 = 63.
  // Half-width katakana are single bytes, so "ｱｲ" takes 2 * 6 = 12.
  struct Case {
    int height;
    const char* text;
    LONG cx, cy;
  } cases[] = {
      {-12, "ABC", 18, 12},   {-12, "漢字", 24, 12},  {-12, "Aあ1", 24, 12}, {-12, "ｱｲ", 12, 12},
      {-12, "", 0, 12},       {16, "戦闘", 32, 16},   {-16, "戦闘", 32, 16}, {-14, "X:01 Y:02", 63, 14},
      {-12, "\x82", 6, 12},  // a lead byte at the end stands alone
  };
  Dib d(4, 4, 32);
  for (const Case& c : cases) {
    Font(d.dc(), c.height);
    SIZE s;
    ASSERT_TRUE(GetTextExtentPoint32(d.dc(), c.text, static_cast<int>(std::strlen(c.text)), &s));
    EXPECT_EQ(s.cx, c.cx) << c.height << " " << platform::SjisToUtf8Lossy(c.text);
    EXPECT_EQ(s.cy, c.cy);
  }
  TEXTMETRIC tm;
  Font(d.dc(), -14);
  GetTextMetrics(d.dc(), &tm);
  EXPECT_EQ(tm.tmHeight, 14);
  EXPECT_EQ(tm.tmAscent, 11);
  EXPECT_EQ(tm.tmDescent, 3);
  EXPECT_EQ(tm.tmAveCharWidth, 7);
  EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
}

TEST_F(TextOutput, TextOutDrawsInsideItsExtentAndAnOpaqueBackgroundFillsExactlyIt) {
  Dib d(60, 24, 32);
  White(d, 60, 24);
  Font(d.dc(), -12);
  SetBkMode(d.dc(), TRANSPARENT);
  // The count is in bytes, one for "A" and two for "あ"; the extent is 6 + 12 = 18 wide and 12
  // high.
  TextOut(d.dc(), 3, 2, "Aあ", 3);
  RECT ink = Ink(d, 60, 24);
  EXPECT_GE(ink.left, 3);
  EXPECT_GE(ink.top, 2);
  EXPECT_LE(ink.right, 3 + 18);
  EXPECT_LE(ink.bottom, 2 + 12);
  EXPECT_LT(ink.left, ink.right) << "something was drawn";

  White(d, 60, 24);
  SetBkMode(d.dc(), OPAQUE);
  SetBkColor(d.dc(), RGB(0, 0, 255));
  SetTextColor(d.dc(), RGB(255, 0, 0));
  TextOut(d.dc(), 3, 2, "Aあ", 3);
  // The opaque background is not white, so Ink counts it too and returns the whole text cell: 3 to
  // 3 + 18 across and 2 to 2 + 12 down.
  RECT cell = Ink(d, 60, 24), expected{3, 2, 21, 14};
  EXPECT_TRUE(EqualRect(&cell, &expected));
  EXPECT_EQ(d.Pixel32(3, 2), 0x0000FFu) << "the background";
  EXPECT_EQ(d.Pixel32(4, 3), 0xFF0000u) << "the glyph's outline";
}

TEST_F(TextOutput, TextIntoAnIndexedBitmapUsesTheNearestEntryAndNothingBetween) {
  std::vector<RGBQUAD> table{{255, 255, 255, 0}, {0, 0, 0, 0}, {0, 0, 200, 0}};
  Dib d(30, 14, 8, table);
  // Index 0 is white in this table, and entry 2 is a red of 200, the nearest to (230, 10, 10).
  d.Fill(0);
  Font(d.dc(), -12);
  SetBkMode(d.dc(), TRANSPARENT);
  SetTextColor(d.dc(), RGB(230, 10, 10));
  TextOut(d.dc(), 0, 0, "漢字", 4);
  int drawn = 0;
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 30; ++x) {
      BYTE i = d.Index(x, y);
      EXPECT_TRUE(i == 0 || i == 2) << "only the background and the text colour's nearest entry";
      drawn += i == 2;
    }
  }
  EXPECT_GT(drawn, 0);
}

TEST_F(TextOutput, VerticalTextStepsDownByWholeCharacters) {
  Dib d(20, 40, 32);
  White(d, 20, 40);
  // 2700 tenths of a degree make the baseline run straight down, and the '@' before the name asks
  // for the face with its characters turned for vertical writing.
  Font(d.dc(), -12, 2700, "@ＭＳ ゴシック");
  SetBkMode(d.dc(), TRANSPARENT);
  TextOut(d.dc(), 15, 2, "漢字", 4);
  auto rowHasInk = [&](int y) {
    for (int x = 0; x < 20; ++x) {
      if (d.Pixel32(x, y) != 0xFFFFFFu) return true;
    }
    return false;
  };
  // Each glyph of the built-in face fills its 12-pixel cell less a pixel at each end.
  for (int y = 0; y < 40; ++y) {
    // The text starts at y = 2, so the glyphs take rows 3 to 12 and 15 to 24, with the two blank
    // rows 13 and 14 between them.
    int along = y - 2;
    bool inGlyph = (along >= 1 && along <= 10) || (along >= 13 && along <= 22);
    EXPECT_EQ(rowHasInk(y), inGlyph) << "row " << y;
  }
  SIZE s;
  GetTextExtentPoint32(d.dc(), "漢字", 4, &s);
  EXPECT_EQ(s.cx, 24) << "the extent runs along the baseline";
}

TEST_F(TextOutput, DrawTextAlignsInItsRectangleAndClipsToIt) {
  Dib d(60, 20, 32);
  Font(d.dc(), -12);
  SetBkMode(d.dc(), TRANSPARENT);
  struct Case {
    UINT format;
    // "AB" is 12 wide in a rectangle that is 40 wide from 10, so centred it starts at 10 + (40 -
    // 12) / 2 = 24 and right-aligned at 50 - 12 = 38. Vertically it starts at (20 - 12) / 2 = 4.
    LONG left, right;
  } cases[] = {{DT_LEFT, 10, 22}, {DT_CENTER, 24, 36}, {DT_RIGHT, 38, 50}};
  for (const Case& c : cases) {
    White(d, 60, 20);
    RECT r{10, 0, 50, 20};
    int height = DrawText(d.dc(), "AB", -1, &r, c.format | DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(height, 12);
    RECT ink = Ink(d, 60, 20);
    EXPECT_GE(ink.left, c.left);
    EXPECT_LE(ink.right, c.right);
    EXPECT_GE(ink.top, 4);
    EXPECT_LE(ink.bottom, 16);
  }
  White(d, 60, 20);
  RECT narrow{10, 0, 30, 20};
  // Eight characters take 48 pixels and would run from 10 to 58 if nothing cut them off.
  DrawText(d.dc(), "ABCDEFGH", -1, &narrow, DT_SINGLELINE);
  EXPECT_LE(Ink(d, 60, 20).right, 30) << "clipped to the rectangle";
  White(d, 60, 20);
  DrawText(d.dc(), "ABCDEFGH", -1, &narrow, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(Ink(d, 60, 20).right, 30);

  // Five characters need 30 pixels but 18 are given, so the line breaks at the space; DT_CALCRECT
  // draws nothing and sets the right side to 12, the width of the widest line.
  RECT calc{0, 0, 18, 0};
  EXPECT_EQ(DrawText(d.dc(), "AB CD", -1, &calc, DT_WORDBREAK | DT_CALCRECT), 24) << "two lines";
  EXPECT_EQ(calc.right, 12);
  RECT one{0, 0, 0, 0};
  DrawText(d.dc(), "&Save", -1, &one, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(one.right, 24) << "the prefix takes no room";
  RECT two{0, 0, 30, 0};
  // 30 pixels hold two characters of 12 and half of a third, so the break comes after two and the
  // four characters take two lines.
  DrawText(d.dc(), "漢字かな", -1, &two, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(two.bottom, 24) << "double-byte text breaks between characters, never inside one";
}

// The installed face, when the machine has it (scripts/setup installs it).
TEST_F(TextOutput, TheGothicFaceDrawsWithIpaGothicAtTheHeightAskedFor) {
  struct stat st;
  if (stat("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", &st) != 0) GTEST_SKIP() << "IPA Gothic is missing";
  // SetUp switched to the built-in face, so this test has to switch away from it.
  platform::UseBuiltinFont(0);
  Dib d(80, 30, 32);
  White(d, 80, 30);
  TEXTMETRIC tm;
  Font(d.dc(), 20);
  GetTextMetrics(d.dc(), &tm);
  EXPECT_EQ(tm.tmHeight, 20) << "a positive height is the cell";
  Font(d.dc(), -16);
  GetTextMetrics(d.dc(), &tm);
  EXPECT_GE(tm.tmHeight, 16) << "a negative height is the character, leading comes on top";
  SIZE wide, narrow;
  GetTextExtentPoint32(d.dc(), "漢", 2, &wide);
  GetTextExtentPoint32(d.dc(), "A", 1, &narrow);
  EXPECT_EQ(wide.cx, 16);
  EXPECT_EQ(narrow.cx, 8) << "fixed pitch: half width";
  char face[32];
  GetTextFace(d.dc(), sizeof face, face);
  EXPECT_STREQ(face, "ＭＳ ゴシック");
  SetBkMode(d.dc(), TRANSPARENT);
  TextOut(d.dc(), 2, 2, "戦闘開始", 8);
  RECT ink = Ink(d, 80, 30);
  EXPECT_GE(ink.left, 2);
  // The eight bytes are four characters of 16 pixels, 64 in all.
  EXPECT_LE(ink.right, 2 + 64);
  EXPECT_GT(ink.bottom - ink.top, 8) << "glyphs of real height";
}

}  // namespace
