// The BMP reader: well-formed images in their three header forms, every header field wrong in
// turn, every truncation, and the bitmaps LoadImage and LoadBitmap make.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixtures/temp_folder.h"
#include "gdi_fixture.h"
#include "win/bmp.h"

namespace {

// Builds small bitmap images byte by byte in strings and checks what ParseBmp, LoadImage and
// LoadBitmap make of them. Put stores the low bytes of a value at an offset, lowest first, as the
// format's fields are stored. Image uses it to make one sound picture, and the refusal tests
// overwrite a field of that picture or cut it short, then ask Parses for a plain yes or no. The
// loading tests go on to read depth, size and pixels through GDI.
void Put(std::string& s, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// A 3 x 2 picture of 8 bits with 4 colours: file header, 40-byte header, table, two rows of 4 bytes.
std::string Image() {
  // 78 bytes, all zero at first, so a field not set below, such as the compression at 30, stays 0.
  std::string s(14 + 40 + 16 + 8, '\0');
  s[0] = 'B';
  s[1] = 'M';
  Put(s, 2, static_cast<std::uint32_t>(s.size()), 4);
  // The pixels start at 70, right after the 4 colours of 4 bytes each.
  Put(s, 10, 14 + 40 + 16, 4);
  Put(s, 14, 40, 4);
  Put(s, 18, 3, 4);
  Put(s, 22, 2, 4);
  Put(s, 26, 1, 2);
  Put(s, 28, 8, 2);
  // The size of the pixels: a row of 3 bytes is padded to 4, and there are 2 rows.
  Put(s, 34, 8, 4);
  Put(s, 46, 4, 4);
  // A colour is stored blue, green, red, reserved, so 0, 0, 255, 0 is red.
  const BYTE table[16] = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};  // black, red, green, blue
  std::memcpy(&s[54], table, sizeof table);
  const BYTE rows[8] = {3, 3, 3, 0, 1, 2, 0, 0};  // bottom row blue, top row red green black
  std::memcpy(&s[70], rows, sizeof rows);
  return s;
}

bool Parses(const std::string& image) {
  // An allocation of exactly the image's size, so that a read past it is a memory error.
  std::vector<BYTE> exact(image.begin(), image.end());
  platform::BmpLayout layout;
  return platform::ParseBmp(exact.data(), exact.size(), layout);
}

TEST(BmpFile, TheThreeHeaderFormsGiveOneLayout) {
  std::string file = Image();
  platform::BmpLayout a;
  ASSERT_TRUE(platform::ParseBmp(file.data(), file.size(), a));
  EXPECT_EQ(a.width, 3);
  EXPECT_EQ(a.height, 2);
  EXPECT_EQ(a.colourCount, 4u);
  EXPECT_EQ(a.pixelOffset, 70u);
  EXPECT_EQ(a.stride, 4u);

  // With the file header goes the stored pixel offset, so the reader has to work it out: 40 bytes
  // of header and 16 of table give 56.
  std::string bare = file.substr(14);  // no file header: the pixels follow the table
  platform::BmpLayout b;
  ASSERT_TRUE(platform::ParseBmp(bare.data(), bare.size(), b));
  EXPECT_EQ(b.pixelOffset, 56u);

  // 12 bytes of header with 16-bit sizes, two colours, and two rows whose 3 bits are each padded
  // to 4 bytes.
  std::string core(12 + 6 + 8, '\0');  // a core header with 3-byte colours, 1 bit
  Put(core, 0, 12, 4);
  Put(core, 4, 3, 2);
  Put(core, 6, 2, 2);
  Put(core, 8, 1, 2);
  Put(core, 10, 1, 2);
  const BYTE table[6] = {0, 0, 0, 0, 0, 255};
  std::memcpy(&core[12], table, sizeof table);
  platform::BmpLayout c;
  ASSERT_TRUE(platform::ParseBmp(core.data(), core.size(), c));
  // The core header comes back in the 40-byte form, its 2 colours derived from the depth of 1 bit.
  // The unary plus hands the macro a copy of the value instead of a reference to the field.
  EXPECT_EQ(+c.header.biSize, 40u);
  EXPECT_EQ(+c.header.biClrUsed, 2u);
  EXPECT_EQ(c.pixelOffset, 18u);
  EXPECT_EQ(platform::BmpColours(core.data(), c)[1].rgbRed, 255);
}

TEST(BmpFile, EachHeaderFieldWrongInTurnIsRefused) {
  // Each case changes one field of the sound image. Limits are tried separately: 257 colours
  // exceed what 8 bits can index, while 200 are allowed by the depth but need 800 bytes of table
  // in a file of 78.
  struct Case {
    const char* field;
    std::size_t at;
    std::uint32_t value;
    int bytes;
  } cases[] = {
      {"bfType", 0, 'X', 1},
      {"bfSize beyond the file", 2, 200, 4},
      {"bfSize before the pixels end", 2, 60, 4},
      {"bfOffBits into the headers", 10, 60, 4},
      {"bfOffBits beyond the file", 10, 1000, 4},
      {"biSize", 14, 41, 4},
      {"biWidth 0", 18, 0, 4},
      {"biWidth negative", 18, 0xFFFFFFFF, 4},
      {"biWidth huge", 18, 40000, 4},
      {"biHeight 0", 22, 0, 4},
      {"biHeight huge", 22, 0x80000000u, 4},
      {"biPlanes", 26, 2, 2},
      {"biBitCount 16", 28, 16, 2},
      {"biBitCount 7", 28, 7, 2},
      {"biCompression", 30, BI_RLE8, 4},
      {"biSizeImage too small", 34, 7, 4},
      {"biSizeImage beyond the file", 34, 9, 4},
      {"biClrUsed beyond 256", 46, 257, 4},
      {"biClrUsed beyond the file", 46, 200, 4},
      {"biClrImportant", 50, 5, 4},
  };
  // The unchanged image must parse, or the refusals below would prove nothing about the changed
  // field.
  ASSERT_TRUE(Parses(Image()));
  for (const Case& c : cases) {
    std::string bad = Image();
    Put(bad, c.at, c.value, c.bytes);
    EXPECT_FALSE(Parses(bad)) << c.field;
  }
  std::string four = Image();  // 4 bits allow 16 colours at most
  Put(four, 28, 4, 2);
  Put(four, 46, 17, 4);
  EXPECT_FALSE(Parses(four));
}

TEST(BmpFile, AnImageCutShortAnywhereIsRefused) {
  std::string file = Image();
  for (std::size_t n = 0; n < file.size(); ++n) EXPECT_FALSE(Parses(file.substr(0, n))) << n << " bytes";
  std::string bare = file.substr(14);
  // Without a file header there is no stored file size to compare with, so the refusal has to come
  // from the extent of the header, table and pixels.
  for (std::size_t n = 0; n < bare.size(); ++n) EXPECT_FALSE(Parses(bare.substr(0, n))) << n << " bytes, no file header";
}

TEST(BmpFile, LoadImageMakesADibSectionOfTheFilesDepthOrADeviceBitmap) {
  TempFolder folder;
  folder.Write("pic.bmp", Image());
  std::string path = folder.File("pic.bmp");
  HBITMAP section = static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                                   LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  ASSERT_NE(section, nullptr);
  DIBSECTION ds{};
  // GetObject fills a whole DIBSECTION only for a DIB section; for a device bitmap it would return
  // the smaller size of a BITMAP.
  ASSERT_EQ(GetObject(section, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 8);
  EXPECT_EQ(ds.dsBmih.biHeight, 2) << "bottom-up as stored";
  EXPECT_EQ(static_cast<const BYTE*>(ds.dsBm.bmBits)[0], 3) << "the first stored row is the bottom one";
  HBITMAP device = static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 6, 4, LR_LOADFROMFILE));
  ASSERT_NE(device, nullptr);
  BITMAP bm{};
  GetObject(device, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmWidth, 6) << "stretched to the size asked for";
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, device);
  // Doubled from 3 x 2 to 6 x 4, a pixel comes from half its coordinates: (2, 1) from (1, 0), the
  // green one, and (5, 3) from (2, 1) in the blue bottom row.
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 5, 3), RGB(0, 0, 255));
  // The bitmap has to leave the DC before DeleteObject, which does not delete one that is still
  // selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(device);
  DeleteObject(section);

  // 60 bytes end inside the colour table, which runs from 54 to 70.
  std::string cut = Image().substr(0, 60);
  folder.Write("cut.bmp", cut);
  // Cleared first, so that the error read afterwards comes from this load.
  SetLastError(0);
  EXPECT_EQ(LoadImage(nullptr, folder.File("cut.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

TEST(BmpFile, LoadBitmapTakesAResourceAndRefusesAMalformedOne) {
  HBITMAP tiny = LoadBitmap(nullptr, "Tiny");
  ASSERT_NE(tiny, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, tiny);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 0));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(tiny);
  EXPECT_EQ(LoadBitmap(nullptr, "BATTEN1"), nullptr) << "five bytes are no bitmap";
}

}  // namespace
