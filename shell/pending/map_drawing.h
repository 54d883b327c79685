// What the frame asks of the map view's drawing: the map image built again from the cells. Its body
// in map_drawing.cpp stands in until the drawing is built (the category icons are graphics/icons.h).
#pragma once

// Frees the map image and builds it again from the map cells (after the map images were rendered).
void RebuildMapImage();
