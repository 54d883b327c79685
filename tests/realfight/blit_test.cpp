// The pixel routines of a scene: rectangles clipped to the play area and to their sprite, in both
// orientations on both sides, the blends, the fills and the scrolling background.
#include <gtest/gtest.h>

#include <vector>

#include "realfight/blit.h"
#include "realfight/state.h"
#include "scene_fixture.h"

namespace {

// A sprite whose pixel (x, y) is colour y << 8 | (x + 1), transparent at column 2 of row 1.
FightSprite Coded(int w, int h) {
  FightSprite s;
  s.width = w;
  s.height = h;
  s.pixels.assign(static_cast<std::size_t>(2 * w * h), 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool hole = x == 2 && y == 1;
      s.pixels[static_cast<std::size_t>(y * w + x)] = hole ? 0 : static_cast<u16>(y << 8 | (x + 1));
      s.pixels[static_cast<std::size_t>(w * h + y * w + x)] = hole ? FIGHT_MASK_CLEAR : 0;
    }
  }
  s.Mirror();
  return s;
}

// The pixel at play (x, y) of a canvas, through its mirror.
u16 Play(const FightCanvas& c, int x, int y) {
  const int column = c.mirrored ? FIGHT_PLAY_X + FIGHT_PLAY_WIDTH - 1 - x : FIGHT_PLAY_X + x;
  return c.picture->Row(FIGHT_PLAY_Y + y)[column];
}

constexpr u16 kBlank = 0x1234;

TEST(FightBlit, ARectangleIsClippedToThePlayAreaAndToItsSpriteInEitherOrientationOnEitherSide) {
  const FightSprite sprite = Coded(10, 4);
  struct Case {
    int x, y, w, h, sx;
    bool keep, mirrored;
    int from;                  // the first play column looked at, on play row 0
    std::vector<int> columns;  // the source column each shows, -1 untouched
    int sourceRow;             // the source row play row 0 shows
  };
  const Case cases[] = {
      // Negative x: the visible part starts at the right source column in both orientations.
      {-3, 0, 8, 4, 0, true, false, 0, {3, 4, 5, 6, 7, -1}, 0},
      {-3, 0, 8, 4, 0, false, false, 0, {4, 3, 2, 1, 0, -1}, 0},
      {-3, 0, 8, 4, 0, true, true, 0, {3, 4, 5, 6, 7, -1}, 0},
      {-3, 0, 8, 4, 0, false, true, 0, {4, 3, 2, 1, 0, -1}, 0},
      // The right edge of the play area.
      {476, 0, 8, 4, 0, true, true, 475, {-1, 0, 1, 2, 3}, 0},
      {476, 0, 8, 4, 0, false, false, 475, {-1, 7, 6, 5, 4}, 0},
      // A rectangle reaching past its sprite's right edge reads only what the sprite holds.
      {100, 0, 8, 4, 6, true, false, 100, {6, 7, 8, 9, -1, -1, -1, -1}, 0},
      {100, 0, 8, 4, 6, false, true, 100, {-1, -1, -1, -1, 9, 8, 7, 6}, 0},
      // Negative y cuts the first rows.
      {10, -2, 3, 4, 0, true, false, 10, {0, 1, 2, -1}, 2},
      // Nothing is left: less than one column or row, or wholly outside.
      {-8, 0, 8, 4, 0, true, false, 0, {-1}, 0},
      {480, 0, 8, 4, 0, true, true, 479, {-1}, 0},
      {10, -4, 8, 4, 0, true, false, 10, {-1}, 0},
      {10, 0, 0, 4, 0, true, false, 10, {-1}, 0},
  };
  for (const Case& c : cases) {
    MemoryPicture out;
    std::fill(out.pixels.begin(), out.pixels.end(), kBlank);
    const FightCanvas canvas{&out.picture, c.mirrored};
    PutMaskedSprite(canvas, &sprite, c.x, c.y, c.w, c.h, c.sx, 0, c.keep);
    for (std::size_t i = 0; i < c.columns.size(); ++i) {
      const u16 want = c.columns[i] < 0 ? kBlank : static_cast<u16>(c.sourceRow << 8 | (c.columns[i] + 1));
      EXPECT_EQ(Play(canvas, c.from + static_cast<int>(i), 0), want)
          << "x " << c.x << " y " << c.y << " keep " << c.keep << " mirrored " << c.mirrored << " column " << i;
    }
  }
}

TEST(FightBlit, PlayCoordinatesLieInThePictureMirroredOnTheAttackersSideAndTransparentPixelsStay) {
  const FightSprite sprite = Coded(4, 2);
  MemoryPicture attacker, defender;
  std::fill(attacker.pixels.begin(), attacker.pixels.end(), kBlank);
  std::fill(defender.pixels.begin(), defender.pixels.end(), kBlank);
  PutMaskedSprite({&attacker.picture, true}, &sprite, 0, 0, 4, 2, 0, 0, true);
  PutMaskedSprite({&defender.picture, false}, &sprite, 0, 0, 4, 2, 0, 0, true);
  // Play (0, 0) is picture (8, 32) on the defender's side and (487, 32) on the attacker's.
  EXPECT_EQ(defender.picture.Row(32)[8], 0x0001);
  EXPECT_EQ(defender.picture.Row(32)[11], 0x0004);
  EXPECT_EQ(attacker.picture.Row(32)[487], 0x0001);
  EXPECT_EQ(attacker.picture.Row(32)[484], 0x0004);
  EXPECT_EQ(defender.picture.Row(33)[10], kBlank);  // the transparent pixel
  EXPECT_EQ(defender.picture.Row(33)[9], 0x0102);
  EXPECT_EQ(defender.picture.Row(31)[8], kBlank);   // outside the play area
  EXPECT_EQ(defender.picture.Row(32)[7], kBlank);
}

TEST(FightBlit, BlendsWeighTheTwoColoursByShiftsWithoutMixingTheirChannels) {
  struct Case {
    u16 colour;
    int level;
    u16 scaled;
  };
  const Case cases[] = {
      {0x7FFF, 16, 0x7FFF}, {0x7FFF, 8, 0x3DEF},  {0x7FFF, 4, 0x1CE7}, {0x7FFF, 1, 0x0421},
      {0x7FFF, 15, 0x6B5A}, {0x7C00, 8, 0x3C00},  {0x001F, 12, 0x0016}, {0x7FFF, 0, 0x0000},
  };
  for (const Case& c : cases) EXPECT_EQ(ScaleFightColour(c.colour, c.level), c.scaled) << c.colour << " " << c.level;

  const u16 red = 0x7C00, green = 0x03E0;
  const u16 opaque[3] = {0, 0, 0}, holes[3] = {0, FIGHT_MASK_CLEAR, 0};
  const u16 colour[3] = {red, red, green};
  // Level 8 gives the mean of the two with each channel's low bit dropped.
  u16 row[3] = {green, green, red};
  BlendSpriteRow(row, colour, opaque, 3, 8, false);
  EXPECT_EQ(row[0], 0x3DE0);
  EXPECT_EQ(row[2], 0x3DE0);
  // A transparent pixel stays; reversed reads the sprite from its last pixel.
  u16 reversed[3] = {0, 0, 0};
  BlendSpriteRow(reversed, colour, holes, 3, 16 - 4, true);
  EXPECT_EQ(reversed[0], ScaleFightColour(green, 12));
  EXPECT_EQ(reversed[1], 0);
  EXPECT_EQ(reversed[2], ScaleFightColour(red, 12));
  // Levels above 8 swap the roles: 12 of a over b is 4 of b over a.
  for (int level = 9; level <= 15; ++level) {
    u16 over[1] = {green}, under[1] = {red};
    const u16 a[1] = {red}, b[1] = {green};
    BlendSpriteRow(over, a, opaque, 1, level, false);
    BlendSpriteRow(under, b, opaque, 1, 16 - level, false);
    EXPECT_EQ(over[0], under[0]) << level;
  }

  // Through a canvas: level 16 is the keyed copy, levels outside 1..16 draw nothing.
  const FightSprite sprite = Coded(6, 3);
  MemoryPicture keyed, blended, none;
  PutMaskedSprite({&keyed.picture, true}, &sprite, -2, 5, 6, 3, 0, 0, true);
  PutBlendedSprite({&blended.picture, true}, &sprite, -2, 5, 6, 3, 0, 0, 16);
  EXPECT_EQ(keyed.pixels, blended.pixels);
  PutBlendedSprite({&none.picture, true}, &sprite, 0, 0, 6, 3, 0, 0, 0);
  PutBlendedSprite({&none.picture, true}, &sprite, 0, 0, 6, 3, 0, 0, 17);
  EXPECT_EQ(none.pixels, MemoryPicture().pixels);
  PutBlendedSprite({&none.picture, true}, &sprite, 0, 0, 6, 3, 0, 0, 8);
  EXPECT_EQ(Play({&none.picture, true}, 0, 0), ScaleFightColour(0x0001, 8));
  EXPECT_EQ(Play({&none.picture, true}, 5, 2), ScaleFightColour(0x0206, 8));
}

TEST(FightBlit, AFilledRectangleIsClippedAndMirrored) {
  MemoryPicture out;
  const FightCanvas canvas{&out.picture, true};
  FillFightRect(canvas, -5, 278, 3, 300, 0x6318);
  EXPECT_EQ(out.picture.Row(32 + 278)[487], 0x6318);
  EXPECT_EQ(out.picture.Row(32 + 279)[485], 0x6318);
  EXPECT_EQ(out.picture.Row(32 + 279)[484], 0);
  EXPECT_EQ(out.picture.Row(32 + 277)[487], 0);
  FillFightRect(canvas, 480, 0, 490, 10, 1);  // beyond the area
  FillFightRect(canvas, -10, 0, 0, 10, 1);
  FillFightRect(canvas, 5, 5, 5, 10, 1);      // empty
  std::size_t filled = 0;
  for (u16 p : out.pixels) filled += p != 0;
  EXPECT_EQ(filled, 6u);
}

class FightBackgroundScroll : public ::testing::Test {
 protected:
  void SetUp() override {
    RealFightState& st = FightState();
    for (int side = 0; side < 2; ++side) {
      st.offscreen[side] = out_[side].picture;
      st.sides[side].backgroundSlot = 0;
    }
    st.backgrounds[0].picture = background_.picture;
    for (int y = 0; y < background_.picture.height; ++y) {
      for (int x = 0; x < background_.picture.width; ++x) background_.picture.Row(y)[x] = static_cast<u16>(x + 1);
    }
  }
  void TearDown() override {
    RealFightState& st = FightState();
    for (FightPicture& p : st.offscreen) p = FightPicture();
    st.backgrounds[0].picture = FightPicture();
    for (RealFightSide& s : st.sides) s = RealFightSide{};
  }
  // The background column that picture column 8 + c shows on a side (the background is never
  // mirrored).
  int Shown(int side, int c, int y = 0) const { return out_[side].picture.Row(FIGHT_PLAY_Y + y)[FIGHT_PLAY_X + c] - 1; }

  MemoryPicture out_[2];
  MemoryPicture background_{700, FIGHT_PLAY_HEIGHT};  // wider than the 640 a scrolling picture has
};

TEST_F(FightBackgroundScroll, TheSceneryMovesLeftOnTheAttackersSideAndRightOnTheDefendersAndWrapsAtItsWidth) {
  struct Case {
    int frame;
    int attackerStart, defenderStart;
  };
  // 20 pixels a frame: frame 30 has passed 600 of its 700 columns.
  const Case cases[] = {{0, 0, 0}, {1, 20, 680}, {30, 600, 100}, {35, 0, 0}, {149, 180, 520}};
  for (const Case& c : cases) {
    DrawFightBackground(c.frame, 0, true, false);
    DrawFightBackground(c.frame, 1, true, false);
    for (int col : {0, 99, 100, 479}) {
      EXPECT_EQ(Shown(0, col), (c.attackerStart + col) % 700) << c.frame << " " << col;
      EXPECT_EQ(Shown(1, col), (c.defenderStart + col) % 700) << c.frame << " " << col;
    }
  }
  // Still: the top-left 480 x 280, on both sides alike.
  DrawFightBackground(30, 0, false, false);
  EXPECT_EQ(Shown(0, 0), 0);
  EXPECT_EQ(Shown(0, 479, 279), 479);
  // Without a background that covers it the play area shows the frame picture's middle.
  MemoryPicture frame;
  std::fill(frame.pixels.begin(), frame.pixels.end(), u16{0x0421});
  FightState().framePictures[1] = frame.picture;
  FightState().sides[1].secondBackgroundSlot = -1;
  DrawFightBackground(30, 1, true, true);
  EXPECT_EQ(Shown(1, 0), 0x0421 - 1);
  EXPECT_EQ(Shown(1, 479, 279), 0x0421 - 1);
  MemoryPicture narrow{100, 100};
  FightState().backgrounds[0].picture = narrow.picture;
  DrawFightBackground(30, 1, false, false);
  EXPECT_EQ(Shown(1, 0), -1);  // the narrow picture's own pixel
  EXPECT_EQ(Shown(1, 100, 100), 0x0421 - 1);
  FightState().framePictures[1] = FightPicture();
}

}  // namespace
