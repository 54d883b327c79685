// What the frame asks of the map view's drawing: the category icons and the map image built again
// from the cells. Their bodies in map_drawing.cpp stand in until the drawing is built.
#pragma once

int LoadCategoryIcons();
void FreeCategoryIcons();
// Frees the map image and builds it again from the map cells (after the map images were rendered).
void RebuildMapImage();
