// The graphics tests' own bitmap and string resources, found by the layer as any module's.
#include "test_resources.h"
#include "win/resource_tables.h"

namespace {

// The bytes of an 8-bit sheet: a 40-byte header, 256 colours of 4 bytes, and rows padded to a
// multiple of 4. For 144 x 16 that is 40 + 1024 + 2304 = 3368.
constexpr std::size_t SheetBytes(int width, int height) {
  return 40 + 1024 + static_cast<std::size_t>((width + 3) & ~3) * static_cast<std::size_t>(height);
}
// These buffers are writable and start as zeros, so a sheet has no valid header until a test fills
// it.
unsigned char g_effects[SheetBytes(256, 80)];
unsigned char g_land32[SheetBytes(288, 32)];
unsigned char g_water32[SheetBytes(288, 32)];
unsigned char g_land16[SheetBytes(144, 16)];
unsigned char g_water16[SheetBytes(144, 16)];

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
// The sheets are listed by address, so what a test writes through kAnimationSheets is what a
// lookup by number finds. The probe is entered twice, once by name and once by number, to serve
// both kinds of lookup.
constexpr platform::DataResource kBitmaps[] = {
    {ResourceName("probe.bmp"), kProbe, sizeof kProbe},
    {ResourceNumber(9001), kProbe, sizeof kProbe},
    {ResourceNumber(9002), kTrueColour, sizeof kTrueColour},
    {ResourceNumber(147), g_effects, sizeof g_effects},
    {ResourceNumber(8800), g_land32, sizeof g_land32},
    {ResourceNumber(8802), g_water32, sizeof g_water32},
    {ResourceNumber(8994), g_land16, sizeof g_land16},
    {ResourceNumber(8993), g_water16, sizeof g_water16},
};

// The pieces of 22802 are adjacent literals that join into one long string.
constexpr platform::StringResource kStrings[] = {
    {22801, "兵器ストック"},
    {22802, "ああああああああああああああああああああああああああああああああああああああああああああああああああああああああ"
            "ああああああああああああああああああああああああああああああああああああああああああああああああああああああああ"
            "ああああああああああああああああああああ"},
};

}  // namespace

// The header's extern declaration gives this const array external linkage; without that include it
// would be local to this source. Width and height must agree with the SheetBytes arguments of the
// same buffer. In the 16-pixel pair the land sheet has the higher number, the reverse of the
// 32-pixel pair.
const AnimationSheetResource kAnimationSheets[5] = {
    {147, 256, 80, g_effects, sizeof g_effects},     {8800, 288, 32, g_land32, sizeof g_land32},
    {8802, 288, 32, g_water32, sizeof g_water32},    {8994, 144, 16, g_land16, sizeof g_land16},
    {8993, 144, 16, g_water16, sizeof g_water16},
};

// Designated initialisers must keep the order in which the struct declares its fields.
constexpr platform::ModuleResources kResources = {
    .strings = kStrings,
    .bitmaps = kBitmaps,
};
TVWIN_EXPORT_MODULE_RESOURCES(kResources)
