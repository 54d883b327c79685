#include "fight_files.h"

#include <cstring>
#include <filesystem>

#include "realfight/data_files.h"

namespace fight_files {
namespace {

void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::string Bmp24(int w, int h, int r, int g, int b) {
  const int stride = (w * 3 + 3) & ~3;
  std::string out = "BM";
  Put32(out, static_cast<std::uint32_t>(54 + stride * h));
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  Put32(out, static_cast<std::uint32_t>(h));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(stride * h));
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < stride; ++x) {
      const int c = x % 3;
      out += static_cast<char>(x >= w * 3 ? 0 : c == 0 ? b : c == 1 ? g : r);
    }
  }
  return out;
}

std::string UnitData(const std::vector<UnitDataRecord>& records) {
  std::string out(records.size() * sizeof(UnitDataRecord), '\0');
  if (!records.empty()) std::memcpy(out.data(), records.data(), out.size());
  return out;
}

FightFolder::FightFolder(const std::vector<UnitDataRecord>& records) {
  Write(FIGHT_UNIT_DATA_FILE, UnitData(records));
  for (int kind : {FIGHT_SPRITE_WEAPON, FIGHT_SPRITE_EFFECT}) {
    for (int id = 0; id <= FIGHT_PATTERN_COUNT; ++id) {
      const std::string name = FightSpriteFile(kind, id, 0);
      if (!name.empty()) Write(name, Sprite(4, 4));
    }
  }
  for (const UnitDataRecord& r : records) {
    for (int variant = 0; variant <= 2; ++variant) {
      const std::string name = FightSpriteFile(FIGHT_SPRITE_UNIT, r.picture - 1, variant);
      if (!name.empty()) Write(name, Sprite(4, 4));
    }
  }
  for (int n = 0; n < FIGHT_BACKGROUND_COUNT; ++n) Write(FightBackgroundFile(n), Bmp24(16, 16, 0, 128, 255));
  for (int n = 0; n < FIGHT_FRAME_PICTURE_COUNT; ++n) Write(FightFramePictureFile(n), Bmp24(16, 16, 255, 0, 0));
  Write(FIGHT_CATEGORY_FILE, Bmp24(16, 16, 0, 255, 0));
}

void FightFolder::Remove(const std::string& name) const {
  std::error_code ignored;
  std::filesystem::remove(folder_.File("rf/" + name), ignored);
}

}  // namespace fight_files
