// The unit catalogue: data/weapons.tsv (one row per unit type), data/weapon_slots.tsv (its
// weapon slots) and data/weapon_modes.tsv (its armament modes), turned into the 640 records of
// WEAPON.PRM.
#pragma once

#include <string>
#include <vector>

#include "model/records.h"

// The record of a unit type that the catalogue does not list.
WeaponRecord UnusedWeaponRecord();

// Reads the three tables of dataDir into 640 records; false with a message naming the file and
// line of the first fault.
bool BuildWeaponTable(const std::string& dataDir, std::vector<WeaponRecord>& weapons, std::string& error);

// The think script image (1152 bytes) from data/thinkcmd.txt: one command a line,
// "<letter> <repeat> <p1> <p2> <p3>", '#' starts a comment.
bool BuildThinkScript(const std::string& dataDir, std::vector<u8>& image, std::string& error);

// The whole files as the program folder holds them.
std::string WeaponFileImage(const std::vector<WeaponRecord>& weapons);
std::string ProductFileImage();

// Writes the parameter files into outDir; false with a message.
bool WriteParameterFiles(const std::string& dataDir, const std::string& outDir, std::string& error);
