/*
 * Keeps one map in memory as a single block, laid out like a map file with drawing arrays,
 * per-cell data and editor data behind it, and gives the rest of the program field-by-field access
 * to it. Whole files are read into a buffer, checked, and only then copied in, while saving stamps
 * the header and writes the block's bytes straight out. AllocMapBlock has to succeed before the
 * block functions do anything; without a block they return 0 or null, or do nothing. Sites,
 * nations and cells are edited by first selecting one and then calling accessors that work on the
 * remembered selection. Single sections of a file can also be read or written without touching the
 * block.
 */
#include "model/map_block.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "model/files.h"
#include "model/host.h"
#include "model/tables.h"
#include "support/program_folder.h"
#include "win/bmp.h"

namespace {

constexpr std::size_t kDrawArraysSize =
    MAP_BLOCK_DRAW_ARRAY_SIZES[0] + MAP_BLOCK_DRAW_ARRAY_SIZES[1] + MAP_BLOCK_DRAW_ARRAY_SIZES[2];
// SaveTempMapFile writes the image and the arrays as one run of TEMP_MAP_FILE_SIZE bytes, so the
// two sizes must add up to exactly that. Changing an array size changes the file format as well.
static_assert(MAP_FILE_SIZE + kDrawArraysSize == TEMP_MAP_FILE_SIZE);

// One allocation for everything, so pointers handed out by GetMapBlock and its siblings stay good
// until FreeMapBlock. Only image and draw have a place in files; the members behind them are
// working memory, and the order of the first two must not change.
struct MapBlock {
  u8 image[MAP_FILE_SIZE];
  u8 draw[kDrawArraysSize];  // right behind the image: together they are a temporary map image
  u8 cellArray[MAP_BLOCK_CELL_ARRAY_SIZE];
  // One entry of four words for each map cell; ClearEditorUndoCells resets the first three words.
  u16 undo[MAP_CELLS][4];
  u8 mark[6];
};
// Proves that the compiler put no padding between image and draw, which reading or writing them as
// one run depends on.
static_assert(offsetof(MapBlock, draw) == MAP_FILE_SIZE);

// Owns the block. Null means no block is allocated, and the helpers below turn that into a null
// pointer for their callers.
std::unique_ptr<MapBlock> g_block;
// The selections are kept as indexes, not pointers, so the record is looked up afresh on each
// access. They start as NO_INDEX, which the range tests in SelSite, SelNation and SelCell reject,
// so nothing is accessed before a selection is made.
u16 g_site = NO_INDEX;
u16 g_nation = NO_INDEX;  // 0-based
u16 g_cellX = NO_INDEX, g_cellY = NO_INDEX;
// The mark sheet "Rnmark8.bmp" of the program folder as its BMP bytes; empty when missing or
// malformed.
std::vector<u8> g_markSheet;

// Drops the old sheet first, so a failed load leaves it empty and not stale. A failure is reported
// to the user but not returned: the block can be used without the sheet.
void LoadMarkSheet() {
  g_markSheet.clear();
  std::string path = std::string(GetProgramFolder()) + "Rnmark8.bmp";
  // At most 1 MiB (1 << 20 bytes) is read; the buffer is then cut to the bytes that were got, so
  // the parser sees the real length.
  std::vector<u8> bytes(1u << 20);
  std::size_t got = 0;
  platform::BmpLayout layout;
  if (!ReadFileInto(path.c_str(), bytes.data(), bytes.size(), &got)) {
    ReportFileProblem(path.c_str(), LastFileError(path.c_str()));
    return;
  }
  bytes.resize(got);
  // A larger sheet is accepted, as 136 x 108 is only the minimum; the depth must be exactly 8 bits
  // per pixel.
  constexpr int kWidth = 136, kHeight = 108;  // the marks sheet's layout
  if (!platform::ParseBmp(bytes.data(), bytes.size(), layout)) {
    ReportFileProblem(path.c_str(), "not a BMP picture the game reads");
  } else if (layout.header.biBitCount != 8 || layout.header.biWidth < kWidth || layout.height < kHeight) {
    ReportFileProblem(path.c_str(), "not an 8-bit picture of at least 136 x 108 pixels");
  } else {
    g_markSheet = std::move(bytes);
  }
}

FileHeader* BlockHeader() { return g_block ? reinterpret_cast<FileHeader*>(g_block->image) : nullptr; }
GameStateRecord* BlockState() {
  return g_block ? reinterpret_cast<GameStateRecord*>(g_block->image + IMAGE_STATE_AT) : nullptr;
}
SiteRecord* BlockSites() { return g_block ? reinterpret_cast<SiteRecord*>(g_block->image + IMAGE_SITES_AT) : nullptr; }
// Goes through GetSiteTable and not through BlockSites, so the selected-site accessors follow
// whichever table that function returns. Null when nothing is selected or there is no table.
SiteRecord* SelSite() { return g_site < SITE_COUNT && GetSiteTable() ? GetSiteTable() + g_site : nullptr; }
NationRecord* SelNation() { return g_nation < NATION_COUNT && GetNationTable() ? GetNationTable() + g_nation : nullptr; }
// Cells are stored row by row, so cell (x 3, y 2) is entry 2 * MAP_SIZE + 3. Unlike sites and
// nations, cells are taken from the block itself.
MapCell* SelCell() {
  if (!g_block || g_cellX >= MAP_SIZE || g_cellY >= MAP_SIZE) return nullptr;
  return reinterpret_cast<MapCell*>(g_block->image + IMAGE_CELLS_AT) + g_cellY * MAP_SIZE + g_cellX;
}

// Compares the first 8 bytes, so the caller must supply at least that many and an index for which
// GetFileMagic has a magic.
bool HasMagic(const u8* bytes, int index) { return std::memcmp(bytes, GetFileMagic(index), 8) == 0; }

// A text of a fixed field, terminated in out (field size + 1 bytes).
void GetField(char* out, const char* field, std::size_t size) {
  std::memcpy(out, field, size);
  out[size] = '\0';
}
// A text stored NUL-padded in its field; a text that fills it has no terminator.
void SetField(char* field, std::size_t size, const char* text) {
  std::size_t n = text ? strnlen(text, size) : 0;
  std::memset(field, 0, size);
  if (n) std::memcpy(field, text, n);
}

void ClearDrawArrays() { std::memset(g_block->draw, 0, sizeof g_block->draw); }

// Reads a file that may go into the block: as much as the largest image it can hold.
bool ReadBlockFile(const char* path, std::vector<u8>& bytes) {
  bytes.resize(TEMP_MAP_FILE_SIZE);
  std::size_t got = 0;
  if (!path || !ReadFileInto(path, bytes.data(), bytes.size(), &got)) return false;
  bytes.resize(got);
  return got >= sizeof(FileHeader);
}

// Puts a file's bytes into image by mode; 0 for bytes shorter than their format, another magic,
// or an image that fails the validator (image is then as it was).
int PutIntoImage(const std::vector<u8>& bytes, u8* image, int mode) {
  bool byMagic = mode == 0 || mode == 1;
  if (byMagic && HasMagic(bytes.data(), FILEMAGIC_GAME)) {
    // The map part of a saved game: text block up to the hex flags.
    if (bytes.size() < GAME_FILE_SIZE || !ValidateImageSections(bytes.data(), SECTION_MAP_PART)) return 0;
    // Source and target use the same offsets, since a saved game has these sections in the same
    // places. The header of image and everything from IMAGE_PLACE_NAMES_AT on keep their old
    // contents.
    std::memcpy(image + IMAGE_TEXT_AT, bytes.data() + IMAGE_TEXT_AT, IMAGE_PLACE_NAMES_AT - IMAGE_TEXT_AT);
    return 1;
  }
  // In mode 0 a temporary map is still accepted, but then it counts as a plain map: MAP_FILE_SIZE
  // bytes are enough and its arrays are ignored.
  bool temp = byMagic && HasMagic(bytes.data(), FILEMAGIC_TEMP_MAP);
  if (byMagic && !temp && !HasMagic(bytes.data(), FILEMAGIC_MAP)) return 0;
  bool withArrays = temp && mode == 1;
  if (bytes.size() < (withArrays ? TEMP_MAP_FILE_SIZE : MAP_FILE_SIZE) ||
      !ValidateImageSections(bytes.data(), SECTION_MAP_ALL)) {
    return 0;
  }
  std::memcpy(image, bytes.data(), MAP_FILE_SIZE);
  if (withArrays) std::memcpy(g_block->draw, bytes.data() + MAP_FILE_SIZE, kDrawArraysSize);
  return 1;
}

// Stricter than the magic test in PutIntoImage: kind and flag must also be those that
// SetBlockHeader writes. The bytes must hold at least a whole header, which ReadBlockFile ensures.
bool IsHeader(const std::vector<u8>& bytes, int magic) {
  const FileHeader* h = reinterpret_cast<const FileHeader*>(bytes.data());
  return HasMagic(bytes.data(), magic) && h->kind == FILEKIND_MAP && h->flag == 0;
}

// Writes just what IsHeader later demands, plus the version; the stamp stays as it is. The block
// must exist.
void SetBlockHeader(int magic) {
  FileHeader* h = BlockHeader();
  std::memcpy(h->magic, GetFileMagic(magic), sizeof h->magic);
  h->kind = FILEKIND_MAP;
  h->flag = 0;
  h->version = MAP_BLOCK_VERSION;
}

// The messages of the section reader and writer, shown behind the path.
void ShowPathMessage(const char* path, int code) {
  const char* text = "";
  switch (code) {
    case MSG_CANNOT_OPEN: text = "ファイルをオープンできません。"; break;
    case MSG_CANNOT_READ: text = "ファイルを読み込めません。"; break;
    case MSG_CANNOT_WRITE: text = "ファイルに書き込みできません。"; break;
    case MSG_CANNOT_SEEK: text = "ファイルをシークできません。"; break;
    case MSG_SEEK_SIZE: text = "ファイルのシークサイズがあっていません。"; break;
  }
  std::string message = std::string(path ? path : "") + text;
  GetGameHost().MessageBox(message.c_str(), "", HOST_MB_OK | HOST_MB_ICONEXCLAMATION);
}

// The validator's section for a section number of the layouts (0..6).
constexpr unsigned kSectionBits[] = {SECTION_TEXT,  SECTION_STATE,     SECTION_SITES,  SECTION_NATIONS,
                                     SECTION_CELLS, SECTION_HEX_FLAGS, SECTION_PARTIES};

// The open file of a section operation: the caller's, or one opened on path for this call.
FileObject* SectionFile(FileObject* given, FileObject& own, const char* path, std::uint32_t mode) {
  if (given) return given;
  if (!path || !own.OpenFileWithMode(path, mode, nullptr)) {
    ShowPathMessage(path, MSG_CANNOT_OPEN);
    return nullptr;
  }
  return &own;
}

// Origin 0 counts from the start of the file. A result other than the requested offset is treated
// as failure, since reading or writing there would hit another section.
bool SeekTo(FileObject& file, std::size_t offset, const char* path) {
  if (file.SeekFileObject(static_cast<std::int32_t>(offset), 0) != offset) {
    ShowPathMessage(path, MSG_CANNOT_SEEK);
    return false;
  }
  return true;
}

}  // namespace

// Calling it again keeps the same block, and so the same addresses, but clears its contents and
// reloads the mark sheet. Returns 0 only when memory runs out; a missing mark sheet does not count
// as failure.
int AllocMapBlock() {
  if (!g_block) g_block.reset(new (std::nothrow) MapBlock);
  if (!g_block) return 0;
  // The plain new leaves the bytes undefined, and an existing block still holds the last map, so
  // both cases need this clearing.
  std::memset(g_block.get(), 0, sizeof(MapBlock));
  LoadMarkSheet();
  return 1;
}

const u8* GetMapBlockMarkSheet(std::size_t* size) {
  if (size) *size = g_markSheet.size();
  return g_markSheet.empty() ? nullptr : g_markSheet.data();
}

// Pointers got from the block or the mark sheet are invalid after this. The cell selection is
// dropped too, so a new block starts with no cell selected.
void FreeMapBlock() {
  g_markSheet.clear();
  g_block.reset();
  g_cellX = g_cellY = NO_INDEX;
}

u8* GetMapBlock() { return g_block ? g_block->image : nullptr; }
u8* GetMapBlockCellArray() { return g_block ? g_block->cellArray : nullptr; }

// The arrays lie one behind the other, so an array starts at the sum of the sizes before it: index
// 2 starts at size 0 + size 1.
u8* GetMapBlockDrawArray(int index) {
  if (!g_block || index < 0 || index >= MAP_BLOCK_DRAW_ARRAYS) return nullptr;
  std::size_t at = 0;
  for (int i = 0; i < index; ++i) at += MAP_BLOCK_DRAW_ARRAY_SIZES[i];
  return g_block->draw + at;
}

// The target may be any buffer of MAP_FILE_SIZE bytes, not just the block. The mode is passed on
// to PutIntoImage.
int ReadMapBlock(u8* image, const char* path, int mode) {
  std::vector<u8> bytes;
  // Only a temporary map image's drawing arrays need the block itself.
  if (!image || (mode == 1 && !g_block) || !ReadBlockFile(path, bytes)) return 0;
  return PutIntoImage(bytes, image, mode);
}

// Only a true map file passes IsHeader, so the saved games and temporary maps that ReadMapBlock
// accepts are refused here. On failure both the image and the drawing arrays stay as they were; on
// success the arrays are cleared because they belonged to the previous map.
int LoadMapBlock(const char* path) {
  std::vector<u8> bytes;
  if (!g_block || !ReadBlockFile(path, bytes) || !IsHeader(bytes, FILEMAGIC_MAP) ||
      !PutIntoImage(bytes, g_block->image, 0)) {
    return 0;
  }
  ClearDrawArrays();
  return 1;
}

// The header in memory is changed before writing and stays changed even if the save fails.
int SaveMapBlock(const char* path) {
  if (!g_block || !path) return 0;
  SetBlockHeader(FILEMAGIC_MAP);
  const std::span<const u8> parts[] = {{g_block->image, MAP_FILE_SIZE}};
  return SaveFileReplacing(path, parts);
}

// The drawing arrays are cleared at the start, so after a failure they are empty while the map
// image is still the old one. This differs from LoadMapBlock, where a failure changes nothing.
int LoadTempMapFile(const char* path) {
  if (!g_block) return 0;
  ClearDrawArrays();
  std::vector<u8> bytes;
  if (!ReadBlockFile(path, bytes) || !IsHeader(bytes, FILEMAGIC_TEMP_MAP) || !PutIntoImage(bytes, g_block->image, 1)) {
    ClearDrawArrays();
    return 0;
  }
  return 1;
}

int SaveTempMapFile(const char* path) {
  if (!g_block || !path) return 0;
  SetBlockHeader(FILEMAGIC_TEMP_MAP);
  // The span starts at image and runs on through draw, which the two static assertions at the top
  // make exact.
  const std::span<const u8> parts[] = {{g_block->image, TEMP_MAP_FILE_SIZE}};
  return SaveFileReplacing(path, parts);
}

// Reads into a local buffer first, so a missing or short file leaves the production table in the
// block untouched.
int LoadProductionList() {
  if (!g_block) return 0;
  std::string path = std::string(GetProgramFolder()) + "prodlist.dat";
  u8 list[PRODUCTION_LIST_SIZE];
  std::size_t got;
  if (!ReadFileInto(path.c_str(), list, sizeof list, &got) || got != sizeof list) return 0;
  std::memcpy(g_block->image + IMAGE_PRODUCTION_AT, list, sizeof list);
  return 1;
}

// out must have room for PRODUCTION_PROFILE_SIZE bytes and is left unwritten on failure.
int GetProductionListEntry(int index, u8* out) {
  if (!g_block || !out || index < 0 || index >= PRODUCTION_PROFILE_COUNT) return 0;
  std::memcpy(out, g_block->image + IMAGE_PRODUCTION_AT + index * PRODUCTION_PROFILE_SIZE, PRODUCTION_PROFILE_SIZE);
  return 1;
}

const char* GetMapBlockMagic(int index) { return GetFileMagic(index); }

// An index without a magic leaves the header as it is.
void SetMapBlockMagic(int index) {
  if (BlockHeader() && GetFileMagic(index)) std::memcpy(BlockHeader()->magic, GetFileMagic(index), 8);
}

int IsMapBlockMagic(int index) { return g_block && GetFileMagic(index) && HasMagic(g_block->image, index); }
u8 GetMapBlockKind() { return g_block ? BlockHeader()->kind : 0; }
void SetMapBlockKind(u8 kind) {
  if (g_block) BlockHeader()->kind = kind;
}
u8 GetMapBlockFlag() { return g_block ? BlockHeader()->flag : 0; }
void SetMapBlockFlag(u8 flag) {
  if (g_block) BlockHeader()->flag = flag;
}
// The stamp is a byte field in the header, so it is copied bytewise and not read through a u32
// pointer.
u32 GetMapBlockStamp() {
  u32 stamp = 0;
  if (g_block) std::memcpy(&stamp, BlockHeader()->stamp, sizeof stamp);
  return stamp;
}
void SetMapBlockStamp(u32 stamp) {
  if (g_block) std::memcpy(BlockHeader()->stamp, &stamp, sizeof stamp);
}
u8 GetMapBlockVersion() { return g_block ? BlockHeader()->version : 0; }
void SetMapBlockVersion(u8 version) {
  if (g_block) BlockHeader()->version = version;
}

// out needs MAP_TEXT_SIZE + 1 bytes. It is made an empty string first, so a caller gets valid text
// even with no block or a bad index.
void GetMapBlockText(char* out, int index) {
  if (!out) return;
  out[0] = '\0';
  if (!g_block || index < 0 || index >= MAP_TEXT_COUNT) return;
  GetField(out, reinterpret_cast<const char*>(g_block->image + IMAGE_TEXT_AT + MAP_TEXT_SIZE * index), MAP_TEXT_SIZE);
}

void SetMapBlockText(int index, const char* text) {
  if (!g_block || index < 0 || index >= MAP_TEXT_COUNT) return;
  SetField(reinterpret_cast<char*>(g_block->image + IMAGE_TEXT_AT + MAP_TEXT_SIZE * index), MAP_TEXT_SIZE, text);
}

void GetScenarioName(char* out) {
  if (!out) return;
  out[0] = '\0';
  if (GameStateRecord* s = BlockState()) GetField(out, s->scenarioName, sizeof s->scenarioName);
}
void SetScenarioName(const char* name) {
  if (GameStateRecord* s = BlockState()) SetField(s->scenarioName, sizeof s->scenarioName, name);
}

// As with the other getters of this group, 0 is returned both for a stored 0 and for no block; a
// caller that must tell them apart has to check GetMapBlock.
u16 GetScenarioTurnLimit() { return BlockState() ? BlockState()->turnLimit : 0; }
void SetScenarioTurnLimit(u16 v) {
  if (GameStateRecord* s = BlockState()) s->turnLimit = v;
}
u16 GetScenarioTurn() { return BlockState() ? BlockState()->turn : 0; }
void SetScenarioTurn(u16 v) {
  if (GameStateRecord* s = BlockState()) s->turn = v;
}
u16 GetScenarioSiteCount(int i) {
  return BlockState() && i >= 0 && i < SITE_TYPE_COUNT ? BlockState()->siteCounts[i] : 0;
}
void SetScenarioSiteCount(int i, u16 v) {
  if (GameStateRecord* s = BlockState(); s && i >= 0 && i < SITE_TYPE_COUNT) s->siteCounts[i] = v;
}
u16 GetScenarioNation() { return BlockState() ? BlockState()->nation : 0; }
void SetScenarioNation(u16 v) {
  if (GameStateRecord* s = BlockState()) s->nation = v;
}
u16 GetScenarioFog() { return BlockState() ? BlockState()->fog : 0; }
void SetScenarioFog(u16 v) {
  if (GameStateRecord* s = BlockState()) s->fog = v;
}
u16 GetScenarioMapSize() { return BlockState() ? BlockState()->mapSize : 0; }
void SetScenarioMapSize(u16 v) {
  if (GameStateRecord* s = BlockState()) s->mapSize = v;
}
u16 GetScenarioStarted() { return BlockState() ? BlockState()->started : 0; }
void SetScenarioStarted(u16 v) {
  if (GameStateRecord* s = BlockState()) s->started = v;
}
u16 GetScenarioPhase() { return BlockState() ? BlockState()->phase : 0; }
void SetScenarioPhase(u16 v) {
  if (GameStateRecord* s = BlockState()) s->phase = v;
}
u16 GetScenarioViewNation() { return BlockState() ? BlockState()->viewNation : 0; }
void SetScenarioViewNation(u16 v) {
  if (GameStateRecord* s = BlockState()) s->viewNation = v;
}
// Despite the name this is the productionPhase field of the state record.
u16 GetScenarioWord82() { return BlockState() ? BlockState()->productionPhase : 0; }
void SetScenarioWord82(u16 v) {
  if (GameStateRecord* s = BlockState()) s->productionPhase = v;
}
u16 GetScenarioWord88() { return BlockState() ? BlockState()->reserved88 : 0; }
void SetScenarioWord88(u16 v) {
  if (GameStateRecord* s = BlockState()) s->reserved88 = v;
}
u16 GetScenarioWord90() { return BlockState() ? BlockState()->reserved90 : 0; }
void SetScenarioWord90(u16 v) {
  if (GameStateRecord* s = BlockState()) s->reserved90 = v;
}
void GetScenarioPoint(u16* x, u16* y) {
  GameStateRecord* s = BlockState();
  if (x) *x = s ? s->cellX : 0;
  if (y) *y = s ? s->cellY : 0;
}
void SetScenarioPoint(u16 x, u16 y) {
  if (GameStateRecord* s = BlockState()) {
    s->cellX = x;
    s->cellY = y;
  }
}
// reserved92 is used as two entries of 16 bytes: entry 0 is bytes 0 to 15, entry 1 bytes 16 to 31.
// When refused, out is not written, unlike in the text getters.
void GetScenarioEntry(int i, u8* out) {
  if (GameStateRecord* s = BlockState(); s && out && i >= 0 && i < 2) std::memcpy(out, s->reserved92 + 16 * i, 16);
}
void SetScenarioEntry(int i, const u8* entry) {
  if (GameStateRecord* s = BlockState(); s && entry && i >= 0 && i < 2) std::memcpy(s->reserved92 + 16 * i, entry, 16);
}
void GetScenarioText1(char* out) {
  if (!out) return;
  out[0] = '\0';
  if (GameStateRecord* s = BlockState()) GetField(out, s->scenarioText1, sizeof s->scenarioText1);
}
void SetScenarioText1(const char* text) {
  if (GameStateRecord* s = BlockState()) SetField(s->scenarioText1, sizeof s->scenarioText1, text);
}
void GetScenarioText2(char* out) {
  if (!out) return;
  out[0] = '\0';
  if (GameStateRecord* s = BlockState()) GetField(out, s->scenarioText2, sizeof s->scenarioText2);
}
void SetScenarioText2(const char* text) {
  if (GameStateRecord* s = BlockState()) SetField(s->scenarioText2, sizeof s->scenarioText2, text);
}
void GetScenarioText3(char* out) {
  if (!out) return;
  out[0] = '\0';
  if (GameStateRecord* s = BlockState()) GetField(out, s->scenarioText3, sizeof s->scenarioText3);
}
void SetScenarioText3(const char* text) {
  if (GameStateRecord* s = BlockState()) SetField(s->scenarioText3, sizeof s->scenarioText3, text);
}

// Counts are rebuilt from the site table in the block, not adjusted, so it can be called after any
// number of edits. A site counts only if it has an owner and its type lies in
// SITE_TYPE_FIRST..SITE_TYPE_LAST; type SITE_TYPE_FIRST goes to counter 0. The setters of site
// type and owner do not call it.
void RecountScenarioSites() {
  GameStateRecord* s = BlockState();
  if (!s) return;
  u16 counts[SITE_TYPE_COUNT] = {};
  const SiteRecord* sites = BlockSites();
  for (int i = 0; i < SITE_COUNT; ++i) {
    u16 type = sites[i].type;
    if (type >= SITE_TYPE_FIRST && type <= SITE_TYPE_LAST && sites[i].owner != NO_NATION) ++counts[type - SITE_TYPE_FIRST];
  }
  for (int i = 0; i < SITE_TYPE_COUNT; ++i) s->siteCounts[i] = counts[i];
}

// A bad index is refused and the earlier selection stays in force, so a caller that ignores the
// result would go on editing the previous site.
int SelectSite(u16 index) {
  if (index >= SITE_COUNT) return 0;
  g_site = index;
  return 1;
}
u16 GetSelectedSiteType() { return SelSite() ? SelSite()->type : 0; }
void SetSelectedSiteType(u16 v) {
  if (SiteRecord* s = SelSite()) s->type = v;
}
u16 GetSelectedSiteOwner() { return SelSite() ? SelSite()->owner : 0; }
void SetSelectedSiteOwner(u16 v) {
  if (SiteRecord* s = SelSite()) s->owner = v;
}
// Packs x into the low and y into the high 16 bits: x 5, y 3 gives 3 * 65536 + 5 = 196613. The
// cast makes the shift unsigned, which matters for y from 32768 up.
u32 GetSelectedSitePosition() { return SelSite() ? SelSite()->x | static_cast<u32>(SelSite()->y) << 16 : 0; }
void SetSelectedSitePosition(u32 xy) {
  if (SiteRecord* s = SelSite()) {
    s->x = static_cast<u16>(xy);
    s->y = static_cast<u16>(xy >> 16);
  }
}
u16 GetSelectedSiteParam(int i) { return SelSite() && i >= 0 && i < LAYER_COUNT ? SelSite()->params[i] : 0; }
void SetSelectedSiteParam(int i, u16 v) {
  if (SiteRecord* s = SelSite(); s && i >= 0 && i < LAYER_COUNT) s->params[i] = v;
}
u16 GetSelectedSiteFlags() { return SelSite() ? SelSite()->flags : 0; }
void SetSelectedSiteFlags(u16 v) {
  if (SiteRecord* s = SelSite()) s->flags = v;
}
u16 GetSelectedSiteCapacity() { return SelSite() ? SelSite()->capacity : 0; }
void SetSelectedSiteCapacity(u16 v) {
  if (SiteRecord* s = SelSite()) s->capacity = v;
}
u16 GetSelectedSiteKinds() { return SelSite() ? SelSite()->kinds : 0; }
void SetSelectedSiteKinds(u16 v) {
  if (SiteRecord* s = SelSite()) s->kinds = v;
}
u16 GetSelectedSiteStock(int i) { return SelSite() && i >= 0 && i < SITE_STOCK_COUNT ? SelSite()->stock[i] : 0; }
void SetSelectedSiteStock(int i, u16 v) {
  if (SiteRecord* s = SelSite(); s && i >= 0 && i < SITE_STOCK_COUNT) s->stock[i] = v;
}
u16 GetSelectedSiteIncome() { return SelSite() ? SelSite()->income : 0; }
void SetSelectedSiteIncome(u16 v) {
  if (SiteRecord* s = SelSite()) s->income = v;
}
u16 GetSelectedSiteDurability() { return SelSite() ? SelSite()->durability : 0; }
void SetSelectedSiteDurability(u16 v) {
  if (SiteRecord* s = SelSite()) s->durability = v;
}
u16 GetSelectedSiteCapturePoints() { return SelSite() ? SelSite()->capturePoints : 0; }
void SetSelectedSiteCapturePoints(u16 v) {
  if (SiteRecord* s = SelSite()) s->capturePoints = v;
}
u16 GetSelectedSiteWord64() { return SelSite() ? SelSite()->reserved64 : 0; }
void SetSelectedSiteWord64(u16 v) {
  if (SiteRecord* s = SelSite()) s->reserved64 = v;
}
u16 GetSelectedSiteLabelFlag() { return SelSite() ? SelSite()->labelFlag : 0; }
void SetSelectedSiteLabelFlag(u16 v) {
  if (SiteRecord* s = SelSite()) s->labelFlag = v;
}
u16 GetSelectedSiteVictoryMark() { return SelSite() ? SelSite()->victoryMark : 0; }
// Reads the launchInterval field, whatever the name suggests.
u8 GetSelectedSiteByte81() { return SelSite() ? SelSite()->launchInterval : 0; }
void SetSelectedSiteByte81(u8 v) {
  if (SiteRecord* s = SelSite()) s->launchInterval = v;
}

// Takes a 1-based number and stores it 0-based: 3 selects entry 2. Both 0 and 1 select entry 0.
// Numbers above NATION_COUNT are refused and leave the selection as it was.
int SelectNation(u16 nation) {
  if (nation > NATION_COUNT) return 0;
  g_nation = nation == 0 ? 0 : static_cast<u16>(nation - 1);
  return 1;
}
void GetSelectedNationName(char* out) {
  if (!out) return;
  out[0] = '\0';
  if (NationRecord* n = SelNation()) GetField(out, n->name, sizeof n->name);
}
void SetSelectedNationName(const char* name) {
  if (NationRecord* n = SelNation()) SetField(n->name, sizeof n->name, name);
}
// Packed like a site position, x low and y high.
u32 GetSelectedNationCapital() { return SelNation() ? SelNation()->capitalX | static_cast<u32>(SelNation()->capitalY) << 16 : 0; }
void SetSelectedNationCapital(u32 xy) {
  if (NationRecord* n = SelNation()) {
    n->capitalX = static_cast<u16>(xy);
    n->capitalY = static_cast<u16>(xy >> 16);
  }
}
u16 GetSelectedNationController() { return SelNation() ? SelNation()->controller : 0; }
void SetSelectedNationController(u16 v) {
  if (NationRecord* n = SelNation()) n->controller = v;
}
// This is the playMark field.
u16 GetSelectedNationWord22() { return SelNation() ? SelNation()->playMark : 0; }
void SetSelectedNationWord22(u16 v) {
  if (NationRecord* n = SelNation()) n->playMark = v;
}
u16 GetSelectedNationAlliance() { return SelNation() ? SelNation()->alliance : 0; }
void SetSelectedNationAlliance(u16 v) {
  if (NationRecord* n = SelNation()) n->alliance = v;
}
u16 GetSelectedNationIndex() { return SelNation() ? SelNation()->index : 0; }
void SetSelectedNationIndex(u16 v) {
  if (NationRecord* n = SelNation()) n->index = v;
}
// This is the partySlots field, which InitNewMapBlock sets to 40.
u16 GetSelectedNationWord28() { return SelNation() ? SelNation()->partySlots : 0; }
void SetSelectedNationWord28(u16 v) {
  if (NationRecord* n = SelNation()) n->partySlots = v;
}
u16 GetSelectedNationWord30() { return SelNation() ? SelNation()->word30 : 0; }
void SetSelectedNationWord30(u16 v) {
  if (NationRecord* n = SelNation()) n->word30 = v;
}
u16 GetSelectedNationSiteCount(int i) {
  return SelNation() && i >= 0 && i < SITE_TYPE_COUNT ? SelNation()->siteCounts[i] : 0;
}
void SetSelectedNationSiteCount(int i, u16 v) {
  if (NationRecord* n = SelNation(); n && i >= 0 && i < SITE_TYPE_COUNT) n->siteCounts[i] = v;
}
u32 GetSelectedNationFunds() { return SelNation() ? SelNation()->funds : 0; }
void SetSelectedNationFunds(u32 v) {
  if (NationRecord* n = SelNation()) n->funds = v;
}
u16 GetSelectedNationFallTurn() { return SelNation() ? SelNation()->fallTurn : 0; }
void SetSelectedNationFallTurn(u16 v) {
  if (NationRecord* n = SelNation()) n->fallTurn = v;
}
u16 GetSelectedNationFallen() { return SelNation() ? SelNation()->fallen : 0; }
void SetSelectedNationFallen(u16 v) {
  if (NationRecord* n = SelNation()) n->fallen = v;
}
u16 GetSelectedNationMarketRate() { return SelNation() ? SelNation()->marketRate : 0; }
void SetSelectedNationMarketRate(u16 v) {
  if (NationRecord* n = SelNation()) n->marketRate = v;
}
u16 GetSelectedNationWord74() { return SelNation() ? SelNation()->reserved74 : 0; }
void SetSelectedNationWord74(u16 v) {
  if (NationRecord* n = SelNation()) n->reserved74 = v;
}
// This is the transportPercent field.
u16 GetSelectedNationWord112() { return SelNation() ? SelNation()->transportPercent : 0; }
void SetSelectedNationWord112(u16 v) {
  if (NationRecord* n = SelNation()) n->transportPercent = v;
}
u16 GetSelectedNationCountry() { return SelNation() ? SelNation()->country : 0; }
void SetSelectedNationCountry(u16 v) {
  if (NationRecord* n = SelNation()) n->country = v;
}

// Needs the block, and a refused cell leaves the earlier selection in force.
int SelectMapBlockCell(u16 x, u16 y) {
  if (!g_block || x >= MAP_SIZE || y >= MAP_SIZE) return 0;
  g_cellX = x;
  g_cellY = y;
  return 1;
}
u16 GetSelectedCellTerrain() { return SelCell() ? SelCell()->terrain : 0; }
void SetSelectedCellTerrain(u16 v) {
  if (MapCell* c = SelCell()) c->terrain = v;
}
u16 GetSelectedCellOwner() { return SelCell() ? SelCell()->owner : 0; }
void SetSelectedCellOwner(u16 v) {
  if (MapCell* c = SelCell()) c->owner = v;
}
u16 GetSelectedCellParty() { return SelCell() ? SelCell()->party : 0; }
void SetSelectedCellParty(u16 v) {
  if (MapCell* c = SelCell()) c->party = v;
}
u16 GetSelectedCellSite() { return SelCell() ? SelCell()->site : 0; }
void SetSelectedCellSite(u16 v) {
  if (MapCell* c = SelCell()) c->site = v;
}
u16 GetSelectedCellRoads() { return SelCell() ? SelCell()->roads : 0; }
void SetSelectedCellRoads(u16 v) {
  if (MapCell* c = SelCell()) c->roads = v;
}
u16 GetSelectedCellDetect(int layer) {
  return SelCell() && layer >= 0 && layer < LAYER_COUNT ? SelCell()->detect[layer] : 0;
}
void SetSelectedCellDetect(int layer, u16 v) {
  if (MapCell* c = SelCell(); c && layer >= 0 && layer < LAYER_COUNT) c->detect[layer] = v;
}

// Mode 0 is the current layout with sections 0 to 5; mode 1 is the older one, which also has
// section 6, the parties. On 0 neither offset nor size is written.
int GetFileSectionPlace(int mode, int section, std::size_t* offset, std::size_t* size) {
  static constexpr std::size_t kCurrent[][2] = {{IMAGE_TEXT_AT, MAP_TEXT_BLOCK_SIZE},
                                                {IMAGE_STATE_AT, sizeof(GameStateRecord)},
                                                {IMAGE_SITES_AT, SITE_TABLE_SIZE},
                                                {IMAGE_NATIONS_AT, NATION_TABLE_SIZE},
                                                {IMAGE_CELLS_AT, MAP_CELL_TABLE_SIZE},
                                                {IMAGE_HEX_FLAGS_AT, HEX_FLAG_MAP_SIZE}};
  // The older sections follow the header without gaps, so only sizes are listed. Section 2, for
  // example, starts at sizeof(FileHeader) + 512 + sizeof(GameStateRecord). The order of the
  // entries therefore fixes the offsets.
  static constexpr std::size_t kOlderSizes[] = {512,
                                                sizeof(GameStateRecord),
                                                SITE_TABLE_SIZE,
                                                NATION_TABLE_SIZE,
                                                MAP_CELL_TABLE_SIZE,
                                                HEX_FLAG_MAP_SIZE,
                                                PARTY_TABLE_SIZE};
  if (mode == 0 && section >= 0 && section < static_cast<int>(std::size(kCurrent))) {
    *offset = kCurrent[section][0];
    *size = kCurrent[section][1];
    return 1;
  }
  if (mode == 1 && section >= 0 && section < static_cast<int>(std::size(kOlderSizes))) {
    std::size_t at = sizeof(FileHeader);
    for (int i = 0; i < section; ++i) at += kOlderSizes[i];
    *offset = at;
    *size = kOlderSizes[section];
    return 1;
  }
  return 0;
}

// The section is read into a temporary buffer and validated before it is copied, so out is
// unchanged on failure. Bytes that fail the validator get the same message as a failed read; a
// null out or an unknown mode or section returns 0 with no message.
int ReadFileSection(int mode, FileObject* file, const char* path, int section, u8* out) {
  // Declared outside the branch because path points into it until the end of the function,
  // including for the messages.
  std::string renamed;
  if (mode == 2) {
    // The older layout, kept in a file whose name differs in its third character.
    if (path && std::strlen(path) >= 3) {
      renamed = path;
      // For example "map.dat" becomes "maf.dat".
      renamed[2] = 'f';
      path = renamed.c_str();
    }
    mode = 1;
  }
  std::size_t offset, size;
  if (!out || !GetFileSectionPlace(mode, section, &offset, &size)) return 0;
  FileObject own;
  FileObject* f = SectionFile(file, own, path, FILEMODE_GAME_READ);
  if (!f || !SeekTo(*f, offset, path)) return 0;
  std::vector<u8> data(size);
  if (f->ReadFileObject(data.data(), static_cast<std::uint32_t>(size)) != static_cast<std::int32_t>(size) ||
      !ValidateSection(kSectionBits[section], data.data())) {
    ShowPathMessage(path, MSG_CANNOT_READ);
    return 0;
  }
  std::memcpy(out, data.data(), size);
  return 1;
}

// Takes only modes 0 and 1; the renaming of mode 2 exists just for reading. The data is written
// without running the validator, so the caller answers for its contents, and it must hold as many
// bytes as the section is long.
int WriteFileSection(int mode, FileObject* file, const char* path, int section, const u8* data) {
  std::size_t offset, size;
  if (mode != 0 && mode != 1) {
    ShowPathMessage(path, MSG_SEEK_SIZE);
    return 0;
  }
  if (!data || !GetFileSectionPlace(mode, section, &offset, &size)) return 0;
  FileObject own;
  FileObject* f = SectionFile(file, own, path, FILEMODE_WRITE | FILEMODE_BINARY);
  if (!f || !SeekTo(*f, offset, path)) return 0;
  if (!WriteFileBytes(*f, data, static_cast<std::uint32_t>(size))) {
    ShowPathMessage(path, MSG_CANNOT_WRITE);
    return 0;
  }
  return 1;
}

// Hands out the header in two halves of 8 bytes, the magic first; either pointer may be null. The
// magic is not checked, so this also works on files of other kinds.
int ReadFileHeader(FileObject* file, const char* path, u8* first, u8* second) {
  FileObject own;
  FileObject* f = SectionFile(file, own, path, FILEMODE_GAME_READ);
  if (!f || !SeekTo(*f, 0, path)) return 0;
  u8 header[sizeof(FileHeader)];
  if (f->ReadFileObject(header, sizeof header) != static_cast<std::int32_t>(sizeof header)) {
    ShowPathMessage(path, MSG_CANNOT_READ);
    return 0;
  }
  if (first) std::memcpy(first, header, 8);
  if (second) std::memcpy(second, header + 8, 8);
  return 1;
}

void ClearEditorUndoCells() {
  if (!g_block) return;
  // Each row decays to a pointer into the block, so these writes change the real entries and not
  // copies. The second word holds an owner, where 0 would not mean "none", hence NO_NATION.
  for (u16* cell : g_block->undo) {
    cell[0] = 0;
    cell[1] = NO_NATION;
    cell[2] = 0;
  }
}

// Returns the first four of the six mark bytes as one number in the machine's byte order, or 0
// without a block.
u32 GetEditorMarkState() {
  u32 state = 0;
  if (g_block) std::memcpy(&state, g_block->mark, sizeof state);
  return state;
}

// All conditions are tested before anything is changed, so a refusal leaves the current map whole.
// Afterwards the block is an empty map of one terrain, without sites, owners or parties. The
// header is left zero, and the save functions fill it in.
int InitNewMapBlock(u16 terrainKind) {
  if (!g_block || terrainKind >= TERRAIN_COUNT || !GetSiteTable() || !GetNationTable()) return 0;
  // State fields not set below, such as turn, started and the site counts, rely on this clearing
  // for their 0.
  std::memset(g_block->image, 0, sizeof g_block->image);
  ClearDrawArrays();
  GameStateRecord* s = BlockState();
  SetField(s->scenarioName, sizeof s->scenarioName, "新規マップ");
  s->turnLimit = MAX_TURN_LIMIT;
  s->nation = NO_NATION;
  s->fog = 1;
  s->mapSize = MAP_SIZE;
  s->reserved88 = 1;

  SiteRecord* sites = GetSiteTable();
  for (int i = 0; i < SITE_COUNT; ++i) {
    // Zero would be a valid index, cell or type, so empty entries need the explicit "none" values;
    // with NO_NATION as owner RecountScenarioSites passes them over.
    sites[i].type = NO_INDEX;
    sites[i].owner = NO_NATION;
    sites[i].x = NO_CELL;
    sites[i].y = NO_CELL;
    sites[i].reserved64 = 0;
    sites[i].labelFlag = 0;
  }
  static constexpr const char* kNames[NATION_COUNT] = {"ＢＬＵＥ",  "ＲＥＤ",    "ＧＲＥＥＮ", "ＹＥＬＬＯＷ", "NATION_5",
                                                       "NATION_6", "NATION_7", "NATION_8",  "民間"};
  NationRecord* nations = GetNationTable();
  for (int i = 0; i < NATION_COUNT; ++i) {
    NationRecord& n = nations[i];
    SetField(n.name, sizeof n.name, kNames[i]);
    n.capitalX = NO_CELL;
    n.capitalY = NO_CELL;
    n.controller = NATION_CTRL_NONE;
    n.playMark = 0;
    // One bit per nation, with only its own bit set: entry 0 gets 1, entry 3 gets 8. Each nation
    // thus starts allied with nobody but itself.
    n.alliance = static_cast<u16>(1u << i);
    n.index = 0;
    n.partySlots = 40;
    n.word30 = 0;
    n.funds = 10000;
    n.fallTurn = 0;
    n.fallen = 0;
    n.marketRate = 100;
    n.reserved74 = 0;
    n.country = 0;
  }
  MapCell* cells = reinterpret_cast<MapCell*>(g_block->image + IMAGE_CELLS_AT);
  for (int i = 0; i < MAP_CELLS; ++i) {
    // Resets every field first, so that roads, detection values and the like start from their
    // defaults before the four fields below are set.
    cells[i] = MapCell{};
    cells[i].terrain = terrainKind;
    cells[i].owner = NO_NATION;
    cells[i].party = NO_INDEX;
    cells[i].site = NO_INDEX;
  }
  PartyRecord* parties = reinterpret_cast<PartyRecord*>(g_block->image + IMAGE_PARTIES_AT);
  // The free state of a slot is set by MarkPartySlotFree and not left to the zero fill above.
  for (int i = 0; i < PARTY_COUNT; ++i) MarkPartySlotFree(parties[i]);
  // This array lies outside image, so the clearing at the start did not reach it.
  std::memset(g_block->cellArray, 0, sizeof g_block->cellArray);
  return 1;
}
