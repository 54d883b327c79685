// The game's file dialogs over the layer's open and save dialogs: the filter made from a
// description and a pattern, the flags of the game's dialogs, and what the chosen file becomes
// (the current file, the remembered map or game folder, or a temporary map file for any other
// extension).
#pragma once

#include <string>

#include "win/user.h"

// Modes: 0 open a map, 1 open a game, others save.
enum : int { FILEDIALOG_OPEN_MAP = 0, FILEDIALOG_OPEN_GAME = 1, FILEDIALOG_SAVE_GAME = 3 };

// 1 when a file was chosen (for an extension other than ".wfm" and ".wfg": the result of loading
// or saving it as a temporary map file); 0 when cancelled, refused or failed.
int RunFileDialog(HWND owner, const char* description, const char* pattern, const char* folder, int mode);
// "マップファイル" (*.wfg) in the game folder, to open (mode 1) and to save (mode 3).
int OpenGameDialog(HWND owner);
int SaveGameDialog(HWND owner);
// The filter of a description and a pattern: "description(pattern)", the pattern, and the ending
// zeros; without a pattern "(*.*)" and "*.*", without a description "すべてのファイル".
std::string MakeFileFilter(const char* description, const char* pattern);
// 1 while the last file taken was a temporary map file (another extension than ".wfm", ".wfg").
int IsTempMapChosen();
