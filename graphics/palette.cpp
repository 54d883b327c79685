/*
 * Keeps three 256-colour tables and the single logical palette selected for drawing. The master
 * table is read from a picture and, with the display's static colours laid over both ends, becomes
 * the game palette. The map view's table is built separately from the static colours and the
 * middle entries of a scratch picture. One of the two init functions has to run before there is a
 * palette to select, and making a new one deletes the old handle.
 */
#include "graphics/palette.h"

#include <algorithm>
#include <string>
#include <vector>

#include "support/program_folder.h"

namespace {

RGBQUAD g_master[256];
RGBQUAD g_news[256];
RGBQUAD g_mapView[256];
PALETTEENTRY g_lastMade[256];
HPALETTE g_gamePalette = nullptr;

// LOGPALETTE declares one entry; this repeats its layout with 256, and the size check below guards
// the cast in AsLog.
struct LogPalette256 {
  WORD version = 0x300;
  WORD count = 256;
  PALETTEENTRY entries[256] = {};
};
static_assert(sizeof(LogPalette256) == sizeof(LOGPALETTE) - sizeof(PALETTEENTRY) + 256 * sizeof(PALETTEENTRY));

const LOGPALETTE* AsLog(const LogPalette256& p) { return reinterpret_cast<const LOGPALETTE*>(&p); }

// Entries 0 to 254 of a picture's colour table in the program folder; 255 stays black.
void ReadTableFrom(const std::string& path, RGBQUAD* table) {
  // Cleared first, so an unreadable picture leaves a black table rather than the previous colours.
  std::fill(table, table + 256, RGBQUAD{});
  PackedDibPtr dib(LoadDibFile(path.c_str()));
  if (!dib) return;
  DWORD n = std::min<DWORD>(GetDibNumColors(dib.get()), 255);
  std::copy_n(DibColours(dib.get()), n, table);
  for (DWORD i = 0; i < n; ++i) table[i].rgbReserved = 0;
}

void ReadTable(const char* file, RGBQUAD* table) { ReadTableFrom(std::string(GetProgramFolder()) + file, table); }

// Fills the first and last ten of 256 entries and leaves those between as they were.
void ReadStaticColours(HDC dc, PALETTEENTRY* out) {
  GetSystemPaletteEntries(dc, 0, 10, out);
  GetSystemPaletteEntries(dc, 246, 10, out + 246);
}

}  // namespace

RGBQUAD* GetMasterPalette() { return g_master; }
RGBQUAD* GetNewsPalette() { return g_news; }
RGBQUAD* GetMapViewColourTable() { return g_mapView; }
HPALETTE GetGamePalette() { return g_gamePalette; }

void DeleteGamePalette() {
  if (g_gamePalette) DeleteObject(g_gamePalette);
  g_gamePalette = nullptr;
}

void InitPalettes(HWND window) {
  DeleteGamePalette();
  std::fill(std::begin(g_lastMade), std::end(g_lastMade), PALETTEENTRY{});
  ReadTable("ter32.bmp", g_master);
  MakeIdentityPalette(window);
  ReadTable("news.bmp", g_news);
}

void InitPalettesFromBitmap(HWND window, const char* path) {
  DeleteGamePalette();
  std::fill(std::begin(g_lastMade), std::end(g_lastMade), PALETTEENTRY{});
  ReadTableFrom(path ? path : "", g_master);
  MakeIdentityPalette(window);
}

void MakeIdentityPalette(HWND window) {
  HDC dc = GetDC(window);
  if (!dc) return;
  LogPalette256 log;
  for (int i = 0; i < 256; ++i) log.entries[i] = {g_master[i].rgbRed, g_master[i].rgbGreen, g_master[i].rgbBlue, 0};
  // Resets the system palette, then takes its static colours as they stand.
  SetSystemPaletteUse(dc, SYSPAL_NOSTATIC);
  SetSystemPaletteUse(dc, SYSPAL_STATIC);
  ReadStaticColours(dc, log.entries);
  // PC_NOCOLLAPSE keeps equal colours from being merged, so that palette index and system index
  // can stay the same. Entries 64 to 71 are also reserved, which lets them be animated and keeps
  // other windows from matching to them.
  for (int i = 10; i < 246; ++i) log.entries[i].peFlags = (i >= 64 && i < 72) ? PC_NOCOLLAPSE | PC_RESERVED : PC_NOCOLLAPSE;
  std::copy(std::begin(log.entries), std::end(log.entries), g_lastMade);
  HPALETTE made = CreatePalette(AsLog(log));
  // If no palette can be made, the present one stays. Otherwise the new one is selected before the
  // old is deleted.
  if (made) {
    SelectPalette(dc, made, FALSE);
    DeleteGamePalette();
    g_gamePalette = made;
    RealizePalette(dc);
  }
  ReleaseDC(window, dc);
}

int SelectGamePalette(HDC dc) {
  if (!dc || !g_gamePalette) return 0;
  if (!SelectPalette(dc, g_gamePalette, FALSE)) return 0;
  // RealizePalette returns the number of entries changed, so 0 is still success.
  return RealizePalette(dc) != GDI_ERROR ? 1 : 0;
}

int RealizeGamePalette(HDC dc) { return SelectGamePalette(dc); }

void ResetSystemPalette() {
  HDC screen = GetDC(nullptr);
  if (!screen) return;
  LogPalette256 black;
  // Without this flag the equal blacks would collapse into one entry and leave the old colours in
  // the system palette.
  for (PALETTEENTRY& e : black.entries) e.peFlags = PC_NOCOLLAPSE;
  if (HPALETTE blank = CreatePalette(AsLog(black))) {
    HPALETTE old = SelectPalette(screen, blank, FALSE);
    RealizePalette(screen);
    // The blank palette has to be out of the DC before it can be deleted.
    if (old) SelectPalette(screen, old, FALSE);
    DeleteObject(blank);
  }
  ReleaseDC(nullptr, screen);
}

void BuildMapLogPalette(const PackedDib* scratchHex) {
  ResetSystemPalette();
  PALETTEENTRY system[256] = {};
  HDC screen = GetDC(nullptr);
  ReadStaticColours(screen, system);
  ReleaseDC(nullptr, screen);
  std::fill(std::begin(g_mapView), std::end(g_mapView), RGBQUAD{});
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255}) {
    // The two structures store red and blue in opposite order, so the fields are copied by name.
    g_mapView[i] = {system[i].peBlue, system[i].peGreen, system[i].peRed, 0};
  }
  // With fewer than 246 colours in the scratch picture, entries 10 to 245 stay black.
  if (scratchHex && GetDibNumColors(scratchHex) >= 246) std::copy(DibColours(scratchHex) + 10, DibColours(scratchHex) + 246, g_mapView + 10);
}

// Returns an index into the table, or 0 when no palette can be made from it.
BYTE NearestWhite(const RGBQUAD* colours) {
  BYTE white = 0;
  if (HPALETTE palette = CreatePaletteFromColours(colours, 256)) {
    white = static_cast<BYTE>(GetNearestPaletteIndex(palette, RGB(255, 255, 255)));
    DeleteObject(palette);
  }
  return white;
}
