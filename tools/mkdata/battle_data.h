// The battle display's data set: "unitdata.dat" made from the unit catalogue (each unit type's
// kind, battle category, picture and the fire pattern and muzzle of each arm), with every picture
// and sound the display loads, written into the folder "rf" of the program folder.
#pragma once

#include <string>
#include <vector>

#include "battle_art.h"
#include "model/records.h"
#include "realfight/records.h"

// The unit kind that shows a unit category (the catalogue's category column).
int FightKindOfCategory(int category);
// The fire pattern of an arm of a unit kind: by the slot's kind and name; 0 for an empty slot or
// one that shows nothing (supplies).
int FightPatternOfSlot(int kind, const WeaponSlot& slot);
// The unit data records of unit types 1..628; types the catalogue does not list stay zero.
std::vector<UnitDataRecord> BuildUnitData(const std::vector<WeaponRecord>& weapons);

// The 34 sounds: "00a.wav" to "16b.wav", 16-bit PCM.
std::vector<battle_art::NamedFile> BattleSounds();

// Writes the whole set into outDir/rf; false with a message.
bool WriteBattleData(const std::string& dataDir, const std::string& outDir, std::string& error);
