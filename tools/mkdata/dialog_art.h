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

}  // namespace art
