// Small helpers of the shell that no command reaches: a file test, a letter's number, the turn
// limit word, fixed answers, the file magics by index and a tool window's stripped system menu.
#pragma once

#include "model/records.h"
#include "win/user.h"

// 1 when folder + name cannot be opened for reading (or does not fit a path), else 0.
int FileMissing(const char* folder, const char* name);
// The first character of text, lower-cased, as a letter's place: "a" 1, "B" 2, ..., 0 for none.
int ParseLetterNumber(const char* text);
u16 GetTurnLimitWord();
void SetTurnLimitWord(u16 value);
int StubReturnZero();
int StubReturn255();
// The magic of file kind index 0..5 ("KZMAP20" ...), "" beyond.
const char* GetFileMagicString(int index);
// Removes restore, size, minimise, maximise and the task-list entry from the window's system menu.
void StripToolSystemMenu(HWND window);
