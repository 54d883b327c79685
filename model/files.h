// The game's data files: scenario maps (.wfm), saved games (.wfg), the campaign pair (.rnc and
// .rnf) and the network's temp.wfm. Each is a flat image of the game tables behind the 16-byte
// FileHeader, written body first and header last.
//
// The file layer keeps its own image of the last map or game loaded; saves are built in it, so
// the text block, the parties and the production list that a save takes from the image are those
// of that load. Every image is checked by one validator before any table is touched: a load that
// fails returns 0 and leaves the tables (and the layer's image) as they were; the caller shows
// message 102.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "model/records.h"
#include "support/file_object.h"

// Sizes of the files.
inline constexpr std::size_t MAP_FILE_SIZE = 363892;
inline constexpr std::size_t GAME_FILE_SIZE = 394798;
inline constexpr std::size_t CAMPAIGN_FILE_SIZE = 1398;
inline constexpr std::size_t PRODUCTION_LIST_SIZE = 1200;
inline constexpr int PRODUCTION_PROFILE_COUNT = 5;
inline constexpr std::size_t PRODUCTION_PROFILE_SIZE = 240;  // 80 entries of 3 categories; 255 = none

// Where the sections lie in map and game images.
inline constexpr std::size_t IMAGE_TEXT_AT = sizeof(FileHeader);
inline constexpr std::size_t IMAGE_STATE_AT = IMAGE_TEXT_AT + MAP_TEXT_BLOCK_SIZE;
inline constexpr std::size_t IMAGE_SITES_AT = IMAGE_STATE_AT + sizeof(GameStateRecord);
inline constexpr std::size_t IMAGE_NATIONS_AT = IMAGE_SITES_AT + SITE_TABLE_SIZE;
inline constexpr std::size_t IMAGE_CELLS_AT = IMAGE_NATIONS_AT + NATION_TABLE_SIZE;
inline constexpr std::size_t IMAGE_HEX_FLAGS_AT = IMAGE_CELLS_AT + MAP_CELL_TABLE_SIZE;
inline constexpr std::size_t IMAGE_PLACE_NAMES_AT = IMAGE_HEX_FLAGS_AT + HEX_FLAG_MAP_SIZE;
inline constexpr std::size_t IMAGE_PARTIES_AT = IMAGE_PLACE_NAMES_AT + PLACE_NAME_TABLE_SIZE;
inline constexpr std::size_t IMAGE_PRODUCTION_AT = IMAGE_PARTIES_AT + PARTY_TABLE_SIZE;
inline constexpr std::size_t IMAGE_WAR_STATS_AT = IMAGE_PRODUCTION_AT + PRODUCTION_LIST_SIZE;
static_assert(IMAGE_STATE_AT == 5136 && IMAGE_SITES_AT == 6804 && IMAGE_NATIONS_AT == 89804);
static_assert(IMAGE_CELLS_AT == 90884 && IMAGE_HEX_FLAGS_AT == 180996 && IMAGE_PLACE_NAMES_AT == 185092);
static_assert(IMAGE_PARTIES_AT == 200692 && IMAGE_PRODUCTION_AT == 362692 && IMAGE_WAR_STATS_AT == MAP_FILE_SIZE);
static_assert(IMAGE_WAR_STATS_AT + WAR_STATS_TABLE_SIZE == GAME_FILE_SIZE);
static_assert(CAMPAIGN_FILE_SIZE == sizeof(FileHeader) + CAMPAIGN_RECORD_SIZE);

// Header magics by index (7 characters and a NUL) and kinds.
enum : int {
  FILEMAGIC_MAP = 0,       // "KZMAP20"
  FILEMAGIC_GAME = 1,      // "KZGAME2"
  FILEMAGIC_CAMPAIGN = 2,  // "RNCAMP1"
  FILEMAGIC_WEAPON = 3,    // "RNWPNIN"
  FILEMAGIC_PRODUCT = 4,   // "RNPRDCT"
  FILEMAGIC_TEMP_MAP = 5,  // "RNTMPMP"
  FILEMAGIC_COUNT = 6,
};
enum : u8 { FILEKIND_MAP = 0, FILEKIND_GAME = 4, FILEKIND_CAMPAIGN = 5 };
// The version byte the map block's writers put in a header.
inline constexpr u8 MAP_BLOCK_VERSION = 102;

// The 8 magic bytes of an index, null for an index beyond the table.
const char* GetFileMagic(int index);
// A header with the magic of index, the kind and the flag; stamp, version and spare 0.
FileHeader MakeFileHeader(int magicIndex, u8 kind, u8 flag);

// Sections of an image, for the validator and the section copies.
enum : unsigned {
  SECTION_TEXT = 0x1,
  SECTION_STATE = 0x2,
  SECTION_SITES = 0x4,
  SECTION_NATIONS = 0x8,
  SECTION_CELLS = 0x10,
  SECTION_HEX_FLAGS = 0x20,
  SECTION_PLACE_NAMES = 0x40,
  SECTION_PARTIES = 0x80,
  SECTION_WAR_STATS = 0x100,
  SECTION_MAP_PART = SECTION_TEXT | SECTION_STATE | SECTION_SITES | SECTION_NATIONS | SECTION_CELLS | SECTION_HEX_FLAGS,
  SECTION_MAP_ALL = SECTION_MAP_PART | SECTION_PLACE_NAMES | SECTION_PARTIES,
};

// The validator of map and game images: 1 when every index, count, mode and turn of the given
// sections of image (a map image, or the map part of a game image) lies where the rules can use
// it, and the links between the records hold (model/record_links.h). Sections without indexes
// (text, hex flags, war statistics) always pass.
int ValidateImageSections(const u8* image, unsigned sections);
// The same for the data of one section (a single SECTION_ bit) wherever it lies.
int ValidateSection(unsigned section, const u8* data);
// Why the last validation or load of an image was refused: the record and the field out of range,
// the broken link, or the size ("party 12: armament mode out of range", "too short: ...").
const std::string& GetImageFault();
// The same checks over the game tables in play: 1 when a save of them would load again.
int ValidateGameTables();

// Map files. LoadMapFile reads path into image (a MAP_FILE_SIZE buffer) or, without one, into the
// layer's own image, and copies state, text block, sites, nations, cells, hex flags, parties and
// place names into the tables. A refused file is named with its reason on the standard error.
// With a buffer (a map prepared for a new network game) every
// controller 2 becomes 3 and every nation index is set to 0..8 first. A file shorter than a map
// image, or one that fails the validator, is refused.
int LoadMapFile(const char* path, u8* image);
// The same from bytes already in memory.
int LoadMapBytes(std::span<const u8> bytes, u8* image);
// A map image received from a peer (MAP_FILE_SIZE bytes): becomes the layer's image and goes to
// the tables whole, as the sender's LoadMapFile put it into its own, so that every machine starts
// from the same tables. 0 when it fails the validator.
int ApplyMapImage(const u8* image);
// Writes the layer's image with state, sites, nations, cells, hex flags and place names taken
// from the tables, under a map's header (magic 0, kind 0, flag 0, version 102) whatever was
// loaded last. 1 on success.
int SaveMapFile(const char* path);

// Saved games. LoadGameFile is LoadMapFile for a game image (image, when given, holds
// GAME_FILE_SIZE bytes): text block, state, sites, nations, cells, hex flags, war statistics,
// parties and place names go to the tables. A file exactly the size of a map image loads as a map
// with zeroed statistics; any other file shorter than a game image is refused.
int LoadGameFile(const char* path, u8* image);
int LoadGameBytes(std::span<const u8> bytes, u8* image);
// A game image received from a peer (GAME_FILE_SIZE bytes): the same, as LoadGameFile loads it.
int ApplyGameImage(const u8* image);
// Builds the game image from the tables (header kind 4, flag 1) and writes it over the start of
// an existing file; the magic is written afterwards by WriteHeadder.
int SaveGameImage(const char* path);

// Writes the header of magicIndex and kind (flag 1) over the start of an existing file. On
// failure message 103 captioned "WriteHeadder", and 0.
int WriteHeadder(const char* path, int magicIndex, int kind);

// GameFileOp operations; any other operation gives 0.
enum : int { GAMEFILE_CREATE = 2, GAMEFILE_LOAD = 4, GAMEFILE_SAVE = 8 };
int GameFileOp(const char* path, int operation);

// CampaignFileOp operations on the handle: open for writing, create (asking before an existing
// file is replaced), read or write CAMPAIGN_FILE_SIZE bytes of buffer, close.
enum : int { CAMPAIGN_OPEN = 1, CAMPAIGN_CREATE = 2, CAMPAIGN_READ = 4, CAMPAIGN_WRITE = 8, CAMPAIGN_CLOSE = 16 };
int CampaignFileOp(FileObject& file, const char* path, u8* buffer, int operation);

// The game mode of a campaign game (the shell's game modes).
inline constexpr u16 GAMEMODE_CAMPAIGN = 2000;
// Saves the running game to path: SaveCampaignGame in game mode 2000, SavePlainGame otherwise.
int SaveGame(const char* path, u16 gameMode);
// A saved game. On failure message 103 with a caption of one blank; the old file is untouched.
int SavePlainGame(const char* path);
// The campaign pair path + ".rnc" and path + ".rnf"; fails without a message.
int SaveCampaignGame(const char* path);

// The five production profiles of the map or game last loaded (PRODUCTION_LIST_SIZE bytes).
const u8* GetProductionList();
