// The program folder: the folder of the program file, with a trailing backslash. Every data file
// of the program folder is named by appending its file name to it.
#pragma once

#include <string>

#include "win/types.h"

// Sets the folder from the program file's path (the file name is dropped), of any length.
void InitProgramFolderFromPath(const char* programFile);
// Sets the folder from the file of the module (the program: its instance handle).
void InitProgramFolder(HINSTANCE instance);
// The full path of the module's file, of any length; empty when it cannot be had.
std::string GetModulePath(HINSTANCE instance);
// Sets the folder itself; a trailing separator is added when missing.
void SetProgramFolder(const char* folder);
const char* GetProgramFolder();

// Splits a path into drive ("C:", empty on this system's own paths), folder (up to and with its
// last separator), file name and extension (from the name's last dot), as the run-time library's
// splitpath does. Each out buffer may be null; they hold at most SPLIT_DRIVE, SPLIT_FOLDER,
// SPLIT_NAME and SPLIT_EXTENSION bytes with the zero, longer parts are cut without splitting a
// double-byte character.
inline constexpr int SPLIT_DRIVE = 3;
inline constexpr int SPLIT_FOLDER = 256;
inline constexpr int SPLIT_NAME = 256;
inline constexpr int SPLIT_EXTENSION = 256;
void SplitPath(const char* path, char* drive, char* folder, char* name, char* extension);
