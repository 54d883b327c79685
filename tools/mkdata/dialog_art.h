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
// The 16 x 16 loss markers of the forecast (a red cross) and of the result (a burst), key 0 around.
Canvas DrawLossMarker(bool result);

}  // namespace art
