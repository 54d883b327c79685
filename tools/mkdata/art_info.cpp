// The information windows' pictures: the selected-party and selected-terrain backgrounds and their
// marks.
#include "art_info.h"

#include <algorithm>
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
}

}  // namespace art
