// Block transfers: raster operations, clipping at every edge, depth conversions, masked copies,
// stretching, copies within one bitmap and pattern brushes.
#include <gtest/gtest.h>

#include "gdi_fixture.h"

namespace {

// One raster operation and its formula on a single byte of pattern, source and target. The lambdas
// in the table capture nothing, so they convert to this plain function pointer.
struct RopCase {
  DWORD rop;
  const char* name;
  BYTE (*expected)(BYTE p, BYTE s, BYTE d);
};

// The operators promote bytes to int, so ~s for 0xAC would be negative; the cast to BYTE keeps the
// low byte, 0x53.
const RopCase kRops[] = {
    {SRCCOPY, "SRCCOPY", [](BYTE, BYTE s, BYTE) { return s; }},
    {SRCPAINT, "SRCPAINT", [](BYTE, BYTE s, BYTE d) { return BYTE(s | d); }},
    {SRCAND, "SRCAND", [](BYTE, BYTE s, BYTE d) { return BYTE(s & d); }},
    {SRCINVERT, "SRCINVERT", [](BYTE, BYTE s, BYTE d) { return BYTE(s ^ d); }},
    {SRCERASE, "SRCERASE", [](BYTE, BYTE s, BYTE d) { return BYTE(s & ~d); }},
    {NOTSRCCOPY, "NOTSRCCOPY", [](BYTE, BYTE s, BYTE) { return BYTE(~s); }},
    {NOTSRCERASE, "NOTSRCERASE", [](BYTE, BYTE s, BYTE d) { return BYTE(~(s | d)); }},
    {MERGECOPY, "MERGECOPY", [](BYTE p, BYTE s, BYTE) { return BYTE(p & s); }},
    {MERGEPAINT, "MERGEPAINT", [](BYTE, BYTE s, BYTE d) { return BYTE(~s | d); }},
    {PATCOPY, "PATCOPY", [](BYTE p, BYTE, BYTE) { return p; }},
    {PATPAINT, "PATPAINT", [](BYTE p, BYTE s, BYTE d) { return BYTE(p | ~s | d); }},
    {PATINVERT, "PATINVERT", [](BYTE p, BYTE, BYTE d) { return BYTE(p ^ d); }},
    {DSTINVERT, "DSTINVERT", [](BYTE, BYTE, BYTE d) { return BYTE(~d); }},
    {BLACKNESS, "BLACKNESS", [](BYTE, BYTE, BYTE) { return BYTE(0); }},
    {WHITENESS, "WHITENESS", [](BYTE, BYTE, BYTE) { return BYTE(0xFF); }},
};

// On a grey table an index is its colour, so the operation on indexes (8 bits) and on each channel
// (32 bits) gives the same byte.
TEST(Blit, EachRasterOperationCombinesPatternSourceAndTarget) {
  // Read bit by bit, these three values hold each of the eight combinations of pattern, source and
  // target exactly once, from 1,1,1 in the top bit to 0,0,0 in the lowest. An operation wrong for
  // a single combination therefore gives a different byte.
  const BYTE p = 0xF0, s = 0xAC, d = 0xCA;
  for (int depth : {8, 32}) {
    for (const RopCase& c : kRops) {
      // The operations overwrite the target, so each one gets a new bitmap, filled with d through
      // a brush.
      Dib target(3, 2, depth, depth == 8 ? GreyTable() : std::vector<RGBQUAD>{});
      Dib source(3, 2, 8, GreyTable());
      source.Fill(s);
      RECT all{0, 0, 3, 2};
      HBRUSH fill = CreateSolidBrush(RGB(d, d, d));
      FillRect(target.dc(), &all, fill);
      DeleteObject(fill);
      HBRUSH pattern = CreateSolidBrush(RGB(p, p, p));
      HGDIOBJ old = SelectObject(target.dc(), pattern);
      ASSERT_TRUE(BitBlt(target.dc(), 0, 0, 3, 2, source.dc(), 0, 0, c.rop));
      // A brush must not be deleted while it is selected into a device context, so the old one
      // goes back first.
      SelectObject(target.dc(), old);
      DeleteObject(pattern);
      BYTE e = c.expected(p, s, d);
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
          if (depth == 8) EXPECT_EQ(target.Index(x, y), e) << c.name;
          else EXPECT_EQ(target.Pixel32(x, y), e * 0x010101u) << c.name;
        }
      }
    }
  }
}

TEST(Blit, ClipsAtEveryEdgeOfTheTargetAndOfTheSource) {
  struct Case {
    int x, y;      // where the 4 x 4 source lands on the 10 x 10 target
    int sx, sy;    // where in the source the copy starts
  } cases[] = {{-2, 3, 0, 0}, {8, 3, 0, 0}, {3, -2, 0, 0}, {3, 8, 0, 0}, {-3, -3, 0, 0},
               {8, 8, 0, 0},  {20, 2, 0, 0}, {3, 3, 2, 0}, {3, 3, 0, 3}, {3, 3, -1, -2}};
  Dib source(4, 4, 8, GreyTable());
  for (int y = 0; y < 4; ++y) {
    // The source holds 1 to 16, so a 0 in the target can only be a pixel that was not written.
    for (int x = 0; x < 4; ++x) source.SetIndex(x, y, BYTE(1 + x + 4 * y));
  }
  for (const Case& c : cases) {
    Dib target(10, 10, 8, GreyTable());
    target.Fill(0);
    // The result is not checked, since one case lies wholly outside the target; the pixels decide.
    BitBlt(target.dc(), c.x, c.y, 4, 4, source.dc(), c.sx, c.sy, SRCCOPY);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        // Maps a target pixel back to its source pixel. For the copy to 3,3 from -1,-2, target 4,5
        // maps to source 0,0 and gets 1, while target 3,3 maps to -1,-2 and must keep its 0. Parts
        // outside the source are skipped and do not shift the rest.
        int sx = x - c.x + c.sx, sy = y - c.y + c.sy;
        bool copied = x - c.x >= 0 && x - c.x < 4 && y - c.y >= 0 && y - c.y < 4 && sx >= 0 && sx < 4 && sy >= 0 && sy < 4;
        EXPECT_EQ(target.Index(x, y), copied ? 1 + sx + 4 * sy : 0)
            << "at " << x << "," << y << " for the copy to " << c.x << "," << c.y << " from " << c.sx << "," << c.sy;
      }
    }
  }
}

TEST(Blit, AnIndexedSourceShowsItsColourTableIn32BitsWithoutMirroringRows) {
  std::vector<RGBQUAD> table(4, RGBQUAD{0, 0, 0, 0});
  // RGBQUAD lists blue, green, red, the reverse of RGB().
  table[1] = RGBQUAD{0, 0, 255, 0};     // red
  table[2] = RGBQUAD{30, 20, 10, 0};    // (10, 20, 30)
  table[3] = RGBQUAD{255, 255, 255, 0};
  Dib source(2, 2, 8, table);  // bottom-up
  source.SetIndex(0, 0, 1);
  source.SetIndex(1, 0, 2);
  source.SetIndex(0, 1, 3);
  // The two bitmaps store their rows in opposite orders, so a copy in memory order would swap the
  // rows.
  Dib target(2, 2, 32, {}, /*topDown=*/true);
  BitBlt(target.dc(), 0, 0, 2, 2, source.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(target.Pixel32(0, 0), 0xFF0000u);
  EXPECT_EQ(target.Pixel32(1, 0), 0x0A141Eu);
  EXPECT_EQ(target.Pixel32(0, 1), 0xFFFFFFu);
  EXPECT_EQ(target.Pixel32(1, 1), 0u);
}

TEST(Blit, BetweenIndexedBitmapsEqualEntriesKeepTheirIndexAndOthersGoToTheNearest) {
  auto table = GreyTable();
  // A search for the nearest colour alone would stop at entry 0 for this black; the copy has to
  // keep 255.
  table[255] = RGBQUAD{0, 0, 0, 0};  // black twice, as the game's tables have it
  Dib source(3, 1, 8, table);
  source.SetIndex(0, 0, 255);
  source.SetIndex(1, 0, 100);
  Dib same(3, 1, 8, table);
  BitBlt(same.dc(), 0, 0, 3, 1, source.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(same.Index(0, 0), 255) << "the index stays, not the first black";
  EXPECT_EQ(same.Index(1, 0), 100);

  std::vector<RGBQUAD> coarse{{0, 0, 0, 0}, {90, 90, 90, 0}, {200, 200, 200, 0}};
  Dib other(3, 1, 8, coarse);
  // The tables differ here, so colours are matched: 100 is 10 away from 90 and 100 away from 200,
  // which gives entry 1.
  BitBlt(other.dc(), 0, 0, 3, 1, source.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(other.Index(0, 0), 0);
  EXPECT_EQ(other.Index(1, 0), 1) << "grey 100 is nearest to 90";
}

// The game's copy that is transparent where the picture is black: a mask made through the
// background colour, then XOR, AND and XOR onto the target.
TEST(Blit, AMaskedCopyLeavesTheTargetWhereThePictureIsBlack) {
  std::vector<RGBQUAD> table{{0, 0, 0, 0}, {0, 0, 255, 0}, {255, 0, 0, 0}, {128, 128, 128, 0}};
  Dib picture(4, 1, 8, table);
  const BYTE indexes[4] = {0, 1, 0, 2};
  for (int x = 0; x < 4; ++x) picture.SetIndex(x, 0, indexes[x]);
  HBITMAP mask = CreateBitmap(4, 1, 1, 1, nullptr);
  HDC maskDc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldMask = SelectObject(maskDc, mask);
  // In a copy from colour to monochrome, pixels in the source's background colour become 1 and all
  // others 0. The indexes 0, 1, 0, 2 thus give the mask 1 0 1 0.
  SetBkColor(picture.dc(), RGB(0, 0, 0));
  BitBlt(maskDc, 0, 0, 4, 1, picture.dc(), 0, 0, SRCCOPY);
  for (int depth : {8, 32}) {
    Dib target(4, 1, depth, depth == 8 ? table : std::vector<RGBQUAD>{});
    RECT all{0, 0, 4, 1};
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(target.dc(), &all, grey);
    DeleteObject(grey);
    // Combines target and picture. The mask then clears the pixels where the picture has a colour
    // and keeps the others, and the second XOR brings in the picture. At x = 1 in 8 bits: 3 ^ 1 =
    // 2, cleared to 0, then 0 ^ 1 = 1, red. Where the picture is 0 both XORs change nothing.
    BitBlt(target.dc(), 0, 0, 4, 1, picture.dc(), 0, 0, SRCINVERT);
    // The mask is expanded through the target's text and background colours. It relies on their
    // defaults, black for 0 and white for 1.
    BitBlt(target.dc(), 0, 0, 4, 1, maskDc, 0, 0, SRCAND);
    BitBlt(target.dc(), 0, 0, 4, 1, picture.dc(), 0, 0, SRCINVERT);
    const COLORREF expected[4] = {RGB(128, 128, 128), RGB(255, 0, 0), RGB(128, 128, 128), RGB(0, 0, 255)};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(target.dc(), x, 0), expected[x]) << depth << " bits, x " << x;
  }
  // The bitmap has to leave the device context before either is deleted.
  SelectObject(maskDc, oldMask);
  DeleteDC(maskDc);
  DeleteObject(mask);
}

TEST(Blit, MonochromeBecomesTheTextColourForZeroAndTheBackgroundForOne) {
  // The highest bit is the leftmost pixel, so 0xA0 starts with 1 0 1 0. The second byte only pads
  // the single row to 16 bits.
  const BYTE rows[2] = {0xA0, 0};  // 1 0 1 0 then a row of zeros (rows are 16 bits)
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, rows);
  HDC monoDc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(monoDc, mono);
  Dib target(4, 1, 32);
  // In this direction the colours come from the target's device context, whereas the mask above
  // used the source's background colour.
  SetTextColor(target.dc(), RGB(255, 0, 0));
  SetBkColor(target.dc(), RGB(0, 0, 255));
  BitBlt(target.dc(), 0, 0, 4, 1, monoDc, 0, 0, SRCCOPY);
  EXPECT_EQ(target.Pixel32(0, 0), 0x0000FFu);
  EXPECT_EQ(target.Pixel32(1, 0), 0xFF0000u);
  EXPECT_EQ(target.Pixel32(2, 0), 0x0000FFu);
  SelectObject(monoDc, old);
  DeleteDC(monoDc);
  DeleteObject(mono);
}

TEST(Blit, StretchRepeatsEachPixelAndANegativeWidthMirrors) {
  Dib source(2, 2, 8, GreyTable());
  source.SetIndex(0, 0, 1);
  source.SetIndex(1, 0, 2);
  source.SetIndex(0, 1, 3);
  source.SetIndex(1, 1, 4);
  Dib big(4, 4, 8, GreyTable());
  StretchBlt(big.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 2, 2, SRCCOPY);
  for (int y = 0; y < 4; ++y) {
    // Each source pixel covers a 2 x 2 block: at 3,2 the value is 1 + 1 + 2 = 4.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(big.Index(x, y), 1 + x / 2 + 2 * (y / 2)) << x << "," << y;
  }
  Dib mirrored(2, 2, 8, GreyTable());
  // A width of -2 from x = 1 covers columns 1 and 0 in that order, so source column 0 lands on the
  // right.
  StretchBlt(mirrored.dc(), 1, 0, -2, 2, source.dc(), 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(mirrored.Index(0, 0), 2);
  EXPECT_EQ(mirrored.Index(1, 0), 1);
  Dib small(1, 1, 8, GreyTable());
  // The centre of the only target pixel falls on 2,2 of the 4 x 4 bitmap, which holds 4; no
  // average is taken.
  StretchBlt(small.dc(), 0, 0, 1, 1, big.dc(), 0, 0, 4, 4, SRCCOPY);
  EXPECT_EQ(small.Index(0, 0), 4) << "the source pixel under the target pixel's centre";
}

TEST(Blit, FiveFiveFiveExpandsToFullEightBitChannels) {
  Dib source(3, 1, 16);
  // Full red, full blue, and 16 in each five-bit channel.
  std::uint16_t values[3] = {0x7C00, 0x001F, 0x4210};
  std::memcpy(source.Row(0), values, sizeof values);
  Dib target(3, 1, 32);
  BitBlt(target.dc(), 0, 0, 3, 1, source.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(target.Pixel32(0, 0), 0xFF0000u);
  EXPECT_EQ(target.Pixel32(1, 0), 0x0000FFu);
  // The top bits of the five are repeated below them: 16 becomes 16 * 8 + 16 / 4 = 132, or 0x84,
  // and 31 becomes 255. A mere shift would stop at 248.
  EXPECT_EQ(target.Pixel32(2, 0), 0x848484u);
  Dib back(3, 1, 16);
  BitBlt(back.dc(), 0, 0, 3, 1, target.dc(), 0, 0, SRCCOPY);
  // The upper five bits of each channel are still the original value, so the way back loses
  // nothing.
  for (int x = 0; x < 3; ++x) EXPECT_EQ(back.Pixel16(x, 0), values[x]);
}

TEST(Blit, ACopyWithinOneBitmapReadsTheSourceAsItWasBefore) {
  Dib strip(6, 1, 8, GreyTable());
  for (int x = 0; x < 6; ++x) strip.SetIndex(x, 0, BYTE(10 + x));
  // Source and target overlap by four pixels. Copying left to right in place would read pixels
  // already overwritten and spread the first 10 over the whole strip.
  BitBlt(strip.dc(), 1, 0, 5, 1, strip.dc(), 0, 0, SRCCOPY);
  const BYTE expected[6] = {10, 10, 11, 12, 13, 14};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(strip.Index(x, 0), expected[x]);
}

TEST(Blit, APatternBrushRepeatsItsBitmapFromTheOriginOfTheDc) {
  std::vector<RGBQUAD> table{{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
  Dib tile(2, 2, 8, table);
  tile.SetIndex(0, 0, 1);
  tile.SetIndex(1, 0, 2);
  tile.SetIndex(0, 1, 3);
  HBRUSH brush = CreatePatternBrush(tile.bitmap());
  Dib target(5, 5, 32);
  // The rectangle starts at an odd position on purpose of the check: pixel 1,1 must show tile
  // pixel 1,1, black. A pattern begun at the rectangle's corner would show red there.
  RECT r{1, 1, 5, 5};
  FillRect(target.dc(), &r, brush);
  // The tile's colours row by row, addressed by the parity of x and y. The last is 0 because tile
  // pixel 1,1 was never set.
  const std::uint32_t colours[4] = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0};
  for (int y = 1; y < 5; ++y) {
    for (int x = 1; x < 5; ++x) EXPECT_EQ(target.Pixel32(x, y), colours[(x % 2) + 2 * (y % 2)]) << x << "," << y;
  }
  EXPECT_EQ(target.Pixel32(0, 0), 0u) << "outside the rectangle";
  DeleteObject(brush);

  const BYTE rows[4] = {0x40, 0, 0x80, 0};  // 0 1 / 1 0
  HBITMAP mono = CreateBitmap(2, 2, 1, 1, rows);
  HBRUSH monoBrush = CreatePatternBrush(mono);
  // A monochrome pattern has no colours of its own. It takes those of the device context at the
  // time of painting, so setting them after the brush was created still works.
  SetTextColor(target.dc(), RGB(255, 255, 0));
  SetBkColor(target.dc(), RGB(0, 0, 128));
  RECT two{0, 0, 2, 1};
  FillRect(target.dc(), &two, monoBrush);
  EXPECT_EQ(target.Pixel32(0, 0), 0xFFFF00u) << "0 in the text colour";
  EXPECT_EQ(target.Pixel32(1, 0), 0x000080u) << "1 in the background colour";
  DeleteObject(monoBrush);
  DeleteObject(mono);
}

}  // namespace
