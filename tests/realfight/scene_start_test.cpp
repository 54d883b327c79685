// The scene start: the side records from the request (targets, kills, machines shown), the
// backgrounds, the pictures of both sides and the windows' places.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "fight_fixture.h"
#include "realfight/realfight.h"
#include "realfight/scene.h"
#include "realfight/state.h"

namespace {

// Starts battle scenes from small requests and checks the state they leave behind. Each test hands
// Start() two sides; it copies them into request_, seeds the display's generator and calls
// StartRealFight, after which A() and D() read the attacker and the defender straight out of
// FightState(). A test that starts several scenes calls ResetRealFight between them. The
// background choice is a plain function, tested without the fixture.
class SceneStart : public FightTest {
 protected:
  // A failed ASSERT here keeps the test body from running, so no test works on a display that was
  // not set up.
  void SetUp() override {
    FightTest::SetUp();
    ASSERT_TRUE(Init());
  }
  // Starts the scene of the two sides with the display's generator seeded.
  void Start(const RealFightRequestSide& a, const RealFightRequestSide& d, u32 seed = 7) {
    // The order matters: the start draws targets and random numbers, so the seed must be set
    // before it. An ASSERT in a helper leaves only the helper, so after a failed start the test
    // goes on and its own checks fail too.
    request_.sides[0] = a;
    request_.sides[1] = d;
    SeedFightRandom(seed);
    ASSERT_TRUE(StartRealFight(&request_, false));
  }
  // A reference into the live state: a reset or a new scene changes what it shows. Keep a copy to
  // compare two scenes.
  const RealFightSide& A() const { return FightState().sides[0]; }
  const RealFightSide& D() const { return FightState().sides[1]; }
  RealFightRequest request_{};
};

// Taking the array by reference keeps its length, and comparing vectors compares lengths too, so
// the literal tens below also pin FIGHT_MACHINES to 10.
std::vector<int> Of(const i32 (&a)[FIGHT_MACHINES]) { return std::vector<int>(a, a + FIGHT_MACHINES); }

TEST_F(SceneStart, TenAgainstTenWithoutLossesAimsAtAShuffleAndKillsNothing) {
  Start(Side(REC_TANKS, 0, 0, 10, 10), Side(REC_TANKS, 1, 0, 10, 10));
  for (const RealFightSide* s : {&A(), &D()}) {
    EXPECT_EQ(Of(s->present), std::vector<int>(10, 1));
    EXPECT_EQ(Of(s->kill), std::vector<int>(10, 0));
    // Sorted, the targets must be 0 to 9 once each, so no machine is aimed at twice. The unsorted
    // check further down shows that the order was really shuffled; it relies on the seed, as a
    // shuffle may also give back the plain order.
    std::vector<int> targets = Of(s->target);
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (int i = 0; i < FIGHT_MACHINES; ++i) {
      EXPECT_EQ(s->deathFrame[i], -1);
      for (int r : {s->r0[i], s->r1[i], s->r2[i]}) EXPECT_TRUE(r >= 0 && r < 100);
    }
  }
  EXPECT_NE(Of(A().target), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // The display's own generator: the same seed gives the same scene.
  const RealFightSide before = A();
  ResetRealFight();
  Start(Side(REC_TANKS, 0, 0, 10, 10), Side(REC_TANKS, 1, 0, 10, 10));
  EXPECT_EQ(Of(A().target), Of(before.target));
  EXPECT_EQ(Of(A().r1), Of(before.r1));
}

TEST_F(SceneStart, ADefenderOfOneTakesEveryShotAndTheFirstShotsOfItsLossKill) {
  // The defender goes from 1 to 0, one loss, so just shot 0 kills although all ten aim at machine
  // 0.
  Start(Side(REC_TANKS, 0, 0, 10, 10), Side(REC_TANKS, 1, 0, 1, 0));
  EXPECT_EQ(Of(A().target), std::vector<int>(10, 0));
  EXPECT_EQ(Of(A().kill), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Of(D().present), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SceneStart, ThreeMachinesThatDestroyFiveFireTheirKillingShotsFromMachinesNotShown) {
  // The defender loses 10 - 5 = 5, so shots 0 to 4 kill while only machines 0 to 2 are present.
  // Shots 3 and 4 therefore carry a kill without a visible machine, and code that reads kill must
  // not assume present is set.
  Start(Side(REC_TANKS, 0, 0, 3, 3), Side(REC_TANKS, 1, 0, 10, 5));
  EXPECT_EQ(Of(A().present), (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Of(A().kill), (std::vector<int>{1, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
  std::set<int> killed;
  for (int i = 0; i < 5; ++i) killed.insert(A().target[i]);
  EXPECT_EQ(killed.size(), 5u);  // five different machines fall
  for (int i = 5; i < FIGHT_MACHINES; ++i) EXPECT_EQ(A().target[i], 0) << i;
}

TEST_F(SceneStart, AWholePartyDefenderIsOneTargetAndCountsItsMachines) {
  // For the ship, present[0] holds the strength, 6, instead of a 0 or 1 flag.
  Start(Side(REC_JETS, 0, 0, 10, 10), Side(REC_SHIP, 1, 8, 6, 6));
  EXPECT_EQ(Of(A().target), std::vector<int>(10, 0));
  EXPECT_EQ(D().present[0], 6);
  // The ship's own shots go round the ten machines of the formation.
  EXPECT_EQ(Of(D().target), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(SceneStart, RecordsAndStrengthsOutOfRangeGiveAQuietSideAndNoDivisionByZero) {
  // A strength falling from 40 to -3 is a loss larger than the ten shots can show, so all ten of
  // the other side's shots kill. The defender's 0 to 0 is no loss and gives no kills, and its
  // record -1 must not be used as an index.
  Start(Side(REC_BROKEN, 0, 0, 40, -3), Side(-1, 12, 0, 0, 0));
  EXPECT_EQ(A().firePattern, 0);  // pattern 77 is no pattern
  EXPECT_EQ(Of(A().present), std::vector<int>(10, 1));  // strength 40 shows ten
  EXPECT_EQ(Of(A().kill), std::vector<int>(10, 0));     // the defender had nothing to lose
  EXPECT_EQ(D().unitKind, -1);
  EXPECT_EQ(D().framePicture, FIGHT_FRAME_PICTURE_COUNT - 1);
  EXPECT_EQ(Of(D().kill), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  ResetRealFight();
  Start(Side(REC_TANKS, 0, 0, 10, 10, -1), Side(REC_TANKS, 1, 0, 10, 10, 4));
  EXPECT_EQ(A().firePattern, 0);  // did not fire
  EXPECT_EQ(D().firePattern, 0);  // its record has no arm 4
}

TEST_F(SceneStart, EachSideLoadsItsPicturesAndTwoSidesShareWhatIsTheSame) {
  // Equal slot numbers mean one loaded picture serves both sides. The reset must bring the count
  // of used sprites to 0, shared ones included.
  Start(Side(REC_JETS, 0, 0, 10, 10), Side(REC_JETS, 1, 0, 10, 10));
  EXPECT_GE(A().unitSlot, 0);
  EXPECT_EQ(A().unitSlot, D().unitSlot);
  EXPECT_EQ(A().weaponSlot, D().weaponSlot);
  EXPECT_EQ(A().effectA, D().effectA);
  EXPECT_EQ(A().backgroundSlot, D().backgroundSlot);
  EXPECT_EQ(A().background, FIGHT_BG_AIR);
  EXPECT_FALSE(FightState().category.Empty());
  ResetRealFight();
  EXPECT_EQ(FightState().sprites.Used(), 0);
  EXPECT_TRUE(FightState().framePictures[0].Empty());

  // The two sides of a hovering formation are two pictures.
  Start(Side(REC_HELICOPTERS, 0, 0, 10, 10), Side(REC_HELICOPTERS, 1, 0, 10, 10));
  EXPECT_GE(A().unitSlot, 0);
  EXPECT_GE(D().unitSlot, 0);
  EXPECT_NE(A().unitSlot, D().unitSlot);
  ResetRealFight();

  // A missing picture leaves its slot empty; the scene starts anyway.
  folder_->Remove("ef08a.dat");
  // The tanks' other effect must still load after the missing one: one failure does not stop the
  // pictures that follow.
  Start(Side(REC_TANKS, 0, 0, 10, 10), Side(REC_TANKS, 1, 0, 10, 10));
  EXPECT_EQ(A().effectA, -1);
  EXPECT_GE(A().effectB, 0);
  EXPECT_TRUE(IsWindowVisible(FightState().windows[0]));
}

TEST(FightBackground, TheTerrainsBackgroundOrTheOneOfTheSidesCategoryAndKind) {
  struct Case {
    int terrain, category, kind, want;
  };
  // The category can outweigh the terrain: terrain 4 gives 43 at sea but 49 under water, and
  // aircraft get 46 even on terrain 60, which leaves a ground side without a background.
  const Case cases[] = {
      {11, FIGHT_CAT_GROUND, 10, 11},  {5, FIGHT_CAT_GROUND, 10, 4},     {0, FIGHT_CAT_HIGH_AIR, 0, 46},
      {20, FIGHT_CAT_LOW_AIR, 5, 46},  {4, FIGHT_CAT_SEA, 20, 43},       {7, FIGHT_CAT_SEA, 20, 42},
      {30, FIGHT_CAT_SEA, 20, 44},     {41, FIGHT_CAT_SEA, 20, 8},       {8, FIGHT_CAT_SEA, 20, 8},
      {4, FIGHT_CAT_UNDERWATER, 21, 49}, {8, FIGHT_CAT_UNDERWATER, 21, 45}, {36, FIGHT_CAT_GROUND, 32, 47},
      {-1, FIGHT_CAT_GROUND, 10, FIGHT_BG_NONE}, {60, FIGHT_CAT_GROUND, 10, FIGHT_BG_NONE},
      {60, FIGHT_CAT_HIGH_AIR, 0, 46},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FightBackgroundOf(c.terrain, c.category, c.kind), c.want) << c.terrain << "/" << c.category;
  }
}

TEST_F(SceneStart, TheWindowsStandSideBySideAndAircraftHigherThanWhatIsUnderThem) {
  struct Case {
    int desktopWidth;
    int attacker, defender;  // records
    int ax, dx;              // window x
    int ady, ddy;            // their shift from the middle
  };
  // Two windows of 496 and a gap of 16 need 1008 pixels. At 1024 the 16 left over are split,
  // giving 8 and 8 + 496 + 16 = 520; at 1007 the attacker stays at 0 and the gap shrinks to 15.
  const Case cases[] = {
      {1024, REC_TANKS, REC_TANKS, 8, 520, 0, 0},
      {1008, REC_TANKS, REC_TANKS, 0, 512, 0, 0},
      {1007, REC_TANKS, REC_TANKS, 0, 511, 0, 0},
      {1024, REC_JETS, REC_TANKS, 8, 520, -43, 43},
      {1024, REC_TANKS, REC_JETS, 8, 520, 43, -43},
      {1024, REC_TANKS, REC_SUBMARINE, 8, 520, -43, 43},
      {1024, REC_SUBMARINE, REC_JETS, 8, 520, 43, -43},
      {1024, REC_JETS, REC_HELICOPTERS, 8, 520, 0, 0},
  };
  for (const Case& c : cases) {
    platform::SetDesktopSize(c.desktopWidth, 768);
    platform::RunUntilIdle();
    Start(Side(c.attacker, 0, 0, 10, 10), Side(c.defender, 1, 8, 10, 10));
    RECT a, d;
    GetWindowRect(FightState().windows[0], &a);
    GetWindowRect(FightState().windows[1], &d);
    EXPECT_EQ(a.left, c.ax) << c.desktopWidth;
    EXPECT_EQ(d.left, c.dx) << c.desktopWidth;
    // 172 is half the window height of 344, so the unshifted top is 384 - 172 = 212. A shift of 43
    // puts the higher window at 169 and the lower one at 255.
    EXPECT_EQ(a.top, 768 / 2 - 172 + c.ady) << c.attacker << " against " << c.defender;
    EXPECT_EQ(d.top, 768 / 2 - 172 + c.ddy) << c.attacker << " against " << c.defender;
    ResetRealFight();
  }
}

}  // namespace
