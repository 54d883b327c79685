// Pictures: the 8-bit DibImage (a DIB section loaded by name from a bitmap resource or a BMP
// file, or made blank) and packed DIBs (one block: a 40-byte header, the colour table, the rows
// bottom-up), with the readers and writers of BMP files. Every reader goes through the platform's
// one BMP validator; a malformed, truncated or unsupported image gives nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/file_object.h"
#include "win/gdi.h"

// A packed DIB is referred to by the address of its header; FreeDib releases the block.
using PackedDib = BITMAPINFOHEADER;
void FreeDib(PackedDib* dib);
struct PackedDibDeleter {
  void operator()(PackedDib* dib) const { FreeDib(dib); }
};
using PackedDibPtr = std::unique_ptr<PackedDib, PackedDibDeleter>;

// The header rules: colour count (biClrUsed, else 2, 16 or 256 by depth, 0 above 8 bits), the
// colour table's bytes, and a copy of the header (0 for a null block).
DWORD GetDibNumColors(const BITMAPINFOHEADER* header);
DWORD GetDibPaletteSize(const BITMAPINFOHEADER* header);
int GetDibHeaderInfo(const PackedDib* dib, BITMAPINFOHEADER* out);
// Bytes of one stored row of a header's picture.
std::size_t DibRowBytes(const BITMAPINFOHEADER* header);
// The colour table and the pixels of a block (after 12 bytes of masks for bit fields).
RGBQUAD* DibColours(PackedDib* dib);
const RGBQUAD* DibColours(const PackedDib* dib);
BYTE* DibPixels(PackedDib* dib);
const BYTE* DibPixels(const PackedDib* dib);
// A new 8-bit bottom-up block of width x height with a 256-entry colour table (zeroed when
// colours is null) and all pixels 0; null for a size of 0 or beyond 32767.
PackedDib* CreatePackedDib8(int width, int height, const RGBQUAD* colours);

// Readers. Each returns a new block or null. name may be a resource number (MAKEINTRESOURCE).
PackedDib* LoadDib(LPCSTR name, int fromFile);
// An 8-bit bitmap resource with a 40-byte header, with its colour table completed to 256
// entries; any other resource shows "Unknown DIB format" and gives null.
PackedDib* LoadDibResource(LPCSTR name);
PackedDib* LoadDibFile(LPCSTR path);
// A BMP image in memory, with or without its 14-byte file header.
PackedDib* LoadPackedDib(const void* image, std::size_t size);
// The same from an open file, from its position to its end.
PackedDib* ReadDibFile(FileObject& file);
// Reads length bytes in pieces of at most 32,768; length, or 0 when any piece comes short.
std::uint32_t ReadHuge(FileObject& file, void* buffer, std::uint32_t length);

// A device bitmap of the block's picture made on the screen, with the palette selected and
// realised first when it is not null.
HBITMAP DibToBitmap(const PackedDib* dib, HPALETTE palette, UINT usage);
// A logical palette of count colours (at most 256), flags 0.
HPALETTE CreatePaletteFromColours(const RGBQUAD* colours, int count);
// A logical palette of the block's colour table (a 24-bit picture gets a colour cube).
HPALETTE CreatePaletteFromDib(const PackedDib* dib);
// An 8-bit bottom-up block of the bitmap's pixels as indices of the 256 colours, which become its
// colour table; null when the pixels could not be had.
PackedDib* BitmapToDib8(HBITMAP bitmap, const RGBQUAD* colours);
// A zeroed block for the header (40 bytes, its colour count and image size as they stand); null
// when the memory cannot be had. FreeDib releases it.
PackedDib* AllocPackedDib(const BITMAPINFOHEADER& header);
// Writes bitmap as an 8-bit BMP whose colour table is the 256 colours, replacing path only when
// the whole file was written. 1 on success, 0 when the pixels could not be had or a write failed
// (path is then as it was).
int SaveBitmapFile(LPCSTR path, HBITMAP bitmap, const RGBQUAD* colours);
// The 14-byte file header and the block; 1 when every byte was written.
int WriteBmpFile(FileObject& file, const PackedDib* dib);
// The bytes of a BMP file of the block: file header, header, colour table, rows.
std::vector<BYTE> BmpFileBytes(const PackedDib* dib);
// Kept after every sheet and picture load; it changes nothing.
inline void RemapDIBPalette(PackedDib*) {}

// One 8-bit picture with a DIB section on its pixels. Made by new and deleted by its one owner.
class DibImage {
 public:
  DibImage();
  // Loads the named bitmap (a resource of the program first, then a file, then the file in the
  // program folder); the valid flag is 1 whatever came of it.
  explicit DibImage(LPCSTR name);
  virtual ~DibImage();
  DibImage(const DibImage&) = delete;
  DibImage& operator=(const DibImage&) = delete;

  virtual BITMAPINFO* GetDIBInfo() const;
  virtual BYTE* GetDIBBits() const;
  virtual HPALETTE CreateDIBPalette() const;
  virtual HBITMAP GetDIBHandle() const;
  // Pixel (x, y), y counted from the top; null outside the picture.
  virtual BYTE* GetDIBPixelAddress(int x, int y) const;
  // The colour of pixel (x, y) as 0x02bbggrr; 0 outside the picture.
  virtual COLORREF GetDIBPixelColor(int x, int y) const;
  virtual int GetDIBPaletteEntries(int first, int count, RGBQUAD* out) const;
  virtual int GetDIBWidth() const;
  virtual int GetDIBHeight() const;
  virtual int GetDIBStride() const;
  virtual const char* GetDIBFileName() const;

  // A blank 8-bit bottom-up picture; colours is 256 entries, or null for the display's system
  // palette. 1 when the DIB section was made (also the valid flag).
  int CreateBlankDIB(HWND window, int width, int height, const RGBQUAD* colours);
  // Loads the named bitmap into this empty image; failures show "オープン失敗 %s" or "リード失敗".
  void OpenDIB(LPCSTR name);
  // Fills every pixel with one index.
  void FillDIB(BYTE index);

  DWORD valid() const { return valid_; }

 private:
  void Release();
  // Takes header, colour table and pixels of a packed block.
  bool Adopt(const PackedDib* dib);

  DWORD valid_ = 0;
  std::vector<BYTE> info_;  // header and colour table
  BYTE* pixels_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  std::string name_;
  bool named_ = false;
};
