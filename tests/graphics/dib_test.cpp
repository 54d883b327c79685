/*
 * Exercises the packed DIB loaders, DibImage, saving and palettes with pictures made in memory.
 * The file tests put bytes into the temporary program folder, load them back and compare pixels
 * with a formula of x and y, so a flipped row or a wrong stride shows. Message boxes go to the
 * recording host, and their exact texts and order count as part of the result.
 */
#include "graphics/dib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "bmp_fixture.h"
#include "fixtures/hostile_files.h"
#include "support/program_folder.h"
#include "win/resource.h"

namespace {

// Neighbours differ by 7 across and 3 down, so a shifted or flipped picture gives different
// values: (1, 0) is 7, (0, 1) is 3.
int Pattern(int x, int y) { return (x * 7 + y * 3) & 0xFF; }

// The size is asserted first because GetDIBPixelAddress returns null outside the picture and the
// loop dereferences its result. A failed ASSERT leaves only this helper, not the calling test.
void ExpectPattern(const DibImage& image, int width, int height) {
  ASSERT_EQ(image.GetDIBWidth(), width);
  ASSERT_EQ(image.GetDIBHeight(), height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) ASSERT_EQ(*image.GetDIBPixelAddress(x, y), Pattern(x, y)) << x << ", " << y;
  }
}

TEST_F(PictureTest, BmpLoadsWithAndWithoutItsFileHeader) {
  // With the file header cut off, the same bytes begin at the 40-byte info header, and the loader
  // has to tell the two forms apart.
  for (bool fileHeader : {true, false}) {
    SCOPED_TRACE(fileHeader);
    Put("pic.bmp", MakeBmp8(5, 3, Pattern, fileHeader));
    DibImage image(InFolder("pic.bmp").c_str());
    EXPECT_EQ(image.valid(), 1u);
    ExpectPattern(image, 5, 3);
    PackedDibPtr dib(LoadDibFile(InFolder("pic.bmp").c_str()));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->biWidth, 5);
    EXPECT_EQ(DibPixels(dib.get())[0], Pattern(0, 2));  // the bottom row comes first
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PictureTest, CoreHeaderAndTopDownPicturesLoadAsBottomUpWithFourByteColours) {
  // 2 x 2, 8 bits, a 12-byte header, two 3-byte colours; pixels 0 1 / 1 0.
  std::vector<BYTE> core = {12, 0, 0, 0, 2, 0, 2, 0, 1, 0, 8, 0, 10, 20, 30, 40, 50, 60};
  // This header has no colour count, so 8 bits means a full table of 256 three-byte entries; the
  // 254 not given are zero and the pixels start at byte 780.
  core.resize(12 + 256 * 3, 0);
  for (BYTE b : {0, 1, 0, 0, 1, 0, 0, 0}) core.push_back(b);
  PackedDibPtr dib(LoadPackedDib(core.data(), core.size()));
  ASSERT_TRUE(dib);
  EXPECT_EQ(+dib->biSize, 40u);
  EXPECT_EQ(+dib->biClrUsed, 256u);
  EXPECT_EQ(DibColours(dib.get())[1].rgbBlue, 40);
  EXPECT_EQ(DibColours(dib.get())[1].rgbReserved, 0);

  std::vector<BYTE> topDown = MakeBmp8(3, 2, Pattern);
  BITMAPINFOHEADER h;
  std::memcpy(&h, topDown.data() + 14, sizeof h);
  // A negative height marks the rows as top-down. The first stored row, made from y = 1, becomes
  // the top one, so (1, 0) reads 10 and (1, 1) reads 7.
  h.biHeight = -2;
  std::memcpy(topDown.data() + 14, &h, sizeof h);
  // The stored rows were bottom-up; read top-down the picture is upside down.
  Put("down.bmp", topDown);
  DibImage image(InFolder("down.bmp").c_str());
  ASSERT_EQ(image.GetDIBHeight(), 2);
  EXPECT_EQ(*image.GetDIBPixelAddress(1, 0), Pattern(1, 1));
  EXPECT_EQ(*image.GetDIBPixelAddress(1, 1), Pattern(1, 0));
}

TEST_F(PictureTest, AResourceWinsOverAFileOfTheSameName) {
  Put("probe.bmp", MakeBmp8(9, 9, Pattern));
  DibImage image("probe.bmp");
  ASSERT_EQ(image.GetDIBWidth(), 2);
  EXPECT_EQ(*image.GetDIBPixelAddress(0, 0), 3);  // the top row of the resource
  // The top byte 2 is the PALETTERGB mark, above blue 255, green 0 and red 0.
  EXPECT_EQ(image.GetDIBPixelColor(0, 0), 0x02FF0000u);
  EXPECT_STREQ(image.GetDIBFileName(), "probe.bmp");
}

TEST_F(PictureTest, APictureFoundOnlyInTheProgramFolderKeepsThatPath) {
  Put("only.bmp", MakeBmp8(2, 2, Pattern));
  DibImage image("only.bmp");
  EXPECT_EQ(image.GetDIBWidth(), 2);
  EXPECT_NE(std::string(image.GetDIBFileName()).find("only.bmp"), std::string::npos);
  EXPECT_NE(std::string(image.GetDIBFileName()), "only.bmp");
}

TEST_F(PictureTest, APictureInAProgramFolderOf300BytesIsFoundAndNamedInFull) {
  // 300 bytes is longer than MAX_PATH (260), so a fixed buffer of that size would cut the path.
  const std::string deep = folder_.DeepFolder(300);
  Put(deep + "/deep.bmp", MakeBmp8(2, 2, Pattern));
  SetProgramFolder(InFolder(deep).c_str());
  DibImage image("deep.bmp");
  EXPECT_EQ(image.GetDIBWidth(), 2);
  // Folder and name are joined with nothing between, so GetProgramFolder() has to end in a
  // separator.
  EXPECT_EQ(std::string(image.GetDIBFileName()), std::string(GetProgramFolder()) + "deep.bmp");
  const std::string missing = InFolder(deep) + "/missing.bmp";
  DibImage none(missing.c_str());
  EXPECT_EQ(Messages().at(0), "OpenDIB: オープン失敗 " + missing);
}

TEST_F(PictureTest, AMissingPictureShowsBothMessagesAndIsEmpty) {
  DibImage image("nothing.bmp");
  // valid() stays 1 after a failed load; the zero size is what shows that there is no picture.
  EXPECT_EQ(image.valid(), 1u);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"OpenDIB: オープン失敗 nothing.bmp", "OpenDIB: リード失敗"}));
  EXPECT_EQ(image.GetDIBWidth(), 0);
  EXPECT_EQ(image.GetDIBHeight(), 0);
  EXPECT_EQ(image.GetDIBInfo(), nullptr);
  EXPECT_EQ(image.GetDIBPixelAddress(0, 0), nullptr);
  EXPECT_EQ(image.GetDIBPixelColor(0, 0), 0u);
}

TEST_F(PictureTest, MalformedPicturesAreRefused) {
  std::vector<BYTE> good = MakeBmp8(4, 4, Pattern);
  // Copies the good file and overwrites bytes at an offset counted from the file's start: 14 skips
  // the file header, then 14 more is biBitCount and 32 more is biClrUsed, where {0x2C, 1} is 300.
  auto withField = [&](std::size_t offset, std::vector<BYTE> bytes) {
    std::vector<BYTE> out = good;
    std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
    return out;
  };
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  } cases[] = {
      {"16 bits", withField(14 + 14, {16, 0})},
      {"32 bits", withField(14 + 14, {32, 0})},
      {"300 colours", withField(14 + 32, {0x2C, 1, 0, 0})},
      {"truncated rows", std::vector<BYTE>(good.begin(), good.end() - 5)},
      {"truncated header", std::vector<BYTE>(good.begin(), good.begin() + 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case so that the comparison below sees this case's messages alone. Two
    // loads give one message, and unlike a missing file there is no failure to open.
    host_.calls.clear();
    Put("bad.bmp", c.bytes);
    EXPECT_EQ(LoadDibFile(InFolder("bad.bmp").c_str()), nullptr);
    DibImage image(InFolder("bad.bmp").c_str());
    EXPECT_EQ(image.GetDIBWidth(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"OpenDIB: リード失敗"});
  }
}

TEST_F(PictureTest, PixelAddressesRunFromTheLastStoredRow) {
  Put("pic.bmp", MakeBmp8(5, 3, Pattern));
  DibImage image(InFolder("pic.bmp").c_str());
  EXPECT_EQ(image.GetDIBStride(), 8);
  // Width 5 takes 8 bytes a row, and the top row of three is stored last, 16 bytes in.
  EXPECT_EQ(image.GetDIBPixelAddress(0, 0), image.GetDIBBits() + 2 * 8);
  EXPECT_EQ(image.GetDIBPixelAddress(5, 0), nullptr);
  EXPECT_EQ(image.GetDIBPixelAddress(0, 3), nullptr);
  EXPECT_EQ(image.GetDIBPixelAddress(-1, 0), nullptr);
  RGBQUAD entries[4];
  // Four entries are asked for from 254, but only 254 and 255 exist, so 2 are copied; entries[1]
  // is colour 255.
  EXPECT_EQ(image.GetDIBPaletteEntries(254, 4, entries), 2);
  EXPECT_EQ(entries[1].rgbRed, 255);
}

TEST_F(PictureTest, OnlyEightBitResourcesAreSheets) {
  PackedDibPtr dib(LoadDibResource(MAKEINTRESOURCE(9001)));
  ASSERT_TRUE(dib);
  EXPECT_EQ(+dib->biClrUsed, 256u);  // the table is completed
  EXPECT_EQ(DibPixels(dib.get())[0], 1);
  EXPECT_EQ(DibColours(dib.get())[3].rgbBlue, 255);
  EXPECT_TRUE(Messages().empty());

  EXPECT_EQ(LoadDibResource(MAKEINTRESOURCE(9002)), nullptr);
  EXPECT_EQ(Messages(), std::vector<std::string>{"FATAL ERROR: Unknown DIB format"});
  EXPECT_EQ(LoadDib(MAKEINTRESOURCE(9003), 0), nullptr);  // no such resource: no message
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(PictureTest, MapSizedSaveHasItsExactSizeAndReloadsTheSamePixels) {
  RGBQUAD colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i ^ 0x55), static_cast<BYTE>(255 - i), 0};
  DibImage image;
  ASSERT_EQ(image.CreateBlankDIB(nullptr, 2064, 1544, colours), 1);
  for (int y = 0; y < 1544; ++y) {
    for (int x = 0; x < 2064; ++x) *image.GetDIBPixelAddress(x, y) = static_cast<BYTE>(x * 31 + y * 17);
  }
  std::string path = InFolder("temp.bml");
  ASSERT_EQ(SaveBitmapFile(path.c_str(), image.GetDIBHandle(), colours), 1);
  // 14 + 40 bytes of headers, 1024 of colours and 2064 * 1544 = 3186816 of pixels. The width is a
  // multiple of 4, so rows have no padding and the memcmp below can take the pixels in one piece.
  EXPECT_EQ(folder_.Read("temp.bml").size(), 3187894u);
  PackedDibPtr back(LoadDibFile(path.c_str()));
  ASSERT_TRUE(back);
  EXPECT_EQ(std::memcmp(DibPixels(back.get()), image.GetDIBBits(), 2064u * 1544u), 0);
  EXPECT_EQ(std::memcmp(DibColours(back.get()), colours, sizeof colours), 0);
}

TEST_F(PictureTest, ASaveThatCannotBeWrittenFails) {
  DibImage image;
  RGBQUAD colours[256] = {};
  ASSERT_EQ(image.CreateBlankDIB(nullptr, 8, 8, colours), 1);
  EXPECT_EQ(SaveBitmapFile(InFolder("no/such/folder/x.bmp").c_str(), image.GetDIBHandle(), colours), 0);
  EXPECT_EQ(SaveBitmapFile(InFolder("x.bmp").c_str(), nullptr, colours), 0);
}

TEST_F(PictureTest, BlankPicturesAreZeroAndAskForMemoryWithinReason) {
  DibImage image;
  ASSERT_EQ(image.CreateBlankDIB(nullptr, 3, 2, nullptr), 1);
  EXPECT_EQ(*image.GetDIBPixelAddress(2, 1), 0);
  EXPECT_EQ(image.GetDIBFileName(), nullptr);
  RGBQUAD white;
  image.GetDIBPaletteEntries(255, 1, &white);  // the system palette's last static colour
  EXPECT_EQ(white.rgbRed, 255);
  EXPECT_EQ(image.CreateBlankDIB(nullptr, 0, 5, nullptr), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"malloc: メモリー確保失敗"});
  // A refused creation clears valid() even though this object held a good picture before.
  EXPECT_EQ(image.valid(), 0u);
}

TEST_F(PictureTest, ThePictureOwnPaletteKeepsTheSystemEndsExplicit) {
  DibImage image("probe.bmp");
  HPALETTE palette = image.CreateDIBPalette();
  ASSERT_TRUE(palette);
  PALETTEENTRY e[4];
  ASSERT_EQ(GetPaletteEntries(palette, 0, 4, e), 4u);
  // With PC_EXPLICIT an entry names a slot of the hardware palette instead of a colour, so its
  // red, green and blue are not compared.
  EXPECT_EQ(e[0].peFlags, PC_EXPLICIT);
  EXPECT_EQ(e[1].peRed, 255);
  EXPECT_EQ(e[1].peFlags, PC_NOCOLLAPSE);
  EXPECT_EQ(e[3].peRed, 0);  // the last entry of a short table stays black
  DeleteObject(palette);
}

TEST_F(PictureTest, AnOpenFileAndABitmapOfItGiveThePicture) {
  Put("pic.bmp", MakeBmp8(6, 4, Pattern));
  FileObject file = OpenFileObject(InFolder("pic.bmp").c_str(), FILEMODE_GAME_READ);
  PackedDibPtr dib(ReadDibFile(file));
  ASSERT_TRUE(dib);
  HBITMAP bitmap = DibToBitmap(dib.get(), nullptr, DIB_RGB_COLORS);
  ASSERT_TRUE(bitmap);
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 6);
  DeleteObject(bitmap);
  HPALETTE palette = CreatePaletteFromDib(dib.get());
  EXPECT_TRUE(palette);
  DeleteObject(palette);
}

// Seeded mutants of a good picture: each is read whole or refused, never more.
TEST(Dib, MutantsOfAPictureAreReadOrRefused) {
  const std::string good = AsString(MakeBmp8(13, 7, [](int x, int y) { return x * 7 + y; }));
  std::mt19937 random(71);
  int read = 0;
  for (int i = 0; i < 400; ++i) {
    const std::string m = hostile::Mutant(good, random);
    PackedDibPtr dib(LoadPackedDib(m.data(), m.size()));
    if (!dib) continue;
    ++read;
    EXPECT_GT(dib->biWidth, 0);
    EXPECT_NE(dib->biHeight, 0);
  }
  // Without this the loop would pass even if the loader refused everything.
  EXPECT_GT(read, 0);
}

}  // namespace
