// QMLibR, the resource library: dialog templates of the network and debug services (106 debug
// input, 107 timed popup, 108 connecting) and the one export the program imports.
#pragma once

#include "win/types.h"

// The library's module handle, stored by its entry routine when it was loaded; null before.
extern "C" __attribute__((visibility("default"))) HINSTANCE GetLibRHandle();
