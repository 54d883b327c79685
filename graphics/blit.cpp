/*
 * Copies rectangles of 8-bit pixels between pictures in memory, and draws device bitmaps onto DCs
 * through memory DCs. The memory copies first cut the rectangle down with ClipToBoth or test it
 * against the picture, then find the address of its top row and walk downwards with a signed step,
 * which lets bottom-up and top-down pictures share the same loops. Copies with a special rule for
 * each pixel pass a lambda to EachClippedRow. The DC functions leave clipping to GDI and restore
 * the colours they change on the target.
 */
#include "graphics/blit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics/palette.h"

namespace {

// Rows of pixels: width bytes each, both addresses moved by their own step after a row.
void CopyRows(BYTE* to, std::ptrdiff_t toStep, const BYTE* from, std::ptrdiff_t fromStep, int width, int height) {
  // The steps are signed: a bottom-up picture is walked from its top row with a negative step.
  for (int row = 0; row < height; ++row, to += toStep, from += fromStep) std::memcpy(to, from, static_cast<std::size_t>(width));
}

void CopyRowsKeyed(BYTE* to, std::ptrdiff_t toStep, const BYTE* from, std::ptrdiff_t fromStep, int width, int height,
                   BYTE key) {
  for (int row = 0; row < height; ++row, to += toStep, from += fromStep) {
    // The key is compared with the source index only. A destination pixel that happens to hold the
    // key value has no effect.
    for (int i = 0; i < width; ++i) to[i] = from[i] == key ? to[i] : from[i];
  }
}

// One size shared by two corners: (dx, dy) in the destination and (sx, sy) in the source. Moving
// one corner must move the other equally, or the pixels would shift.
struct Clip {
  int dx, dy, sx, sy, w, h;
};

// The rectangle limited to both pictures (destination dw x dh, source sw x sh); false when
// nothing is left.
bool ClipToBoth(Clip& c, int dw, int dh, int sw, int sh) {
  // Columns missing on the source's left are cut from both sides. With dx -5, sx -3 and w 20 this
  // gives dx -2, sx 0 and w 17.
  if (c.sx < 0) {
    c.dx -= c.sx;
    c.w += c.sx;
    c.sx = 0;
  }
  if (c.sy < 0) {
    c.dy -= c.sy;
    c.h += c.sy;
    c.sy = 0;
  }
  // Runs after the source step, which may have moved dx. The example goes on to sx 2, dx 0 and w
  // 15. Corners only grow here, so a source corner already put right stays inside.
  if (c.dx < 0) {
    c.sx -= c.dx;
    c.w += c.dx;
    c.dx = 0;
  }
  if (c.dy < 0) {
    c.sy -= c.dy;
    c.h += c.dy;
    c.dy = 0;
  }
  // The far edges: the size may not exceed what remains in either picture. With dx 90 in a width
  // of 100 and sx 0 in a width of 64, a w of 20 becomes 10.
  c.w = std::min({c.w, dw - c.dx, sw - c.sx});
  c.h = std::min({c.h, dh - c.dy, sh - c.sy});
  // The size can be zero or negative by now when the rectangle lies wholly outside, so callers
  // must stop on false before using an address.
  return c.w >= 1 && c.h >= 1;
}

// Rows are padded to 4 bytes: width 5 takes 8, width 8 stays 8.
int Stride8(int width) { return (width + 3) / 4 * 4; }

// The height may be negative, meaning top-down, but not zero.
bool Is8Bit(const BITMAPINFOHEADER* h) { return h && h->biBitCount == 8 && h->biWidth > 0 && h->biHeight != 0; }

// Address of pixel (x, y), y from the top, of a block's pixels (bottom-up unless the height is
// negative).
BYTE* PixelAt(const BITMAPINFOHEADER* h, const BYTE* pixels, int x, int y) {
  int height = std::abs(h->biHeight);
  // In a bottom-up picture 10 rows high, y 0 is stored row 9 and y 9 is stored row 0. A top-down
  // picture uses y directly.
  int row = h->biHeight < 0 ? y : height - 1 - y;
  return const_cast<BYTE*>(pixels) + static_cast<std::ptrdiff_t>(row) * Stride8(h->biWidth) + x;
}
// The step from one row to the one below it.
std::ptrdiff_t RowDown(const BITMAPINFOHEADER* h) { return h->biHeight < 0 ? Stride8(h->biWidth) : -Stride8(h->biWidth); }

// The common body of the DibImage copies; a null key means opaque.
int ImageCopy(DibImage* d, int dx, int dy, int width, int height, const DibImage* s, int sx, int sy, const BYTE* key) {
  int dw = d->GetDIBWidth(), dh = d->GetDIBHeight(), sw = s->GetDIBWidth(), sh = s->GetDIBHeight();
  // A source corner outside the source is refused outright, whereas a negative destination corner
  // passes on to be clipped.
  if (dx >= dw || dy >= dh || sx < 0 || sy < 0 || sx >= sw || sy >= sh) return 0;
  Clip c{dx, dy, sx, sy, width, height};
  if (!ClipToBoth(c, dw, dh, sw, sh)) return 0;
  BYTE* to = d->GetDIBPixelAddress(c.dx, c.dy);
  const BYTE* from = s->GetDIBPixelAddress(c.sx, c.sy);
  if (!to || !from) return 0;
  if (key) {
    // DibImage stores its bottom row first, so the next row down lies one stride lower in memory.
    CopyRowsKeyed(to, -d->GetDIBStride(), from, -s->GetDIBStride(), c.w, c.h, *key);
  } else {
    CopyRows(to, -d->GetDIBStride(), from, -s->GetDIBStride(), c.w, c.h);
  }
  return 1;
}

// The clipped rectangle of a copy between two 8-bit blocks.
bool ClipBlocks(Clip& c, const BITMAPINFOHEADER* d, const BITMAPINFOHEADER* s) {
  // The depth test comes first, as the address arithmetic that follows counts one byte per pixel.
  if (!Is8Bit(d) || !Is8Bit(s)) return false;
  return ClipToBoth(c, d->biWidth, std::abs(d->biHeight), s->biWidth, std::abs(s->biHeight));
}

// Clips the rectangle and calls perRow(to, from, width, row, clip) from the top row down. The clip
// handed over is the one after clipping, so a callback can line up a third picture with it. Gives
// 0 without a call when nothing is left.
template <typename PerRow>
int EachClippedRow(BITMAPINFOHEADER* d, BYTE* dPixels, const BITMAPINFOHEADER* s, const BYTE* sPixels, Clip c,
                   PerRow perRow) {
  if (!dPixels || !sPixels || !ClipBlocks(c, d, s)) return 0;
  BYTE* to = PixelAt(d, dPixels, c.dx, c.dy);
  const BYTE* from = PixelAt(s, sPixels, c.sx, c.sy);
  for (int row = 0; row < c.h; ++row, to += RowDown(d), from += RowDown(s)) perRow(to, from, c.w, row, c);
  return 1;
}

// The caller deletes the DC. The game palette is selected in it so that palette colours agree
// during the transfer.
HDC PaletteMemoryDc(HDC dc) {
  HDC memory = CreateCompatibleDC(dc);
  if (memory) SelectGamePalette(memory);
  return memory;
}

}  // namespace

int QmDIBitBlt(DibImage* destination, int dx, int dy, int width, int height, const DibImage* source, int sx, int sy,
               BYTE key) {
  // A missing picture is reported on stderr and copies nothing; DIBitBltOpaque refuses the same
  // case silently.
  if (!source) {
    std::fputs("pSrcBuffer NULL in QmDIBitBlt\n", stderr);
    return 0;
  }
  if (!destination) {
    std::fputs("pDstBuffer NULL in QmDIBitBlt\n", stderr);
    return 0;
  }
  return ImageCopy(destination, dx, dy, width, height, source, sx, sy, &key);
}

int DIBitBltOpaque(DibImage* destination, int dx, int dy, int width, int height, const DibImage* source, int sx,
                   int sy) {
  if (!source || !destination) return 0;
  return ImageCopy(destination, dx, dy, width, height, source, sx, sy, nullptr);
}

int BlitDib(BITMAPINFOHEADER* destination, BYTE* destinationPixels, int dx, int dy, int width, int height,
            const BYTE* sourcePixels, const BITMAPINFOHEADER* source, int sx, int sy, BYTE key, int keyed) {
  Clip c{dx, dy, sx, sy, width, height};
  if (!destinationPixels || !sourcePixels || !ClipBlocks(c, destination, source)) return 0;
  BYTE* to = PixelAt(destination, destinationPixels, c.dx, c.dy);
  const BYTE* from = PixelAt(source, sourcePixels, c.sx, c.sy);
  if (keyed == 1) {
    CopyRowsKeyed(to, RowDown(destination), from, RowDown(source), c.w, c.h, key);
  } else {
    CopyRows(to, RowDown(destination), from, RowDown(source), c.w, c.h);
  }
  return 1;
}

int InvertDibByMask(BITMAPINFOHEADER* destination, BYTE* destinationPixels, int dx, int dy, int width, int height,
                    const BYTE* maskPixels, const BITMAPINFOHEADER* mask, int mx, int my, BYTE key) {
  return EachClippedRow(destination, destinationPixels, mask, maskPixels, Clip{dx, dy, mx, my, width, height},
                        [key](BYTE* to, const BYTE* from, int w, int, const Clip&) {
                          for (int i = 0; i < w; ++i) {
                            // Complements the index, not the colour: 0x0F becomes 0xF0. Inverting
                            // again with the same mask restores the pixel.
                            if (from[i] != key) to[i] = static_cast<BYTE>(~to[i]);
                          }
                        });
}

int BlitDibKeyed(PackedDib* destination, int x, int y, const PackedDib* source, BYTE key) {
  if (!destination || !source) return 0;
  // Asks for the full source size and lets BlitDib cut off whatever falls outside the destination.
  return BlitDib(destination, DibPixels(destination), x, y, source->biWidth, std::abs(source->biHeight),
                 DibPixels(source), source, 0, 0, key, 1);
}

int CopyDibRectToBuffer(const PackedDib* source, int sx, int sy, int width, int height, BYTE* out) {
  if (!source || !out || source->biBitCount != 8 || width <= 0 || height <= 0 || sx < 0 || sy < 0) return 0;
  const int sourceHeight = std::abs(source->biHeight);
  // Compared by subtraction, because sx + width could overflow. In a width of 100, a rectangle 30
  // wide is accepted up to sx 70.
  if (sx > source->biWidth - width || sy > sourceHeight - height) return 0;
  const BYTE* from = PixelAt(source, DibPixels(source), sx, sy);
  for (int row = 0; row < height; ++row) {
    // Rows are packed in out without padding, width bytes apart, unlike the 4-byte rows of the
    // source.
    std::memcpy(out + static_cast<std::size_t>(row) * width, from, static_cast<std::size_t>(width));
    from += RowDown(source);
  }
  return 1;
}

int CopyDibRectOpaque(PackedDib* destination, int dx, int dy, int width, int height, const PackedDib* source, int sx,
                      int sy) {
  if (!destination || !source) return 0;
  // The result of BlitDib is not passed on: 1 means that both blocks were given, even when
  // clipping left nothing to copy.
  BlitDib(destination, DibPixels(destination), dx, dy, width, height, DibPixels(source), source, sx, sy, 0, 0);
  return 1;
}

int CopyThroughHexMask(PackedDib* destination, int dx, int dy, int width, int height, const PackedDib* source, int sx,
                       int sy, const PackedDib* mask, int mx, int my, BYTE maskValue, BYTE fill) {
  if (!destination || !source || !mask) return 0;
  // The mask limits the rectangle first, in destination terms, then the source does.
  Clip m{dx, dy, mx, my, width, height};
  // A rectangle that misses the mask or the destination is no error; nothing is written and the
  // answer is still 1.
  if (!ClipBlocks(m, destination, mask)) return 1;
  // The source corner follows whatever the mask's clip moved. With dx -2, m.dx is 0 and the source
  // starts at sx + 2.
  Clip c{m.dx, m.dy, sx + (m.dx - dx), sy + (m.dy - dy), m.w, m.h};
  int mxAt = m.sx, myAt = m.sy;
  EachClippedRow(destination, DibPixels(destination), source, DibPixels(source), c,
                 [&](BYTE* to, const BYTE* from, int w, int row, const Clip& done) {
                   // The source's own clip may have moved the corner again. If it cut one more
                   // column on the left, done.dx - m.dx is 1 and the mask is read one column
                   // further on, keeping the three pictures aligned.
                   const BYTE* maskRow = PixelAt(mask, DibPixels(mask), mxAt + (done.dx - m.dx), myAt + (done.dy - m.dy) + row);
                   for (int i = 0; i < w; ++i) to[i] = maskRow[i] == maskValue ? from[i] : fill;
                 });
  return 1;
}

int BlitSheetCellKeyed(PackedDib* destination, int dx, int dy, int width, int height, const PackedDib* sheet, int sx,
                       int sy, BYTE from, BYTE to, BYTE key) {
  if (!destination || !sheet) return 0;
  EachClippedRow(destination, DibPixels(destination), sheet, DibPixels(sheet), Clip{dx, dy, sx, sy, width, height},
                 [&](BYTE* out, const BYTE* in, int w, int, const Clip&) {
                   for (int i = 0; i < w; ++i) {
                     // The key is tested before the replacement, so if from equals the key those
                     // pixels are skipped and not recoloured.
                     if (in[i] == key) continue;
                     out[i] = in[i] == from ? to : in[i];
                   }
                 });
  return 1;
}

void DrawBitmap(HDC dc, int x, int y, HBITMAP bitmap, int sx, int sy, int width, int height) {
  if (!dc || !bitmap) return;
  HDC memory = PaletteMemoryDc(dc);
  if (!memory) return;
  // The old bitmap is kept so that the caller's bitmap can be released from the DC before the DC
  // goes.
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(dc, x, y, width, height, memory, sx, sy, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

void DrawBitmapMasked(HDC dc, int x, int y, HBITMAP bitmap, int sx, int sy, int width, int height) {
  if (!dc || !bitmap || width <= 0 || height <= 0) return;
  // A monochrome mask of the drawn size. It starts at its own (0, 0), while the image is read from
  // (sx, sy).
  HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
  HDC image = PaletteMemoryDc(dc);
  HDC maskDc = PaletteMemoryDc(dc);
  if (mask && image && maskDc) {
    HGDIOBJ oldImage = SelectObject(image, bitmap);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    // Mask pixels are 1 where the bitmap is black.
    SetBkColor(image, RGB(0, 0, 0));
    // Copying colour to monochrome sets a bit to 1 where the pixel equals the source DC's
    // background colour, and to 0 elsewhere.
    BitBlt(maskDc, 0, 0, width, height, image, sx, sy, SRCCOPY);
    // These colours expand the mask on its way back to dc: 0 bits become black and 1 bits white,
    // as the AND step needs.
    COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    // XOR, AND, XOR. Where the image is black, XOR with 0 leaves the destination, AND with white
    // keeps it, and the last XOR leaves it again. Elsewhere AND with black clears the pixel and
    // the last XOR writes the image. The three steps must use the same rectangle and keep this
    // order.
    BitBlt(dc, x, y, width, height, image, sx, sy, SRCINVERT);
    BitBlt(dc, x, y, width, height, maskDc, 0, 0, SRCAND);
    BitBlt(dc, x, y, width, height, image, sx, sy, SRCINVERT);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    SelectObject(image, oldImage);
    SelectObject(maskDc, oldMask);
  }
  // Reached on failure too, so each object is tested by itself, and the DCs go before the mask.
  if (image) DeleteDC(image);
  if (maskDc) DeleteDC(maskDc);
  if (mask) DeleteObject(mask);
}

void DrawBitmapColored(HDC dc, int x, int y, HBITMAP bitmap, COLORREF background, COLORREF text) {
  // A handle with all bits set is refused just like null.
  if (!dc || !bitmap || bitmap == reinterpret_cast<HBITMAP>(~std::uintptr_t{0})) return;
  BITMAP info{};
  if (!GetObject(bitmap, sizeof info, &info)) return;
  // Set on the target before drawing: when a monochrome bitmap is copied to a colour DC, its 1
  // bits take the background colour and its 0 bits the text colour.
  COLORREF oldBack = SetBkColor(dc, background);
  COLORREF oldText = SetTextColor(dc, text);
  DrawBitmap(dc, x, y, bitmap, 0, 0, info.bmWidth, info.bmHeight);
  SetBkColor(dc, oldBack);
  SetTextColor(dc, oldText);
}
