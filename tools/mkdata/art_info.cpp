// The information windows' pictures: the selected-party and selected-terrain backgrounds and their
// marks.
#include "art_info.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "win/automation.h"
#include "win/gdi.h"

namespace art {
namespace {

// Text rendered white on black into a 32-bit picture of the label's size.
struct Rendered {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

Rendered Render(const char* text, int height) {
  platform::UseBuiltinFont(0);
  Rendered out;
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFont(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "ＭＳ ゴシック");
  HGDIOBJ oldFont = SelectObject(dc, font);
  SIZE size{};
  const int length = static_cast<int>(std::strlen(text));
  GetTextExtentPoint32(dc, text, length, &size);
  out.width = std::max<int>(1, size.cx);
  out.height = std::max<int>(1, size.cy);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = out.width;
  info.bmiHeader.biHeight = -out.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    std::memset(bits, 0, static_cast<std::size_t>(out.width * out.height * 4));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    TextOut(dc, 0, 0, text, length);
    const auto* p = static_cast<const std::uint32_t*>(bits);
    out.pixels.assign(p, p + out.width * out.height);
    SelectObject(dc, oldBitmap);
  }
  if (bitmap) DeleteObject(bitmap);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  DeleteDC(dc);
  return out;
}

// The selected-party window's background, 208 x 128: the name and unit type bands, the icon's box
// and the labels of the values.
Canvas PartyInfoBackground() {
  Canvas c(208, 128);
  DrawPanel(c, 0, 0, 208, 128, STEEL, 0);
  const std::uint8_t field = Shade(SEA, 0), edge = Shade(STEEL, 3), label = Shade(FOAM, 3);
  for (int y : {4, 24}) {
    c.Fill(5, y, 198, 15, field);
    DrawFrame(c, 4, y - 1, 200, 17, edge);
  }
  c.Fill(7, 47, 34, 34, Shade(STEEL, 1));
  DrawFrame(c, 6, 46, 36, 36, edge);
  c.Fill(50, 44, 154, 39, Shade(STEEL, 1));
  DrawFrame(c, 49, 43, 156, 41, edge);
  c.Fill(4, 88, 200, 1, edge);
  DrawLabel(c, 8, 91, "機数", 12, label);
  DrawLabel(c, 56, 91, "燃料", 12, label);
  DrawLabel(c, 108, 91, "士気", 12, label);
  DrawLabel(c, 166, 91, "移動", 12, label);
  c.Fill(4, 106, 200, 1, edge);
  DrawLabel(c, 8, 110, "ﾚﾍﾞﾙ", 12, label);
  DrawLabel(c, 94, 110, "経験", 12, label);
  DrawFrame(c, 121, 108, 84, 17, edge);
  return c;
}

// The selected-terrain window's background, 160 x 84.
Canvas TerrainInfoBackground() {
  Canvas c(160, 84);
  DrawPanel(c, 0, 0, 160, 84, STEEL, 0);
  const std::uint8_t field = Shade(SEA, 0), edge = Shade(STEEL, 3), label = Shade(FOAM, 3);
  c.Fill(5, 4, 150, 15, field);
  DrawFrame(c, 4, 3, 152, 17, edge);
  c.Fill(7, 23, 34, 34, Shade(STEEL, 1));
  DrawFrame(c, 6, 22, 36, 36, edge);
  c.Fill(50, 23, 106, 16, field);
  DrawLabel(c, 57, 47, "視界", 12, label);
  DrawLabel(c, 103, 47, "収入", 12, label);
  c.Fill(4, 62, 152, 1, edge);
  DrawLabel(c, 25, 67, "耐久", 12, label);
  DrawLabel(c, 115, 67, "占領", 12, label);
  return c;
}

// The ally mark, 20 x 16: a green pennant with a white check, black around it.
Canvas AllyMark() {
  Canvas c(20, 16);
  for (int y = 1; y < 15; ++y) {
    for (int x = 1; x < 19; ++x) c.Set(x, y, (x == 1 || y == 1 || x == 18 || y == 14) ? kInk : Shade(GRASS, 2));
  }
  const int check[][2] = {{5, 8}, {6, 9}, {7, 10}, {8, 11}, {9, 10}, {10, 9}, {11, 8}, {12, 7}, {13, 6}, {14, 5}};
  for (auto [x, y] : check) {
    c.Set(x, y, kWhite);
    c.Set(x, y - 1, kWhite);
  }
  return c;
}

// One step of the rank's progress, 8 x 14: a gold bar with its shadow.
Canvas RankStep() {
  Canvas c(8, 14);
  c.Fill(1, 1, 5, 12, Shade(GOLD, 3));
  c.Fill(1, 1, 5, 2, Shade(GOLD, 5));
  c.Fill(6, 2, 1, 11, Shade(GOLD, 0));
  return c;
}

// A label centred in a w x h box at (x, y).
void CentredLabel(Canvas& c, int x, int y, int w, int h, const char* text, int height, std::uint8_t colour) {
  const int width = LabelWidth(text, height);
  DrawLabel(c, x + (w - width) / 2, y + (h - height) / 2, text, height, colour);
}

// A button of w x h with its faces stacked: normal, pressed and (when disabled) disabled.
Canvas ButtonFaces(int w, int h, const char* text, int height, bool disabled) {
  Canvas c(w, h * (disabled ? 3 : 2));
  DrawPanel(c, 0, 0, w, h, CONCRETE, 3);
  CentredLabel(c, 0, 0, w, h, text, height, kInk);
  DrawPanel(c, 0, h, w, h, SEA, 1);
  CentredLabel(c, 1, h + 1, w, h, text, height, kWhite);
  if (disabled) {
    DrawPanel(c, 0, 2 * h, w, h, CONCRETE, 3);
    CentredLabel(c, 0, 2 * h, w, h, text, height, Shade(CONCRETE, 1));
  }
  return c;
}

// The status table's chart strips, 80 x 198: the building classes' labels down the left 40 x 165
// (33 pixels a class), the force classes' down the right 40 x 198.
Canvas ChartDecoration() {
  Canvas c(80, 198);
  const char* buildings[] = {"空港", "港湾", "軍事", "施設", "都市"};
  const char* forces[] = {"航空", "ﾍﾘ", "車両", "歩兵", "艦船", "ﾐｻｲﾙ"};
  for (int k = 0; k < 6; ++k) {
    for (int half = 0; half < 2; ++half) {
      if (half == 0 && k == 5) continue;
      const int x = half * 40;
      DrawPanel(c, x, 33 * k, 40, 33, half ? SEA : EARTH, 2);
      CentredLabel(c, x, 33 * k, 40, 33, half ? forces[k] : buildings[k], 12, kWhite);
    }
  }
  return c;
}

// A chart pattern of 8 x 8, tiled by the pattern brush.
Canvas Pattern(int ramp, int kind) {
  Canvas c(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      bool ink = false;
      switch (kind) {
        case 0: ink = (x + y) % 4 == 0; break;      // diagonal hatching
        case 1: ink = x % 4 == 0 || y % 4 == 0; break;  // a grid
        case 2: ink = y % 3 == 0; break;            // waves of lines
        default: ink = (x / 2 + y / 2) % 2 == 0; break;  // checks
      }
      c.Set(x, y, Shade(ramp, ink ? 1 : 4));
    }
  }
  return c;
}

// The weapon details sheet, 608 x 420: the picture's frame, the labels of every value the sheet
// writes and the grid of the weapon slots.
Canvas WeaponDetailsSheet() {
  Canvas c(608, 420);
  DrawPanel(c, 0, 0, 608, 420, STEEL, 0);
  const std::uint8_t label = Shade(GOLD, 4), edge = Shade(STEEL, 3), field = Shade(SEA, 0);
  c.Fill(8, 8, 320, 160, kInk);
  DrawFrame(c, 7, 7, 322, 162, edge);
  const struct {
    int x, y;
    const char* text;
  } labels[] = {{340, 12, "名称"}, {340, 32, "分類"}, {340, 52, "価格"}, {340, 90, "視界"},
                {340, 112, "移動"}, {340, 131, "移動力"}, {480, 131, "燃料"}, {12, 180, "能力"},
                {12, 198, "補給"}, {12, 262, "武装"},     {356, 248, "兵装(装備別弾数)"},
                {306, 372, "移動"}, {306, 390, "燃料"},   {12, 395, "防御力"}};
  for (const auto& l : labels) DrawLabel(c, l.x, l.y, l.text, 12, label);
  CentredLabel(c, 273, 262, 31, 18, "射程", 12, label);  // between the column lines at 272, 304 and 336
  CentredLabel(c, 305, 262, 31, 18, "範囲", 12, label);
  const char* layers[] = {"高空", "低空", "地上", "海上", "海中"};
  for (int i = 0; i < 5; ++i) {
    c.Fill(401 + 40 * i, 89, 38, 19, field);
    CentredLabel(c, 400 + 40 * i, 70, 40, 18, layers[i], 12, label);
    CentredLabel(c, 112 + 32 * i, 262, 32, 18, layers[i], 12, label);
  }
  c.Fill(401, 129, 71, 19, field);
  c.Fill(529, 129, 70, 19, field);
  for (int m = 0; m < 4; ++m) CentredLabel(c, 356 + 28 * m, 262, 28, 18, std::to_string(m + 1).c_str(), 12, label);
  // The slot table: five rows from y 280, the modes' movement and fuel below, then the defence.
  for (int s = 0; s <= 5; ++s) c.Fill(8, 280 + 18 * s, 460, 1, edge);
  c.Fill(300, 388, 168, 1, edge);
  c.Fill(300, 406, 168, 1, edge);
  for (int x : {110, 144, 176, 208, 240, 272, 304, 336}) c.Fill(x, 262, 1, 108, edge);
  for (int m = 0; m <= 4; ++m) c.Fill(355 + 28 * m, 262, 1, 144, edge);
  c.Fill(8, 392, 264, 1, edge);
  c.Fill(8, 411, 264, 1, edge);
  for (int i = 0; i <= 5; ++i) c.Fill(111 + 32 * i, 392, 1, 20, edge);
  return c;
}

// The details sheet's buttons, 192 x 84: OK on the left, 変形 on the right; normal, pressed and
// disabled faces in rows of 28.
Canvas DetailsButtons() {
  Canvas c(192, 84);
  const char* texts[] = {"OK", "変形"};
  for (int col = 0; col < 2; ++col) {
    const Canvas faces = ButtonFaces(96, 28, texts[col], 14, true);
    c.Blit(faces, col * 96, 0);
  }
  return c;
}

// The results table's grid, 608 x 440 at (16, 36) of the page: two blocks of nine rows of 21
// pixels, the titles' column and four nations' columns of 124.
Canvas ResultsGrid() {
  Canvas c(608, 440, kBlack);
  const std::uint8_t line = Shade(STEEL, 3), title = Shade(SEA, 0), cell = Shade(STEEL, 0);
  for (int block = 0; block < 2; ++block) {
    const int top = 24 + 216 * block;
    c.Fill(0, top, 106, 9 * 21, title);
    c.Fill(106, top, 4 * 124, 9 * 21, cell);
    for (int r = 0; r <= 9; ++r) c.Fill(0, top + 21 * r, 602, 1, line);
    c.Fill(0, top, 1, 9 * 21, line);
    for (int k = 0; k <= 4; ++k) c.Fill(106 + 124 * k, top, 1, 9 * 21, line);
  }
  return c;
}

// The allies' marks, 150 x 15: nation j's flag at x 15 j (1..9).
Canvas CampMarks() {
  Canvas c(150, 15, kBlack);
  for (int j = 1; j <= 9; ++j) {
    const int x = 15 * j;
    c.Fill(x + 2, x > 0 ? 1 : 1, 1, 13, kInk);
    c.Fill(x + 3, 2, 10, 7, OwnerShade(j, 3));
    DrawFrame(c, x + 3, 2, 10, 7, kInk);
  }
  return c;
}

// The ending pictures, 480 x 360: the rising sun behind the victor's flag, or a burning city.
Canvas EndingPicture(bool victory) {
  Canvas c(480, 360, kBlack);
  for (int y = 0; y < 360; ++y) {
    for (int x = 0; x < 480; ++x) {
      const int ramp = victory ? GOLD : FIRE;
      const int shade = victory ? 5 - std::min(5, y / 50) : std::min(5, y / 70);
      c.Set(x, y, y < 250 ? Shade(victory ? SEA : SMOKE, victory ? 2 + shade / 2 : shade / 2) : Shade(ramp, 1));
    }
  }
  if (victory) {
    for (int y = 0; y < 250; ++y) {
      for (int x = 0; x < 480; ++x) {
        const int dx = x - 240, dy = y - 250;
        if (dx * dx + dy * dy < 110 * 110) c.Set(x, y, Shade(GOLD, 4));
        else if (dx * dx + dy * dy < 140 * 140 && ((std::atan2(dy, dx) * 12 / 3.14159) - std::floor(std::atan2(dy, dx) * 12 / 3.14159)) < 0.5) c.Set(x, y, Shade(GOLD, 3));
      }
    }
    c.Fill(236, 60, 6, 200, kInk);
    c.Fill(242, 64, 90, 56, OwnerShade(1, 3));
    DrawFrame(c, 242, 64, 90, 56, kInk);
    c.Fill(0, 250, 480, 110, Shade(GRASS, 2));
    CentredLabel(c, 0, 280, 480, 60, "勝　利", 48, kWhite);
  } else {
    for (int b = 0; b < 9; ++b) {
      const int x = 20 + b * 52, h = 60 + Noise(b, 0, 5) % 90;
      c.Fill(x, 250 - h, 40, h, Shade(SMOKE, 0));
      for (int k = 0; k < 6; ++k) c.Fill(x + 6 + 10 * (k % 3), 250 - h + 10 + 18 * (k / 3), 5, 8, Shade(FIRE, 3));
    }
    for (int y = 60; y < 250; ++y) {
      for (int x = 0; x < 480; ++x) {
        if (Noise(x / 6, y / 6, 9) < 30 && y < 200) c.Set(x, y, Shade(SMOKE, 1));
      }
    }
    c.Fill(0, 250, 480, 110, Shade(EARTH, 0));
    CentredLabel(c, 0, 280, 480, 60, "敗　北", 48, kWhite);
  }
  return c;
}

// The acting window's strip, 160 x 32: five frames of a turning radar, black transparent.
Canvas ActingFrames() {
  Canvas c(160, 32, kBlack);
  for (int f = 0; f < 5; ++f) {
    const int cx = 32 * f + 16, cy = 16;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const int dx = x - 16, dy = y - 16;
        const int d2 = dx * dx + dy * dy;
        if (d2 <= 14 * 14) c.Set(32 * f + x, y, d2 >= 13 * 13 ? kInk : Shade(GRASS, 0));
      }
    }
    const double angle = f * 2 * 3.14159 / 5;
    for (int r = 0; r < 13; ++r) {
      c.Set(cx + static_cast<int>(std::lround(r * std::cos(angle))), cy + static_cast<int>(std::lround(r * std::sin(angle))),
            Shade(GRASS, 5));
    }
    c.Set(cx, cy, kWhite);
  }
  return c;
}

}  // namespace

void DrawLabel(Canvas& canvas, int x, int y, const char* text, int height, std::uint8_t colour) {
  const Rendered r = Render(text, height);
  for (int j = 0; j < r.height; ++j) {
    for (int i = 0; i < static_cast<int>(r.width); ++i) {
      if (r.pixels.empty()) return;
      if (((r.pixels[static_cast<std::size_t>(j * r.width + i)] >> 16) & 0xFF) >= 128) canvas.Set(x + i, y + j, colour);
    }
  }
}

int LabelWidth(const char* text, int height) { return Render(text, height).width; }

void DrawPanel(Canvas& canvas, int x, int y, int w, int h, int ramp, int face) {
  canvas.Fill(x, y, w, h, Shade(ramp, face));
  canvas.Fill(x, y, w, 1, Shade(ramp, face + 3));
  canvas.Fill(x, y, 1, h, Shade(ramp, face + 3));
  canvas.Fill(x, y + h - 1, w, 1, Shade(ramp, 0));
  canvas.Fill(x + w - 1, y, 1, h, Shade(ramp, 0));
}

void DrawFrame(Canvas& canvas, int x, int y, int w, int h, std::uint8_t colour) {
  canvas.Fill(x, y, w, 1, colour);
  canvas.Fill(x, y + h - 1, w, 1, colour);
  canvas.Fill(x, y, 1, h, colour);
  canvas.Fill(x + w - 1, y, 1, h, colour);
}

void AddInfoPictures(std::vector<Picture>& pictures) {
  pictures.push_back({"#8002", true, PartyInfoBackground()});
  pictures.push_back({"#8003", true, TerrainInfoBackground()});
  pictures.push_back({"#176", true, AllyMark()});
  pictures.push_back({"#8995", true, RankStep()});
  // The unit table's header, one picture per column (its width x 40: normal, then the sort
  // column's face), and the footer's buttons (48 x 48: normal, pressed, disabled).
  static constexpr struct {
    const char* text;
    int width;
  } kHeaders[] = {{"NO", 24}, {"TP", 24}, {"状態", 48}, {"XY", 48}, {"部隊名", 272},
                  {"兵器名", 272}, {"機数", 32}, {"ﾚﾍﾞﾙ", 28}, {"士気", 32}, {"燃料", 32}};
  for (int i = 0; i < 10; ++i) {
    pictures.push_back({"#" + std::to_string(8725 + i), true, ButtonFaces(kHeaders[i].width, 20, kHeaders[i].text, 12, false)});
  }
  // The status table's view buttons (48 x 40: normal over pressed), its chart strips and patterns.
  const char* views[] = {"施設", "収入", "戦力", "戦闘", "損害"};
  for (int k = 0; k < 5; ++k) pictures.push_back({"#" + std::to_string(8700 + k), true, ButtonFaces(48, 20, views[k], 12, false)});
  pictures.push_back({"#8794", true, ChartDecoration()});
  pictures.push_back({"amiair.bmp", false, Pattern(SEA, 0)});
  pictures.push_back({"amisuf.bmp", false, Pattern(GRASS, 1)});
  pictures.push_back({"amisea.bmp", false, Pattern(SHALLOW, 2)});
  pictures.push_back({"amicity.bmp", false, Pattern(ROOF, 3)});
  // The weapon list's sort buttons (their width x 40), the details sheet and its buttons.
  const struct {
    const char* text;
    int width;
  } sorts[] = {{"NO", 24}, {"分類", 96}, {"兵器名", 272}, {"移動", 48}, {"価格", 68}};
  for (int k = 0; k < 5; ++k) {
    pictures.push_back({"#" + std::to_string(8947 + k), true, ButtonFaces(sorts[k].width, 20, sorts[k].text, 12, false)});
  }
  pictures.push_back({"#8808", true, WeaponDetailsSheet()});
  pictures.push_back({"#174", true, DetailsButtons()});
  // The results' table grid, the allies' marks and the two endings; the acting window's strip.
  pictures.push_back({"jinei.bmp", false, ResultsGrid()});
  pictures.push_back({"campMark.bmp", false, CampMarks()});
  pictures.push_back({"ending_1.bmp", false, EndingPicture(true)});
  pictures.push_back({"ending_2.bmp", false, EndingPicture(false)});
  pictures.push_back({"run/unerk.bmp", false, ActingFrames()});
  const char* buttons[] = {"詳細", "改名", "選択"};
  for (int i = 0; i < 3; ++i) pictures.push_back({"#" + std::to_string(8716 + i), true, ButtonFaces(48, 16, buttons[i], 12, true)});
}

}  // namespace art
