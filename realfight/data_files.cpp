/*
 * Turns the numbers a scene works with (fire pattern, unit kind, background, side) into picture
 * and sound file names and into lists of effects. The tables and switches are fixed and no state
 * is kept, so the lookups can be called in any order. Sprites take two steps: the choosing
 * functions give a kind and an id, and FightSpriteFile turns that pair into a name. Numbers
 * without an entry give null, an empty string, -1 or a count of 0, which the caller has to test.
 * The last function stands apart and loads the unit records from disk.
 */
#include "realfight/data_files.h"

#include <cstdio>
#include <cstring>

#include "win/kernel.h"

namespace {

// Patterns 1..55; pattern 48 (the missile salvo) has none.
constexpr const char* kWeaponFiles[FIGHT_PATTERN_COUNT + 1] = {
    nullptr,     "wp01.dat", "wp02.dat", "wp03.dat", "wp04.dat", "wp05.dat", "wp06.dat", "wp07.dat",
    "wp12.dat",  "wp08.dat", "wp08.dat", "wp09.dat", "wp09.dat", "wp10.dat", "wp10.dat", "wp11.dat",
    "wp11.dat",  "wp12.dat", "wp27.dat", "wp13.dat", "wp14.dat", "wp15.dat", "wp17.dat", "wp18.dat",
    "wp18.dat",  "wp19.dat", "wp19.dat", "wp20.dat", "wp20.dat", "wp21.dat", "wp21.dat", "wp22.dat",
    "wp22.dat",  "wp22.dat", "wp23.dat", "wp24.dat", "wp24.dat", "wp17.dat", "wp17.dat", "wp16.dat",
    "wp25.dat",  "wp26.dat", "wp22.dat", "wp29.dat", "wp28.dat", "wp32.dat", "wp30.dat", "wp31.dat",
    nullptr,     "wp22.dat", "wp32.dat", "wp33.dat", "wp33.dat", "wp30.dat", "wp31.dat", "wp22.dat",
};

// The position in this list is the effect's id, so an entry put in the middle shifts those after
// it and the enum below must follow. The order is not alphabetical: ef02g stands at 4, before
// ef02e at 5.
constexpr const char* kEffectFiles[FIGHT_EFFECT_COUNT] = {
    "ef02a.dat", "ef02b.dat", "ef02c.dat", "ef02d.dat", "ef02g.dat", "ef02e.dat", "ef02f.dat",
    "ef03a.dat", "ef03b.dat", "ef03c.dat", "ef03d.dat", "ef03e.dat", "ef03g.dat", "ef04a.dat",
    "ef04b.dat", "ef04c.dat", "ef05a.dat", "ef05b.dat", "ef06.dat",  "ef07.dat",  "ef08a.dat",
    "ef08b.dat", "ef09a.dat", "ef09b.dat", "ef10b.dat", "ef11.dat",  "wp16.dat",  "wp34.dat",
};

// Effect indexes by name.
enum : int {
  // Each value must equal the position of its file in kEffectFiles, as nothing checks the two
  // against each other. Positions 7, 9, 17 and 23 have no name here because the tables below do
  // not use them.
  EF02A = 0, EF02B = 1, EF02C = 2, EF02D = 3, EF02G = 4, EF02E = 5, EF02F = 6,
  EF03B = 8, EF03D = 10, EF03E = 11, EF03G = 12,
  EF04A = 13, EF04B = 14, EF04C = 15, EF05A = 16, EF06 = 18, EF07 = 19, EF08A = 20, EF08B = 21,
  EF09A = 22, EF10B = 24, EF11 = 25, WP16 = 26, WP34 = 27,
};

// Wraps an effect index, so that a table entry cannot mix up the two id ranges: effect 25 is
// ef11.dat, while weapon 25 is the file of pattern 25, wp19.dat.
constexpr FightSpriteRef E(int index) { return {FIGHT_SPRITE_EFFECT, index}; }
// A weapon picture used as a fire effect: the weapon table's entry of that pattern.
constexpr FightSpriteRef W(int pattern) { return {FIGHT_SPRITE_WEAPON, pattern}; }
// Kind 0 is none of the sprite kinds, so FightSpriteFile gives an empty name for it.
constexpr FightSpriteRef kNone{0, -1};

struct FireEffects {
  // Filled from the front. Entries left out are zeroed by the initialisation, and their kind 0
  // ends the list, so a gap would hide the pictures after it.
  FightSpriteRef refs[FIGHT_FIRE_EFFECTS];
};

// Patterns 1..55. Pattern 41's third picture depends on the target (below).
constexpr FireEffects kFireEffects[FIGHT_PATTERN_COUNT + 1] = {
    {},                                          // 0
    {{E(EF02A)}}, {{E(EF02A)}}, {{E(EF02A)}},    // 1..3
    {{E(EF02A), E(EF03B)}},                      // 4
    {}, {},                                      // 5, 6
    {{E(EF02A)}}, {{E(EF02A)}},                  // 7, 8
    {{E(EF02D)}}, {{E(EF02B)}}, {{E(EF02F)}}, {{E(EF02B)}},  // 9..12
    {{E(EF02E)}}, {{E(EF02B)}}, {{E(EF02F)}}, {{E(EF02B)}},  // 13..16
    {{E(EF02A)}}, {{E(EF02G)}},                  // 17, 18
    {{E(EF02E), E(EF09A), E(EF03G)}},            // 19
    {{E(EF02G), E(EF09A), E(EF03G)}},            // 20
    {}, {},                                      // 21, 22
    {{E(EF02C), E(EF03E)}}, {{E(EF02B), E(EF03D)}},  // 23, 24
    {{E(EF02C), E(EF03E)}}, {{E(EF02B), E(EF03D)}},  // 25, 26
    {{E(EF02C), E(EF03E)}}, {{E(EF02B), E(EF03D)}},  // 27, 28
    {{E(EF02C), E(EF03E), E(EF11), E(WP16)}},    // 29
    {{E(EF02B), E(EF03D), E(EF11), E(WP16)}},    // 30
    {}, {}, {},                                  // 31..33
    {{E(WP34)}},                                 // 34
    {}, {},                                      // 35, 36
    {{W(25), E(EF10B)}}, {{W(27), E(EF10B)}},    // 37, 38
    {},                                          // 39
    {{E(EF02A)}},                                // 40
    {{E(EF02C), E(EF03E), E(EF11)}},             // 41
    {}, {}, {},                                  // 42..44
    {{E(EF02B)}}, {{E(EF02C)}}, {{E(EF02E)}},    // 45..47
    {}, {},                                      // 48, 49
    {{E(EF02E)}}, {{E(EF02C)}}, {{E(EF02B)}},    // 50..52
    {{E(EF02A)}}, {{E(EF02A)}},                  // 53, 54
    {},                                          // 55
};

// Pattern 48 passes this test although it has no weapon picture, so a name looked up after it can
// still be null.
bool InPatternRange(int pattern) { return pattern >= 1 && pattern <= FIGHT_PATTERN_COUNT; }

}  // namespace

const char* FightWeaponFile(int pattern) { return InPatternRange(pattern) ? kWeaponFiles[pattern] : nullptr; }

const char* FightEffectFile(int index) {
  return index >= 0 && index < FIGHT_EFFECT_COUNT ? kEffectFiles[index] : nullptr;
}

std::string FightSpriteFile(int kind, int id, int variant) {
  const char* name = nullptr;
  switch (kind) {
    case FIGHT_SPRITE_UNIT: {
      // The limits keep the number to three digits, so the longest name, such as "999b.dat", fits
      // the buffer with its terminator.
      if (id < 0 || id > 999 || variant < 0 || variant > 2) return {};
      char text[16];
      if (variant == 0) {
        std::snprintf(text, sizeof text, "%03d.dat", id);
      } else {
        // Variant 1 gives 'a' and variant 2 gives 'b': id 12 with variant 2 becomes "012b.dat".
        std::snprintf(text, sizeof text, "%03d%c.dat", id, 'a' - 1 + variant);
      }
      return text;
    }
    case FIGHT_SPRITE_WEAPON: name = FightWeaponFile(id); break;
    case FIGHT_SPRITE_EFFECT: name = FightEffectFile(id); break;
    default: break;
  }
  // A std::string must not be built from a null pointer, so a missing name becomes an empty string
  // here.
  return name ? name : std::string();
}

// For a pattern out of range the result is 0 and out is not written; otherwise the unused places
// are filled with kNone.
int FightFireEffects(int pattern, int otherBackground, FightSpriteRef out[FIGHT_FIRE_EFFECTS]) {
  int n = 0;
  if (!InPatternRange(pattern)) return 0;
  for (const FightSpriteRef& ref : kFireEffects[pattern].refs) {
    if (ref.kind == 0) break;
    out[n++] = ref;
  }
  // The table already gives pattern 41 three pictures, so this swaps the third and the count stays
  // 3.
  if (pattern == 41 && IsUnderwaterBackground(otherBackground)) out[2] = E(EF07);
  for (int i = n; i < FIGHT_FIRE_EFFECTS; ++i) out[i] = kNone;
  return n;
}

int FightSecondBackground(int pattern) {
  if (pattern == 29 || pattern == 30) return FIGHT_BG_DIVE;
  if (pattern == 37 || pattern == 38) return FIGHT_BG_BRIDGE_WATER;
  return FIGHT_BG_NONE;
}

// FightSoundNumbers spells out the same five patterns for the hit sound of kinds 20 and 22, so a
// change here belongs there too.
bool IsWaterShotPattern(int pattern) {
  return pattern == 21 || pattern == 22 || pattern == 29 || pattern == 30 || pattern == 39;
}

void FightExplosionEffects(int kind, int otherPattern, int& a, int& b) {
  // Kinds without a case keep -1 in both. A kind with one picture gets it in both a and b.
  a = b = -1;
  switch (kind) {
    case 0: case 6: case 31: a = EF04A; b = EF04B; break;
    case 1: case 7: a = b = EF04A; break;
    case 5: a = EF04B; b = EF04C; break;
    case 10: case 11: case 12: case 13: case 14: a = EF08A; b = EF08B; break;
    case 20: a = b = IsWaterShotPattern(otherPattern) ? EF06 : EF05A; break;
    case 21: a = b = EF07; break;
    case 22: case 30: case 32: a = b = EF05A; break;
    default: break;
  }
}

std::string FightBackgroundFile(int number) {
  if (number < 0 || number >= FIGHT_BACKGROUND_COUNT) return {};
  char text[16];
  std::snprintf(text, sizeof text, "bg%02d.dat", number);
  return text;
}

std::string FightFramePictureFile(int number) {
  if (number < 0 || number >= FIGHT_FRAME_PICTURE_COUNT) return {};
  char text[16];
  std::snprintf(text, sizeof text, "fr%d.dat", number);
  return text;
}

std::string FightSoundFile(int number, int side) {
  if (number < 0 || number >= FIGHT_SOUND_COUNT || side < 0 || side > 1) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%02d%c.wav", number, side == 0 ? 'a' : 'b');
  return text;
}

// The slots are filled independently and stay -1 where nothing applies. Kind 20 firing pattern 29
// at a side that fires 21 gives -1, 7, 12, -1, 14.
void FightSoundNumbers(int kind, int pattern, int otherPattern, int otherBackground, int out[FIGHT_SOUND_SLOTS]) {
  for (int i = 0; i < FIGHT_SOUND_SLOTS; ++i) out[i] = -1;
  // 0: the start, by unit kind.
  switch (kind) {
    case 0: out[0] = 0; break;
    case 1: out[0] = 1; break;
    case 5: out[0] = 3; break;
    case 6: case 7: out[0] = 2; break;
    default: break;
  }
  // 1: the fire, by pattern.
  switch (pattern) {
    case 5: case 6: out[1] = 9; break;
    case 19: case 20: out[1] = 8; break;
    case 21: case 22: case 37: case 38: out[1] = 10; break;
    case 31: case 42: case 44: out[1] = 6; break;
    case 32: case 33: case 49: out[1] = 5; break;
    case 34: case 35: case 36: case 43: case 55: out[1] = 4; break;
    case 0: case 39: break;
    // The remaining patterns in range share sound 7, pattern 48 among them; 0 and 39 have their
    // own case to stay silent.
    default: out[1] = InPatternRange(pattern) ? 7 : -1; break;
  }
  // 2: the second stage; 3: the impact.
  if (pattern == 29 || pattern == 30) out[2] = 12;
  if (pattern == 37 || pattern == 38) out[2] = 11;
  if (pattern == 19 || pattern == 20) out[3] = 13;
  // The same test on the other side's background swaps pattern 41's third picture in
  // FightFireEffects, so picture and sound change together.
  if (pattern == 41 && !IsUnderwaterBackground(otherBackground)) out[3] = 13;
  // 4: the hit, by unit kind.
  switch (kind) {
    case 0: case 1: case 5: case 6: case 7: case 10: case 11: case 12: case 13: case 14: case 30: case 32:
      out[4] = 16;
      break;
    case 20: case 22:
      out[4] = (otherPattern == 21 || otherPattern == 22 || otherPattern == 29 || otherPattern == 30 ||
                otherPattern == 39)
                   ? 14
                   : 16;
      break;
    case 21: out[4] = 15; break;
    default: break;
  }
}

// The table must have room for FIGHT_UNIT_DATA_SIZE bytes. True means that the file was opened,
// not that it filled the table.
bool ReadUnitDataFile(const char* path, UnitDataRecord* table) {
  HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // Cleared only after the file has opened, so a failed open leaves the table's old contents in
  // place.
  std::memset(table, 0, FIGHT_UNIT_DATA_SIZE);
  DWORD total = 0;
  // A short file leaves the rest zero; reading stops at the end of the file or of the table.
  while (total < FIGHT_UNIT_DATA_SIZE) {
    DWORD got = 0;
    // The cast makes total an offset in bytes rather than records, and asking only for the
    // remainder keeps a longer file from writing past the table. A read of 0 bytes is the end of
    // the file and must leave the loop, or it would never finish.
    if (!ReadFile(file, reinterpret_cast<char*>(table) + total, static_cast<DWORD>(FIGHT_UNIT_DATA_SIZE - total),
                  &got, nullptr) ||
        got == 0) {
      break;
    }
    total += got;
  }
  CloseHandle(file);
  return true;
}
