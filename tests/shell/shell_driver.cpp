// shell_driver MODE [PATH]: the program's WinMain, driven as a person would drive it, for the tests
// that run it as a process in a program folder of its own. Once the frame shows:
//   exit       clicks File, then Exit;
//   hold       prints "running", waits until its standard input ends (the program runs on
//              meanwhile), then clicks File, Exit;
//   shot PATH  opens the File menu, saves the desktop as a BMP file at PATH, prints where the parts
//              are ("caption", "bar", "popup", "client" with their rectangles), then clicks Exit;
//   picker PATH, settings PATH [PAGE]
//              open the scenario picker (File, New game) or the settings dialog on a page (2, the
//              palette page, unless given),
//              save the desktop as a BMP file at PATH, print the dialog's rectangle ("dialog"),
//              cancel it, then click Exit;
//   opening PATH
//              runs the opening over the frame: once its movie ended, steps its show into the
//              banner's run, saves the desktop as a BMP file at PATH, closes it with a key and
//              clicks Exit;
//   new NAME   starts scenario 1-1 from the picker, lets the game run until it waits for the
//              person, saves it as NAME (Save As), then clicks Exit and answers "don't save";
//   continue NAME
//              opens the saved game NAME, lets it run, then clicks Exit and answers "don't save";
//   net [PATH] [GUESTS] [TURNS]
//              one machine of a network game started by tvlobby (net_driver.h); its standard
//              input ending clicks File, Exit;
//   hostile    the host of a network game against the tests' hostile peer (hostile_driver.h); its
//              standard input ending clicks File, Exit;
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
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <poll.h>
#include <unistd.h>

#include "backend/backend.h"
#include "fixtures/dialog_answers.h"
#include "graphics/view_geometry.h"
#include "model/action_state.h"
#include "model/cell_view.h"
#include "model/hex.h"
#include "model/nations.h"
#include "model/tables.h"
#include "shell/game_start.h"
#include "shell/main_frame.h"
#include "shell/map_view.h"
#include "shell/opening.h"
#include "shell/settings_dialog.h"
#include "shell/win_main.h"
#include "shell/window_table.h"
#include "support/program_folder.h"
#include "win/automation.h"
#include "win/backend.h"
#include "win/comctl.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "win/mdi.h"
#include "win/menu.h"
#include "hostile_driver.h"
#include "net_driver.h"
#include "start_game.h"

namespace {

std::string g_mode;
std::string g_path;
bool g_shown = false;
std::atomic<bool> g_inputEnded{false};
int g_page = 2;
int g_turns = 0;  // net: the turns to play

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

// Inside the dialog's loop: the screenshot, then the dialog cancelled.
void ShootDialog(HWND dialog) {
  if (g_mode == "settings") {
    HWND tab = GetDlgItem(dialog, SETTINGS_TAB_CONTROL);
    TabCtrl_SetCurSel(tab, g_page);
    NMHDR header{tab, SETTINGS_TAB_CONTROL, TCN_SELCHANGE};
    SendMessage(dialog, WM_NOTIFY, SETTINGS_TAB_CONTROL, reinterpret_cast<LPARAM>(&header));
  }
  platform::RunUntilIdle();
  RECT r;
  GetWindowRect(dialog, &r);
  Print("dialog", r);
  std::printf(platform::SaveDesktopScreenshot(g_path) ? "saved\n" : "not saved\n");
  EndDialog(dialog, 0);
}

// Inside the opening: the movie's end, then the show stepped into stage 8 with the banner on.
void ShootOpening(HWND window) {
  platform::RunUntil([] { return GetOpeningState().moviePlaying == 0; }, 20000);
  KillTimer(window, OPENING_TIMER);
  while (GetOpeningState().stage < 8 || GetOpeningState().tick < 12) OpeningStep(window);
  platform::RunUntilIdle();
  std::printf(platform::SaveDesktopScreenshot(g_path) ? "saved\n" : "not saved\n");
  platform::PressKeyAt(window, VK_ESCAPE);
}

// The File title sits at the left end of the menu bar, just above the client area, after the
// system-menu mark of a maximised document window.
void ClickExit(HWND frame) {
  std::fflush(stdout);
  BOOL maximised = FALSE;
  SendMessage(GetMdiClient(), WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised));
  const int menu = GetSystemMetrics(SM_CYMENU);
  POINT title{16 + (maximised ? menu : 0), -menu / 2};
  ClientToScreen(frame, &title);
  if (!NetPersonTakesNextMenu(ChooseExit)) platform::AnswerNextMenu(ChooseExit);
  Click(title);
}

void PrintGame(const char* when) {
  const GameStateRecord& g = *GetGameState();
  std::printf("%s open %d kind %d scenario %d turn %d nation %d\n", when, IsGameOpen(), GetGameKind(), GetScenarioValue(),
              g.turn, g.nation);
}

// A name typed into the file dialog's name field, and Enter.
void TypeIntoFileDialog(HWND dialog) {
  constexpr int kName = 1152;
  SetDlgItemText(dialog, kName, g_path.c_str());
  SetFocus(GetDlgItem(dialog, kName));
  platform::PressKeys({VK_RETURN});
}

// The scenario picker's first row, pressed and released.
void PickFirstRow(HWND dialog) { PickScenarioRow(dialog, 0); }

// Once the game waits for the person: "new" saves it under its name; then the close question is
// answered "don't save" on the way out.
void SaveAndLeave(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  HWND frame = GetMainFrame();
  PrintGame("waiting");
  if (g_mode == "new") {
    platform::AnswerNextDialog(TypeIntoFileDialog);
    SendMessage(frame, WM_COMMAND, 2004, 0);
    PrintGame("saved");
  }
  platform::AnswerNextDialog([](HWND question) { SendMessage(question, WM_COMMAND, 20004, 0); });
  ClickExit(frame);
}

// "new": File, New game, the first row; "continue": File, Open game, the name typed.
void StartGameAsAPerson(HWND frame) {
  platform::AnswerNextDialog(g_mode == "new" ? PickFirstRow : TypeIntoFileDialog);
  platform::AnswerNextDialog(AnswerGameDialog);  // the briefing, read to its start
  SendMessage(frame, WM_COMMAND, g_mode == "new" ? 2001 : 2002, 0);
  PrintGame("started");
  std::fflush(stdout);
  SetTimer(nullptr, 0, 2000, SaveAndLeave);
}

void Drive(HWND, UINT, UINT_PTR id, DWORD) {
  HWND frame = platform::FindWindowByClass(kMainClassName);
  if (!frame || !IsWindowVisible(frame)) return;
  if (g_mode == "game") {
    KillTimer(nullptr, id);
    StartGameMode();
    return;
  }
  if (g_mode == "net" || g_mode == "hostile") {
    KillTimer(nullptr, id);
    if (g_mode == "net")
      StartNetDriver(g_path == "-" ? "" : g_path, g_page, g_turns);
    else
      StartHostileHostDriver();
    std::thread([] {
      while (std::getchar() != EOF) {
      }
      g_inputEnded = true;
    }).detach();
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR timer, DWORD) {
      if (!g_inputEnded) return;
      KillTimer(nullptr, timer);
      if (!NetPersonPlays()) {
        platform::AnswerNextDialog([](HWND question) { SendMessage(question, WM_COMMAND, 20004, 0); });
      }
      ClickExit(GetMainFrame());
    });
    return;
  }
  if (!g_shown) {
    g_shown = true;
    std::printf("frame menu %d children %d\n", GetMenuItemCount(GetMenu(frame)),
                GetWindow(GetMdiClient(), GW_CHILD) ? 1 : 0);
    if (g_mode == "hold") {
      std::printf("running\n");
      std::thread([] {
        while (std::getchar() != EOF) {
        }
        g_inputEnded = true;
      }).detach();
    }
    std::fflush(stdout);
  }
  if (g_mode == "hold" && !g_inputEnded) return;
  KillTimer(nullptr, id);
  if (g_mode == "opening") {
    platform::AnswerNextDialog(ShootOpening);
    ShowOpening(frame);
  }
  if (g_mode == "picker" || g_mode == "settings") {
    platform::AnswerNextDialog(ShootDialog);
    SendMessage(frame, WM_COMMAND, g_mode == "picker" ? 2001 : 2005, 0);
  }
  if (g_mode == "new" || g_mode == "continue") {
    StartGameAsAPerson(frame);
    return;
  }
  ClickExit(frame);
}

BOOL CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool withPath = mode == "shot" || mode == "picker" || mode == "settings" || mode == "opening" ||
                        mode == "new" || mode == "continue" || mode == "game";
  if (mode.empty() || (withPath && argc < 3)) {
    std::fprintf(stderr, "usage: shell_driver exit|hold|start|net [PATH] [GUESTS] [TURNS]|hostile|shot PATH|picker PATH|settings PATH [PAGE]|opening PATH|\n"
                 "       new NAME|continue NAME|game PATH\n");
    return 2;
  }
  g_mode = argv[1];
  if (argc > 2) g_path = argv[2];
  if (argc > 3) g_page = std::atoi(argv[3]);
  if (argc > 4) g_turns = std::atoi(argv[4]);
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
