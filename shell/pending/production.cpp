// Stand-in of the production dialog.
#include "shell/pending/production.h"

int SelProductionDialog(HWND) { return 1; }
int IsProductionDialogOpen() { return 0; }
