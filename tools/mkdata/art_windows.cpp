// The pictures of the map windows: the command window's button sheet, the tool window's background,
// phase icons and button faces, and the HQ map's mode buttons.
#include <cmath>
#include <string>

#include "art.h"

namespace art {
namespace {

// The static colours of the palette the windows use.
constexpr std::uint8_t kFace = 7;         // light grey 192
constexpr std::uint8_t kShadow = 248;     // dark grey 128
constexpr std::uint8_t kLight = kWhite;
constexpr std::uint8_t kRed = 249;

// Letters of three columns by five rows for the tool window's labels, '#' set.
const char* const kLetters[][6] = {
    {"T", "###", ".#.", ".#.", ".#.", ".#."}, {"U", "#.#", "#.#", "#.#", "#.#", "###"},
    {"R", "##.", "#.#", "##.", "#.#", "#.#"}, {"N", "#.#", "###", "###", "###", "#.#"},
};

void Letters(Canvas& c, int x, int y, const std::string& text, std::uint8_t colour) {
  for (char ch : text) {
    for (const auto& glyph : kLetters) {
      if (glyph[0][0] != ch) continue;
      for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 3; ++col) {
          if (glyph[row + 1][col] == '#') c.Set(x + col, y + row, colour);
        }
      }
    }
    x += 4;
  }
}

// A raised face (pressed: sunk) inside a black border.
void Bevel(Canvas& c, int x, int y, int w, int h, std::uint8_t face, bool pressed) {
  c.Fill(x, y, w, h, kBlack);
  c.Fill(x + 1, y + 1, w - 2, h - 2, face);
  const std::uint8_t top = pressed ? kShadow : kLight, bottom = pressed ? kLight : kShadow;
  c.Fill(x + 1, y + 1, w - 2, 1, top);
  c.Fill(x + 1, y + 1, 1, h - 2, top);
  c.Fill(x + 1, y + h - 2, w - 2, 1, bottom);
  c.Fill(x + w - 2, y + 1, 1, h - 2, bottom);
}

// The three rows of a button picture: normal, pressed, disabled (the face greyed).
Canvas ButtonFaces(int w, int h, std::uint8_t face) {
  Canvas c(w, 3 * h);
  Bevel(c, 0, 0, w, h, face, false);
  Bevel(c, 0, h, w, h, face, true);
  Bevel(c, 0, 2 * h, w, h, kFace, false);
  return c;
}

// The command icons on a 16-pixel canvas in 32-unit strokes, transparent where 0.
Canvas CommandIcon(int column) {
  Canvas icon(16, 16);
  Pen pen{icon, 0, 0, 16};
  const std::uint8_t ink = kInk;
  switch (column) {
    case 0:  // attack: crossed blades
      pen.Line(5, 5, 27, 27, 4, Shade(STEEL, 4));
      pen.Line(27, 5, 5, 27, 4, Shade(STEEL, 4));
      pen.Line(4, 22, 10, 28, 4, Shade(EARTH, 2));
      pen.Line(28, 22, 22, 28, 4, Shade(EARTH, 2));
      break;
    case 1:  // fire: a missile climbing
      pen.Polygon({4, 28, 20, 12, 24, 16, 8, 32}, Shade(STEEL, 4));
      pen.Polygon({20, 12, 29, 3, 24, 16}, kRed);
      pen.Polygon({2, 24, 8, 26, 6, 30}, Shade(FIRE, 4));
      break;
    case 2:  // capture: a flag
      pen.Rect(7, 3, 10, 30, ink);
      pen.Polygon({10, 4, 28, 9, 10, 16}, kRed);
      break;
    case 3:  // transform: two turning arrows
      pen.Line(6, 12, 24, 12, 3, Shade(SEA, 4));
      pen.Polygon({22, 6, 29, 12, 22, 18}, Shade(SEA, 4));
      pen.Line(26, 22, 8, 22, 3, Shade(GRASS, 2));
      pen.Polygon({10, 16, 3, 22, 10, 28}, Shade(GRASS, 2));
      break;
    case 4:  // destroy: a bomb with a lit fuse
      pen.Ellipse(14, 19, 10, 10, ink);
      pen.Line(20, 10, 26, 4, 2, Shade(EARTH, 3));
      pen.Ellipse(27, 4, 3, 3, Shade(FIRE, 4));
      break;
    case 5:  // repair: a spanner
      pen.Line(8, 26, 22, 10, 4, Shade(STEEL, 2));
      pen.Ellipse(23, 9, 6, 6, Shade(STEEL, 2));
      pen.Ellipse(25, 7, 2.5, 2.5, 0);
      break;
    case 6:  // merge: two arrows meeting
      pen.Line(4, 6, 16, 16, 3, Shade(GRASS, 1));
      pen.Line(4, 26, 16, 16, 3, Shade(GRASS, 1));
      pen.Line(16, 16, 24, 16, 3, Shade(GRASS, 1));
      pen.Polygon({22, 10, 30, 16, 22, 22}, Shade(GRASS, 1));
      break;
    case 7:  // stow or land: an arrow down into a shelter
      pen.Rect(4, 20, 28, 29, Shade(EARTH, 3));
      pen.Line(16, 2, 16, 16, 4, Shade(SEA, 4));
      pen.Polygon({9, 12, 23, 12, 16, 20}, Shade(SEA, 4));
      break;
    case 8:  // load: an arrow up onto a hull
      pen.Polygon({3, 22, 29, 22, 24, 29, 8, 29}, Shade(STEEL, 1));
      pen.Line(16, 19, 16, 8, 4, Shade(SEA, 4));
      pen.Polygon({9, 11, 23, 11, 16, 3}, Shade(SEA, 4));
      break;
    case 9:  // rearm: three cartridges
      for (int i = 0; i < 3; ++i) {
        pen.Rect(5 + 8 * i, 12, 11 + 8 * i, 29, Shade(GOLD, 3));
        pen.Ellipse(8 + 8 * i, 11, 3, 5, Shade(EARTH, 2));
      }
      break;
    case 10:  // cancel: a cross
      pen.Line(6, 6, 26, 26, 5, kRed);
      pen.Line(26, 6, 6, 26, 5, kRed);
      break;
    case 12:  // accommodate: an arrow into a hold from the side
      pen.Rect(14, 6, 29, 28, Shade(EARTH, 3));
      pen.Rect(17, 10, 26, 24, Shade(EARTH, 1));
      pen.Line(2, 17, 18, 17, 4, Shade(SEA, 4));
      pen.Polygon({15, 10, 24, 17, 15, 24}, Shade(SEA, 4));
      break;
    default: break;
  }
  return icon;
}

// The command window's sheet: 14 columns of 22, rows normal, pressed and disabled.
Canvas DrawCommandButtons() {
  constexpr int kSize = 22, kColumns = 14;
  Canvas sheet(kColumns * kSize, 3 * kSize);
  for (int column = 0; column < kColumns; ++column) {
    const Canvas icon = CommandIcon(column);
    for (int row = 0; row < 3; ++row) {
      const int x = column * kSize, y = row * kSize;
      Bevel(sheet, x, y, kSize, kSize, kFace, row == 1);
      Canvas shown = icon;
      if (row == 2) {
        // Disabled: the icon's shape embossed in grey.
        for (std::uint8_t& p : shown.pixels) p = p ? kShadow : 0;
        Canvas light = icon;
        for (std::uint8_t& p : light.pixels) p = p ? kLight : 0;
        sheet.Blit(light, x + 4, y + 4);
      }
      const int offset = row == 1 ? 4 : 3;
      sheet.Blit(shown, x + offset, y + offset);
    }
  }
  return sheet;
}

// The tool window's background: the panel, the turn box at the top left and the phase box at the
// top right.
Canvas DrawToolBackground() {
  const std::uint8_t panel = Shade(GOLD, 0);
  Canvas c(152, 176, panel);
  Letters(c, 6, 8, "TURN", Shade(GOLD, 5));
  Bevel(c, 34, 3, 40, 18, kBlack, true);
  c.Fill(36, 5, 36, 14, kBlack);
  Bevel(c, 114, 2, 36, 20, kBlack, true);
  c.Fill(116, 4, 32, 16, kBlack);
  return c;
}

// The phase icons: a 32 x 16 cell for each nation's colour (columns) and phase picture (rows 0
// turn start, 2 supply, 3 action, 4 production, 5 missiles; row 1 as row 0).
Canvas DrawPhaseIcons() {
  Canvas c(9 * 32, 6 * 16);
  for (int nation = 1; nation <= 9; ++nation) {
    for (int row = 0; row < 6; ++row) {
      const int x = (nation - 1) * 32, y = row * 16;
      c.Fill(x, y, 32, 16, kInk);
      c.Fill(x + 1, y + 1, 30, 14, OwnerShade(nation, 3));
      Canvas icon(16, 16);
      Pen pen{icon, 0, 0, 16};
      const std::uint8_t mark = kWhite;
      switch (row) {
        case 0:
        case 1:  // the turn starts: a rising sun
          pen.Ellipse(16, 22, 9, 9, mark);
          for (int k = 0; k < 5; ++k) pen.Line(16, 22, 16 + 14 * std::cos(3.14159 * k / 4), 22 - 14 * std::sin(3.14159 * k / 4), 2, mark);
          break;
        case 2:  // supply: a fuel can
          pen.Rect(8, 8, 24, 28, mark);
          pen.Rect(12, 3, 20, 8, mark);
          break;
        case 3:  // action: an arrow ahead
          pen.Line(4, 16, 20, 16, 6, mark);
          pen.Polygon({18, 6, 30, 16, 18, 26}, mark);
          break;
        case 4:  // production: a cog
          pen.Ellipse(16, 16, 11, 11, mark);
          for (int k = 0; k < 4; ++k) {
            const double a = 3.14159 * k / 4;
            pen.Line(16 - 14 * std::cos(a), 16 - 14 * std::sin(a), 16 + 14 * std::cos(a), 16 + 14 * std::sin(a), 5, mark);
          }
          pen.Ellipse(16, 16, 4, 4, 0);
          break;
        default:  // missiles in flight
          pen.Polygon({16, 2, 22, 12, 22, 26, 10, 26, 10, 12}, mark);
          pen.Polygon({10, 20, 4, 30, 10, 26}, mark);
          pen.Polygon({22, 20, 28, 30, 22, 26}, mark);
          break;
      }
      pen.Outline(kInk);
      c.Blit(icon, x + 8, y);
    }
  }
  return c;
}

}  // namespace

void AddWindowPictures(std::vector<Picture>& out) {
  out.push_back({"#8976", true, DrawCommandButtons()});
  out.push_back({"#8100", true, DrawToolBackground()});
  out.push_back({"#136", true, DrawPhaseIcons()});
  // The tool window's buttons 3100 to 3112, the end-phase button and its picture in phase 6.
  for (int id = 3100; id <= 3112; ++id) out.push_back({"#" + std::to_string(id + 5100), true, ButtonFaces(72, 20, kFace)});
  out.push_back({"#8213", true, ButtonFaces(144, 20, Shade(GOLD, 5))});
  out.push_back({"#8214", true, ButtonFaces(144, 20, Shade(ROOF, 5))});
  // The HQ map's mode buttons: terrain, ownership, units.
  out.push_back({"#8245", true, ButtonFaces(48, 20, Shade(GRASS, 5))});
  out.push_back({"#8246", true, ButtonFaces(48, 20, Shade(OWNER0 + 1, 5))});
  out.push_back({"#8247", true, ButtonFaces(48, 20, Shade(OWNER0 + 2, 5))});
}

}  // namespace art
