// Saving the running game (Save 2003, Save As 2004) and the question before a running game is
// closed, replaced or the program ended (2007). The game file is written by the rules' save, which
// replaces the old file only once the new one is whole.
#pragma once

#include <cstddef>

#include "win/dialog.h"

inline constexpr std::size_t SAVE_PATH_SIZE = 772;
enum : int { CONFIRM_CANCEL = 0, CONFIRM_CLOSE = 1, CONFIRM_SAVE = 2 };

// 1 when the caller may go on (saved, nothing to save, or not saving chosen), 0 when the person
// cancelled or the save failed. An untitled game's Save runs Save As; after Save As the file is
// the one the game saves to.
int SaveGameCommand(HWND frame, int id);
// The close question: off-line on a person's turn "SaveConfDialogBox" (save, don't save, cancel);
// off-line on a computer's turn a Yes/No box without a save; in a network game "ENDCONFDIALOGBOX".
int ConfirmExit(HWND frame);
// "新規ゲーム" for an untitled game, else the current file's name and extension; out holds size
// bytes. Returns out.
char* GetSaveNameText(char* out, std::size_t size);
INT_PTR SaveConfDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
