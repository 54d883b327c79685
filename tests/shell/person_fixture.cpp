#include "person_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

#include "backend/backend.h"
#include "fixtures/headless_person.h"
#include "graphics/view_geometry.h"
#include "model/cell_view.h"
#include "model/commands.h"
#include "model/computer_player.h"
#include "model/driver_flags.h"
#include "model/game_outcome.h"
#include "model/nations.h"
#include "model/tables.h"
#include "model/turn_driver.h"
#include "shell/main_frame.h"
#include "shell/main_loop.h"
#include "shell/map_view.h"
#include "shell/pick_menu.h"
#include "shell/tool_window.h"
#include "shell/window_table.h"
#include "sim.h"
#include "win/automation.h"
#include "win/controls.h"
#include "win/dialog.h"

namespace {

bool FindInMenu(int record, u16 party, std::vector<std::pair<int, bool>>& path) {
  for (int i = 0; i < GetPickMenuItemCount(record); ++i) {
    const int sub = GetPickSubmenu(record, i);
    if (sub < 0) {
      if (GetPickMenuParty(record, i) != party) continue;
      path.push_back({i, false});
      return true;
    }
    path.push_back({i, true});
    if (FindInMenu(sub, party, path)) return true;
    path.pop_back();
  }
  return false;
}

}  // namespace

void PersonTest::TearDown() {
  // The answers that are always queued go with the test.
  answering_ = false;
  SetComputerPlayer(nullptr);
  MapWindowsTest::TearDown();
}

const ActionState& PersonTest::A() { return *GetActionState(); }
u16 PersonTest::Button(u16 id) { return GetCommandButtonState(id); }
bool PersonTest::IsLive(u16 party) { return party < PARTY_COUNT && GetPartyTable()[party].weapon < WEAPON_COUNT; }

void PersonTest::Key(int vk) {
  platform::DeliverKey(vk, true);
  platform::DeliverKey(vk, false);
}

void PersonTest::Check(const char* doing) {
  const std::string places = CheckPartyPlaces();
  ASSERT_EQ(places, "") << doing;
  if (A().moveState == MOVE_STATE_IDLE) {
    ASSERT_EQ(CheckInvariants(), "") << doing;
  }
  ++steps_;
}

bool PersonTest::Clickable(int x, int y) {
  if (!IsCellInView(x, y)) return false;
  POINT p = CellPoint(x, y);
  ClientToScreen(GetMapChild(), &p);
  return WindowFromPoint(p) == GetMapChild();
}

void PersonTest::Show(int x, int y) {
  const MapViewGeometry& g = *GetViewGeometry();
  for (int guard = 0; guard < 64; ++guard) {
    const int cx = x - g.scrollColumn, cy = y - g.scrollRow;
    const int columns = static_cast<int>(g.visibleColumns), rows = static_cast<int>(g.visibleRows);
    int key = 0;
    if (cx < 2 && g.scrollColumn > 0) key = VK_LEFT;
    else if (cx > columns - 3 && g.scrollColumn < g.maxScrollColumn) key = VK_RIGHT;
    else if (cy < 2 && g.scrollRow > 0) key = VK_UP;
    else if (cy > rows - 3 && g.scrollRow < g.maxScrollRow) key = VK_DOWN;
    if (!key) break;
    platform::PressKeyAt(GetViewFrame(), key);
    Pump();
  }
  // A cell under the command window: the map moves away from it.
  for (int key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_LEFT, VK_UP}) {
    if (Clickable(x, y)) return;
    platform::PressKeyAt(GetViewFrame(), key);
    Pump();
  }
}

bool PersonTest::ClickMap(int x, int y, const char* doing) {
  Show(x, y);
  if (!Clickable(x, y)) return false;
  ClickCell(x, y);
  Check(doing);
  return !HasFailure();
}

bool PersonTest::Press(u16 id, const char* doing) {
  HWND command = GetToolWindow(WIN_COMMAND);
  if (!command || !IsWindowVisible(command)) return false;
  platform::AdvanceClock(1000);
  ClickControl(command, id);
  Check(doing);
  return !HasFailure();
}

bool PersonTest::Select(u16 party) {
  const PartyRecord& p = GetPartyTable()[party];
  wanted_ = party;
  if (!ClickMap(p.x, p.y, "selecting")) return false;
  return A().moveState == MOVE_STATE_SELECTED && A().selectedParty == party;
}

void PersonTest::EndPhase() {
  HWND tool = GetToolWindow(WIN_TOOL);
  ASSERT_NE(tool, nullptr);
  platform::AdvanceClock(1000);
  ClickControl(tool, TOOL_END_PHASE);
  Check("ending the phase");
}

POINT PersonTest::BestReachableCell(const std::function<int(int, int)>& score,
                                    const std::function<bool(int, int)>& takes) {
  POINT best{A().startX, A().startY};
  int least = score(best.x, best.y);
  for (int i = 0; i < MAP_CELLS; ++i) {
    const int x = i % MAP_SIZE, y = i / MAP_SIZE;
    if (!(GetCellViewRecord(x, y)->flags & CELLVIEW_REACHABLE) || !takes(x, y)) continue;
    const int d = score(x, y);
    if (d < least) {
      least = d;
      best = POINT{x, y};
    }
  }
  return best;
}

void PersonTest::PressButton(HWND button) {
  RECT r;
  GetClientRect(button, &r);
  platform::Click(button, r.right / 2, r.bottom / 2);
}

void PersonTest::AnswerDialog(HWND dialog) {
  HWND button = GetDlgItem(dialog, IDOK);
  for (HWND c = GetWindow(dialog, GW_CHILD); c && !(button && IsWindowEnabled(button));
       c = GetWindow(c, GW_HWNDNEXT)) {
    char name[16] = {};
    GetClassName(c, name, sizeof name);
    if (std::string(name) == WC_BUTTON && IsWindowEnabled(c) && IsWindowVisible(c)) button = c;
  }
  if (!button) return;
  PressButton(button);
  ++dialogs_;
}

void PersonTest::AnswerDialogs() {
  dialogAnswer_ = [this](HWND dialog) {
    if (!answering_) return;
    platform::AnswerNextDialog(dialogAnswer_);
    platform::RunUntilIdle();
    AnswerDialog(dialog);
  };
  platform::AnswerNextDialog(dialogAnswer_);
}

void PersonTest::AnswerPickMenus() {
  answering_ = true;
  menuAnswer_ = [this](HWND) {
    if (!answering_) return;
    std::vector<std::pair<int, bool>> path;  // item index, and whether it opens a submenu
    if (FindInMenu(0, wanted_, path)) {
      for (std::size_t level = 0; level < path.size(); ++level) {
        for (int i = 0; i < path[level].first + (level == 0 ? 1 : 0); ++i) Key(VK_DOWN);
        if (path[level].second) Key(VK_RIGHT);
      }
      Key(VK_RETURN);
    } else {
      Key(VK_ESCAPE);
    }
    ++menus_;
    platform::AnswerNextMenu(menuAnswer_);
  };
  platform::AnswerNextMenu(menuAnswer_);
}

int PersonTest::PlayGame(int limit) {
  int turns = 0;
  for (int guard = 0; guard < 2000000 && !HasFailure(); ++guard) {
    Pump();
    if (!GetToolWindow(WIN_VIEW) || !IsGameOpen()) break;
    if (IsInputBlocked()) {
      RunIdleStep();
      WatchComputer();
      ++thinks_;
      Check("watching the computer");
      continue;
    }
    const GameStateRecord& g = *GetGameState();
    EXPECT_TRUE(IsLocalHumanNation(g.nation) && (g.phase == PHASE_ACTION || g.phase == PHASE_END))
        << "the game waits for nobody in turn " << g.turn << ", nation " << g.nation << ", phase " << g.phase;
    if (HasFailure()) break;
    if (g.phase == PHASE_ACTION) {
      if (limit && turns == limit) break;
      ++turns;
      PlayActionPhase();
    } else {
      PlayEndPhase();
    }
    if (GetToolWindow(WIN_VIEW)) EndPhase();
  }
  return turns;
}

std::string PersonTest::EndText() {
  const u8 outcome = GetGameOutcome();
  char end[64];
  std::snprintf(end, sizeof end, "%s %016llx",
                outcome == GAME_OUTCOME_VICTORY ? "victory" : outcome == GAME_OUTCOME_DEFEAT ? "defeat" : "none",
                static_cast<unsigned long long>(HashGameTables()));
  return end;
}
