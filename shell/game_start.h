// Starting a game from the File menu: a new game from the scenario picker (2001) or a saved game
// from the open dialog (2002), loaded by the rules' start, accepted in the briefing, then rendered,
// shown in the map view and handed to the phase loop. Also the network game's start (2033), the
// game mode, the scenario number and the current file.
#pragma once

#include <cstddef>

#include "model/records.h"
#include "win/user.h"

enum : int {
  GAMEMODE_CAMPAIGN_START = 2000,  // needs a given path; no command gives one
  GAMEMODE_NEW = 2001,
  GAMEMODE_SAVED = 2002,
};
inline constexpr std::size_t GAME_PATH_SIZE = 260;

// 1 when a game was started: a running game is offered for saving first (Cancel keeps it), then
// StartGame, the map images, the view title, the map view and the saved tool windows, and the
// phase loop. id 2001 new, 2002 saved; path a given file or 0.
int NewOrOpenGameCommand(HWND frame, int id, LPARAM path);
// Chooses and loads until the briefing is accepted; 1, or 0 when the person cancelled or the
// load failed (the running game, if any, then goes on as it was).
int StartGame(HWND frame, int mode, const char* path);
// The given path, or the picker (2001) or the open dialog (2002), then the load; 1 or 0.
int ChooseAndLoadGame(HWND frame, int mode, const char* path);
// The network game's start once its map is loaded (UM_START_NET_GAME). 1.
int StartNetworkScenarioGame(HWND frame);

int GetGameMode();
void SetGameMode(int mode);
// The picker's row of the game (SCENARIO_COUNT while the picker has no choice yet).
int GetScenarioValue();
void SetScenarioValue(int row);

// The file to load and save by (empty when there is none).
const char* GetLoadPath();
// Clears the load path and copies path into it; 0, with message 105, when it does not fit.
int SetLoadPath(const char* path);
// The file last chosen or loaded, kept whole and split into its parts.
const char* GetCurrentFile();
// 0, with message 105, when path does not fit.
int SetCurrentFile(const char* path);
// The current file's name with its extension, and its folder (with the separator).
const char* CurrentFileNamePart();
const char* CurrentFileFolderPart();
// Forgets the load path and the current file.
void ClearGameFiles();

// The map code of a scenario's nation table: 1 to 1, 4 to 4, 5 to 2, 6 to 3, others 0.
int MapCodeToIndex(int code);
