/*
 * Checks the 8-bit copy routines by filling small pictures with values that tell where each pixel
 * came from, copying between them and reading the result. The tests cover clipping at both
 * pictures, colour keys, both row orders, masks, recolouring and the refusals that return 0.
 * DibImage pictures come from Image, raw header and pixel pairs from Block, and packed ones from
 * CreatePackedDib8. The last test does the same for a masked draw through device contexts.
 */
#include "graphics/blit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A blank image whose pixel (x, y) is fill(x, y).
template <typename Fill>
std::unique_ptr<DibImage> Image(int width, int height, Fill fill) {
  auto image = std::make_unique<DibImage>();
  // All black, because the tests compare indexes and not colours.
  RGBQUAD colours[256] = {};
  EXPECT_EQ(image->CreateBlankDIB(nullptr, width, height, colours), 1);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) *image->GetDIBPixelAddress(x, y) = static_cast<BYTE>(fill(x, y));
  }
  return image;
}

// Gives each pixel of a picture up to 16 wide its own value: (6, 2) is 1 + 6 + 32 = 39. In the
// sizes used here it stays between 1 and 120, so it meets neither the key 0 nor the 200 of Blank.
int Coded(int x, int y) { return 1 + x + 16 * y; }
int Blank(int, int) { return 200; }

// Collects the visible pixels row by row from the top and leaves out the row padding, so two
// snapshots differ only if a pixel does.
std::vector<BYTE> Pixels(const DibImage& image) {
  std::vector<BYTE> out;
  for (int y = 0; y < image.GetDIBHeight(); ++y) {
    for (int x = 0; x < image.GetDIBWidth(); ++x) out.push_back(*image.GetDIBPixelAddress(x, y));
  }
  return out;
}

TEST(QmDIBitBlt, ClipsToBothImages) {
  // In the case with negative offsets, -5 and -2 cut five columns and two rows off the 8 x 5
  // rectangle and move the source from (1, 0) to (6, 2). Three columns are left, but the source is
  // 8 wide and has only two from x = 6, so 2 x 3 pixels arrive.
  struct Case {
    const char* what;
    int dx, dy, w, h, sx, sy;
    int result;
    // Expected destination pixels: the source cell copied there, or 200.
    int firstX, firstY, firstSourceX, firstSourceY;  // one copied pixel and its source
    int copiedColumns, copiedRows;
  } cases[] = {
      {"inside", 2, 1, 3, 2, 1, 1, 1, 2, 1, 1, 1, 3, 2},
      {"negative offsets", -5, -2, 8, 5, 1, 0, 1, 0, 0, 6, 2, 2, 3},
      {"source at the edge", 0, 0, 8, 8, 6, 5, 1, 0, 0, 6, 5, 2, 3},
      {"destination edge", 9, 7, 8, 8, 0, 0, 1, 9, 7, 0, 0, 1, 1},
      {"source x at its width", 0, 0, 2, 2, 8, 0, 0, 0, 0, 0, 0, 0, 0},
      {"wholly outside", 10, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"negative source", 0, 0, 2, 2, -1, 0, 0, 0, 0, 0, 0, 0, 0},
      {"nothing left", -4, 0, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto source = Image(8, 8, Coded);
    auto target = Image(10, 8, Blank);
    EXPECT_EQ(QmDIBitBlt(target.get(), c.dx, c.dy, c.w, c.h, source.get(), c.sx, c.sy, 0), c.result);
    int copied = 0;
    for (int y = 0; y < 8; ++y) {
      // Coded gives neither 0 nor 200, so no source pixel is skipped as key and each copied one is
      // counted.
      for (int x = 0; x < 10; ++x) copied += *target->GetDIBPixelAddress(x, y) != 200;
    }
    EXPECT_EQ(copied, c.copiedColumns * c.copiedRows);
    if (c.result) {
      EXPECT_EQ(*target->GetDIBPixelAddress(c.firstX, c.firstY), Coded(c.firstSourceX, c.firstSourceY));
    }
  }
}

TEST(QmDIBitBlt, KeyedCopiesSkipTheKeyAndOpaqueOnesDoNot) {
  // Odd columns hold the key 0 and even ones 9, so one row shows both outcomes.
  auto source = Image(5, 3, [](int x, int) { return x % 2 ? 0 : 9; });
  auto keyed = Image(5, 3, Blank);
  auto opaque = Image(5, 3, Blank);
  EXPECT_EQ(QmDIBitBlt(keyed.get(), 0, 0, 5, 3, source.get(), 0, 0, 0), 1);
  EXPECT_EQ(DIBitBltOpaque(opaque.get(), 0, 0, 5, 3, source.get(), 0, 0), 1);
  EXPECT_EQ(*keyed->GetDIBPixelAddress(1, 2), 200);
  EXPECT_EQ(*keyed->GetDIBPixelAddress(2, 2), 9);
  EXPECT_EQ(*opaque->GetDIBPixelAddress(1, 2), 0);

  auto allKey = Image(4, 4, [](int, int) { return 255; });
  auto target = Image(6, 6, Coded);
  std::vector<BYTE> before = Pixels(*target);
  // The result is 1 although nothing was written: it tells that a rectangle was left after
  // clipping, not that a pixel changed.
  EXPECT_EQ(QmDIBitBlt(target.get(), 1, 1, 4, 4, allKey.get(), 0, 0, 255), 1);
  EXPECT_EQ(Pixels(*target), before);

  EXPECT_EQ(QmDIBitBlt(target.get(), 0, 0, 1, 1, nullptr, 0, 0, 0), 0);
  EXPECT_EQ(QmDIBitBlt(nullptr, 0, 0, 1, 1, allKey.get(), 0, 0, 0), 0);
  // An image that was never given a bitmap is refused like a null one.
  DibImage empty;
  EXPECT_EQ(QmDIBitBlt(target.get(), 0, 0, 4, 4, &empty, 0, 0, 0), 0);
}

// A packed block whose rows are stored top-down when topDown.
struct Block {
  Block(int width, int height, bool topDown, int (*fill)(int, int)) : header{} {
    header.biSize = 40;
    header.biWidth = width;
    header.biHeight = topDown ? -height : height;
    header.biPlanes = 1;
    header.biBitCount = 8;
    // Rows are padded to four bytes: a width of 6 takes 8.
    stride = (width + 3) & ~3;
    pixels.resize(static_cast<std::size_t>(stride * height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) At(x, y) = static_cast<BYTE>(fill(x, y));
    }
  }
  // Counts y from the top in both row orders, so the tests can use the same coordinates for
  // either. In a block of five rows, y = 3 is stored row 3 when top-down and row 1 when bottom-up.
  BYTE& At(int x, int y) {
    int height = std::abs(header.biHeight);
    int row = header.biHeight < 0 ? y : height - 1 - y;
    return pixels[static_cast<std::size_t>(row * stride + x)];
  }
  BITMAPINFOHEADER header;
  int stride;
  std::vector<BYTE> pixels;
};

TEST(BlitDib, CopiesUnmirroredIntoBothRowOrders) {
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown);
    Block source(6, 5, false, Coded);
    Block target(7, 6, topDown, Blank);
    EXPECT_EQ(BlitDib(&target.header, target.pixels.data(), 2, 1, 3, 2, source.pixels.data(), &source.header, 1, 3, 0, 0),
              1);
    EXPECT_EQ(target.At(2, 1), Coded(1, 3));
    // The corner opposite the first check. Together they show that neither direction was mirrored:
    // (2, 1) comes from (1, 3) and (4, 2) from (3, 4).
    EXPECT_EQ(target.At(4, 2), Coded(3, 4));
    // The row just below the two copied ones keeps its old value.
    EXPECT_EQ(target.At(2, 3), 200);
  }
}

TEST(BlitDib, ClipsKeysAndRefusesWhatItCannotCopy) {
  Block source(4, 4, false, [](int x, int y) { return x == y ? 0 : Coded(x, y); });
  Block target(5, 5, true, Blank);
  // Two columns fall off the left, so the source starts at x = 2, and only rows 3 and 4 of the
  // target are left for it. The zeros on the source's diagonal lie outside the part that arrives.
  EXPECT_EQ(BlitDib(&target.header, target.pixels.data(), -2, 3, 4, 4, source.pixels.data(), &source.header, 0, 0, 0, 1), 1);
  EXPECT_EQ(target.At(0, 3), Coded(2, 0));
  EXPECT_EQ(target.At(0, 4), Coded(2, 1));
  EXPECT_EQ(target.At(1, 4), Coded(3, 1));
  EXPECT_EQ(target.At(0, 2), 200);

  Block keyed(5, 5, false, Blank);
  BlitDib(&keyed.header, keyed.pixels.data(), 0, 0, 4, 4, source.pixels.data(), &source.header, 0, 0, 0, 1);
  // With 1 as the last argument, the zero on the source's diagonal leaves the target alone.
  EXPECT_EQ(keyed.At(1, 1), 200);
  EXPECT_EQ(keyed.At(1, 0), Coded(1, 0));

  // The refused calls below must leave the target as it is here: they start at its right edge, end
  // above it, start at the source's right edge, or bring another depth.
  std::vector<BYTE> before = target.pixels;
  EXPECT_EQ(BlitDib(&target.header, target.pixels.data(), 5, 0, 2, 2, source.pixels.data(), &source.header, 0, 0, 0, 0), 0);
  EXPECT_EQ(BlitDib(&target.header, target.pixels.data(), 0, -9, 2, 2, source.pixels.data(), &source.header, 0, 0, 0, 0), 0);
  EXPECT_EQ(BlitDib(&target.header, target.pixels.data(), 0, 0, 2, 2, source.pixels.data(), &source.header, 4, 0, 0, 0), 0);
  Block deep(4, 4, false, Blank);
  deep.header.biBitCount = 24;  // a picture of another depth is not copied at all
  EXPECT_EQ(BlitDib(&target.header, target.pixels.data(), 0, 0, 2, 2, deep.pixels.data(), &deep.header, 0, 0, 0, 0), 0);
  EXPECT_EQ(target.pixels, before);
}

// A whole block keyed into another, clipped; and a rectangle out of a block into plain rows.
TEST(BlitDib, AWholeBlockKeyedAndARectangleIntoABuffer) {
  PackedDibPtr target(CreatePackedDib8(5, 4, nullptr));
  PackedDibPtr sprite(CreatePackedDib8(3, 2, nullptr));
  auto at = [](PackedDib* dib, int x, int y) -> BYTE& {
    return DibPixels(dib)[(dib->biHeight - 1 - y) * ((dib->biWidth + 3) & ~3) + x];
  };
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) at(target.get(), x, y) = 200;
  }
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) at(sprite.get(), x, y) = static_cast<BYTE>(x == 1 ? 0 : Coded(x, y));
  }
  EXPECT_EQ(BlitDibKeyed(target.get(), 3, 3, sprite.get(), 0), 1) << "clipped to the destination";
  // From (3, 3) only two columns and one row fit into the 5 x 4 target. Sprite pixel (0, 0) lands,
  // and the key beside it does not.
  EXPECT_EQ(at(target.get(), 3, 3), Coded(0, 0));
  EXPECT_EQ(at(target.get(), 4, 3), 200) << "the key is skipped";
  EXPECT_EQ(at(target.get(), 2, 3), 200);
  EXPECT_EQ(BlitDibKeyed(target.get(), 5, 0, sprite.get(), 0), 0);

  // Room for exactly 3 x 2 bytes: the buffer's rows have no padding and run from the top, so the
  // sprite's pixel comes fifth.
  BYTE rows[6];
  std::memset(rows, 0xEE, sizeof rows);
  ASSERT_EQ(CopyDibRectToBuffer(target.get(), 2, 2, 3, 2, rows), 1);
  EXPECT_EQ(std::vector<BYTE>(rows, rows + 6), (std::vector<BYTE>{200, 200, 200, 200, static_cast<BYTE>(Coded(0, 0)), 200}));
  // Columns 3 to 5 would pass the width of 5. Unlike the copies between pictures, this one refuses
  // and does not clip.
  EXPECT_EQ(CopyDibRectToBuffer(target.get(), 3, 0, 3, 1, rows), 0) << "beyond the picture";
  EXPECT_EQ(CopyDibRectToBuffer(target.get(), 0, -1, 1, 1, rows), 0);
}

TEST(BlitDib, InvertByMaskTouchesOnlyMaskedPixels) {
  Block mask(3, 3, false, [](int x, int) { return x == 1 ? 7 : 0; });
  Block target(3, 3, false, [](int, int) { return 0x0F; });
  EXPECT_EQ(InvertDibByMask(&target.header, target.pixels.data(), 0, 0, 3, 3, mask.pixels.data(), &mask.header, 0, 0, 0), 1);
  // Where the mask is not the key 0, all bits are flipped: 0x0F becomes 0xF0.
  EXPECT_EQ(target.At(1, 2), 0xF0);
  EXPECT_EQ(target.At(0, 2), 0x0F);
}

TEST(BlitDib, SheetCellCopiesRecolourAndMaskedCopiesFill) {
  PackedDibPtr sheet(CreatePackedDib8(4, 4, nullptr));
  PackedDibPtr mask(CreatePackedDib8(4, 4, nullptr));
  PackedDibPtr target(CreatePackedDib8(4, 4, nullptr));
  // All three pictures have the same size and are copied from corner to corner, so byte i of the
  // source goes to byte i of the target and the storage order does not matter.
  for (int i = 0; i < 16; ++i) {
    DibPixels(sheet.get())[i] = static_cast<BYTE>(i % 3);  // stride 4: x = i % 4
    DibPixels(mask.get())[i] = static_cast<BYTE>(i % 4 < 2 ? 255 : 0);
    DibPixels(target.get())[i] = 100;
  }
  EXPECT_EQ(BlitSheetCellKeyed(target.get(), 0, 0, 4, 4, sheet.get(), 0, 0, 1, 50, 0), 1);
  EXPECT_EQ(DibPixels(target.get())[0], 100);  // key
  EXPECT_EQ(DibPixels(target.get())[1], 50);   // from -> to
  EXPECT_EQ(DibPixels(target.get())[2], 2);
  // Where the mask holds 255 the sheet's pixel is copied, and elsewhere 9 is written. Byte 1 gets
  // the sheet's 1 in place of the 50 from before, and byte 2 gets the fill.
  EXPECT_EQ(CopyThroughHexMask(target.get(), 0, 0, 4, 4, sheet.get(), 0, 0, mask.get(), 0, 0, 255, 9), 1);
  EXPECT_EQ(DibPixels(target.get())[1], 1);
  EXPECT_EQ(DibPixels(target.get())[2], 9);
  // From (1, 1) only 3 x 3 of the 9 x 9 pixels fit.
  EXPECT_EQ(CopyDibRectOpaque(target.get(), 1, 1, 9, 9, sheet.get(), 0, 0), 1);  // clipped, not overrun
}

TEST(DrawBitmapMasked, BlackLeavesTheTargetAndColoursShow) {
  HDC screen = GetDC(nullptr);
  HDC target = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateBitmap(4, 4, 1, 32, nullptr);
  SelectObject(target, canvas);
  RECT all{0, 0, 4, 4};
  HBRUSH grey = CreateSolidBrush(RGB(90, 90, 90));
  FillRect(target, &all, grey);
  HBITMAP picture = CreateBitmap(4, 4, 1, 32, nullptr);
  HDC pictureDc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(pictureDc, picture);
  SetPixel(pictureDc, 1, 1, RGB(200, 10, 10));
  // A bitmap can be selected into one device context at a time, so the picture is released here
  // before it is drawn from.
  SelectObject(pictureDc, old);
  DeleteDC(pictureDc);
  DrawBitmapMasked(target, 0, 0, picture, 0, 0, 4, 4);
  EXPECT_EQ(GetPixel(target, 0, 0), RGB(90, 90, 90));
  EXPECT_EQ(GetPixel(target, 1, 1), RGB(200, 10, 10));
  // The canvas is still selected into this context, so the context has to go before the bitmap can
  // be deleted.
  DeleteDC(target);
  DeleteObject(canvas);
  DeleteObject(picture);
  DeleteObject(grey);
  ReleaseDC(nullptr, screen);
}

}  // namespace
