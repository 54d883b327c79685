/*
 * Loads, checks, shares and frees the one set of map sheets. LoadMapGraphics fills g_sheets step
 * by step and returns 0 at the first failure, leaving what it has loaded for FreeMapGraphics to
 * release. The unit sheets are folded on the way, so an icon's row has to be found through
 * UnitSheetTop and not by multiplying. g_sheets owns its pictures: pointers taken from
 * GetMapSheets end with FreeMapGraphics or UseMapSheets.
 */
#include "graphics/sheets.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "graphics/palette.h"
#include "model/file_io.h"
#include "model/host.h"
#include "graphics/sheet_layout.h"
#include "support/program_folder.h"
#include "win/resource.h"

namespace {

MapSheets g_sheets = {};

// A sheet of the program folder, checked against its layout; null when missing or unfit.
PackedDib* FromFolder(const char* name, int minWidth, int minHeight) {
  std::string path = std::string(GetProgramFolder()) + name;
  PackedDib* dib = LoadDib(path.c_str(), 1);
  if (!dib) {
    // The file is looked for again only to choose the wording: present but unreadable, or absent.
    ReportFileProblem(path.c_str(), FileExists(path.c_str()) ? "not a BMP picture the game reads" : "not found");
    return nullptr;
  }
  if (!SheetFits(path.c_str(), dib, minWidth, minHeight)) {
    FreeDib(dib);
    return nullptr;
  }
  return dib;
}

// A sheet of the program's resources, checked against its layout.
PackedDib* FromResources(int id, const char* name, int minWidth, int minHeight) {
  // A resource that cannot be loaded gives null without a report from here; only an unfit one is
  // reported, by SheetFits.
  PackedDib* dib = LoadDib(MAKEINTRESOURCE(id), 0);
  if (dib && !SheetFits(name, dib, minWidth, minHeight)) {
    FreeDib(dib);
    return nullptr;
  }
  return dib;
}

}  // namespace

bool SheetFits(const char* name, int bitCount, int width, int height, int minWidth, int minHeight) {
  // The sizes are minimums, so a larger sheet passes. When depth and size are both wrong, only the
  // depth is reported.
  if (bitCount == 8 && width >= minWidth && height >= minHeight) return true;
  std::string what = bitCount != 8 ? "a picture of " + std::to_string(bitCount) + " bits; the sheet needs 8"
                                   : "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                         " pixels; the sheet needs at least " + std::to_string(minWidth) + " x " +
                                         std::to_string(minHeight);
  ReportFileProblem(name, what);
  return false;
}

bool SheetFits(const char* name, const PackedDib* dib, int minWidth, int minHeight) {
  // A DIB stored top-down has a negative height, hence abs. A null sheet fails without a report.
  return dib && SheetFits(name, dib->biBitCount, dib->biWidth, std::abs(dib->biHeight), minWidth, minHeight);
}

const MapSheets& GetMapSheets() { return g_sheets; }

int UnitSheetTop(int size, int icon) {
  const PackedDib* sheet = size == 32 ? g_sheets.unit32 : g_sheets.unit16;
  const std::vector<std::uint16_t>& rows = size == 32 ? g_sheets.unit32Rows : g_sheets.unit16Rows;
  if (!sheet) return -1;
  // A folded sheet needs its row table. If icons 0 to 3 are stored as rows 0, 1, 0, 2, icon 3 at
  // size 32 starts at 64. An icon outside the table takes icon 0's row.
  if (!rows.empty()) return (icon >= 0 && static_cast<std::size_t>(icon) < rows.size() ? rows[icon] : rows[0]) * size;
  // Unfolded, icon 5 at size 32 needs a height of at least 192; otherwise the top row is used.
  return icon < 0 || (icon + 1) * size > std::abs(sheet->biHeight) ? 0 : icon * size;
}

void FoldSheetRows(PackedDib*& sheet, int size, std::vector<std::uint16_t>& rows) {
  // The strip arithmetic below needs a bottom-up picture made of whole rows of cells. Any other
  // sheet stays unfolded, and rows is not touched.
  if (!sheet || size <= 0 || sheet->biHeight <= 0 || sheet->biHeight % size != 0) return;
  const int count = sheet->biHeight / size;
  const std::size_t bytes = DibRowBytes(sheet) * static_cast<std::size_t>(size);
  // Rows are stored bottom-up: the file's row r of cells is the count - 1 - r'th strip.
  auto strip = [&](PackedDib* dib, int r, int of) { return DibPixels(dib) + static_cast<std::size_t>(of - 1 - r) * bytes; };
  // A quick sum of every eighth of a strip's 8-byte words picks the stored strips it may repeat.
  auto sum = [&](const BYTE* p) {
    std::uint64_t h = 0;
    for (std::size_t i = 0; i + 8 <= bytes; i += 64) {
      std::uint64_t word;
      // Copying the word avoids any demand on the alignment of p + i.
      std::memcpy(&word, p + i, 8);
      h = (h ^ word) * 0x100000001B3ull;
    }
    return h;
  };
  std::vector<std::uint16_t> stored(static_cast<std::size_t>(count));
  std::vector<int> firsts;  // the file's row of each stored row
  std::unordered_multimap<std::uint64_t, std::uint16_t> seen;
  for (int r = 0; r < count; ++r) {
    const BYTE* cells = strip(sheet, r, count);
    const std::uint64_t h = sum(cells);
    auto [from, to] = seen.equal_range(h);
    // Equal sums do not prove equal strips, because most bytes are left out of the sum, so every
    // candidate is compared in full before it is shared.
    auto same = std::find_if(from, to, [&](const auto& s) { return std::memcmp(strip(sheet, firsts[s.second], count), cells, bytes) == 0; });
    // A strip not seen before gets the next stored number. File rows A, B, A, C give stored 0, 1,
    // 0, 2 and firsts 0, 1, 3.
    if (same == to) {
      same = seen.emplace(h, static_cast<std::uint16_t>(firsts.size()));
      firsts.push_back(r);
    }
    stored[static_cast<std::size_t>(r)] = same->second;
  }
  const int kept = static_cast<int>(firsts.size());
  if (kept == count) return;
  // The bytes before the pixels, header and colour table, which are copied unchanged.
  const std::size_t head = static_cast<std::size_t>(DibPixels(sheet) - reinterpret_cast<BYTE*>(sheet));
  // A block as the readers make them, which FreeDib frees.
  auto* folded = static_cast<PackedDib*>(std::calloc(1, head + bytes * static_cast<std::size_t>(kept)));
  // Without memory the sheet simply stays unfolded, which UnitSheetTop handles through the empty
  // table.
  if (!folded) return;
  // Has to precede the strip calls on the new block, since DibPixels is given nothing but that
  // block to find its pixels.
  std::memcpy(folded, sheet, head);
  folded->biHeight = kept * size;
  folded->biSizeImage = static_cast<DWORD>(bytes * static_cast<std::size_t>(kept));
  // The same row lies at different offsets in the two blocks, as strips count from the bottom;
  // hence kept for one and count for the other.
  for (int k = 0; k < kept; ++k) std::memcpy(strip(folded, k, kept), strip(sheet, firsts[k], count), bytes);
  // The old block ends here. The caller's pointer is replaced through the reference, but any other
  // copy of it is dead.
  FreeDib(sheet);
  sheet = folded;
  rows = std::move(stored);
}
int IsNullHandle(const void* value) { return value == nullptr; }

// Existing pointers are overwritten without being freed, so a second load needs FreeMapGraphics
// first.
int LoadMapGraphics() {
  MapSheets& s = g_sheets;
  // Loaded before the folder's sheets because BuildMapLogPalette takes its colours from it.
  s.scratch32 = FromResources(RES_SCRATCH_HEX_32, "scratch hex 32", 32, 32);
  if (IsNullHandle(s.scratch32)) return 0;
  s.scratch16 = FromResources(RES_SCRATCH_HEX_16, "scratch hex 16", 16, 16);
  if (IsNullHandle(s.scratch16)) return 0;
  BuildMapLogPalette(s.scratch32);
  if (IsNullHandle(s.terrain32 = FromFolder("ter32.bmp", TERRAIN_SHEET_COLUMNS * 32, TERRAIN_SHEET_ROWS * 32))) return 0;
  RemapDIBPalette(s.terrain32);
  if (IsNullHandle(s.terrain16 = FromFolder("ter16.bmp", TERRAIN_SHEET_COLUMNS * 16, TERRAIN_SHEET_ROWS * 16))) return 0;
  RemapDIBPalette(s.terrain16);
  // A unit sheet has at least one row: an icon below its end draws the top row.
  if (IsNullHandle(s.unit32 = FromFolder("unit32.bmp", UNIT_SHEET_COLUMNS * 32, 32))) return 0;
  FoldSheetRows(s.unit32, 32, s.unit32Rows);
  if (IsNullHandle(s.unit16 = FromFolder("unit16.bmp", UNIT_SHEET_COLUMNS * 16, 16))) return 0;
  FoldSheetRows(s.unit16, 16, s.unit16Rows);
  s.marks = FromResources(RES_MARK_SHEET, "marks sheet", MARK_SHEET_WIDTH, MARK_SHEET_HEIGHT);
  if (IsNullHandle(s.marks)) return 0;
  if (!LoadHQBitmap()) return 0;
  s.smallMarks = LoadBitmap(nullptr, MAKEINTRESOURCE(RES_SMALL_MARKS));
  if (IsNullHandle(s.smallMarks)) return 0;
  return 1;
}

void FreeMapGraphics() {
  MapSheets& s = g_sheets;
  for (PackedDib* dib : {s.terrain32, s.terrain16, s.unit32, s.unit16, s.marks, s.scratch32, s.scratch16}) FreeDib(dib);
  if (s.smallMarks) DeleteObject(s.smallMarks);
  FreeHQBitmap();
  // Clearing the whole set keeps a second call from freeing the same pictures twice, and drops the
  // row tables together with the sheets they describe.
  s = MapSheets{};
}

void UseMapSheets(const MapSheets& sheets) {
  // The old set is freed before the new one is copied in, so sheets must not refer to g_sheets
  // itself or share pictures with it.
  FreeMapGraphics();
  g_sheets = sheets;
}

int LoadHQBitmap() {
  FreeHQBitmap();
  PackedDibPtr strip(LoadDib("HQTERA.BMP", 0));
  const char* failure = !strip ? "Load error" : nullptr;
  // Each step runs only if the one before succeeded, and failure keeps the first cause. The bitmap
  // comes last because it is made with the palette.
  if (!failure && !(g_sheets.hqPalette = CreatePaletteFromDib(strip.get()))) failure = "HQ PALETTE";
  if (!failure && !(g_sheets.hqTiles = DibToBitmap(strip.get(), g_sheets.hqPalette, DIB_RGB_COLORS))) failure = "HQ BITMAP";
  if (!failure) return 1;
  GetGameHost().MessageBox(failure, "HQ", HOST_MB_OK);
  // Releases the palette when only the bitmap failed.
  FreeHQBitmap();
  return 0;
}

void FreeHQBitmap() {
  if (g_sheets.hqTiles) DeleteObject(g_sheets.hqTiles);
  if (g_sheets.hqPalette) DeleteObject(g_sheets.hqPalette);
  // The handles are nulled so that a repeated call deletes nothing.
  g_sheets.hqTiles = nullptr;
  g_sheets.hqPalette = nullptr;
}
