// Stand-ins of game start, saving, the settings dialog, the about box, the opening's set-up and
// the sound glue, and the host calls that reach them.
#include "shell/pending/start_and_sound.h"

#include "shell/shell_host.h"

int OpenAboutDialog(HWND) { return 1; }
