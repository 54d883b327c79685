// The pictures of the information windows, the briefing and the end-of-game results: their
// backgrounds with the labels of the values the windows write over them, buttons, headers, marks
// and chart patterns. The labels are drawn in the installed Gothic face.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "art.h"

namespace art {

// Adds every picture of the information windows (resources and program-folder files).
void AddInfoPictures(std::vector<Picture>& pictures);

// The briefing's operation and conditions pages, and the title and photograph strips with a band
// for every scenario of dataDir/maps at its picker row: false with the reason in error.
bool AddBriefingPictures(const std::string& dataDir, std::vector<Picture>& pictures, std::string& error);

// Shift-JIS text of character height pixels at (x, y) (its top-left), in one colour, in the
// installed Gothic face; each pixel the glyph covers at least half is set.
void DrawLabel(Canvas& canvas, int x, int y, const char* text, int height, std::uint8_t colour);
// The width in pixels that DrawLabel gives the text.
int LabelWidth(const char* text, int height);
// A bevelled panel: light edges at the top and left, dark at the bottom and right.
void DrawPanel(Canvas& canvas, int x, int y, int w, int h, int ramp, int face);
// A one-pixel frame.
void DrawFrame(Canvas& canvas, int x, int y, int w, int h, std::uint8_t colour);

}  // namespace art
