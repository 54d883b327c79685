// What the frame asks of the map view's drawing, now built: the category icons (graphics/icons.h)
// and the map image built again from the cells (RebuildMapImage, shell/map_view.h).
#pragma once

#include "graphics/icons.h"
#include "shell/map_view.h"
