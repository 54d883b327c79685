// The scene start: the two side records from the request, the windows' places, the pictures and
// sounds of the scene, and the release of the drawing thread.
#include <algorithm>
#include <cstring>

#include "model/messages.h"
#include "realfight/scene.h"
#include "realfight/sound.h"
#include "realfight/state.h"

namespace {

constexpr i32 kMuzzleLimit = 1000;

// Copies at most limit bytes of a text into a field of limit + 1 bytes, ending with a zero.
void CopyText(char* field, std::size_t limit, const char* text) {
  std::memset(field, 0, limit + 1);
  if (!text) return;
  std::size_t n = 0;
  while (n < limit && text[n]) ++n;
  std::memcpy(field, text, n);
}

// Strengths from records and saved games: 0..10.
int Strength(i32 value) { return std::clamp<i32>(value, 0, FULL_STRENGTH); }

void FillSide(RealFightSide& s, const RealFightRequestSide& r, const RealFightRequestSide& other) {
  const UnitDataRecord* u = FightUnitData(r.unitDataIndex);
  s.framePicture = std::clamp<i32>(r.nationIndex, 0, FIGHT_FRAME_PICTURE_COUNT - 1);
  s.unitDataIndex = u ? r.unitDataIndex : -1;
  s.unitKind = u ? u->kind : -1;
  s.category = r.category;
  s.background = FightBackgroundOf(r.terrain, u ? u->category : -1, s.unitKind);
  CopyText(s.unitName, 32, r.weaponName);
  CopyText(s.armName, 16, r.armName);
  CopyText(s.partyName, 32, r.partyName);
  CopyText(s.categoryName, 16, r.categoryName);
  s.firePattern = 0;
  s.muzzleX = s.muzzleY = 0;
  if (u && r.armSlot >= 0 && r.armSlot < FIGHT_ARM_COUNT) {
    const UnitDataArm& arm = u->arms[r.armSlot];
    // A pattern out of the table's range is no pattern.
    if (arm.pattern >= 1 && arm.pattern <= FIGHT_PATTERN_COUNT) {
      s.firePattern = arm.pattern;
      // Pattern 33 packs two 16-bit points; any other muzzle is a point near the picture.
      s.muzzleX = arm.pattern == 33 ? arm.muzzleX : std::clamp<i32>(arm.muzzleX, -kMuzzleLimit, kMuzzleLimit);
      s.muzzleY = arm.pattern == 33 ? arm.muzzleY : std::clamp<i32>(arm.muzzleY, -kMuzzleLimit, kMuzzleLimit);
    }
  }
  for (int i = 0; i < FIGHT_MACHINES; ++i) {
    s.present[i] = s.kill[i] = 0;
    s.hitRegistered[i] = 0;
    s.effectFlags[i] = 0;
    s.target[i] = s.deathFrame[i] = -1;
    s.r0[i] = FightRandom() % 100;
    s.r1[i] = FightRandom() % 100;
    s.r2[i] = FightRandom() % 100;
  }
  const int n = Strength(r.strengthBefore);
  const int m = std::max(1, Strength(other.strengthBefore));  // a divisor
  const int lost = std::max(0, Strength(other.strengthBefore) - Strength(other.strengthAfter));
  if (IsWholePartyKind(s.unitKind)) {
    s.present[0] = n;
    for (int i = 0; i < FIGHT_MACHINES; ++i) {
      s.target[i] = i % m;
      s.kill[i] = i < lost;
    }
    return;
  }
  int order[FIGHT_MACHINES];
  for (int i = 0; i < FIGHT_MACHINES; ++i) order[i] = i;
  // Every place of the m is a partner of the exchange, not only the ones before i.
  for (int i = m - 1; i >= 1; --i) std::swap(order[i], order[FightRandom() % m]);
  for (int i = 0; i < n; ++i) s.present[i] = 1;
  for (int i = 0; i < FIGHT_MACHINES; ++i) {
    s.target[i] = order[i % m];
    s.kill[i] = i < lost;
    if (i >= n && !s.kill[i]) s.target[i] = 0;
  }
}

// The vertical shift of a side's window in eighths of its height: aircraft fly higher, what is
// under water lies lower.
void ShiftOf(int a, int d, int& shiftA, int& shiftD) {
  auto under = [](int b) { return b == FIGHT_BG_UNDERWATER || b == FIGHT_BG_UNDERWATER_SHOAL; };
  shiftA = shiftD = 0;
  if ((a == FIGHT_BG_AIR && d != FIGHT_BG_AIR) || (!under(a) && under(d))) {
    shiftA = -1, shiftD = 1;
  } else if ((a != FIGHT_BG_AIR && d == FIGHT_BG_AIR) || (under(a) && !under(d))) {
    shiftA = 1, shiftD = -1;
  }
}

}  // namespace

int FightBackgroundOf(int terrain, int category, int unitKind) {
  int b = terrain;
  switch (category) {
    case FIGHT_CAT_HIGH_AIR:
    case FIGHT_CAT_LOW_AIR: b = FIGHT_BG_AIR; break;
    case FIGHT_CAT_SEA:
      if (terrain == 4) b = FIGHT_BG_SHOAL_SHIP;
      else if (terrain == 7) b = FIGHT_BG_RIVER_SHIP;
      else if (terrain == 30) b = FIGHT_BG_PORT_SHIP;
      else if (terrain == 41) b = FIGHT_BG_BRIDGE_WATER;
      break;
    case FIGHT_CAT_UNDERWATER: b = terrain == 4 ? FIGHT_BG_UNDERWATER_SHOAL : FIGHT_BG_UNDERWATER; break;
    case FIGHT_CAT_GROUND:
      if (terrain == 5) b = 4;
      break;
    default: break;
  }
  if (unitKind == FIGHT_KIND_SITE) b = FIGHT_BG_STATIC_TARGET;
  return b >= 0 && b < FIGHT_BACKGROUND_COUNT ? b : FIGHT_BG_NONE;
}

void PlaceFightWindows() {
  RealFightState& st = FightState();
  RECT desktop{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  const int w = desktop.right - desktop.left, h = desktop.bottom - desktop.top;
  st.windowY[0] = st.windowY[1] = h / 2 - FIGHT_HEIGHT / 2;
  if (w < 2 * FIGHT_WIDTH + 16) {
    st.windowX[0] = 0;
    st.windowX[1] = w - FIGHT_WIDTH;
  } else {
    st.windowX[0] = w / 2 - FIGHT_WIDTH - 8;
    st.windowX[1] = w / 2 + 8;
  }
}

void FillFightSides(const RealFightRequest& request) {
  RealFightState& st = FightState();
  for (int side = 0; side < 2; ++side) FillSide(st.sides[side], request.sides[side], request.sides[1 - side]);
  // A whole-party target is one machine: every shot aims at it.
  for (int side = 0; side < 2; ++side) {
    if (IsWholePartyKind(st.sides[1 - side].unitKind)) {
      for (i32& t : st.sides[side].target) t = 0;
    }
  }
}

bool StartRealFight(const RealFightRequest* request, bool loadSounds) {
  RealFightState& st = FightState();
  EnterCriticalSection(&st.section);
  ++st.sceneSerial;
  FillFightSides(*request);
  st.totalFrames = FIGHT_TOTAL_FRAMES;
  LoadFightPictures();  // what is missing is not drawn
  PlaceFightWindows();
  int shift[2];
  ShiftOf(st.sides[0].background, st.sides[1].background, shift[0], shift[1]);
  for (int side = 0; side < 2; ++side) {
    if (st.windows[side]) {
      SetWindowPos(st.windows[side], nullptr, st.windowX[side], st.windowY[side] + shift[side] * FIGHT_HEIGHT / 8, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  if (loadSounds) LoadFightSounds();
  for (HWND w : st.windows) {
    if (w) SendMessage(w, RFM_START, 0, 0);
  }
  LeaveCriticalSection(&st.section);
  SetEvent(st.startEvent);
  for (HWND w : st.windows) {
    if (w) ShowWindow(w, SW_RESTORE);
  }
  return true;
}
