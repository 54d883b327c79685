// The battle display's pictures, drawn in code: the 16-bit sprites (units, weapons, effects) with
// their masks, and the backgrounds, frame pictures and category icons as BMP files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace battle_art {

struct Rgb {
  double r, g, b;  // 0..1
};
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Scale(Rgb c, double k);

// A picture of true colours, each pixel opaque or not; written as a TVRF sprite (5-5-5 colour and
// mask) or as an 8-bit BMP file.
struct Image {
  Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h)), opaque(pixels.size()) {}
  bool In(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  void Set(int x, int y, Rgb c);
  void Blend(int x, int y, Rgb c, double alpha);  // over what is there, opaque afterwards
  Rgb Get(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  bool IsOpaque(int x, int y) const { return In(x, y) && opaque[static_cast<std::size_t>(y * width + x)]; }
  // Every transparent pixel next to an opaque one of the rectangle becomes opaque in ink.
  void Outline(int x0, int y0, int w, int h, Rgb ink);
  std::string Tvrf() const;
  // An 8-bit BMP file whose colour table holds the picture's most frequent colours (5 bits a
  // channel, as the display shows them); the others take the nearest.
  std::string Bmp8() const;

  int width, height;
  std::vector<Rgb> pixels;
  std::vector<char> opaque;
};

// Draws shapes in a design space of its own into a rectangle of an image: design (u, v) is pixel
// (x + u * scale, y + v * scale). Every shape is clipped to the rectangle.
struct Painter {
  Image& image;
  int x, y, w, h;
  double scale;
  // Fills the pixels whose centres the shape covers with shade(u, v) (design coordinates).
  void Fill(const std::function<bool(double u, double v)>& inside, const std::function<Rgb(double u, double v)>& shade);
  void Polygon(const std::vector<double>& uv, Rgb c);
  void Polygon(const std::vector<double>& uv, Rgb top, Rgb bottom);  // shaded from its top to its bottom
  void Ellipse(double cu, double cv, double ru, double rv, Rgb c);
  void Rect(double u0, double v0, double u1, double v1, Rgb c);
  void Line(double u0, double v0, double u1, double v1, double width, Rgb c);
};

// Little-endian numbers appended to a file's bytes.
void PutLe16(std::string& out, unsigned v);
void PutLe32(std::string& out, std::uint32_t v);

// A deterministic noise value 0..1 of a pixel.
double Noise(int x, int y, int seed);
// Smooth noise 0..1 over a lattice of the given cell size.
double SmoothNoise(double x, double y, double cell, int seed);

// The pictures of the data set, by file name.
struct NamedFile {
  std::string name;
  std::string bytes;
};
// The unit pictures of a category drawn for a unit kind (one file, or for kind 5 the "a" and "b"
// files), named by its picture number.
std::vector<NamedFile> UnitPictures(int category, int kind, int number);
// Where the effect of an arm of a unit category's pictures starts (the muzzle x and y of its unit
// data record), for the unit kind and fire pattern; pattern 33 packs two 16-bit points, the low
// halves against aircraft.
void MuzzleOf(int category, int kind, int pattern, std::int32_t& x, std::int32_t& y);
// Every weapon and effect picture the tables name.
std::vector<NamedFile> WeaponAndEffectPictures();
// The backgrounds bg00.dat to bg49.dat, the frame pictures fr0.dat to fr8.dat and category.dat
// (a column for each category up to lastCategory, a row for each frame picture).
std::vector<NamedFile> BattleScenePictures(int lastCategory);
// The dialog battle display's backgrounds of 320 x 176 ("back%02d%1d%s.bmp", variant 0), for the
// program folder: the terrain kinds, the skies and under water, the attacker's and the defender's.
std::vector<NamedFile> ClassicBackgrounds();

}  // namespace battle_art
