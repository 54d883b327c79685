/*
 * Prepares scenes that are drawn straight into memory, without the display's windows or timing.
 * Begin turns two request sides into filled sides, writes the pictures they need and loads them;
 * DrawFrame then draws both sides, and Checksum, PlayPixel or the watched sprite requests show the
 * result. The display's global state points into the fixture's pictures, so SetUp lends them and
 * TearDown takes them back. Frames should be drawn in rising order, since the sides carry hits and
 * deaths from one to the next.
 */
#include "scene_fixture.h"

#include <cstring>

#include "realfight/data_files.h"
#include "realfight/renderers.h"
#include "realfight/scene.h"
#include "realfight/state.h"

namespace {

// Indexed by record like kCategories below, so the two tables must keep the same order.
constexpr int kKinds[KIND_RECORDS] = {0, 6, 1, 7, 5, 10, 11, 12, 13, 14, 20, 21, 22, 30, 31, 32};
constexpr int kCategories[KIND_RECORDS] = {
    FIGHT_CAT_HIGH_AIR, FIGHT_CAT_LOW_AIR, FIGHT_CAT_HIGH_AIR, FIGHT_CAT_LOW_AIR, FIGHT_CAT_LOW_AIR,
    FIGHT_CAT_GROUND,   FIGHT_CAT_GROUND,  FIGHT_CAT_GROUND,   FIGHT_CAT_GROUND,  FIGHT_CAT_GROUND,
    FIGHT_CAT_SEA,      FIGHT_CAT_UNDERWATER, FIGHT_CAT_SEA,   FIGHT_CAT_GROUND,  FIGHT_CAT_HIGH_AIR,
    FIGHT_CAT_GROUND,
};

// The size of a synthetic picture by its file: room for every rectangle its routines read.
void SizeOf(const std::string& name, int& w, int& h) {
  // Later lines override earlier ones, so their order matters: ef02b.dat first gets 800 x 32 with
  // its prefix and then 14 x 800.
  w = 480, h = 496;  // unit and weapon pictures
  if (name == "wp34.dat") w = h = 4;
  if (name.rfind("ef02", 0) == 0) w = 800, h = 32;
  if (name == "ef02b.dat") w = 14, h = 800;
  if (name.rfind("ef0", 0) == 0 && name.rfind("ef02", 0) != 0) w = 200, h = 960;
  if (name.rfind("ef1", 0) == 0) w = 200, h = 960;
}

}  // namespace

MemoryPicture::MemoryPicture(int w, int h) : pixels(static_cast<std::size_t>(w) * h) {
  // The picture only points into the vector, which must not be resized while it is in use. The
  // stride counts pixels, not bytes.
  picture.bits = pixels.data();
  picture.width = w;
  picture.height = h;
  picture.stride = w;
}

std::string SyntheticSprite(int w, int h, int seed) {
  return fight_files::Sprite(w, h, [seed](int x, int y) {
    // Leaves every fourth 4 x 4 block along a row or column clear; with seed 0 these include x 0
    // to 3 and 16 to 19 in the top rows.
    if ((x / 4 + y / 4 + seed) % 4 == 0) return 0u;
    const unsigned v = static_cast<unsigned>(x * 31 + y * 17 + seed * 1009) * 2654435761u;
    // The bits set here keep an opaque pixel from coming out as 0, which Sprite would take for
    // transparent.
    return ((v >> 17) & 0x7FFF) | 0x0421u;
  });
}

void SceneTest::SetUp() {
  FightTest::SetUp();
  RealFightState& st = FightState();
  st.folder = folder_->ProgramFolder() + "rf/";
  for (int side = 0; side < 2; ++side) st.offscreen[side] = pictures_[side].picture;
}

void SceneTest::TearDown() {
  // The observer holds a pointer to this test and must not outlive it.
  SetFightSpriteObserver(nullptr, nullptr);
  RealFightState& st = FightState();
  FreeFightPictures();
  for (RealFightSide& s : st.sides) std::memset(&s, 0, sizeof s);
  for (FightPicture& p : st.offscreen) p = FightPicture();
  std::memset(st.unitData, 0, sizeof st.unitData);
  FightTest::TearDown();
}

UnitDataRecord SceneTest::KindRecord(int record, int pattern) {
  UnitDataRecord r{};
  r.category = kCategories[record];
  r.kind = kKinds[record];
  r.arms[0] = {pattern, 40, 30};
  // Pattern 33 packs two numbers into each of these fields: 40 and 10 in the low and high half of
  // one, 4 and 34 in the other.
  if (pattern == 33) r.arms[0] = {pattern, 40 | (10 << 16), 4 | (34 << 16)};
  r.picture = 200 + record;
  return r;
}

RealFightRequestSide SceneTest::KindSide(int record, int nation, int before, int after, int terrain) {
  return Side(record, nation, terrain, before, after, 0);
}

void SceneTest::Begin(const RealFightRequestSide& attacker, int attackerPattern, const RealFightRequestSide& defender,
                      int defenderPattern, std::uint32_t seed) {
  RealFightState& st = FightState();
  std::memset(st.unitData, 0, sizeof st.unitData);
  // Each side a record of its own, also when both show the same kind.
  RealFightRequest request{};
  request.sides[0] = attacker;
  request.sides[1] = defender;
  // Moves the defender past the attacker's range of records. KindRecord still gets the unshifted
  // index, which selects the kind.
  request.sides[1].unitDataIndex += KIND_RECORDS;
  st.unitData[request.sides[0].unitDataIndex] = KindRecord(attacker.unitDataIndex, attackerPattern);
  st.unitData[request.sides[1].unitDataIndex] = KindRecord(defender.unitDataIndex, defenderPattern);
  // Seeded before the sides are filled, so that everything from there on repeats from run to run.
  SeedFightRandom(seed);
  FillFightSides(request);
  // Every picture the two sides load, drawn large.
  std::set<std::string> names;
  std::set<int> backgrounds;
  for (int side = 0; side < 2; ++side) {
    const RealFightSide& s = st.sides[side];
    const RealFightSide& o = st.sides[1 - side];
    const UnitDataRecord& u = st.unitData[s.unitDataIndex];
    names.insert(FightSpriteFile(FIGHT_SPRITE_UNIT, u.picture - 1, s.unitKind == FIGHT_KIND_HELICOPTERS ? side + 1 : 0));
    if (const char* w = FightWeaponFile(s.firePattern)) names.insert(w);
    FightSpriteRef fx[FIGHT_FIRE_EFFECTS];
    // Effects depend on both sides: the fire uses the opponent's background, and the explosions
    // below the opponent's fire pattern.
    for (int i = 0, n = FightFireEffects(s.firePattern, o.background, fx); i < n; ++i) {
      names.insert(FightSpriteFile(fx[i].kind, fx[i].id, 0));
    }
    int a = -1, b = -1;
    FightExplosionEffects(s.unitKind, o.firePattern, a, b);
    for (int e : {a, b}) {
      if (e >= 0) names.insert(FightEffectFile(e));
    }
    backgrounds.insert(s.background);
    if (FightSecondBackground(s.firePattern) != FIGHT_BG_NONE) backgrounds.insert(FightSecondBackground(s.firePattern));
  }
  for (const std::string& name : names) {
    // A test may call Begin several times; a file already written is kept.
    if (!written_.insert(name).second) continue;
    int w = 0, h = 0;
    SizeOf(name, w, h);
    int seed = 0;
    // The seed comes from the name alone, so a picture looks the same whichever scene asks for it
    // first, and the checksums hold.
    for (char c : name) seed = seed * 7 + c;
    folder_->Write(name, SyntheticSprite(w, h, seed % 97));
  }
  for (int n : backgrounds) {
    if (!written_.insert(FightBackgroundFile(n)).second) continue;
    folder_->Write(FightBackgroundFile(n), fight_files::Bmp24(640, FIGHT_PLAY_HEIGHT, [n](int x, int y) {
                     return ((x * 3 + n * 40) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x ^ y) & 0xFF);
                   }));
  }
  LoadFightPictures();
}

void SceneTest::DrawFrame(int frame) {
  for (MemoryPicture& p : pictures_) std::fill(p.pixels.begin(), p.pixels.end(), u16{0});
  // The phase follows the frame as given, while the drawn frame stops at the last one, so a later
  // frame repeats the last picture in its own phase.
  const int phase = FightPhaseOf(frame);
  const int drawn = std::min(frame, FIGHT_TOTAL_FRAMES - 1);
  for (int side = 0; side < 2; ++side) DrawFightScene(drawn, side, phase);
}

std::uint64_t SceneTest::Checksum() const {
  std::uint64_t h = 14695981039346656037ull;
  for (const MemoryPicture& p : pictures_) {
    for (int y = 0; y < FIGHT_PLAY_HEIGHT; ++y) {
      const u16* row = p.picture.Row(FIGHT_PLAY_Y + y) + FIGHT_PLAY_X;
      // Each step depends on the one before, so a pixel that moves changes the sum as well as one
      // that changes colour. Only the play area counts.
      for (int x = 0; x < FIGHT_PLAY_WIDTH; ++x) h = (h ^ row[x]) * 1099511628211ull;
    }
  }
  return h;
}

u16 SceneTest::PlayPixel(int side, int x, int y) const {
  // The attacker's side is mirrored: x = 0 is its rightmost play column, but the defender's
  // leftmost.
  const int column = side == FIGHT_SIDE_ATTACKER ? FIGHT_PLAY_X + FIGHT_PLAY_WIDTH - 1 - x : FIGHT_PLAY_X + x;
  return pictures_[side].picture.Row(FIGHT_PLAY_Y + y)[column];
}

void SceneTest::Watch() {
  // Drops the requests of earlier frames, so calling this before each DrawFrame leaves just that
  // frame's.
  requests_.clear();
  SetFightSpriteObserver(
      [](void* context, const FightSpriteRequest& r) { static_cast<SceneTest*>(context)->requests_.push_back(r); },
      this);
}
