// The settings file tvwin.ini in the program folder (section "RN for Windows"): read once into the
// settings record when the frame is made, written back once when it ends. Keys the program does
// not write are kept. Without a data drive in the file the install folder comes from the registry.
#pragma once

#include <cstddef>

#include "model/settings_record.h"

inline constexpr char kSettingsFileName[] = "tvwin.ini";
inline constexpr char kSettingsSection[] = "RN for Windows";
inline constexpr char kSettingsVersion[] = "1.00 Rel2";
inline constexpr std::size_t INSTALL_PATH_SIZE = 260;

// Reads the file into the record and the switches; 1, or 0 when no data drive can be found or a
// path built from it would not fit (its message is shown).
int LoadSettings();
// Writes the record back; 1.
int SaveSettings();
// The registry's install folder into a buffer of INSTALL_PATH_SIZE bytes; 1, or 0 when the key or
// value is missing or the value does not fit.
int GetInstallPath(char* out);

// The data folder of FOLDER_ index into out (at most SETTINGS_PATH_SIZE bytes with the zero).
void GetDataFolder(int index, char* out);
// Remembers a folder; 0 (with the message for a bad file name) when it does not fit.
int SetDataFolder(int index, const char* path);
// out = folder + file, at most size bytes with the zero; returns out, or null (with the message for
// a bad file name, captioned with the file) when it does not fit.
char* MakeDataFolderPath(int index, char* out, std::size_t size, const char* file);

// The nation overrides and the scout flag applied to a freshly opened game.
void ApplyNationOverrides();

// The show value of a placement (WIN_ 0..12); other indexes are ignored and read as 0.
void SetToolWindowState(int index, int show);
int GetToolWindowState(int index);

// The placement every window has when the file stores none, from the screen metrics.
WindowPlacement DefaultPlacement(int index);

// Copies a then b into out of size bytes; 0, with out empty, when they do not fit.
int JoinPath(char* out, std::size_t size, const char* a, const char* b);
