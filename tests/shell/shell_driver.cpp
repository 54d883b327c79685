// shell_driver MODE [PATH]: the program's WinMain, driven as a person would drive it, for the tests
// that run it as a process in a program folder of its own. Once the frame shows:
//   exit       clicks File, then Exit;
//   hold       prints "running", waits until its standard input ends, then clicks File, Exit;
//   shot PATH  opens the File menu, saves the desktop as a BMP file at PATH, prints where the parts
//              are ("caption", "bar", "popup", "client" with their rectangles), then clicks Exit;
//   start      drives nothing (a start that fails, with its message boxes answered by default).
//   game PATH  starts QTV2002_1-1 as a new game, prints "party X Y" (the desktop point of an own
//              party's cell), "hq L T R B" and "ready", then answers lines on its standard input
//              while the clicks come from outside: "dest" prints "dest X Y" (a free cell the
//              selected party can reach), "state" prints "state S at X Y" (the action state's move
//              state and the party's cell), "shot" saves the desktop at PATH and prints "saved" with
//              the rectangles of "view", "command", "tool" and "hq", "exit" ends the program
//              through File, Exit.
// Every mode ends by printing "frame" lines while the frame showed, "exit CODE" and "windows N" (the
// top-level windows left once WinMain returned).
#include <cstdio>
#include <cstring>
#include <string>

#include <poll.h>
#include <unistd.h>

#include "backend/backend.h"
#include "graphics/view_geometry.h"
#include "model/action_state.h"
#include "model/hex.h"
#include "model/cell_view.h"
#include "model/nations.h"
#include "model/tables.h"
#include "shell/map_view.h"
#include "shell/window_table.h"
#include "support/program_folder.h"
#include "start_game.h"
#include "shell/main_frame.h"
#include "shell/win_main.h"
#include "win/automation.h"
#include "win/backend.h"
#include "win/gdi.h"
#include "win/mdi.h"
#include "win/menu.h"

namespace {

std::string g_mode;
std::string g_path;

void Print(const char* name, RECT r) {
  std::printf("%s %ld %ld %ld %ld\n", name, static_cast<long>(r.left), static_cast<long>(r.top),
              static_cast<long>(r.right), static_cast<long>(r.bottom));
}

void Click(POINT p) {
  platform::DeliverMouseMove(p);
  platform::DeliverButton(p, VK_LBUTTON, true);
  platform::DeliverButton(p, VK_LBUTTON, false);
}

// Inside the menu loop: the File menu is open; Exit is its last item.
void ChooseExit(HWND popup) {
  RECT r;
  GetWindowRect(popup, &r);
  if (g_mode == "shot") {
    platform::RunUntilIdle();
    HWND frame = GetMainFrame();
    RECT wr, client;
    GetWindowRect(frame, &wr);
    GetClientRect(GetMdiClient(), &client);
    POINT origin{0, 0};
    ClientToScreen(GetMdiClient(), &origin);
    OffsetRect(&client, origin.x, origin.y);
    POINT bar{0, 0};
    ClientToScreen(frame, &bar);
    const int menu = GetSystemMetrics(SM_CYMENU);
    Print("caption", RECT{wr.left + 30, bar.y - menu - GetSystemMetrics(SM_CYCAPTION), wr.left + 200, bar.y - menu});
    Print("bar", RECT{bar.x, bar.y - menu, wr.right - 4, bar.y});
    Print("popup", r);
    Print("client", client);
    std::printf(platform::SaveDesktopScreenshot(g_path) ? "saved\n" : "not saved\n");
  }
  Click(POINT{r.left + 30, r.bottom - 10});
}

// ---- game mode ----

u16 g_party = NO_INDEX;

POINT CellOnDesktop(int x, int y) {
  const MapViewGeometry& g = *GetViewGeometry();
  const int s = static_cast<int>(g.cellSize), cx = x - g.scrollColumn, cy = y - g.scrollRow;
  POINT p{cx * s + ((cy & 1) ? s / 2 : 0) + s / 2, cy * static_cast<int>(g.rowPitch) + s / 2};
  ClientToScreen(GetMapChild(), &p);
  return p;
}

bool Clickable(int x, int y) { return IsCellInView(x, y) && WindowFromPoint(CellOnDesktop(x, y)) == GetMapChild(); }

void PrintRect(const char* name, HWND window) {
  RECT r{};
  if (window && IsWindowVisible(window)) GetWindowRect(window, &r);
  Print(name, r);
}

// An own party in the open whose cell a click reaches.
bool ChooseParty() {
  const u16 nation = GetGameState()->nation;
  for (u16 p = (nation - 1) * PARTIES_PER_NATION; p < nation * PARTIES_PER_NATION; ++p) {
    const PartyRecord& r = GetPartyTable()[p];
    if (r.weapon >= WEAPON_COUNT || r.status || r.protectMark || GetMapCell(r.x, r.y)->party != p) continue;
    if (!Clickable(r.x, r.y)) continue;
    g_party = p;
    const POINT at = CellOnDesktop(r.x, r.y);
    std::printf("party %ld %ld\n", static_cast<long>(at.x), static_cast<long>(at.y));
    return true;
  }
  return false;
}

// A free cell the selected party can reach, as far from it as four cells; none at (-1, -1).
POINT Destination() {
  const ActionState& a = *GetActionState();
  for (int d = 4; d >= 1; --d) {
    for (int i = 0; i < MAP_CELLS; ++i) {
      const int x = i % MAP_SIZE, y = i / MAP_SIZE;
      if (!(GetCellViewRecord(x, y)->flags & CELLVIEW_REACHABLE) || GetMapCell(x, y)->party != NO_INDEX) continue;
      if (GetHexDistance(a.startX, a.startY, static_cast<u16>(x), static_cast<u16>(y)) == d && Clickable(x, y)) {
        return CellOnDesktop(x, y);
      }
    }
  }
  return POINT{-1, -1};
}

void Answer(const std::string& line) {
  if (line == "dest") {
    const POINT at = Destination();
    if (at.x < 0) {
      std::printf("dest none\n");
    } else {
      std::printf("dest %ld %ld\n", static_cast<long>(at.x), static_cast<long>(at.y));
    }
  } else if (line == "state") {
    const PartyRecord& p = GetPartyTable()[g_party];
    const ActionState& a = *GetActionState();
    const bool moving = a.selectedParty == g_party && a.moveState == MOVE_STATE_WALKED;
    std::printf("state %u at %u %u acted %d\n", static_cast<unsigned>(a.moveState),
                static_cast<unsigned>(moving ? a.destX : p.x), static_cast<unsigned>(moving ? a.destY : p.y),
                (p.status & PARTYST_ACTED) ? 1 : 0);
  } else if (line == "shot") {
    platform::RunUntilIdle();
    PrintRect("view", GetToolWindow(WIN_VIEW));
    PrintRect("command", GetToolWindow(WIN_COMMAND));
    PrintRect("tool", GetToolWindow(WIN_TOOL));
    PrintRect("hq", GetToolWindow(WIN_HQ));
    std::printf(platform::SaveDesktopScreenshot(g_path) ? "saved\n" : "not saved\n");
  } else if (line == "exit") {
    PostMessage(GetMainFrame(), WM_COMMAND, 2006, 0);
  }
  std::fflush(stdout);
}

// Lines of the standard input, taken while the message loop runs.
void Listen(HWND, UINT, UINT_PTR, DWORD) {
  static std::string line;
  pollfd in{0, POLLIN, 0};
  while (poll(&in, 1, 0) > 0 && (in.revents & (POLLIN | POLLHUP))) {
    char c;
    if (read(0, &c, 1) != 1) {
      Answer("exit");
      return;
    }
    if (c != '\n') {
      line += c;
      continue;
    }
    Answer(line);
    line.clear();
  }
}

void StartGameMode() {
  const std::string map = std::string(GetProgramFolder()) + "map/QTV2002_1-1.wfm";
  if (!StartScenarioInFrame(map, "QTV2002_1-1")) {
    std::printf("no game\n");
    PostMessage(GetMainFrame(), WM_COMMAND, 2006, 0);
    return;
  }
  // The phase loop brings the person's action phase.
  for (int i = 0; i < 100 && GetGameState()->phase != PHASE_ACTION; ++i) platform::RunUntilIdle();
  platform::RunUntilIdle();
  if (!ChooseParty()) std::printf("no party\n");
  PrintRect("hq", GetToolWindow(WIN_HQ));
  std::printf("ready\n");
  std::fflush(stdout);
  SetTimer(nullptr, 0, 50, Listen);
}

void Drive(HWND, UINT, UINT_PTR id, DWORD) {
  HWND frame = platform::FindWindowByClass(kMainClassName);
  if (!frame || !IsWindowVisible(frame)) return;
  KillTimer(nullptr, id);
  if (g_mode == "game") {
    StartGameMode();
    return;
  }
  std::printf("frame menu %d children %d\n", GetMenuItemCount(GetMenu(frame)),
              GetWindow(GetMdiClient(), GW_CHILD) ? 1 : 0);
  if (g_mode == "hold") {
    std::printf("running\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
  }
  std::fflush(stdout);
  // The File title sits at the left end of the menu bar, just above the client area.
  POINT title{16, -GetSystemMetrics(SM_CYMENU) / 2};
  ClientToScreen(frame, &title);
  platform::AnswerNextMenu(ChooseExit);
  Click(title);
}

BOOL CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || ((std::strcmp(argv[1], "shot") == 0 || std::strcmp(argv[1], "game") == 0) && argc < 3)) {
    std::fprintf(stderr, "usage: shell_driver exit|hold|start|shot PATH|game PATH\n");
    return 2;
  }
  g_mode = argv[1];
  if (argc > 2) g_path = argv[2];
  if (!platform::StartBackend("tvwin")) return 1;
  if (g_mode != "start") SetTimer(nullptr, 0, 20, Drive);
  const int code = WinMain(GetModuleHandle(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWDEFAULT);
  int windows = 0;
  EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&windows));
  std::printf("exit %d\nwindows %d\n", code, windows);
  std::fflush(stdout);
  platform::StopBackend();
  return code;
}
