// The battle display's demonstration: one battle of two parties of different nations shown as a
// scene of the battle display from the program folder's data set, on the backend that
// TVWIN_BACKEND names. The scene is chosen by name: "helicopters" (attack helicopters against a
// tank company, the default), "ground" (tanks against anti-tank missile vehicles), "air"
// (fighter-bombers against surface-to-air missiles) or "sea" (a missile cruiser against missile
// boats); or two unit types with their arms ("60/0-65/0"). Given paths, it saves the desktop there as BMP files that many milliseconds into the
// scene (2500 without "@"), and prints where the two windows are ("attacker" and "defender" with
// their rectangles on the desktop), the colour each frame picture shows at (200, 2) ("band <side>
// <rrggbb>"), "saved" for each picture, and "ended" when the scene is over.
//   fight_demo <program folder> [<scene>] [<screenshot.bmp>[@<milliseconds>] ...]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/host.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "realfight/data_files.h"
#include "realfight/pictures.h"
#include "realfight/realfight.h"
#include "realfight/state.h"
#include "support/program_folder.h"
#include "win/automation.h"
#include "win/backend.h"
#include "win/user.h"

namespace {

constexpr u16 kAttacker = 0;      // nation 1 (blue)
constexpr u16 kDefender = 200;    // nation 2 (red)
constexpr UINT kMiddle = 2500;    // milliseconds into the five-second scene

// A battle: the two parties' unit types, names, the arms they fire, their cells' terrain kinds and
// the machines each loses.
struct DemoScene {
  const char* name;
  u16 attacker;
  const char* attackerName;
  u8 attackerArm;
  u16 attackerTerrain;
  u16 attackerLosses;
  u16 defender;
  const char* defenderName;
  u8 defenderArm;
  u16 defenderTerrain;
  u16 defenderLosses;
};

constexpr DemoScene kScenes[] = {
    {"helicopters", 20, "第3攻撃ヘリ中隊", 0, 1, 2, 60, "第1戦車大隊", 1, 11, 4},
    {"ground", 60, "第1戦車大隊", 0, 1, 3, 65, "第2対戦車中隊", 0, 11, 5},
    {"air", 3, "第8飛行隊", 1, 1, 2, 72, "第4高射中隊", 0, 1, 6},
    {"sea", 120, "第1護衛隊", 1, 9, 2, 124, "第2ミサイル艇隊", 0, 9, 5},
};

struct Shot {
  std::string path;
  UINT milliseconds;
};
std::vector<Shot> g_shots;
int g_saved = 0;

void MakeParty(u16 index, u16 weapon, const char* name, u16 strength) {
  PartyRecord& p = GetPartyTable()[index];
  std::memset(p.name, 0, sizeof p.name);
  std::memcpy(p.name, name, std::strlen(name));
  p.weapon = weapon;
  p.strength = strength;
}

void Print(const char* name, HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  std::printf("%s %ld %ld %ld %ld\n", name, static_cast<long>(r.left), static_cast<long>(r.top),
              static_cast<long>(r.right), static_cast<long>(r.bottom));
}

// What the side's frame picture shows at (200, 2), as the desktop shows a 5-5-5 pixel.
void PrintBand(const char* name, int frame) {
  FightPicture p;
  const std::string path = FightState().folder + FightFramePictureFile(frame);
  if (!LoadFightPicture(path.c_str(), p)) return;
  const u16 v = p.Row(2)[200];
  auto expand = [](unsigned c) { return (c << 3) | (c >> 2); };
  std::printf("band %s %02x%02x%02x\n", name, expand(v >> 10 & 31), expand(v >> 5 & 31), expand(v & 31));
  FreeFightPicture(p);
}

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (RealFightFrameMessage(window, message, wParam, lParam)) return 0;
  if (message == WM_TIMER && wParam >= 1 && wParam <= g_shots.size()) {
    KillTimer(window, wParam);
    for (HWND w : FightState().windows) {
      if (w) UpdateWindow(w);
    }
    platform::RunUntilIdle();
    Print("attacker", FightState().windows[0]);
    Print("defender", FightState().windows[1]);
    const bool saved = platform::SaveDesktopScreenshot(g_shots[wParam - 1].path);
    g_saved += saved;
    std::printf(saved ? "saved\n" : "not saved\n");
    std::fflush(stdout);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// The scene of a name, or of two unit types with their arms ("<type>/<arm>-<type>/<arm>", each
// side losing half its machines); null for none.
const DemoScene* SceneNamed(const std::string& name) {
  for (const DemoScene& s : kScenes) {
    if (name == s.name) return &s;
  }
  static DemoScene custom;
  unsigned a = 0, aa = 0, d = 0, da = 0;
  if (std::sscanf(name.c_str(), "%u/%u-%u/%u", &a, &aa, &d, &da) != 4 || a >= WEAPON_COUNT || d >= WEAPON_COUNT ||
      aa >= WEAPON_SLOT_COUNT || da >= WEAPON_SLOT_COUNT) {
    return nullptr;
  }
  custom = {"custom", static_cast<u16>(a), "攻撃側", static_cast<u8>(aa), 1, 5,
            static_cast<u16>(d), "防御側", static_cast<u8>(da), 1, 5};
  return &custom;
}

}  // namespace

int main(int argc, char** argv) {
  const DemoScene* scene = &kScenes[0];
  int next = 2;
  if (argc > 2 && std::string(argv[2]).find(".bmp") == std::string::npos) {
    scene = SceneNamed(argv[2]);
    next = 3;
  }
  for (int i = next; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::size_t at = arg.rfind('@');
    g_shots.push_back({arg.substr(0, at), at == std::string::npos ? kMiddle : static_cast<UINT>(std::atoi(arg.c_str() + at + 1))});
  }
  if (argc < 2 || !scene) {
    std::fprintf(stderr, "usage: fight_demo <program folder> [helicopters|ground|air|sea|<type>/<arm>-<type>/<arm>] [<screenshot.bmp>[@<ms>] ...]\n");
    return 2;
  }
  if (!platform::StartBackend("fight_demo")) return 1;
  SetProgramFolder(argv[1]);
  ConsoleGameHost host;
  SetGameHost(&host);
  if (!AllocGameMemory() || !LoadWeaponParams()) return 1;
  WNDCLASS wc{};
  wc.lpfnWndProc = FrameProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_APPWORKSPACE + 1));
  wc.lpszClassName = "FightDemoFrame";
  if (!RegisterClass(&wc)) return 1;
  HWND frame = CreateWindow("FightDemoFrame", "戦闘表示", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                            nullptr, nullptr, nullptr);
  if (!frame || !InitRealFight(nullptr, frame)) {
    std::fprintf(stderr, "fight_demo: the battle display does not start from %s\n", argv[1]);
    return 1;
  }
  MakeParty(kAttacker, scene->attacker, scene->attackerName, 10);
  MakeParty(kDefender, scene->defender, scene->defenderName, 10);
  BattleForecastRecord battle{};
  battle.attacker = kAttacker;
  battle.attackerTerrain = scene->attackerTerrain;
  battle.defender = kDefender;
  battle.targetTerrain = scene->defenderTerrain;
  battle.attackerResult.slot = scene->attackerArm;
  battle.attackerResult.valid = 1;
  battle.attackerResult.rolledLosses = scene->defenderLosses;
  battle.defenderResult.slot = scene->defenderArm;
  battle.defenderResult.valid = 1;
  battle.defenderResult.rolledLosses = scene->attackerLosses;
  if (!g_shots.empty()) {
    PrintBand("attacker", 0);
    PrintBand("defender", 1);
    for (std::size_t i = 0; i < g_shots.size(); ++i) SetTimer(frame, i + 1, g_shots[i].milliseconds, nullptr);
  }
  ShowRealFight(frame, &battle);
  std::printf("ended\n");
  TermRealFight();
  DestroyWindow(frame);
  FreeGameMemory();
  SetGameHost(nullptr);
  platform::StopBackend();
  return g_saved == static_cast<int>(g_shots.size()) ? 0 : 1;
}
