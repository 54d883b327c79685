// A scenario started in the program's frame as the scenario picker's new game starts it (until the
// picker exists): the tables set up, the map rendered, the map view and the saved palettes open,
// the current nation's capital in view, the phase loop asked for.
#pragma once

#include <string>

// 1 when the map view is open on the game.
int StartScenarioInFrame(const std::string& mapPath, const std::string& identifier);
