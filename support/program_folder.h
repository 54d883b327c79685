// The program folder: the folder of the program file, with a trailing backslash. Every data file
// of the program folder is named by appending its file name to it.
#pragma once

// Sets the folder from the program file's path (the file name is dropped), at most 255 bytes.
void InitProgramFolderFromPath(const char* programFile);
// Sets the folder itself; a trailing separator is added when missing.
void SetProgramFolder(const char* folder);
const char* GetProgramFolder();
