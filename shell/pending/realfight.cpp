// Stand-in of the battle display's test dialog.
#include "shell/pending/realfight.h"

int OpenRealFightTestDialog(HWND) { return 0; }
