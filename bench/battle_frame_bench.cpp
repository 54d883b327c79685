// One frame of the battle display's busiest scenes, both sides, as its drawing thread draws it: the
// frame pictures with their texts and icons in the installed face, then each side's renderer, with
// the data set's pictures. Two full formations of ten that each fire their heaviest pattern (air
// missiles with their trails, climbing missiles with stepped trails, launches with flashes),
// BM_BattleFrame/<scene>/<frame> at a frame of the fire phase (40) and of the impact phase (110),
// beside a plain copy of the two 496 x 344 pictures (BM_ReferenceCopy). The display draws 30
// frames a second: a frame may take 33 ms. With --benchmark_repetitions the "min" line is the
// fastest repetition.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/tables.h"
#include "model/unit_types.h"
#include "realfight/data_files.h"
#include "realfight/renderers.h"
#include "realfight/scene.h"
#include "realfight/state.h"
#include "support/program_folder.h"
#include "win/automation.h"

namespace {

const std::string kGame = TVWIN_GAME_DIR;

// A unit type and the arm it fires, on each side.
struct Battle {
  const char* name;
  int attacker, attackerArm, defender, defenderArm;
};

constexpr Battle kBattles[] = {
    {"jets firing air missiles", 1, 0, 1, 0},
    {"missile vehicles against missile vehicles", 72, 0, 65, 0},
    {"helicopters against missile vehicles", 20, 0, 72, 0},
};

struct Display {
  Display() {
    platform::UseBuiltinFont(0);
    SetProgramFolder(kGame.c_str());
    RealFightState& st = FightState();
    st.folder = kGame + "/rf/";
    if (!AllocGameMemory() || !LoadWeaponParams() ||
        !ReadUnitDataFile((st.folder + FIGHT_UNIT_DATA_FILE).c_str(), st.unitData)) {
      std::fprintf(stderr, "cannot read the data set of %s\n", kGame.c_str());
      std::abort();
    }
    font = CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "ＭＳ ゴシック");
    for (FightPicture& p : st.offscreen) {
      if (!MakeFightPicture(FIGHT_WIDTH, FIGHT_HEIGHT, p)) std::abort();
      SelectObject(p.dc, font);
      SetBkMode(p.dc, TRANSPARENT);
      SetTextColor(p.dc, RGB(255, 255, 255));
    }
  }
  ~Display() {
    FreeFightPictures();
    for (FightPicture& p : FightState().offscreen) FreeFightPicture(p);
    DeleteObject(font);
    FreeGameMemory();
  }

  RealFightRequestSide Side(int type, int arm, int nation) {
    const WeaponRecord& w = GetWeaponTable()[type];
    RealFightRequestSide s{};
    s.nationIndex = nation;
    s.category = w.category;
    s.unitDataIndex = type - 1;
    s.weaponName = w.name;
    s.partyName = "第1中隊";
    s.categoryName = "";
    s.armSlot = arm;
    s.armName = w.slots[arm].name;
    s.terrain = 0;
    s.strengthBefore = 10;  // every machine shown
    s.strengthAfter = 5;
    return s;
  }

  // The scene of a battle with its pictures, played up to the frame so that its hits are counted.
  void Begin(const Battle& b, int frame) {
    FreeFightPictures();
    RealFightRequest request{};
    request.sides[0] = Side(b.attacker, b.attackerArm, 0);
    request.sides[1] = Side(b.defender, b.defenderArm, 1);
    SeedFightRandom(7);
    FillFightSides(request);
    LoadFightPictures();
    for (int f = 0; f < frame; ++f) Draw(f);
  }

  static void Draw(int frame) {
    for (int side = 0; side < 2; ++side) {
      DrawRealFightFrame(side);
      DrawFightScene(frame, side, FightPhaseOf(frame));
    }
  }

  HFONT font = nullptr;
};

Display& TheDisplay() {
  static Display display;
  return display;
}

void BM_BattleFrame(benchmark::State& state) {
  const Battle& battle = kBattles[state.range(0)];
  const int frame = static_cast<int>(state.range(1));
  Display& d = TheDisplay();
  d.Begin(battle, frame);
  for (auto _ : state) {
    Display::Draw(frame);
    benchmark::ClobberMemory();
  }
  state.SetLabel(battle.name);
}
// On a shared machine the fastest of the repetitions says the most.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_BattleFrame)
    ->ArgsProduct({{0, 1, 2}, {40, 110}})
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);

void BM_ReferenceCopy(benchmark::State& state) {
  Display& d = TheDisplay();
  d.Begin(kBattles[0], 0);
  RealFightState& st = FightState();
  const std::size_t bytes = static_cast<std::size_t>(st.offscreen[0].stride) * 2 * FIGHT_HEIGHT;
  for (auto _ : state) {
    for (int side = 0; side < 2; ++side) std::memcpy(st.offscreen[side].bits, st.framePictures[side].bits, bytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReferenceCopy)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

}  // namespace

BENCHMARK_MAIN();
