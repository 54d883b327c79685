// The briefing's pictures: the operation and conditions pages, and for every scenario of the data
// set its band of the newspaper's title strip and of its photograph strip (the scenario picker's
// row chooses the band).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "art_info.h"
#include "catalogue.h"
#include "model/files.h"
#include "scenario.h"

namespace art {
namespace {

constexpr int kPageWidth = 640, kPageHeight = 480;
constexpr int kTitleWidth = 608, kTitleHeight = 64;
constexpr int kPhotoWidth = 216, kPhotoHeight = 160;
constexpr int kRows = 20;  // the scenario picker's rows

std::uint8_t Paper(int x, int y, int seed) { return Noise(x, y, seed) < 20 ? Shade(SAND, 4) : Shade(FOAM, 5); }

Canvas PaperPage(int seed) {
  Canvas c(kPageWidth, kPageHeight);
  for (int y = 0; y < kPageHeight; ++y) {
    for (int x = 0; x < kPageWidth; ++x) c.Set(x, y, Paper(x, y, seed));
  }
  const std::uint8_t rule = Shade(SMOKE, 0);
  DrawFrame(c, 6, 4, kPageWidth - 12, kPageHeight - 8, rule);
  DrawFrame(c, 9, 7, kPageWidth - 18, kPageHeight - 14, Shade(SMOKE, 3));
  return c;
}

// A red stamp in a frame.
void Stamp(Canvas& c, int x, int y, const char* text) {
  const std::uint8_t red = Shade(ROOF, 1);
  const int w = LabelWidth(text, 24) + 16;
  DrawFrame(c, x, y, w, 36, red);
  DrawFrame(c, x + 2, y + 2, w - 4, 32, red);
  DrawLabel(c, x + 8, y + 6, text, 24, red);
}

std::uint8_t Ink() { return Shade(SMOKE, 0); }

// A secret order's page: the paper, its heading, the stamp and the heading's rule.
Canvas OrderPage(int seed, const char* heading) {
  Canvas c = PaperPage(seed);
  DrawLabel(c, 24, 30, heading, 36, Ink());
  Stamp(c, 520, 28, "極秘");
  c.Fill(16, 100, kPageWidth - 32, 2, Ink());
  return c;
}

// The operation page: the box of the summary map and the lines of the second text.
Canvas OperationPage() {
  Canvas c = OrderPage(21, "作 戦 指 令 書");
  c.Fill(16, 140, kPageWidth - 32, 1, Shade(SMOKE, 3));
  DrawFrame(c, 23, 271, 194, 194, Ink());
  DrawLabel(c, 24, 256, "作戦地域", 12, Ink());
  for (int y = 304; y < 460; y += 20) c.Fill(232, y, 384, 1, Shade(SAND, 3));
  return c;
}

// The conditions page: the lines of the conditions and the line of the difficulty.
Canvas ConditionsPage() {
  Canvas c = OrderPage(23, "勝 利 条 件");
  for (int y = 134; y < 420; y += 24) c.Fill(36, y, 568, 1, Shade(SAND, 3));
  c.Fill(16, 428, kPageWidth - 32, 1, Ink());
  DrawLabel(c, 32, 434, "難易度", 12, Ink());
  return c;
}

struct Scenario {
  int row;
  std::string name;  // Shift-JIS
  int category;      // of the unit the photograph shows
  int domain;
};

// The newspaper's masthead for a scenario: the paper's name, the scenario's name and its number.
void DrawTitleBand(Canvas& strip, const Scenario& s) {
  const int top = s.row * kTitleHeight;
  const std::uint8_t ink = Shade(SMOKE, 0);
  for (int y = 0; y < kTitleHeight; ++y) {
    for (int x = 0; x < kTitleWidth; ++x) strip.Set(x, top + y, Paper(x, top + y, 31));
  }
  strip.Fill(0, top + 2, kTitleWidth, 2, ink);
  strip.Fill(0, top + kTitleHeight - 4, kTitleWidth, 2, ink);
  DrawLabel(strip, 12, top + 12, "戦 況 速 報", 40, ink);
  const int right = kTitleWidth - 12;
  const int nameWidth = LabelWidth(s.name.c_str(), 16);
  DrawLabel(strip, right - nameWidth, top + 14, s.name.c_str(), 16, ink);
  const std::string number = "第" + std::to_string(s.row + 1) + "号  号外";
  DrawLabel(strip, right - LabelWidth(number.c_str(), 12), top + 38, number.c_str(), 12, Shade(ROOF, 1));
}

int Luminance(std::uint8_t index) {
  const RGBQUAD& c = Colours()[index];
  return (c.rgbRed * 30 + c.rgbGreen * 59 + c.rgbBlue * 11) / 100;
}

// A grey photograph of the scenario's main unit over its ground, with grain.
void DrawPhotoBand(Canvas& strip, const Scenario& s) {
  const int top = s.row * kPhotoHeight;
  const Canvas picture = DrawUnitPicture(s.category, s.domain);
  for (int y = 0; y < kPhotoHeight; ++y) {
    for (int x = 0; x < kPhotoWidth; ++x) {
      const int sx = x * picture.width / kPhotoWidth;
      const int sy = y * picture.height / kPhotoHeight;
      const std::uint8_t p = picture.Get(sx, sy);
      int level = p ? Luminance(p) : 200 - y / 2;  // the picture's black is a pale sky
      level += (Noise(x, y, s.row + 41) - 128) / 12;
      strip.Set(x, top + y, Shade(SMOKE, std::clamp(level * kShades / 256, 0, kShades - 1)));
    }
  }
  DrawFrame(strip, 0, top, kPhotoWidth, kPhotoHeight, Shade(SMOKE, 0));
}

bool ReadScenario(const std::string& path, const std::vector<WeaponRecord>& weapons, Scenario& s, std::string& error) {
  std::vector<u8> image;
  if (!BuildScenarioImage(path, weapons, image, error)) return false;
  GameStateRecord state;
  std::memcpy(&state, image.data() + IMAGE_STATE_AT, sizeof state);
  s.row = state.scenarioNumber;
  s.name.assign(state.scenarioName, std::find(state.scenarioName, state.scenarioName + 32, '\0'));
  // The category most parties of the scenario are made of, head-quarters and infantry left aside
  // while there are others.
  std::map<int, int> counts;
  for (int i = 0; i < PARTY_COUNT; ++i) {
    PartyRecord p;
    std::memcpy(&p, image.data() + IMAGE_PARTIES_AT + i * sizeof(PartyRecord), sizeof p);
    if (p.weapon >= WEAPON_COUNT || weapons[p.weapon].category == 49) continue;
    const int weight = weapons[p.weapon].category == 34 ? 1 : 100;
    counts[weapons[p.weapon].category * 8 + weapons[p.weapon].domain] += weight;
  }
  s.category = 20;
  s.domain = DOMAIN_GROUND;
  int best = 0;
  for (const auto& [key, n] : counts) {
    if (n > best) best = n, s.category = key / 8, s.domain = key % 8;
  }
  return true;
}

}  // namespace

bool AddBriefingPictures(const std::string& dataDir, std::vector<Picture>& pictures, std::string& error) {
  pictures.push_back({"mission1.bmp", false, OperationPage()});
  pictures.push_back({"mission2.bmp", false, ConditionsPage()});
  std::vector<WeaponRecord> weapons;
  if (!BuildWeaponTable(dataDir, weapons, error)) return false;
  std::vector<std::string> paths;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir + "/maps", ec)) {
    if (entry.path().extension() == ".map") paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  Canvas titles(kTitleWidth, kTitleHeight * kRows, Shade(FOAM, 5));
  Canvas photos(kPhotoWidth, kPhotoHeight * kRows, Shade(SMOKE, 4));
  for (const std::string& path : paths) {
    Scenario s;
    if (!ReadScenario(path, weapons, s, error)) return false;
    if (s.row < 0 || s.row >= kRows) continue;
    DrawTitleBand(titles, s);
    DrawPhotoBand(photos, s);
  }
  pictures.push_back({"title.bmp", false, std::move(titles)});
  pictures.push_back({"photo.bmp", false, std::move(photos)});
  return true;
}

}  // namespace art
