// The program folder: the folder of the program file, with a trailing backslash. Every data file
// of the program folder is named by appending its file name to it.
#pragma once

#include "win/types.h"

// Sets the folder from the program file's path (the file name is dropped), at most 255 bytes.
void InitProgramFolderFromPath(const char* programFile);
// Sets the folder from the file of the module (the program: its instance handle).
void InitProgramFolder(HINSTANCE instance);
// Sets the folder itself; a trailing separator is added when missing.
void SetProgramFolder(const char* folder);
const char* GetProgramFolder();
