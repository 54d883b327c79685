// What the frame asks of the map view's drawing: the category icons (graphics/icons.h) and the map
// image built again from the cells. RebuildMapImage's body in map_drawing.cpp stands in until the
// map view is built.
#pragma once

#include "graphics/icons.h"

// Frees the map image and builds it again from the map cells (after the map images were rendered).
void RebuildMapImage();
