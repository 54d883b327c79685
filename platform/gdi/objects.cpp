// The handle table, stock objects, selection into DCs, and the pixel formats with their colours.
#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "gdi/gdi_objects.h"

namespace platform::gdi {
namespace {

// The one mutex guards the map, the next handle and the selection count inside each object.
struct Table {
  std::mutex mutex;
  std::unordered_map<std::uintptr_t, std::shared_ptr<Object>> objects;
  std::uintptr_t next = 0x40000;  // apart from window handles, never reused
};

// Made on first use and never destroyed, so handles still resolve while other statics are torn
// down at exit.
Table& Objects() {
  static auto* table = new Table;
  return *table;
}

// Black for 0 and white for 1. Monochrome device bitmaps share this table in their views instead
// of using their own.
const RGBQUAD kMonoColours[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};

template <class T>
HGDIOBJ MakeStock(std::shared_ptr<T> object) {
  // Set before the object enters the table, so that no other thread can find it while it still
  // looks deletable.
  object->stock = true;
  return AddObject(std::move(object));
}

std::shared_ptr<Brush> SolidStock(COLORREF c, UINT style = BS_SOLID) {
  auto b = std::make_shared<Brush>();
  b->style = style;
  b->colour = c;
  return b;
}

std::shared_ptr<Pen> PenStock(int style, COLORREF c) {
  auto p = std::make_shared<Pen>();
  p->style = style;
  p->colour = c;
  return p;
}

// Both stock fonts differ only in pitch and family; the fields not set here stay zero.
std::shared_ptr<Font> FontStock(bool fixed) {
  auto f = std::make_shared<Font>();
  f->log.lfHeight = 12;
  f->log.lfWeight = FW_NORMAL;
  f->log.lfCharSet = SHIFTJIS_CHARSET;
  f->log.lfPitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
  return f;
}

// Indexed by the Win32 stock numbers. A slot with no object stays null, and GetStockObject hands
// that null out.
struct Stock {
  HGDIOBJ objects[18] = {};
  HGDIOBJ monoBitmap = nullptr;  // the 1 x 1 bitmap of a new memory DC
};

Stock& Stocks() {
  // Built once, on first use, under the language's lock for local statics. Nothing called inside
  // may come back to Stocks(), as DefaultPalette does, because the initialisation would then wait
  // for itself.
  static Stock* stock = [] {
    auto* s = new Stock;
    s->objects[WHITE_BRUSH] = MakeStock(SolidStock(RGB(255, 255, 255)));
    s->objects[LTGRAY_BRUSH] = MakeStock(SolidStock(RGB(192, 192, 192)));
    s->objects[GRAY_BRUSH] = MakeStock(SolidStock(RGB(128, 128, 128)));
    s->objects[DKGRAY_BRUSH] = MakeStock(SolidStock(RGB(64, 64, 64)));
    s->objects[BLACK_BRUSH] = MakeStock(SolidStock(RGB(0, 0, 0)));
    s->objects[NULL_BRUSH] = MakeStock(SolidStock(0, BS_NULL));
    s->objects[WHITE_PEN] = MakeStock(PenStock(PS_SOLID, RGB(255, 255, 255)));
    s->objects[BLACK_PEN] = MakeStock(PenStock(PS_SOLID, RGB(0, 0, 0)));
    s->objects[NULL_PEN] = MakeStock(PenStock(PS_NULL, 0));
    // Several stock numbers share one font object, and so one handle.
    HGDIOBJ fixed = MakeStock(FontStock(true));
    HGDIOBJ variable = MakeStock(FontStock(false));
    s->objects[OEM_FIXED_FONT] = s->objects[ANSI_FIXED_FONT] = s->objects[SYSTEM_FIXED_FONT] = fixed;
    s->objects[ANSI_VAR_FONT] = s->objects[SYSTEM_FONT] = s->objects[DEVICE_DEFAULT_FONT] = variable;
    s->objects[DEFAULT_GUI_FONT] = variable;
    auto palette = std::make_shared<Palette>();
    palette->entries = StaticColours();
    s->objects[DEFAULT_PALETTE] = MakeStock(palette);
    auto mono = MakeBitmap(1, 1, 1, true, false);
    // Being stock lets this one bitmap be selected into many memory DCs at once and keeps it from
    // being removed.
    mono->stock = true;
    s->monoBitmap = AddObject(mono);
    return s;
  }();
  return *stock;
}

// For handles known to exist: the lookup is not checked for null. The slot's former object is not
// deselected, so the state must be fresh.
void Fill(DcState& s, HGDIOBJ handle) {
  auto o = FindObject(handle);
  MarkSelected(*o, false);
  switch (o->kind) {
    case Kind::kPen: s.pen = std::static_pointer_cast<Pen>(o), s.penHandle = handle; break;
    case Kind::kBrush: s.brush = std::static_pointer_cast<Brush>(o), s.brushHandle = handle; break;
    case Kind::kFont: s.font = std::static_pointer_cast<Font>(o), s.fontHandle = handle; break;
    case Kind::kPalette: s.palette = std::static_pointer_cast<Palette>(o), s.paletteHandle = handle; break;
    case Kind::kBitmap: s.bitmap = std::static_pointer_cast<Bitmap>(o), s.bitmapHandle = handle; break;
    default: break;
  }
}

}  // namespace

HGDIOBJ AddObject(std::shared_ptr<Object> object) {
  Table& t = Objects();
  std::lock_guard lock(t.mutex);
  std::uintptr_t h = t.next;
  // Handles rise in steps of 4: 0x40000, 0x40004 and so on. The table shares ownership of the
  // object until RemoveObject.
  t.next += 4;
  t.objects.emplace(h, std::move(object));
  return reinterpret_cast<HGDIOBJ>(h);
}

std::shared_ptr<Object> FindObject(HGDIOBJ handle) {
  if (!handle) return nullptr;
  Table& t = Objects();
  std::lock_guard lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  // The returned pointer keeps the object alive even if another thread removes its handle right
  // after the lock is released.
  return it == t.objects.end() ? nullptr : it->second;
}

bool RemoveObject(HGDIOBJ handle) {
  Table& t = Objects();
  std::shared_ptr<Object> gone;  // destroyed outside the lock
  // Declared after gone and therefore released before it. A destructor that came back to the table
  // under this lock would deadlock, as the mutex is not recursive.
  std::lock_guard lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  // Stock objects and those a DC still holds stay in the table.
  if (it == t.objects.end() || it->second->stock || it->second->selected > 0) return false;
  gone = std::move(it->second);
  t.objects.erase(it);
  return true;
}

bool MarkSelected(Object& object, bool exclusive) {
  std::lock_guard lock(Objects().mutex);
  // The test and the count happen under one lock, so two threads cannot both win the same bitmap.
  // Stock objects are exempt, since new memory DCs all share one.
  if (exclusive && object.selected > 0 && !object.stock) return false;
  ++object.selected;
  return true;
}

void MarkDeselected(Object* object) {
  // Null is accepted because a state may have empty slots, such as the bitmap of a window DC.
  if (!object) return;
  std::lock_guard lock(Objects().mutex);
  if (object->selected > 0) --object->selected;
}

// Entries run red, green, blue, flags, the reverse of RGBQUAD's colour order, so {128, 0, 0, 0} is
// dark red. The order matters, since a colour is named by its index.
const std::vector<PALETTEENTRY>& StaticColours() {
  static const std::vector<PALETTEENTRY>* colours = new std::vector<PALETTEENTRY>{
      {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
      {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
      {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
      {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0}};
  return *colours;
}

std::shared_ptr<Palette> DefaultPalette() {
  // This is the stock object itself, not a copy: an entry changed through it would show in every
  // DC that has it selected.
  return Find<Palette>(Stocks().objects[DEFAULT_PALETTE], Kind::kPalette);
}

void InitDcState(Dc& dc) {
  Stock& s = Stocks();
  // Drops the old state without lowering its selection counts. A DC already in use must go through
  // ReleaseDcState first, or its former objects could never be deleted.
  dc.s = DcState{};
  Fill(dc.s, s.objects[BLACK_PEN]);
  Fill(dc.s, s.objects[WHITE_BRUSH]);
  Fill(dc.s, s.objects[SYSTEM_FONT]);
  Fill(dc.s, s.objects[DEFAULT_PALETTE]);
  // The type must be set before the call, because it decides whether the DC gets a bitmap.
  if (dc.type == Dc::Type::kMemory) Fill(dc.s, s.monoBitmap);
}

// Lowers the counts while the state still owns the objects, then lets go of them. It covers this
// one state only; those kept in a DC's saved list need their own call.
void ReleaseDcState(DcState& state) {
  MarkDeselected(state.pen.get());
  MarkDeselected(state.brush.get());
  MarkDeselected(state.font.get());
  MarkDeselected(state.palette.get());
  MarkDeselected(state.bitmap.get());
  state = DcState{};
}

// The bitmap has no handle until it is passed to AddObject. Sizes must not be negative, as they
// are converted to unsigned; a failed allocation throws.
std::shared_ptr<Bitmap> MakeBitmap(int width, int height, int bits, bool topDown, bool dibSection) {
  auto b = std::make_shared<Bitmap>();
  b->width = width;
  b->height = height;
  b->bits = bits;
  b->topDown = topDown;
  b->dibSection = dibSection;
  // Device bitmaps keep the classic 16-bit row alignment only in their description; the store is
  // 32-bit aligned either way.
  b->stride = DibStride(width, bits);
  b->pixels.Make(b->stride * static_cast<std::size_t>(height));
  if (bits <= 8) {
    // The table is always full size, so that no masked pixel value can index past it. One-bit
    // bitmaps begin with black and white.
    b->colours.assign(std::size_t{1} << bits, RGBQUAD{0, 0, 0, 0});
    b->colourCount = 1 << bits;
    if (bits == 1) b->colours[1] = RGBQUAD{255, 255, 255, 0};
  }
  return b;
}

PixelView Bitmap::View() {
  PixelView v;
  v.width = width;
  v.height = height;
  v.bits = bits;
  BYTE* base = pixels.data();
  // An empty bitmap takes this branch too, because height - 1 would wrap to a huge offset below.
  if (topDown || height == 0) {
    v.top = base;
    v.pitch = static_cast<std::ptrdiff_t>(stride);
  } else {
    // The top row is stored last. With 3 rows of 12 bytes, top is base + 24, the pitch is -12 and
    // row 2 lands on base.
    v.top = base + stride * static_cast<std::size_t>(height - 1);
    v.pitch = -static_cast<std::ptrdiff_t>(stride);
  }
  v.monochrome = bits == 1 && !dibSection;
  // The view borrows the table and the pixels, so it must not outlive the bitmap.
  if (bits <= 8) v.colours = v.monochrome ? kMonoColours : colours.data();
  return v;
}

// There is no bounds check here or in Write; callers clip first.
std::uint32_t PixelView::Read(int x, int y) const {
  const BYTE* r = Row(y);
  switch (bits) {
    // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down by 5.
    case 1: return (r[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4: return (x & 1) ? (r[x >> 1] & 0x0Fu) : (r[x >> 1] >> 4);
    case 8: return r[x];
    case 16: {
      std::uint16_t v;
      // Copied bytewise so that the row needs no particular alignment. The top bit is not part of
      // a 5-5-5 pixel.
      std::memcpy(&v, r + 2 * x, 2);
      return v & 0x7FFFu;
    }
    case 24: {
      const BYTE* p = r + 3 * x;
      // Blue is stored first, which gives the same 0xRRGGBB value as a 32-bit pixel.
      return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
             (static_cast<std::uint32_t>(p[2]) << 16);
    }
    default: {
      std::uint32_t v;
      std::memcpy(&v, r + 4 * x, 4);
      return v & 0xFFFFFFu;
    }
  }
}

void PixelView::Write(int x, int y, std::uint32_t v) const {
  BYTE* r = Row(y);
  switch (bits) {
    case 1: {
      BYTE bit = static_cast<BYTE>(0x80u >> (x & 7));
      // Below 8 bits a pixel shares its byte with others, so the byte is read, changed and written
      // back.
      r[x >> 3] = (v & 1u) ? (r[x >> 3] | bit) : (r[x >> 3] & ~bit);
      break;
    }
    case 4:
      r[x >> 1] = (x & 1) ? static_cast<BYTE>((r[x >> 1] & 0xF0u) | (v & 0x0Fu))
                          : static_cast<BYTE>((r[x >> 1] & 0x0Fu) | ((v & 0x0Fu) << 4));
      break;
    case 8: r[x] = static_cast<BYTE>(v); break;
    case 16: {
      std::uint16_t w = static_cast<std::uint16_t>(v & 0x7FFFu);
      std::memcpy(r + 2 * x, &w, 2);
      break;
    }
    case 24:
      r[3 * x] = static_cast<BYTE>(v);
      r[3 * x + 1] = static_cast<BYTE>(v >> 8);
      r[3 * x + 2] = static_cast<BYTE>(v >> 16);
      break;
    default: {
      // The unused top byte is stored as 0, whatever it held before.
      std::uint32_t w = v & 0xFFFFFFu;
      std::memcpy(r + 4 * x, &w, 4);
      break;
    }
  }
}

COLORREF ColourOfPixel(const PixelView& view, std::uint32_t p) {
  switch (view.bits) {
    case 1:
    case 4:
    case 8: {
      // Needs a table with an entry for each value; the mask keeps stray high bits from indexing
      // outside it.
      const RGBQUAD& q = view.colours[p & view.Mask()];
      return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    // Widening repeats the top bits at the bottom, so 31 becomes 255 and not 248.
    case 16: return RGB(Expand5((p >> 10) & 31u), Expand5((p >> 5) & 31u), Expand5(p & 31u));
    // A COLORREF has red in its low byte and a pixel has blue there, hence the swap.
    default: return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
  }
}

std::uint32_t PixelOfColour(const PixelView& view, COLORREF c) {
  // Drops the flag byte, which would otherwise have no meaning as a colour.
  c &= 0xFFFFFFu;
  switch (view.bits) {
    case 1:
    case 4:
    case 8: return static_cast<std::uint32_t>(NearestIndex(view.colours, 1 << view.bits, c));
    // Cuts the low three bits of each part: 200 becomes 25, which reads back as 206.
    case 16: return Pack555(c);
    default: return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
                    GetBValue(c);
  }
}

namespace {
// The accessors let one search serve both entry types, whose fields differ in name and order. An
// empty table gives 0.
template <class Entry, class Red, class Green, class Blue>
int Nearest(const Entry* table, int count, COLORREF c, Red red, Green green, Blue blue) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < count; ++i) {
    long dr = static_cast<long>(red(table[i])) - GetRValue(c);
    long dg = static_cast<long>(green(table[i])) - GetGValue(c);
    long db = static_cast<long>(blue(table[i])) - GetBValue(c);
    long d = dr * dr + dg * dg + db * db;
    // Strictly less, so the first of several equal entries wins; -1 marks that nothing has been
    // compared yet.
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
      if (d == 0) break;
    }
  }
  return best;
}
}  // namespace

int NearestIndex(const RGBQUAD* table, int count, COLORREF c) {
  return Nearest(table, count, c, [](const RGBQUAD& q) { return q.rgbRed; },
                 [](const RGBQUAD& q) { return q.rgbGreen; }, [](const RGBQUAD& q) { return q.rgbBlue; });
}

int NearestIndex(const PALETTEENTRY* table, int count, COLORREF c) {
  return Nearest(table, count, c, [](const PALETTEENTRY& e) { return e.peRed; },
                 [](const PALETTEENTRY& e) { return e.peGreen; }, [](const PALETTEENTRY& e) { return e.peBlue; });
}

// Works on raw pixel values, which are indexes in indexed formats. The result may have bits above
// the pixel's depth, so the caller masks it.
std::uint32_t ApplyRop(BYTE rop3, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  switch (rop3) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x55: return ~d;
    case 0x00: return 0;
    case 0xFF: return ~0u;
    default: break;
  }
  // Any other code from its truth table: bit (P << 2 | S << 1 | D) of the code.
  std::uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(rop3 & (1 << i))) continue;
    // Adds the bits where P, S and D match combination i. For 0x5A the set bits are 1, 3, 4 and 6,
    // which together make P ^ D whatever S is.
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r;
}

}  // namespace platform::gdi

using platform::gdi::Kind;

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= 18) return nullptr;
  return platform::gdi::Stocks().objects[index];
}

BOOL DeleteObject(HGDIOBJ object) {
  auto o = platform::gdi::FindObject(object);
  if (!o || o->kind == Kind::kDc) return FALSE;
  // Deleting a stock object reports success but leaves it in place.
  if (o->stock) return TRUE;
  // Fails while a DC has the object selected. On success the object itself lives until o goes out
  // of scope.
  return platform::gdi::RemoveObject(object) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ object) {
  auto o = platform::gdi::FindObject(object);
  if (!o) return 0;
  switch (o->kind) {
    case Kind::kPen: return OBJ_PEN;
    case Kind::kBrush: return OBJ_BRUSH;
    case Kind::kPalette: return OBJ_PAL;
    case Kind::kFont: return OBJ_FONT;
    case Kind::kBitmap: return OBJ_BITMAP;
    // Window and screen DCs are both reported as OBJ_DC.
    case Kind::kDc: return static_cast<platform::gdi::Dc&>(*o).type == platform::gdi::Dc::Type::kMemory ? OBJ_MEMDC : OBJ_DC;
  }
  return 0;
}

int GetObject(HGDIOBJ object, int size, LPVOID out) {
  using namespace platform::gdi;
  auto o = FindObject(object);
  if (!o || o->kind == Kind::kDc) return 0;
  // With no buffer the answer is the size needed; with one too small it is 0 and nothing is
  // written.
  auto put = [&](const void* from, int bytes) {
    if (!out) return bytes;
    if (size < bytes) return 0;
    std::memcpy(out, from, static_cast<std::size_t>(bytes));
    return bytes;
  };
  switch (o->kind) {
    case Kind::kBitmap: {
      auto& b = static_cast<Bitmap&>(*o);
      DIBSECTION ds{};
      ds.dsBm.bmWidth = b.width;
      ds.dsBm.bmHeight = b.height;
      // Device bitmaps report rows rounded to 16 bits: three pixels at 24 bits give 10 bytes,
      // although the store uses 12.
      ds.dsBm.bmWidthBytes = static_cast<LONG>(b.dibSection ? b.stride : ((static_cast<std::size_t>(b.width) * b.bits + 15) / 16) * 2);
      ds.dsBm.bmPlanes = 1;
      ds.dsBm.bmBitsPixel = static_cast<WORD>(b.bits);
      ds.dsBm.bmBits = b.dibSection ? b.pixels.data() : nullptr;
      // A DIB section fills the longer structure only if the buffer has room or the size is being
      // asked for; otherwise the caller gets the BITMAP part.
      if (b.dibSection && (size >= static_cast<int>(sizeof(DIBSECTION)) || !out)) {
        ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
        ds.dsBmih.biWidth = b.width;
        // A negative height marks top-down rows.
        ds.dsBmih.biHeight = b.topDown ? -b.height : b.height;
        ds.dsBmih.biPlanes = 1;
        ds.dsBmih.biBitCount = static_cast<WORD>(b.bits);
        ds.dsBmih.biSizeImage = static_cast<DWORD>(b.pixels.size());
        // The number of colours the DIB declared, which can differ from the size of the full
        // table.
        ds.dsBmih.biClrUsed = b.bits <= 8 ? static_cast<DWORD>(b.colourCount) : 0;
        if (b.bits == 16) ds.dsBitfields[0] = 0x7C00, ds.dsBitfields[1] = 0x03E0, ds.dsBitfields[2] = 0x001F;
        return put(&ds, sizeof(DIBSECTION));
      }
      return put(&ds.dsBm, sizeof(BITMAP));
    }
    case Kind::kPalette: {
      // A palette answers with its entry count as a 16-bit value, not with its entries.
      WORD n = static_cast<WORD>(static_cast<Palette&>(*o).entries.size());
      return put(&n, sizeof n);
    }
    case Kind::kPen: {
      auto& p = static_cast<Pen&>(*o);
      // LOGPEN keeps the width in the x of a point; y is unused.
      LOGPEN lp{static_cast<UINT>(p.style), POINT{p.width, 0}, p.colour};
      return put(&lp, sizeof lp);
    }
    case Kind::kBrush: {
      auto& b = static_cast<Brush&>(*o);
      LOGBRUSH lb{b.style, b.colour, reinterpret_cast<ULONG_PTR>(b.source)};
      return put(&lb, sizeof lb);
    }
    case Kind::kFont: return put(&static_cast<Font&>(*o).log, sizeof(LOGFONT));
    default: return 0;
  }
}
