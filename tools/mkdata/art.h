// The data set's pictures, drawn in code: one shared 256-colour palette and every sheet of the
// map, the marks, the effects, the category icons and the HQ map tiles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/gdi.h"

namespace art {

// Colour ramps of the palette: six shades each, 0 darkest to 5 lightest.
enum Ramp : int {
  GRASS, FOREST, DRY, MARSH, SAND, ROCK, SNOW, LAKE, SHOAL, SHALLOW, SEA, RIVER, ROAD, CONCRETE, ROOF, STEEL,
  FIRE, SMOKE, EARTH, FOAM, GOLD,
  OWNER0,  // owners 0..9 follow: nobody, the eight nations, the civil side
  RAMP_COUNT = OWNER0 + 10,
};
inline constexpr int kShades = 6;
inline constexpr std::uint8_t kWhite = 10;  // pure white: the map images' background
inline constexpr std::uint8_t kInk = 11;    // the outline colour (index 0 is the key, never drawn)
inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kKeyWhite = 255;

// Index of shade 0..5 of a ramp.
std::uint8_t Shade(int ramp, int shade);
inline std::uint8_t OwnerShade(int owner, int shade) { return Shade(OWNER0 + owner, shade); }
// The 256 colours: the system's static colours at 0-9 and 246-255, the game's between.
const RGBQUAD* Colours();

// An 8-bit picture, rows top-down in memory; written bottom-up.
struct Canvas {
  Canvas(int w, int h, std::uint8_t fill = 0) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill) {}
  std::uint8_t Get(int x, int y) const { return In(x, y) ? pixels[static_cast<std::size_t>(y * width + x)] : 0; }
  void Set(int x, int y, std::uint8_t c) {
    if (In(x, y)) pixels[static_cast<std::size_t>(y * width + x)] = c;
  }
  bool In(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  void Fill(int x, int y, int w, int h, std::uint8_t c);
  void Blit(const Canvas& from, int x, int y);  // key 0
  // The BMP file (file header, 40-byte header, 256 colours, rows bottom-up).
  std::vector<std::uint8_t> Bmp() const;
  // The packed DIB a bitmap resource holds (no file header).
  std::vector<std::uint8_t> ResourceBytes() const;
  int width, height;
  std::vector<std::uint8_t> pixels;
};

// A drawing pen over one cell of a canvas in a 32-unit space scaled to the cell's size.
struct Pen {
  Canvas& canvas;
  int ox, oy;  // the cell's top-left corner
  int size;    // 32 or 16
  double Scale() const { return size / 32.0; }
  void Dot(double x, double y, std::uint8_t c);
  // Filled shapes in 32-unit coordinates.
  void Rect(double x0, double y0, double x1, double y1, std::uint8_t c);
  void Ellipse(double cx, double cy, double rx, double ry, std::uint8_t c);
  void Polygon(const std::vector<double>& xy, std::uint8_t c);
  void Line(double x0, double y0, double x1, double y1, double width, std::uint8_t c);
  // Draws an ink outline around every pixel of the cell that is not key, in place of key pixels.
  void Outline(std::uint8_t ink);
};

// A deterministic noise value 0..255 of a pixel.
int Noise(int x, int y, int seed);

// The sheets, named as the program folder and the resources name them.
struct Picture {
  std::string name;    // a file name, or "#<number>" for a numbered resource
  bool resource;       // embedded in the program rather than written to the folder
  Canvas canvas;
};
// Every picture of the data set.
// categoryOfIcon: the unit category drawn in each row of the unit sheets (-1 for none).
std::vector<Picture> AllPictures(const std::vector<int>& categoryOfIcon);

// Hex tiles of the terrain sheet and the pieces over them, at size 32 or 16.
void DrawTerrainSheet(Canvas& sheet, int size);
void DrawCoastSheet(Canvas& sheet, int size);
void DrawRoadSheet(Canvas& sheet, int size);
void DrawUnitSheet(Canvas& sheet, int size, const std::vector<int>& categoryOfIcon);
Canvas DrawMarkSheet();
Canvas DrawSmallMarks();
Canvas DrawEffectSheet();
// Frame 0..7 of the effect sheet's explosion in a size x size cell at (x, y).
void DrawExplosionFrame(Canvas& c, int x, int y, int size, int frame);
// The dialog battle display's pictures: the scene behind everything, the two panels, the loss
// mark and the explosion's frames (resources 8803, 145, 146, 8804, 142).
std::vector<Picture> DialogFightPictures();
Canvas DrawHexHighlight();
Canvas DrawBombingSheet(int size, bool water);
Canvas DrawCategorySheet();
Canvas DrawHqTiles();
// The silhouette of a unit category at the pen's cell, in the owner's colours, outlined.
void DrawUnitShape(Pen& pen, int category, int owner);
// The silhouette kind of a unit category (the catalogue's category column).
int KindOfCategory(int category);
void DrawKind(Pen& pen, int kind, std::uint8_t body, std::uint8_t dark, std::uint8_t light);

// The picture of a unit category (320 x 160: its silhouette over its domain's shadow or wake, on
// black, which a picture drawn over a background leaves transparent); any other category gives the
// stand-in.
Canvas DrawUnitPicture(int category, int domain);
// The picture of every unit picture number the catalogue of dataDir uses, and the stand-in
// "000.bmp", in the unit folder.
bool AddUnitPictures(const std::string& dataDir, std::vector<Picture>& pictures, std::string& error);
// The map windows' pictures: the command buttons, the tool window's background, phase icons and
// buttons, the HQ map's mode buttons.
void AddWindowPictures(std::vector<Picture>& out);
// The briefing's newspaper page, 640 x 480.
Canvas DrawNewsPage();

// Writes the files into the program folder (making their folders); false with the reason in error.
bool WritePictureFiles(const std::vector<Picture>& pictures, const std::string& folder, std::string& error);
// Writes the resource table source of the embedded pictures.
bool WriteResourceSource(const std::vector<Picture>& pictures, const std::string& path, std::string& error);
// The category of each unit sheet row from the catalogue of dataDir.
bool CategoriesOfIcons(const std::string& dataDir, std::vector<int>& categoryOfIcon, std::string& error);

}  // namespace art
