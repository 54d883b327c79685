// Scenario maps: data/maps/<id>.map, a readable text of sections, turned into the 363,892-byte
// map file <id>.wfm. The format is described in data/maps/README.md.
#pragma once

#include <string>
#include <vector>

#include "model/records.h"

// Builds the map image of a source; false with a message "<file>:<line>: ..." for a source that
// would make an inconsistent map.
bool BuildScenarioImage(const std::string& path, const std::vector<WeaponRecord>& weapons, std::vector<u8>& image,
                        std::string& error);

// Writes <id>.wfm and the briefing <id>.txt of every <id>.map in dataDir/maps into outDir/map.
bool WriteScenarioFiles(const std::string& dataDir, const std::string& outDir, std::string& error);
