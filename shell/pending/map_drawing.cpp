// Stand-ins of the map view's drawing.
#include "shell/pending/map_drawing.h"

void RebuildMapImage() {}
