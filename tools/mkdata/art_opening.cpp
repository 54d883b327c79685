/*
 * Draws the opening show's scenes, banner and palette picture, the scenario title strip and the
 * logo movie, as 8-bit canvases that share the table from Colours. AddStartPictures reads the
 * scenario names and only appends pictures to the caller's list, while WriteLogoMovie draws its
 * frames and writes its own file. A scene is built from back to front: background, then units,
 * then the caption, so the order of the calls decides what covers what. Text goes through
 * DrawText, which renders with GDI and copies the covered pixels in one palette colour.
 */
#include "art_opening.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "model/game_start.h"
#include "win/avi.h"
#include "win/gdi.h"
#include "win/text.h"

namespace art {
namespace {

constexpr char kGothic[] = "ＭＳ ゴシック";
constexpr char kMincho[] = "ＤＦ平成明朝体W7";

// A vertical blend between two ramps' shades, dithered by noise.
void Gradient(Canvas& c, int ramp0, int shade0, int ramp1, int shade1, int seed) {
  // share runs from 0 in the top row to 255 in the bottom one and is the chance, out of 256, of
  // the second colour: at 127 about half the pixels have it. The max keeps a canvas one row high
  // from dividing by zero.
  for (int y = 0; y < c.height; ++y) {
    const int share = 255 * y / std::max(1, c.height - 1);
    for (int x = 0; x < c.width; ++x) {
      c.Set(x, y, Noise(x, y, seed) < share ? Shade(ramp1, shade1) : Shade(ramp0, shade0));
    }
  }
}

// A unit picture of a category at half or full size, keyed on black.
void PlaceUnit(Canvas& c, int category, int domain, int x, int y, int scale) {
  // scale is a divisor: 1 copies every pixel, 2 takes every second one in both directions and so
  // halves the picture. Pixels of colour 0 are left out and the background stays.
  const Canvas unit = DrawUnitPicture(category, domain);
  for (int j = 0; j < unit.height; j += scale) {
    for (int i = 0; i < unit.width; i += scale) {
      if (std::uint8_t p = unit.Get(i, j)) c.Set(x + i / scale, y + j / scale, p);
    }
  }
}

// A caption in the scene's lower left, white over a dark band.
void Caption(Canvas& c, const char* text) {
  // Only alternate pixels are inked, in a checkerboard, so the scene still shows through the band.
  // Call it after the units, or they would cover the text.
  for (int y = 344; y < 384; ++y) {
    for (int x = 0; x < c.width; ++x) {
      if ((x + y) % 2 == 0) c.Set(x, y, kInk);
    }
  }
  DrawText(c, 24, 352, text, 22, true, true, kWhite);
}

// A field of hexagons coloured like land and sea, as the map shows them.
void HexField(Canvas& c) {
  constexpr int S = 24;
  const int terrain[] = {Shade(SEA, 2), Shade(SHALLOW, 3), Shade(GRASS, 3), Shade(FOREST, 3), Shade(DRY, 3),
                         Shade(ROCK, 3), Shade(GRASS, 2)};
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      // The cells are laid like bricks, 24 wide and 18 high, with odd rows shifted by 12. At x 30,
      // y 20 the row is 1 and the column (30 + 12) / 24 = 1.
      const int row = y / (S * 3 / 4);
      const int shift = row % 2 ? S / 2 : 0;
      const int column = (x + shift) / S;
      // The first noise is shared by blocks of 3 x 3 cells and gives broad areas; the second
      // varies single cells. The sum is at most 255 + 63 = 318, and 318 * 7 / 320 is 6, the last
      // terrain. Low sums give sea.
      const int n = Noise(column / 3, row / 3, 5) + Noise(column, row, 6) / 4;
      std::uint8_t colour = static_cast<std::uint8_t>(terrain[std::min(6, n * 7 / 320)]);
      const bool edge = (x + shift) % S == 0 || y % (S * 3 / 4) == 0;
      c.Set(x, y, edge ? Shade(SMOKE, 1) : colour);
    }
  }
}

Canvas Scene(int n) {
  Canvas c(kOpeningWidth, kOpeningHeight);
  switch (n) {
    case 0:  // the logo over a night sky
      Gradient(c, SEA, 0, SEA, 2, 30);
      DrawText(c, 120, 130, "トルヴェイン", 72, true, true, Shade(GOLD, 4));
      DrawText(c, 196, 232, "現代戦略シミュレーション", 22, false, false, kWhite);
      break;
    case 1:
      HexField(c);
      Caption(c, "六十四の升目に八つの国");
      break;
    case 2:
      Gradient(c, LAKE, 2, SHOAL, 5, 31);
      PlaceUnit(c, 0, DOMAIN_HIGH_AIR, 40, 40, 1);
      PlaceUnit(c, 1, DOMAIN_HIGH_AIR, 330, 120, 2);
      PlaceUnit(c, 0, DOMAIN_HIGH_AIR, 420, 10, 2);
      Caption(c, "空を制する者が戦場を制す");
      break;
    case 3:
      Gradient(c, SHOAL, 5, DRY, 2, 32);
      c.Fill(0, 250, c.width, 150, Shade(DRY, 2));
      PlaceUnit(c, 17, DOMAIN_GROUND, 20, 160, 1);
      PlaceUnit(c, 18, DOMAIN_GROUND, 360, 200, 2);
      Caption(c, "機甲部隊、国境を越える");
      break;
    case 4:
      Gradient(c, SHOAL, 4, SEA, 1, 33);
      PlaceUnit(c, 37, DOMAIN_SEA, 60, 170, 1);
      PlaceUnit(c, 40, DOMAIN_SEA, 400, 230, 2);
      Caption(c, "艦隊、洋上へ");
      break;
    case 5:
      Gradient(c, SHOAL, 5, FOREST, 1, 34);
      PlaceUnit(c, 11, DOMAIN_LOW_AIR, 80, 60, 1);
      PlaceUnit(c, 12, DOMAIN_LOW_AIR, 380, 150, 2);
      Caption(c, "低空を縫うヘリコプター");
      break;
    case 6:
      Gradient(c, SEA, 0, FIRE, 1, 35);
      PlaceUnit(c, 26, DOMAIN_GROUND, 30, 190, 1);
      // Each piece is three pixels wide and the next starts three to the right and one up, so the
      // trails have no gaps; the first one's last piece starts at x 617, y 61.
      for (int i = 0; i < 140; ++i) {  // two trails climbing to the right
        c.Fill(200 + i * 3, 200 - i, 3, 2, Shade(SMOKE, 4));
        c.Fill(240 + i * 3, 230 - i, 3, 2, Shade(SMOKE, 3));
      }
      Caption(c, "誘導弾、発射");
      break;
    case 7:
      Gradient(c, SHOAL, 5, SEA, 2, 36);
      PlaceUnit(c, 42, DOMAIN_SEA, 120, 190, 1);
      PlaceUnit(c, 3, DOMAIN_HIGH_AIR, 420, 40, 2);
      Caption(c, "空母打撃群、出撃");
      break;
    default:  // the title after the show
      Gradient(c, SEA, 0, SEA, 1, 37);
      DrawText(c, 120, 110, "トルヴェイン", 72, true, true, Shade(GOLD, 4));
      DrawText(c, 150, 220, "国境に硝煙が上がる――", 26, true, false, kWhite);
      DrawText(c, 226, 300, "キーを押してください", 18, false, false, Shade(SMOKE, 4));
      break;
  }
  return c;
}

// The news banner: a red band with white text, on the key colour 0.
Canvas Banner() {
  const std::string text = "緊急速報　国境地帯で大規模な武力衝突が発生　各国は非常態勢に入った";
  Canvas measure(4, 4);
  // The text is drawn once on a scratch canvas just for the width DrawText returns, which needs
  // Canvas::Set to ignore points outside the canvas. The 80 gives 40 pixels on either side,
  // matching the x of 40 below; font settings must agree in both calls.
  const int width = DrawText(measure, 0, 0, text, 28, false, true, kWhite) + 80;
  Canvas c(width, 44);
  c.Fill(0, 0, width, 44, Shade(OWNER0 + 2, 1));
  c.Fill(0, 2, width, 2, Shade(GOLD, 4));
  c.Fill(0, 40, width, 2, Shade(GOLD, 4));
  DrawText(c, 40, 8, text, 28, false, true, kWhite);
  return c;
}

// The palette source: every colour once.
Canvas PaletteSource() {
  Canvas c(16, 16);
  for (int i = 0; i < 256; ++i) c.Set(i % 16, i / 16, static_cast<std::uint8_t>(i));
  return c;
}

// Frame f of the logo: hexagon rings growing out of the middle, then the name wiping in.
Canvas LogoFrame(int f) {
  Canvas c(kMovieWidth, kMovieHeight);
  // t goes from 0 in the first frame to 1 in the last, so kMovieFrames must be above 1.
  const double t = static_cast<double>(f) / (kMovieFrames - 1);
  const double radius = 20 + 200 * t;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const double dx = std::fabs(x - kMovieWidth / 2.0), dy = std::fabs(y - kMovieHeight / 2.0);
      const double hex = std::max(dx * 0.866 + dy * 0.5, dy);  // the distance of a hexagon's edge
      // Rings are three pixels thick and 24 apart, counted inwards from the growing radius, so
      // they all move outwards together from frame to frame.
      const double ring = std::fmod(radius - hex, 24.0);
      if (hex < radius && ring >= 0 && ring < 3) c.Set(x, y, Shade(GOLD, 2 + (static_cast<int>(hex) / 24) % 3));
    }
  }
  Canvas name(kMovieWidth, 50);
  DrawText(name, 40, 4, "トルヴェイン", 40, true, true, kWhite);
  // The name starts to appear at t = 0.3 and is complete at 0.8; at 0.55 about half its columns
  // show. The clamp holds it at nothing before and at full width after.
  const int shown = std::clamp(static_cast<int>((t - 0.3) / 0.5 * kMovieWidth), 0, kMovieWidth);
  for (int y = 0; y < name.height; ++y) {
    for (int x = 0; x < shown; ++x) {
      if (std::uint8_t p = name.Get(x, y)) c.Set(x, 95 + y, p);
    }
  }
  return c;
}

// Returns the first name in the [scenario] section that converts to Shift-JIS, or an empty string
// when there is none or the file cannot be opened.
std::string ScenarioName(const std::string& mapPath) {
  std::ifstream in(mapPath);
  bool inScenario = false;
  for (std::string line; std::getline(in, line);) {
    // Without this, a file with CRLF line ends would never match "[scenario]" exactly.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind('[', 0) == 0) inScenario = line == "[scenario]";
    if (!inScenario || line.rfind("name", 0) != 0) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string value = line.substr(eq + 1);
    value.erase(0, value.find_first_not_of(' '));
    std::string sjis;
    if (platform::Utf8ToSjis(value, sjis)) return sjis;
  }
  return "";
}

}  // namespace

// Renders white on black in a 32-bit bitmap, then sets colour wherever the text covers enough of a
// pixel, since a palette canvas cannot hold the blended edges. Returns the text's width in pixels,
// even when the bitmap cannot be made and nothing is drawn.
int DrawText(Canvas& c, int x, int y, const std::string& sjis, int height, bool mincho, bool bold, std::uint8_t colour) {
  LOGFONT font{};
  font.lfHeight = -height;
  font.lfWeight = bold ? 700 : 400;
  font.lfCharSet = SHIFTJIS_CHARSET;
  std::strncpy(font.lfFaceName, mincho ? kMincho : kGothic, sizeof font.lfFaceName - 1);
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT made = CreateFontIndirect(&font);
  HGDIOBJ oldFont = SelectObject(dc, made);
  SIZE extent{};
  GetTextExtentPoint32(dc, sjis.c_str(), static_cast<int>(sjis.size()), &extent);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  // Empty text has no width, and a bitmap needs at least one pixel each way. The negative height
  // below puts the top row first in memory, so row j of the bits is row j of the text.
  info.bmiHeader.biWidth = std::max<LONG>(1, extent.cx);
  info.bmiHeader.biHeight = -std::max<LONG>(1, extent.cy);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    std::memset(bits, 0, static_cast<std::size_t>(extent.cx) * static_cast<std::size_t>(extent.cy) * 4);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    TextOut(dc, 0, 0, sjis.c_str(), static_cast<int>(sjis.size()));
    const auto* p = static_cast<const std::uint8_t*>(bits);
    for (int j = 0; j < extent.cy; ++j) {
      for (int i = 0; i < extent.cx; ++i) {
        if (p[(static_cast<std::size_t>(j) * extent.cx + i) * 4 + 1] > 127) c.Set(x + i, y + j, colour);
      }
    }
    // GDI objects must be out of the device context before they are deleted, so the old bitmap and
    // font are selected back first.
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
  }
  SelectObject(dc, oldFont);
  DeleteObject(made);
  DeleteDC(dc);
  return extent.cx;
}

Canvas DrawTitlePicture(const std::vector<std::string>& names) {
  Canvas c(kPickerWidth, kPickerRowHeight * SCENARIO_COUNT);
  for (int row = 0; row < SCENARIO_COUNT; ++row) {
    const int top = row * kPickerRowHeight;
    c.Fill(0, top, kPickerWidth, kPickerRowHeight, Shade(SEA, row % 2 ? 0 : 1));
    c.Fill(0, top + kPickerRowHeight - 1, kPickerWidth, 1, Shade(SEA, 3));
    // "QTV2002_1-1" is shown as its number, "1-1", on a gold plate.
    std::string number = GetScenarioIdentifier(row);
    // Without an underscore find gives npos, and npos + 1 wraps to 0, so the whole identifier is
    // kept.
    number = number.substr(number.find('_') + 1);
    c.Fill(6, top + 3, 46, kPickerRowHeight - 6, Shade(GOLD, 2));
    DrawText(c, 12, top + 4, number, 16, false, true, kInk);
    const std::string name = row < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(row)] : "";
    DrawText(c, 64, top + 4, name.empty() ? "シナリオ " + number : name, 16, false, false, kWhite);
  }
  return c;
}

// Adds one entry for each scenario, empty when its map is absent, so that names[row] stays in step
// with the rows. A missing map is not an error; DrawTitlePicture then shows the number instead.
bool ReadScenarioNames(const std::string& dataDir, std::vector<std::string>& names, std::string&) {
  names.clear();
  for (int row = 0; row < SCENARIO_COUNT; ++row) {
    const std::filesystem::path map = std::filesystem::path(dataDir) / "maps" / (std::string(GetScenarioIdentifier(row)) + ".map");
    names.push_back(std::filesystem::exists(map) ? ScenarioName(map.string()) : "");
  }
  return true;
}

bool AddStartPictures(const std::string& dataDir, std::vector<Picture>& pictures, std::string& error) {
  std::vector<std::string> names;
  if (!ReadScenarioNames(dataDir, names, error)) return false;
  pictures.push_back({"title2.bmp", false, DrawTitlePicture(names)});
  pictures.push_back({"vq2open/openpal.bmp", false, PaletteSource()});
  for (int n = 0; n < 8; ++n) {
    pictures.push_back({"vq2open/open_0" + std::to_string(n) + ".bmp", false, Scene(n)});
  }
  pictures.push_back({"vq2open/opening.bmp", false, Scene(8)});
  pictures.push_back({"vq2open/emergency.bmp", false, Banner()});
  return true;
}

bool WriteLogoMovie(const std::string& folder, std::string& error) {
  platform::AviMovie movie;
  // Twelve frames a second, 83333 microseconds each after integer division.
  movie.microSecondsPerFrame = 1000000 / 12;
  movie.format.biSize = sizeof movie.format;
  movie.format.biWidth = kMovieWidth;
  movie.format.biHeight = kMovieHeight;
  movie.format.biPlanes = 1;
  movie.format.biBitCount = 8;
  movie.format.biCompression = BI_RGB;
  // Rows are stored without padding, and bitmap rows are aligned to four bytes, so kMovieWidth
  // must be a multiple of four.
  movie.format.biSizeImage = kMovieWidth * kMovieHeight;
  movie.colours.assign(Colours(), Colours() + 256);
  for (int f = 0; f < kMovieFrames; ++f) {
    const Canvas frame = LogoFrame(f);
    std::vector<BYTE> rows;
    rows.reserve(static_cast<std::size_t>(kMovieWidth * kMovieHeight));
    // The positive biHeight means that the bottom row comes first.
    for (int y = kMovieHeight - 1; y >= 0; --y) {
      for (int x = 0; x < kMovieWidth; ++x) rows.push_back(frame.Get(x, y));
    }
    movie.frames.push_back(std::move(rows));
  }
  const std::vector<BYTE> image = platform::BuildAviImage(movie);
  const std::filesystem::path path = std::filesystem::path(folder) / "vq2open" / "qwlogo.avi";
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace art
