// Multimedia services of the Win32-shaped layer: the millisecond clock so far.
#pragma once

#include "win/types.h"

// Milliseconds since the system started, on the layer's clock (wraps after 49.7 days).
DWORD timeGetTime();
