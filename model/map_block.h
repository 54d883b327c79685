// The map block: one more copy of a map file image beside the game tables, which the map
// renderer reads a map or saved game into and the map editor and preview change through small
// accessors; with it the renderer's per-cell arrays, the editor's undo cells and mark record, and
// three selections (a site and a nation of the live tables, a cell of the block).
//
// Files read into the block pass the map image validator first; a file that fails leaves the
// block as it was.
#pragma once

#include <cstddef>

#include "model/records.h"
#include "support/file_object.h"

// A temporary map image: a map image and the three drawing arrays.
inline constexpr std::size_t MAP_BLOCK_CELL_ARRAY_SIZE = 4096;
inline constexpr int MAP_BLOCK_DRAW_ARRAYS = 3;
inline constexpr std::size_t MAP_BLOCK_DRAW_ARRAY_SIZES[MAP_BLOCK_DRAW_ARRAYS] = {49152, 4096, 49152};
inline constexpr std::size_t TEMP_MAP_FILE_SIZE = 466292;

// Allocates the block on first use; clears it, the per-cell arrays and the mark record, and loads
// the mark sheet. 0 when the block cannot be allocated.
int AllocMapBlock();
// The mark sheet "Rnmark8.bmp" of the program folder (an 8-bit BMP file's bytes) as the last
// AllocMapBlock found it; null when it was missing or malformed.
const u8* GetMapBlockMarkSheet(std::size_t* size);
// Frees the block and the mark sheet.
void FreeMapBlock();
// The block (MAP_FILE_SIZE bytes), null before AllocMapBlock.
u8* GetMapBlock();
// The first per-cell array (4096 bytes) and drawing array 0..2.
u8* GetMapBlockCellArray();
u8* GetMapBlockDrawArray(int index);

// Reads path into image (a MAP_FILE_SIZE buffer, usually the block). Modes 0 and 1 go by the magic:
// a map or a temporary map image whole, of a game file the text block, state, sites, nations,
// cells and hex flags; mode 1 also reads a temporary map image's drawing arrays into the block's.
// Any other mode reads the first MAP_FILE_SIZE bytes whatever the magic. 0 for a file shorter
// than its format, another magic, or one that fails the validator.
int ReadMapBlock(u8* image, const char* path, int mode);
// A map file (magic 0, kind 0, flag 0) into the block; the drawing arrays are cleared.
int LoadMapBlock(const char* path);
// The block as a map file: header magic 0, kind 0, flag 0, version 102.
int SaveMapBlock(const char* path);
// A temporary map image (magic 5, kind 0, flag 0) with its drawing arrays; otherwise the arrays
// are cleared and the result is 0.
int LoadTempMapFile(const char* path);
// The block (header magic 5, kind 0, flag 0, version 102) and the three drawing arrays.
int SaveTempMapFile(const char* path);
// "prodlist.dat" of the program folder (PRODUCTION_LIST_SIZE bytes) into the block's production
// list; and one 240-byte profile of it.
int LoadProductionList();
int GetProductionListEntry(int index, u8* out);

// Header of the block.
const char* GetMapBlockMagic(int index);
void SetMapBlockMagic(int index);
int IsMapBlockMagic(int index);
u8 GetMapBlockKind();
void SetMapBlockKind(u8 kind);
u8 GetMapBlockFlag();
void SetMapBlockFlag(u8 flag);
u32 GetMapBlockStamp();
void SetMapBlockStamp(u32 stamp);
u8 GetMapBlockVersion();
void SetMapBlockVersion(u8 version);

// Text i (0..9) of the block's text block; out holds MAP_TEXT_SIZE + 1 bytes.
void GetMapBlockText(char* out, int index);
void SetMapBlockText(int index, const char* text);

// The block's game state. Names and texts come out terminated (out holds field size + 1 bytes).
void GetScenarioName(char* out);
void SetScenarioName(const char* name);
u16 GetScenarioTurnLimit();
void SetScenarioTurnLimit(u16 v);
u16 GetScenarioTurn();
void SetScenarioTurn(u16 v);
u16 GetScenarioSiteCount(int i);
void SetScenarioSiteCount(int i, u16 v);
u16 GetScenarioNation();
void SetScenarioNation(u16 v);
u16 GetScenarioFog();
void SetScenarioFog(u16 v);
u16 GetScenarioMapSize();
void SetScenarioMapSize(u16 v);
u16 GetScenarioStarted();
void SetScenarioStarted(u16 v);
u16 GetScenarioPhase();
void SetScenarioPhase(u16 v);
u16 GetScenarioViewNation();
void SetScenarioViewNation(u16 v);
u16 GetScenarioWord82();
void SetScenarioWord82(u16 v);
u16 GetScenarioWord88();
void SetScenarioWord88(u16 v);
u16 GetScenarioWord90();
void SetScenarioWord90(u16 v);
void GetScenarioPoint(u16* x, u16* y);
void SetScenarioPoint(u16 x, u16 y);
// Reserved entry i (0..1) of 16 bytes.
void GetScenarioEntry(int i, u8* out);
void SetScenarioEntry(int i, const u8* entry);
void GetScenarioText1(char* out);
void SetScenarioText1(const char* text);
void GetScenarioText2(char* out);
void SetScenarioText2(const char* text);
void GetScenarioText3(char* out);
void SetScenarioText3(const char* text);
// The 16 per-type counts from the block's sites that have a type and an owner other than 10.
void RecountScenarioSites();

// The selected site of the live site table; 0 and no change for an index of 1000 or more.
int SelectSite(u16 index);
u16 GetSelectedSiteType();
void SetSelectedSiteType(u16 v);
u16 GetSelectedSiteOwner();
void SetSelectedSiteOwner(u16 v);
u32 GetSelectedSitePosition();  // x | y << 16
void SetSelectedSitePosition(u32 xy);
u16 GetSelectedSiteParam(int i);
void SetSelectedSiteParam(int i, u16 v);
u16 GetSelectedSiteFlags();
void SetSelectedSiteFlags(u16 v);
u16 GetSelectedSiteCapacity();
void SetSelectedSiteCapacity(u16 v);
u16 GetSelectedSiteKinds();
void SetSelectedSiteKinds(u16 v);
u16 GetSelectedSiteStock(int i);
void SetSelectedSiteStock(int i, u16 v);
u16 GetSelectedSiteIncome();
void SetSelectedSiteIncome(u16 v);
u16 GetSelectedSiteDurability();
void SetSelectedSiteDurability(u16 v);
u16 GetSelectedSiteCapturePoints();
void SetSelectedSiteCapturePoints(u16 v);
u16 GetSelectedSiteWord64();
void SetSelectedSiteWord64(u16 v);
u16 GetSelectedSiteLabelFlag();
void SetSelectedSiteLabelFlag(u16 v);
u16 GetSelectedSiteVictoryMark();
u8 GetSelectedSiteByte81();
void SetSelectedSiteByte81(u8 v);

// The selected nation of the live nation table: nation 1..9 (0 selects the first). 0 and no
// change for a nation beyond 9.
int SelectNation(u16 nation);
void GetSelectedNationName(char* out);  // out holds 17 bytes
void SetSelectedNationName(const char* name);
u32 GetSelectedNationCapital();  // x | y << 16
void SetSelectedNationCapital(u32 xy);
u16 GetSelectedNationController();
void SetSelectedNationController(u16 v);
u16 GetSelectedNationWord22();
void SetSelectedNationWord22(u16 v);
u16 GetSelectedNationAlliance();
void SetSelectedNationAlliance(u16 v);
u16 GetSelectedNationIndex();
void SetSelectedNationIndex(u16 v);
u16 GetSelectedNationWord28();
void SetSelectedNationWord28(u16 v);
u16 GetSelectedNationWord30();
void SetSelectedNationWord30(u16 v);
u16 GetSelectedNationSiteCount(int i);
void SetSelectedNationSiteCount(int i, u16 v);
u32 GetSelectedNationFunds();
void SetSelectedNationFunds(u32 v);
u16 GetSelectedNationFallTurn();
void SetSelectedNationFallTurn(u16 v);
u16 GetSelectedNationFallen();
void SetSelectedNationFallen(u16 v);
u16 GetSelectedNationMarketRate();
void SetSelectedNationMarketRate(u16 v);
u16 GetSelectedNationWord74();
void SetSelectedNationWord74(u16 v);
u16 GetSelectedNationWord112();
void SetSelectedNationWord112(u16 v);
u16 GetSelectedNationCountry();
void SetSelectedNationCountry(u16 v);

// The selected cell of the block: 1 when the block exists and x, y < 64.
int SelectMapBlockCell(u16 x, u16 y);
u16 GetSelectedCellTerrain();
void SetSelectedCellTerrain(u16 v);
u16 GetSelectedCellOwner();
void SetSelectedCellOwner(u16 v);
u16 GetSelectedCellParty();
void SetSelectedCellParty(u16 v);
u16 GetSelectedCellSite();
void SetSelectedCellSite(u16 v);
u16 GetSelectedCellRoads();
void SetSelectedCellRoads(u16 v);
u16 GetSelectedCellDetect(int layer);
void SetSelectedCellDetect(int layer, u16 v);

// Sections of a data file by table. Mode 0: the current layout, sections 0..5 (text block, state,
// sites, nations, cells, hex flags); mode 1: an older one with a 512-byte text block and the
// parties as section 6, back to back from offset 16. 1 for a known mode and section.
int GetFileSectionPlace(int mode, int section, std::size_t* offset, std::size_t* size);
// Reads or writes one section through an open file, or opening path itself. Mode 2 reads as mode 1
// with the third character of the path replaced by 'f'. Failures are shown with the path before
// the message (codes 101, 102, 103, 109, 110); 0.
int ReadFileSection(int mode, FileObject* file, const char* path, int section, u8* out);
int WriteFileSection(int mode, FileObject* file, const char* path, int section, const u8* data);
// The 16-byte header as two 8-byte halves.
int ReadFileHeader(FileObject* file, const char* path, u8* first, u8* second);

// Editor helpers.
void ClearEditorUndoCells();
u32 GetEditorMarkState();

// A new, empty map in the block and the live site and nation tables, all cells of terrainKind.
// 0 for a terrain kind beyond the table.
int InitNewMapBlock(u16 terrainKind);
