// The battle display's data files in the folder "rf\" of the program folder: their names, which
// pictures each fire pattern and unit kind needs, and the reading of "unitdata.dat". The reader of
// the scene and the data set's writer (mkdata) both go by these tables.
#pragma once

#include <string>

#include "realfight/records.h"

// Kinds of sprite pictures.
enum : int {
  FIGHT_SPRITE_UNIT = 1,
  FIGHT_SPRITE_WEAPON = 2,
  FIGHT_SPRITE_EFFECT = 3,
};
inline constexpr int FIGHT_EFFECT_COUNT = 28;  // effect pictures 0..27
// A kind-5 unit picture of side s has id number + 628 x (s + 1).
inline constexpr int FIGHT_VARIANT_STRIDE = 628;

// A sprite picture by its table: kind and id.
struct FightSpriteRef {
  int kind;
  int id;
};

// The weapon picture of fire pattern 1..55 ("wp01.dat"); null for pattern 48 and any other number.
const char* FightWeaponFile(int pattern);
// The effect picture 0..27 ("ef02a.dat"); null out of range.
const char* FightEffectFile(int index);
// The file of a sprite; empty when the tables have none. A unit picture is "%03d.dat" of its
// number (the record's picture - 1), with variant 1 or 2 "%03da.dat" or "%03db.dat".
std::string FightSpriteFile(int kind, int id, int variant);

// The fire-effect pictures of a pattern, in order (at most four); otherBackground is the other
// side's background, which chooses pattern 41's third picture. Returns how many.
int FightFireEffects(int pattern, int otherBackground, FightSpriteRef out[FIGHT_FIRE_EFFECTS]);
// The second background a pattern shows (48 for 29 and 30, 8 for 37 and 38), else FIGHT_BG_NONE.
int FightSecondBackground(int pattern);
// The effect pictures A and B of a unit kind (effect indexes, -1 none); otherPattern is the other
// side's fire pattern, which chooses kind 20's.
void FightExplosionEffects(int kind, int otherPattern, int& a, int& b);
// 1 for the patterns whose shots fall into the water (21, 22, 29, 30, 39).
bool IsWaterShotPattern(int pattern);
// The first background under water (45 or 49).
constexpr bool IsUnderwaterBackground(int background) {
  return background == FIGHT_BG_UNDERWATER || background == FIGHT_BG_UNDERWATER_SHOAL;
}

// Bitmap files: "bg%02d.dat" (0..49), "fr%d.dat" (0..8), "category.dat"; sounds "%02d%c.wav"
// (0..16, 'a' the attacker, 'b' the defender). Empty out of range.
std::string FightBackgroundFile(int number);
std::string FightFramePictureFile(int number);
inline constexpr const char* FIGHT_CATEGORY_FILE = "category.dat";
inline constexpr const char* FIGHT_UNIT_DATA_FILE = "unitdata.dat";
std::string FightSoundFile(int number, int side);

// The sound numbers a side plays by slot (start, fire, second stage, impact, hit; -1 none).
void FightSoundNumbers(int kind, int pattern, int otherPattern, int otherBackground, int out[FIGHT_SOUND_SLOTS]);

// Reads "unitdata.dat" (a game path) into the 628 records: a shorter file leaves the missing
// records zero, a longer one is read up to the table's size. False when it does not open.
bool ReadUnitDataFile(const char* path, UnitDataRecord* table);
