#include "model/files.h"

#include <cstring>
#include <vector>

#include "model/file_io.h"
#include "model/host.h"
#include "model/tables.h"
#include "win/kernel.h"

namespace {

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
  auto none = [](unsigned v) { return v == NO_CELL || v == NO_INDEX; };
  return IsCell(x, y) || (none(x) && none(y));
}

template <class Record>
const Record* At(const u8* image, std::size_t offset) {
  return reinterpret_cast<const Record*>(image + offset);
}

bool StateIsValid(const GameStateRecord& s) {
  constexpr u16 PHASE_LAST = 7, PHASE_NOT_STARTED = 255, SCENARIO_NONE = 20;
  // Before the first turn the current nation may still be "none" (10); the first turn sets it.
  unsigned lastNation = s.started ? NATION_COUNT : NO_NATION;
  return s.turnLimit <= MAX_TURN_LIMIT && s.turn <= MAX_TURN_LIMIT && s.nation >= 1 && s.nation <= lastNation &&
         (s.phase <= PHASE_LAST || s.phase == PHASE_NOT_STARTED) && s.viewNation <= NO_NATION &&
         s.scenarioNumber <= SCENARIO_NONE && IsCellOrNoCell(s.cellX, s.cellY);
}

bool SiteIsValid(const SiteRecord& s) {
  bool used = s.type != NO_INDEX;
  if (used && (s.type < SITE_TYPE_FIRST || s.type > SITE_TYPE_LAST || !IsCell(s.x, s.y))) return false;
  if (!IsNationOrNobody(s.owner) || !IsNationOrNobody(s.capturingNation) || s.capacity > SITE_STOCK_COUNT) return false;
  for (int i = 0; i < SITE_STOCK_COUNT; ++i) {
    if (!IsPartyRef(s.stock[i])) return false;
  }
  return true;
}

bool NationIsValid(const NationRecord& n) {
  constexpr u16 LAST_CONTROLLER = NATION_CTRL_NETWORK + 4;  // five session slots
  constexpr u16 FALLEN = 128, LAST_COUNTRY = 28;
  bool fallenOk = n.fallen == 0 || (n.fallen >= FALLEN && n.fallen <= FALLEN + NATION_COUNT);
  return n.controller <= LAST_CONTROLLER && n.index < NATION_COUNT && n.partySlots <= PARTIES_PER_NATION &&
         n.country <= LAST_COUNTRY && fallenOk && IsCellOrNoCell(n.capitalX, n.capitalY);
}

bool CellIsValid(const MapCell& c) {
  return c.terrain < TERRAIN_COUNT && IsNationOrNobody(c.owner) && IsPartyRef(c.party) && IsSiteRef(c.site);
}

bool PlaceNameIsValid(const PlaceNameRecord& p) { return IsCellOrNoCell(p.x, p.y); }

// A free slot (no unit type) is empty: off the map, carrying nobody, with no status.
bool FreePartySlotIsEmpty(const PartyRecord& p) {
  if (p.weapon != NO_INDEX) return true;
  if (p.x != NO_INDEX || p.y != NO_INDEX || p.strength != 0 || p.status != 0 || p.cargoCount != 0) return false;
  for (int i = 0; i < CARGO_COUNT; ++i) {
    if (p.cargo[i] != NO_INDEX) return false;
  }
  return true;
}

bool PartyIsValid(const PartyRecord& p) {
  if (!FreePartySlotIsEmpty(p)) return false;
  if (!IsWeaponRef(p.weapon) || p.mode >= ARMAMENT_MODE_COUNT || p.cargoCount > CARGO_COUNT) return false;
  if (!IsCellOrNone(p.x, p.y) || !IsCellOrNone(p.targetX, p.targetY) || !IsPartyRef(p.carrier)) return false;
  for (int i = 0; i < CARGO_COUNT; ++i) {
    if (!IsPartyRef(p.cargo[i])) return false;
  }
  // A party fielded by a site names its site; a guided missile in flight its target party.
  if ((p.status & PARTYST_FIELDED) && !IsSiteRef(p.victoryMark)) return false;
  if ((p.flags & PARTYFL_AUTO) && !IsPartyRef(p.transportMark)) return false;
  return true;
}

template <class Record>
bool AllValid(const u8* data, int count, bool (*valid)(const Record&)) {
  const Record* records = At<Record>(data, 0);
  for (int i = 0; i < count; ++i) {
    if (!valid(records[i])) return false;
  }
  return true;
}

// ---- Section copies ----

struct Section {
  unsigned bit;
  std::size_t at;
  std::size_t size;
  u8* (*table)();
};

template <class T>
u8* Bytes(T* table) {
  return reinterpret_cast<u8*>(table);
}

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

const char* GetFileMagic(int index) { return index >= 0 && index < FILEMAGIC_COUNT ? kMagics[index] : nullptr; }

FileHeader MakeFileHeader(int magicIndex, u8 kind, u8 flag) {
  FileHeader h{};
  if (const char* magic = GetFileMagic(magicIndex)) std::memcpy(h.magic, magic, sizeof h.magic);
  h.kind = kind;
  h.flag = flag;
  return h;
}

int ValidateSection(unsigned section, const u8* data) {
  if (!data) return 0;
  switch (section) {
    case SECTION_STATE: return StateIsValid(*At<GameStateRecord>(data, 0));
    case SECTION_SITES: return AllValid<SiteRecord>(data, SITE_COUNT, SiteIsValid);
    case SECTION_NATIONS: return AllValid<NationRecord>(data, NATION_COUNT, NationIsValid);
    case SECTION_CELLS: return AllValid<MapCell>(data, MAP_CELLS, CellIsValid);
    case SECTION_PLACE_NAMES: return AllValid<PlaceNameRecord>(data, PLACE_NAME_COUNT, PlaceNameIsValid);
    case SECTION_PARTIES: return AllValid<PartyRecord>(data, PARTY_COUNT, PartyIsValid);
    default: return 1;
  }
}

int ValidateImageSections(const u8* image, unsigned sections) {
  if (!image) return 0;
  for (const Section& s : kSections) {
    if ((sections & s.bit) && !ValidateSection(s.bit, image + s.at)) return 0;
  }
  return 1;
}

int LoadMapBytes(std::span<const u8> bytes, u8* image) {
  if (bytes.size() < MAP_FILE_SIZE || !TablesExist() || !ValidateImageSections(bytes.data(), SECTION_MAP_ALL)) return 0;
  if (image) {
    if (image != bytes.data()) std::memmove(image, bytes.data(), MAP_FILE_SIZE);
    PrepareForNetworkGame(image);
  }
  std::memcpy(g_image, image ? image : bytes.data(), MAP_FILE_SIZE);
  CopyImageToTables(g_image, SECTION_MAP_ALL);
  return 1;
}

int LoadMapFile(const char* path, u8* image) {
  if (!path) return 0;
  std::vector<u8> local;
  if (!image) local.resize(MAP_FILE_SIZE);
  u8* buffer = image ? image : local.data();
  std::size_t got;
  if (!ReadFileInto(path, buffer, MAP_FILE_SIZE, &got)) return 0;
  return LoadMapBytes({buffer, got}, image);
}

int ApplyMapImage(const u8* image) {
  if (!image || !TablesExist() || !ValidateImageSections(image, SECTION_MAP_ALL)) return 0;
  std::memcpy(g_image, image, MAP_FILE_SIZE);
  CopyImageToTables(g_image, SECTION_STATE | SECTION_SITES | SECTION_NATIONS | SECTION_CELLS | SECTION_HEX_FLAGS |
                                 SECTION_PLACE_NAMES);
  return 1;
}

int SaveMapFile(const char* path) {
  if (!path || !TablesExist()) return 0;
  CopyTablesToImage(g_image, SECTION_STATE | SECTION_SITES | SECTION_NATIONS | SECTION_CELLS | SECTION_HEX_FLAGS |
                                 SECTION_PLACE_NAMES);
  // The image may be a saved game's: the file gets the header of a map as the map writers make it.
  FileHeader header = MakeFileHeader(FILEMAGIC_MAP, FILEKIND_MAP, 0);
  header.version = MAP_BLOCK_VERSION;
  const std::span<const u8> parts[] = {{reinterpret_cast<const u8*>(&header), sizeof header},
                                       {g_image + sizeof header, MAP_FILE_SIZE - sizeof header}};
  return SaveFileReplacing(path, parts);
}

int LoadGameBytes(std::span<const u8> bytes, u8* image) {
  // A map image opened as a saved game is a game without statistics yet.
  bool isMap = bytes.size() == MAP_FILE_SIZE;
  if ((bytes.size() < GAME_FILE_SIZE && !isMap) || !TablesExist() ||
      !ValidateImageSections(bytes.data(), SECTION_MAP_ALL)) {
    return 0;
  }
  std::size_t size = isMap ? MAP_FILE_SIZE : GAME_FILE_SIZE;
  if (image) {
    if (image != bytes.data()) std::memmove(image, bytes.data(), size);
    if (isMap) std::memset(image + IMAGE_WAR_STATS_AT, 0, WAR_STATS_TABLE_SIZE);
  }
  std::memcpy(g_image, bytes.data(), size);
  if (isMap) std::memset(g_image + IMAGE_WAR_STATS_AT, 0, WAR_STATS_TABLE_SIZE);
  CopyImageToTables(g_image, SECTION_MAP_ALL | SECTION_WAR_STATS);
  return 1;
}

int LoadGameFile(const char* path, u8* image) {
  if (!path) return 0;
  std::vector<u8> local;
  if (!image) local.resize(GAME_FILE_SIZE);
  u8* buffer = image ? image : local.data();
  std::size_t got;
  if (!ReadFileInto(path, buffer, GAME_FILE_SIZE, &got)) return 0;
  return LoadGameBytes({buffer, got}, image);
}

int ApplyGameImage(const u8* image) {
  if (!image || !TablesExist() || !ValidateImageSections(image, SECTION_MAP_ALL)) return 0;
  std::memcpy(g_image, image, GAME_FILE_SIZE);
  CopyImageToTables(g_image, (SECTION_MAP_ALL | SECTION_WAR_STATS) & ~SECTION_TEXT);
  return 1;
}

int SaveGameImage(const char* path) {
  if (!path || !TablesExist()) return 0;
  FileHeader* header = reinterpret_cast<FileHeader*>(g_image);
  header->kind = FILEKIND_GAME;
  header->flag = 1;
  CopyTablesToImage(g_image, SECTION_MAP_ALL | SECTION_WAR_STATS);
  FileObject file;
  if (!file.OpenFileWithMode(path, FILEMODE_WRITE | FILEMODE_BINARY, nullptr)) return 0;
  return WriteFileBytes(file, g_image, GAME_FILE_SIZE);
}

int WriteHeadder(const char* path, int magicIndex, int kind) {
  if (!path || !GetFileMagic(magicIndex)) return 0;
  FileHeader header = MakeFileHeader(magicIndex, static_cast<u8>(kind), 1);
  FileObject file;
  if (!file.OpenFileWithMode(path, FILEMODE_WRITE | FILEMODE_BINARY, nullptr) ||
      !WriteFileBytes(file, &header, sizeof header)) {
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
      return file.OpenFileWithMode(path, FILEMODE_WRITE | FILEMODE_CREATE | FILEMODE_NO_TRUNCATE | FILEMODE_BINARY,
                                   nullptr);
    }
    case GAMEFILE_LOAD: return LoadGameFile(path, nullptr);
    case GAMEFILE_SAVE: return SaveGameImage(path);
    default: return 0;
  }
}

int CampaignFileOp(FileObject& file, const char* path, u8* buffer, int operation) {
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
    case CAMPAIGN_CLOSE: file.CloseFileIfOpen(); return 1;
    default: return 0;
  }
}

namespace {

// The body of a saved game, then its header, in the temporary file of a save; 0 on failure, with
// the temporary file deleted.
int WriteGameTemp(const std::string& temp, int kind) {
  DeleteFile(temp.c_str());
  if (GameFileOp(temp.c_str(), GAMEFILE_CREATE) && GameFileOp(temp.c_str(), GAMEFILE_SAVE) &&
      WriteHeadder(temp.c_str(), FILEMAGIC_GAME, kind)) {
    return 1;
  }
  DeleteFile(temp.c_str());
  return 0;
}

}  // namespace

int SavePlainGame(const char* path) {
  if (!path) return 0;
  SetWaitCursor(1);
  std::string temp = SaveTempPath(path);
  int ok = WriteGameTemp(temp, FILEKIND_GAME) && CommitSavedFile(temp, path);
  if (!ok) ShowMessage(" ", MSG_CANNOT_WRITE);
  SetWaitCursor(0);
  return ok;
}

int SaveCampaignGame(const char* path) {
  if (!path) return 0;
  SetWaitCursor(1);
  std::string rnc = std::string(path) + ".rnc", rnf = std::string(path) + ".rnf";
  std::string rncTemp = SaveTempPath(rnc.c_str()), rnfTemp = SaveTempPath(rnf.c_str());
  // The campaign record is never read; its file carries zeros behind the header.
  u8 buffer[CAMPAIGN_FILE_SIZE] = {};
  FileObject file;
  // The question is asked for the real file; the temporary file it is written to is new.
  bool ok = !FileExists(rnc.c_str()) || AskOverwrite();
  if (ok) {
    DeleteFile(rncTemp.c_str());
    ok = CampaignFileOp(file, rncTemp.c_str(), buffer, CAMPAIGN_CREATE) &&
         CampaignFileOp(file, rncTemp.c_str(), buffer, CAMPAIGN_WRITE);
    CampaignFileOp(file, rncTemp.c_str(), buffer, CAMPAIGN_CLOSE);
    ok = ok && WriteHeadder(rncTemp.c_str(), FILEMAGIC_CAMPAIGN, FILEKIND_CAMPAIGN) &&
         WriteGameTemp(rnfTemp, FILEKIND_CAMPAIGN);
  }
  // Both halves are written before either replaces its old file.
  ok = ok && CommitSavedFile(rncTemp, rnc.c_str()) && CommitSavedFile(rnfTemp, rnf.c_str());
  if (!ok) {
    DeleteFile(rncTemp.c_str());
    DeleteFile(rnfTemp.c_str());
  }
  SetWaitCursor(0);
  return ok;
}

int SaveGame(const char* path, u16 gameMode) {
  return gameMode == GAMEMODE_CAMPAIGN ? SaveCampaignGame(path) : SavePlainGame(path);
}

const u8* GetProductionList() { return g_image + IMAGE_PRODUCTION_AT; }
