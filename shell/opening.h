// The opening: its set-up, which every start runs while the frame is made (the frame centred, the
// opening's folder, the sound started and the palettes), and the opening window itself (the logo
// movie, then an endless picture show with dissolves and a banner, ended by a key or a click).
#pragma once

#include "win/user.h"

// The opening's folder: the program folder and "vq2open\".
const char* GetOpeningFolder();
// Centres the window at 640 x 400, fixes the opening's folder, sends UM_INIT_SOUND to it and makes
// the palettes. 1.
int RunOpeningSetup(HWND window);
