// The pictures a scene loads for its two sides.
#include "realfight/data_files.h"
#include "realfight/state.h"

// Loads the pictures a scene draws from into the one shared state, and frees them again.
// LoadFightPictures takes the frame pictures and backgrounds of both sides, then the sprites, then
// the category picture; a failure makes the result false but does not keep the later ones from
// loading. The slots found are written into the side records, which must therefore be filled
// beforehand. FreeFightPictures empties the stores but leaves those slot numbers standing, so
// ResetRealFight clears the records right after it.
RealFightState& FightState() {
  static RealFightState state;
  return state;
}

const UnitDataRecord* FightUnitData(int unitDataIndex) {
  if (unitDataIndex < 0 || unitDataIndex >= FIGHT_UNIT_DATA_COUNT) return nullptr;
  return &FightState().unitData[unitDataIndex];
}

bool LoadFramePicture(int side, int number) {
  RealFightState& st = FightState();
  const std::string name = FightFramePictureFile(number);
  if (name.empty()) {
    FreeFightPicture(st.framePictures[side]);
    return false;
  }
  return LoadFightPicture((st.folder + name).c_str(), st.framePictures[side]);
}

// Returns the slot, or -1 when the number has no file, its picture does not load or no slot is
// free. Slots are shared by number: when both sides show background 7, the second call returns the
// first one's slot and loads nothing.
int LoadFightBackground(int number) {
  RealFightState& st = FightState();
  const std::string name = FightBackgroundFile(number);
  if (name.empty()) return -1;
  for (int i = 0; i < FIGHT_BACKGROUND_SLOTS; ++i) {
    if (st.backgrounds[i].number == number) return i;
  }
  for (int i = 0; i < FIGHT_BACKGROUND_SLOTS; ++i) {
    FightBackgroundSlot& slot = st.backgrounds[i];
    if (slot.number != -1) continue;
    if (!LoadFightPicture((st.folder + name).c_str(), slot.picture)) return -1;
    // Set only after a successful load, so a slot that failed still counts as free.
    slot.number = number;
    return i;
  }
  return -1;
}

bool LoadSideSprites(RealFightSide& s, const RealFightSide& other) {
  RealFightState& st = FightState();
  const int pattern = s.firePattern;
  if (pattern < 1 || pattern > FIGHT_PATTERN_COUNT) return true;
  // Pattern 48 (the missile salvo) has no weapon picture: its machines are the shots.
  if (FightWeaponFile(pattern)) {
    s.weaponSlot = st.sprites.Find(st.folder, FIGHT_SPRITE_WEAPON, pattern, 0);
    if (s.weaponSlot < 0) return false;
  }
  FightSpriteRef effects[FIGHT_FIRE_EFFECTS];
  // The effects depend on the background of the side shot at, so both records must be filled
  // before either side loads.
  const int n = FightFireEffects(pattern, other.background, effects);
  for (int i = 0; i < n; ++i) {
    s.fireEffects[i] = st.sprites.Find(st.folder, effects[i].kind, effects[i].id, 0);
    if (s.fireEffects[i] < 0) return false;
  }
  const int second = FightSecondBackground(pattern);
  if (second != FIGHT_BG_NONE) {
    s.secondBackgroundSlot = LoadFightBackground(second);
    if (s.secondBackgroundSlot < 0) return false;
  }
  return true;
}

bool LoadFightSprites() {
  RealFightState& st = FightState();
  bool ok = true;
  for (int side = 0; side < 2; ++side) {
    RealFightSide& s = st.sides[side];
    const RealFightSide& o = st.sides[1 - side];
    if (const UnitDataRecord* u = FightUnitData(s.unitDataIndex)) {
      // Helicopters ask for variant 1 as attacker and 2 as defender; two sides of another kind
      // with the same picture ask for the same sprite.
      const int variant = s.unitKind == FIGHT_KIND_HELICOPTERS ? side + 1 : 0;
      s.unitSlot = st.sprites.Find(st.folder, FIGHT_SPRITE_UNIT, u->picture - 1, variant);
      ok = s.unitSlot >= 0 && ok;
    }
    // The call stands before ok because && would skip it after an earlier failure.
    ok = LoadSideSprites(s, o) && ok;
    int a = -1, b = -1;
    FightExplosionEffects(s.unitKind, o.firePattern, a, b);
    if (a >= 0) {
      s.effectA = st.sprites.Find(st.folder, FIGHT_SPRITE_EFFECT, a, 0);
      ok = s.effectA >= 0 && ok;
    }
    if (b >= 0) {
      s.effectB = st.sprites.Find(st.folder, FIGHT_SPRITE_EFFECT, b, 0);
      ok = s.effectB >= 0 && ok;
    }
  }
  return ok;
}

bool LoadFightPictures() {
  RealFightState& st = FightState();
  bool ok = true;
  for (int side = 0; side < 2; ++side) {
    RealFightSide& s = st.sides[side];
    ok = LoadFramePicture(side, s.framePicture) && ok;
    if (s.background != FIGHT_BG_NONE) {
      s.backgroundSlot = LoadFightBackground(s.background);
      ok = s.backgroundSlot >= 0 && ok;
    }
  }
  ok = LoadFightSprites() && ok;
  ok = LoadFightPicture((st.folder + FIGHT_CATEGORY_FILE).c_str(), st.category) && ok;
  return ok;
}

void FreeFightPictures() {
  RealFightState& st = FightState();
  for (FightPicture& p : st.framePictures) FreeFightPicture(p);
  for (FightBackgroundSlot& b : st.backgrounds) {
    FreeFightPicture(b.picture);
    // Without this the next scene would find the old number and use a freed picture.
    b.number = -1;
  }
  st.sprites.FreeAll();
  FreeFightPicture(st.category);
}
