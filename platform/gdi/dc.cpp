// Device contexts: window, class and own DCs, BeginPaint's DC, memory DCs and the screen DC;
// their attributes, SaveDC and RestoreDC, clipping, and where each one's pixels are.
#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "gdi/gdi_objects.h"
#include "user/drawing_hooks.h"
#include "user/window_manager.h"

namespace platform::gdi {
namespace {

// Class and own DCs: by window (CS_OWNDC) or by class name (CS_CLASSDC).
struct KeptDcs {
  std::mutex mutex;
  std::map<HWND, HDC> own;
  std::map<std::string, HDC> byClass;
};

// Allocated once and never freed, so it can still be used while other static objects are being
// destroyed at exit.
KeptDcs& Kept() {
  static auto* kept = new KeptDcs;
  return *kept;
}

// A null window gives a screen DC, for which ResolveTarget finds no pixels. Each call makes a new
// object that somebody must destroy, unless KeptDcOf holds on to it.
HDC MakeWindowDc(HWND window, bool client) {
  auto dc = std::make_shared<Dc>();
  dc->type = window ? Dc::Type::kWindow : Dc::Type::kScreen;
  dc->window = window;
  dc->client = client;
  InitDcState(*dc);
  return static_cast<HDC>(AddObject(dc));
}

void DestroyDc(HDC handle) {
  if (auto dc = FindDc(handle)) {
    // The saved states hold selection marks of their own, made in SaveDC, so they have to be
    // released along with the current state. Otherwise their objects would still count as selected
    // after the DC is gone.
    ReleaseDcState(dc->s);
    for (DcState& s : dc->saved) ReleaseDcState(s);
    dc->saved.clear();
  }
  RemoveObject(handle);
}

// The kept DC of a window of a CS_OWNDC or CS_CLASSDC class, made on first use; null for others.
HDC KeptDcOf(HWND window) {
  DWORD style = GetClassLong(window, GCL_STYLE);
  if (!(style & (CS_OWNDC | CS_CLASSDC))) return nullptr;
  KeptDcs& k = Kept();
  std::lock_guard lock(k.mutex);
  // There is no call here when a window is destroyed, so own DCs of dead windows are swept out
  // whenever a kept DC is asked for. erase returns the next entry, which keeps the loop valid
  // while it removes.
  for (auto it = k.own.begin(); it != k.own.end();) {  // the DCs of windows that are gone
    if (!IsWindow(it->first)) {
      DestroyDc(it->second);
      it = k.own.erase(it);
    } else {
      ++it;
    }
  }
  HDC* slot;
  // CS_OWNDC is tested first and wins when a class has both styles.
  if (style & CS_OWNDC) {
    slot = &k.own[window];
  } else {
    char name[256] = {};
    GetClassName(window, name, sizeof name);
    slot = &k.byClass[name];
  }
  // The slot is null on first use, and its handle may also no longer name a DC; in both cases a
  // new one is made.
  if (!*slot || !FindDc(*slot)) *slot = MakeWindowDc(window, true);
  auto dc = FindDc(*slot);
  // A class DC serves every window of its class in turn, so it is pointed at the asking window on
  // each call. Its other attributes stay as the last user left them.
  dc->window = window;
  dc->kept = true;
  return *slot;
}

// Rectangles that do not meet give an empty one rather than one turned inside out: 0..10 against
// 20..30 gives left 20 and right 10, and right is then raised to 20.
RECT Clamp(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// Empty pieces are dropped, so an empty list means that nothing can be drawn.
void IntersectAll(std::vector<RECT>& clip, const RECT& with) {
  std::vector<RECT> out;
  for (const RECT& c : clip) {
    RECT r = Clamp(c, with);
    if (r.right > r.left && r.bottom > r.top) out.push_back(r);
  }
  clip.swap(out);
}

}  // namespace

// Finds the pixels behind a DC and the rectangles that may be drawn, both in the coordinates of
// the target. It is worked out afresh from the DC's present state, so a newly selected bitmap or a
// changed clip counts from the next call. False means that there is nothing to draw on.
bool ResolveTarget(const Dc& dc, Target& t) {
  t = Target{};
  if (dc.type == Dc::Type::kScreen) return false;
  if (dc.type == Dc::Type::kMemory) {
    if (!dc.s.bitmap) return false;
    t.view = dc.s.bitmap->View();
    t.clip.push_back(RECT{0, 0, t.view.width, t.view.height});
  } else {
    WindowDrawTarget w;
    if (!GetWindowDrawTarget(dc.window, dc.client, w) || !w.pixels) return false;
    t.view.top = reinterpret_cast<BYTE*>(w.pixels);
    // Window pixels are 4 bytes each, so a width of 640 gives rows 2560 bytes apart.
    t.view.pitch = static_cast<std::ptrdiff_t>(w.width) * 4;
    t.view.width = w.width;
    t.view.height = w.height;
    t.view.bits = 32;
    t.origin = w.origin;
    t.clip = std::move(w.clip);
    t.window = dc.window;
    t.showNow = !dc.painting;
    // The paint rectangle and the user clip are kept in DC coordinates, so both are moved by the
    // origin before they meet the target's clip list.
    if (dc.painting) IntersectAll(t.clip, Offset(dc.paintRect, t.origin.x, t.origin.y));
  }
  if (dc.s.clipped) IntersectAll(t.clip, Offset(dc.s.userClip, t.origin.x, t.origin.y));
  return true;
}

// Bitmap targets have no window and stop here. Drawing on a window is marked each time, but the
// desktop is presented at once only outside painting, so a paint made of many calls does not
// present after each of them.
void FinishTarget(const Target& t, const RECT& changed) {
  if (!t.window || changed.right <= changed.left || changed.bottom <= changed.top) return;
  MarkWindowDrawn(t.window, changed);
  if (t.showNow) PresentDesktop();
}

// The right and bottom edges are outside: a clip of 0..10 takes x from 0 to 9.
bool InClip(const Target& t, int x, int y) {
  for (const RECT& c : t.clip) {
    if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) return true;
  }
  return false;
}

COLORREF PlainColour(const Dc& dc, COLORREF c) {
  // A high byte of 1 makes the low 16 bits a palette index: 0x01000005 is entry 5 of the DC's
  // palette, or of the static colours when it has none. An index past the end uses entry 0. Other
  // values just lose the high byte.
  if ((c >> 24) == 0x01) {
    const auto& entries = dc.s.palette ? dc.s.palette->entries : StaticColours();
    std::size_t i = c & 0xFFFFu;
    if (i >= entries.size()) i = 0;
    const PALETTEENTRY& e = entries[i];
    return RGB(e.peRed, e.peGreen, e.peBlue);
  }
  return c & 0xFFFFFFu;
}

}  // namespace platform::gdi

// The window layer's hooks: BeginPaint's DC and the colour of a class's background brush.
namespace platform {

HDC AcquirePaintDc(HWND window, const RECT& paintRect) {
  HDC handle = gdi::KeptDcOf(window);
  if (!handle) handle = gdi::MakeWindowDc(window, true);
  auto dc = gdi::FindDc(handle);
  // On a kept DC the flag and rectangle are set on the object that GetDC also returns for this
  // window, so drawing through either handle is held to the paint rectangle until ReleasePaintDc.
  dc->painting = true;
  dc->paintRect = paintRect;
  return handle;
}

void ReleasePaintDc(HWND, HDC handle) {
  auto dc = gdi::FindDc(handle);
  if (!dc) return;
  // A kept DC lives on, so the flag must be cleared or its later drawing would stay clipped to the
  // old paint rectangle.
  dc->painting = false;
  if (!dc->kept) gdi::DestroyDc(handle);
}

bool BrushColour(HBRUSH brush, COLORREF* colour) {
  auto b = gdi::Find<gdi::Brush>(brush, gdi::Kind::kBrush);
  // Brushes of other styles have no single colour; the caller's value is then left alone.
  if (!b || b->style != BS_SOLID) return false;
  *colour = b->colour & 0xFFFFFFu;
  return true;
}

}  // namespace platform

using platform::gdi::Dc;
using platform::gdi::DcState;
using platform::gdi::FindDc;
using platform::gdi::Kind;

HDC GetDC(HWND window) {
  if (window && !IsWindow(window)) return nullptr;
  if (window) {
    if (HDC kept = platform::gdi::KeptDcOf(window)) return kept;
  }
  return platform::gdi::MakeWindowDc(window, true);
}

HDC GetWindowDC(HWND window) {
  if (window && !IsWindow(window)) return nullptr;
  // A kept DC covers the client area only, so a new one is made here even for windows of CS_OWNDC
  // classes.
  return platform::gdi::MakeWindowDc(window, window == nullptr);
}

int ReleaseDC(HWND, HDC handle) {
  auto dc = FindDc(handle);
  if (!dc || dc->type == Dc::Type::kMemory) return 0;
  // A kept DC counts as released but stays alive with its attributes for the next GetDC.
  if (!dc->kept) platform::gdi::DestroyDc(handle);
  return 1;
}

HWND WindowFromDC(HDC handle) {
  auto dc = FindDc(handle);
  return dc ? dc->window : nullptr;
}

HDC CreateCompatibleDC(HDC) {
  auto dc = std::make_shared<Dc>();
  dc->type = Dc::Type::kMemory;
  platform::gdi::InitDcState(*dc);
  return static_cast<HDC>(platform::gdi::AddObject(dc));
}

BOOL DeleteDC(HDC handle) {
  auto dc = FindDc(handle);
  if (!dc || dc->kept) return FALSE;
  platform::gdi::DestroyDc(handle);
  return TRUE;
}

// Copies the state and marks each object in it once more, so an object stays selected while a
// saved level refers to it, even after another takes its place in the DC. The result is the level
// that RestoreDC takes, counted from 1.
int SaveDC(HDC handle) {
  auto dc = FindDc(handle);
  if (!dc) return 0;
  DcState copy = dc->s;
  for (platform::gdi::Object* o : {static_cast<platform::gdi::Object*>(copy.pen.get()),
                                   static_cast<platform::gdi::Object*>(copy.brush.get()),
                                   static_cast<platform::gdi::Object*>(copy.font.get()),
                                   static_cast<platform::gdi::Object*>(copy.palette.get()),
                                   static_cast<platform::gdi::Object*>(copy.bitmap.get())}) {
    if (o) platform::gdi::MarkSelected(*o, false);
  }
  dc->saved.push_back(std::move(copy));
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int level) {
  auto dc = FindDc(handle);
  if (!dc) return FALSE;
  int n = static_cast<int>(dc->saved.size());
  // Positive levels are absolute and negative ones count back from the newest. With three saved,
  // -1 gives index 2 and 1 gives index 0; level 0 gives -1 and is refused.
  int index = level < 0 ? n + level : level - 1;
  if (index < 0 || index >= n) return FALSE;
  // Levels newer than the wanted one are thrown away, each giving up its marks.
  while (static_cast<int>(dc->saved.size()) > index + 1) {
    platform::gdi::ReleaseDcState(dc->saved.back());
    dc->saved.pop_back();
  }
  platform::gdi::ReleaseDcState(dc->s);
  // The saved copy already has its marks from SaveDC, so it is moved into place without marking
  // again.
  dc->s = std::move(dc->saved.back());
  dc->saved.pop_back();
  return TRUE;
}

int GetDeviceCaps(HDC handle, int index) {
  auto dc = FindDc(handle);
  if (!dc) return 0;
  // A memory DC reports the depth of its bitmap: with one of 8 bits NUMCOLORS is 256, and with 24
  // or 32 bits it is -1.
  int bits = dc->type == Dc::Type::kMemory && dc->s.bitmap ? dc->s.bitmap->bits : 32;
  switch (index) {
    case HORZRES: return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES: return GetSystemMetrics(SM_CYSCREEN);
    case BITSPIXEL: return bits;
    case PLANES: return 1;
    case NUMCOLORS: return bits <= 8 ? (1 << bits) : -1;
    case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT;  // no palette device
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    case NUMRESERVED: return 20;
    default: return 0;
  }
}

int GetClipBox(HDC handle, LPRECT rect) {
  auto dc = FindDc(handle);
  if (!dc || !rect) return 0;
  platform::gdi::Target t;
  *rect = RECT{};
  // The results are the Windows region kinds: 0 error, 1 empty, 2 one rectangle, 3 several. A DC
  // without a target counts as empty.
  if (!platform::gdi::ResolveTarget(*dc, t) || t.clip.empty()) return 1;
  RECT box = t.clip[0];
  for (const RECT& c : t.clip) box = platform::Union(box, c);
  *rect = platform::Offset(box, -t.origin.x, -t.origin.y);
  return t.clip.size() == 1 ? 2 : 3;
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
  auto dc = FindDc(handle);
  if (!dc) return 0;
  RECT r{left, top, right, bottom};
  if (dc->s.clipped) {
    RECT both;
    // The clip can only shrink. When nothing is left, an empty rectangle is stored with clipped
    // still set, as clearing that flag would allow drawing everywhere.
    dc->s.userClip = platform::Intersect(dc->s.userClip, r, both) ? both : RECT{left, top, left, top};
  } else {
    dc->s.userClip = r;
    dc->s.clipped = true;
  }
  return platform::Empty(dc->s.userClip) ? 1 : 2;
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
  auto dc = FindDc(handle);
  auto o = platform::gdi::FindObject(object);
  if (!dc || !o) return nullptr;
  DcState& s = dc->s;
  auto swap = [&](auto& slot, HGDIOBJ& slotHandle, bool exclusive) -> HGDIOBJ {
    // Selecting the current object again changes no marks, so a bitmap does not run into the
    // exclusive mark that this same DC gave it.
    if (slotHandle == object) return object;
    // The new object is marked before the old one is let go, so a refusal leaves the DC as it was.
    if (!platform::gdi::MarkSelected(*o, exclusive)) return nullptr;
    platform::gdi::MarkDeselected(slot.get());
    HGDIOBJ old = slotHandle;
    // The cast does no check of its own; the switch on kind below picks the slot of the matching
    // type.
    slot = std::static_pointer_cast<typename std::decay_t<decltype(slot)>::element_type>(o);
    slotHandle = object;
    return old;
  };
  switch (o->kind) {
    case Kind::kPen: return swap(s.pen, s.penHandle, false);
    case Kind::kBrush: return swap(s.brush, s.brushHandle, false);
    case Kind::kFont: return swap(s.font, s.fontHandle, false);
    case Kind::kBitmap:
      if (dc->type != Dc::Type::kMemory) return nullptr;
      return swap(s.bitmap, s.bitmapHandle, true);
    default: return nullptr;  // palettes go through SelectPalette
  }
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
  auto dc = FindDc(handle);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->s.penHandle;
    case OBJ_BRUSH: return dc->s.brushHandle;
    case OBJ_FONT: return dc->s.fontHandle;
    case OBJ_PAL: return dc->s.paletteHandle;
    case OBJ_BITMAP: return dc->s.bitmapHandle;
    default: return nullptr;
  }
}

namespace {
// The result type comes from the failure value alone, and what the function returns is converted
// to it.
template <class T, class F>
T WithDc(HDC handle, T fail, F f) {
  auto dc = FindDc(handle);
  return dc ? f(*dc) : fail;
}
}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF c) {
  // exchange stores the new value and hands back the old one, which is what the caller gets.
  return WithDc(dc, CLR_INVALID, [&](Dc& d) { return std::exchange(d.s.text, c); });
}
COLORREF GetTextColor(HDC dc) {
  return WithDc(dc, CLR_INVALID, [](Dc& d) { return d.s.text; });
}
COLORREF SetBkColor(HDC dc, COLORREF c) {
  return WithDc(dc, CLR_INVALID, [&](Dc& d) { return std::exchange(d.s.background, c); });
}
COLORREF GetBkColor(HDC dc) {
  return WithDc(dc, CLR_INVALID, [](Dc& d) { return d.s.background; });
}
int SetBkMode(HDC dc, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return WithDc(dc, 0, [&](Dc& d) { return std::exchange(d.s.bkMode, mode); });
}
int GetBkMode(HDC dc) {
  return WithDc(dc, 0, [](Dc& d) { return d.s.bkMode; });
}
UINT SetTextAlign(HDC dc, UINT align) {
  return WithDc(dc, GDI_ERROR, [&](Dc& d) { return std::exchange(d.s.align, align); });
}
int SetStretchBltMode(HDC dc, int mode) {
  // A mode out of range is refused before the DC is touched, so the old one stays.
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return WithDc(dc, 0, [&](Dc& d) { return std::exchange(d.s.stretchMode, mode); });
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  return WithDc(dc, FALSE, [&](Dc& d) {
    // The old position is copied out before it is overwritten; a null pointer skips the copy.
    if (previous) *previous = d.s.position;
    d.s.position = POINT{x, y};
    return TRUE;
  });
}

BOOL GetCurrentPositionEx(HDC dc, LPPOINT position) {
  return WithDc(dc, FALSE, [&](Dc& d) {
    if (position) *position = d.s.position;
    return TRUE;
  });
}
