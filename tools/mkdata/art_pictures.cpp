// The larger pictures of the program folder: the picture of each unit picture number the
// catalogue uses (unit\NNN.bmp, and unit\000.bmp for any other), and the briefing's newspaper page
// (news.bmp), whose colours are the briefing palette.
#include <array>
#include <cstdio>
#include <map>

#include "art.h"
#include "catalogue.h"
#include "model/unit_types.h"

namespace art {
namespace {

constexpr int kPictureWidth = 320, kPictureHeight = 160;

// The domain's ground under a unit: a shadow on land, a wake on the sea, nothing in the air.
void Ground(Canvas& c, int domain) {
  // A pen over the whole width, ten pixels to its unit, whose row 21.9 lies 138 pixels down.
  Pen wide{c, 0, -kPictureHeight / 2, kPictureWidth};
  if (domain == DOMAIN_SEA || domain == DOMAIN_UNDERWATER) {
    wide.Ellipse(16, 21.9, 13, 1.1, Shade(FOAM, 3));
    wide.Ellipse(16, 21.9, 11, 0.6, Shade(FOAM, 5));
  } else if (domain == DOMAIN_GROUND) {
    wide.Ellipse(16, 21.9, 8, 0.8, Shade(SMOKE, 1));
  }
}

}  // namespace

Canvas DrawUnitPicture(int category, int domain) {
  Canvas c(kPictureWidth, kPictureHeight);
  const int kind = KindOfCategory(category);
  Ground(c, domain);
  // The silhouette at five times the icon's scale, in steel, in the middle of the picture.
  Canvas shape(kPictureHeight, kPictureHeight);
  Pen pen{shape, 0, 0, kPictureHeight};
  DrawKind(pen, kind, Shade(STEEL, 3), Shade(STEEL, 1), Shade(STEEL, 5));
  pen.Outline(kInk);
  c.Blit(shape, (kPictureWidth - kPictureHeight) / 2, 0);
  return c;
}

bool AddUnitPictures(const std::string& dataDir, std::vector<Picture>& pictures, std::string& error) {
  std::vector<WeaponRecord> weapons;
  if (!BuildWeaponTable(dataDir, weapons, error)) return false;
  // The first unit type of each picture number decides its picture.
  std::map<int, const WeaponRecord*> typeOfPicture;
  for (const WeaponRecord& w : weapons) {
    if (w.category != CATEGORY_NONE) typeOfPicture.emplace(w.picture, &w);
  }
  pictures.push_back({"unit/000.bmp", false, DrawUnitPicture(-1, DOMAIN_GROUND)});
  for (auto [number, type] : typeOfPicture) {
    if (number == 0) continue;
    char name[32];
    std::snprintf(name, sizeof name, "unit/%03d.bmp", number);
    pictures.push_back({name, false, DrawUnitPicture(type->category, type->domain)});
  }
  return true;
}

Canvas DrawNewsPage() {
  constexpr int kWidth = 640, kHeight = 480;
  Canvas c(kWidth, kHeight);
  // Newsprint with a faint grain.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) c.Set(x, y, Noise(x, y, 11) < 24 ? Shade(SAND, 4) : Shade(FOAM, 5));
  }
  const std::uint8_t rule = Shade(SMOKE, 0), light = Shade(SMOKE, 3);
  // A double border, the masthead's band, and the rules between the columns of the front page:
  // the lead story beside the map, the photograph beside the second story.
  c.Fill(6, 4, kWidth - 12, 2, rule);
  c.Fill(6, kHeight - 6, kWidth - 12, 2, rule);
  c.Fill(6, 4, 2, kHeight - 8, rule);
  c.Fill(kWidth - 8, 4, 2, kHeight - 8, rule);
  c.Fill(10, 7, kWidth - 20, 1, light);
  c.Fill(12, 76, kWidth - 24, 2, rule);
  c.Fill(12, 80, kWidth - 24, 1, light);
  c.Fill(424, 84, 1, 200, light);
  c.Fill(12, 292, kWidth - 24, 1, rule);
  c.Fill(232, 300, 1, 170, light);
  // Frames where the map and the photograph go.
  for (auto [x, y, w, h] : {std::array<int, 4>{431, 83, 194, 194}, std::array<int, 4>{15, 299, 218, 162}}) {
    c.Fill(x, y, w, 1, rule);
    c.Fill(x, y + h - 1, w, 1, rule);
    c.Fill(x, y, 1, h, rule);
    c.Fill(x + w - 1, y, 1, h, rule);
  }
  return c;
}

}  // namespace art
