/*
 * Plays the map's attack, bombing, blinking and centring animations on a bitmap and checks both
 * their timing and their pictures. The animation sheets are filled with one code per frame, so a
 * single pixel at a cell's centre tells which frame is up. Time is virtual: a wait with time left
 * first calls back into the test, which samples the cells, and then ends at once. The fixture
 * fills the sheets, sets the zoom and paints the canvas before it takes the snapshot that shows
 * whether an animation has put the picture back. The blink and centring tests look into the back
 * buffer instead.
 */
#include "graphics/map_anim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "coded_sheets.h"
#include "fixtures/game_tables.h"
#include "fixtures/world.h"
#include "graphics/draw_host.h"
#include "graphics/map_view.h"
#include "graphics/view_geometry.h"
#include "platform/gdi_fixture.h"
#include "test_resources.h"
#include "win/clock.h"

namespace {

// Frame codes of the animation sheets: every pixel of a frame carries it.
constexpr int kFire32 = 10, kExplosion32 = 30, kFire16 = 50, kExplosion16 = 70, kLand = 90, kWater = 110;

// A clock that jumps to every wait's deadline at once, noting the wait and what was shown then.
class FrameClock : public platform::Clock {
 public:
  std::uint64_t Milliseconds() override { return now_; }
  std::int64_t CalendarSeconds() override { return 0; }
  // The lock and the condition variable stay untouched, so nothing really sleeps and an animation
  // runs through in one call.
  void WaitUntil(std::unique_lock<std::mutex>&, std::condition_variable&, std::uint64_t deadline) override {
    // A wait without a deadline could never end here, since no other thread moves this clock on.
    ASSERT_NE(deadline, platform::kNoDeadline);
    // A deadline already reached leaves no entry, so the length of waits counts just the waits
    // that take time.
    if (deadline <= now_) return;
    waits.push_back(deadline - now_);
    // The hook runs before the time moves on, so it sees the picture that stays up during this
    // wait.
    if (onWait) onWait();
    now_ = deadline;
  }
  std::vector<std::uint64_t> waits;  // the length of each wait, in order
  std::function<void()> onWait;

 private:
  std::uint64_t now_ = 5000;
};

// Answers the two options that gate the effects from plain fields and leaves the others to the
// base class. The defaults, 0 and 1, let both fire and explosions play on the map.
struct Switches : DrawHost {
  int realFight = 0, bomb = 1;
  std::vector<int> sounds;
  int OptionSwitch(int option) override {
    if (option == OPT_REALFIGHT) return realFight;
    if (option == OPT_BOMB) return bomb;
    return DrawHost::OptionSwitch(option);
  }
  void PlayMapExplosion(int which) override { sounds.push_back(which); }
};

// Writes a whole packed 8-bit bitmap over the resource's bytes: a 40-byte header, 256 colours of 4
// bytes, then the pixels. The callback gets y counted from the top.
void FillSheet(const AnimationSheetResource& r, const std::function<int(int x, int y)>& value) {
  std::memset(r.bytes, 0, r.size);
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = r.width;
  h.biHeight = r.height;
  h.biPlanes = 1;
  h.biBitCount = 8;
  h.biClrUsed = 256;
  std::memcpy(r.bytes, &h, sizeof h);
  std::memcpy(r.bytes + 40, CodedColours(), 1024);
  // Rows are padded to a multiple of four bytes: a width of 30 gives (30 + 3) & ~3 = 32.
  int stride = (r.width + 3) & ~3;
  for (int y = 0; y < r.height; ++y) {
    // A positive height means that the bottom row is stored first, so row y from the top goes to
    // stored row height - 1 - y.
    for (int x = 0; x < r.width; ++x) r.bytes[40 + 1024 + (r.height - 1 - y) * stride + x] = static_cast<unsigned char>(value(x, y));
  }
}

class MapAnimTest : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    ClearWorld();
    // The first sheet holds both sizes: a row of 32-pixel fire, a row of 32-pixel explosions, then
    // the 16-pixel frames with fire in the left 128 pixels and explosions to the right. The pixel
    // (40, 0) gets 10 + 40 / 32 = 11, the second fire frame.
    FillSheet(kAnimationSheets[0], [](int x, int y) {
      if (y < 32) return kFire32 + x / 32;
      if (y < 64) return kExplosion32 + x / 32;
      return x < 128 ? kFire16 + x / 16 : kExplosion16 + (x - 128) / 16;
    });
    // The other four sheets are single strips of square frames, so the height is also the frame's
    // width. Sheets 2 and 4 get the water codes, 1 and 3 the land codes.
    for (int i = 1; i < 5; ++i) {
      int size = kAnimationSheets[i].height;
      bool water = i == 2 || i == 4;
      FillSheet(kAnimationSheets[i], [&](int x, int) { return (water ? kWater : kLand) + x / size; });
    }
    InstallCodedSheets(4);
    Zoom(32);
    SetDrawHost(&host_);
    // The canvas shows a pattern that the animations must put back.
    for (int y = 0; y < 200; ++y) {
      // Red and green follow the position, so a background put back a few pixels off would differ
      // from the snapshot.
      for (int x = 0; x < 300; ++x) SetPixel(dib_.dc(), x, y, RGB(x % 200, y % 200, 33));
    }
    before_ = Pixels();
  }
  void TearDown() override {
    // The host is a member of the fixture and dies with it, so the global pointer to it must be
    // dropped here.
    SetDrawHost(nullptr);
    DestroyMapBackBuffer();
    FreeMapGraphics();
    GameTablesTest::TearDown();
  }
  void Zoom(int size) {
    SetViewGeometry(64, static_cast<u32>(size));
    MapViewGeometry& g = *GetViewGeometry();
    g.visibleColumns = g.visibleRows = 8;
    // The furthest scroll is the map's 64 cells less the 8 visible ones.
    g.maxScrollColumn = g.maxScrollRow = 56;
  }
  std::vector<std::uint32_t> Pixels() const {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 300; ++x) out.push_back(dib_.Pixel32(x, y));
    }
    return out;
  }
  // The frame code shown at a cell's square (its centre), 0 when the canvas shows there.
  int Shown(int x, int y) const {
    int vx, vy;
    CellToView(x, y, &vx, &vy);
    int s = static_cast<int>(GetViewGeometry()->cellSize);
    std::uint32_t p = dib_.Pixel32(vx + s / 2, vy + s / 2);
    // Pixel32 has red in the high byte and RGB() wants it in the low one, so the channels are
    // taken apart and put together again.
    return CodedIndex(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
  }
  // Runs an animation, noting at every wait what each cell shows.
  std::vector<std::vector<int>> Play(const std::function<void()>& animation, std::vector<std::pair<int, int>> cells) {
    std::vector<std::vector<int>> shown;
    // Adds one row per recorded wait, so shown[i] belongs to waits[i] as long as waits was empty
    // before the call.
    clock_.onWait = [&] {
      std::vector<int> now;
      for (auto [x, y] : cells) now.push_back(Shown(x, y));
      shown.push_back(now);
    };
    platform::ScopedClock use(clock_);
    animation();
    // The hook refers to locals of this call and must not outlive it.
    clock_.onWait = nullptr;
    return shown;
  }
  // The attacker stands at (2, 2) and the defender at (4, 3). A nonzero spared flag keeps the
  // explosion off that side; the fields not set here are zero.
  BattleForecastRecord Battle(u16 kind, u8 attackerSpared, u8 defenderSpared) const {
    BattleForecastRecord r{};
    r.attackerResult.x = 2;
    r.attackerResult.y = 2;
    r.attackerResult.kind = kind;
    r.attackerResult.survives = attackerSpared;
    r.defenderResult.x = 4;
    r.defenderResult.y = 3;
    r.defenderResult.survives = defenderSpared;
    return r;
  }

  Switches host_;
  FrameClock clock_;
  Dib dib_{300, 200, 32};
  std::vector<std::uint32_t> before_;
};

std::vector<std::uint64_t> Repeat(std::uint64_t v, int n) { return std::vector<std::uint64_t>(static_cast<std::size_t>(n), v); }

TEST_F(MapAnimTest, FireThenExplosionFramesPlayOnTheVirtualClockAndPutEverythingBack) {
  BattleForecastRecord battle = Battle(1, 1, 0);
  auto shown = Play([&] { EXPECT_EQ(AttackEffectAnimationOn(dib_.dc(), &battle, 1), 1); }, {{2, 2}, {4, 3}});
  // Eight fire frames of 100 ms, a pause of 500, then eight explosion frames of 100: 17 waits,
  // with the pause at index 8 and the explosions from index 9.
  std::vector<std::uint64_t> waits = Repeat(100, 8);
  waits.push_back(500);
  for (int i = 0; i < 8; ++i) waits.push_back(100);
  EXPECT_EQ(clock_.waits, waits);
  ASSERT_EQ(shown.size(), 17u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(shown[i], (std::vector<int>{kFire32 + i, kFire32 + i})) << i;
    EXPECT_EQ(shown[9 + i], (std::vector<int>{0, kExplosion32 + i})) << i;  // the attacker was spared
  }
  EXPECT_EQ(shown[8], (std::vector<int>{0, 0}));  // the squares are back during the pause
  EXPECT_EQ(host_.sounds, std::vector<int>{1});
  EXPECT_EQ(Pixels(), before_);
}

TEST_F(MapAnimTest, TheOptionsAndTheModeGateTheFrames) {
  struct Case {
    int realFight, bomb, mode;
    u16 kind;
    u8 attackerSpared, defenderSpared;
    int fireFrames, explosionFrames;
    std::vector<int> firstFrame;
  } cases[] = {
      {0, 1, 1, 1, 0, 0, 8, 8, {kFire32, kFire32}},
      {1, 1, 1, 1, 0, 0, 0, 8, {kExplosion32, kExplosion32}},  // the battle display shows the fire
      {0, 1, 3, 1, 0, 0, 0, 8, {kExplosion32, kExplosion32}},  // mode 3: no fire
      {0, 1, 2, 1, 0, 0, 8, 0, {kFire32, kFire32}},            // mode 2: no explosion
      {0, 0, 1, 1, 0, 0, 8, 0, {kFire32, kFire32}},            // explosions off
      {0, 1, 1, 1, 1, 1, 8, 0, {kFire32, kFire32}},            // both spared
      {0, 1, 1, 4, 1, 1, 8, 0, {kFire32, 0}},                  // an area weapon's fire at the attacker only
  };
  for (const Case& c : cases) {
    host_.realFight = c.realFight;
    host_.bomb = c.bomb;
    // The clock lives through all the cases, so its list is emptied before each one.
    clock_.waits.clear();
    BattleForecastRecord battle = Battle(c.kind, c.attackerSpared, c.defenderSpared);
    auto shown = Play([&] { AttackEffectAnimationOn(dib_.dc(), &battle, c.mode); }, {{2, 2}, {4, 3}});
    // The pause comes with the explosions: 8 + 8 + 1 = 17 waits with both effects, 0 + 8 + 1 = 9
    // without fire, and 8 with fire alone.
    std::size_t frames = static_cast<std::size_t>(c.fireFrames + c.explosionFrames + (c.explosionFrames ? 1 : 0));
    EXPECT_EQ(clock_.waits.size(), frames) << c.mode << " " << c.realFight << " " << c.bomb;
    // Without fire the first wait is the pause before the explosions.
    std::size_t first = c.fireFrames ? 0 : 1;
    if (shown.size() > first) {
      EXPECT_EQ(shown[first], c.firstFrame) << c.mode;
    }
    EXPECT_EQ(Pixels(), before_);
  }
}

TEST_F(MapAnimTest, TheBombingPatternCoversTheTargetAndItsNeighboursInView) {
  SetTerrain(4, 3, 9);      // the target on the sea
  SetTerrain(5, 3, 7);      // a river to its east
  SetTerrain(4, 2, 5);      // shoal
  BattleForecastRecord battle = Battle(1, 1, 1);
  // E, NE, NW, W, SW, SE of (4, 3) on an odd row.
  std::vector<std::pair<int, int>> cells = {{4, 3}, {5, 3}, {5, 2}, {4, 2}, {3, 3}, {4, 4}, {5, 4}};
  auto shown = Play([&] { EXPECT_EQ(PutBomberPatternOn(dib_.dc(), &battle, ATTACK_MODE_AREA), 1); }, cells);
  // Both sides are spared, so the attack's part is eight fire frames with no pause or explosions.
  // The bombing's nine frames of 66 ms follow and start at index 8.
  std::vector<std::uint64_t> waits = Repeat(100, 8);
  for (int i = 0; i < 9; ++i) waits.push_back(66);
  EXPECT_EQ(clock_.waits, waits);
  ASSERT_EQ(shown.size(), 17u);
  for (int i = 0; i < 9; ++i) {
    // Each cell picks its strip by its own terrain: sea, river and shoal show water frames, the
    // plain cells around them land frames, all in step.
    EXPECT_EQ(shown[8 + i], (std::vector<int>{kWater + i, kWater + i, kLand + i, kWater + i, kLand + i, kLand + i,
                                              kLand + i}))
        << i;
  }
  EXPECT_EQ(host_.sounds, std::vector<int>{2});
  EXPECT_EQ(Pixels(), before_);
  // Other modes show the attack's effects only; without explosions nothing is bombed.
  clock_.waits.clear();
  Play([&] { EXPECT_EQ(PutBomberPatternOn(dib_.dc(), &battle, 1), 1); }, {});
  EXPECT_EQ(clock_.waits, Repeat(100, 8));
  host_.bomb = 0;
  clock_.waits.clear();
  Play([&] { EXPECT_EQ(PutBomberPatternOn(dib_.dc(), &battle, ATTACK_MODE_AREA), 1); }, {});
  EXPECT_EQ(clock_.waits, Repeat(100, 8));
}

TEST_F(MapAnimTest, AtTheMapsCornerOnlyTheNeighboursOnTheMapAndInViewAreBombed) {
  Zoom(16);
  BattleForecastRecord battle = Battle(1, 1, 1);
  battle.defenderResult.x = 0;
  battle.defenderResult.y = 0;
  // With fire left to the battle display and both sides spared, the attack's part has no frames,
  // so the nine waits are all the bombing's.
  host_.realFight = 1;
  // (0, 0) has two neighbours on the map, (1, 0) and (0, 1), both in view; nothing beyond them.
  auto shown = Play([&] { PutBomberPatternOn(dib_.dc(), &battle, ATTACK_MODE_AREA); }, {{0, 0}, {1, 0}, {0, 1}, {2, 0}});
  ASSERT_EQ(shown.size(), 9u);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(shown[i], (std::vector<int>{kLand + i, kLand + i, kLand + i, 0}));
  EXPECT_EQ(Pixels(), before_);
}

TEST_F(MapAnimTest, ABlinkInvertsTheHexTwiceAndLeavesTheBackBufferAsItWas) {
  ASSERT_TRUE(CreateMapBackBuffer(272, 200));
  BYTE* pixels = GetBackBufferPixels();
  // Neighbouring bytes differ, so a hex put back in the wrong place would not match the copy.
  for (DWORD i = 0; i < GetBackBufferHeader()->biSizeImage; ++i) pixels[i] = static_cast<BYTE>(i * 13);
  std::vector<BYTE> back(pixels, pixels + GetBackBufferHeader()->biSizeImage);
  // A count of 0 returns without a wait.
  Play([&] { BlinkHex(dib_.dc(), 3, 3, 0); }, {});
  EXPECT_TRUE(clock_.waits.empty());
  std::vector<BYTE> inverted;
  clock_.onWait = nullptr;
  std::vector<int> phases;
  {
    platform::ScopedClock use(clock_);
    int vx, vy;
    CellToView(3, 3, &vx, &vy);
    const int stride = 272;
    clock_.onWait = [&] {
      // The hex's centre in the back buffer: inverted on every second wait.
      BYTE now = pixels[(200 - 1 - (vy + 16)) * stride + vx + 16];
      BYTE was = back[(200 - 1 - (vy + 16)) * stride + vx + 16];
      // A byte never equals its own complement, so the two states cannot be confused; -1 marks a
      // value that is neither.
      phases.push_back(now == was ? 0 : now == static_cast<BYTE>(~was) ? 1 : -1);
    };
    BlinkHex(dib_.dc(), 3, 3, 2);
    clock_.onWait = nullptr;
  }
  EXPECT_EQ(clock_.waits, Repeat(100, 4));
  // Each blink waits once with the hex as it was and once with it inverted, so two blinks make
  // four waits.
  EXPECT_EQ(phases, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(std::vector<BYTE>(pixels, pixels + GetBackBufferHeader()->biSizeImage), back);
}

TEST_F(MapAnimTest, CentringPutsTheCentreMarkOnTheCellAndWaits) {
  ASSERT_TRUE(CreateMapBackBuffer(272, 200));
  std::memset(GetBackBufferPixels(), 200, GetBackBufferHeader()->biSizeImage);
  Play([&] { CentreAndBlink(3, 3); }, {});
  EXPECT_EQ(clock_.waits, Repeat(100, 1));
  int vx, vy;
  // The position is asked for after the call, so it follows whatever scroll the centring has left.
  CellToView(3, 3, &vx, &vy);
  const BYTE* row = GetBackBufferPixels() + (200 - 1 - (vy + CodeRowsOf(32).centre)) * 272;
  EXPECT_EQ(row[vx], CODE_CENTRE);
}

}  // namespace
