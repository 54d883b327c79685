// Rectangle copies of 8-bit pixels: between two DibImages (QmDIBitBlt, DIBitBltOpaque), between
// two packed DIBs (BlitDib and its relatives) and from a bitmap onto a DC. A keyed copy leaves
// the destination wherever the source pixel is the key. Every copy is clipped to both pictures:
// nothing is read or written outside either.
#pragma once

#include "graphics/dib.h"

inline constexpr BYTE TRANSPARENT_INDEX_ZERO = 0;
inline constexpr BYTE TRANSPARENT_INDEX_WHITE = 255;

// 1 when something was copied.
int QmDIBitBlt(DibImage* destination, int dx, int dy, int width, int height, const DibImage* source, int sx, int sy,
               BYTE key);
int DIBitBltOpaque(DibImage* destination, int dx, int dy, int width, int height, const DibImage* source, int sx,
                   int sy);

// Packed DIBs of 8 bits. The destination may be top-down (negative height); the source is
// bottom-up. keyed 1 skips key pixels, anything else copies opaque.
int BlitDib(BITMAPINFOHEADER* destination, BYTE* destinationPixels, int dx, int dy, int width, int height,
            const BYTE* sourcePixels, const BITMAPINFOHEADER* source, int sx, int sy, BYTE key, int keyed);
// Inverts every destination pixel whose mask pixel is not the key; clipped as BlitDib.
int InvertDibByMask(BITMAPINFOHEADER* destination, BYTE* destinationPixels, int dx, int dy, int width, int height,
                    const BYTE* maskPixels, const BITMAPINFOHEADER* mask, int mx, int my, BYTE key);
// The whole source block keyed at (x, y) of the destination block, clipped to it; 1 when
// something was copied.
int BlitDibKeyed(PackedDib* destination, int x, int y, const PackedDib* source, BYTE key);
// The rectangle (sx, sy, width, height) of an 8-bit block, y counted from the top, into out: height
// rows of width bytes, the top row first. 0, with nothing written, unless the rectangle lies
// inside the picture.
int CopyDibRectToBuffer(const PackedDib* source, int sx, int sy, int width, int height, BYTE* out);
// Opaque copy between two bottom-up blocks.
int CopyDibRectOpaque(PackedDib* destination, int dx, int dy, int width, int height, const PackedDib* source, int sx,
                      int sy);
// Where the mask pixel is maskValue the source pixel is written, elsewhere fill.
int CopyThroughHexMask(PackedDib* destination, int dx, int dy, int width, int height, const PackedDib* source, int sx,
                       int sy, const PackedDib* mask, int mx, int my, BYTE maskValue, BYTE fill);
// Key pixels are skipped, from pixels are written as to, the rest as they are.
int BlitSheetCellKeyed(PackedDib* destination, int dx, int dy, int width, int height, const PackedDib* sheet, int sx,
                       int sy, BYTE from, BYTE to, BYTE key);

// Onto a DC through a memory DC in which GamePalette is realised: opaque, transparent where the
// bitmap is black, and the whole bitmap with background and text colours (a monochrome one takes
// them).
void DrawBitmap(HDC dc, int x, int y, HBITMAP bitmap, int sx, int sy, int width, int height);
void DrawBitmapMasked(HDC dc, int x, int y, HBITMAP bitmap, int sx, int sy, int width, int height);
void DrawBitmapColored(HDC dc, int x, int y, HBITMAP bitmap, COLORREF background, COLORREF text);
