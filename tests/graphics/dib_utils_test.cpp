/*
 * Checks the helpers that build, recolour, convert and write packed DIBs, plus decimal formatting
 * and string loading. The remapping tests share a fixture that wraps hand-written pixel streams in
 * a header and sends them to a three-colour palette, then compares bytes. Elsewhere blocks make a
 * round trip through a GDI bitmap or a file.
 */
#include "graphics/dib_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/temp_folder.h"

namespace {

bool Same(const RGBQUAD& a, const RGBQUAD& b) {
  return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
}

// A palette of the colours (red, green, blue).
HPALETTE Palette(std::vector<PALETTEENTRY> entries) {
  std::vector<RGBQUAD> colours;
  // PALETTEENTRY starts with red and RGBQUAD with blue, so the channels change places: {10, 20,
  // 30} becomes {30, 20, 10}.
  for (const PALETTEENTRY& e : entries) colours.push_back({e.peBlue, e.peGreen, e.peRed, 0});
  return CreatePaletteFromColours(colours.data(), static_cast<int>(colours.size()));
}

TEST(DibUtils, DefaultBlocksRepeatTheVgaColours) {
  PackedDibPtr four(CreateDefaultDib(3, 2, 4));
  ASSERT_TRUE(four);
  EXPECT_EQ(GetDibNumColors(four.get()), 16u);
  EXPECT_TRUE(Same(DibColours(four.get())[15], RGBQUAD{255, 255, 255, 0})) << "white last";
  EXPECT_TRUE(Same(DibColours(four.get())[1], RGBQUAD{0, 0, 128, 0})) << "dark red";
  PackedDibPtr eight(CreateDefaultDib(5, 5, 8));
  ASSERT_TRUE(eight);
  EXPECT_EQ(GetDibNumColors(eight.get()), 256u);
  // Entry 121 equals entry 9 because the sixteen colours recur: 121 = 7 * 16 + 9.
  EXPECT_TRUE(Same(DibColours(eight.get())[16 * 7 + 9], DibColours(eight.get())[9])) << "repeated";
  EXPECT_EQ(DibPixels(eight.get())[0], 0);
  PackedDibPtr trueColour(CreateDefaultDib(2, 2, 24));
  ASSERT_TRUE(trueColour);
  EXPECT_EQ(GetDibNumColors(trueColour.get()), 0u);
  EXPECT_EQ(CreateDefaultDib(2, 2, 2), nullptr);
  EXPECT_EQ(CreateDefaultDib(0, 2, 8), nullptr);
}

TEST(DibUtils, ColourTablesFromAPaletteOrAsIndexWords) {
  PackedDibPtr dib(CreateDefaultDib(2, 2, 4));
  HPALETTE palette = Palette({{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}});
  ASSERT_EQ(SetDibColoursFromPalette(dib.get(), palette), 1);
  EXPECT_TRUE(Same(DibColours(dib.get())[2], RGBQUAD{90, 80, 70, 0}));
  EXPECT_TRUE(Same(DibColours(dib.get())[3], RGBQUAD{0, 0, 0, 0})) << "beyond the palette: black";
  ASSERT_EQ(SetDibPaletteIndices(dib.get()), 1);
  // The 4-byte colours are replaced by 16-bit palette indexes, the form DIB_PAL_COLORS reads, so
  // the table is now viewed as words: 16 of them fill half its 64 bytes.
  const WORD* words = reinterpret_cast<const WORD*>(DibColours(dib.get()));
  for (WORD i = 0; i < 16; ++i) EXPECT_EQ(words[i], i);
  DeleteObject(palette);
}

// Colours 5 (reddish) and 9 (nearly black) of a table go to a palette of black, red and green.
class Remap : public ::testing::Test {
 protected:
  // Allocates for eight plain rows, 32 bytes at width 2, and only then turns the header into one
  // row with the wanted compression. A stream of up to 32 bytes fits; biSizeImage records its real
  // length, which is how a stream cut short can be recognised.
  PackedDibPtr Block(WORD bits, DWORD compression, std::vector<BYTE> pixels, int width = 2) {
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = 8;  // room for the streams
    h.biPlanes = 1;
    h.biBitCount = bits;
    h.biClrUsed = 1u << bits;
    PackedDibPtr dib(AllocPackedDib(h));
    dib->biHeight = 1;
    dib->biCompression = compression;
    dib->biSizeImage = static_cast<DWORD>(pixels.size());
    // Stored blue first: entry 5 is red 250, green 10, nearest to palette entry 1; entry 9 is blue
    // 10, nearest to entry 0.
    DibColours(dib.get())[5] = {0, 10, 250, 0};
    DibColours(dib.get())[9] = {10, 0, 0, 0};
    std::memcpy(DibPixels(dib.get()), pixels.data(), pixels.size());
    return dib;
  }
  std::vector<BYTE> PixelsOf(const PackedDib* dib, std::size_t n) {
    return std::vector<BYTE>(DibPixels(dib), DibPixels(dib) + n);
  }
  void SetUp() override { palette = Palette({{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}}); }
  void TearDown() override { DeleteObject(palette); }
  HPALETTE palette = nullptr;
};

TEST_F(Remap, PlainPixelsTakeTheNearestEntry) {
  PackedDibPtr eight = Block(8, BI_RGB, {5, 9, 0xEE, 0xEE});
  ASSERT_EQ(RemapDibToPalette(eight.get(), palette), 1);
  EXPECT_EQ(PixelsOf(eight.get(), 4), (std::vector<BYTE>{1, 0, 0xEE, 0xEE})) << "the row's padding is left";
  EXPECT_TRUE(Same(DibColours(eight.get())[1], RGBQUAD{0, 0, 255, 0})) << "the table is the palette's";
  // Two pixels share a byte, high half first: 5, 9 and 5 become 1, 0 and 1, and the low half of
  // the second byte lies outside the width of 3.
  PackedDibPtr four = Block(4, BI_RGB, {0x59, 0x50, 0, 0}, 3);
  ASSERT_EQ(RemapDibToPalette(four.get(), palette), 1);
  EXPECT_EQ(PixelsOf(four.get(), 2), (std::vector<BYTE>{0x10, 0x10}));
}

TEST_F(Remap, EncodedStreamsMapTheirValuesOnly) {
  // A run, an absolute run with its padding, the end of a line, a move, the end.
  PackedDibPtr rle8 = Block(8, BI_RLE8, {2, 5, 0, 3, 9, 5, 9, 0, 0, 0, 0, 2, 5, 9, 0, 1});
  ASSERT_EQ(RemapDibToPalette(rle8.get(), palette), 1);
  // {2, 5} keeps its count and maps the 5; after {0, 3} the literals 9, 5, 9 become 0, 1, 0 and
  // the pad byte follows. In the move {0, 2, 5, 9} the 5 and 9 are distances, so mapping them
  // would shift the picture.
  EXPECT_EQ(PixelsOf(rle8.get(), 16), (std::vector<BYTE>{2, 1, 0, 3, 0, 1, 0, 0, 0, 0, 0, 2, 5, 9, 0, 1}));
  PackedDibPtr rle4 = Block(4, BI_RLE4, {4, 0x59, 0, 3, 0x95, 0x90, 0, 1});
  ASSERT_EQ(RemapDibToPalette(rle4.get(), palette), 1);
  // {4, 0x59} is four pixels alternating 5 and 9; {0, 3} brings three, 9, 5 and 9, in two bytes.
  EXPECT_EQ(PixelsOf(rle4.get(), 8), (std::vector<BYTE>{4, 0x10, 0, 3, 0x01, 0x00, 0, 1}));

  EXPECT_EQ(RemapDibToPalette(Block(8, BI_RLE8, {0, 5, 9}).get(), palette), 0) << "an absolute run past the end";
  EXPECT_EQ(RemapDibToPalette(Block(8, BI_RLE4, {1, 5}).get(), palette), 0) << "RLE4 at 8 bits";
  PackedDibPtr trueColour(CreateDefaultDib(1, 1, 24));
  EXPECT_EQ(RemapDibToPalette(trueColour.get(), palette), 0);
}

TEST(DibUtils, BitmapsStretchOntoADcAndBecomeBlocksAgain) {
  PackedDibPtr dib(CreatePackedDib8(2, 2, nullptr));
  RGBQUAD* colours = DibColours(dib.get());
  colours[1] = {0, 0, 200, 0};
  colours[2] = {0, 200, 0, 0};
  BYTE* pixels = DibPixels(dib.get());
  pixels[0] = 1;  // bottom row: red, green
  pixels[1] = 2;
  // Rows are 4 bytes apart, so the top row starts at byte 4 and bytes 2 and 3 are padding.
  pixels[4] = 2;  // top row: green, red
  pixels[5] = 1;
  HPALETTE palette = CreatePaletteFromDib(dib.get());
  HBITMAP bitmap = DibToBitmap(dib.get(), nullptr, DIB_RGB_COLORS);
  ASSERT_NE(bitmap, nullptr);

  HDC screen = GetDC(nullptr);
  HDC target = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateBitmap(4, 4, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(target, canvas);
  ASSERT_EQ(StretchBitmap(target, 0, 0, 4, 4, bitmap, 0, 0, 2, 2), 1);
  EXPECT_EQ(GetPixel(target, 1, 1), RGB(0, 200, 0)) << "the top left, twice as large";
  EXPECT_EQ(GetPixel(target, 3, 0), RGB(200, 0, 0));
  EXPECT_EQ(GetPixel(target, 0, 3), RGB(200, 0, 0));
  // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
  SelectObject(target, old);
  DeleteDC(target);
  DeleteObject(canvas);
  ReleaseDC(nullptr, screen);

  PackedDibPtr back(DibFromBitmap(bitmap, palette));
  ASSERT_TRUE(back);
  EXPECT_EQ(std::vector<BYTE>(DibPixels(back.get()), DibPixels(back.get()) + 8),
            std::vector<BYTE>(DibPixels(dib.get()), DibPixels(dib.get()) + 8));
  EXPECT_EQ(DibFromBitmap(bitmap, nullptr), nullptr);
  DeleteObject(bitmap);
  DeleteObject(palette);
}

TEST(DibUtils, ABlockLargerThanAPieceIsWrittenWhole) {
  PackedDibPtr dib(CreatePackedDib8(300, 200, nullptr));
  for (int i = 0; i < 300 * 200; ++i) DibPixels(dib.get())[i] = static_cast<BYTE>(i * 7);
  TempFolder dir;
  {
    FileObject file = OpenFileObject(dir.File("big.bmp").c_str(), FILEMODE_WRITE | FILEMODE_CREATE | FILEMODE_BINARY);
    ASSERT_TRUE(file.IsOpen());
    ASSERT_EQ(WriteDibInPieces(file, dib.get()), 1);
  }
  const std::vector<BYTE> expected = BmpFileBytes(dib.get());
  EXPECT_GT(expected.size(), 32768u);
  EXPECT_EQ(dir.Read("big.bmp"), std::string(expected.begin(), expected.end()));
}

TEST(DibUtils, DecimalsAreRightAligned) {
  struct Case {
    long value;
    int width, zeros;
    std::size_t size;
    const char* text;
  };
  // Width is a minimum: 123456 is not cut to 3. The minus counts towards the width and stands
  // before zeros but after spaces. Size includes the terminator, so 4 leaves three digits.
  const Case cases[] = {
      {42, 5, 0, 16, "   42"}, {42, 5, 1, 16, "00042"}, {-42, 5, 1, 16, "-0042"},
      {-42, 5, 0, 16, "  -42"}, {123456, 3, 0, 16, "123456"}, {123456, 0, 1, 4, "123"},
  };
  for (const Case& c : cases) {
    char out[16];
    EXPECT_STREQ(FormatDecimal(out, c.size, c.value, c.width, c.zeros), c.text) << c.value;
  }
}

TEST(DibUtils, StringsComeFromTheProgramsTableIntoOneBuffer) {
  EXPECT_STREQ(LoadStringStatic(22801), "兵器ストック");
  // Copied into a std::string because the next call reuses the buffer.
  const std::string longest = LoadStringStatic(22802);
  EXPECT_EQ(longest.size(), 254u) << "255 bytes would split the last double-byte character";
  EXPECT_STREQ(LoadStringStatic(1), "");
}

}  // namespace
