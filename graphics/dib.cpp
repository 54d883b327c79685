/*
 * Reads, builds, converts and writes packed DIBs, which are single heap blocks holding a header, a
 * colour table and pixel rows, and implements DibImage, an 8-bit picture kept in a DIB section.
 * Resources and files pass through platform::ParseBmp and PackParsed, which brings them to one
 * bottom-up layout that the later code relies on. Blocks are released with FreeDib. Saving goes
 * the other way: a bitmap becomes an 8-bit block with a given colour table, then the bytes of a
 * BMP file. DibImage copies what it needs from a block through Adopt and owns only its section.
 */
#include "graphics/dib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/file_io.h"
#include "model/host.h"
#include "support/program_folder.h"
#include "win/bmp.h"
#include "win/kernel.h"
#include "win/resource.h"

namespace {

constexpr std::uint32_t kMbIconStop = 0x10;
// Larger files are no picture of the game.
constexpr std::size_t kMaxPictureFile = 64u << 20;

// Everything is sized from the header, so its width, depth, height and colour count must be set
// before this is called.
std::size_t BlockSize(const BITMAPINFOHEADER& h) {
  return sizeof(BITMAPINFOHEADER) + GetDibPaletteSize(&h) + DibRowBytes(&h) * static_cast<std::size_t>(std::abs(h.biHeight));
}

// The block starts zeroed, so colour entries that are not filled in are black. FreeDib must
// release it, as the memory comes from calloc.
PackedDib* AllocBlock(std::size_t size) { return static_cast<PackedDib*>(std::calloc(1, size)); }

// A parsed BMP image as a block: a 40-byte bottom-up header, 4-byte colour entries, the rows.
PackedDib* PackParsed(const BYTE* data, const platform::BmpLayout& layout) {
  BITMAPINFOHEADER h = layout.header;
  // The header is rewritten to describe the block and not the input: the colour count is explicit
  // and the height is positive, even when the input was top-down.
  h.biSize = 40;
  h.biHeight = layout.height;
  h.biClrUsed = layout.colourCount;
  h.biSizeImage = static_cast<DWORD>(layout.stride * static_cast<std::size_t>(layout.height));
  PackedDib* dib = AllocBlock(BlockSize(h));
  if (!dib) return nullptr;
  *dib = h;
  std::vector<RGBQUAD> colours = platform::BmpColours(data, layout);
  std::copy(colours.begin(), colours.end(), DibColours(dib));
  BYTE* to = DibPixels(dib);
  for (int row = 0; row < layout.height; ++row) {
    // Top-down input is turned over: with 10 rows, block row 0, the bottom one, comes from input
    // row 9.
    int from = layout.topDown ? layout.height - 1 - row : row;
    std::memcpy(to + layout.stride * static_cast<std::size_t>(row),
                data + layout.pixelOffset + layout.stride * static_cast<std::size_t>(from), layout.stride);
  }
  return dib;
}

bool ReadWholeFile(LPCSTR path, std::vector<BYTE>& out) {
  FileObject file = OpenFileObject(path, FILEMODE_GAME_READ);
  if (!file.IsOpen()) return false;
  // Seeking to the end yields the length. The failure value and oversized files are refused before
  // any memory is reserved.
  std::uint32_t end = file.SeekFileObject(0, 2);
  if (end == 0xFFFFFFFFu || end > kMaxPictureFile) return false;
  file.SeekFileObject(0, 0);
  out.resize(end);
  // An empty file counts as read and leaves out empty. Otherwise a short read is a failure.
  return end == 0 || file.ReadFileObject(out.data(), end) == static_cast<std::int32_t>(end);
}

// The bytes of a bitmap resource of the program, or null.
const BYTE* FindBitmapResource(LPCSTR name, DWORD& size) {
  HRSRC found = FindResource(nullptr, name, RT_BITMAP);
  if (!found) return nullptr;
  size = SizeofResource(nullptr, found);
  // The pointer leads into the loaded program's own resource data, so it is not to be freed or
  // written to.
  return static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
}

std::string NameText(LPCSTR name) {
  // A resource number travels in the pointer itself and must not be read as a string; number 101
  // gives "#101".
  if (!IS_INTRESOURCE(name)) return name;
  return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
}

// Must be given back with ReleaseDC(nullptr, dc).
HDC ScreenDc() { return GetDC(nullptr); }

// An 8-bit bottom-up DIB section whose colour table is colours already holds the indices a save
// writes: its rows go to the block as they are.
bool SameTableBits(HBITMAP bitmap, const RGBQUAD* colours, PackedDib* dib) {
  DIBSECTION section{};
  // GetObject fills a whole DIBSECTION only for a DIB section; a plain device bitmap returns a
  // smaller size and is turned down here. The size must also match dib, since the rows are copied
  // in one piece.
  if (GetObject(bitmap, sizeof section, &section) != sizeof section || !section.dsBm.bmBits ||
      section.dsBm.bmBitsPixel != 8 || section.dsBmih.biHeight <= 0 || section.dsBm.bmWidth != dib->biWidth ||
      section.dsBm.bmHeight != dib->biHeight) {
    return false;
  }
  RGBQUAD table[256] = {};
  HDC memory = CreateCompatibleDC(nullptr);
  // The colour table of a section can be read only through a DC in which the section is selected.
  HGDIOBJ old = SelectObject(memory, bitmap);
  UINT n = old ? GetDIBColorTable(memory, 0, 256, table) : 0;
  if (old) SelectObject(memory, old);
  DeleteDC(memory);
  for (UINT i = 0; i < 256; ++i) {
    // One differing entry, or a table shorter than 256, would give some index another colour, so
    // the caller must convert instead.
    if (i >= n || table[i].rgbRed != colours[i].rgbRed || table[i].rgbGreen != colours[i].rgbGreen ||
        table[i].rgbBlue != colours[i].rgbBlue) {
      return false;
    }
  }
  // Both sides are 8-bit, bottom-up, equally large and padded to 4 bytes, so the layouts agree
  // byte for byte.
  std::memcpy(DibPixels(dib), section.dsBm.bmBits, dib->biSizeImage);
  return true;
}

}  // namespace

void FreeDib(PackedDib* dib) { std::free(dib); }

DWORD GetDibNumColors(const BITMAPINFOHEADER* h) {
  if (!h) return 0;
  // An explicit count wins. Zero stands for the full table of the depth, and depths above 8 then
  // have no table.
  if (h->biClrUsed) return h->biClrUsed;
  switch (h->biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

DWORD GetDibPaletteSize(const BITMAPINFOHEADER* h) { return GetDibNumColors(h) * sizeof(RGBQUAD); }

int GetDibHeaderInfo(const PackedDib* dib, BITMAPINFOHEADER* out) {
  if (!dib || !out) return 0;
  *out = *dib;
  // Zero is allowed in these fields of a header. Only the copy in out gets them filled in; the
  // block itself is left as it was.
  if (!out->biClrUsed) out->biClrUsed = GetDibNumColors(out);
  if (!out->biSizeImage) out->biSizeImage = static_cast<DWORD>(DibRowBytes(out) * std::abs(out->biHeight));
  return 1;
}

std::size_t DibRowBytes(const BITMAPINFOHEADER* h) {
  // Rounds the bits up to whole 32-bit units. Width 5 at 8 bits: (40 + 31) / 32 = 2 units, 8
  // bytes. Width 3 at 24 bits: (72 + 31) / 32 = 3 units, 12 bytes.
  return (static_cast<std::size_t>(h->biWidth) * h->biBitCount + 31) / 32 * 4;
}

RGBQUAD* DibColours(PackedDib* dib) {
  // Counts on a 40-byte header, the kind the builders here write.
  return reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(dib) + sizeof(BITMAPINFOHEADER));
}
const RGBQUAD* DibColours(const PackedDib* dib) { return DibColours(const_cast<PackedDib*>(dib)); }

BYTE* DibPixels(PackedDib* dib) {
  // The place of the pixels depends on the colour count, so changing biClrUsed in a finished block
  // would move it.
  BYTE* at = reinterpret_cast<BYTE*>(dib) + sizeof(BITMAPINFOHEADER) + GetDibPaletteSize(dib);
  // Three 4-byte colour masks lie before the pixels in this format.
  return dib->biCompression == BI_BITFIELDS ? at + 12 : at;
}
const BYTE* DibPixels(const PackedDib* dib) { return DibPixels(const_cast<PackedDib*>(dib)); }

PackedDib* CreatePackedDib8(int width, int height, const RGBQUAD* colours) {
  // At the limits a row takes 32768 bytes and the picture a little under 2^30, so the size fits
  // its 32-bit field.
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 8;
  h.biSizeImage = static_cast<DWORD>(DibRowBytes(&h) * static_cast<std::size_t>(height));
  h.biClrUsed = h.biClrImportant = 256;
  PackedDib* dib = AllocBlock(BlockSize(h));
  if (!dib) return nullptr;
  *dib = h;
  // Without colours the table stays black; CreateBlankDIB fills it in afterwards.
  if (colours) std::copy(colours, colours + 256, DibColours(dib));
  return dib;
}

PackedDib* LoadDib(LPCSTR name, int fromFile) { return fromFile ? LoadDibFile(name) : LoadDibResource(name); }

PackedDib* LoadDibResource(LPCSTR name) {
  DWORD size = 0;
  const BYTE* data = name ? FindBitmapResource(name, size) : nullptr;
  // A missing resource gives null silently, while one of the wrong kind is reported below.
  if (!data) return nullptr;
  platform::BmpLayout layout;
  // Only 8-bit pictures with a 40-byte header are sheets of the game.
  if (!platform::ParseBmp(data, size, layout) || layout.coreHeader || layout.header.biBitCount != 8) {
    GetGameHost().MessageBox("Unknown DIB format", "FATAL ERROR", kMbIconStop);
    return nullptr;
  }
  PackedDib* parsed = PackParsed(data, layout);
  if (!parsed || parsed->biClrUsed == 256) return parsed;
  // A shorter colour table is completed to the 256 entries the sheets' users expect.
  BITMAPINFOHEADER h = *parsed;
  // A new block is needed because the longer table pushes the pixels back: with 16 colours they
  // begin at 40 + 64 = 104, with 256 at 40 + 1024 = 1064.
  h.biClrUsed = 256;
  PackedDib* dib = AllocBlock(BlockSize(h));
  if (dib) {
    *dib = h;
    std::copy_n(DibColours(parsed), parsed->biClrUsed, DibColours(dib));
    std::memcpy(DibPixels(dib), DibPixels(parsed), parsed->biSizeImage);
  }
  // Freed whether or not the second allocation worked; if it failed, the caller gets null.
  FreeDib(parsed);
  return dib;
}

PackedDib* LoadDibFile(LPCSTR path) {
  std::vector<BYTE> bytes;
  // A resource number is refused, as it is not a path that could be read.
  if (!path || IS_INTRESOURCE(path) || !ReadWholeFile(path, bytes)) return nullptr;
  return LoadPackedDib(bytes.data(), bytes.size());
}

PackedDib* LoadPackedDib(const void* image, std::size_t size) {
  platform::BmpLayout layout;
  // The depth is not limited here, unlike in LoadDibResource, so a caller that needs 8 bits must
  // check for it.
  if (!image || !platform::ParseBmp(image, size, layout)) return nullptr;
  return PackParsed(static_cast<const BYTE*>(image), layout);
}

std::uint32_t ReadHuge(FileObject& file, void* buffer, std::uint32_t length) {
  constexpr std::uint32_t kPiece = 32768;
  auto* to = static_cast<BYTE*>(buffer);
  for (std::uint32_t done = 0; done < length;) {
    // Pieces of at most 32768 bytes: a length of 70000 is read as 32768, 32768 and 4464.
    std::uint32_t n = std::min(kPiece, length - done);
    // One short piece fails the whole read, though the buffer may already be partly filled. A
    // length of 0 also returns 0.
    if (file.ReadFileObject(to + done, n) != static_cast<std::int32_t>(n)) return 0;
    done += n;
  }
  return length;
}

PackedDib* ReadDibFile(FileObject& file) {
  if (!file.IsOpen()) return nullptr;
  std::vector<BYTE> bytes;
  BYTE piece[32768];
  for (;;) {
    // Reads from the file's current position to its end without asking for the length. The file
    // stays open for its owner.
    std::int32_t got = file.ReadFileObject(piece, sizeof piece);
    if (got < 0) return nullptr;
    if (got == 0) break;
    bytes.insert(bytes.end(), piece, piece + got);
    // Checked after each piece, so memory use stays near the limit however long the file is.
    if (bytes.size() > kMaxPictureFile) return nullptr;
  }
  return LoadPackedDib(bytes.data(), bytes.size());
}

HBITMAP DibToBitmap(const PackedDib* dib, HPALETTE palette, UINT usage) {
  if (!dib) return nullptr;
  HDC screen = ScreenDc();
  HPALETTE old = nullptr;
  if (palette) {
    // CreateDIBitmap matches colours through the palette realised in the DC, so this must come
    // before it.
    old = SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);
  }
  HBITMAP bitmap = CreateDIBitmap(screen, dib, CBM_INIT, DibPixels(dib), reinterpret_cast<const BITMAPINFO*>(dib),
                                  usage);
  // The palette leaves the shared screen DC before the DC is released, otherwise the caller could
  // not delete it cleanly.
  if (old) SelectPalette(screen, old, FALSE);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

HPALETTE CreatePaletteFromColours(const RGBQUAD* colours, int count) {
  if (!colours || count <= 0) return nullptr;
  count = std::min(count, 256);
  // LOGPALETTE ends in a variable run of entries, so it is laid over a byte buffer with room for
  // 256 of them.
  std::vector<BYTE> block(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
  auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
  log->palVersion = 0x300;
  log->palNumEntries = static_cast<WORD>(count);
  // The order changes here: RGBQUAD holds blue first, PALETTEENTRY red first.
  for (int i = 0; i < count; ++i) log->palPalEntry[i] = {colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, 0};
  return CreatePalette(log);
}

HPALETTE CreatePaletteFromDib(const PackedDib* dib) {
  if (!dib) return nullptr;
  if (DWORD n = GetDibNumColors(dib)) return CreatePaletteFromColours(DibColours(dib), static_cast<int>(n));
  // A 24-bit picture has no table and gets the fixed colour cube below; other depths without one
  // give null.
  if (dib->biBitCount != 24) return nullptr;
  RGBQUAD cube[256];
  BYTE r = 0, g = 0, b = 0;
  for (RGBQUAD& c : cube) {
    c = {b, g, r, 0};
    // The BYTE wraps to 0 after 8 steps of 32 and carries into green, and green into blue. That
    // makes 8 reds x 8 greens x 4 blues = 256 entries. Entry 9 has red 32 and green 32, and entry
    // 64 is the first with blue 64.
    r = static_cast<BYTE>(r + 32);
    if (!r) {
      g = static_cast<BYTE>(g + 32);
      if (!g) b = static_cast<BYTE>(b + 64);
    }
  }
  return CreatePaletteFromColours(cube, 256);
}

std::vector<BYTE> BmpFileBytes(const PackedDib* dib) {
  std::vector<BYTE> out;
  if (!dib) return out;
  std::size_t body = BlockSize(*dib);
  BITMAPFILEHEADER fh{};
  // The letters "BM" in little-endian order.
  fh.bfType = 0x4D42;
  fh.bfSize = static_cast<DWORD>(sizeof fh + body);
  // The pixels follow the file header, info header and table: 14 + 40 + 1024 = 1078 for 256
  // colours.
  fh.bfOffBits = static_cast<DWORD>(sizeof fh + sizeof(BITMAPINFOHEADER) + GetDibPaletteSize(dib));
  out.resize(sizeof fh + body);
  std::memcpy(out.data(), &fh, sizeof fh);
  // The block is already laid out as a BMP file is after its file header, so it goes out whole.
  std::memcpy(out.data() + sizeof fh, dib, body);
  return out;
}

int WriteBmpFile(FileObject& file, const PackedDib* dib) {
  std::vector<BYTE> bytes = BmpFileBytes(dib);
  // A null dib yields no bytes and ends here, with nothing written.
  if (bytes.empty()) return 0;
  return WriteFileBytes(file, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

PackedDib* AllocPackedDib(const BITMAPINFOHEADER& header) {
  PackedDib* dib = AllocBlock(BlockSize(header));
  // The header decides the block's size, and the caller fills in the colours and pixels, which are
  // zero until then.
  if (dib) *dib = header;
  return dib;
}

PackedDib* BitmapToDib8(HBITMAP bitmap, const RGBQUAD* colours) {
  BITMAP info{};
  if (!bitmap || !colours || !GetObject(bitmap, sizeof info, &info)) return nullptr;
  HPALETTE palette = CreatePaletteFromColours(colours, 256);
  PackedDibPtr dib(CreatePackedDib8(info.bmWidth, info.bmHeight, colours));
  int lines = 0;
  // The direct copy is tried first, as it keeps the pixel indices exactly; a conversion matches by
  // colour and could pick another index where two entries are alike.
  if (palette && dib && SameTableBits(bitmap, colours, dib.get())) {
    lines = info.bmHeight;
  } else if (palette && dib) {
    HDC screen = ScreenDc();
    HDC memory = CreateCompatibleDC(screen);
    HPALETTE old = SelectPalette(memory, palette, FALSE);
    RealizePalette(memory);
    // GetDIBits needs the bitmap not to be selected in a DC, so only the palette is selected here.
    // It also writes to the header and table of the block.
    lines = GetDIBits(memory, bitmap, 0, static_cast<UINT>(info.bmHeight), DibPixels(dib.get()),
                      reinterpret_cast<BITMAPINFO*>(dib.get()), DIB_RGB_COLORS);
    SelectPalette(memory, old, FALSE);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
  }
  if (palette) DeleteObject(palette);
  // Covers a failed palette or block as well, since lines is then still 0. The smart pointer frees
  // the block on this path.
  if (lines != info.bmHeight) return nullptr;
  // The table is the one given, whatever the conversion reported.
  std::copy(colours, colours + 256, DibColours(dib.get()));
  // Ownership passes to the caller, who frees the block with FreeDib.
  return dib.release();
}

int SaveBitmapFile(LPCSTR path, HBITMAP bitmap, const RGBQUAD* colours) {
  if (!path) return 0;
  PackedDibPtr dib(BitmapToDib8(bitmap, colours));
  // The conversion is finished before the path is touched, so a failure up to here leaves an
  // existing file as it was.
  if (!dib) return 0;
  std::vector<BYTE> bytes = BmpFileBytes(dib.get());
  std::span<const u8> parts[] = {std::span<const u8>(bytes)};
  return SaveFileReplacing(path, parts);
}

// ---- DibImage ----

DibImage::DibImage() = default;

DibImage::DibImage(LPCSTR name) {
  if (!name) return;
  OpenDIB(name);
  valid_ = 1;
}

DibImage::~DibImage() { Release(); }

void DibImage::Release() {
  // The pixels belong to the section and vanish with it, so pixels_ must be cleared too. The name
  // is left for the callers to change.
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  pixels_ = nullptr;
  info_.clear();
}

// Copies the header, colours and pixels, so the caller still owns dib. Any earlier section must
// have been released first, because bitmap_ is overwritten.
bool DibImage::Adopt(const PackedDib* dib) {
  if (!dib || dib->biBitCount != 8) return false;
  std::size_t infoBytes = sizeof(BITMAPINFOHEADER) + GetDibPaletteSize(dib);
  info_.assign(reinterpret_cast<const BYTE*>(dib), reinterpret_cast<const BYTE*>(dib) + infoBytes);
  HDC screen = ScreenDc();
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(info_.data()), DIB_RGB_COLORS, &bits,
                             nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!bitmap_ || !bits) {
    Release();
    return false;
  }
  pixels_ = static_cast<BYTE*>(bits);
  // The section is created from the same header and so has the same row order and padding as the
  // block.
  std::memcpy(pixels_, DibPixels(dib), dib->biSizeImage);
  return true;
}

void DibImage::OpenDIB(LPCSTR name) {
  if (!name) return;
  Release();
  name_ = NameText(name);
  named_ = true;
  DWORD size = 0;
  // A resource of that name comes before a file. If it exists, the files are not tried, even when
  // it cannot be used.
  if (const BYTE* data = FindBitmapResource(name, size)) {
    platform::BmpLayout layout;
    PackedDibPtr dib(platform::ParseBmp(data, size, layout) ? PackParsed(data, layout) : nullptr);
    Adopt(dib.get());
    return;
  }
  std::vector<BYTE> bytes;
  bool opened = false;
  if (!IS_INTRESOURCE(name)) {
    // The path is tried as given first, then under the program folder; name_ keeps the one that
    // opened.
    opened = ReadWholeFile(name, bytes);
    if (!opened) {
      std::string inFolder = std::string(GetProgramFolder()) + name;
      opened = ReadWholeFile(inFolder.c_str(), bytes);
      if (opened) name_ = inFolder;
    }
  }
  if (!opened) {
    GetGameHost().MessageBox(("オープン失敗 " + name_).c_str(), "OpenDIB", 0);
  }
  // Only 8-bit pictures are images of the game; others read as nothing.
  PackedDibPtr dib(opened ? LoadPackedDib(bytes.data(), bytes.size()) : nullptr);
  if (!Adopt(dib.get())) GetGameHost().MessageBox("リード失敗", "OpenDIB", 0);
}

int DibImage::CreateBlankDIB(HWND window, int width, int height, const RGBQUAD* colours) {
  Release();
  named_ = false;
  name_.clear();
  PackedDibPtr dib(CreatePackedDib8(width, height, colours));
  if (!dib) {
    GetGameHost().MessageBox("メモリー確保失敗", "malloc", 0);
    valid_ = 0;
    return 0;
  }
  // Must happen before Adopt, which copies the colour table into info_ and the section; later
  // changes to the block would not reach the image.
  if (!colours) {
    PALETTEENTRY system[256] = {};
    HDC dc = GetDC(window);
    GetSystemPaletteEntries(dc, 0, 256, system);
    ReleaseDC(window, dc);
    RGBQUAD* c = DibColours(dib.get());
    // Entries that the device does not report stay black, because system starts zeroed.
    for (int i = 0; i < 256; ++i) c[i] = {system[i].peBlue, system[i].peGreen, system[i].peRed, 0};
  }
  valid_ = Adopt(dib.get()) ? 1 : 0;
  return static_cast<int>(valid_);
}

void DibImage::FillDIB(BYTE index) {
  // Covers the padding at the end of each row as well, so one memset does the whole picture.
  if (pixels_) std::memset(pixels_, index, static_cast<std::size_t>(GetDIBStride()) * GetDIBHeight());
}

BITMAPINFO* DibImage::GetDIBInfo() const {
  // Points into info_, so it is valid only until the next Release or Adopt.
  return info_.empty() ? nullptr : reinterpret_cast<BITMAPINFO*>(const_cast<BYTE*>(info_.data()));
}
BYTE* DibImage::GetDIBBits() const { return pixels_; }
HBITMAP DibImage::GetDIBHandle() const { return bitmap_; }
int DibImage::GetDIBWidth() const { return info_.empty() ? 0 : GetDIBInfo()->bmiHeader.biWidth; }
int DibImage::GetDIBHeight() const { return info_.empty() ? 0 : GetDIBInfo()->bmiHeader.biHeight; }
// Rounds up to a multiple of 4, as the section's rows are: width 5 gives 8.
int DibImage::GetDIBStride() const { return (GetDIBWidth() + 3) & ~3; }
const char* DibImage::GetDIBFileName() const { return named_ ? name_.c_str() : nullptr; }

BYTE* DibImage::GetDIBPixelAddress(int x, int y) const {
  int width = GetDIBWidth(), height = GetDIBHeight();
  if (!pixels_ || x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  // y counts from the top but the bottom row is stored first: with height 10, y 0 is stored row 9.
  // One row further down is therefore one stride lower in memory.
  return pixels_ + static_cast<std::size_t>(height - y - 1) * GetDIBStride() + x;
}

COLORREF DibImage::GetDIBPixelColor(int x, int y) const {
  const BYTE* p = GetDIBPixelAddress(x, y);
  if (!p) return 0;
  const BITMAPINFO* info = GetDIBInfo();
  // An index beyond a short table has no colour. It gives 0, as does a point outside the picture.
  if (*p >= GetDibNumColors(&info->bmiHeader)) return 0;
  const RGBQUAD& c = info->bmiColors[*p];
  // The high byte 2 is the PALETTERGB form, which asks GDI for the nearest colour of the DC's
  // palette; red sits in the low byte.
  return 0x02000000u | (static_cast<COLORREF>(c.rgbBlue) << 16) | (static_cast<COLORREF>(c.rgbGreen) << 8) | c.rgbRed;
}

int DibImage::GetDIBPaletteEntries(int first, int count, RGBQUAD* out) const {
  const BITMAPINFO* info = GetDIBInfo();
  if (!info || !out || first < 0) return 0;
  int colours = static_cast<int>(GetDibNumColors(&info->bmiHeader));
  int copied = 0;
  // Stops at the end of the table: first 250 and count 10 on 256 colours copy 6 entries, and the
  // return value tells the caller so.
  for (int i = first; i < colours && copied < count; ++i) out[copied++] = info->bmiColors[i];
  return copied;
}

HPALETTE DibImage::CreateDIBPalette() const {
  const BITMAPINFO* info = GetDIBInfo();
  if (!info || info->bmiHeader.biSize != 40) return nullptr;
  int n = static_cast<int>(GetDibNumColors(&info->bmiHeader));
  if (n <= 0) return nullptr;
  std::vector<BYTE> block(sizeof(LOGPALETTE) + static_cast<std::size_t>(n) * sizeof(PALETTEENTRY));
  auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
  log->palVersion = 0x300;
  log->palNumEntries = static_cast<WORD>(n);
  // The first and, in a full table, the last entry stay the system's own.
  log->palPalEntry[0] = {0, 0, 0, PC_EXPLICIT};
  for (int i = 1; i <= n - 2; ++i) {
    const RGBQUAD& c = info->bmiColors[i];
    // PC_NOCOLLAPSE asks for a slot of its own instead of a match with a system colour, so that
    // palette positions keep following the picture's indices while free slots last.
    log->palPalEntry[i] = {c.rgbRed, c.rgbGreen, c.rgbBlue, PC_NOCOLLAPSE};
  }
  // The red byte is the low part of the index, so this names system entry 255 and not the colour
  // red.
  if (n == 256) log->palPalEntry[255] = {255, 0, 0, PC_EXPLICIT};
  return CreatePalette(log);
}
