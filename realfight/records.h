// The battle display's records: the unit data of each unit type ("unitdata.dat"), the request an
// attack hands to a scene, and the two side records a scene animates; the scene's fixed sizes.
#pragma once

#include "model/records.h"

// The scene.
inline constexpr int FIGHT_WIDTH = 496;   // each side's window and off-screen picture
inline constexpr int FIGHT_HEIGHT = 344;
inline constexpr int FIGHT_PLAY_X = 8;    // the play area inside it
inline constexpr int FIGHT_PLAY_Y = 32;
inline constexpr int FIGHT_PLAY_WIDTH = 480;
inline constexpr int FIGHT_PLAY_HEIGHT = 280;
inline constexpr int FIGHT_TOTAL_FRAMES = 150;
inline constexpr int FIGHT_FRAMES_PER_SECOND = 30;
inline constexpr int FIGHT_PHASE_FRAMES = 75;
inline constexpr int FIGHT_MACHINES = 10;
inline constexpr int FIGHT_SIDE_ATTACKER = 0;
inline constexpr int FIGHT_SIDE_DEFENDER = 1;

// The data set.
inline constexpr int FIGHT_UNIT_DATA_COUNT = 628;  // records of unit types 1..628
inline constexpr int FIGHT_ARM_COUNT = WEAPON_SLOT_COUNT;
inline constexpr int FIGHT_PATTERN_COUNT = 55;     // fire patterns 1..55
inline constexpr int FIGHT_BACKGROUND_COUNT = 50;  // bg00.dat .. bg49.dat
inline constexpr int FIGHT_FRAME_PICTURE_COUNT = 9;  // fr0.dat .. fr8.dat, by nation index
inline constexpr int FIGHT_ICON_SIZE = 16;         // the icons of category.dat
inline constexpr int FIGHT_SOUND_COUNT = 17;       // 00a.wav .. 16b.wav
inline constexpr int FIGHT_SOUND_SLOTS = 5;
inline constexpr int FIGHT_FIRE_EFFECTS = 4;

// Backgrounds the scene start picks by itself.
enum : int {
  FIGHT_BG_NONE = -1,
  FIGHT_BG_BRIDGE_WATER = 8,   // a ship under a bridge; also the sea surface of patterns 37, 38
  FIGHT_BG_RIVER_SHIP = 42,
  FIGHT_BG_SHOAL_SHIP = 43,
  FIGHT_BG_PORT_SHIP = 44,
  FIGHT_BG_UNDERWATER = 45,
  FIGHT_BG_AIR = 46,           // scrolls
  FIGHT_BG_STATIC_TARGET = 47,
  FIGHT_BG_DIVE = 48,          // the second background of patterns 29, 30
  FIGHT_BG_UNDERWATER_SHOAL = 49,
};

// The battle category of a unit data record (selects the background rule).
enum : int {
  FIGHT_CAT_HIGH_AIR = 0,
  FIGHT_CAT_LOW_AIR = 1,
  FIGHT_CAT_GROUND = 2,
  FIGHT_CAT_SEA = 3,
  FIGHT_CAT_UNDERWATER = 4,
};

// Unit kinds: they select the renderer and the pictures a side loads.
enum : int {
  FIGHT_KIND_JETS = 0,            // flying formation
  FIGHT_KIND_LARGE_JET = 1,       // one large aircraft
  FIGHT_KIND_HELICOPTERS = 5,     // hovering formation, a picture per side
  FIGHT_KIND_PROPS = 6,           // flying formation
  FIGHT_KIND_LARGE_PROP = 7,      // one large aircraft
  FIGHT_KIND_VEHICLES = 10,       // ground formation, wide pictures
  FIGHT_KIND_INFANTRY = 11,       // ground formation, tall pictures
  FIGHT_KIND_AIR_DEFENCE = 12,    // wide, a second pose against aircraft
  FIGHT_KIND_ARTILLERY = 13,      // wide, a second pose for its heavy fire
  FIGHT_KIND_LAUNCHERS = 14,      // ground formation, extra-wide pictures
  FIGHT_KIND_SHIP = 20,           // large ship
  FIGHT_KIND_SUBMARINE = 21,      // large vessel that dives
  FIGHT_KIND_BOAT = 22,           // large ship
  FIGHT_KIND_BUILDING = 30,       // large static target
  FIGHT_KIND_MISSILES = 31,       // missile salvo
  FIGHT_KIND_SITE = 32,           // large static target on its own background
};

// Kinds that draw the whole party as one picture (present[0] counts its machines).
constexpr bool IsWholePartyKind(int kind) {
  return kind == 1 || kind == 7 || kind == 20 || kind == 21 || kind == 22 || kind == 30 || kind == 32;
}

#pragma pack(push, 1)

// One arm of a unit type in the battle display.
struct UnitDataArm {
  i32 pattern;  // fire pattern 1..55, 0 when the arm shows no effect
  i32 muzzleX;  // where the effect starts, in pixels of the largest picture; pattern 33: low 16
  i32 muzzleY;  // bits against aircraft, high 16 bits otherwise
};

// One record of "unitdata.dat": record n is unit type n + 1.
struct UnitDataRecord {
  i32 category;  // FIGHT_CAT_
  i32 kind;      // FIGHT_KIND_
  UnitDataArm arms[FIGHT_ARM_COUNT];
  i32 picture;   // unit picture number; the file is "%03d.dat" of picture - 1
};

#pragma pack(pop)
static_assert(sizeof(UnitDataArm) == 12);
static_assert(sizeof(UnitDataRecord) == 72);
static_assert(offsetof(UnitDataRecord, kind) == 4);
static_assert(offsetof(UnitDataRecord, arms) == 8);
static_assert(offsetof(UnitDataRecord, picture) == 68);
inline constexpr std::size_t FIGHT_UNIT_DATA_SIZE = FIGHT_UNIT_DATA_COUNT * sizeof(UnitDataRecord);

// One side of the request (0 the attacker, 1 the defender), filled from the attack's parties.
struct RealFightRequestSide {
  i32 nationIndex;      // 0..8: picks the frame picture
  i32 category;         // the unit type's category 0..52
  i32 unitDataIndex;    // unit type - 1; -1 when the type has no record
  const char* weaponName;    // 32 bytes at most, terminated
  const char* partyName;     // 32 bytes at most
  const char* categoryName;  // 16 bytes at most
  i32 armSlot;          // the arm that fired, -1 none
  const char* armName;  // 16 bytes at most; null without an arm
  i32 terrain;          // terrain kind of the side's cell - 1
  i32 strengthBefore;
  i32 strengthAfter;
};

struct RealFightRequest {
  RealFightRequestSide sides[2];
};

// One side of a scene: what it shows and how each of its ten machines fires, is hit and falls.
struct RealFightSide {
  i32 framePicture;   // 0..8
  i32 background;     // 0..49, FIGHT_BG_NONE none
  i32 unitDataIndex;  // -1 when the unit type has no record
  i32 unitKind;       // FIGHT_KIND_, -1 without a record
  i32 category;       // column of the category icon
  char unitName[33];
  i32 firePattern;    // 0: this side does not fire
  i32 muzzleX;
  i32 muzzleY;
  char armName[17];
  char partyName[33];
  char categoryName[17];
  // Per machine (or shot) i.
  i32 target[FIGHT_MACHINES];         // the machine of the other side shot i aims at, -1 unset
  u8 hitRegistered[FIGHT_MACHINES];   // the other side counted shot i as arrived
  i32 deathFrame[FIGHT_MACHINES];     // frame machine i was last hit, -1 never
  i32 r0[FIGHT_MACHINES];             // 0..99 each
  i32 r1[FIGHT_MACHINES];
  i32 r2[FIGHT_MACHINES];
  i32 present[FIGHT_MACHINES];        // 1 when shown; whole-party kinds: [0] counts the machines
  i32 kill[FIGHT_MACHINES];           // 1 when shot i destroys a machine of the other side
  u32 effectFlags[FIGHT_MACHINES];    // bit 0 the fire sound played; others for the effects
  // Slots of the pictures (-1 none).
  i32 unitSlot;
  i32 weaponSlot;
  i32 effectA;
  i32 effectB;
  i32 fireEffects[FIGHT_FIRE_EFFECTS];
  i32 backgroundSlot;
  i32 secondBackgroundSlot;
  // First buffer of each sound slot (-1 none): start, fire, second stage, impact, hit.
  i32 sounds[FIGHT_SOUND_SLOTS];
};
