// The rules of production.
#pragma once

#include "model/records.h"

// Reads "product.rnp" of the program folder: skips its 16-byte header and reads the 2204-byte
// product block into buffer. 1 on success; 0 after message 101 (cannot open) or 102 (short or
// failed read), captioned "product.rnp".
int LoadProductFile(int unused, u8* buffer);
