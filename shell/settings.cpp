/*
 * Moves the program's settings between an ini file, one shared record and the live option
 * switches, with the registry as a second source for the data drive. Loading settles the drive
 * first, because most default folders are built on it, and then fills folders, sizes, placements
 * and switches, putting defaults where a value is missing or out of range. The switches exist
 * twice: loading copies them from the record to the live array, and saving fetches them back
 * before writing. Paths are joined without a separator, so a folder must bring its own trailing
 * backslash.
 */
#include "shell/settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "model/host.h"
#include "model/nations.h"
#include "model/tables.h"
#include "support/install_key.h"
#include "support/program_folder.h"
#include "win/kernel.h"
#include "win/registry.h"
#include "win/user.h"

namespace {

// The keys of the file, in their order.
enum : int {
  // These values index kKeys, and ranges are walked as a first key plus an offset, so a key
  // inserted here must enter kKeys at the same place and moves the ranges after it.
  KEY_VERSION = 0,
  KEY_DRIVE = 1,
  KEY_FIRST_FOLDER = 2,   // 2..8
  KEY_FRAME_SIZE = 9,
  KEY_VIEW_SIZE = 10,
  KEY_PARTY_TABLE_SIZE = 11,
  KEY_FIRST_PLACEMENT = 12,  // 12..24: WIN_ 0..12
  KEY_FIRST_SWITCH = 25,     // 25..46
  KEY_DEBUG = 47,
  KEY_VELTRIN = 48,
  KEY_FIRST_NATION = 49,     // 49..56: nations 1..8
  KEY_CIVIL = 57,
  KEY_SCOUT = 58,
  KEY_COUNT = 59,
};
// A name too few would leave a null pointer at the end, and the profile functions take a null key
// as a request for all key names when reading and for deleting the section when writing.
constexpr const char* kKeys[KEY_COUNT] = {
    "Version", "CDROMDrive", "RnPath", "WeaponPath", "MusicPath", "MapImagePath", "MapFilePath", "GameFilePath",
    "ChimePath", "RnWinSize", "ViewWinSize", "PartyTblSize", "HqPoint", "PartyTblPoint", "ProgressPoint",
    "ToolPoint", "CommandPoint", "ViewPoint", "PartyInfoPoint", "TerrainInfoPoint", "NationPoint", "WeaponPoint",
    "TerrainPoint", "ChatPoint", "MainPoint", "RealFightSw", "RealFightStatus", "OthercountriesRealFightSw",
    "CntSw", "BombSw", "PartySw", "BuildSw", "WinSw", "FontStatus", "WindowSw", "WindowStatus", "PosStatus",
    "MusicSw", "SoundEffectSw", "ChimeSw", "ChimeCnt", "ChimeSelect", "ScrollWidth", "ToolStatus",
    "CommandStatus", "AlameCount", "HexFrame", "DebugFlag", "Veltrin", "Blue", "Red", "Green", "Yellow",
    "Magenta", "Cyan", "Orange", "Pink", "Civil", "ScoutFlag"};

// The folders of keys 2..8.
constexpr int kFolderOfKey[] = {FOLDER_RUN, FOLDER_WEAPON, FOLDER_MUSIC, FOLDER_MAP_IMAGE,
                                FOLDER_MAP_FILE, FOLDER_GAME_FILE, FOLDER_CHIME};

struct SwitchDefault {
  u8 value;
  u8 largest;  // a value read above it takes the default
};
// Indexed by option number, which is also the key's distance from KEY_FIRST_SWITCH. Entry 11
// belongs to key 36, PosStatus: 0 to 3 are accepted, and 4 becomes 3.
constexpr SwitchDefault kSwitches[OPTION_SWITCH_COUNT] = {
    {1, 1}, {0, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 1}, {1, 1}, {0, 2},
    {3, 3}, {1, 1}, {1, 1}, {1, 1}, {1, 10}, {0, 4}, {8, 255}, {0, 255}, {0, 255}, {1, 255}, {0, 1}};
// ChimeCnt counts at least one chime.
constexpr u8 kSmallestChimeCount = 1;

// The number lists of sizes and placements are read into a buffer of this size.
constexpr DWORD kNumberListSize = 31;
// A value longer than any field is read whole, so that it can be refused rather than cut.
constexpr DWORD kLongValueSize = 1024;

// The full path matters: given a bare file name, the profile functions look in the Windows folder.
std::string SettingsFile() { return std::string(GetProgramFolder()) + kSettingsFileName; }

// The value of a key into text; false when the key is missing.
bool ReadValue(const std::string& file, int key, std::string& text) {
  // Used as the default text, this tells a missing key from one that is present but empty; the
  // latter returns true with empty text.
  static const char kMissing[] = "\x01";
  char buffer[kLongValueSize];
  GetPrivateProfileString(kSettingsSection, kKeys[key], kMissing, buffer, sizeof buffer, file.c_str());
  if (std::strcmp(buffer, kMissing) == 0) return false;
  text = buffer;
  return true;
}

// The decimal integers of a comma list, as many as fit in count; the rest keep their values.
void ReadNumbers(const char* list, i32* numbers, int count) {
  // "640" sets the first number and leaves the second alone, while "640," sets the second to 0,
  // because strtol finds no digits after the comma.
  const char* p = list;
  for (int i = 0; i < count && p; ++i) {
    numbers[i] = static_cast<i32>(std::strtol(p, nullptr, 10));
    p = std::strchr(p, ',');
    if (p) ++p;
  }
}

void ReadNumberList(const std::string& file, int key, i32* numbers, int count) {
  // Holds 30 characters and the zero, so a longer list is cut. A missing or empty value returns 0
  // characters and leaves the caller's defaults in place.
  char buffer[kNumberListSize];
  if (GetPrivateProfileString(kSettingsSection, kKeys[key], "", buffer, sizeof buffer, file.c_str()) == 0) return;
  ReadNumbers(buffer, numbers, count);
}

// A path value of the file: the default when the key is missing, or when the value does not fit
// its field (refused with the message for a bad file name, captioned with the key). 0 when the
// default itself does not fit.
int ReadFolder(const std::string& file, int key, const std::string& fallback, char* field) {
  // A key that is present but empty passes the size test and gives an empty folder, not the
  // default.
  std::string value;
  if (ReadValue(file, key, value) && value.size() < SETTINGS_PATH_SIZE) {
    std::memcpy(field, value.c_str(), value.size() + 1);
    return 1;
  }
  // Text is left here only when the value was too long; a missing key falls back without a
  // message.
  if (!value.empty()) ShowMessage(kKeys[key], MSG_BAD_FILE_NAME);
  return JoinPath(field, SETTINGS_PATH_SIZE, fallback.c_str(), "");
}

void Write(const std::string& file, int key, const char* value) {
  WritePrivateProfileString(kSettingsSection, kKeys[key], value, file.c_str());
}

// The comma goes before each number except the first, giving "640,480", the form ReadNumbers takes
// apart.
void WriteNumbers(const std::string& file, int key, std::initializer_list<long> numbers) {
  std::string text;
  for (long n : numbers) text += (text.empty() ? "" : ",") + std::to_string(n);
  Write(file, key, text.c_str());
}

// The strict comparison leaves room for the terminating zero.
bool FitsOnFolder(const char* drive, const char* sub) { return std::strlen(drive) + std::strlen(sub) < SETTINGS_PATH_SIZE; }

}  // namespace

// Both parts must be valid strings and must not overlap out, since their lengths are taken first
// and out is filled from the front. A result of exactly size - 1 characters still fits.
int JoinPath(char* out, std::size_t size, const char* a, const char* b) {
  const std::size_t na = std::strlen(a), nb = std::strlen(b);
  if (!out || size == 0) return 0;
  if (na + nb + 1 > size) {
    out[0] = 0;
    return 0;
  }
  std::memcpy(out, a, na);
  std::memcpy(out + na, b, nb + 1);
  return 1;
}

// With a frame of 4, a caption of 19 and a screen of 800 x 600, top is 62. The tool window goes to
// (644, 62), the terrain information to y 261 and the party information to y 368, one below the
// other. The HQ window opens because 62 + 19 + 4 + 224 = 309 is within the height.
WindowPlacement DefaultPlacement(int index) {
  const int frame = GetSystemMetrics(SM_CYFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  const int top = frame + 2 * caption + 20;
  switch (index) {
    case WIN_HQ: return {0, top, top + caption + frame + 224 <= height ? PLACE_OPEN : PLACE_CLOSED};
    case WIN_TOOL: return {width - (frame + 152), top, PLACE_OPEN};
    case WIN_VIEW: return {0, 0, PLACE_MAXIMISED};
    case WIN_PARTY_INFO:
      return {width - (frame + 208), top + (caption + frame + 176) + (caption + frame + 84), PLACE_OPEN};
    case WIN_TERRAIN_INFO: return {width - (frame + 160), top + (caption + frame + 176), PLACE_OPEN};
    case WIN_MAIN: return {0, 0, PLACE_MAXIMISED};
    default: return {PLACE_NO_POSITION, PLACE_NO_POSITION, PLACE_CLOSED};
  }
}

int GetInstallPath(char* out) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kInstallKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  // Passed in as the room in out; a value that needs more makes the query fail, and out is then
  // emptied.
  DWORD size = INSTALL_PATH_SIZE;
  DWORD type = 0;
  const LONG result = RegQueryValueEx(key, kInstallValueName, nullptr, &type, reinterpret_cast<BYTE*>(out), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) {
    out[0] = 0;
    return 0;
  }
  // A registry string can be stored without its zero, so one that fills the buffer gets its last
  // byte overwritten.
  out[INSTALL_PATH_SIZE - 1] = 0;
  return 1;
}

int LoadSettings() {
  SettingsRecord& s = *GetSettings();
  const std::string file = SettingsFile();
  // Whatever the file says, the version is this program's.
  std::memset(s.version, 0, sizeof s.version);
  std::memcpy(s.version, kSettingsVersion, sizeof kSettingsVersion);

  // The data drive: the file's, else the registry's install folder and a backslash.
  std::string drive;
  const bool inFile = ReadValue(file, KEY_DRIVE, drive) && !drive.empty();
  // "chime\" is the longest name appended to the drive below, so a drive that has room for it also
  // has room for run, unit and map.
  const bool fromRegistry = !inFile || !FitsOnFolder(drive.c_str(), "chime\\");
  if (inFile && fromRegistry) ShowMessage(kKeys[KEY_DRIVE], MSG_BAD_FILE_NAME);
  if (fromRegistry) {
    char install[INSTALL_PATH_SIZE];
    if (!GetInstallPath(install)) return 0;
    drive = std::string(install) + "\\";
    if (!FitsOnFolder(drive.c_str(), "chime\\")) {
      ShowMessage(kInstallValueName, MSG_BAD_FILE_NAME);
      return 0;
    }
  }
  // The checks above guarantee that the drive and its zero are shorter than SETTINGS_PATH_SIZE.
  std::memcpy(s.dataDrive, drive.c_str(), drive.size() + 1);

  // The folders below the drive; from the registry these take their defaults unread.
  const std::string program = GetProgramFolder();
  // In key order, parallel to kFolderOfKey. The music and save folders hang on the program folder,
  // not on the drive.
  const std::string defaults[] = {drive + "run\\", drive + "unit\\", program, drive + "map\\",
                                  drive + "map\\", program + "save\\", drive + "chime\\"};
  for (int k = 0; k < 7; ++k) {
    const int key = KEY_FIRST_FOLDER + k;
    char* field = s.folders[kFolderOfKey[k]];
    // Key 4, MusicPath, is read from the file even when the drive came from the registry.
    const bool read = key == KEY_FIRST_FOLDER + 2 || !fromRegistry;
    const int ok = read ? ReadFolder(file, key, defaults[k], field)
                        : JoinPath(field, SETTINGS_PATH_SIZE, defaults[k].c_str(), "");
    // Leaving here keeps what was filled so far; sizes, placements and switches have not been
    // touched yet.
    if (!ok) {
      ShowMessage(kKeys[key], MSG_BAD_FILE_NAME);
      return 0;
    }
  }

  // Sizes and placements; numbers the file leaves out keep their defaults.
  const i32 screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  WindowSize* sizes[] = {&s.frameSize, &s.viewSize, &s.partyTableSize};
  for (int k = 0; k < 3; ++k) {
    // The frame and the party table leave their size to Windows by default; the view, k = 1, takes
    // the whole screen.
    i32 numbers[2] = {CW_USEDEFAULT, CW_USEDEFAULT};
    if (k == 1) numbers[0] = screenWidth, numbers[1] = screenHeight;
    ReadNumberList(file, KEY_FRAME_SIZE + k, numbers, 2);
    sizes[k]->width = numbers[0];
    sizes[k]->height = numbers[1];
  }
  for (int w = 0; w < WIN_COUNT; ++w) {
    const WindowPlacement fallback = DefaultPlacement(w);
    i32 numbers[3] = {fallback.x, fallback.y, fallback.show};
    ReadNumberList(file, KEY_FIRST_PLACEMENT + w, numbers, 3);
    // Only the show value is replaced; the position read from the file stays.
    if (numbers[2] < PLACE_CLOSED || numbers[2] > PLACE_MAXIMISED) numbers[2] = fallback.show;
    s.placements[w] = {numbers[0], numbers[1], numbers[2]};
  }

  // The switches: an out-of-range value takes its default, and the music stays off.
  for (int i = 0; i < OPTION_SWITCH_COUNT; ++i) {
    // The test runs on the full UINT before the cast, so 300 for a limit of 255 is refused instead
    // of wrapping to 44. A chime count of 0 becomes 1.
    const UINT v = GetPrivateProfileInt(kSettingsSection, kKeys[KEY_FIRST_SWITCH + i], kSwitches[i].value, file.c_str());
    const bool bad = v > kSwitches[i].largest || (i == OPT_CHIME_COUNT && v < kSmallestChimeCount);
    s.switches[i] = bad ? kSwitches[i].value : static_cast<u8>(v);
  }
  // Cleared before the copy, so that the record and the live switches agree.
  s.switches[OPT_MUSIC] = 0;
  std::memcpy(GetOptionSwitches(), s.switches, OPTION_SWITCH_COUNT);

  s.debugFlag = GetPrivateProfileInt(kSettingsSection, kKeys[KEY_DEBUG], 0, file.c_str());
  s.veltrin = GetPrivateProfileInt(kSettingsSection, kKeys[KEY_VELTRIN], 0, file.c_str());
  for (int n = 0; n < 8; ++n) {
    s.nationOverrides[n] = GetPrivateProfileInt(kSettingsSection, kKeys[KEY_FIRST_NATION + n], 0, file.c_str());
  }
  s.scoutFlag = GetPrivateProfileInt(kSettingsSection, kKeys[KEY_SCOUT], 0, file.c_str());
  return 1;
}

int SaveSettings() {
  SettingsRecord& s = *GetSettings();
  // The live array is the one the program changes, so the record's copy may be out of date by now.
  std::memcpy(s.switches, GetOptionSwitches(), OPTION_SWITCH_COUNT);
  const std::string file = SettingsFile();
  Write(file, KEY_VERSION, s.version);
  Write(file, KEY_DRIVE, s.dataDrive);
  for (int k = 0; k < 7; ++k) Write(file, KEY_FIRST_FOLDER + k, s.folders[kFolderOfKey[k]]);
  const WindowSize sizes[] = {s.frameSize, s.viewSize, s.partyTableSize};
  for (int k = 0; k < 3; ++k) WriteNumbers(file, KEY_FRAME_SIZE + k, {sizes[k].width, sizes[k].height});
  for (int w = 0; w < WIN_COUNT; ++w) {
    const WindowPlacement p = s.placements[w];
    WriteNumbers(file, KEY_FIRST_PLACEMENT + w, {p.x, p.y, p.show});
  }
  for (int i = 0; i < OPTION_SWITCH_COUNT; ++i) {
    // These three keys stay in the file as they are. For the music this means that the 0 forced at
    // loading does not replace the stored value.
    if (i == OPT_MUSIC || i == OPT_SCROLL_WIDTH || i == OPT_HEX_FRAME) continue;
    WriteNumbers(file, KEY_FIRST_SWITCH + i, {s.switches[i]});
  }
  return 1;
}

void GetDataFolder(int index, char* out) {
  if (!out) return;
  if (index < 0 || index >= FOLDER_COUNT) {
    out[0] = 0;
    return;
  }
  // Copies the whole field whatever the length of the path, so out must really have
  // SETTINGS_PATH_SIZE bytes.
  std::memcpy(out, GetSettings()->folders[index], SETTINGS_PATH_SIZE);
  out[SETTINGS_PATH_SIZE - 1] = 0;
}

int SetDataFolder(int index, const char* path) {
  if (index < 0 || index >= FOLDER_COUNT || !path) return 0;
  // Joining into a local copy keeps the old folder when the new path is too long, as JoinPath
  // empties its output on failure.
  char copy[SETTINGS_PATH_SIZE];
  if (!JoinPath(copy, sizeof copy, path, "")) {
    ShowMessage(path, MSG_BAD_FILE_NAME);
    return 0;
  }
  std::memcpy(GetSettings()->folders[index], copy, sizeof copy);
  return 1;
}

// Bad arguments give null without a message. On a failed join out is left empty, and file must not
// lie inside out.
char* MakeDataFolderPath(int index, char* out, std::size_t size, const char* file) {
  if (!out || !file || index < 0 || index >= FOLDER_COUNT) return nullptr;
  char folder[SETTINGS_PATH_SIZE];
  GetDataFolder(index, folder);
  if (!JoinPath(out, size, folder, file)) {
    ShowMessage(file, MSG_BAD_FILE_NAME);
    return nullptr;
  }
  return out;
}

void ApplyNationOverrides() {
  const SettingsRecord& s = *GetSettings();
  for (unsigned n = 1; n <= 8; ++n) {
    if (!IsNationInPlay(n)) continue;
    // 1 hands the nation to a human and 2 to the computer; another value, such as the 0 of a
    // missing key, leaves the game's own controller.
    const u32 o = s.nationOverrides[n - 1];
    if (o == 1) GetNationRecord(n)->controller = NATION_CTRL_HUMAN;
    if (o == 2) GetNationRecord(n)->controller = NATION_CTRL_COMPUTER;
  }
  if (s.scoutFlag == 1) GetGameState()->fog = 1;
  if (s.scoutFlag == 2) GetGameState()->fog = 0;
}

// The value is stored unchecked; when it comes back from the file, LoadSettings replaces one
// outside the PLACE_ range.
void SetToolWindowState(int index, int show) {
  if (index >= 0 && index < WIN_COUNT) GetSettings()->placements[index].show = show;
}

int GetToolWindowState(int index) {
  return index >= 0 && index < WIN_COUNT ? GetSettings()->placements[index].show : 0;
}
