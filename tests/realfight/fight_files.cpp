/*
 * Builds a folder from which a scene can load: the constructor asks the display's own naming
 * functions for each file and writes a tiny picture under that name. A test can then remove one
 * file to make loading fail.
 */
#include "fight_files.h"

#include <cstring>
#include <filesystem>

#include "realfight/data_files.h"

namespace fight_files {

std::string UnitData(const std::vector<UnitDataRecord>& records) {
  std::string out(records.size() * sizeof(UnitDataRecord), '\0');
  // The records are copied as they lie in memory, so the file has exactly their layout.
  if (!records.empty()) std::memcpy(out.data(), records.data(), out.size());
  return out;
}

FightFolder::FightFolder(const std::vector<UnitDataRecord>& records) {
  Write(FIGHT_UNIT_DATA_FILE, UnitData(records));
  for (int kind : {FIGHT_SPRITE_WEAPON, FIGHT_SPRITE_EFFECT}) {
    for (int id = 0; id <= FIGHT_PATTERN_COUNT; ++id) {
      // An id without a file gives an empty name and is skipped.
      const std::string name = FightSpriteFile(kind, id, 0);
      if (!name.empty()) Write(name, Sprite(4, 4));
    }
  }
  for (const UnitDataRecord& r : records) {
    for (int variant = 0; variant <= 2; ++variant) {
      // Pictures count from 1 in the record, file ids from 0.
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
