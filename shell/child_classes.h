// The window classes of the game's windows, registered at start-up after the frame exists.
#pragma once

#include "win/user.h"

// Registers the classes of the HQ map, tool, command and map view windows, the selected-party and
// selected-terrain windows, then each information window's own classes; 0 when one fails.
int RegisterChildClasses(HINSTANCE instance);
