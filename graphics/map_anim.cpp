/*
 * Plays short animations that block the calling thread until they end. Fire, explosion, bombing
 * and unit frames follow one pattern: save the squares to be covered, draw a frame, wait, and copy
 * the squares back. Two of them have an outer function that opens the map view's DC and an On
 * function that does the work on any DC; without a window the outer one returns 1 and draws
 * nothing. The hex blink saves nothing and instead inverts the back buffer twice. The cell size of
 * the view, 32 or 16, decides which sheet or part of a sheet is used.
 */
#include "graphics/map_anim.h"

#include <vector>

#include "graphics/bitmap_helpers.h"
#include "graphics/blit.h"
#include "graphics/draw_host.h"
#include "graphics/icons.h"
#include "graphics/map_view.h"
#include "graphics/palette.h"
#include "graphics/sheet_layout.h"
#include "graphics/sheets.h"
#include "graphics/view_geometry.h"
#include "model/fog.h"
#include "model/hex.h"
#include "model/host.h"
#include "model/tables.h"
#include "win/kernel.h"
#include "win/mmsys.h"
#include "win/user.h"

namespace {

constexpr WORD RES_EFFECTS = 147;
constexpr WORD RES_BOMB_LAND_32 = 8800, RES_BOMB_WATER_32 = 8802, RES_BOMB_LAND_16 = 8994, RES_BOMB_WATER_16 = 8993;
// An attack takes two slots, and the bombing pattern takes one for the target and one for each
// neighbour in view. A larger pattern needs a wider bitmap.
constexpr int kSaveSlots = 8;

// Any view size other than 32 counts as 16, so the sheet choices below have just two cases.
int CellSize() { return GetViewGeometry()->cellSize == 32 ? 32 : 16; }

// Frames timed from the last one: each waits until its period has passed since the previous.
class Pacer {
 public:
  // With a period of 100 and 30 ms spent drawing, this waits 70; after 120 ms it does not wait,
  // and the lateness is not made up later. Unsigned subtraction stays right when the clock wraps:
  // from 4294967290 to 4 is 10 ms.
  void Wait(unsigned period) {
    const DWORD now = timeGetTime();
    const DWORD passed = now - last_;
    if (passed < period) Delay(period - passed);
    last_ = timeGetTime();
  }

 private:
  // Starts at construction, so the first Wait counts from the moment the Pacer was made.
  DWORD last_ = timeGetTime();
};

// A device bitmap of a picture resource, freed at the end of its scope.
struct Sheet {
  explicit Sheet(WORD id) {
    HPALETTE palette = nullptr;
    bitmap = LoadBitmapResource(id, &palette);
    if (palette) DeleteObject(palette);
  }
  ~Sheet() {
    if (bitmap) DeleteObject(bitmap);
  }
  // Two copies would delete the same bitmap.
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;
  HBITMAP bitmap = nullptr;
};

// The squares of the target that an animation covers, kept side by side in a memory bitmap.
class SaveArea {
 public:
  // With size 32 the bitmap is 256 x 32 and slot 3 starts at x = 96. Each step runs only if the
  // one before it worked, so HasDc and HasBitmap tell the callers which one failed.
  SaveArea(HDC target, int size) : target_(target), size_(size) {
    memory_ = CreateCompatibleDC(target);
    if (memory_) bitmap_ = CreateCompatibleBitmap(target, kSaveSlots * size, size);
    if (bitmap_) old_ = SelectObject(memory_, bitmap_);
  }
  ~SaveArea() {
    // The first bitmap goes back before the deletes, because GDI does not delete a bitmap that is
    // still selected into a DC.
    if (old_) SelectObject(memory_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (memory_) DeleteDC(memory_);
  }
  SaveArea(const SaveArea&) = delete;
  SaveArea& operator=(const SaveArea&) = delete;
  bool HasDc() const { return memory_ != nullptr; }
  bool HasBitmap() const { return bitmap_ != nullptr; }
  // The slot, 0 to 7, is not checked. A slot must be saved before it is restored, and callers test
  // HasBitmap before either.
  void Save(int slot, POINT at) { BitBlt(memory_, slot * size_, 0, size_, size_, target_, at.x, at.y, SRCCOPY); }
  void Restore(int slot, POINT at) { BitBlt(target_, at.x, at.y, size_, size_, memory_, slot * size_, 0, SRCCOPY); }

 private:
  HDC target_;
  int size_;
  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

POINT ViewPoint(int x, int y) {
  int vx, vy;
  CellToView(x, y, &vx, &vy);
  return POINT{vx, vy};
}

// The map view's DC for a drawing, released at the end of its scope; null without the window.
struct MapViewDc {
  MapViewDc() : window(GetDrawHost().MapViewWindow()), dc(window ? GetDC(window) : nullptr) {}
  ~MapViewDc() {
    if (dc) ReleaseDC(window, dc);
  }
  MapViewDc(const MapViewDc&) = delete;
  MapViewDc& operator=(const MapViewDc&) = delete;
  // Must stay declared before dc: members are initialised in the order of declaration, and the
  // initialiser of dc reads window.
  HWND window;
  HDC dc;
};

bool IsWaterForBombs(u16 terrain) { return terrain == 9 || terrain == TERRAIN_SHOAL || terrain == TERRAIN_RIVER; }

}  // namespace

// Sleep is not exact, so the clock is read again after each sleep and only the remainder is slept.
// Zero returns at once.
void Delay(unsigned milliseconds) {
  const DWORD start = timeGetTime();
  for (;;) {
    const DWORD passed = timeGetTime() - start;
    if (passed >= milliseconds) return;
    Sleep(milliseconds - passed);
  }
}

void CentreAndBlink(int x, int y) {
  if (!IsOnMap(x, y)) return;
  ScrollCellIntoView(x, y, 0);
  // Taken after the scroll, which can move the cell within the view.
  POINT at = ViewPoint(x, y);
  PutHexOverlayCentre(at.x, at.y);
  if (HWND window = GetDrawHost().MapViewWindow()) {
    const int s = CellSize();
    RECT r{at.x, at.y, at.x + s, at.y + s};
    InvalidateRect(window, &r, FALSE);
    // Paints now, since no message is handled during the wait that follows. The mark is not taken
    // out of the back buffer here.
    UpdateWindow(window);
  }
  Delay(100);
}

void PutHexOverlayBlink(HDC dc, int x, int y) {
  BITMAPINFOHEADER* back = GetBackBufferHeader();
  const PackedDib* marks = GetMapSheets().marks;
  MarkRect mask{};
  if (!back || !marks || !IsOnMap(x, y) || !MarkSource(MARK_HEX_MASK, CellSize(), 0, mask)) return;
  const int s = CellSize();
  POINT at = ViewPoint(x, y);
  // A second call on the same cell inverts the same pixels back, so calls have to come in pairs to
  // leave the back buffer unchanged.
  InvertDibByMask(back, GetBackBufferPixels(), at.x, at.y, s, s, DibPixels(marks), marks, mask.x, mask.y,
                  TRANSPARENT_INDEX_ZERO);
  if (dc) BitBlt(dc, at.x, at.y, s, s, GetBackBufferDC(), at.x, at.y, SRCCOPY);
  if (HWND window = GetDrawHost().MapViewWindow()) {
    RECT r{at.x, at.y, at.x + s, at.y + s};
    // This only marks the square for a later paint. The copy to dc above is what makes the blink
    // visible at once.
    InvalidateRect(window, &r, FALSE);
  }
}

void BlinkHex(HDC dc, int x, int y, int times) {
  if (!IsOnMap(x, y)) return;
  ScrollCellIntoView(x, y, 0);
  RealizeGamePalette(dc);
  // Each turn inverts twice, so any count leaves the picture as it was. Two turns take about 400
  // ms.
  for (int i = 0; i < times; ++i) {
    Delay(100);
    PutHexOverlayBlink(dc, x, y);
    Delay(100);
    PutHexOverlayBlink(dc, x, y);
  }
}

void ScrollToHexAndBlink(int x, int y, int force) {
  if (!IsOnMap(x, y)) return;
  GetDrawHost().ActivateMapView();
  ScrollCellIntoView(x, y, force);
  MapViewDc view;
  BlinkHex(view.dc, x, y, 2);
}

int AttackEffectAnimation(const BattleForecastRecord* record, int mode) {
  MapViewDc view;
  if (!view.dc) return 1;
  return AttackEffectAnimationOn(view.dc, record, mode);
}

int AttackEffectAnimationOn(HDC dc, const BattleForecastRecord* record, int mode) {
  if (!dc || !record) return 1;
  DrawHost& host = GetDrawHost();
  const int s = CellSize();
  Sheet effects(RES_EFFECTS);
  SaveArea save(dc, s);
  if (!effects.bitmap || !save.HasBitmap()) return 1;
  const AttackResult& a = record->attackerResult;
  const AttackResult& d = record->defenderResult;
  const POINT cells[2] = {ViewPoint(a.x, a.y), ViewPoint(d.x, d.y)};
  // Both squares are saved before the first frame and not saved again, so each restore in either
  // phase brings back the picture from before the attack.
  save.Save(0, cells[0]);
  save.Save(1, cells[1]);
  // At 32 pixels the fire frames lie at y = 0 and the explosions at y = 32. At 16 pixels both lie
  // at y = 64, the explosions from x = 128. Explosion frame 3 is thus at (96, 32) or at (176, 64).
  auto frame = [&](int i, bool explosion) {
    if (s == 32) return POINT{32 * i, explosion ? 32 : 0};
    return POINT{(explosion ? 128 : 0) + 16 * i, 64};
  };
  if (mode != ATTACK_MODE_NO_FIRE && !host.OptionSwitch(OPT_REALFIGHT)) {
    const bool attackerOnly = a.kind == 2 || a.kind == 4 || a.kind == 6;
    Pacer pace;
    for (int i = 0; i < 8; ++i) {
      POINT f = frame(i, false);
      for (int side = 0; side < (attackerOnly ? 1 : 2); ++side) {
        DrawBitmapMasked(dc, cells[side].x, cells[side].y, effects.bitmap, f.x, f.y, s, s);
      }
      pace.Wait(100);
      save.Restore(0, cells[0]);
      save.Restore(1, cells[1]);
    }
  }
  // Index 0 is the attacker and 1 the defender, the same order as in cells and in the save slots;
  // the loops depend on it.
  const bool spared[2] = {a.survives != 0, d.survives != 0};
  if (mode != ATTACK_MODE_AREA && host.OptionSwitch(OPT_BOMB) && !(spared[0] && spared[1])) {
    Delay(500);
    host.PlayMapExplosion(1);
    // Made after the sound call, so time spent there does not shorten the first frame.
    Pacer pace;
    for (int i = 0; i < 8; ++i) {
      POINT f = frame(i, true);
      for (int side = 0; side < 2; ++side) {
        if (!spared[side]) DrawBitmapMasked(dc, cells[side].x, cells[side].y, effects.bitmap, f.x, f.y, s, s);
      }
      pace.Wait(100);
      save.Restore(0, cells[0]);
      save.Restore(1, cells[1]);
    }
  }
  return 1;
}

int PutBomberPattern(const BattleForecastRecord* record, int mode) {
  MapViewDc view;
  if (!view.dc) return 1;
  return PutBomberPatternOn(view.dc, record, mode);
}

int PutBomberPatternOn(HDC dc, const BattleForecastRecord* record, int mode) {
  if (record) {
    // Runs to its end first and puts its squares back, so the pattern below saves the map and not
    // a leftover frame.
    AttackEffectAnimationOn(dc, record, mode);
    if (mode != ATTACK_MODE_AREA) return 1;
  }
  DrawHost& host = GetDrawHost();
  if (!record || !dc || !host.OptionSwitch(OPT_BOMB)) return 1;
  const int s = CellSize();
  Sheet land(s == 32 ? RES_BOMB_LAND_32 : RES_BOMB_LAND_16), water(s == 32 ? RES_BOMB_WATER_32 : RES_BOMB_WATER_16);
  SaveArea save(dc, s);
  // Tested before the bitmap, because without a DC there is no bitmap either and the message would
  // name the wrong one.
  if (!save.HasDc()) {
    ShowMessage("PutBomberPattern", MSG_CANNOT_CREATE_DC);
    return 0;
  }
  if (!save.HasBitmap()) {
    ShowMessage("PutBomberPattern", MSG_CANNOT_CREATE_BITMAP);
    return 0;
  }
  struct Slot {
    POINT at;
    bool water;
  };
  std::vector<Slot> slots;
  const u16 tx = record->defenderResult.x, ty = record->defenderResult.y;
  if (!IsOnMap(tx, ty)) return 1;
  slots.push_back({ViewPoint(tx, ty), IsWaterForBombs(GetMapCell(tx, ty)->terrain)});
  CellInfo around[HEXDIR_COUNT];
  GetNeighbourCells(tx, ty, around);
  for (const CellInfo& n : around) {
    // The map limits are tested first, so the view test is asked only about cells that exist.
    if (n.x < MAP_SIZE && n.y < MAP_SIZE && IsCellInView(n.x, n.y)) slots.push_back({ViewPoint(n.x, n.y), IsWaterForBombs(n.terrain)});
  }
  // All squares are saved before anything is drawn, so no slot can hold part of a frame even where
  // squares meet.
  for (std::size_t i = 0; i < slots.size(); ++i) save.Save(static_cast<int>(i), slots[i].at);
  host.PlayMapExplosion(2);
  for (int frame = 0; frame < 9; ++frame) {
    for (const Slot& slot : slots) {
      DrawBitmapMasked(dc, slot.at.x, slot.at.y, slot.water ? water.bitmap : land.bitmap, frame * s, 0, s, s);
    }
    // A fixed wait on top of the drawing time, unlike the Pacer, which counts drawing time in.
    Delay(66);
    for (std::size_t i = 0; i < slots.size(); ++i) save.Restore(static_cast<int>(i), slots[i].at);
  }
  return 1;
}

void GoMoveWeapon(int mode, int, u16 party, int x, int y) {
  if (party >= PARTY_COUNT || !IsOnMap(x, y) || !IsCellInView(x, y)) return;
  const GameStateRecord& g = *GetGameState();
  if (IsFogOfWarOn() && g.viewNation != g.nation) return;
  MapViewDc view;
  if (!view.dc) return;
  const int s = CellSize();
  SaveArea save(view.dc, s);
  if (!save.HasDc()) {
    ShowMessage("GoMoveWeapon", MSG_CANNOT_CREATE_DC);
    return;
  }
  if (!save.HasBitmap()) {
    ShowMessage("GoMoveWeapon", MSG_CANNOT_CREATE_BITMAP);
    return;
  }
  const PartyRecord& p = GetPartyTable()[party];
  // The table holds the parties nation by nation: party 0 belongs to nation 1 and party
  // PARTIES_PER_NATION to nation 2.
  const u16 nation = static_cast<u16>(party / PARTIES_PER_NATION + 1);
  POINT at = ViewPoint(x, y);
  save.Save(0, at);
  if (s == 32) {
    DrawWeaponIcon(view.dc, at.x, at.y, p.weapon, nation);
  } else if (p.weapon < WEAPON_COUNT && GetMapSheets().unit16) {
    const int top = UnitSheetTop(16, GetWeaponTable()[p.weapon].icon16);
    DrawSheetCellOnDC(view.dc, at.x, at.y, 16, GetMapSheets().unit16, (nation - 1) * 16, top);
  }
  Delay(100);
  if (mode == 1) {
    GetGameHost().RedrawMap();
  } else {
    save.Restore(0, at);
  }
}
