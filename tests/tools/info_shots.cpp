// info_shots OUTPUT_FOLDER: the program's WinMain, driven as a person would once the frame shows:
// a new game of the first scenario, its briefing (the news and operation pages), the unit table,
// the acting window of a computer turn and the end-of-game results (the table and a grown graph),
// each saved as a screenshot of its window in the folder (info_briefing.bmp,
// info_briefing_operation.bmp, info_unit_table.bmp, info_acting.bmp, info_results.bmp,
// info_results_graph.bmp), with a line "<name> saved" and "<name> rect L T R B" (its client area in
// the picture). Then it quits without saving and prints "exit CODE".
#include <cstdio>
#include <cstring>
#include <string>

#include "backend/backend.h"
#include "model/game_outcome.h"
#include "model/game_start.h"
#include "model/messages.h"
#include "model/settings_record.h"
#include "model/tables.h"
#include "model/turn_start.h"
#include "model/war_stats.h"
#include "shell/main_frame.h"
#include "shell/settings.h"
#include "shell/win_main.h"
#include "shell/window_table.h"
#include "win/automation.h"
#include "win/backend.h"
#include "win/dialog.h"
#include "win/mdi.h"
#include "windows/acting_window.h"
#include "windows/briefing_dialog.h"
#include "windows/party_window.h"
#include "windows/results_dialog.h"

namespace {

std::string g_folder;

void Shot(HWND window, const char* name) {
  platform::RunUntilIdle();
  RECT outer, client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const std::string path = g_folder + "/" + name + ".bmp";
  const bool saved = platform::SaveWindowScreenshot(window, path);
  std::printf("%s %s\n", name, saved ? "saved" : "not saved");
  std::printf("%s rect %ld %ld %ld %ld\n", name, static_cast<long>(origin.x - outer.left),
              static_cast<long>(origin.y - outer.top), static_cast<long>(origin.x - outer.left + client.right),
              static_cast<long>(origin.y - outer.top + client.bottom));
  std::fflush(stdout);
}

// A history of 24 turns for the nations at war, as a game would leave it: the income grows to what
// the nation's cities pay now, which the results take as the last turn's.
void FillStatistics() {
  GameStateRecord& g = *GetGameState();
  g.turn = 24;
  for (unsigned n = 1; n <= NATION_COUNT; ++n) {
    const NationRecord& nation = GetNationTable()[n - 1];
    if (nation.controller == NATION_CTRL_NONE || nation.controller == NATION_CTRL_NOT_AT_WAR) continue;
    for (unsigned t = 0; t <= g.turn; ++t) {
      WarStatsRecord& r = *GetWarStatsRecord(n, t);
      r.sitesOwned = static_cast<u16>(6 + (n == 1 ? t / 3 : 8 - t / 4));
      r.income = SiteIncome(static_cast<u16>(n)) * (t + (n == 1 ? 8 : 20)) / (g.turn + (n == 1 ? 8 : 20));
      r.parties = static_cast<u16>(20 + (n == 1 ? t / 2 : 30 - t));
      r.partyValue = 50000 + 1500 * t * n;
      r.battles = static_cast<u16>(t / (n + 1));
      r.machinesLost = static_cast<u16>(t * n / 2);
      r.machinesLostValue = 800u * t * n;
    }
  }
}

void Drive(HWND, UINT, UINT_PTR id, DWORD) {
  HWND frame = GetMainFrame();
  if (!frame || !IsWindowVisible(frame)) return;
  KillTimer(nullptr, id);
  char map[SETTINGS_PATH_SIZE + 32] = {};
  MakeDataFolderPath(FOLDER_MAP_FILE, map, sizeof map, "QTV2002_1-1.wfm");
  if (!StartScenarioGame(map, 0)) {
    std::printf("no game\n");
    RequestQuitNoSave();
    return;
  }
  SetGameOpen(GAME_OPEN_WORD);
  SetSessionReady(1);

  platform::AnswerNextDialog([](HWND dialog) {
    Shot(dialog, "info_briefing");
    SendMessage(dialog, WM_COMMAND, BRIEFING_NEXT, 0);
    while (GetBriefingPage() == 0) SendMessage(dialog, WM_COMMAND, BRIEFING_NEXT, 0);
    platform::RunFor(4 * BRIEFING_TIMER_PERIOD);
    Shot(dialog, "info_briefing_operation");
    EndDialog(dialog, 0);
  });
  OpenBriefing(frame, BRIEFING_MODE_NEW);

  HWND table = CreatePartyWindow(GetMdiClient());
  if (table) {
    MoveWindow(table, 0, 0, 850, 420, TRUE);
    SendMessage(table, UM_REFRESH, 1, 0);
    Shot(table, "info_unit_table");
    SendMessage(table, WM_CLOSE, 0, 0);
  }

  // A computer turn over the map: a plain window stands for the map view.
  HWND view = CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400, GetMdiClient(), nullptr,
                             nullptr, nullptr);
  SetToolWindow(WIN_VIEW, view);
  for (u16 n = 1; n <= NATION_COUNT; ++n) {
    if (GetNationTable()[n - 1].controller == NATION_CTRL_COMPUTER) {
      GetGameState()->nation = n;
      break;
    }
  }
  if (HWND acting = CreateThinkMemoryDialog(frame)) {
    platform::RunFor(ACTING_TIMER_PERIOD + 100);
    SetActingProgress(37);
    Shot(acting, "info_acting");
    DestroyActingWindow();
  }
  SetToolWindow(WIN_VIEW, nullptr);
  DestroyWindow(view);

  GetGameState()->nation = 1;
  FillStatistics();
  SetGameOutcome(GAME_OUTCOME_VICTORY);
  platform::AnswerNextDialog([](HWND dialog) {
    Shot(dialog, "info_results");
    SendMessage(dialog, WM_COMMAND, RESULTS_NEXT, 0);
    SendMessage(dialog, WM_COMMAND, RESULTS_NEXT, 0);
    platform::RunFor(30 * RESULTS_TIMER_PERIOD);
    Shot(dialog, "info_results_graph");
    EndDialog(dialog, 0);
  });
  ShowResults(frame);
  RequestQuitNoSave();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: info_shots OUTPUT_FOLDER\n");
    return 2;
  }
  g_folder = argv[1];
  if (!platform::StartBackend("tvwin")) return 1;
  SetTimer(nullptr, 0, 20, Drive);
  const int code = WinMain(GetModuleHandle(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWDEFAULT);
  std::printf("exit %d\n", code);
  std::fflush(stdout);
  platform::StopBackend();
  return code;
}
