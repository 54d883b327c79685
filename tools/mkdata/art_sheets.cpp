// The marks, effect frames, bombing frames, HQ map tiles, and the list of every picture.
#include <algorithm>
#include <cmath>

#include "art.h"
#include "catalogue.h"
#include "graphics/sheet_layout.h"
#include "model/unit_types.h"

namespace art {
namespace {

// Digits of three columns by five rows ('1' two columns), '#' set.
const char* const kDigits[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#", "##", ".#", ".#", ".#"},     {"###", "..#", "###", "#..", "###"},
    {"###", "..#", "###", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"},
};

// A number 1..10 in a 12 x 12 box at (x, y): pixels of colour with an ink outline.
void Number(Canvas& c, int x, int y, int n, std::uint8_t colour) {
  // The number is drawn in a 12 x 12 canvas of its own, so that the outline pass works on its
  // pixels alone and nothing it draws can reach the neighbouring box.
  std::string text = std::to_string(n);
  int width = -1;
  // Each digit takes twice its columns plus one pixel of gap, and starting at -1 drops the gap
  // after the last. "10" gives -1 + 5 + 7 = 11 and starts at pixel 0 of the box; "7" gives 6 and
  // starts at pixel 3.
  for (char d : text) width += static_cast<int>(std::string(kDigits[d - '0'][0]).size()) * 2 + 1;
  int at = x + (12 - width) / 2;
  Canvas box(12, 12);
  for (char d : text) {
    const auto& glyph = kDigits[d - '0'];
    int w = static_cast<int>(std::string(glyph[0]).size());
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < w; ++col) {
        // Each '#' becomes a 2 x 2 block, so five rows fill pixels 1 to 10 and leave one row above
        // and below for the outline. Subtracting x turns the sheet position into one inside the
        // box.
        if (glyph[row][col] == '#') box.Fill(at - x + col * 2, 1 + row * 2, 2, 2, colour);
      }
    }
    at += w * 2 + 1;
  }
  Pen pen{box, 0, 0, 12};
  pen.Outline(kInk);
  c.Blit(box, x, y);
}

// Paints the hex pixels that the test accepts. The test gets coordinates inside the tile, so a
// pattern looks the same wherever the tile lies on the sheet. It is a plain function pointer, so a
// lambda passed here cannot capture anything.
void HexFill(Canvas& c, int x, int y, int size, std::uint8_t inside, bool (*where)(int, int)) {
  for (int ly = 0; ly < size; ++ly) {
    for (int lx = 0; lx < size; ++lx) {
      if (IsInsideHex(size, lx, ly) && where(lx, ly)) c.Set(x + lx, y + ly, inside);
    }
  }
}

// True for a hex pixel that has the outside within thickness steps to the left, right, up or down.
// It asks IsInsideHex about coordinates below 0 and beyond size too, and needs false for them.
bool HexBorder(int size, int lx, int ly, int thickness) {
  if (!IsInsideHex(size, lx, ly)) return false;
  for (int d = 1; d <= thickness; ++d) {
    if (!IsInsideHex(size, lx - d, ly) || !IsInsideHex(size, lx + d, ly) || !IsInsideHex(size, lx, ly - d) ||
        !IsInsideHex(size, lx, ly + d)) {
      return true;
    }
  }
  return false;
}

void HexRing(Canvas& c, int x, int y, int size, int thickness, std::uint8_t colour) {
  for (int ly = 0; ly < size; ++ly) {
    for (int lx = 0; lx < size; ++lx) {
      if (HexBorder(size, lx, ly, thickness)) c.Set(x + lx, y + ly, colour);
    }
  }
}

// Draws one set of hex marks, at 32 or 16 pixels. MarkSource puts each mark's place into r, which
// is reused, so each drawing must come before the next MarkSource call.
void MarksAt(Canvas& c, int size) {
  MarkRect r{};
  MarkSource(MARK_CANDIDATE, size, 0, r);
  // The ring's thickness follows the size: 32 / 16 gives two pixels and 16 / 16 gives one.
  HexRing(c, r.x, r.y, size, size / 16, Shade(GOLD, 5));
  MarkSource(MARK_CENTRE, size, 0, r);
  {
    Pen p{c, r.x, r.y, size};
    p.Ellipse(16, 16, 7, 7, Shade(OWNER0 + 2, 3));
    // The smaller disc of colour 0 cuts the first one down to a ring. The cross has to come after
    // it, or its middle would be erased.
    p.Ellipse(16, 16, 5, 5, 0);
    p.Line(16, 6, 16, 26, 1.2, Shade(OWNER0 + 2, 3));
    p.Line(6, 16, 26, 16, 1.2, Shade(OWNER0 + 2, 3));
  }
  MarkSource(MARK_MOVE, size, 0, r);
  // Both conditions together leave only pixels whose column and row are both even, one in four:
  // (2, 4) is set, (3, 3) is not.
  HexFill(c, r.x, r.y, size, Shade(FOAM, 5), [](int lx, int ly) { return (lx + ly) % 2 == 0 && ly % 2 == 0; });
  MarkSource(MARK_FOG, size, 0, r);
  // The whole rectangle gets the key white first, so it remains outside the hex and in the gaps of
  // the checkerboard drawn next.
  c.Fill(r.x, r.y, r.width, r.height, kKeyWhite);
  HexFill(c, r.x, r.y, size, Shade(SMOKE, 1), [](int lx, int ly) { return (lx + ly) % 2 == 0; });
  MarkSource(MARK_HEX_MASK, size, 0, r);
  HexFill(c, r.x, r.y, size, kKeyWhite, [](int, int) { return true; });
  MarkSource(MARK_RANGE, size, 0, r);
  // One pixel in sixteen is dotted, and the ring comes second so that it stays unbroken.
  HexFill(c, r.x, r.y, size, Shade(OWNER0 + 2, 4), [](int lx, int ly) { return lx % 4 == 0 && ly % 4 == 0; });
  HexRing(c, r.x, r.y, size, 1, Shade(OWNER0 + 2, 3));
}

// One moment of a blast on the pen's 32-unit square. The discs go from largest to smallest, each
// leaving a rim of the one before. The eight rays are about 45 degrees apart (0.785 radians) and
// turn by 0.3 radians with each frame, which makes the blast flicker.
void Burst(Pen& p, double r, int frame, bool smoke) {
  if (r <= 0) return;
  if (smoke) p.Ellipse(16, 17, r * 1.1, r, Shade(SMOKE, 2 + frame % 2));
  p.Ellipse(16, 16, r, r * 0.9, smoke ? Shade(FIRE, 1) : Shade(FIRE, 2));
  p.Ellipse(16, 16, r * 0.7, r * 0.65, Shade(FIRE, 3));
  p.Ellipse(16, 16, r * 0.4, r * 0.35, Shade(GOLD, 5));
  for (int i = 0; i < 8; ++i) {
    double a = i * 0.785 + frame * 0.3;
    p.Line(16 + std::cos(a) * r * 0.6, 16 + std::sin(a) * r * 0.6, 16 + std::cos(a) * r * 1.3,
           16 + std::sin(a) * r * 1.3, 1.1, Shade(FIRE, 4));
  }
}

// The radius table holds eight entries, so frame must be 0 to 7; the fire is widest in frame 3.
void FireFrame(Canvas& c, int x, int y, int size, int frame) {
  constexpr double kRadius[8] = {3, 6, 9, 11, 10, 8, 5, 3};
  Pen p{c, x, y, size};
  Burst(p, kRadius[frame], frame, false);
}

// Frames 0 to 4 are a growing burst with smoke. From frame 5 a cloud with a small glowing core
// replaces it, its smoke stepping through shades 1, 2 and 3. Frame must be 0 to 7.
void ExplosionFrame(Canvas& c, int x, int y, int size, int frame) {
  constexpr double kRadius[8] = {4, 8, 11, 13, 14, 13, 11, 8};
  Pen p{c, x, y, size};
  if (frame >= 5) {
    p.Ellipse(16, 15, kRadius[frame] * 1.1, kRadius[frame], Shade(SMOKE, 1 + frame - 5));
    p.Ellipse(16, 15, kRadius[frame] * 0.5, kRadius[frame] * 0.45, Shade(FIRE, 1));
  } else {
    Burst(p, kRadius[frame], frame, true);
  }
}

// One flat colour for each terrain kind, using the same numbers 1 to 26 as DrawTerrain. Kinds 19
// to 26 are the snowy forms, and any number without a case gets a grey.
std::uint8_t TerrainColour(int kind) {
  switch (kind) {
    case 1: return Shade(GRASS, 3);
    case 2: return Shade(DRY, 3);
    case 3: return Shade(MARSH, 3);
    case 4: return Shade(LAKE, 3);
    case 5: return Shade(SHOAL, 3);
    case 6: return Shade(SHALLOW, 3);
    case 7: return Shade(RIVER, 3);
    case 8: return Shade(RIVER, 1);
    case 9: return Shade(SEA, 3);
    case 10: return Shade(FOREST, 4);
    case 11: return Shade(FOREST, 2);
    case 12: return Shade(DRY, 2);
    case 13: return Shade(ROCK, 3);
    case 14: return Shade(ROCK, 1);
    case 15: return Shade(SAND, 4);
    case 16: return Shade(SAND, 2);
    case 17: return Shade(CONCRETE, 3);
    case 18: return Shade(ROAD, 3);
    case 19: return Shade(SNOW, 5);
    case 20: return Shade(SNOW, 3);
    case 21: return Shade(SNOW, 2);
    case 22: return Shade(FOREST, 5);
    case 23: return Shade(FOREST, 3);
    case 24: return Shade(SNOW, 1);
    case 25: return Shade(ROCK, 4);
    case 26: return Shade(ROCK, 5);
    case 0: return kInk;
    default: return Shade(CONCRETE, 2);
  }
}

}  // namespace

Canvas DrawMarkSheet() {
  Canvas c(MARK_SHEET_WIDTH, MARK_SHEET_HEIGHT);
  // The ten boxes fill columns 0 to 119, so the carry mark starts at 120.
  for (int n = 1; n <= 10; ++n) Number(c, 12 * (n - 1), 0, n, kWhite);
  {
    Pen p{c, 120, 0, 16};
    // The carry mark: a crate with an arrow, 16 x 12.
    p.Rect(2, 8, 22, 22, Shade(GOLD, 3));
    p.Rect(2, 8, 22, 10, Shade(GOLD, 5));
    p.Polygon({24, 4, 31, 12, 27, 12, 27, 22, 21, 22, 21, 12, 17, 12}, kWhite);
    p.Outline(kInk);
    c.Fill(120, 12, 16, 4, 0);
  }
  {
    // At size 8 a pixel is four units, so the pole, down to unit 36, is nine pixels tall and
    // reaches row 20. The two fills below clear what lies to the right of the flag and under the
    // pole.
    Pen p{c, 96, 12, 8};
    p.Rect(4, 2, 8, 36, kInk);
    p.Polygon({8, 2, 30, 9, 8, 17}, kWhite);
    c.Fill(104, 12, 8, 8, 0);
    c.Fill(96, 21, 8, 3, 0);
  }
  MarksAt(c, 32);
  MarksAt(c, 16);
  return c;
}

Canvas DrawSmallMarks() {
  Canvas c(120, 12);
  for (int n = 1; n <= 10; ++n) Number(c, 12 * (n - 1), 0, n, Shade(GOLD, 5));
  return c;
}

// The hexagon highlight behind a unit's picture in the dialogs: a gold outline of a 32-pixel hex on
// the key colour.
Canvas DrawHexHighlight() {
  Canvas c(32, 32);
  Pen p{c, 0, 0, 32};
  // The first corner is repeated at the end, so the six lines drawn from consecutive pairs close
  // the outline.
  const double hex[] = {16, 0.5, 31.5, 8, 31.5, 24, 16, 31.5, 0.5, 24, 0.5, 8, 16, 0.5};
  for (int i = 0; i + 3 < static_cast<int>(std::size(hex)); i += 2) {
    p.Line(hex[i], hex[i + 1], hex[i + 2], hex[i + 3], 1.5, Shade(GOLD, 5));
  }
  return c;
}

void DrawExplosionFrame(Canvas& c, int x, int y, int size, int frame) { ExplosionFrame(c, x, y, size, frame); }

// The top row holds the large fire, the second the large explosion. The 16-pixel frames share the
// last row, fire from column 0 and explosion from 128.
Canvas DrawEffectSheet() {
  Canvas c(256, 80);
  for (int i = 0; i < 8; ++i) {
    FireFrame(c, 32 * i, 0, 32, i);
    ExplosionFrame(c, 32 * i, 32, 32, i);
    FireFrame(c, 16 * i, 64, 16, i);
    ExplosionFrame(c, 128 + 16 * i, 64, 16, i);
  }
  return c;
}

Canvas DrawBombingSheet(int size, bool water) {
  Canvas c(9 * size, size);
  const double spots[3][2] = {{10, 12}, {22, 10}, {16, 22}};
  for (int frame = 0; frame < 9; ++frame) {
    Pen p{c, frame * size, 0, size};
    for (int k = 0; k < 3; ++k) {
      // The three bombs fall two frames apart and each shows for ages 0 to 5. In frame 4 their
      // ages are 4, 2 and 0, with radii 8.4, 5.2 and 2.
      int age = frame - k * 2;
      if (age < 0 || age > 5) continue;
      double r = 2 + age * 1.6, x = spots[k][0], y = spots[k][1];
      if (water) {
        p.Ellipse(x, y + 2, r, r * 0.4, Shade(FOAM, 3));
        p.Polygon({x - r * 0.5, y + 2, x, y - r * 1.4, x + r * 0.5, y + 2}, Shade(FOAM, 5));
      } else {
        p.Ellipse(x, y + 1, r * 1.1, r * 0.7, Shade(EARTH, 1 + age % 2));
        // The flame ends after age 3, leaving only thrown earth for the last two ages.
        if (age < 4) p.Ellipse(x, y, r * 0.7, r * 0.6, Shade(FIRE, 3 + age % 2));
      }
    }
  }
  return c;
}

Canvas DrawHqTiles() {
  Canvas c(HQ_TILE_COUNT * 3, 3);
  for (int k = 0; k < HQ_TILE_COUNT; ++k) {
    std::uint8_t colour;
    // Tiles 0 to 25 are terrain kinds 1 to 26, tiles 26 to 35 are owners 0 to 9, and the rest
    // start again at terrain kind 2 (36 - 34).
    if (k < 26) {
      colour = TerrainColour(k + 1);
    } else if (k < 36) {
      colour = OwnerShade(k - 26, 3);
    } else {
      colour = TerrainColour(k - 34);
    }
    c.Fill(3 * k, 0, 3, 3, colour);
  }
  return c;
}

// Builds a table from icon number to category, with -1 where no unit type uses the icon. Its
// length later sets the height of the unit sheets. If the weapon table fails, the caller's vector
// is left as it was.
bool CategoriesOfIcons(const std::string& dataDir, std::vector<int>& categoryOfIcon, std::string& error) {
  std::vector<WeaponRecord> weapons;
  if (!BuildWeaponTable(dataDir, weapons, error)) return false;
  categoryOfIcon.assign(1, -1);
  for (const WeaponRecord& w : weapons) {
    u16 category = w.category, icon = w.icon32;
    if (category == CATEGORY_NONE) continue;
    // The table grows to the highest icon met: icon 7 in a table of one makes eight rows, the new
    // ones -1. When types share an icon, the last one decides.
    if (icon >= categoryOfIcon.size()) categoryOfIcon.resize(icon + 1u, -1);
    categoryOfIcon[icon] = category;
  }
  // Row 0 stands in for an icon beyond the sheet.
  if (categoryOfIcon[0] < 0) categoryOfIcon[0] = 65535;
  return true;
}

std::vector<Picture> AllPictures(const std::vector<int>& categoryOfIcon) {
  std::vector<Picture> out;
  for (int size : {32, 16}) {
    Canvas terrain(TERRAIN_SHEET_COLUMNS * size, TERRAIN_SHEET_ROWS * size);
    DrawTerrainSheet(terrain, size);
    out.push_back({size == 32 ? "ter32.bmp" : "ter16.bmp", false, std::move(terrain)});
    Canvas units(UNIT_SHEET_COLUMNS * size, static_cast<int>(categoryOfIcon.size()) * size);
    DrawUnitSheet(units, size, categoryOfIcon);
    out.push_back({size == 32 ? "unit32.bmp" : "unit16.bmp", false, std::move(units)});
    Canvas roads(ROAD_SHEET_COLUMNS * size, ROAD_SHEET_ROWS * size);
    DrawRoadSheet(roads, size);
    out.push_back({size == 32 ? "Road_32.bmp" : "Road_16.bmp", false, std::move(roads)});
    Canvas coast(COAST_SHEET_COLUMNS * size, COAST_SHEET_ROWS * size);
    DrawCoastSheet(coast, size);
    out.push_back({size == 32 ? "Beach_32.bmp" : "Beach_16.bmp", true, std::move(coast)});
  }
  Canvas marks = DrawMarkSheet();
  // The sheet is copied here and moved on the next line; swapping the two would store an emptied
  // canvas.
  out.push_back({"Rnmark8.bmp", false, marks});
  out.push_back({"#8011", true, std::move(marks)});
  out.push_back({"#8012", true, Canvas(32, 32)});
  out.push_back({"#8013", true, Canvas(16, 16)});
  out.push_back({"#8020", true, DrawSmallMarks()});
  out.push_back({"#147", true, DrawEffectSheet()});
  out.push_back({"#155", true, DrawHexHighlight()});
  out.push_back({"#8800", true, DrawBombingSheet(32, false)});
  out.push_back({"#8802", true, DrawBombingSheet(32, true)});
  out.push_back({"#8994", true, DrawBombingSheet(16, false)});
  out.push_back({"#8993", true, DrawBombingSheet(16, true)});
  out.push_back({"category.BMP", true, DrawCategorySheet()});
  out.push_back({"HQTERA.BMP", true, DrawHqTiles()});
  out.push_back({"news.bmp", false, DrawNewsPage()});
  for (Picture& p : DialogFightPictures()) out.push_back(std::move(p));
  AddWindowPictures(out);
  return out;
}

}  // namespace art
