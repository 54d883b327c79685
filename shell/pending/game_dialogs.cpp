// Stand-ins of the host calls that show the game dialogs and notices. Each answers as the console
// host does: nobody to choose, so nothing is chosen, and what needs no choice goes on.
#include "shell/shell_host.h"

u16 ShellGameHost::PlaceOnDialog(u16) { return NO_INDEX; }
