// The drawing layer's own objects behind the GDI handles: bitmaps with their pixels, palettes,
// pens, brushes, fonts and device contexts, kept in one handle table; and the pixel views through
// which every drawing call reaches the pixels of a bitmap or of a window.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "win/gdi.h"

namespace platform::gdi {

// A rectangle of pixels in one of the layer's formats. Row 0 is the top row; pitch is the step in
// bytes from a row to the one below it (negative for bottom-up storage).
struct PixelView {
  BYTE* top = nullptr;
  std::ptrdiff_t pitch = 0;
  int width = 0;
  int height = 0;
  int bits = 32;  // 1, 4, 8, 16 (5-5-5), 24 or 32
  // Indexed formats: 2^bits colours (missing entries black). A monochrome device bitmap has none:
  // its 0 and 1 are black and white, and blits colour them with the text and background colours.
  const RGBQUAD* colours = nullptr;
  bool monochrome = false;  // a monochrome device bitmap

  BYTE* Row(int y) const { return top + pitch * y; }
  std::uint32_t Read(int x, int y) const;
  void Write(int x, int y, std::uint32_t value) const;
  bool Indexed() const { return bits <= 8; }
  std::uint32_t Mask() const { return bits >= 32 ? 0xFFFFFFu : bits == 24 ? 0xFFFFFFu : (1u << bits) - 1; }
};

// Colours and pixel values of a view.
COLORREF ColourOfPixel(const PixelView& view, std::uint32_t pixel);
// The pixel nearest to a plain colour (no palette flags).
std::uint32_t PixelOfColour(const PixelView& view, COLORREF colour);
// The index of the table entry nearest to the colour: least squared distance, lowest index on a tie.
int NearestIndex(const RGBQUAD* table, int count, COLORREF colour);
int NearestIndex(const PALETTEENTRY* table, int count, COLORREF colour);
inline std::uint32_t Pack555(COLORREF c) {
  return ((GetRValue(c) >> 3u) << 10u) | ((GetGValue(c) >> 3u) << 5u) | (GetBValue(c) >> 3u);
}
inline BYTE Expand5(std::uint32_t v) { return static_cast<BYTE>((v << 3) | (v >> 2)); }
// Bytes of a row of a DIB: a multiple of 4.
inline std::size_t DibStride(int width, int bits) {
  return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32) * 4;
}

enum class Kind { kBitmap, kPalette, kPen, kBrush, kFont, kDc };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  bool stock = false;
  int selected = 0;  // DCs holding it (guarded by the table's lock)
};

// A bitmap's pixels, all 0 when made. They come zeroed from the system, so that the pages of a
// large bitmap take no memory before they are drawn on.
class PixelStore {
 public:
  void Make(std::size_t size) {
    BYTE* made = size ? static_cast<BYTE*>(std::calloc(size, 1)) : nullptr;
    if (size && !made) throw std::bad_alloc();
    data_.reset(made);
    size_ = size;
  }
  BYTE* data() const { return data_.get(); }
  std::size_t size() const { return size_; }

 private:
  struct Free {
    void operator()(BYTE* p) const { std::free(p); }
  };
  std::unique_ptr<BYTE, Free> data_;
  std::size_t size_ = 0;
};

struct Bitmap : Object {
  Bitmap() : Object(Kind::kBitmap) {}
  int width = 0;
  int height = 0;
  int bits = 32;
  bool topDown = true;
  bool dibSection = false;
  std::size_t stride = 0;
  PixelStore pixels;            // never made again after creation: a DIB section's pointer stays
  std::vector<RGBQUAD> colours;  // indexed formats: always 2^bits entries
  int colourCount = 0;           // the entries the DIB declared
  PixelView View();
};

struct Palette : Object {
  Palette() : Object(Kind::kPalette) {}
  std::vector<PALETTEENTRY> entries;
};

struct Pen : Object {
  Pen() : Object(Kind::kPen) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF colour = 0;
};

struct Brush : Object {
  Brush() : Object(Kind::kBrush) {}
  UINT style = BS_SOLID;
  COLORREF colour = 0;
  // BS_PATTERN: the bitmap's pixels as colours, or its 0/1 values for a monochrome one.
  int patternWidth = 0;
  int patternHeight = 0;
  bool monoPattern = false;
  std::vector<COLORREF> pattern;
  HBITMAP source = nullptr;
};

struct Font : Object {
  Font() : Object(Kind::kFont) {}
  LOGFONT log{};
};

// What SaveDC keeps.
struct DcState {
  std::shared_ptr<Bitmap> bitmap;  // memory DCs
  std::shared_ptr<Pen> pen;
  std::shared_ptr<Brush> brush;
  std::shared_ptr<Font> font;
  std::shared_ptr<Palette> palette;
  HGDIOBJ bitmapHandle = nullptr, penHandle = nullptr, brushHandle = nullptr, fontHandle = nullptr,
          paletteHandle = nullptr;
  COLORREF text = RGB(0, 0, 0);
  COLORREF background = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT align = TA_LEFT | TA_TOP;
  int stretchMode = BLACKONWHITE;
  bool backgroundPalette = false;
  POINT position{};
  bool clipped = false;  // userClip applies (device coordinates)
  RECT userClip{};
};

struct Dc : Object {
  Dc() : Object(Kind::kDc) {}
  enum class Type { kWindow, kMemory, kScreen } type = Type::kMemory;
  HWND window = nullptr;
  bool client = true;       // the client area (GetDC) or the whole window (GetWindowDC)
  bool painting = false;    // made by BeginPaint: the desktop shows it after EndPaint
  RECT paintRect{};         // client coordinates, while painting
  bool kept = false;        // a class or own DC: ReleaseDC keeps it
  DcState s;
  std::vector<DcState> saved;
};

// The handle table. Handles are never reused within a run.
HGDIOBJ AddObject(std::shared_ptr<Object> object);
std::shared_ptr<Object> FindObject(HGDIOBJ handle);
template <class T>
std::shared_ptr<T> Find(HGDIOBJ handle, Kind kind) {
  auto o = FindObject(handle);
  return o && o->kind == kind ? std::static_pointer_cast<T>(o) : nullptr;
}
inline std::shared_ptr<Dc> FindDc(HDC dc) { return Find<Dc>(dc, Kind::kDc); }
bool RemoveObject(HGDIOBJ handle);
// Selection counts, under the table's lock: Select fails for a bitmap already selected elsewhere.
bool MarkSelected(Object& object, bool exclusive);
void MarkDeselected(Object* object);

// Fresh attributes of a new DC: the stock pen, brush, font and palette (and the 1 x 1 monochrome
// bitmap of a memory DC).
void InitDcState(Dc& dc);
void ReleaseDcState(DcState& state);
std::shared_ptr<Bitmap> MakeBitmap(int width, int height, int bits, bool topDown, bool dibSection);
// The default palette: the 20 static colours.
const std::vector<PALETTEENTRY>& StaticColours();
std::shared_ptr<Palette> DefaultPalette();

// Where a DC draws: its pixels, the device position of logical (0, 0) and the clip, in the
// coordinates of the pixels.
struct Target {
  PixelView view;
  POINT origin{};
  std::vector<RECT> clip;
  HWND window = nullptr;  // window DCs: the desktop must show what changed
  bool showNow = false;   // drawn outside BeginPaint
  POINT storeOrigin{};    // window DCs: the store position of view's (0, 0)
};
bool ResolveTarget(const Dc& dc, Target& target);
// Tells the desktop what changed (store coordinates of the target), composing it at once for a DC
// outside BeginPaint.
void FinishTarget(const Target& target, const RECT& changed);
struct BrushPainter;

// One drawing call on a DC: its target resolved on entry, what changed shown on exit.
struct Canvas {
  explicit Canvas(HDC handle);
  ~Canvas() {
    if (ok) FinishTarget(target, changed);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  std::shared_ptr<Dc> dc;
  Target target;
  bool ok = false;
  RECT changed{};  // target coordinates
  void Touch(const RECT& r);
  // Calls f for each part of r (target coordinates) inside the clip.
  template <class F>
  void ForEachClipped(const RECT& r, F f) {
    for (const RECT& c : target.clip) {
      RECT p{std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right), std::min(r.bottom, c.bottom)};
      if (p.left >= p.right || p.top >= p.bottom) continue;
      Touch(p);
      f(p);
    }
  }
  // Logical to target coordinates.
  RECT ToTarget(const RECT& r) const {
    return RECT{r.left + target.origin.x, r.top + target.origin.y, r.right + target.origin.x, r.bottom + target.origin.y};
  }
};
// Fills r (target coordinates) with the painter's pattern through the raster operation.
void FillRop(Canvas& canvas, const RECT& r, const BrushPainter* painter, BYTE rop3);

// The colour a DC means by a COLORREF: palette indexes and palette-relative colours resolved.
COLORREF PlainColour(const Dc& dc, COLORREF colour);
bool InClip(const Target& target, int x, int y);

// The pattern pixel of a brush at a pixel of the target (pattern brushes repeat from the origin).
struct BrushPainter {
  BrushPainter(const Dc& dc, const Brush& brush, const Target& target);
  bool hollow = false;
  std::uint32_t solid = 0;
  bool patterned = false;
  int w = 0, h = 0;
  POINT origin{};
  std::vector<std::uint32_t> pixels;  // the pattern in the target's format
  std::uint32_t At(int x, int y) const {
    if (!patterned) return solid;
    int px = ((x - origin.x) % w + w) % w;
    int py = ((y - origin.y) % h + h) % h;
    return pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px)];
  }
};
// The brush a FillRect-style call names: a brush handle, or a system colour index + 1.
std::shared_ptr<Brush> BrushOfArgument(HBRUSH brush);
std::uint32_t ApplyRop(BYTE rop3, std::uint32_t p, std::uint32_t s, std::uint32_t d);

// The system palette's entries (20 statics and what foreground palettes put in between).
void CopySystemPalette(PALETTEENTRY out[256]);
// A window DC realised a foreground palette: the system palette takes its colours.
void RealizeOnSystemPalette(const Palette& palette, HWND window);

// Text (font.cpp, text.cpp).
// Draws text with its reference point at logical (x, y), as TextOut does, inside clipTo (logical)
// when given.
void DrawTextRun(const Dc& dc, const Target& target, int x, int y, const char* text, int length, RECT* changed,
                 const RECT* clipTo);

}  // namespace platform::gdi
