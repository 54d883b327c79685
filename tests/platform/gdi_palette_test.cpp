// Palettes: the nearest entry, palette-relative colours in indexed bitmaps, the system palette and
// its messages, 8-bit pictures on the true-colour desktop, and DIBs through a palette.
#include <gtest/gtest.h>

#include "fixtures/desktop.h"
#include "gdi_fixture.h"

namespace {

HPALETTE MakePalette(const std::vector<PALETTEENTRY>& entries) {
  // LOGPALETTE already holds one entry, so the block has room for one more than is used. The
  // caller owns the palette returned and has to delete it.
  std::vector<BYTE> block(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
  auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
  log->palVersion = 0x300;
  log->palNumEntries = static_cast<WORD>(entries.size());
  std::copy(entries.begin(), entries.end(), log->palPalEntry);
  return CreatePalette(log);
}

// PALETTEENTRY runs red, green, blue, flags, so these are black, red, blue and light grey; the
// RGBQUAD tables below start with blue instead.
const std::vector<PALETTEENTRY> kFour{{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}, {200, 200, 200, 0}};

TEST(Palette, TheNearestIndexIsTheLeastSquaredDistanceAndTheFirstOnATie) {
  HPALETTE p = MakePalette(kFour);
  struct Case {
    // (128, 0, 128) is 127 * 127 + 128 * 128 = 32513 from both red and blue, so red wins as the
    // lower index; (100, 100, 100) is 30000 from both black and light grey, so black wins.
    COLORREF colour;
    UINT index;
  } cases[] = {{RGB(0, 0, 0), 0},     {RGB(250, 10, 10), 1}, {RGB(10, 10, 240), 2}, {RGB(150, 150, 150), 3},
               {RGB(128, 0, 128), 1}, {RGB(100, 100, 100), 0}, {PALETTERGB(255, 0, 0), 1}};
  for (const Case& c : cases) EXPECT_EQ(GetNearestPaletteIndex(p, c.colour), c.index) << std::hex << c.colour;
  PALETTEENTRY e[4];
  // Of the four entries asked for from index 2 on, two exist, so e[1] is palette entry 3.
  EXPECT_EQ(GetPaletteEntries(p, 2, 4, e), 2u) << "only the entries that exist";
  EXPECT_EQ(e[1].peRed, 200);
  DeleteObject(p);
}

TEST(Palette, PaletteColoursInAnIndexedBitmapTakeTheNearestTableEntry) {
  std::vector<RGBQUAD> table{{0, 0, 0, 0}, {0, 0, 250, 0}, {250, 0, 0, 0}};
  Dib d(3, 1, 8, table);
  HPALETTE p = MakePalette(kFour);
  SelectPalette(d.dc(), p, FALSE);
  EXPECT_EQ(RealizePalette(d.dc()), 4u);
  SetPixel(d.dc(), 0, 0, PALETTERGB(255, 0, 0));
  // The palette's entry 2 is (0, 0, 255), and the pixel takes the table entry nearest to that
  // colour, (0, 0, 250).
  SetPixel(d.dc(), 1, 0, PALETTEINDEX(2));  // the palette's blue
  SetPixel(d.dc(), 2, 0, RGB(10, 0, 0));
  EXPECT_EQ(d.Index(0, 0), 1);
  EXPECT_EQ(d.Index(1, 0), 2);
  EXPECT_EQ(d.Index(2, 0), 0);
  SelectPalette(d.dc(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteObject(p);
}

TEST(Palette, TheSystemPaletteHoldsTheTwentyStaticColours) {
  PALETTEENTRY e[256];
  HDC screen = GetDC(nullptr);
  ASSERT_EQ(GetSystemPaletteEntries(screen, 0, 256, e), 256u);
  EXPECT_EQ(SetSystemPaletteUse(screen, SYSPAL_NOSTATIC), SYSPAL_STATIC);
  ReleaseDC(nullptr, screen);
  struct Case {
    int index;
    // The static colours sit ten at each end of the system palette, at 0 to 9 and 246 to 255; the
    // cases sample both ends.
    BYTE r, g, b;
  } cases[] = {{0, 0, 0, 0}, {7, 192, 192, 192}, {9, 166, 202, 240}, {246, 255, 251, 240}, {249, 255, 0, 0},
               {255, 255, 255, 255}};
  for (const Case& c : cases) {
    EXPECT_EQ(e[c.index].peRed, c.r) << c.index;
    EXPECT_EQ(e[c.index].peGreen, c.g) << c.index;
    EXPECT_EQ(e[c.index].peBlue, c.b) << c.index;
  }
}

TEST(Palette, GetDibitsGivesIndexesOfTheSelectedPalette) {
  Dib picture(3, 1, 32);
  SetPixel(picture.dc(), 0, 0, RGB(0, 0, 255));
  SetPixel(picture.dc(), 1, 0, RGB(250, 5, 5));
  SetPixel(picture.dc(), 2, 0, RGB(190, 190, 210));
  // This DC supplies the palette alone; the bitmap stays selected in picture's DC. A pixel becomes
  // the index of the nearest palette entry, so (190, 190, 210) gives 3, the light grey.
  HDC dc = CreateCompatibleDC(nullptr);
  HPALETTE p = MakePalette(kFour);
  SelectPalette(dc, p, FALSE);
  std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
  info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info->bmiHeader.biWidth = 3;
  info->bmiHeader.biHeight = 1;
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = 8;
  // Three 8-bit pixels are padded to a row of four bytes, which is also the biSizeImage expected
  // below.
  BYTE pixels[4] = {};
  ASSERT_EQ(GetDIBits(dc, picture.bitmap(), 0, 1, pixels, info, DIB_RGB_COLORS), 1);
  EXPECT_EQ(pixels[0], 2);
  EXPECT_EQ(pixels[1], 1);
  EXPECT_EQ(pixels[2], 3);
  EXPECT_EQ(+info->bmiHeader.biClrUsed, 4u);
  EXPECT_EQ(info->bmiColors[3].rgbRed, 200);
  EXPECT_EQ(+info->bmiHeader.biSizeImage, 4u);
  SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteDC(dc);
  DeleteObject(p);
}

TEST(Palette, CreateDibitmapReadsPaletteIndexesAsTheDcsPaletteColours) {
  HDC screen = GetDC(nullptr);
  HPALETTE p = MakePalette(kFour);
  SelectPalette(screen, p, TRUE);
  std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + 4 * sizeof(WORD));
  auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
  info->bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 1, 1, 8, BI_RGB, 0, 0, 0, 2, 0};
  // With DIB_PAL_COLORS the table holds WORD palette indexes, not colours. Pixel value 1 goes by
  // table entry 1 to palette entry 1, red; value 0 goes by table entry 0 to palette entry 3, light
  // grey.
  WORD indexes[2] = {3, 1};
  std::memcpy(info->bmiColors, indexes, sizeof indexes);
  BYTE pixels[4] = {1, 0, 0, 0};
  HBITMAP bitmap = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, pixels, info, DIB_PAL_COLORS);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0)) << "table entry 1 names palette entry 1";
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(200, 200, 200));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  DeleteObject(p);
}

class DesktopPalette : public DesktopTest {};

TEST_F(DesktopPalette, AnEightBitPictureShowsItsColourTableOnTheDesktop) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, RECT{200, 200, 232, 216});
  platform::RunUntilIdle();
  // RGBQUAD puts blue first, so {40, 80, 160} is RGB(160, 80, 40).
  std::vector<RGBQUAD> table{{0, 0, 0, 0}, {40, 80, 160, 0}, {0, 200, 100, 0}};
  Dib picture(32, 16, 8, table);
  // Row 3 alternates between entries 1 and 2; the other rows keep index 0, which is black.
  for (int x = 0; x < 32; ++x) picture.SetIndex(x, 3, BYTE(1 + x % 2));
  HDC dc = GetDC(w);
  BitBlt(dc, 0, 0, 32, 16, picture.dc(), 0, 0, SRCCOPY);
  ReleaseDC(w, dc);
  EXPECT_EQ(platform::DesktopPixel(200, 203), RGB(160, 80, 40));
  EXPECT_EQ(platform::DesktopPixel(201, 203), RGB(100, 200, 0));
  EXPECT_EQ(platform::DesktopPixel(200, 204), RGB(0, 0, 0));
}

TEST_F(DesktopPalette, RealisingANewForegroundPaletteTellsTheTopLevelWindowsOnce) {
  int changed = 0;
  HWND from = nullptr;
  HWND w = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 20, 20}, nullptr, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_PALETTECHANGED) {
      ++changed;
      from = reinterpret_cast<HWND>(wp);
      // The game's answer: realise its own palette again, which changes nothing more.
      HDC dc = GetDC(h);
      HPALETTE old = SelectPalette(dc, reinterpret_cast<HPALETTE>(GetWindowLongPtr(h, GWLP_USERDATA)), FALSE);
      // If realising the same palette again led to another WM_PALETTECHANGED, this handler would
      // set itself off without end; the count of 1 below shows that it does not.
      RealizePalette(dc);
      SelectPalette(dc, old, FALSE);
      ReleaseDC(h, dc);
      return 0;
    }
    return DefWindowProc(h, m, wp, lp);
  });
  std::vector<PALETTEENTRY> entries(256, PALETTEENTRY{0, 0, 0, 0});
  for (int i = 0; i < 256; ++i) entries[static_cast<std::size_t>(i)] = PALETTEENTRY{BYTE(i), BYTE(255 - i), 7, 0};
  HPALETTE p = MakePalette(entries);
  SetWindowLongPtr(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(p));
  platform::RunUntilIdle();
  // Messages from the window's creation must not count, just those that follow the realisation
  // below.
  changed = 0;
  HDC dc = GetDC(w);
  HPALETTE old = SelectPalette(dc, p, FALSE);
  RealizePalette(dc);
  SelectPalette(dc, old, FALSE);
  ReleaseDC(w, dc);
  platform::RunUntilIdle();
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(from, w);
  PALETTEENTRY e;
  GetSystemPaletteEntries(nullptr, 100, 1, &e);
  // Entry i was made with red i, so red 100 at index 100 shows that this entry kept its position
  // in the system palette.
  EXPECT_EQ(e.peRed, 100);
  DestroyWindow(w);
  DeleteObject(p);
}

TEST_F(DesktopPalette, ActivatingAWindowAsksItToRealiseItsPalette) {
  int asked = 0;
  HWND w = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 20, 20}, nullptr, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_QUERYNEWPALETTE) ++asked;
    return DefWindowProc(h, m, wp, lp);
  });
  HWND other = Make(WS_POPUP | WS_VISIBLE, RECT{40, 0, 60, 20});
  // Another window has to be active first, or activating w would change nothing and ask for
  // nothing; the count is then cleared of whatever came before.
  SetActiveWindow(other);
  asked = 0;
  SetActiveWindow(w);
  EXPECT_EQ(asked, 1);
}

}  // namespace
