// The scene renderers: a small synthetic scene of each unit kind drawn frame by frame, fixed by its
// checksum so that a change to a renderer is seen; machines that are hit, fade, drift and explode.
#include <gtest/gtest.h>


#include "realfight/renderers.h"
#include "realfight/state.h"
#include "scene_fixture.h"

namespace {

const RealFightSide& A() { return FightState().sides[0]; }
const RealFightSide& D() { return FightState().sides[1]; }

class SceneChecksum : public SceneTest {
 protected:
  // Draws frames 0..149 in turn, as the thread would, folding each frame's checksum in.
  std::uint64_t Whole() {
    std::uint64_t h = 0;
    for (int f = 0; f < FIGHT_TOTAL_FRAMES; ++f) {
      DrawFrame(f);
      h = h * 31 + Checksum();
    }
    return h;
  }
};

TEST_F(SceneChecksum, EveryKindDrawsItsSceneAsBefore) {
  struct Case {
    const char* name;
    int attacker, attackerPattern, defender, defenderPattern;
    int attackerTerrain, defenderTerrain;
    std::uint64_t checksum;
  };
  const Case cases[] = {
      {"jets against tanks", KIND_JETS, 1, KIND_VEHICLES, 34, 0, 0, 0xa3ef82eb347f3db8ull},
      {"large jet against a ship", KIND_LARGE_JET, 7, KIND_SHIP, 19, 0, 0, 0xfbe7030c519e1390ull},
      {"helicopters against air defence", KIND_HELICOPTERS, 4, KIND_AIR_DEFENCE, 33, 0, 10, 0x2e41e43287dd66acull},
      {"infantry against artillery", KIND_INFANTRY, 55, KIND_ARTILLERY, 35, 10, 0, 0x8c05584267b897f1ull},
      {"launchers against propeller aircraft", KIND_LAUNCHERS, 9, KIND_PROPS, 3, 0, 0, 0x8731d9c10ca612deull},
      {"a submarine against a boat", KIND_SUBMARINE, 37, KIND_BOAT, 41, 0, 0, 0x79c66d55721b57e0ull},
      {"a building against a large propeller aircraft", KIND_BUILDING, 24, KIND_LARGE_PROP, 6, 0, 0, 0x56f84ce0f7d25d43ull},
      {"a missile salvo against a site", KIND_MISSILES, 48, KIND_SITE, 36, 0, 0, 0x285da2f603f3bb58ull},
      {"a ship against a submarine", KIND_SHIP, 29, KIND_SUBMARINE, 21, 0, 0, 0xbce5f1a54c8178d8ull},
  };
  for (const Case& c : cases) {
    Begin(KindSide(c.attacker, 0, 10, 7, c.attackerTerrain), c.attackerPattern,
          KindSide(c.defender, 1, 10, 6, c.defenderTerrain), c.defenderPattern);
    const std::uint64_t sum = Whole();
    // A renderer changed on purpose: the new line of the table is printed.
    EXPECT_EQ(sum, c.checksum) << c.name << ": 0x" << std::hex << sum << "ull";
    FreeFightPictures();
  }
}

// Machines left on a side: the formations' shown machines, or the whole party's count.
int Left(const RealFightSide& s) {
  if (IsWholePartyKind(s.unitKind)) return s.present[0];
  int n = 0;
  for (int p : s.present) n += p;
  return n;
}

TEST_F(SceneChecksum, EachDestroyingShotIsCountedOnceAndAShotThatDoesNotKillTakesNothing) {
  // Jets losing three machines to tanks that lose four.
  Begin(KindSide(KIND_JETS, 0, 10, 7), 1, KindSide(KIND_VEHICLES, 1, 10, 6), 34);
  for (int f = 0; f < FIGHT_TOTAL_FRAMES; ++f) DrawFrame(f);
  EXPECT_EQ(Left(A()), 7);
  EXPECT_EQ(Left(D()), 6);
  for (int j = 0; j < FIGHT_MACHINES; ++j) {
    EXPECT_EQ(D().hitRegistered[j], D().kill[j]) << j;
    EXPECT_EQ(A().hitRegistered[j], A().kill[j]) << j;
  }
  FreeFightPictures();
  // Nobody loses anything: every shot flies past and nothing falls.
  Begin(KindSide(KIND_JETS, 0, 10, 10), 1, KindSide(KIND_VEHICLES, 1, 10, 10), 34);
  for (int f = 0; f < FIGHT_TOTAL_FRAMES; ++f) DrawFrame(f);
  EXPECT_EQ(Left(A()), 10);
  EXPECT_EQ(Left(D()), 10);
  for (int i = 0; i < FIGHT_MACHINES; ++i) EXPECT_EQ(A().deathFrame[i], -1);
}

TEST_F(SceneChecksum, ADestroyedAircraftFadesAndDrifts8RightAnd1DownFrom8FramesAfterItsDeath) {
  Begin(KindSide(KIND_JETS, 0, 10, 9), 1, KindSide(KIND_VEHICLES, 1, 10, 10), 34);
  const int unit = A().unitSlot;
  int machine = -1, death = -1;
  for (int f = 0; f < FIGHT_TOTAL_FRAMES && machine < 0; ++f) {
    DrawFrame(f);
    for (int i = 0; i < FIGHT_MACHINES; ++i) {
      if (A().deathFrame[i] >= 0) machine = i, death = A().deathFrame[i];
    }
  }
  ASSERT_GE(machine, 0);
  ASSERT_LT(death, FIGHT_TOTAL_FRAMES - 17);
  int lastX = 0, lastY = 0;
  for (int f = death + 1; f < death + 20; ++f) {
    Watch();
    DrawFrame(f);
    std::vector<FightSpriteRequest> fades;
    for (const FightSpriteRequest& r : requests_) {
      if (r.side == 0 && r.slot == unit && r.level < 16) fades.push_back(r);
    }
    if (f >= death + 16) {
      EXPECT_TRUE(fades.empty()) << f;  // gone
      continue;
    }
    ASSERT_EQ(fades.size(), 1u) << f;
    EXPECT_EQ(fades[0].level, death + 16 - f);
    if (f > death + 1) {
      const int k = f - 8 - death;
      EXPECT_EQ(fades[0].x - lastX, k > 0 ? 8 : 0) << f;
      EXPECT_EQ(fades[0].y - lastY, k > 0 ? 1 : 0) << f;
    }
    lastX = fades[0].x, lastY = fades[0].y;
  }
}

}  // namespace
