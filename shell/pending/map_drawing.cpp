// Stand-ins of the map view's drawing.
#include "shell/pending/map_drawing.h"

int LoadCategoryIcons() { return 1; }
void FreeCategoryIcons() {}
void RebuildMapImage() {}
