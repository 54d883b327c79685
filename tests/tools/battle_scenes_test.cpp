// The battle scenes the data set can show, drawn through the display's own renderers: every
// picture a scene asks for is there, and every rectangle a routine reads from a picture lies inside
// it, for every unit type and arm of the catalogue firing at every kind of target.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "fixtures/game_tables.h"
#include "model/unit_types.h"
#include "realfight/blit.h"
#include "realfight/data_files.h"
#include "realfight/renderers.h"
#include "realfight/scene.h"
#include "realfight/state.h"
#include "support/program_folder.h"

namespace {

const std::string kFolder = std::string(TVWIN_GAME_DIR) + "/rf/";

// A unit type of the catalogue and the arm it fires (-1 none).
struct Fighter {
  int type;
  int arm;
};

struct Picture {
  std::vector<u16> pixels = std::vector<u16>(static_cast<std::size_t>(FIGHT_WIDTH) * FIGHT_HEIGHT);
  FightPicture picture{nullptr, nullptr, nullptr, pixels.data(), FIGHT_WIDTH, FIGHT_HEIGHT, FIGHT_WIDTH};
};

class BattleScenes : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    SetProgramFolder(TVWIN_GAME_DIR);
    ASSERT_EQ(LoadWeaponParams(), 1);
    RealFightState& st = FightState();
    ASSERT_TRUE(ReadUnitDataFile((kFolder + FIGHT_UNIT_DATA_FILE).c_str(), st.unitData));
    st.folder = kFolder;
    for (int side = 0; side < 2; ++side) st.offscreen[side] = pictures_[side].picture;
    SetFightSpriteObserver(
        [](void* context, const FightSpriteRequest& r) { static_cast<BattleScenes*>(context)->See(r); }, this);
    const WeaponRecord* w = GetWeaponTable();
    for (int type = 1; type <= FIGHT_UNIT_DATA_COUNT; ++type) {
      if (w[type].category != CATEGORY_NONE) types_.push_back(type);
    }
  }
  void TearDown() override {
    SetFightSpriteObserver(nullptr, nullptr);
    RealFightState& st = FightState();
    FreeFightPictures();
    for (RealFightSide& s : st.sides) std::memset(&s, 0, sizeof s);
    for (FightPicture& p : st.offscreen) p = FightPicture();
    GameTablesTest::TearDown();
  }

  const UnitDataRecord& Record(int type) const { return FightState().unitData[type - 1]; }

  RealFightRequestSide SideOf(Fighter f, int nation) const {
    const WeaponRecord& w = GetWeaponTable()[f.type];
    RealFightRequestSide s{};
    s.nationIndex = nation;
    s.category = w.category;
    s.unitDataIndex = f.type - 1;
    s.weaponName = s.partyName = s.categoryName = "";
    s.armSlot = f.arm;
    s.armName = f.arm >= 0 ? "" : nullptr;
    // Ships on the open sea, everything else on plains.
    s.terrain = w.domain == DOMAIN_SEA || w.domain == DOMAIN_UNDERWATER ? 8 : 0;
    s.strengthBefore = 10;
    s.strengthAfter = 5;
    return s;
  }

  // Draws one side of the scene of a against d for frames [from, to) (a side's impacts need none of
  // the fire phase before them), after checking that every picture the tables name loaded.
  void Play(Fighter a, Fighter d, int side, int from, int to) {
    FreeFightPictures();
    RealFightRequest request{};
    request.sides[0] = SideOf(a, 0);
    request.sides[1] = SideOf(d, 1);
    SeedFightRandom(static_cast<u32>(a.type * 1000 + d.type));
    FillFightSides(request);
    LoadFightSprites();
    RealFightState& st = FightState();
    for (int s = 0; s < 2; ++s) CheckLoaded(st.sides[s], st.sides[1 - s], s == 0 ? a.type : d.type);
    context_ = "type " + std::to_string(a.type) + "/" + std::to_string(a.arm) + " against " + std::to_string(d.type) +
               "/" + std::to_string(d.arm);
    for (int f = from; f < to; ++f) DrawFightScene(f, side, FightPhaseOf(f));
  }

  void CheckLoaded(const RealFightSide& s, const RealFightSide& o, int type) {
    const std::string who = "type " + std::to_string(type) + " pattern " + std::to_string(s.firePattern) + ": ";
    if (s.unitSlot < 0) problems_.insert(who + "no unit picture");
    if (FightWeaponFile(s.firePattern) && s.weaponSlot < 0) problems_.insert(who + "no weapon picture");
    FightSpriteRef fx[FIGHT_FIRE_EFFECTS];
    for (int i = 0, n = FightFireEffects(s.firePattern, o.background, fx); i < n; ++i) {
      if (s.fireEffects[i] < 0) problems_.insert(who + "no fire-effect picture " + std::to_string(i));
    }
    if (FightSecondBackground(s.firePattern) != FIGHT_BG_NONE && s.secondBackgroundSlot < 0) {
      problems_.insert(who + "no second background");
    }
    int ea = -1, eb = -1;
    FightExplosionEffects(s.unitKind, o.firePattern, ea, eb);
    if ((ea >= 0 && s.effectA < 0) || (eb >= 0 && s.effectB < 0)) problems_.insert(who + "no explosion picture");
  }

  void See(const FightSpriteRequest& r) {
    ++requests_;
    if (!r.sprite) {
      problems_.insert(context_ + ": side " + std::to_string(r.side) + " asks for the empty slot " + std::to_string(r.slot));
      return;
    }
    if (r.sx < 0 || r.sy < 0 || r.sx + r.w > r.sprite->width || r.sy + r.h > r.sprite->height) {
      char text[200];
      std::snprintf(text, sizeof text, "%s reads (%d, %d, %d, %d) outside its %d x %d", r.sprite->name.c_str(), r.sx,
                    r.sy, r.w, r.h, r.sprite->width, r.sprite->height);
      problems_.insert(context_ + ": " + text);
    }
  }

  // The fighters of the catalogue: each unit type with each arm that shows an effect.
  std::vector<Fighter> Shooters() const {
    std::vector<Fighter> out;
    for (int type : types_) {
      for (int a = 0; a < FIGHT_ARM_COUNT; ++a) {
        if (Record(type).arms[a].pattern) out.push_back({type, a});
      }
    }
    return out;
  }
  // One unit type of each unit kind, firing its first arm.
  std::vector<Fighter> Targets() const {
    std::map<int, Fighter> byKind;
    for (int type : types_) {
      int arm = -1;
      for (int a = FIGHT_ARM_COUNT - 1; a >= 0; --a) {
        if (Record(type).arms[a].pattern) arm = a;
      }
      byKind.emplace(Record(type).kind, Fighter{type, arm});
    }
    std::vector<Fighter> out;
    for (const auto& [kind, f] : byKind) out.push_back(f);
    return out;
  }

  std::vector<int> types_;
  Picture pictures_[2];
  std::string context_;
  std::set<std::string> problems_;
  long requests_ = 0;
};

std::string Report(const std::set<std::string>& problems) {
  std::string out;
  for (const std::string& p : problems) out += "  " + p + "\n";
  return out;
}

TEST_F(BattleScenes, EveryLaunchOfEveryArmReadsOnlyWhatItsPicturesHold) {
  // One of each unit type's arms that differs in picture, pattern or muzzle, against an aircraft,
  // a vessel under water and a ground unit when their backgrounds choose the launch.
  std::set<std::tuple<int, int, int, int, int>> seen;
  std::vector<Fighter> targets;
  for (const Fighter& t : Targets()) {
    const int kind = Record(t.type).kind;
    if (kind == FIGHT_KIND_JETS || kind == FIGHT_KIND_SUBMARINE || kind == FIGHT_KIND_VEHICLES) targets.push_back(t);
  }
  ASSERT_EQ(targets.size(), 3u);
  for (const Fighter& s : Shooters()) {
    const UnitDataRecord& u = Record(s.type);
    const UnitDataArm& arm = u.arms[s.arm];
    if (!seen.emplace(u.kind, u.picture, arm.pattern, arm.muzzleX, arm.muzzleY).second) continue;
    // Only these launches and poses look at the target.
    const bool byTarget = arm.pattern == 33 || arm.pattern == 41 || u.kind == FIGHT_KIND_AIR_DEFENCE;
    for (const Fighter& t : targets) {
      Play(s, t, 0, 0, FIGHT_PHASE_FRAMES);
      if (!byTarget) break;
    }
  }
  EXPECT_GT(requests_, 1000);
  EXPECT_TRUE(problems_.empty()) << Report(problems_);
}

// One case for each unit kind a target can have.
class BattleScenesAgainst : public BattleScenes, public ::testing::WithParamInterface<int> {};

TEST_P(BattleScenesAgainst, EveryArrivingPatternIsDrawnFromItsPictures) {
  std::map<int, Fighter> byPattern;
  for (const Fighter& s : Shooters()) byPattern.emplace(Record(s.type).arms[s.arm].pattern, s);
  std::vector<Fighter> targets;
  for (const Fighter& t : Targets()) {
    if (Record(t.type).kind == GetParam()) targets.push_back(t);
  }
  if (targets.empty()) GTEST_SKIP() << "the catalogue has no unit of kind " << GetParam();
  for (const auto& [pattern, s] : byPattern) Play(s, targets[0], 1, FIGHT_PHASE_FRAMES, FIGHT_TOTAL_FRAMES);
  // The salvo's missiles are the shots: they show nothing of their own once they have flown.
  EXPECT_TRUE(GetParam() == FIGHT_KIND_MISSILES || requests_ > 100) << requests_;
  EXPECT_TRUE(problems_.empty()) << Report(problems_);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BattleScenesAgainst,
                         ::testing::Values(0, 1, 5, 6, 7, 10, 11, 12, 13, 14, 20, 21, 22, 30, 31, 32),
                         [](const ::testing::TestParamInfo<int>& info) { return "Kind" + std::to_string(info.param); });

}  // namespace
