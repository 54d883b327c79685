// The site event animation's sheets of the program folder: "event.bmp" (the frame, the capture and
// destruction label strips and the bar segment) and "build.bmp" (a picture of each site type and
// the picture of a building in ruins, laid over one under repair).
#include <cmath>

#include "dialog_art.h"
#include "model/records.h"

namespace art {
namespace {

// The building picture is as wide as a label strip, and the frame is 16 pixels wider, so both sit
// in it with 8 pixels left on either side. A building is 112 pixels high, which is the height of
// the sky that DrawEventSheet paints in the frame from y 8 to 119. Changing one of these sizes
// means changing the literal offsets there too.
constexpr int kFrameW = 224, kFrameH = 176, kStripW = 208, kStripH = 40;
constexpr int kBuildW = 208, kBuildH = 112;

// Copies one building picture into its row of the sheet.
void PutRow(Canvas& sheet, const Canvas& picture, int row) {
  // Rows are kBuildH apart, so row 16, the last of the 17, starts at y 1792 and ends at 1903, the
  // sheet's bottom line.
  for (int y = 0; y < kBuildH; ++y) {
    for (int x = 0; x < kBuildW; ++x) sheet.Set(x, row * kBuildH + y, picture.Get(x, y));
  }
}

void Windows(Pen& pen, double x0, double y0, double x1, double y1, std::uint8_t lit) {
  // A window is 0.7 by 0.8 units on a pitch of 1.4 by 1.6. The tests ask whether the whole window
  // still fits, so none is cut at the wall's edge. For the tower 3,5 to 8,15.2 the area is 3.4,5.6
  // to 7.6,14.6, which gives columns at 3.4, 4.8 and 6.2 and six rows.
  for (double y = y0; y + 0.8 <= y1; y += 1.6) {
    for (double x = x0; x + 0.7 <= x1; x += 1.4) pen.Rect(x, y, x + 0.7, y + 0.8, lit);
  }
}

// The wall goes down first because the windows are painted over it, kept 0.4 units from the sides
// and 0.6 from top and bottom.
void Tower(Pen& pen, double x0, double y0, double x1, double y1, std::uint8_t wall) {
  pen.Rect(x0, y0, x1, y1, wall);
  Windows(pen, x0 + 0.4, y0 + 0.6, x1 - 0.4, y1 - 0.6, Shade(GOLD, 4));
}

// The strip starts at 15.2, the line where most buildings end, and reaches the lower edge of the
// picture at 17.2.
void Ground(Pen& pen, std::uint8_t colour) { pen.Rect(0, 15.2, 32, 17.2, colour); }

// Shapes are painted back to front, so the order of calls within a case decides what covers what.
// Two pairs of types share a drawing, yet still get a row each in the sheet, since
// DrawBuildingSheet calls this once per type.
void DrawSite(Pen& pen, int type) {
  const std::uint8_t wall = Shade(CONCRETE, 2), dark = Shade(CONCRETE, 0), roof = Shade(ROOF, 2);
  switch (type) {
    case SITETYPE_CAPITAL:
      Ground(pen, Shade(CONCRETE, 1));
      pen.Rect(5, 9, 27, 15.2, wall);
      pen.Rect(13, 6, 19, 9, wall);
      pen.Ellipse(16, 6, 3.2, 2.6, Shade(GOLD, 3));
      pen.Rect(15.8, 1.6, 16.3, 3.6, dark);
      for (double x = 6; x < 27; x += 2) pen.Rect(x, 10, x + 0.8, 15.2, Shade(CONCRETE, 4));
      break;
    case SITETYPE_LARGE_CITY:
    case SITETYPE_URBAN_AREA:
      Ground(pen, Shade(ROAD, 1));
      Tower(pen, 3, 5, 8, 15.2, wall);
      Tower(pen, 9, 2, 14, 15.2, Shade(STEEL, 2));
      Tower(pen, 15, 6, 20, 15.2, wall);
      Tower(pen, 21, 3.5, 26, 15.2, Shade(STEEL, 3));
      Tower(pen, 26.5, 8, 30, 15.2, wall);
      break;
    case SITETYPE_MEDIUM_CITY:
      Ground(pen, Shade(ROAD, 1));
      Tower(pen, 5, 7, 11, 15.2, wall);
      Tower(pen, 12, 5, 18, 15.2, Shade(STEEL, 2));
      Tower(pen, 19, 9, 26, 15.2, wall);
      break;
    case SITETYPE_SMALL_CITY:
      Ground(pen, Shade(GRASS, 2));
      // The roof sticks out 0.6 units on both sides of a house 5 wide and peaks over its middle at
      // x + 2.5.
      for (double x : {5.0, 12.0, 19.0}) {
        pen.Rect(x, 11, x + 5, 15.2, Shade(SAND, 3));
        pen.Polygon({x - 0.6, 11, x + 2.5, 8, x + 5.6, 11}, roof);
      }
      break;
    case SITETYPE_PORT:
      pen.Rect(0, 13, 32, 17.2, Shade(SEA, 2));
      pen.Rect(0, 11.5, 20, 13.2, Shade(CONCRETE, 1));
      pen.Rect(4, 5, 5, 11.5, Shade(FIRE, 2));
      pen.Line(4.5, 5, 12, 5, 0.6, Shade(FIRE, 2));
      pen.Rect(8, 8.5, 14, 11.5, Shade(ROOF, 3));
      pen.Rect(22, 11, 30, 13.5, Shade(STEEL, 1));
      pen.Rect(24, 9.5, 27, 11, Shade(STEEL, 3));
      break;
    case SITETYPE_AIRPORT:
      Ground(pen, Shade(GRASS, 2));
      pen.Polygon({0, 16.5, 32, 16.5, 28, 14.4, 4, 14.4}, Shade(CONCRETE, 1));
      pen.Rect(22, 6, 24, 14.4, wall);
      pen.Rect(20.8, 4.6, 25.2, 6.4, Shade(LAKE, 4));
      pen.Polygon({4, 10, 14, 10, 16, 11, 14, 12, 4, 12}, Shade(STEEL, 4));
      pen.Polygon({8, 8, 10, 10.5, 8, 14, 7, 14, 8, 10.5}, Shade(STEEL, 3));
      break;
    case SITETYPE_FACTORY:
      Ground(pen, Shade(ROAD, 1));
      pen.Rect(4, 9, 26, 15.2, Shade(ROOF, 1));
      // Four teeth of 5.5 units fill the 22 units between x 4 and 26 exactly. A new hall width
      // needs a multiple of 5.5, or the last tooth hangs over.
      for (double x = 4; x < 26; x += 5.5) pen.Polygon({x, 9, x + 5.5, 6.5, x + 5.5, 9}, Shade(ROOF, 3));
      pen.Rect(27, 3, 29, 15.2, dark);
      pen.Ellipse(29, 2.2, 2.2, 1.2, Shade(SMOKE, 3));
      break;
    case SITETYPE_OIL_FIELD:
      Ground(pen, Shade(DRY, 2));
      for (double x : {6.0, 17.0}) {
        // One outline runs up the outside of the derrick and back down the inside, which leaves
        // the space between the legs open.
        pen.Polygon({x, 15.2, x + 3, 3, x + 6, 15.2, x + 5, 15.2, x + 3, 5, x + 1, 15.2}, Shade(STEEL, 1));
        pen.Rect(x + 0.8, 9, x + 5.2, 9.5, Shade(STEEL, 1));
      }
      pen.Ellipse(28, 13, 2.6, 2.2, Shade(STEEL, 3));
      break;
    case SITETYPE_NUCLEAR_PLANT:
      Ground(pen, Shade(GRASS, 2));
      // The sides draw in to a waist: 9 units wide at the ground, 6 at y 9 and 7.8 at the rim.
      pen.Polygon({5, 15.2, 6.5, 9, 5.6, 4, 13.4, 4, 12.5, 9, 14, 15.2}, Shade(CONCRETE, 3));
      pen.Ellipse(9.5, 2.6, 3.2, 1.4, Shade(SMOKE, 4));
      pen.Rect(17, 9, 28, 15.2, wall);
      pen.Ellipse(22.5, 9, 4, 3, Shade(CONCRETE, 4));
      break;
    case SITETYPE_DAM:
      pen.Rect(0, 4, 9, 17.2, Shade(LAKE, 2));
      // The wall is painted after the lake and covers its last unit, so no gap shows between them.
      // The water stands at y 4 behind the wall and the river at 12 below it.
      pen.Polygon({8, 4, 11, 4, 14, 17.2, 8, 17.2}, Shade(CONCRETE, 3));
      pen.Rect(14, 12, 32, 17.2, Shade(RIVER, 3));
      pen.Rect(15, 6, 32, 12, Shade(ROCK, 2));
      break;
    case SITETYPE_MISSILE_BASE:
    case SITETYPE_MISSILE_BASE2:
      Ground(pen, Shade(GRASS, 1));
      pen.Ellipse(11, 15, 6, 1.6, Shade(CONCRETE, 1));
      pen.Rect(9.8, 3, 12.2, 14, Shade(FOAM, 4));
      pen.Polygon({9.8, 3, 11, 0.8, 12.2, 3}, OwnerShade(2, 3));
      pen.Rect(19, 11, 28, 15.2, Shade(FOREST, 2));
      pen.Rect(20, 9.5, 27, 11, Shade(FOREST, 3));
      break;
    case SITETYPE_TUNNEL:
      // Both ellipses have their centre on the lower edge, so just their upper halves show, as a
      // hill and the mouth in it.
      pen.Ellipse(16, 17.2, 16, 13, Shade(ROCK, 2));
      pen.Ellipse(16, 17.2, 5, 6, Shade(ROCK, 0));
      pen.Rect(11, 15.4, 21, 17.2, Shade(ROAD, 2));
      break;
    case SITETYPE_FORTRESS:
      Ground(pen, Shade(DRY, 1));
      pen.Rect(4, 8, 28, 15.2, Shade(ROCK, 2));
      for (double x = 4; x < 28; x += 3) pen.Rect(x, 6.5, x + 1.6, 8, Shade(ROCK, 2));
      pen.Rect(14, 11, 18, 15.2, Shade(ROCK, 0));
      pen.Line(20, 7, 27, 4, 0.9, Shade(STEEL, 0));
      break;
    case SITETYPE_BRIDGE:
      pen.Rect(0, 13, 32, 17.2, Shade(RIVER, 3));
      pen.Rect(0, 9, 32, 10.4, Shade(CONCRETE, 2));
      for (double x = 3; x < 32; x += 7) pen.Rect(x, 10.4, x + 1.4, 15, Shade(CONCRETE, 1));
      for (double x = 0; x < 32; x += 3.5) pen.Line(x, 9, x + 1.75, 6.5, 0.3, Shade(STEEL, 1));
      break;
    default: break;
  }
}

// Rubble, scaffolding and smoke: laid over a building under repair, shown alone for a ruin.
void DrawRuin(Pen& pen) {
  pen.Polygon({2, 17.2, 6, 12, 10, 13.5, 14, 10.5, 18, 13, 23, 11, 27, 13.5, 30, 17.2}, Shade(ROCK, 1));
  for (double x = 4; x < 30; x += 3.2) pen.Rect(x, 14, x + 1.2, 15, Shade(EARTH, 2));
  // Poles stand at 7, 13, 19 and 25, each 0.4 wide, which is why the crossbars below end at 25.4.
  for (double x = 7; x <= 25; x += 6) pen.Rect(x, 4, x + 0.4, 14, Shade(EARTH, 3));
  pen.Rect(7, 6, 25.4, 6.4, Shade(EARTH, 3));
  pen.Rect(7, 9.5, 25.4, 9.9, Shade(EARTH, 3));
  pen.Ellipse(20, 3, 4, 2, Shade(SMOKE, 2));
  pen.Ellipse(24, 1.8, 3, 1.4, Shade(SMOKE, 3));
}

}  // namespace

// From the top the sheet holds the frame (0 to 175), two strips of 40 lines (176 to 255), an
// unpainted gap and the bar segment from 296 to 308.
Canvas DrawEventSheet() {
  Canvas c(kFrameW, 296 + 13);
  // The frame: steel around a sky where the building stands, and a dark band for the texts.
  c.Fill(0, 0, kFrameW, kFrameH, Shade(STEEL, 1));
  c.Fill(2, 2, kFrameW - 4, kFrameH - 4, Shade(STEEL, 3));
  // The 112 lines fall into four bands of 28, from shade 5 at the top to shade 2 at the bottom.
  for (int y = 8; y < 120; ++y) c.Fill(8, y, kStripW, 1, Shade(LAKE, 5 - (y - 8) / 28));
  // This band has a strip's size, and its ink field sits at the same offset, 2 right and 21 down,
  // as the trough in the strips. A strip laid at 8,128 therefore lines up with it.
  c.Fill(8, 128, kStripW, kStripH, Shade(STEEL, 0));
  c.Fill(10, 149, 204, 15, kInk);
  // The label strips: capture (the nations' blue) and destruction (fire).
  for (int k = 0; k < 2; ++k) {
    const int top = 176 + k * kStripH;
    const int ramp = k == 0 ? OWNER0 + 1 : FIRE;
    c.Fill(0, top, kStripW, kStripH, Shade(ramp, 0));
    c.Fill(0, top, kStripW, 2, Shade(ramp, 2));
    c.Fill(0, top + kStripH - 2, kStripW, 2, Shade(ramp, 2));
    // The bar's trough.
    c.Fill(2, top + 21, 204, 15, kInk);
  }
  // The bar segment: a bright column and a darker one.
  c.Fill(0, 296, 1, 13, Shade(GOLD, 4));
  c.Fill(1, 296, 1, 13, Shade(GOLD, 2));
  return c;
}

Canvas DrawBuildingSheet() {
  Canvas c(kBuildW, 17 * kBuildH, kBlack);
  // Each picture on a canvas of its own, 32 units across its 208 pixels (6.5 to a unit), 17.2 down.
  for (int type = SITETYPE_CAPITAL; type <= SITETYPE_BRIDGE + 1; ++type) {
    // A canvas for each picture keeps shapes that pass the edge, such as the tunnel's hill, and
    // the outline out of the neighbouring rows.
    Canvas picture(kBuildW, kBuildH, kBlack);
    Pen pen{picture, 0, 0, kBuildW};
    // The loop runs one step past the last site type, and that extra step draws the ruin.
    const bool ruin = type > SITETYPE_BRIDGE;
    ruin ? DrawRuin(pen) : DrawSite(pen, type);
    pen.Outline(kInk);
    // Types up to the dam (36) take rows 0 to 9 and the missile base (37) starts at 11. The bridge
    // (42) fills the free row 10, the urban area (41) lands on 15 and the ruin on 16, so no row is
    // left empty.
    const int row = ruin ? 16 : type == SITETYPE_BRIDGE ? 10 : type <= SITETYPE_DAM ? type - 27 : type - 26;
    PutRow(c, picture, row);
  }
  // Around the pictures the key shows the frame's sky through.
  for (std::uint8_t& p : c.pixels) {
    // Any pixel still kBlack turns into the key, including one a drawing set to kBlack on purpose,
    // so the drawings must not use that colour.
    if (p == kBlack) p = kKeyWhite;
  }
  return c;
}

}  // namespace art
