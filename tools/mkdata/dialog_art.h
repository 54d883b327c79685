// The pictures of the game dialogs: the income and surrender notices' pictures, the battle
// forecast's and result's loss markers, the party details sheet, and the site event animation's
// sheets.
#pragma once

#include <vector>

#include "art.h"

namespace art {

// Appends every picture of the game dialogs.
void AddDialogPictures(std::vector<Picture>& pictures);

Canvas DrawIncomePicture();
Canvas DrawSurrenderPicture();
// The party details sheet (640 x 500): its panels and grids, the program writing the labels.
Canvas DrawDetailsSheet();
// The 16 x 16 loss markers of the forecast (a red cross) and of the result (a burst), key 0 around.
Canvas DrawLossMarker(bool result);

// The site event animation's sheets: the frame with its label strips and bar segment, and one
// picture a site type (row type - 27, type - 26 from the missile base on, 10 the bridge) with the
// ruin at row 16, key 255 around them.
Canvas DrawEventSheet();
Canvas DrawBuildingSheet();

}  // namespace art
