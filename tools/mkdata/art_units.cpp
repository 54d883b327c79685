// Unit silhouettes by kind, in the owner's colours, and the category icons.
#include <map>

#include "art.h"
#include "graphics/icons.h"

namespace art {
namespace {

// Draws the unit silhouettes from simple shapes in a square of 32 units that the Pen scales to the
// cell. A category number is first reduced to one of these kinds, so that many categories share a
// drawing, and DrawKind then paints that kind in three shades. The unit sheet takes the shades
// from the owner and adds an ink outline. The category sheet paints the same shapes white and ink
// on a plate in the owner's colour. Shapes painted later cover earlier ones, so the order of the
// calls is part of each picture.
enum Kind : int {
  K_JET, K_BOMBER, K_AWACS, K_PROP, K_HELI, K_TANK, K_IFV, K_APC, K_SPG, K_GUN, K_ROCKET, K_AAGUN, K_SAM, K_TRUCK,
  K_RADAR, K_INFANTRY, K_CIVILIANS, K_WARSHIP, K_SMALLSHIP, K_CARRIER, K_LANDING, K_HOVER, K_CARGO, K_SUB, K_HQ,
  K_MISSILE, K_BASE, K_GENERIC,
};

// The ink disc has to come first, because the steel hub of 0.45 times its radius is painted on top
// of it; r = 3 leaves a hub of 1.35 inside a dark tyre.
void Wheels(Pen& p, std::initializer_list<double> xs, double y, double r) {
  for (double x : xs) {
    p.Ellipse(x, y, r, r, kInk);
    p.Ellipse(x, y, r * 0.45, r * 0.45, Shade(STEEL, 3));
  }
}

void Tracks(Pen& p, double x0, double x1, double y) {
  p.Polygon({x0, y - 2.5, x1, y - 2.5, x1 + 2, y, x1, y + 2.5, x0, y + 2.5, x0 - 2, y}, kInk);
  // Road wheels step by 3.5 from one unit inside the left end while they stay one unit inside the
  // right. Tracks from 6 to 26 get six, at 7, 10.5, 14, 17.5, 21 and 24.5.
  for (double x = x0 + 1; x <= x1 - 1; x += 3.5) p.Ellipse(x, y, 1.3, 1.3, Shade(STEEL, 2));
}

// The point (x, y) lies just above the hips, not at the feet: the figure reaches from y - 9 at the
// top of the head to y + 6 at the boots. Without a rifle it gets an earth-coloured box at its
// side, which is all that sets civilians apart from infantry.
void Soldier(Pen& p, double x, double y, std::uint8_t body, std::uint8_t dark, bool rifle) {
  p.Ellipse(x, y - 7, 2, 2, Shade(SAND, 4));
  p.Rect(x - 1.3, y - 7.5, x + 1.3, y - 6.8, dark);
  p.Polygon({x - 2.5, y - 5, x + 2.5, y - 5, x + 2, y + 1, x - 2, y + 1}, body);
  p.Line(x - 1.2, y + 1, x - 1.8, y + 6, 1.4, dark);
  p.Line(x + 1.2, y + 1, x + 1.8, y + 6, 1.4, dark);
  if (rifle) {
    p.Line(x - 3.5, y - 1, x + 4.5, y - 6, 1.0, kInk);
  } else {
    p.Rect(x + 2, y - 3, x + 5, y + 0.5, Shade(EARTH, 3));
  }
}

}  // namespace

// The table is built once, on the first call. A category outside 0 to 53, negative ones included,
// falls back to K_GENERIC, so callers need no range check of their own.
int KindOfCategory(int category) {
  static const std::map<int, int> kKinds = {
      {0, K_JET},       {1, K_JET},        {2, K_JET},       {3, K_JET},      {4, K_BOMBER},   {5, K_JET},
      {6, K_AWACS},     {7, K_JET},        {8, K_PROP},      {9, K_PROP},     {10, K_PROP},    {11, K_HELI},
      {12, K_HELI},     {13, K_HELI},      {14, K_HELI},     {15, K_HELI},    {16, K_HELI},    {17, K_TANK},
      {18, K_IFV},      {19, K_APC},       {20, K_APC},      {21, K_APC},     {22, K_SPG},     {23, K_GUN},
      {24, K_ROCKET},   {25, K_AAGUN},     {26, K_SAM},      {27, K_SAM},     {28, K_SAM},     {29, K_SAM},
      {30, K_ROCKET},   {31, K_MISSILE},   {32, K_TRUCK},    {33, K_RADAR},   {34, K_INFANTRY}, {35, K_CIVILIANS},
      {36, K_INFANTRY}, {37, K_WARSHIP},   {38, K_WARSHIP},  {39, K_WARSHIP}, {40, K_SMALLSHIP}, {41, K_SMALLSHIP},
      {42, K_CARRIER},  {43, K_CARRIER},   {44, K_LANDING},  {45, K_HOVER},   {46, K_CARGO},   {47, K_CARGO},
      {48, K_SUB},      {49, K_HQ},        {50, K_HQ},       {51, K_LANDING}, {52, K_SUB},     {53, K_BASE},
  };
  auto found = kKinds.find(category);
  return found == kKinds.end() ? K_GENERIC : found->second;
}

// The caller chooses the three colours, but a few details use fixed ones, such as tyres, a
// missile's flame or a base's concrete, and look the same for all owners. A kind without a case,
// K_GENERIC among them, ends in the default disc.
void DrawKind(Pen& p, int kind, std::uint8_t body, std::uint8_t dark, std::uint8_t light) {
  switch (kind) {
    case K_JET:
    case K_AWACS:
      p.Polygon({16, 3, 18, 9, 18, 24, 16, 27, 14, 24, 14, 9}, body);
      p.Polygon({17, 12, 29, 21, 29, 23, 17, 19, 15, 19, 3, 23, 3, 21, 15, 12}, body);
      p.Polygon({16.8, 23, 22, 28, 22, 29.5, 15.2, 27, 10, 29.5, 10, 28, 15.2, 23}, dark);
      p.Polygon({16, 5, 17, 9, 15, 9}, light);
      if (kind == K_AWACS) {
        p.Ellipse(16, 16, 6, 3, dark);
        p.Ellipse(16, 15.5, 5, 1.5, light);
      }
      break;
    case K_BOMBER:
      p.Polygon({16, 2, 18.5, 8, 18.5, 26, 16, 29, 13.5, 26, 13.5, 8}, body);
      p.Polygon({18, 11, 31, 22, 31, 24, 18, 18, 14, 18, 1, 24, 1, 22, 14, 11}, body);
      // Engine height follows the distance from the centre line at a quarter unit per unit: the
      // outer pair at 6 and 26 sits at 19 - 2.5 = 16.5, the inner pair at 10 and 22 at 17.5.
      for (double x : {6.0, 10.0, 22.0, 26.0}) p.Ellipse(x, 19 - (x < 16 ? 16 - x : x - 16) * 0.25, 1.2, 2, dark);
      p.Polygon({17, 25, 22, 29, 10, 29, 15, 25}, dark);
      break;
    case K_PROP:
      p.Ellipse(16, 16, 3.2, 13, body);
      p.Rect(2, 12, 30, 15.5, body);
      p.Rect(9, 26, 23, 28.5, dark);
      for (double x : {8.0, 24.0}) {
        p.Ellipse(x, 12.5, 1.6, 3, dark);
        p.Line(x - 3, 9.5, x + 3, 9.5, 0.8, kInk);
      }
      p.Ellipse(16, 6, 2, 3, light);
      break;
    case K_HELI:
      p.Ellipse(13, 18, 7, 5, body);
      p.Line(18, 17, 30, 15, 2.2, body);
      p.Rect(28, 11, 30, 17, dark);
      p.Ellipse(10, 17, 3, 2.5, light);
      p.Line(6, 24, 20, 24, 1, kInk);
      p.Line(13, 13, 13, 10, 1.2, kInk);
      p.Line(1, 10, 27, 10, 1.1, kInk);
      break;
    case K_TANK:
    case K_SPG:
    case K_AAGUN:
    case K_IFV:
      Tracks(p, 6, 26, 24);
      p.Polygon({3, 21, 29, 21, 27, 15, 5, 15}, body);
      if (kind == K_TANK) {
        p.Polygon({10, 15, 22, 15, 20, 9, 12, 9}, dark);
        p.Line(20, 11.5, 31, 11.5, 1.6, dark);
      } else if (kind == K_SPG) {
        p.Rect(8, 8, 22, 15, dark);
        p.Line(20, 10, 31, 4, 2.2, dark);
      } else if (kind == K_AAGUN) {
        p.Rect(11, 10, 21, 15, dark);
        p.Line(17, 11, 27, 2, 1, kInk);
        p.Line(19, 12, 29, 4, 1, kInk);
      } else {
        // Only K_IFV is left for this branch; its upper hull is in the body colour so that it
        // merges with the hull below, and the small turret stands on top at 11.
        p.Rect(5, 11, 27, 15, body);
        p.Rect(5, 11, 27, 12, light);
        p.Rect(14, 7, 20, 11, dark);
        p.Line(19, 8.5, 28, 8.5, 1, kInk);
      }
      p.Rect(5, 15, 27, 16.3, light);
      break;
    case K_APC:
    case K_TRUCK:
    case K_RADAR:
    case K_ROCKET:
    case K_SAM:
    case K_HQ:
      if (kind == K_APC) {
        p.Polygon({2, 22, 30, 22, 30, 15, 26, 12, 6, 12, 2, 16}, body);
        p.Rect(4, 15, 28, 16.3, light);
        p.Rect(13, 8, 19, 12, dark);
        Wheels(p, {8, 16, 24}, 24, 3);
      } else {
        // The remaining five kinds share one lorry, with the cab on the right and a bed whose top
        // is at 17. Each test below adds the load of one kind, so a new vehicle needs only its own
        // load.
        Wheels(p, {8, 15, 24}, 24, 3);
        p.Rect(22, 12, 30, 21, body);
        p.Rect(25, 13.5, 29, 17, light);
        p.Rect(2, 17, 22, 21, dark);
        if (kind == K_TRUCK) p.Rect(2, 9, 21, 17, body);
        if (kind == K_RADAR) {
          p.Line(11, 17, 11, 9, 1.2, kInk);
          p.Polygon({4, 3, 18, 9, 17, 11, 3, 6}, light);
          p.Polygon({4, 3, 18, 9, 16, 8, 5, 4.5}, dark);
        }
        if (kind == K_ROCKET) p.Polygon({3, 16, 19, 7, 21, 10, 5, 18}, body);
        if (kind == K_SAM) {
          p.Line(5, 15, 21, 5, 2.2, light);
          p.Line(5, 11, 21, 1, 2.2, light);
          p.Rect(4, 13, 10, 17, body);
        }
        if (kind == K_HQ) {
          p.Rect(2, 9, 21, 17, body);
          p.Line(6, 9, 6, 1, 0.8, kInk);
          p.Rect(6, 1, 12, 4.5, light);
          p.Line(17, 9, 19, 2, 0.8, kInk);
        }
      }
      break;
    case K_GUN:
      Wheels(p, {15}, 23, 4.5);
      p.Line(4, 27, 15, 22, 1.8, dark);
      p.Line(8, 28, 15, 22, 1.8, dark);
      p.Rect(11, 16, 19, 22, body);
      p.Line(15, 19, 30, 8, 2.2, body);
      break;
    case K_INFANTRY:
    case K_CIVILIANS:
      Soldier(p, 9, 22, body, dark, kind == K_INFANTRY);
      Soldier(p, 17, 20, body, dark, kind == K_INFANTRY);
      Soldier(p, 25, 22, body, dark, kind == K_INFANTRY);
      break;
    case K_WARSHIP:
    case K_SMALLSHIP:
    case K_CARGO:
    case K_LANDING: {
      // Despite its name, len is how much shorter the hull gets, half at each end: a small ship's
      // deck runs from 5 to 27 instead of 1 to 31. The superstructure does not shrink with it, and
      // its gun ends at 27, just at the shortened bow. The case needs its braces because later
      // labels may not jump past this initialisation.
      double len = kind == K_SMALLSHIP ? 8 : 0;
      p.Polygon({1 + len / 2, 19, 31 - len / 2, 19, 27 - len / 2, 26, 4 + len / 2, 26}, body);
      p.Rect(4 + len / 2, 19, 28 - len / 2, 20.3, light);
      if (kind == K_CARGO) {
        p.Rect(6, 13, 12, 19, dark);
        p.Rect(13, 13, 19, 19, light);
        p.Rect(22, 9, 27, 19, body);
      } else if (kind == K_LANDING) {
        p.Rect(5, 12, 22, 19, dark);
        p.Rect(22, 8, 27, 19, body);
        p.Polygon({1, 19, 5, 19, 5, 26}, dark);
      } else {
        p.Rect(11, 12, 20, 19, dark);
        p.Rect(13, 7, 17, 12, body);
        p.Line(15, 7, 15, 2, 0.8, kInk);
        p.Line(20, 16, 27, 15, 1.2, kInk);
      }
      break;
    }
    case K_CARRIER:
      p.Polygon({1, 17, 31, 17, 28, 25, 4, 25}, body);
      p.Rect(1, 15, 31, 17.5, dark);
      p.Rect(21, 9, 26, 15, body);
      p.Line(6, 16.2, 18, 16.2, 0.6, kWhite);
      break;
    case K_HOVER:
      // The ink skirt goes first; the hull then hides its upper part down to 21 and leaves the
      // lower rim showing.
      p.Ellipse(16, 22, 14, 5, kInk);
      p.Rect(5, 13, 27, 21, body);
      p.Ellipse(9, 12, 3, 3, dark);
      p.Ellipse(23, 12, 3, 3, dark);
      break;
    case K_SUB:
      p.Ellipse(16, 20, 14, 4, body);
      p.Rect(12, 12, 18, 18, dark);
      p.Line(4, 22, 28, 22, 0.8, dark);
      break;
    case K_MISSILE:
      p.Line(6, 26, 26, 6, 3.2, body);
      p.Polygon({26, 6, 29, 3, 27.5, 8}, light);
      p.Polygon({6, 22, 4, 28, 10, 26}, dark);
      p.Ellipse(4, 28, 2.5, 2.5, Shade(FIRE, 4));
      break;
    case K_BASE:
      p.Rect(3, 20, 29, 27, Shade(CONCRETE, 3));
      p.Line(8, 20, 24, 6, 3, body);
      p.Rect(12, 22, 20, 25, dark);
      break;
    default:
      p.Ellipse(16, 16, 10, 10, body);
      p.Ellipse(13, 13, 4, 4, light);
      break;
  }
}

void DrawUnitShape(Pen& p, int category, int owner) {
  DrawKind(p, KindOfCategory(category), OwnerShade(owner, 3), OwnerShade(owner, 1), OwnerShade(owner, 5));
  // The outline comes last so that it follows the finished silhouette rather than its separate
  // parts.
  p.Outline(kInk);
}

// Rows follow the list's order and the nine columns are owners 1 to 9, so the sheet needs 9 * size
// by list length * size pixels. With size 32, row 2 and column 3 start at (96, 64) and show owner
// 4.
void DrawUnitSheet(Canvas& sheet, int size, const std::vector<int>& categoryOfIcon) {
  for (std::size_t row = 0; row < categoryOfIcon.size(); ++row) {
    // A negative entry leaves its row untouched but still takes up its place, so later icons keep
    // their row numbers.
    if (categoryOfIcon[row] < 0) continue;
    for (int column = 0; column < 9; ++column) {
      Pen pen{sheet, column * size, static_cast<int>(row) * size, size};
      DrawUnitShape(pen, categoryOfIcon[row], column + 1);
    }
  }
}

Canvas DrawCategorySheet() {
  constexpr int kColumns = 54;
  Canvas sheet(kColumns * 16, 10 * 16, kKeyWhite);
  for (int row = 0; row < 10; ++row) {
    // Row n is nation n's colour; rows 0 and 9 the neutral grey of nobody.
    int owner = row >= 1 && row <= 8 ? row : 0;
    for (int category = 0; category <= 52; ++category) {
      // The column comes from the lookup, not from the category number, and must lie within 0 to
      // 53 to fall on the sheet. Columns that no category maps to keep the kKeyWhite background.
      int column = GetCategoryColumn(category);
      Pen plate{sheet, column * 16, row * 16, 16};
      // The darker square is painted first and the smaller one over it, leaving a border of 2
      // units, which is one pixel at this size.
      plate.Rect(1, 1, 31, 31, OwnerShade(owner, 1));
      plate.Rect(3, 3, 29, 29, OwnerShade(owner, 3));
      // The plate already carries the owner's colour, so the unit is plain white with ink details.
      // Body and light are the same white here, so light details on the body do not show.
      DrawKind(plate, KindOfCategory(category), kWhite, kInk, kWhite);
    }
  }
  return sheet;
}

}  // namespace art
