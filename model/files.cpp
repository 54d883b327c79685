/*
 * Moves the game's tables between memory and their file layout. A load checks the size, then the
 * ranges in each record, then the links between records, and only then copies the bytes to a
 * static image and on into the tables, so refused input leaves the tables unchanged. A save
 * gathers the tables into that same image and writes it out. Image and fault text are shared by
 * these functions, so a later load or save overwrites what an earlier one left. One table of
 * sections drives both the checks and the copies.
 */
#include "model/files.h"

#include <cstring>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "model/host.h"
#include "model/record_links.h"
#include "model/tables.h"
#include "win/kernel.h"

namespace {

// Seven characters and the closing zero fill the eight bytes exactly. The FILEMAGIC_ values index
// this array, so its order must match theirs.
constexpr char kMagics[FILEMAGIC_COUNT][8] = {"KZMAP20", "KZGAME2", "RNCAMP1", "RNWPNIN", "RNPRDCT", "RNTMPMP"};

// The layer's image: the last map or game loaded, and the place saves are built in.
u8 g_image[GAME_FILE_SIZE];

// ---- The validator ----

bool IsNationOrNobody(unsigned v) { return v <= NO_NATION; }
bool IsPartyRef(unsigned v) { return v < PARTY_COUNT || v == NO_INDEX; }
bool IsSiteRef(unsigned v) { return v < SITE_COUNT || v == NO_INDEX; }
bool IsWeaponRef(unsigned v) { return v < WEAPON_COUNT || v == NO_INDEX; }
bool IsCell(unsigned x, unsigned y) { return x < MAP_SIZE && y < MAP_SIZE; }
// A cell, or none as 65535 in both coordinates.
bool IsCellOrNone(unsigned x, unsigned y) { return IsCell(x, y) || (x == NO_INDEX && y == NO_INDEX); }
// A cell, or none as 255 or 65535 in both coordinates (capitals and place names).
bool IsCellOrNoCell(unsigned x, unsigned y) {
  // Each coordinate is tested on its own, so 255 in one and 65535 in the other also passes as
  // none.
  auto none = [](unsigned v) { return v == NO_CELL || v == NO_INDEX; };
  return IsCell(x, y) || (none(x) && none(y));
}

template <class Record>
const Record* At(const u8* image, std::size_t offset) {
  // A view into the image, not a copy: it lasts only as long as the image does, and the record's
  // layout must equal the file's.
  return reinterpret_cast<const Record*>(image + offset);
}

// Each check names the first field out of range, or null.
const char* StateFault(const GameStateRecord& s) {
  constexpr u16 PHASE_LAST = 7, PHASE_NOT_STARTED = 255, SCENARIO_NONE = 20;
  // Before the first turn the current nation may still be "none" (10); the first turn sets it.
  unsigned lastNation = s.started ? NATION_COUNT : NO_NATION;
  if (s.turnLimit > MAX_TURN_LIMIT) return "turn limit";
  if (s.turn > MAX_TURN_LIMIT) return "turn";
  // Nations count from 1 here, so 0 is refused before and after the start, while 10 passes only
  // before it.
  if (s.nation < 1 || s.nation > lastNation) return "current nation";
  if (s.phase > PHASE_LAST && s.phase != PHASE_NOT_STARTED) return "phase";
  if (s.viewNation > NO_NATION) return "viewing nation";
  if (s.scenarioNumber > SCENARIO_NONE) return "scenario number";
  if (!IsCellOrNoCell(s.cellX, s.cellY)) return "cell";
  return nullptr;
}

const char* SiteFault(const SiteRecord& s) {
  // An unused site skips only the type and cell checks. Its owner, capacity and stow list must
  // still be in range, and the list is checked in full, not just up to the capacity.
  bool used = s.type != NO_INDEX;
  if (used && (s.type < SITE_TYPE_FIRST || s.type > SITE_TYPE_LAST)) return "type";
  if (used && !IsCell(s.x, s.y)) return "cell";
  if (!IsNationOrNobody(s.owner)) return "owner";
  if (!IsNationOrNobody(s.capturingNation)) return "capturing nation";
  if (s.capacity > SITE_STOCK_COUNT) return "capacity";
  for (int i = 0; i < SITE_STOCK_COUNT; ++i) {
    if (!IsPartyRef(s.stock[i])) return "stow list";
  }
  return nullptr;
}

const char* NationFault(const NationRecord& n) {
  constexpr u16 LAST_CONTROLLER = NATION_CTRL_NETWORK + 4;  // five session slots
  constexpr u16 FALLEN = 128, LAST_COUNTRY = 28;
  // Either 0, or 128 plus a number from 0 to the nation count: 128 passes, 127 does not.
  bool fallenOk = n.fallen == 0 || (n.fallen >= FALLEN && n.fallen <= FALLEN + NATION_COUNT);
  if (n.controller > LAST_CONTROLLER) return "controller";
  if (n.index >= NATION_COUNT) return "index";
  if (n.partySlots > PARTIES_PER_NATION) return "party slots";
  if (n.country > LAST_COUNTRY) return "country";
  if (!fallenOk) return "fallen mark";
  if (!IsCellOrNoCell(n.capitalX, n.capitalY)) return "capital";
  return nullptr;
}

const char* CellFault(const MapCell& c) {
  if (c.terrain >= TERRAIN_COUNT) return "terrain";
  if (!IsNationOrNobody(c.owner)) return "owner";
  if (!IsPartyRef(c.party)) return "party";
  if (!IsSiteRef(c.site)) return "site";
  return nullptr;
}

const char* PlaceNameFault(const PlaceNameRecord& p) { return IsCellOrNoCell(p.x, p.y) ? nullptr : "cell"; }

// A free slot (no unit type) is empty: off the map, carrying nobody, with no status.
bool FreePartySlotIsEmpty(const PartyRecord& p) {
  // A slot in use passes at once, so PartyFault can ask this about every slot.
  if (p.weapon != NO_INDEX) return true;
  if (p.x != NO_INDEX || p.y != NO_INDEX || p.strength != 0 || p.status != 0 || p.cargoCount != 0) return false;
  for (int i = 0; i < CARGO_COUNT; ++i) {
    if (p.cargo[i] != NO_INDEX) return false;
  }
  return true;
}

const char* PartyFault(const PartyRecord& p) {
  if (!FreePartySlotIsEmpty(p)) return "free slot not empty";
  if (!IsWeaponRef(p.weapon)) return "unit type";
  if (p.mode >= ARMAMENT_MODE_COUNT) return "armament mode";
  if (p.cargoCount > CARGO_COUNT) return "cargo count";
  if (!IsCellOrNone(p.x, p.y)) return "cell";
  if (!IsCellOrNone(p.targetX, p.targetY)) return "target cell";
  if (!IsPartyRef(p.carrier)) return "carrier";
  for (int i = 0; i < CARGO_COUNT; ++i) {
    if (!IsPartyRef(p.cargo[i])) return "cargo";
  }
  // A party fielded by a site names its site; a guided missile in flight its target party.
  if ((p.status & PARTYST_FIELDED) && !IsSiteRef(p.victoryMark)) return "fielding site";
  // This field and the fielding site are checked only while their bit is set; otherwise any value
  // in them passes.
  if ((p.flags & PARTYFL_AUTO) && !IsPartyRef(p.transportMark)) return "target party";
  return nullptr;
}

// The fault of the last validation or load that was refused.
std::string g_fault;

bool Refuse(std::string why) {
  // The false lets a caller store the reason and refuse in one return statement; in the int
  // functions it becomes 0. A later success does not clear the text, so it has meaning only right
  // after a refusal.
  g_fault = std::move(why);
  return false;
}

std::string TooShort(std::size_t got, std::size_t needed) {
  return "too short: " + std::to_string(got) + " bytes of " + std::to_string(needed);
}

template <class Record>
bool AllValid(const u8* data, int count, const char* what, const char* (*fault)(const Record&)) {
  const Record* records = At<Record>(data, 0);
  // Stops at the first bad record. If only the fourth site has a bad owner, the fault reads "site
  // 3: owner out of range".
  for (int i = 0; i < count; ++i) {
    if (const char* field = fault(records[i])) {
      return Refuse(std::string(what) + " " + std::to_string(i) + ": " + field + " out of range");
    }
  }
  return true;
}

// ---- Section copies ----

struct Section {
  unsigned bit;
  std::size_t at;
  std::size_t size;
  // A function rather than a pointer, so the address is fetched at each use and can be tested for
  // null by TablesExist before anything is copied.
  u8* (*table)();
};

template <class T>
u8* Bytes(T* table) {
  return reinterpret_cast<u8*>(table);
}

// A section without an entry here is neither checked nor copied. The order is also the order of
// validation, which decides the fault that is reported when several sections have one.
const Section kSections[] = {
    {SECTION_TEXT, IMAGE_TEXT_AT, MAP_TEXT_BLOCK_SIZE, [] { return Bytes(GetMapTextBlock()); }},
    {SECTION_STATE, IMAGE_STATE_AT, sizeof(GameStateRecord), [] { return Bytes(GetGameState()); }},
    {SECTION_SITES, IMAGE_SITES_AT, SITE_TABLE_SIZE, [] { return Bytes(GetSiteTable()); }},
    {SECTION_NATIONS, IMAGE_NATIONS_AT, NATION_TABLE_SIZE, [] { return Bytes(GetNationTable()); }},
    {SECTION_CELLS, IMAGE_CELLS_AT, MAP_CELL_TABLE_SIZE, [] { return Bytes(GetMapCells()); }},
    {SECTION_HEX_FLAGS, IMAGE_HEX_FLAGS_AT, HEX_FLAG_MAP_SIZE, [] { return GetHexFlagMap2(); }},
    {SECTION_PLACE_NAMES, IMAGE_PLACE_NAMES_AT, PLACE_NAME_TABLE_SIZE, [] { return Bytes(GetPlaceNameTable()); }},
    {SECTION_PARTIES, IMAGE_PARTIES_AT, PARTY_TABLE_SIZE, [] { return Bytes(GetPartyTable()); }},
    {SECTION_WAR_STATS, IMAGE_WAR_STATS_AT, WAR_STATS_TABLE_SIZE, [] { return Bytes(GetWarStatsTable()); }},
};

// Every table a loader or saver touches exists.
bool TablesExist() {
  for (const Section& s : kSections) {
    if (!s.table()) return false;
  }
  return true;
}

void CopyImageToTables(const u8* image, unsigned sections) {
  for (const Section& s : kSections) {
    // Nothing is checked here: the image must have passed validation, and each selected section
    // overwrites its whole table.
    if (sections & s.bit) std::memcpy(s.table(), image + s.at, s.size);
  }
}

void CopyTablesToImage(u8* image, unsigned sections) {
  for (const Section& s : kSections) {
    if (sections & s.bit) std::memcpy(image + s.at, s.table(), s.size);
  }
}

// Asks before an existing file is replaced; 1 to go on.
int AskOverwrite() {
  return GetGameHost().MessageBox("そのファイル名は存在しています。上書きしますか。", "",
                                  HOST_MB_OKCANCEL | HOST_MB_ICONQUESTION) == HOST_IDOK;
}

// A map read for a new network game: every person at this machine becomes the computer, and the
// nations are numbered.
void PrepareForNetworkGame(u8* image) {
  NationRecord* nations = reinterpret_cast<NationRecord*>(image + IMAGE_NATIONS_AT);
  for (u16 i = 0; i < NATION_COUNT; ++i) {
    if (nations[i].controller == NATION_CTRL_HUMAN) nations[i].controller = NATION_CTRL_COMPUTER;
    nations[i].index = i;
  }
}

}  // namespace

// Null for an index outside the array, which leaves the magic zero in MakeFileHeader and makes
// WriteHeadder return 0.
const char* GetFileMagic(int index) { return index >= 0 && index < FILEMAGIC_COUNT ? kMagics[index] : nullptr; }

FileHeader MakeFileHeader(int magicIndex, u8 kind, u8 flag) {
  FileHeader h{};
  if (const char* magic = GetFileMagic(magicIndex)) std::memcpy(h.magic, magic, sizeof h.magic);
  h.kind = kind;
  h.flag = flag;
  return h;
}

int ValidateSection(unsigned section, const u8* data) {
  if (!data) return Refuse("no data");
  switch (section) {
    case SECTION_STATE:
      if (const char* field = StateFault(*At<GameStateRecord>(data, 0))) {
        return Refuse(std::string("game state: ") + field + " out of range");
      }
      return 1;
    case SECTION_SITES: return AllValid<SiteRecord>(data, SITE_COUNT, "site", SiteFault);
    case SECTION_NATIONS: return AllValid<NationRecord>(data, NATION_COUNT, "nation record", NationFault);
    case SECTION_CELLS: return AllValid<MapCell>(data, MAP_CELLS, "cell record", CellFault);
    case SECTION_PLACE_NAMES: return AllValid<PlaceNameRecord>(data, PLACE_NAME_COUNT, "place name", PlaceNameFault);
    case SECTION_PARTIES: return AllValid<PartyRecord>(data, PARTY_COUNT, "party", PartyFault);
    // Text, hex flags and war statistics have no range checks and pass here. The switch compares
    // the whole value, so callers pass a single section bit, as the loops below do.
    default: return 1;
  }
}

static RecordTables ImageTables(const u8* image, unsigned sections) {
  // A section that was not asked for becomes a null pointer, so the link check is handed only
  // tables whose ranges were checked.
  auto part = [&](unsigned bit, std::size_t at) { return (sections & bit) ? image + at : nullptr; };
  RecordTables t;
  t.state = reinterpret_cast<const GameStateRecord*>(part(SECTION_STATE, IMAGE_STATE_AT));
  t.sites = reinterpret_cast<const SiteRecord*>(part(SECTION_SITES, IMAGE_SITES_AT));
  t.nations = reinterpret_cast<const NationRecord*>(part(SECTION_NATIONS, IMAGE_NATIONS_AT));
  t.cells = reinterpret_cast<const MapCell*>(part(SECTION_CELLS, IMAGE_CELLS_AT));
  t.parties = reinterpret_cast<const PartyRecord*>(part(SECTION_PARTIES, IMAGE_PARTIES_AT));
  return t;
}

int ValidateImageSections(const u8* image, unsigned sections) {
  if (!image) return Refuse("no image");
  for (const Section& s : kSections) {
    if ((sections & s.bit) && !ValidateSection(s.bit, image + s.at)) return 0;
  }
  // The records are each in range; now the links between them.
  std::string fault = FindLinkFault(ImageTables(image, sections));
  if (!fault.empty()) return Refuse(std::move(fault));
  return 1;
}

const std::string& GetImageFault() { return g_fault; }

int ValidateGameTables() {
  if (!TablesExist()) return Refuse("the game tables are missing");
  // The same two stages as for an image, run on the live tables in place.
  for (const Section& s : kSections) {
    if (!ValidateSection(s.bit, s.table())) return 0;
  }
  RecordTables t{GetGameState(), GetSiteTable(), GetNationTable(), GetMapCells(), GetPartyTable()};
  std::string fault = FindLinkFault(t);
  if (!fault.empty()) return Refuse(std::move(fault));
  return 1;
}

namespace {

// Reads at most size bytes of path into image (or a buffer of its own) and loads them; a refusal
// is named with its reason on the standard error.
int LoadImageFile(const char* path, u8* image, std::size_t size, int (*load)(std::span<const u8>, u8*)) {
  if (!path) return 0;
  std::vector<u8> local;
  if (!image) local.resize(size);
  // A null image from the caller means a local buffer, which is enough because the loaders copy
  // what they keep into g_image.
  u8* buffer = image ? image : local.data();
  std::size_t got;
  if (!ReadFileInto(path, buffer, size, &got)) {
    ReportFileProblem(path, LastFileError(path));
    return 0;
  }
  // The span carries the number of bytes read, not the number asked for, so the loader can notice
  // a short file. The original image pointer is passed on, not the buffer: null tells the loader
  // that the caller keeps no image.
  if (!load({buffer, got}, image)) {
    ReportFileProblem(path, g_fault);
    return 0;
  }
  return 1;
}

}  // namespace

int LoadMapBytes(std::span<const u8> bytes, u8* image) {
  // The size comes first because the validator gets only a pointer and reads at fixed offsets
  // without knowing where the data ends.
  if (bytes.size() < MAP_FILE_SIZE) return Refuse(TooShort(bytes.size(), MAP_FILE_SIZE));
  if (!TablesExist()) return Refuse("the game tables are missing");
  if (!ValidateImageSections(bytes.data(), SECTION_MAP_ALL)) return 0;
  if (image) {
    // LoadImageFile passes one buffer as both source and image, and then there is nothing to move.
    // memmove also copes with a partial overlap.
    if (image != bytes.data()) std::memmove(image, bytes.data(), MAP_FILE_SIZE);
    PrepareForNetworkGame(image);
  }
  // Taken from the caller's image when there is one, so the controllers and indices changed for a
  // network game reach the tables too. With a null image they stay as read.
  std::memcpy(g_image, image ? image : bytes.data(), MAP_FILE_SIZE);
  CopyImageToTables(g_image, SECTION_MAP_ALL);
  return 1;
}

int LoadMapFile(const char* path, u8* image) { return LoadImageFile(path, image, MAP_FILE_SIZE, LoadMapBytes); }

// The image must hold at least MAP_FILE_SIZE bytes, since the length is assumed here and not
// measured.
int ApplyMapImage(const u8* image) { return image ? LoadMapBytes({image, MAP_FILE_SIZE}, nullptr) : 0; }

int SaveMapFile(const char* path) {
  if (!path || !TablesExist()) return 0;
  CopyTablesToImage(g_image, SECTION_STATE | SECTION_SITES | SECTION_NATIONS | SECTION_CELLS | SECTION_HEX_FLAGS |
                                 SECTION_PLACE_NAMES);
  // The image may be a saved game's: the file gets the header of a map as the map writers make it.
  FileHeader header = MakeFileHeader(FILEMAGIC_MAP, FILEKIND_MAP, 0);
  header.version = MAP_BLOCK_VERSION;
  // The new header is joined to the image from behind its own header, so saving a map leaves the
  // header in g_image unchanged.
  const std::span<const u8> parts[] = {{reinterpret_cast<const u8*>(&header), sizeof header},
                                       {g_image + sizeof header, MAP_FILE_SIZE - sizeof header}};
  return SaveFileReplacing(path, parts);
}

int LoadGameBytes(std::span<const u8> bytes, u8* image) {
  // A map image opened as a saved game is a game without statistics yet.
  bool isMap = bytes.size() == MAP_FILE_SIZE;
  // Only the exact map size counts as a map. With one byte more, the input has to reach the full
  // game size or is refused.
  if (bytes.size() < GAME_FILE_SIZE && !isMap) return Refuse(TooShort(bytes.size(), GAME_FILE_SIZE));
  if (!TablesExist()) return Refuse("the game tables are missing");
  if (!ValidateImageSections(bytes.data(), SECTION_MAP_ALL)) return 0;
  std::size_t size = isMap ? MAP_FILE_SIZE : GAME_FILE_SIZE;
  if (image) {
    if (image != bytes.data()) std::memmove(image, bytes.data(), size);
    // The caller's image needs room for the statistics even when the bytes are a map's, because
    // they are zeroed in it here.
    if (isMap) std::memset(image + IMAGE_WAR_STATS_AT, 0, WAR_STATS_TABLE_SIZE);
  }
  std::memcpy(g_image, bytes.data(), size);
  // Otherwise the statistics of a game loaded earlier would stay in g_image and be copied to the
  // table with the new map.
  if (isMap) std::memset(g_image + IMAGE_WAR_STATS_AT, 0, WAR_STATS_TABLE_SIZE);
  CopyImageToTables(g_image, SECTION_MAP_ALL | SECTION_WAR_STATS);
  return 1;
}

int LoadGameFile(const char* path, u8* image) { return LoadImageFile(path, image, GAME_FILE_SIZE, LoadGameBytes); }

int ApplyGameImage(const u8* image) { return image ? LoadGameBytes({image, GAME_FILE_SIZE}, nullptr) : 0; }

int SaveGameImage(const char* path) {
  if (!path || !TablesExist()) return 0;
  FileHeader* header = reinterpret_cast<FileHeader*>(g_image);
  // These bytes are set in g_image itself and go out with the body; WriteGameTemp later puts a
  // newly made header over them in the file.
  header->kind = FILEKIND_GAME;
  header->flag = 1;
  CopyTablesToImage(g_image, SECTION_MAP_ALL | SECTION_WAR_STATS);
  FileObject file;
  // The mode has no create flag, which is why WriteGameTemp runs GAMEFILE_CREATE first.
  if (!file.OpenFileWithMode(path, FILEMODE_WRITE | FILEMODE_BINARY, nullptr)) return 0;
  return WriteFileBytes(file, g_image, GAME_FILE_SIZE) && file.CloseFileObject();
}

int WriteHeadder(const char* path, int magicIndex, int kind) {
  if (!path || !GetFileMagic(magicIndex)) return 0;
  // Only the header's bytes at the start of the file are overwritten, so the body has to be there
  // already and stays.
  FileHeader header = MakeFileHeader(magicIndex, static_cast<u8>(kind), 1);
  FileObject file;
  if (!file.OpenFileWithMode(path, FILEMODE_WRITE | FILEMODE_BINARY, nullptr) ||
      !WriteFileBytes(file, &header, sizeof header) || !file.CloseFileObject()) {
    ReportSaveStep(path, "writing the header", path);
    ShowMessage("WriteHeadder", MSG_CANNOT_WRITE);
    return 0;
  }
  return 1;
}

int GameFileOp(const char* path, int operation) {
  switch (operation) {
    case GAMEFILE_CREATE: {
      if (!path) return 0;
      FileObject file;
      // Makes an empty file where there is none and keeps the contents of one that exists.
      return file.OpenFileWithMode(path, FILEMODE_WRITE | FILEMODE_CREATE | FILEMODE_NO_TRUNCATE | FILEMODE_BINARY,
                                   nullptr) &&
             file.CloseFileObject();
    }
    case GAMEFILE_LOAD: return LoadGameFile(path, nullptr);
    case GAMEFILE_SAVE: return SaveGameImage(path);
    default: return 0;
  }
}

int CampaignFileOp(FileObject& file, const char* path, u8* buffer, int operation) {
  // The caller's FileObject stays open between calls, so open or create comes first and close
  // last; read and write on a closed file give 0.
  switch (operation) {
    case CAMPAIGN_OPEN: return path && file.OpenFileWithMode(path, FILEMODE_GAME_WRITE, nullptr);
    case CAMPAIGN_CREATE:
      if (!path) return 0;
      if (FileExists(path) && !AskOverwrite()) return 0;
      return file.OpenFileWithMode(path, FILEMODE_WRITE | FILEMODE_CREATE | FILEMODE_BINARY, nullptr);
    case CAMPAIGN_READ:
      return buffer && file.IsOpen() &&
             file.ReadFileObject(buffer, CAMPAIGN_FILE_SIZE) == static_cast<std::int32_t>(CAMPAIGN_FILE_SIZE);
    case CAMPAIGN_WRITE: return buffer && file.IsOpen() && WriteFileBytes(file, buffer, CAMPAIGN_FILE_SIZE);
    // Closing a file that is not open succeeds, so a caller can close after a failed create
    // without a second failure.
    case CAMPAIGN_CLOSE: return file.IsOpen() ? file.CloseFileObject() : 1;
    default: return 0;
  }
}

namespace {

// The body of a saved game, then its header, in the temporary file of a save; 0 on failure, with
// the temporary file deleted.
int WriteGameTemp(const char* path, const std::string& temp, int kind) {
  // Removes a leftover from an earlier save, which the non-truncating create below would otherwise
  // keep.
  DeleteFile(temp.c_str());
  const char* t = temp.c_str();
  // ReportSaveStep returns 0, so a failed step is reported on the spot and still leaves ok false,
  // which skips the steps after it.
  bool ok = GameFileOp(t, GAMEFILE_CREATE) || ReportSaveStep(path, "creating the new file", t);
  ok = ok && (GameFileOp(t, GAMEFILE_SAVE) || ReportSaveStep(path, "writing the game", t));
  // WriteHeadder says itself what failed.
  if (ok && WriteHeadder(t, FILEMAGIC_GAME, kind)) return 1;
  // The header is written last because the game body starts at the image's first byte and would
  // cover it.
  DeleteFile(t);
  return 0;
}

}  // namespace

int SavePlainGame(const char* path) {
  if (!path) return 0;
  SetWaitCursor(1);
  std::string temp = SaveTempPath(path);
  int ok = WriteGameTemp(path, temp, FILEKIND_GAME) && CommitSavedFile(temp, path);
  if (!ok) ShowMessage(" ", MSG_CANNOT_WRITE);
  SetWaitCursor(0);
  return ok;
}

int SaveCampaignGame(const char* path) {
  if (!path) return 0;
  SetWaitCursor(1);
  // The path is a stem: "a" gives a.rnc and a.rnf, written first as a.rnc.tmp~ and a.rnf.tmp~.
  std::string rnc = std::string(path) + ".rnc", rnf = std::string(path) + ".rnf";
  std::string rncTemp = SaveTempPath(rnc.c_str()), rnfTemp = SaveTempPath(rnf.c_str());
  // The campaign record is never read; its file carries zeros behind the header.
  u8 buffer[CAMPAIGN_FILE_SIZE] = {};
  FileObject file;
  // The question is asked for the real file; the temporary file it is written to is new.
  bool ok = !FileExists(rnc.c_str()) || AskOverwrite();
  if (ok) {
    DeleteFile(rncTemp.c_str());
    const char* t = rncTemp.c_str();
    ok = CampaignFileOp(file, t, buffer, CAMPAIGN_CREATE) || ReportSaveStep(rnc.c_str(), "creating the new file", t);
    ok = ok && (CampaignFileOp(file, t, buffer, CAMPAIGN_WRITE) || ReportSaveStep(rnc.c_str(), "writing", t));
    // The close stands before ok in the expression, so it runs even after a failed write, and the
    // earlier failure is still kept. The file must be closed before WriteHeadder opens it again by
    // name.
    ok = (CampaignFileOp(file, t, buffer, CAMPAIGN_CLOSE) || ReportSaveStep(rnc.c_str(), "closing the new file", t)) &&
         ok;
    ok = ok && WriteHeadder(t, FILEMAGIC_CAMPAIGN, FILEKIND_CAMPAIGN) &&
         WriteGameTemp(rnf.c_str(), rnfTemp, FILEKIND_CAMPAIGN);
  }
  // Both halves are written before either replaces its old file.
  ok = ok && CommitSavedFile(rncTemp, rnc.c_str()) && CommitSavedFile(rnfTemp, rnf.c_str());
  if (!ok) {
    // One cleanup serves each way of failing: a temporary file that was never made or was already
    // renamed is simply not found.
    DeleteFile(rncTemp.c_str());
    DeleteFile(rnfTemp.c_str());
  }
  SetWaitCursor(0);
  return ok;
}

int SaveGame(const char* path, u16 gameMode) {
  return gameMode == GAMEMODE_CAMPAIGN ? SaveCampaignGame(path) : SavePlainGame(path);
}

// Points into g_image, so the contents change with the next load. The section table has no entry
// for this list, so it is neither copied to a table nor gathered by a save.
const u8* GetProductionList() { return g_image + IMAGE_PRODUCTION_AT; }
