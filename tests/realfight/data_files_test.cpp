// The battle display's files: the TVRF reader, the unit data table, the sprite cache, the 16-bit
// pictures and the tables of names.
#include <gtest/gtest.h>

#include <cstring>

#include "fight_files.h"
#include "fixtures/temp_folder.h"
#include "realfight/data_files.h"
#include "realfight/pictures.h"
#include "realfight/sprites.h"

namespace {

using fight_files::Sprite;

// Builds the eight bytes that open a sprite file: the four magic characters, then width and height
// as 16-bit values with the low byte first. 65534, for example, becomes FE FF. A value above 65535
// would lose its upper bits, so the cases below stay within that range.
std::string Header(const char* magic, unsigned w, unsigned h) {
  std::string out(magic, 4);
  for (unsigned v : {w, h}) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  }
  return out;
}

// Runs each byte string through both entry points, once from memory and once from a file, and
// expects the same verdict from the two. Most bad cases break one thing at a time. The odd height
// comes with 18 bytes of body, which is 3 x 3 pixels of two bytes, so the size agrees with the
// header and only the height is left to refuse it.
TEST(FightSprite, OnlyAFileWhoseHeaderMatchesItsSizeIsRead) {
  const std::string good = Sprite(3, 2, [](int x, int y) { return x == 1 && y == 1 ? 0u : 0x7C00u + x; });
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
  };
  const Case cases[] = {
      {"a good picture", good, true},
      {"another magic", "TVRX" + good.substr(4), false},
      {"truncated by a byte", good.substr(0, good.size() - 1), false},
      {"a byte too many", good + "x", false},
      {"an odd height", Header("TVRF", 3, 3) + std::string(18, '\0'), false},
      {"no width", Header("TVRF", 0, 2), false},
      {"a header far larger than the file", Header("TVRF", 65535, 65534) + std::string(64, '\0'), false},
      {"shorter than a header", "TVRF\x03", false},
      {"empty", "", false},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    FightSprite parsed;
    // A stale width shows that a failed parse empties the sprite it was given instead of leaving
    // the old contents.
    parsed.width = 99;
    EXPECT_EQ(ParseFightSprite(c.bytes.data(), c.bytes.size(), parsed), c.ok) << c.what;
    dir.Write("s.dat", c.bytes);
    FightSprite loaded;
    EXPECT_EQ(LoadFightSprite(dir.File("s.dat").c_str(), loaded), c.ok) << c.what;
    if (!c.ok) {
      EXPECT_TRUE(parsed.Empty() && loaded.Empty() && parsed.width == 0) << c.what;
      continue;
    }
    for (const FightSprite* s : {&parsed, &loaded}) {
      ASSERT_EQ(s->width, 3);
      ASSERT_EQ(s->height, 2);
      // Colour and mask are indexed alike, by row * width + column: pixel (2, 1) is 1 * 3 + 2 = 5,
      // with colour 0x7C00 + 2. A transparent pixel has colour 0 and the clear value in its mask,
      // an opaque one has mask 0.
      EXPECT_EQ(s->Colour()[0], 0x7C00);
      EXPECT_EQ(s->Colour()[5], 0x7C02);  // (2, 1)
      EXPECT_EQ(s->Colour()[4], 0);       // (1, 1) is transparent
      EXPECT_EQ(s->Mask()[4], FIGHT_MASK_CLEAR);
      EXPECT_EQ(s->Mask()[5], 0);
    }
  }
  FightSprite missing;
  EXPECT_FALSE(LoadFightSprite(dir.File("none.dat").c_str(), missing));
}

// Checks the clipped rectangle together with dx and dy, the columns and rows cut off at the left
// and top. The rectangle at (-5, -3) of 20 x 10 keeps 20 - 5 = 15 columns and 10 - 3 = 7 rows,
// with dx 5 and dy 3. Cuts at the right and bottom leave dx and dy at 0. In the last case x + w
// would be 4000000000, more than a 32-bit int holds, so the clipping must not rely on that sum.
TEST(FightSprite, ARectangleIsClippedToThePicture) {
  FightSprite s;
  // The pointer and the size come from two equal temporary strings, and both live until the call
  // has returned.
  ASSERT_TRUE(ParseFightSprite(Sprite(60, 40).data(), Sprite(60, 40).size(), s));
  struct Case {
    int x, y, w, h;
    bool inside;
    SpriteRect want;
  };
  const Case cases[] = {
      {0, 0, 60, 40, true, {0, 0, 60, 40, 0, 0}},
      {10, 5, 20, 10, true, {10, 5, 20, 10, 0, 0}},
      {-5, -3, 20, 10, true, {0, 0, 15, 7, 5, 3}},
      {50, 30, 20, 20, true, {50, 30, 10, 10, 0, 0}},
      {60, 0, 10, 10, false, {}},
      {-20, 0, 20, 10, false, {}},
      {0, 0, 0, 5, false, {}},
      {2000000000, 0, 2000000000, 5, false, {}},
  };
  for (const Case& c : cases) {
    SpriteRect r{};
    ASSERT_EQ(ClipToSprite(s, c.x, c.y, c.w, c.h, r), c.inside) << c.x << "," << c.y;
    // The rectangle's contents are not checked when nothing is left, so callers have to look at
    // the result first.
    if (!c.inside) continue;
    EXPECT_EQ(r.x, c.want.x);
    EXPECT_EQ(r.y, c.want.y);
    EXPECT_EQ(r.w, c.want.w);
    EXPECT_EQ(r.h, c.want.h);
    EXPECT_EQ(r.dx, c.want.dx);
    EXPECT_EQ(r.dy, c.want.dy);
  }
  SpriteRect r{};
  EXPECT_FALSE(ClipToSprite(FightSprite(), 0, 0, 4, 4, r));
}

TEST(UnitDataFile, AShortTableLeavesTheMissingRecordsZeroAndALongOneIsReadToItsSize) {
  TempFolder dir;
  std::vector<UnitDataRecord> two(2);
  two[0].kind = 10;
  two[0].picture = 61;
  two[1].category = 3;
  two[1].arms[4].muzzleY = -7;
  dir.Write("short.dat", fight_files::UnitData(two));
  // Three records more than the table holds. Each picture is its index + 1, so the last record
  // kept must show exactly FIGHT_UNIT_DATA_COUNT. The table below has no spare room, and reading
  // on would write past its end.
  std::vector<UnitDataRecord> long_(FIGHT_UNIT_DATA_COUNT + 3);
  for (int i = 0; i < FIGHT_UNIT_DATA_COUNT + 3; ++i) long_[i].picture = i + 1;
  dir.Write("long.dat", fight_files::UnitData(long_));

  std::vector<UnitDataRecord> table(FIGHT_UNIT_DATA_COUNT);
  // Without this fill the zero check could pass on records the reader never touched.
  for (UnitDataRecord& r : table) r.kind = 99;  // what was there before
  ASSERT_TRUE(ReadUnitDataFile(dir.File("short.dat").c_str(), table.data()));
  EXPECT_EQ(table[0].kind, 10);
  EXPECT_EQ(table[0].picture, 61);
  EXPECT_EQ(table[1].category, 3);
  EXPECT_EQ(table[1].arms[4].muzzleY, -7);
  const UnitDataRecord zero{};
  for (int i = 2; i < FIGHT_UNIT_DATA_COUNT; ++i) ASSERT_EQ(std::memcmp(&table[i], &zero, sizeof zero), 0) << i;

  ASSERT_TRUE(ReadUnitDataFile(dir.File("long.dat").c_str(), table.data()));
  EXPECT_EQ(table[FIGHT_UNIT_DATA_COUNT - 1].picture, FIGHT_UNIT_DATA_COUNT);

  EXPECT_FALSE(ReadUnitDataFile(dir.File("none.dat").c_str(), table.data()));
}

// Gives each test its own empty folder and its own cache, so slot numbers start from 0 every time.
class SpriteCache : public ::testing::Test {
 protected:
  std::string Folder() const { return dir_.path() + "/"; }
  // Writes a small valid sprite unless other bytes are given. A test that must tell two files
  // apart passes a different size.
  void Put(const std::string& name, const std::string& bytes = Sprite(4, 2)) const { dir_.Write(name, bytes); }
  TempFolder dir_;
  FightSpriteCache cache_;
};

// Slots are handed out in load order, and a repeated request returns the slot it got before.
// Patterns 9 and 10 share one slot because they name the same file, while variants 1 and 2 of unit
// 12 take two.
TEST_F(SpriteCache, AFileIsLoadedOnceWhateverAsksForIt) {
  Put("wp08.dat");
  Put("ef02a.dat");
  Put("012a.dat");
  Put("012b.dat", Sprite(6, 2));
  EXPECT_EQ(cache_.Find(Folder(), FIGHT_SPRITE_WEAPON, 9, 0), 0);
  EXPECT_EQ(cache_.Find(Folder(), FIGHT_SPRITE_WEAPON, 9, 0), 0);
  EXPECT_EQ(cache_.Find(Folder(), FIGHT_SPRITE_WEAPON, 10, 0), 0);  // pattern 10 also shows wp08.dat
  EXPECT_EQ(cache_.Find(Folder(), FIGHT_SPRITE_EFFECT, 0, 0), 1);
  // The two sides' pictures of a hovering formation are two files.
  EXPECT_EQ(cache_.Find(Folder(), FIGHT_SPRITE_UNIT, 12, 1), 2);
  EXPECT_EQ(cache_.Find(Folder(), FIGHT_SPRITE_UNIT, 12, 2), 3);
  EXPECT_EQ(cache_.Slot(3)->width, 6);
  // The id stored in a slot combines the picture number with its variant, which keeps 012a.dat and
  // 012b.dat apart.
  EXPECT_EQ(cache_.Slot(3)->id, 12 + 2 * FIGHT_VARIANT_STRIDE);
  EXPECT_EQ(cache_.Used(), 4);
  cache_.FreeAll();
  EXPECT_EQ(cache_.Used(), 0);
  EXPECT_EQ(cache_.Slot(0), nullptr);
}

TEST_F(SpriteCache, AMissingOrForeignFileTakesNoSlot) {
  // Only the first four bytes change, so the size still fits the header and the magic alone causes
  // the refusal.
  Put("wp01.dat", "TVRX" + Sprite(4, 2).substr(4));
  EXPECT_EQ(cache_.Find(Folder(), FIGHT_SPRITE_WEAPON, 1, 0), -1);
  EXPECT_EQ(cache_.Find(Folder(), FIGHT_SPRITE_WEAPON, 2, 0), -1);     // no file
  EXPECT_EQ(cache_.Find(Folder(), FIGHT_SPRITE_WEAPON, 48, 0), -1);    // no name
  EXPECT_EQ(cache_.Find(Folder(), FIGHT_SPRITE_EFFECT, 28, 0), -1);
  EXPECT_EQ(cache_.Find(Folder(), FIGHT_SPRITE_UNIT, -1, 0), -1);
  EXPECT_EQ(cache_.Used(), 0);
}

// Expecting slot i for effect i relies on each of these effects naming a different file. The
// refused file has been written too, as long as there are more effects than slots, so the refusal
// comes from the full cache and not from a missing file.
TEST_F(SpriteCache, AFullCacheRefusesTheNextFile) {
  for (int i = 0; i < FIGHT_EFFECT_COUNT; ++i) Put(FightEffectFile(i));
  for (int i = 0; i < FIGHT_SPRITE_SLOTS; ++i) ASSERT_EQ(cache_.Find(Folder(), FIGHT_SPRITE_EFFECT, i, 0), i);
  EXPECT_EQ(cache_.Find(Folder(), FIGHT_SPRITE_EFFECT, FIGHT_SPRITE_SLOTS, 0), -1);
  EXPECT_EQ(cache_.Used(), FIGHT_SPRITE_SLOTS);
  // What is already there is still found.
  EXPECT_EQ(cache_.Find(Folder(), FIGHT_SPRITE_EFFECT, 3, 0), 3);
}

TEST(FightPicture, ABmpFileBecomesA555PictureAndABrokenOneNothing) {
  TempFolder dir;
  dir.Write("red.bmp", fight_files::Bmp24(5, 3, 255, 0, 0));
  dir.Write("blue.bmp", fight_files::Bmp24(2, 2, 0, 0, 255));
  std::string broken = fight_files::Bmp24(5, 3, 255, 0, 0);
  // 40 bytes end inside the headers, which take 14 + 40 = 54 bytes in such a BMP.
  dir.Write("broken.bmp", broken.substr(0, 40));
  FightPicture p;
  ASSERT_TRUE(LoadFightPicture(dir.File("red.bmp").c_str(), p));
  EXPECT_EQ(p.width, 5);
  EXPECT_EQ(p.height, 3);
  // Five bits per channel: full red is 31 << 10 = 0x7C00 and full blue is 31 = 0x001F.
  EXPECT_EQ(p.Row(0)[0], 0x7C00);
  EXPECT_EQ(p.Row(2)[4], 0x7C00);
  ASSERT_TRUE(LoadFightPicture(dir.File("blue.bmp").c_str(), p));  // replaces the red one
  EXPECT_EQ(p.Row(1)[1], 0x001F);
  // p still holds the blue picture here, so a failed load must also drop what was loaded before.
  EXPECT_FALSE(LoadFightPicture(dir.File("broken.bmp").c_str(), p));
  EXPECT_TRUE(p.Empty());
  EXPECT_FALSE(LoadFightPicture(dir.File("none.bmp").c_str(), p));
  FreeFightPicture(p);
}

TEST(FightTables, PatternsAndKindsNameTheirPictures) {
  EXPECT_STREQ(FightWeaponFile(8), "wp12.dat");
  EXPECT_EQ(FightWeaponFile(48), nullptr);
  EXPECT_EQ(FightWeaponFile(56), nullptr);
  // The return value says how many entries of fx were filled, and only those are read. For pattern
  // 41 the background decides the third one: ef11.dat in the air, ef07.dat over an underwater
  // shoal.
  FightSpriteRef fx[FIGHT_FIRE_EFFECTS];
  ASSERT_EQ(FightFireEffects(37, 0, fx), 2);
  EXPECT_EQ(FightSpriteFile(fx[0].kind, fx[0].id, 0), "wp19.dat");
  EXPECT_EQ(FightSpriteFile(fx[1].kind, fx[1].id, 0), "ef10b.dat");
  ASSERT_EQ(FightFireEffects(41, FIGHT_BG_AIR, fx), 3);
  EXPECT_EQ(FightSpriteFile(fx[2].kind, fx[2].id, 0), "ef11.dat");
  ASSERT_EQ(FightFireEffects(41, FIGHT_BG_UNDERWATER_SHOAL, fx), 3);
  EXPECT_EQ(FightSpriteFile(fx[2].kind, fx[2].id, 0), "ef07.dat");
  ASSERT_EQ(FightFireEffects(30, 0, fx), 4);
  EXPECT_EQ(FightSpriteFile(fx[3].kind, fx[3].id, 0), "wp16.dat");
  EXPECT_EQ(FightFireEffects(0, 0, fx), 0);
  EXPECT_EQ(FightFireEffects(-3, 0, fx), 0);
  int a = 0, b = 0;
  FightExplosionEffects(20, 29, a, b);
  EXPECT_EQ(FightSpriteFile(FIGHT_SPRITE_EFFECT, a, 0), "ef06.dat");
  FightExplosionEffects(20, 1, a, b);
  EXPECT_EQ(FightSpriteFile(FIGHT_SPRITE_EFFECT, a, 0), "ef05a.dat");
  FightExplosionEffects(40, 1, a, b);
  // -1 stands for no effect, where the file lookups answer an unknown number with null for weapons
  // and an empty string for backgrounds and sounds.
  EXPECT_EQ(a, -1);
  EXPECT_EQ(FightSpriteFile(FIGHT_SPRITE_UNIT, 7, 0), "007.dat");
  EXPECT_EQ(FightSpriteFile(FIGHT_SPRITE_UNIT, 7, 2), "007b.dat");
  EXPECT_EQ(FightBackgroundFile(49), "bg49.dat");
  EXPECT_EQ(FightBackgroundFile(50), "");
  EXPECT_EQ(FightFramePictureFile(8), "fr8.dat");
  EXPECT_EQ(FightSoundFile(16, 1), "16b.wav");
  EXPECT_EQ(FightSoundFile(17, 0), "");
}

// The wanted numbers are listed by sound slot, with -1 for a silent one. The two rows for kind 22
// differ only in the other side's background: under water slot 3 is silent, otherwise it gets
// sound 13. Patterns 0, 39 and 60 leave just the last slot filled.
TEST(FightTables, EachSideChoosesItsSoundsByKindPatternAndTarget) {
  struct Case {
    int kind, pattern, otherPattern, otherBackground;
    int want[FIGHT_SOUND_SLOTS];
  };
  const Case cases[] = {
      {0, 1, 0, FIGHT_BG_AIR, {0, 7, -1, -1, 16}},
      {5, 30, 0, 3, {3, 7, 12, -1, 16}},
      {20, 19, 21, 2, {-1, 8, -1, 13, 14}},
      {22, 41, 1, FIGHT_BG_UNDERWATER, {-1, 7, -1, -1, 16}},
      {22, 41, 1, 3, {-1, 7, -1, 13, 16}},
      {21, 37, 0, 3, {-1, 10, 11, -1, 15}},
      {31, 48, 0, 2, {-1, 7, -1, -1, -1}},
      {11, 55, 0, 2, {-1, 4, -1, -1, 16}},
      {10, 0, 0, 2, {-1, -1, -1, -1, 16}},
      {10, 39, 0, 2, {-1, -1, -1, -1, 16}},
      {10, 60, 0, 2, {-1, -1, -1, -1, 16}},
  };
  for (const Case& c : cases) {
    // Left uninitialised, so the function has to write every slot, the silent ones included.
    int got[FIGHT_SOUND_SLOTS];
    FightSoundNumbers(c.kind, c.pattern, c.otherPattern, c.otherBackground, got);
    for (int i = 0; i < FIGHT_SOUND_SLOTS; ++i) EXPECT_EQ(got[i], c.want[i]) << c.kind << "/" << c.pattern << " slot " << i;
  }
}

}  // namespace
