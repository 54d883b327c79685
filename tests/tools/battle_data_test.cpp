// The battle data set the build wrote into the program folder's rf: every file the battle display
// loads for every unit type of the catalogue, read through the display's own readers.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "battle_data.h"
#include "fixtures/game_tables.h"
#include "model/unit_types.h"
#include "realfight/data_files.h"
#include "realfight/pictures.h"
#include "realfight/sprites.h"
#include "support/program_folder.h"
#include "win/mmsys.h"

namespace {

const std::string kFolder = std::string(TVWIN_GAME_DIR) + "/rf/";

// The smallest picture each unit kind's renderer reads from (its rectangles' extent).
struct Extent {
  int w, h;
};
// Keyed by the kind in the unit's record. A kind used by a listed type but absent here fails the
// catalogue test, so a new kind needs its extent added.
const std::map<int, Extent> kUnitExtent = {
    {0, {296, 124}},  {6, {296, 124}},  {5, {296, 496}},  {10, {296, 80}},  {12, {296, 160}}, {13, {296, 160}},
    {11, {296, 160}}, {14, {408, 80}},  {1, {320, 120}},  {7, {320, 120}},  {20, {360, 160}}, {21, {360, 160}},
    {22, {360, 160}}, {30, {360, 160}}, {32, {360, 160}}, {31, {18, 18}},
};

// Holds the unit records and a cache of loaded sprites for the catalogue tests. The pair test asks
// for many combinations of the same few files, so file names are gathered in sets and each sprite
// is read at most once per test.
class BattleDataSet : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    // The folder has to be set before the weapon parameters are loaded from it.
    SetProgramFolder(TVWIN_GAME_DIR);
    ASSERT_EQ(LoadWeaponParams(), 1);
    ASSERT_TRUE(ReadUnitDataFile((kFolder + FIGHT_UNIT_DATA_FILE).c_str(), table_.data()));
  }

  // Loads a sprite once; false when it does not load.
  bool Sprite(const std::string& name, FightSprite* out = nullptr) {
    // A failed load is stored as an empty sprite, so the file is not tried again and each later
    // call returns false as well.
    auto found = sprites_.find(name);
    if (found == sprites_.end()) {
      FightSprite s;
      const bool ok = LoadFightSprite((kFolder + name).c_str(), s);
      found = sprites_.emplace(name, ok ? s : FightSprite()).first;
    }
    if (out) *out = found->second;
    return !found->second.Empty();
  }

  // Every sprite file a side of this unit type, firing this pattern at that other side, loads.
  std::set<std::string> SideFiles(const UnitDataRecord& u, int side, int pattern, int otherPattern, int otherBackground) {
    std::set<std::string> names;
    // Pictures are numbered from 1 in the record and from 0 in the file names. Helicopters have a
    // variant for each side, 1 for side 0 and 2 for side 1; other kinds use variant 0 on both.
    names.insert(FightSpriteFile(FIGHT_SPRITE_UNIT, u.picture - 1, u.kind == FIGHT_KIND_HELICOPTERS ? side + 1 : 0));
    // A pattern without a weapon sprite gives null and adds no name.
    if (const char* weapon = FightWeaponFile(pattern)) names.insert(weapon);
    FightSpriteRef fx[FIGHT_FIRE_EFFECTS];
    for (int i = 0, n = FightFireEffects(pattern, otherBackground, fx); i < n; ++i) {
      names.insert(FightSpriteFile(fx[i].kind, fx[i].id, 0));
    }
    // Stays -1 where there is no explosion. The choice depends on this side's kind and on the
    // pattern the other side fires, as that is what hits it.
    int a = -1, b = -1;
    FightExplosionEffects(u.kind, otherPattern, a, b);
    for (int e : {a, b}) {
      if (e >= 0) names.insert(FightEffectFile(e));
    }
    return names;
  }

  // Sized at construction, so that the reader in SetUp has room for every record.
  std::vector<UnitDataRecord> table_ = std::vector<UnitDataRecord>(FIGHT_UNIT_DATA_COUNT);
  std::map<std::string, FightSprite> sprites_;
};

TEST_F(BattleDataSet, EveryUnitTypeOfTheCatalogueHasItsRecordPicturesAndArms) {
  const WeaponRecord* w = GetWeaponTable();
  int listed = 0;
  std::set<int> kinds, patterns;
  for (int type = 1; type <= FIGHT_UNIT_DATA_COUNT; ++type) {
    // Type numbers start at 1 and records at 0: type 1 has record 0.
    const UnitDataRecord& u = table_[type - 1];
    if (w[type].category == CATEGORY_NONE) continue;
    ++listed;
    // Despite its name, the record's category must equal the weapon's domain, not its category.
    EXPECT_EQ(u.category, +w[type].domain) << type;
    ASSERT_TRUE(kUnitExtent.count(u.kind)) << type << " kind " << u.kind;
    kinds.insert(u.kind);
    for (int variant : u.kind == FIGHT_KIND_HELICOPTERS ? std::vector<int>{1, 2} : std::vector<int>{0}) {
      FightSprite picture;
      const std::string name = FightSpriteFile(FIGHT_SPRITE_UNIT, u.picture - 1, variant);
      ASSERT_TRUE(Sprite(name, &picture)) << type << ": " << name;
      EXPECT_GE(picture.width, kUnitExtent.at(u.kind).w) << name;
      EXPECT_GE(picture.height, kUnitExtent.at(u.kind).h) << name;
    }
    for (int a = 0; a < FIGHT_ARM_COUNT; ++a) {
      const int pattern = u.arms[a].pattern;
      const bool fires = w[type].slots[a].kind != SLOTKIND_NONE && w[type].slots[a].kind != SLOTKIND_SUPPLIES;
      // Checks both directions: a firing slot needs a pattern, and an empty slot or one with
      // supplies must have none.
      EXPECT_EQ(pattern != 0, fires) << type << " arm " << a;
      ASSERT_GE(pattern, 0);
      ASSERT_LE(pattern, FIGHT_PATTERN_COUNT);
      if (!pattern) continue;
      patterns.insert(pattern);
      for (int background : {+FIGHT_BG_AIR, +FIGHT_BG_UNDERWATER}) {
        // Looks at the firing side alone; with 0 as the other pattern nothing is fired back.
        for (const std::string& name : SideFiles(u, 0, pattern, 0, background)) EXPECT_TRUE(Sprite(name)) << type << ": " << name;
      }
    }
  }
  // Lower bounds that keep the test from passing on an empty or nearly empty catalogue, where the
  // loop would skip everything.
  EXPECT_GE(listed, 40);
  // The catalogue shows aircraft, helicopters, vehicles, infantry, ships, a submarine, missiles and
  // a site weapon.
  for (int kind : {0, 1, 5, 10, 11, 12, 13, 14, 20, 21, 22, 30, 31, 32}) EXPECT_TRUE(kinds.count(kind)) << kind;
  EXPECT_GE(patterns.size(), 20u);
}

TEST_F(BattleDataSet, EveryScenePairFitsTheSpriteCache) {
  const WeaponRecord* w = GetWeaponTable();
  std::vector<int> types;
  for (int type = 1; type <= FIGHT_UNIT_DATA_COUNT; ++type) {
    if (w[type].category != CATEGORY_NONE) types.push_back(type);
  }
  auto armsOf = [&](int type) {
    // A side may also hold its fire, so 0 is always among the choices; a type with two patterns
    // gives three.
    std::vector<int> out = {0};  // not firing
    for (const UnitDataArm& a : table_[type - 1].arms) {
      if (a.pattern) out.push_back(a.pattern);
    }
    return out;
  };
  int worst = 0;
  for (int a : types) {
    // Runs over ordered pairs, so each type appears on both sides and against itself. This matters
    // for helicopters, whose picture file depends on the side.
    for (int d : types) {
      const UnitDataRecord& ua = table_[a - 1];
      const UnitDataRecord& ud = table_[d - 1];
      for (int pa : armsOf(a)) {
        for (int pd : armsOf(d)) {
          for (int background : {+FIGHT_BG_AIR, +FIGHT_BG_UNDERWATER, 0}) {
            std::set<std::string> names = SideFiles(ua, 0, pa, pd, background);
            // The set joins both sides, so a file they share needs one cache place. Two tanks of
            // one type share their picture, two helicopters of one type need two.
            for (const std::string& n : SideFiles(ud, 1, pd, pa, background)) names.insert(n);
            worst = std::max(worst, static_cast<int>(names.size()));
            ASSERT_LE(names.size(), static_cast<std::size_t>(FIGHT_SPRITE_SLOTS)) << a << " against " << d;
            // Two backgrounds and at most one second background.
            const bool twoSeconds = FightSecondBackground(pa) != FIGHT_BG_NONE && FightSecondBackground(pd) != FIGHT_BG_NONE &&
                                    FightSecondBackground(pa) != FightSecondBackground(pd);
            // Both sides may ask for a second background only if it is the same one, since a scene
            // has room for just one.
            EXPECT_FALSE(twoSeconds) << a << " against " << d;
          }
        }
      }
    }
  }
  // Puts the largest number of files into the test report, to show how near the scenes come to the
  // cache limit.
  RecordProperty("worst", worst);
}

TEST_F(BattleDataSet, EveryBitmapAndSoundLoads) {
  FightPicture p;
  for (int n = 0; n < FIGHT_BACKGROUND_COUNT; ++n) {
    ASSERT_TRUE(LoadFightPicture((kFolder + FightBackgroundFile(n)).c_str(), p)) << n;
    EXPECT_GE(p.width, n == FIGHT_BG_AIR ? 640 : FIGHT_PLAY_WIDTH) << n;
    EXPECT_EQ(p.height, FIGHT_PLAY_HEIGHT) << n;
  }
  for (int n = 0; n < FIGHT_FRAME_PICTURE_COUNT; ++n) {
    ASSERT_TRUE(LoadFightPicture((kFolder + FightFramePictureFile(n)).c_str(), p)) << n;
    EXPECT_EQ(p.width, FIGHT_WIDTH);
    EXPECT_EQ(p.height, FIGHT_HEIGHT);
  }
  int lastCategory = 0;
  for (int i = 0; i < WEAPON_COUNT; ++i) {
    // Types without a category are left out, or the marker value itself could become the maximum.
    if (GetWeaponTable()[i].category != CATEGORY_NONE) lastCategory = std::max<int>(lastCategory, GetWeaponTable()[i].category);
  }
  ASSERT_TRUE(LoadFightPicture((kFolder + FIGHT_CATEGORY_FILE).c_str(), p));
  // Icons stand in columns by category, counted from 0, and in rows by frame picture. A last
  // category of 42 therefore needs 43 columns.
  EXPECT_GE(p.width, (lastCategory + 1) * FIGHT_ICON_SIZE);
  EXPECT_GE(p.height, FIGHT_FRAME_PICTURE_COUNT * FIGHT_ICON_SIZE);
  FreeFightPicture(p);
  for (int n = 0; n < FIGHT_SOUND_COUNT; ++n) {
    for (int side = 0; side < 2; ++side) {
      platform::WaveSound wave;
      ASSERT_TRUE(platform::ReadWaveFile((kFolder + FightSoundFile(n, side)).c_str(), wave)) << n;
      EXPECT_EQ(wave.Format().wFormatTag, WAVE_FORMAT_PCM);
      // A file with a valid header but hardly any sound would load, so a minimum length is asked
      // for too.
      EXPECT_GT(wave.samples.size(), 1000u);
    }
  }
}

TEST(BattleData, AnArmShowsTheEffectOfItsKindOfWeapon) {
  auto slot = [](const char* name, u16 kind) {
    WeaponSlot s{};
    // Cuts a name that is too long and still ends it with a zero; the other fields stay zero from
    // the initializer.
    std::snprintf(s.name, sizeof s.name, "%s", name);
    s.kind = kind;
    return s;
  };
  struct Case {
    int unitKind;
    WeaponSlot slot;
    int pattern;
  };
  // The slot's kind alone does not decide: kind 5 gives pattern 1 on unit kind 0 but 12 on unit
  // kind 20, and kind 7 gives 55 or 48. Supplies and empty slots give 0, no pattern at all.
  const Case cases[] = {
      {0, slot("空対空ミサイル", 5), 1},   {1, slot("爆弾", 11), 6},        {10, slot("戦車砲", 1), 34},
      {12, slot("対空機関砲", 1), 33},     {13, slot("榴弾砲", 2), 35},     {11, slot("小銃", 7), 55},
      {20, slot("艦対空ミサイル", 5), 12}, {21, slot("魚雷", 9), 21},       {20, slot("対潜ロケット", 3), 41},
      {31, slot("弾頭", 7), 48},           {14, slot("補給物資", 8), 0},    {10, slot("", SLOTKIND_NONE), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FightPatternOfSlot(c.unitKind, c.slot), c.pattern) << c.unitKind;
  // Categories the catalogue cannot know yet still get a kind with pictures.
  EXPECT_EQ(FightKindOfCategory(300), FIGHT_KIND_VEHICLES);
}

}  // namespace
