// The graphics tests' own bitmap resources that tests fill before use: the effect sheet (147) and
// the four bombing sheets, 8-bit with a 40-byte header and 256 colours.
#pragma once

#include <cstddef>

struct AnimationSheetResource {
  unsigned short id;
  int width, height;
  unsigned char* bytes;
  std::size_t size;
};
// 147 (256 x 80), 8800 and 8802 (288 x 32), 8994 and 8993 (144 x 16).
extern const AnimationSheetResource kAnimationSheets[5];
