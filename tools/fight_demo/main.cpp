// The battle display's demonstration: a company of attack helicopters fires at a tank company of
// another nation, shown as a scene of the battle display from the program folder's data set, on
// the backend that TVWIN_BACKEND names. Given a path, it saves the desktop there as a BMP file in
// the middle of the scene and prints where the two windows are ("attacker" and "defender" with
// their rectangles on the desktop), the colour each frame picture shows at (200, 2) ("band <side>
// <rrggbb>"), "saved", and "ended" when the scene is over.
//   fight_demo <program folder> [<screenshot.bmp>]
#include <cstdio>
#include <cstring>
#include <string>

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

constexpr u16 kHelicopters = 20;  // 攻撃ヘリコプター
constexpr u16 kTanks = 60;        // 主力戦車
constexpr u16 kAttacker = 0;      // nation 1 (blue)
constexpr u16 kDefender = 200;    // nation 2 (red)
constexpr UINT_PTR kShotTimer = 1;
constexpr UINT kMiddle = 2500;    // milliseconds into the five-second scene

std::string g_shot;
bool g_saved = false;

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
  if (message == WM_TIMER && wParam == kShotTimer) {
    KillTimer(window, kShotTimer);
    for (HWND w : FightState().windows) {
      if (w) UpdateWindow(w);
    }
    platform::RunUntilIdle();
    Print("attacker", FightState().windows[0]);
    Print("defender", FightState().windows[1]);
    g_saved = platform::SaveDesktopScreenshot(g_shot);
    std::printf(g_saved ? "saved\n" : "not saved\n");
    std::fflush(stdout);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fight_demo <program folder> [<screenshot.bmp>]\n");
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
  MakeParty(kAttacker, kHelicopters, "第3攻撃ヘリ中隊", 8);
  MakeParty(kDefender, kTanks, "第1戦車大隊", 10);
  BattleForecastRecord battle{};
  battle.attacker = kAttacker;
  battle.attackerTerrain = 1;  // plains
  battle.defender = kDefender;
  battle.targetTerrain = 11;   // forest
  battle.attackerResult.slot = 0;
  battle.attackerResult.valid = 1;
  battle.attackerResult.rolledLosses = 4;
  battle.defenderResult.slot = 1;
  battle.defenderResult.valid = 1;
  battle.defenderResult.rolledLosses = 2;
  if (argc > 2) {
    g_shot = argv[2];
    PrintBand("attacker", 0);
    PrintBand("defender", 1);
    SetTimer(frame, kShotTimer, kMiddle, nullptr);
  }
  ShowRealFight(frame, &battle);
  std::printf("ended\n");
  TermRealFight();
  DestroyWindow(frame);
  FreeGameMemory();
  SetGameHost(nullptr);
  platform::StopBackend();
  return argc > 2 && !g_saved ? 1 : 0;
}
