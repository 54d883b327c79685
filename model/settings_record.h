// The settings of the program as every subsystem reads them: the one settings record, read from the
// settings file when the frame is made and written back when it ends (the shell does both), and the
// live option switches. Nothing here reads or writes a file.
#pragma once

#include <cstddef>

#include "model/records.h"

// The option switches (indexes into the switches of the record and of GetOptionSwitches).
enum : int {
  OPT_REALFIGHT = 0,          // show a battle scene at all
  OPT_REALFIGHT_STATUS = 1,   // the simple result dialog instead of the animated scene
  OPT_OTHER_REALFIGHT = 2,    // also battles between other nations
  OPT_COUNT = 3,              // the machine count of parties on the map
  OPT_BOMB = 4,               // explosion animations on the map
  OPT_PARTY_LABEL = 5,
  OPT_BUILD_LABEL = 6,        // place-name and building labels
  OPT_WIN_LABEL = 7,          // victory-condition labels
  OPT_FONT_STATUS = 8,        // label font: 0 small, 1 large
  OPT_WINDOW = 9,             // the palettes dock to each other
  OPT_WINDOW_STATUS = 10,     // docking alignment: 0 tops, 1 bottoms, 2 free
  OPT_POS_STATUS = 11,        // corner of the command window beside the hex: 0 upper left .. 3 lower right
  OPT_MUSIC = 12,             // always 0 once the settings are read
  OPT_SOUND_EFFECT = 13,
  OPT_CHIME = 14,
  OPT_CHIME_COUNT = 15,       // repetitions of the turn chime
  OPT_CHIME_SELECT = 16,      // chime sound 0..4
  OPT_SCROLL_WIDTH = 17,
  OPT_TOOL_STATUS = 18,
  OPT_COMMAND_STATUS = 19,
  OPT_ALAME_COUNT = 20,
  OPT_HEX_FRAME = 21,         // hex frames on the map
  OPTION_SWITCH_COUNT = 22,
};

// The data folders of the record.
enum : int {
  FOLDER_RUN = 0,
  FOLDER_WEAPON = 1,
  FOLDER_MUSIC = 3,
  FOLDER_MAP_IMAGE = 4,
  FOLDER_UNUSED = 5,  // the fire sounds' folder: never set, so their bare names
  FOLDER_MAP_FILE = 6,
  FOLDER_GAME_FILE = 7,
  FOLDER_CHIME = 8,
  FOLDER_COUNT = 9,
};

// The windows of the placements (and of the shell's window table).
enum : int {
  WIN_HQ = 0,
  WIN_PARTY_TABLE = 1,
  WIN_PROGRESS = 2,
  WIN_TOOL = 3,
  WIN_COMMAND = 4,
  WIN_VIEW = 5,
  WIN_PARTY_INFO = 6,
  WIN_TERRAIN_INFO = 7,
  WIN_NATION = 8,
  WIN_WEAPON = 9,
  WIN_TERRAIN = 10,
  WIN_CHAT = 11,
  WIN_MAIN = 12,
  WIN_COUNT = 13,
};

// show of a placement.
enum : i32 {
  PLACE_CLOSED = 0,
  PLACE_OPEN = 1,
  PLACE_MINIMISED = 2,
  PLACE_MAXIMISED = 3,
};
inline constexpr i32 PLACE_NO_POSITION = -1;  // x of a placement that stores no position

inline constexpr std::size_t SETTINGS_VERSION_SIZE = 16;
inline constexpr std::size_t SETTINGS_PATH_SIZE = 259;

#pragma pack(push, 1)
struct WindowPlacement {
  i32 x;
  i32 y;
  i32 show;
};
struct WindowSize {
  i32 width;
  i32 height;
};
struct SettingsRecord {
  char version[SETTINGS_VERSION_SIZE];
  char dataDrive[SETTINGS_PATH_SIZE];          // ends with a backslash
  char folders[FOLDER_COUNT][SETTINGS_PATH_SIZE];  // each ends with a backslash
  WindowSize frameSize;
  WindowSize viewSize;
  WindowSize partyTableSize;
  WindowPlacement placements[WIN_COUNT];
  u8 switches[OPTION_SWITCH_COUNT];
  u32 debugFlag;
  u32 veltrin;          // non-zero: no centring on the current nation at its phase start
  u32 nationOverrides[8];  // nations 1..8: 1 human, 2 computer, else as the game says
  u32 scoutFlag;        // 1 fog of war on, 2 off, else as the game says
};
#pragma pack(pop)
static_assert(sizeof(WindowPlacement) == 12);
static_assert(sizeof(SettingsRecord) <= SETTINGS_RECORD_SIZE);

// The record, in the party block of the game tables (null before they are allocated).
SettingsRecord* GetSettings();
// The live switches that every subsystem reads.
u8* GetOptionSwitches();
// 1 when the switch is non-zero; 0 for an index out of range.
int IsOptionSwitchOn(int option);
