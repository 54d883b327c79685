// The pictures of the game's start: the scenario picker's "title2.bmp" (one row per scenario in
// the picker's order, with its number and name), the opening's pictures in "vq2open" (its palette
// source, eight scenes, the title and the news banner) and its logo movie "qwlogo.avi", a short
// uncompressed 8-bit AVI.
#pragma once

#include <string>
#include <vector>

#include "art.h"

namespace art {

inline constexpr int kPickerWidth = 480, kPickerRowHeight = 24;
inline constexpr int kOpeningWidth = 640, kOpeningHeight = 400;
inline constexpr int kMovieWidth = 320, kMovieHeight = 240, kMovieFrames = 30;

// Text (Shift-JIS) drawn with the program's faces in one colour at (x, y), its top-left corner;
// returns its width.
int DrawText(Canvas& c, int x, int y, const std::string& sjis, int height, bool mincho, bool bold, std::uint8_t colour);
// The picker's picture: row i names scenario i ("1-1 " and its name, or its number alone).
Canvas DrawTitlePicture(const std::vector<std::string>& names);
// The Shift-JIS names of the 20 scenarios from dataDir/maps (empty for a scenario without a map).
bool ReadScenarioNames(const std::string& dataDir, std::vector<std::string>& names, std::string& error);
// title2.bmp and the opening's pictures.
bool AddStartPictures(const std::string& dataDir, std::vector<Picture>& pictures, std::string& error);
// The logo movie into folder/vq2open/qwlogo.avi.
bool WriteLogoMovie(const std::string& folder, std::string& error);

}  // namespace art
