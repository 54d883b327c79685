// Logical palettes, their selection into DCs and the system palette of the true-colour desktop.
#include <algorithm>
#include <mutex>
#include <vector>

#include "gdi/gdi_objects.h"

namespace platform::gdi {
namespace {

// Shared table of 256 colours, read and written under its mutex. The constructor puts the first
// ten static colours at 0-9 and the last ten at 246-255. The slots between start as zeroed
// entries, and RealizeOnSystemPalette is what fills them.
struct SystemPalette {
  std::mutex mutex;
  PALETTEENTRY entries[256] = {};
  SystemPalette() {
    const auto& statics = StaticColours();
    for (int i = 0; i < 10; ++i) {
      entries[i] = statics[static_cast<std::size_t>(i)];
      entries[246 + i] = statics[static_cast<std::size_t>(10 + i)];
    }
  }
};

// The object is created on first use and never freed, so it stays usable by code that runs during
// static destruction.
SystemPalette& System() {
  static auto* system = new SystemPalette;
  return *system;
}

// EnumWindows callback: TRUE keeps the enumeration going. The wParam carries the window that
// realised its palette, so a receiver can recognise a change it caused itself.
BOOL PostPaletteChanged(HWND top, LPARAM from) {
  PostMessage(top, WM_PALETTECHANGED, static_cast<WPARAM>(from), 0);
  return TRUE;
}

}  // namespace

void CopySystemPalette(PALETTEENTRY out[256]) {
  SystemPalette& s = System();
  std::lock_guard lock(s.mutex);
  std::copy(std::begin(s.entries), std::end(s.entries), out);
}

// Copies colours index for index, without matching them to similar ones. Only slots 10-245 can
// change, so the static colours survive: a palette of 16 entries touches slots 10-15 at most.
void RealizeOnSystemPalette(const Palette& palette, HWND window) {
  bool changed = false;
  {
    SystemPalette& s = System();
    std::lock_guard lock(s.mutex);
    for (std::size_t i = 10; i < 246 && i < palette.entries.size(); ++i) {
      const PALETTEENTRY& e = palette.entries[i];
      // An explicit entry holds a hardware palette index instead of a colour, so there is nothing
      // to copy.
      if (e.peFlags & PC_EXPLICIT) continue;
      PALETTEENTRY& to = s.entries[i];
      if (to.peRed != e.peRed || to.peGreen != e.peGreen || to.peBlue != e.peBlue) {
        to = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0};
        changed = true;
      }
    }
  }
  // Posted rather than sent: a window of another thread may be waiting for this one.
  if (changed) EnumWindows(PostPaletteChanged, reinterpret_cast<LPARAM>(window));
}

}  // namespace platform::gdi

using platform::gdi::Find;
using platform::gdi::Kind;
using platform::gdi::Palette;

HPALETTE CreatePalette(const LOGPALETTE* log) {
  if (!log || log->palNumEntries == 0 || log->palNumEntries > 1024) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto p = std::make_shared<Palette>();
  // The entries follow the header in one block, so the caller must supply palNumEntries of them.
  p->entries.assign(log->palPalEntry, log->palPalEntry + log->palNumEntries);
  return static_cast<HPALETTE>(platform::gdi::AddObject(p));
}

HPALETTE SelectPalette(HDC handle, HPALETTE palette, BOOL forceBackground) {
  auto dc = platform::gdi::FindDc(handle);
  auto p = Find<Palette>(palette, Kind::kPalette);
  if (!dc || !p) return nullptr;
  auto& s = dc->s;
  HGDIOBJ old = s.paletteHandle;
  // Selecting the palette already held skips the marking, but the background flag below is still
  // updated.
  if (old != palette) {
    platform::gdi::MarkSelected(*p, false);
    platform::gdi::MarkDeselected(s.palette.get());
    s.palette = p;
    s.paletteHandle = palette;
  }
  s.backgroundPalette = forceBackground != FALSE;
  return static_cast<HPALETTE>(old);
}

UINT RealizePalette(HDC handle) {
  auto dc = platform::gdi::FindDc(handle);
  if (!dc || !dc->s.palette) return GDI_ERROR;
  // Only a foreground palette of a window DC that is not a stock one reaches the system palette.
  // In the other cases the call just reports the palette's size.
  if (dc->type == platform::gdi::Dc::Type::kWindow && !dc->s.backgroundPalette && !dc->s.palette->stock) {
    platform::gdi::RealizeOnSystemPalette(*dc->s.palette, dc->window);
  }
  return static_cast<UINT>(dc->s.palette->entries.size());
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  auto p = Find<Palette>(palette, Kind::kPalette);
  if (!p) return 0;
  UINT size = static_cast<UINT>(p->entries.size());
  if (!entries) return size;
  if (start >= size) return 0;
  // start < size is known here, so the subtraction cannot wrap. With 256 entries, start 250 and
  // count 10, six are copied.
  UINT n = std::min(count, size - start);
  std::copy_n(p->entries.begin() + start, n, entries);
  return n;
}

// Changes the logical palette alone; the system palette takes the new colours at the next
// RealizePalette.
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  auto p = Find<Palette>(palette, Kind::kPalette);
  if (!p || p->stock || !entries) return 0;
  UINT size = static_cast<UINT>(p->entries.size());
  if (start >= size) return 0;
  UINT n = std::min(count, size - start);
  std::copy_n(entries, n, p->entries.begin() + start);
  return n;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour) {
  auto p = Find<Palette>(palette, Kind::kPalette);
  if (!p) return CLR_INVALID;
  // The mask drops the top byte, which marks palette-relative colours, so PALETTEINDEX(5) is
  // matched as RGB(5, 0, 0).
  return static_cast<UINT>(
      platform::gdi::NearestIndex(p->entries.data(), static_cast<int>(p->entries.size()), colour & 0xFFFFFFu));
}

UINT GetSystemPaletteEntries(HDC, UINT start, UINT count, PALETTEENTRY* entries) {
  if (!entries) return 256;
  if (start >= 256) return 0;
  PALETTEENTRY all[256];
  // Taking the whole table under the lock first gives the caller entries from one moment, not a
  // mix of two realisations.
  platform::gdi::CopySystemPalette(all);
  UINT n = std::min(count, 256 - start);
  std::copy_n(all + start, n, entries);
  return n;
}

// The use is checked but not stored, so the previous value reported for a valid call is
// SYSPAL_STATIC, in line with GetSystemPaletteUse.
UINT SetSystemPaletteUse(HDC dc, UINT use) {
  if (!platform::gdi::FindDc(dc) || (use != SYSPAL_STATIC && use != SYSPAL_NOSTATIC)) return SYSPAL_ERROR;
  return SYSPAL_STATIC;
}

UINT GetSystemPaletteUse(HDC dc) { return platform::gdi::FindDc(dc) ? SYSPAL_STATIC : SYSPAL_ERROR; }
