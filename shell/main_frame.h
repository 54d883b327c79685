// The main frame: an MDI frame of class Tv2001MainWinClass with the menu bar 182, the MDI client
// and the frame font. Its creation and destruction are the window-side halves of start-up and
// shut-down; its procedure takes the program's own messages and every menu and accelerator
// command. It also keeps the state of the open game: open or not, set up or not, new or from a file.
#pragma once

#include <cstddef>

#include "win/gdi.h"
#include "win/user.h"

inline constexpr char kMainClassName[] = "Tv2001MainWinClass";
inline constexpr UINT MDI_FIRST_CHILD_ID = 2950;
inline constexpr int GAME_OPEN_WORD = 2;
inline constexpr std::size_t VIEW_TITLE_SIZE = 300;
inline constexpr char kHomePage[] = "https://tvwin-project.example.org/";

enum : int {
  GAME_KIND_NONE = 0,
  GAME_KIND_NEW = 1,   // from a scenario, no file name yet
  GAME_KIND_FILE = 2,
};

int RegisterMainClass(HINSTANCE instance);
// The frame, placed and shown as the settings say; null unless the frame and its MDI client exist.
HWND CreateMainWindow(HINSTANCE instance);
LRESULT MainFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The frame's commands: menu items and accelerators.
LRESULT OnFrameCommand(HWND frame, int id, LPARAM lParam);

HWND GetMainFrame();
HWND GetMdiClient();
HWND CreateMdiClient(HWND frame);
void GetFrameClientSize(SIZE* out);
int IsFrameIconic();
void RestoreFrame();
// The frame is not minimised and the active window is the frame or one of its own.
int IsOurWindowActive();
// The frame's font (16 pixels, Gothic) given to a window.
void SetFrameFont(HWND window);
HFONT GetFrameFont();

// The game-open word (0 none, 2 open); SetGameOpen returns the old word.
int SetGameOpen(int word);
int IsGameOpen();
void SetSessionReady(int ready);
int IsSessionReady();
void SetGameKind(int kind);
int GetGameKind();
int IsUntitledGame();
// The game-open word and the session-ready flag cleared.
void ResetSessionFlags();
// Closes the open game: the map view and its windows, the frame's game state, the off-line mode,
// the computer player's flags and the acting window.
void CloseGame();

// The game is decided. MarkGameOver sets the flag and repaints the map; RequestFrameGameOver (the
// host's RequestGameOver) also closes the game, off-line at once, in a network game once the peers
// repainted; CloseIfGameOver closes it when the flag is set (1) and does nothing otherwise (0).
void MarkGameOver();
void RequestFrameGameOver();
int CloseIfGameOver();
int IsGameOverMarked();

// The map view's caption: the scenario name, " - " and "新規ゲーム" (kind 1) or the current file's
// name; out holds size bytes.
char* BuildFrameTitle(int kind, char* out, std::size_t size, int withFile);
const char* GetViewTitle();
// Builds the view title for the game kind and gives it to the map view.
void UpdateViewTitle(int withFile);
void CheckHexFrameMenu(HWND frame);
void ToggleHexFrame(HWND frame);
void RunOpening(HWND frame);
// Asks the frame to quit without writing the settings (posted: it runs once the caller is done).
void RequestQuitNoSave();
void DeleteTempMapFile();
void DeleteTempMapImages();
void CloseHelp(HWND frame);
void OpenHelpContents(HWND frame);
void OpenHomePage(HWND frame);

// For a start that fails once the frame exists: the frame stops what it started (the battle display
// and the sound among it) and is destroyed without writing the settings.
void DestroyFrameWithoutSaving();
