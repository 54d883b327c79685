// The graphics tests' own bitmap and string resources, found by the layer as any module's.
#include "win/resource_tables.h"

namespace {

using platform::ResourceName;
using platform::ResourceNumber;

// A 2 x 2 picture of 8 bits with four colours: header, colour table, two rows of four bytes.
constexpr unsigned char kProbe[] = {
    40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0, 8, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0,                           //
    0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0,                     // black, red, green, blue
    1, 2, 0, 0,                                                               // bottom row
    3, 1, 0, 0,                                                               // top row
};
// A 1 x 1 picture of 24 bits.
constexpr unsigned char kTrueColour[] = {40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0,
                                         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 8, 7, 0};
constexpr platform::DataResource kBitmaps[] = {
    {ResourceName("probe.bmp"), kProbe, sizeof kProbe},
    {ResourceNumber(9001), kProbe, sizeof kProbe},
    {ResourceNumber(9002), kTrueColour, sizeof kTrueColour},
};

constexpr platform::StringResource kStrings[] = {
    {22801, "兵器ストック"},
    {22802, "ああああああああああああああああああああああああああああああああああああああああああああああああああああああああ"
            "ああああああああああああああああああああああああああああああああああああああああああああああああああああああああ"
            "ああああああああああああああああああああ"},
};

}  // namespace

constexpr platform::ModuleResources kResources = {
    .strings = kStrings,
    .bitmaps = kBitmaps,
};
TVWIN_EXPORT_MODULE_RESOURCES(kResources)
