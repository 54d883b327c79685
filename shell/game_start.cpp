/*
 * Turns a chosen or given file into a running, visible game. NewOrOpenGameCommand offers the
 * running game for saving, then StartGame repeats ChooseAndLoadGame and the briefing until one is
 * accepted; after that the map is rendered and ShowStartedGame sets the flags and opens the
 * windows. The network start has no file choice or briefing and joins the path at ShowStartedGame.
 * g_files and g_scenario remember which file and scenario the game tables came from. The game kind
 * must be set after StartGame, since the CloseGame inside it clears the kind.
 */
#include "shell/game_start.h"

#include <cstring>

#include "graphics/map_labels.h"
#include "graphics/map_render.h"
#include "graphics/view_geometry.h"
#include "model/capture.h"
#include "model/game_start.h"
#include "model/host.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "model/turn_start.h"
#include "model/war_stats.h"
#include "shell/file_dialogs.h"
#include "shell/main_frame.h"
#include "shell/pending/info_windows.h"
#include "shell/pending/map_windows.h"
#include "net/net_standins.h"
#include "shell/save_game.h"
#include "shell/scenario_picker.h"
#include "shell/settings.h"
#include "shell/ui_messages.h"
#include "shell/window_table.h"
#include "support/program_folder.h"

namespace {

constexpr int BRIEFING_NEW = 0, BRIEFING_SAVED = 1;
constexpr int BRIEFING_ACCEPTED = 1;

// One struct, so that a failed choice can put the load path, the current file and its parts back
// with a single assignment.
struct GameFiles {
  char load[GAME_PATH_SIZE] = {};
  char current[GAME_PATH_SIZE] = {};
  char folder[SPLIT_DRIVE + SPLIT_FOLDER] = {};
  char name[SPLIT_NAME + SPLIT_EXTENSION] = {};
};

GameFiles g_files;
int g_mode = 0;
int g_startMode = 0;
int g_scenario = SCENARIO_COUNT;

// The length must stay below GAME_PATH_SIZE to leave room for the ending zero: 259 characters fit,
// 260 do not. Null is refused too.
bool Fits(const char* path) { return path && std::strlen(path) < GAME_PATH_SIZE; }

// The tool windows the last game left open: the tool window, the weapon and terrain lists when
// stored open, then the HQ map, the selected party and terrain, the party table, the nation and
// the status windows when stored open.
void OpenStoredToolWindows() {
  OpenToolWindow(WIN_TOOL);
  for (int index : {WIN_WEAPON, WIN_TERRAIN, WIN_HQ, WIN_PARTY_INFO, WIN_TERRAIN_INFO, WIN_PARTY_TABLE, WIN_NATION,
                    WIN_PROGRESS}) {
    if (GetToolWindowState(index) != PLACE_CLOSED) OpenToolWindow(index);
  }
}

void ScrollToCapital() {
  u16 x = 0, y = 0;
  FindCapital(GetGameState()->nation, x, y);
  // Coordinates outside the map leave the view's scroll position as it is.
  if (x < MAP_SIZE && y < MAP_SIZE) GetGameHost().ScrollCellIntoView(x, y);
}

// What both starts share once the tables hold the first state: the view's geometry, title and
// labels, the frame's flags, and the map view with the tool windows.
void ShowStartedGame(bool overrides) {
  SetViewGeometry(MAP_SIZE, 32);
  UpdateViewTitle(0);
  ClearMapLabels();
  // StartGame or ResetSessionFlags has cleared both flags by now, so they are set here, before the
  // first turn starts and the view opens.
  SetGameOpen(GAME_OPEN_WORD);
  SetSessionReady(1);
  PlacePartiesOnCells();
  StartFirstTurn();
  if (overrides) ApplyNationOverrides();
  UpdateViewTitle(0);
  OpenToolWindow(WIN_VIEW);
  OpenStoredToolWindows();
  ScrollToCapital();
}

}  // namespace

int NewOrOpenGameCommand(HWND frame, int id, LPARAM lParam) {
  const char* path = reinterpret_cast<const char*>(lParam);
  if (IsGameOpen() && !SaveGameCommand(frame, 2007)) return 0;
  if (!StartGame(frame, id, path)) return 0;
  // The kind has to be known before ShowStartedGame, because the view title names a new game
  // differently from one with a file.
  SetGameKind(id == GAMEMODE_NEW ? GAME_KIND_NEW : GAME_KIND_FILE);
  StartOfflineGame();
  SetOfflineGame(1);
  LoadMapAndRender(frame, GetLoadPath(), 0);
  ShowStartedGame(true);
  const GameStateRecord& g = *GetGameState();
  // A saved game can resume in the middle of a turn that no local human plays; the tool windows
  // just opened are then hidden again.
  if (id == GAMEMODE_SAVED && g.phase != PHASE_TURNSTART && !IsLocalHumanNation(g.nation)) {
    GetGameHost().ShowToolWindows(0);
  }
  GetGameHost().RequestPhaseAdvance();
  return 1;
}

int StartGame(HWND frame, int mode, const char* path) {
  for (;;) {
    if (!ChooseAndLoadGame(frame, mode, path)) return 0;
    // Called only once the load has succeeded, so a cancelled choice or a failed load does not
    // close the game on screen.
    CloseGame();
    if (OpenBriefingDialog(frame, mode == GAMEMODE_SAVED ? BRIEFING_SAVED : BRIEFING_NEW) == BRIEFING_ACCEPTED) break;
    if (path && *path) return 0;  // a given file is not offered again
  }
  ForEachNationHook();
  // From here the mode reads GAMEMODE_SAVED even for a game begun as new.
  SetGameMode(GAMEMODE_SAVED);
  return 1;
}

int ChooseAndLoadGame(HWND frame, int mode, const char* path) {
  if (mode != GAMEMODE_NEW && mode != GAMEMODE_SAVED) return 0;
  g_mode = mode;
  // A load that fails leaves the running game as it was, with its own file names.
  const GameFiles kept = g_files;
  const int keptScenario = g_scenario;
  if (path && *path) {
    if (!SetCurrentFile(path) || !SetLoadPath(path)) {
      g_files = kept;
      return 0;
    }
  } else {
    const int chosen = mode == GAMEMODE_SAVED ? OpenGameDialog(frame) : OpenScenarioPicker(frame);
    // The dialog or the picker leaves its choice in the current file, which becomes the load path.
    // If either step fails, the names and the scenario both go back.
    if (!chosen || !SetLoadPath(GetCurrentFile())) {
      g_files = kept;
      g_scenario = keptScenario;
      return 0;
    }
  }
  const int loaded = mode == GAMEMODE_SAVED ? ResumeSavedGame(GetLoadPath())
                                            : StartScenarioGame(GetLoadPath(), static_cast<u16>(g_scenario));
  if (!loaded) {
    g_files = kept;
    g_scenario = keptScenario;
    return 0;
  }
  // A saved game carries its own scenario number, while a new one keeps the row already in
  // g_scenario.
  if (mode == GAMEMODE_SAVED) g_scenario = GetGameState()->scenarioNumber;
  g_startMode = mode;
  return 1;
}

// Expects the map to be in the tables already; it resets sites, parties and statistics and shows
// the game without the nation overrides.
int StartNetworkScenarioGame(HWND) {
  ResetSessionFlags();
  SetGameKind(GAME_KIND_NEW);
  ClearWarStats();
  EmptyAllPartiesAndPlaces();
  InitSitesFromTypeTable();
  PrepareSitesForPlay();
  ForEachNationHook();
  ShowStartedGame(false);
  GameStateRecord& g = *GetGameState();
  // Only the host, or an off-line game, announces the phase and drives the loop. A client marks
  // its phase as not started and requests no advance.
  if (IsOfflineOrHost()) {
    GetGameHost().SendPhaseChange(g.nation, g.phase, g.turn);
    GetGameHost().RequestPhaseAdvance();
  } else {
    g.phase = PHASE_NOT_STARTED;
  }
  return 1;
}

int GetGameMode() { return g_mode; }
void SetGameMode(int mode) { g_mode = mode; }
int GetScenarioValue() { return g_scenario; }
void SetScenarioValue(int row) { g_scenario = row; }

const char* GetLoadPath() { return g_files.load; }

int SetLoadPath(const char* path) {
  if (!Fits(path)) {
    ShowMessageBox(path ? path : "", MSG_BAD_FILE_NAME);
    return 0;
  }
  // path must not point into this buffer, because the buffer is cleared before path is read.
  std::memset(g_files.load, 0, sizeof g_files.load);
  std::memcpy(g_files.load, path, std::strlen(path) + 1);
  return 1;
}

const char* GetCurrentFile() { return g_files.current; }

int SetCurrentFile(const char* path) {
  if (!Fits(path)) {
    ShowMessageBox(path ? path : "", MSG_BAD_FILE_NAME);
    return 0;
  }
  std::memcpy(g_files.current, path, std::strlen(path) + 1);
  char drive[SPLIT_DRIVE], folder[SPLIT_FOLDER], name[SPLIT_NAME], extension[SPLIT_EXTENSION];
  // The parts are cut from the same path as the whole name, so the three fields agree after each
  // successful call.
  SplitPath(path, drive, folder, name, extension);
  JoinPath(g_files.folder, sizeof g_files.folder, drive, folder);
  JoinPath(g_files.name, sizeof g_files.name, name, extension);
  return 1;
}

const char* CurrentFileNamePart() { return g_files.name; }
const char* CurrentFileFolderPart() { return g_files.folder; }

void ClearGameFiles() { g_files = GameFiles{}; }

int MapCodeToIndex(int code) {
  switch (code) {
    case 1: return 1;
    case 4: return 4;
    case 5: return 2;
    case 6: return 3;
    default: return 0;
  }
}
