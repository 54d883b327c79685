// The game's records. Records that are stored in files or sent between machines are packed and
// little-endian, each field directly behind the previous one; their sizes and offsets are pinned
// below. Never take the address of a packed field.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the game's records are little-endian");

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using i16 = std::int16_t;
using i32 = std::int32_t;

// Counts and sizes of the tables.
inline constexpr int MAP_SIZE = 64;
inline constexpr int MAP_CELLS = MAP_SIZE * MAP_SIZE;
inline constexpr int NATION_COUNT = 9;        // eight nations and the civil side
inline constexpr int PARTIES_PER_NATION = 200;
inline constexpr int PARTY_COUNT = NATION_COUNT * PARTIES_PER_NATION;
inline constexpr int SITE_COUNT = 1000;
inline constexpr int WEAPON_COUNT = 640;
inline constexpr int TERRAIN_COUNT = 43;
inline constexpr int SITE_TYPE_FIRST = 27;
inline constexpr int SITE_TYPE_LAST = 42;
inline constexpr int SITE_TYPE_COUNT = SITE_TYPE_LAST - SITE_TYPE_FIRST + 1;
inline constexpr int PLACE_NAME_COUNT = 200;
inline constexpr int LABEL_COUNT = 60;
inline constexpr int STATS_TURNS = 101;       // turns 0..100
inline constexpr int MAX_TURN_LIMIT = 100;
inline constexpr int MAP_TEXT_COUNT = 10;
inline constexpr int MAP_TEXT_SIZE = 512;
inline constexpr int LAYER_COUNT = 6;         // detection layers of a cell
inline constexpr int WEAPON_SLOT_COUNT = 5;
inline constexpr int ARMAMENT_MODE_COUNT = 4;
inline constexpr int CARGO_COUNT = 6;
inline constexpr int SITE_STOCK_COUNT = 16;
inline constexpr int MOVETYPE_COUNT = 8;

// The game's limits.
inline constexpr int FULL_STRENGTH = 10;
inline constexpr int MAX_EXPERIENCE = 250;
inline constexpr int MAX_READINESS = 30;
inline constexpr int MAX_ATTACK_VALUE = 999;
inline constexpr u32 MAX_WAR_FUNDS = 99999999;
inline constexpr u16 MIN_MARKET_RATE = 70;   // percent
inline constexpr u16 MAX_MARKET_RATE = 200;

// None in index fields.
inline constexpr u16 NO_INDEX = 65535;
inline constexpr u16 NO_CELL = 255;
inline constexpr u16 NO_NATION = 10;

// The phases of a nation's turn (GameStateRecord +76).
enum : u16 {
  PHASE_MISSILE = 0,      // guided missiles in flight
  PHASE_TURNSTART = 1,
  PHASE_SUPPLY = 2,
  PHASE_REPLENISH = 3,
  PHASE_IDLE = 4,
  PHASE_ACTION = 5,
  PHASE_END = 6,          // production, when the game has a production phase
  PHASE_OVER = 7,         // the game is decided
  PHASE_NOT_STARTED = 255,
};

// Who plays a nation (NationRecord +20).
enum : u16 {
  NATION_CTRL_NONE = 0,
  NATION_CTRL_NOT_AT_WAR = 1,
  NATION_CTRL_HUMAN = 2,
  NATION_CTRL_COMPUTER = 3,
  NATION_CTRL_SECOND_HUMAN = 4,
  NATION_CTRL_NETWORK = 5,  // 5 + k: the network player in session slot k
};

// Domains of a unit type, also the detection layer it sits in.
enum : u16 {
  DOMAIN_HIGH_AIR = 0,
  DOMAIN_LOW_AIR = 1,
  DOMAIN_GROUND = 2,
  DOMAIN_SEA = 3,
  DOMAIN_UNDERWATER = 4,
};

// Movement types: the cost columns of the terrain table.
enum : u16 {
  MOVETYPE_HIGH_AIR = 0,
  MOVETYPE_LOW_AIR = 1,
  MOVETYPE_TRACKED = 2,
  MOVETYPE_WHEELED = 3,
  MOVETYPE_INFANTRY = 4,
  MOVETYPE_AMPHIBIOUS = 5,
  MOVETYPE_SEA = 6,
  MOVETYPE_UNDERWATER = 7,
};

// Site types 27..42, also their terrain kinds.
enum : u16 {
  SITETYPE_CAPITAL = 27,
  SITETYPE_LARGE_CITY = 28,
  SITETYPE_MEDIUM_CITY = 29,
  SITETYPE_SMALL_CITY = 30,
  SITETYPE_PORT = 31,
  SITETYPE_AIRPORT = 32,
  SITETYPE_FACTORY = 33,
  SITETYPE_OIL_FIELD = 34,
  SITETYPE_NUCLEAR_PLANT = 35,
  SITETYPE_DAM = 36,
  SITETYPE_MISSILE_BASE = 37,
  SITETYPE_MISSILE_BASE2 = 38,
  SITETYPE_TUNNEL = 39,
  SITETYPE_FORTRESS = 40,
  SITETYPE_URBAN_AREA = 41,
  SITETYPE_BRIDGE = 42,
};

// Terrain kinds the rules name.
enum : u16 {
  TERRAIN_NO_ENTRY = 0,
  TERRAIN_PLAIN = 1,
  TERRAIN_SHOAL = 5,
  TERRAIN_SHALLOW_SEA = 6,
  TERRAIN_RIVER = 7,
  TERRAIN_DEEP_RIVER = 8,
  TERRAIN_ROAD = 18,
};

// PartyRecord +54 status bits.
enum : u16 {
  PARTYST_ACTED = 0x1,
  PARTYST_UNDEPLOYED = 0x2,
  PARTYST_CARRYING = 0x4,
  PARTYST_ABOARD = 0x8,
  PARTYST_STOWED = 0x10,
  PARTYST_HANGAR = 0x20,
  PARTYST_BROKEN = 0x40,
  PARTYST_TRANSFORMED = 0x80,
  PARTYST_FOUGHT = 0x100,
  PARTYST_FIELDED = 0x1000,
  PARTYST_MOVING = 0x8000,
};

// PartyRecord +88 flags.
enum : u16 { PARTYFL_AUTO = 0x1 };

// NationRecord +70: the mark of a nation that surrendered (plus its conqueror).
inline constexpr u16 FALLEN_SURRENDERED = 0x80;

// NationRecord +116 victory condition bits.
enum : u16 {
  VICTORY_CAPITALS = 1,
  VICTORY_SITES = 2,
  VICTORY_PARTIES = 4,
  VICTORY_TRANSPORT = 8,
};

#pragma pack(push, 1)

struct GameStateRecord {
  char scenarioName[32];
  u16 turnLimit;
  u16 turn;
  u16 siteCounts[SITE_TYPE_COUNT];  // entry i = site type 27 + i, owned by any nation
  u16 nation;                       // current nation 1..9
  u16 fog;
  u16 mapSize;
  u16 started;
  u16 phase;
  u16 viewNation;
  u16 scenarioNumber;
  u16 productionPhase;
  u16 cellX;
  u16 cellY;
  u16 reserved88;
  u16 reserved90;
  u8 reserved92[32];
  char scenarioText1[512];
  char scenarioText2[512];
  char scenarioText3[512];
  u16 operationArea[4];  // x, y, width, height in cells
};
static_assert(sizeof(GameStateRecord) == 1668);
static_assert(offsetof(GameStateRecord, turnLimit) == 32);
static_assert(offsetof(GameStateRecord, turn) == 34);
static_assert(offsetof(GameStateRecord, siteCounts) == 36);
static_assert(offsetof(GameStateRecord, nation) == 68);
static_assert(offsetof(GameStateRecord, fog) == 70);
static_assert(offsetof(GameStateRecord, mapSize) == 72);
static_assert(offsetof(GameStateRecord, started) == 74);
static_assert(offsetof(GameStateRecord, phase) == 76);
static_assert(offsetof(GameStateRecord, viewNation) == 78);
static_assert(offsetof(GameStateRecord, scenarioNumber) == 80);
static_assert(offsetof(GameStateRecord, productionPhase) == 82);
static_assert(offsetof(GameStateRecord, cellX) == 84);
static_assert(offsetof(GameStateRecord, reserved88) == 88);
static_assert(offsetof(GameStateRecord, reserved90) == 90);
static_assert(offsetof(GameStateRecord, reserved92) == 92);
static_assert(offsetof(GameStateRecord, scenarioText1) == 124);
static_assert(offsetof(GameStateRecord, scenarioText2) == 636);
static_assert(offsetof(GameStateRecord, scenarioText3) == 1148);
static_assert(offsetof(GameStateRecord, operationArea) == 1660);

struct NationRecord {
  char name[16];
  u16 capitalX;
  u16 capitalY;
  u16 controller;  // NATION_CTRL_
  u16 playMark;
  u16 alliance;    // bit n - 1: allied with nation n
  u16 index;       // 0..8
  u16 partySlots;  // slots the next-unit command cycles through
  u16 word30;
  u16 siteCounts[SITE_TYPE_COUNT];
  u32 funds;
  u16 fallTurn;
  u16 fallen;      // FALLEN_SURRENDERED + the conquering nation once surrendered
  u16 marketRate;  // percent, 70..200
  u16 reserved74;
  u16 reserved76;
  u16 transportMarked;
  u16 transportNeeded;
  u16 transportDelivered;
  u16 transportMarkedCopy;
  u8 reserved86[26];
  u16 transportPercent;
  u16 country;     // country code 0..28
  u16 victory;     // VICTORY_ bits
  u16 defeat;
};
static_assert(sizeof(NationRecord) == 120);
static_assert(offsetof(NationRecord, capitalX) == 16);
static_assert(offsetof(NationRecord, capitalY) == 18);
static_assert(offsetof(NationRecord, controller) == 20);
static_assert(offsetof(NationRecord, playMark) == 22);
static_assert(offsetof(NationRecord, alliance) == 24);
static_assert(offsetof(NationRecord, index) == 26);
static_assert(offsetof(NationRecord, partySlots) == 28);
static_assert(offsetof(NationRecord, word30) == 30);
static_assert(offsetof(NationRecord, siteCounts) == 32);
static_assert(offsetof(NationRecord, funds) == 64);
static_assert(offsetof(NationRecord, fallTurn) == 68);
static_assert(offsetof(NationRecord, fallen) == 70);
static_assert(offsetof(NationRecord, marketRate) == 72);
static_assert(offsetof(NationRecord, reserved74) == 74);
static_assert(offsetof(NationRecord, reserved76) == 76);
static_assert(offsetof(NationRecord, transportMarked) == 78);
static_assert(offsetof(NationRecord, transportNeeded) == 80);
static_assert(offsetof(NationRecord, transportDelivered) == 82);
static_assert(offsetof(NationRecord, transportMarkedCopy) == 84);
static_assert(offsetof(NationRecord, reserved86) == 86);
static_assert(offsetof(NationRecord, transportPercent) == 112);
static_assert(offsetof(NationRecord, country) == 114);
static_assert(offsetof(NationRecord, victory) == 116);
static_assert(offsetof(NationRecord, defeat) == 118);

struct PartyRecord {
  char name[32];            // a deleted party: 32 '*'
  u16 weapon;               // unit type; 65535 = free slot
  u16 strength;             // 0..10
  u16 x;
  u16 y;                    // 65535 = not on the map
  u16 mode;                 // armament mode 0..3
  u16 ammo[WEAPON_SLOT_COUNT];
  u16 fuel;
  u16 status;               // PARTYST_
  u16 experience;           // 0..250
  u16 readiness;            // 0..30
  u16 cargoCount;
  u16 weaponWord;           // the unit type's word +326, copied at creation
  u16 cargo[CARGO_COUNT];   // 65535 = empty
  u16 carrier;              // carrier party while aboard
  u16 victoryMark;          // enemy victory condition 4; a fielded site weapon: its site
  u16 protectMark;          // defeat condition 1
  u16 transportMark;        // transport goal; a guided missile in flight: its target party
  u16 targetX;
  u16 targetY;
  u16 flags;                // PARTYFL_
};
static_assert(sizeof(PartyRecord) == 90);
static_assert(offsetof(PartyRecord, weapon) == 32);
static_assert(offsetof(PartyRecord, strength) == 34);
static_assert(offsetof(PartyRecord, x) == 36);
static_assert(offsetof(PartyRecord, y) == 38);
static_assert(offsetof(PartyRecord, mode) == 40);
static_assert(offsetof(PartyRecord, ammo) == 42);
static_assert(offsetof(PartyRecord, fuel) == 52);
static_assert(offsetof(PartyRecord, status) == 54);
static_assert(offsetof(PartyRecord, experience) == 56);
static_assert(offsetof(PartyRecord, readiness) == 58);
static_assert(offsetof(PartyRecord, cargoCount) == 60);
static_assert(offsetof(PartyRecord, weaponWord) == 62);
static_assert(offsetof(PartyRecord, cargo) == 64);
static_assert(offsetof(PartyRecord, carrier) == 76);
static_assert(offsetof(PartyRecord, victoryMark) == 78);
static_assert(offsetof(PartyRecord, protectMark) == 80);
static_assert(offsetof(PartyRecord, transportMark) == 82);
static_assert(offsetof(PartyRecord, targetX) == 84);
static_assert(offsetof(PartyRecord, targetY) == 86);
static_assert(offsetof(PartyRecord, flags) == 88);

struct SiteRecord {
  u16 type;                     // 27..42; 65535 = empty slot
  u16 owner;                    // 1..9; 0 or 10 = nobody
  u16 x;
  u16 y;
  u16 params[LAYER_COUNT];      // sight range per detection layer
  u16 flags;                    // 0x2: airfield
  u16 capacity;                 // usable stow and production slots
  u16 kinds;                    // production kinds
  u16 stock[SITE_STOCK_COUNT];  // parties stowed here; 65535 = empty
  u16 income;
  u16 durability;               // 0 = destroyed
  u16 capturePoints;
  u16 reserved64;
  u16 labelFlag;
  u16 victoryMark;              // enemy victory condition 2
  u16 capturingNation;          // 0 none
  u16 missileOffset;            // added to the base missile unit type
  u16 fielded;                  // the site's weapon party is out this turn
  u8 stockAmmo[WEAPON_SLOT_COUNT];
  u8 launchInterval;
  u8 lastLaunch;
};
static_assert(sizeof(SiteRecord) == 83);
static_assert(offsetof(SiteRecord, owner) == 2);
static_assert(offsetof(SiteRecord, x) == 4);
static_assert(offsetof(SiteRecord, y) == 6);
static_assert(offsetof(SiteRecord, params) == 8);
static_assert(offsetof(SiteRecord, flags) == 20);
static_assert(offsetof(SiteRecord, capacity) == 22);
static_assert(offsetof(SiteRecord, kinds) == 24);
static_assert(offsetof(SiteRecord, stock) == 26);
static_assert(offsetof(SiteRecord, income) == 58);
static_assert(offsetof(SiteRecord, durability) == 60);
static_assert(offsetof(SiteRecord, capturePoints) == 62);
static_assert(offsetof(SiteRecord, reserved64) == 64);
static_assert(offsetof(SiteRecord, labelFlag) == 66);
static_assert(offsetof(SiteRecord, victoryMark) == 68);
static_assert(offsetof(SiteRecord, capturingNation) == 70);
static_assert(offsetof(SiteRecord, missileOffset) == 72);
static_assert(offsetof(SiteRecord, fielded) == 74);
static_assert(offsetof(SiteRecord, stockAmmo) == 76);
static_assert(offsetof(SiteRecord, launchInterval) == 81);
static_assert(offsetof(SiteRecord, lastLaunch) == 82);

// Road bits of MapCell +8, one per edge a road leaves by.
enum : u16 {
  ROAD_NE = 0x1,
  ROAD_E = 0x2,
  ROAD_SE = 0x4,
  ROAD_NW = 0x8,
  ROAD_W = 0x10,
  ROAD_SW = 0x20,
};

struct MapCell {
  u16 terrain;               // terrain kind 0..42
  u16 owner;                 // owner of the site on the cell; 0 or 10 = nobody
  u16 party;                 // 65535 none
  u16 site;                  // 65535 none
  u16 roads;                 // ROAD_ bits
  u16 detect[LAYER_COUNT];   // bit n - 1: nation n sees this layer of the cell
};
static_assert(sizeof(MapCell) == 22);
static_assert(offsetof(MapCell, owner) == 2);
static_assert(offsetof(MapCell, party) == 4);
static_assert(offsetof(MapCell, site) == 6);
static_assert(offsetof(MapCell, roads) == 8);
static_assert(offsetof(MapCell, detect) == 10);

struct PlaceNameRecord {
  char name[32];
  u8 reserved32[32];
  u16 word64;  // 65535 for every record of a new game
  u16 x;
  u16 y;       // 255 = not placed
  u8 reserved70[8];
};
static_assert(sizeof(PlaceNameRecord) == 78);
static_assert(offsetof(PlaceNameRecord, reserved32) == 32);
static_assert(offsetof(PlaceNameRecord, word64) == 64);
static_assert(offsetof(PlaceNameRecord, x) == 66);
static_assert(offsetof(PlaceNameRecord, y) == 68);
static_assert(offsetof(PlaceNameRecord, reserved70) == 70);

struct WarStatsRecord {
  u16 sitesOwned;       // at turn start
  u16 parties;          // at turn start
  u16 battles;
  u16 machinesLost;
  u16 partiesLost;
  u32 income;
  u32 partyValue;       // at turn start: sum of strength x unit cost
  u32 machinesLostValue;
  u32 productionCost;
  u32 spending;
  u16 sitesCaptured;    // sites of the nation captured by others
  u16 enemiesDestroyed;
};
static_assert(sizeof(WarStatsRecord) == 34);
static_assert(offsetof(WarStatsRecord, parties) == 2);
static_assert(offsetof(WarStatsRecord, battles) == 4);
static_assert(offsetof(WarStatsRecord, machinesLost) == 6);
static_assert(offsetof(WarStatsRecord, partiesLost) == 8);
static_assert(offsetof(WarStatsRecord, income) == 10);
static_assert(offsetof(WarStatsRecord, partyValue) == 14);
static_assert(offsetof(WarStatsRecord, machinesLostValue) == 18);
static_assert(offsetof(WarStatsRecord, productionCost) == 22);
static_assert(offsetof(WarStatsRecord, spending) == 26);
static_assert(offsetof(WarStatsRecord, sitesCaptured) == 30);
static_assert(offsetof(WarStatsRecord, enemiesDestroyed) == 32);

struct LabelRecord {
  char name[17];
  char name2[17];
  u16 x;
  u16 y;            // 255 = the label follows its party
  u16 kind;         // site type, terrain kind or unit type
  u16 value;        // a party label: the party's experience
  u16 subject;      // site index, 222 a plain place, party index + 1, 255 = free
  u16 income;
  u16 owner;        // 10 when free
  u16 params[LAYER_COUNT];
  u16 category;     // category of a party's unit type, 255 otherwise
  u8 siteLabel;     // 1 for site and place labels, 0 for party labels
  u8 flag;
  u8 unused;
  char comment[33];
};
static_assert(sizeof(LabelRecord) == 98);
static_assert(offsetof(LabelRecord, name2) == 17);
static_assert(offsetof(LabelRecord, x) == 34);
static_assert(offsetof(LabelRecord, y) == 36);
static_assert(offsetof(LabelRecord, kind) == 38);
static_assert(offsetof(LabelRecord, value) == 40);
static_assert(offsetof(LabelRecord, subject) == 42);
static_assert(offsetof(LabelRecord, income) == 44);
static_assert(offsetof(LabelRecord, owner) == 46);
static_assert(offsetof(LabelRecord, params) == 48);
static_assert(offsetof(LabelRecord, category) == 60);
static_assert(offsetof(LabelRecord, siteLabel) == 62);
static_assert(offsetof(LabelRecord, flag) == 63);
static_assert(offsetof(LabelRecord, unused) == 64);
static_assert(offsetof(LabelRecord, comment) == 65);

// The first 16 bytes of every data file.
struct FileHeader {
  char magic[8];  // 7 characters and a NUL
  u8 kind;        // FILEKIND_
  u8 flag;        // 1 when written by WriteHeadder
  u8 stamp[4];
  u8 version;
  u8 spare;
};
static_assert(sizeof(FileHeader) == 16);
static_assert(offsetof(FileHeader, kind) == 8);
static_assert(offsetof(FileHeader, flag) == 9);
static_assert(offsetof(FileHeader, stamp) == 10);
static_assert(offsetof(FileHeader, version) == 14);
static_assert(offsetof(FileHeader, spare) == 15);

struct WeaponSlot {
  char name[16];
  u16 range;
  u16 reserved18;
  u16 attack[LAYER_COUNT];  // attack value by target layer
  u16 kind;                 // 65535 = empty slot
  u16 launched;             // unit type launched by this slot (guided missiles)
  u16 reserved36;
};
static_assert(sizeof(WeaponSlot) == 38);
static_assert(offsetof(WeaponSlot, range) == 16);
static_assert(offsetof(WeaponSlot, attack) == 20);
static_assert(offsetof(WeaponSlot, kind) == 32);
static_assert(offsetof(WeaponSlot, launched) == 34);

struct ArmamentMode {
  u16 maxAmmo[WEAPON_SLOT_COUNT];
  u16 movement;
  u16 maxFuel;
};
static_assert(sizeof(ArmamentMode) == 14);

// Weapon slot kinds the rules name.
enum : u16 {
  SLOTKIND_SUPPLIES = 8,
  SLOTKIND_BOMBS = 11,
  SLOTKIND_NONE = 65535,
};

// WeaponRecord +40 supply flags and +42 abilities.
enum : u16 {
  SUPPLYFL_HANGAR = 0x2 | 0x4,
  SUPPLYFL_NEIGHBOUR = 0x4 | 0x8,
  SUPPLYFL_VTOL = 0x10,
};
enum : u16 {
  ABILITY_CAPTURE = 0x1,
  ABILITY_TRANSFORM = 0x2,
  ABILITY_CROSS_DEEP_RIVER = 0x10,
  ABILITY_CROSS_SHALLOW_SEA = 0x20,
  ABILITY_CROSS_SHOAL = 0x40,
  ABILITY_CROSS_RIVER = 0x80,
  ABILITY_AIRBORNE = 0x100,
  ABILITY_ENGINEER = 0x800,
  ABILITY_BOMB_BUILDINGS = 0x1000,
  ABILITY_DESTROY_BUILDINGS = 0x2000,
};

// One unit type of WEAPON.PRM.
struct WeaponRecord {
  char name[32];
  u16 domain;            // DOMAIN_
  u16 moveType;          // MOVETYPE_
  u16 thinkClass;        // class used by the computer player
  u16 category;          // 0..52
  u16 supplyFlags;
  u16 abilities;
  u16 cargoCapacity;     // at most 6
  u16 carrierKinds;      // kinds of carrier that may take it aboard
  u16 mergeable;         // bit 0
  u16 sight[LAYER_COUNT];
  u16 replenish;         // strength regained per replenishment
  u16 initialMode;       // armament mode of a new party
  WeaponSlot slots[WEAPON_SLOT_COUNT];
  ArmamentMode modes[ARMAMENT_MODE_COUNT];
  u16 defence[LAYER_COUNT];  // defence value by attacker domain
  u16 picture;           // "%03d.bmp"
  u16 partyWord;         // copied into PartyRecord +62
  u16 cost;              // a party of 10 costs cost x 10
  u32 countries;         // bit c: nations of country code c may produce it
  u16 transform;         // unit type after transformation; 65535 = cannot
  u16 reserved336;
  u16 moveSound;
  u16 icon32;
  u16 icon16;
  u8 launchInterval;     // a missile base's turns between launches
  u8 reserved345;
  u16 production;        // bit 0 producible
  u8 reserved348[4];
};
static_assert(sizeof(WeaponRecord) == 352);
static_assert(offsetof(WeaponRecord, domain) == 32);
static_assert(offsetof(WeaponRecord, moveType) == 34);
static_assert(offsetof(WeaponRecord, thinkClass) == 36);
static_assert(offsetof(WeaponRecord, category) == 38);
static_assert(offsetof(WeaponRecord, supplyFlags) == 40);
static_assert(offsetof(WeaponRecord, abilities) == 42);
static_assert(offsetof(WeaponRecord, cargoCapacity) == 44);
static_assert(offsetof(WeaponRecord, carrierKinds) == 46);
static_assert(offsetof(WeaponRecord, mergeable) == 48);
static_assert(offsetof(WeaponRecord, sight) == 50);
static_assert(offsetof(WeaponRecord, replenish) == 62);
static_assert(offsetof(WeaponRecord, initialMode) == 64);
static_assert(offsetof(WeaponRecord, slots) == 66);
static_assert(offsetof(WeaponRecord, modes) == 256);
static_assert(offsetof(WeaponRecord, defence) == 312);
static_assert(offsetof(WeaponRecord, picture) == 324);
static_assert(offsetof(WeaponRecord, partyWord) == 326);
static_assert(offsetof(WeaponRecord, cost) == 328);
static_assert(offsetof(WeaponRecord, countries) == 330);
static_assert(offsetof(WeaponRecord, transform) == 334);
static_assert(offsetof(WeaponRecord, reserved336) == 336);
static_assert(offsetof(WeaponRecord, moveSound) == 338);
static_assert(offsetof(WeaponRecord, icon32) == 340);
static_assert(offsetof(WeaponRecord, icon16) == 342);
static_assert(offsetof(WeaponRecord, launchInterval) == 344);
static_assert(offsetof(WeaponRecord, reserved345) == 345);
static_assert(offsetof(WeaponRecord, production) == 346);
static_assert(offsetof(WeaponRecord, reserved348) == 348);

// WeaponRecord +346 bits.
enum : u16 { PRODUCTION_PRODUCIBLE = 0x1 };

// One terrain kind: entry cost and defence bonus (percent) for each movement type.
struct TerrainRecord {
  char name[16];
  u16 cost[MOVETYPE_COUNT];  // 65535 = impassable
  u16 defence[MOVETYPE_COUNT];
};
static_assert(sizeof(TerrainRecord) == 48);
static_assert(offsetof(TerrainRecord, cost) == 16);
static_assert(offsetof(TerrainRecord, defence) == 32);

// One row of the site-type table (site types 27..42).
struct SiteTypeRecord {
  u16 income;
  u16 params[LAYER_COUNT];
  u16 flags;       // 0x2 airfield
  u16 capacity;
  u16 kinds;       // 0x1 high air, 0x2 ground, 0x4 sea, 0x8 low air
  u16 durability;
  u16 capture;
};
static_assert(sizeof(SiteTypeRecord) == 24);
static_assert(offsetof(SiteTypeRecord, flags) == 14);
static_assert(offsetof(SiteTypeRecord, capacity) == 16);
static_assert(offsetof(SiteTypeRecord, kinds) == 18);
static_assert(offsetof(SiteTypeRecord, durability) == 20);
static_assert(offsetof(SiteTypeRecord, capture) == 22);

// The display state of one map cell (in memory only).
struct CellViewRecord {
  u16 weapon;    // weapon shown on the cell; 65535 none
  u16 nation;    // nation of the party shown; 0 none
  u16 strength;  // strength of the party shown
  u8 flags;
  u8 spare[3];
};
static_assert(sizeof(CellViewRecord) == 10);

// One cell of the movement grid (in memory only).
struct MoveGridCell {
  u16 score;      // the computer player's
  u16 entryCost;  // 65535 = cannot be entered
  u16 mark;       // MOVE_MARK_
  u16 total;      // cheapest total cost from the start; 65535 = unreached
};
static_assert(sizeof(MoveGridCell) == 8);

// The network-mode record: u32 index 1 is the off-line flag, index 2 the data-transfer mark.
struct NetModeRecord {
  u32 word0;
  u32 offline;
  u32 transferMark;
  u8 rest[1646 - 12];
};
static_assert(sizeof(NetModeRecord) == 1646);

#pragma pack(pop)

// Block sizes that the game's images are made of.
inline constexpr std::size_t MAP_TEXT_BLOCK_SIZE = MAP_TEXT_COUNT * MAP_TEXT_SIZE;
inline constexpr std::size_t SITE_TABLE_SIZE = SITE_COUNT * sizeof(SiteRecord);
inline constexpr std::size_t NATION_TABLE_SIZE = NATION_COUNT * sizeof(NationRecord);
inline constexpr std::size_t MAP_CELL_TABLE_SIZE = MAP_CELLS * sizeof(MapCell);
inline constexpr std::size_t HEX_FLAG_MAP_SIZE = MAP_CELLS;
inline constexpr std::size_t PLACE_NAME_TABLE_SIZE = PLACE_NAME_COUNT * sizeof(PlaceNameRecord);
inline constexpr std::size_t PARTY_TABLE_SIZE = PARTY_COUNT * sizeof(PartyRecord);
inline constexpr std::size_t WAR_STATS_TABLE_SIZE = NATION_COUNT * STATS_TURNS * sizeof(WarStatsRecord);
inline constexpr std::size_t LABEL_TABLE_SIZE = LABEL_COUNT * sizeof(LabelRecord);
inline constexpr std::size_t WEAPON_TABLE_SIZE = WEAPON_COUNT * sizeof(WeaponRecord);
inline constexpr std::size_t THINK_SCRIPT_SIZE = 1152;
inline constexpr std::size_t PRODUCT_TABLE_SIZE = 2204;
inline constexpr std::size_t CAMPAIGN_RECORD_SIZE = 1382;
inline constexpr std::size_t SETTINGS_RECORD_SIZE = 2868;
inline constexpr std::size_t MOVE_AREA_BUFFER_SIZE = 8192;
inline constexpr std::size_t WORK_AREA_SIZE = 1u << 20;
static_assert(SITE_TABLE_SIZE == 83000);
static_assert(PARTY_TABLE_SIZE == 162000);
static_assert(WAR_STATS_TABLE_SIZE == 30906);
static_assert(WEAPON_TABLE_SIZE == 225280);
