// A whole off-line game of QTV2002_1-1 played by a person through clicks and keys on the program's
// windows: select a party (from the pick menu of a crowded hex), see where it can go, attack an
// enemy in reach, capture what it stands on, walk toward the enemy's capital and confirm, end the
// phase on the tool window, and watch the computer's turn, to the end of the game. After every
// step the tables keep their invariants; the game ends the same way for its seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "fixtures/headless_person.h"
#include "graphics/view_geometry.h"
#include "map_windows_fixture.h"
#include "model/action_state.h"
#include "model/cell_view.h"
#include "model/computer_player.h"
#include "model/command_availability.h"
#include "model/commands.h"
#include "model/driver_flags.h"
#include "model/game_outcome.h"
#include "model/hex.h"
#include "model/nations.h"
#include "model/random100.h"
#include "model/tables.h"
#include "model/turn_driver.h"
#include "shell/main_frame.h"
#include "shell/main_loop.h"
#include "shell/map_view.h"
#include "shell/pick_menu.h"
#include "shell/tool_window.h"
#include "shell/window_table.h"
#include "sim.h"
#include "support/random.h"
#include "think/player.h"
#include "win/automation.h"
#include "win/controls.h"
#include "win/dialog.h"

namespace {

// The outcome and the table hash of the game below for kSeed. They follow from the data set: after
// a change of QTV2002_1-1, the unit catalogue or the think script, run the test, which prints the
// line it ended with ("ended: ..."), and take that line here.
constexpr char kExpectedEnd[] = "defeat f95e1221eb66755c";
constexpr std::uint32_t kSeed = 7;

constexpr u16 kPerson = 1;

void Key(int vk) {
  platform::DeliverKey(vk, true);
  platform::DeliverKey(vk, false);
}

bool IsLive(u16 party) { return party < PARTY_COUNT && GetPartyTable()[party].weapon < WEAPON_COUNT; }
const ActionState& A() { return *GetActionState(); }
u16 Button(u16 id) { return GetCommandButtonState(id); }

class Play : public MapWindowsTest {
 protected:
  void TearDown() override {
    // The answers that are always queued go with the test.
    answering_ = false;
    SetComputerPlayer(nullptr);
    MapWindowsTest::TearDown();
  }

  // ---- The person's eyes and hands ----

  // A broken place or invariant, with what the person was doing.
  void Check(const char* doing) {
    const std::string places = CheckPartyPlaces();
    ASSERT_EQ(places, "") << doing;
    if (A().moveState == MOVE_STATE_IDLE) {
      ASSERT_EQ(CheckInvariants(), "") << doing;
    }
    ++steps_;
  }

  // The cell shows on the map view and the map child is what a click there hits.
  static bool Clickable(int x, int y) {
    if (!IsCellInView(x, y)) return false;
    POINT p = CellPoint(x, y);
    ClientToScreen(GetMapChild(), &p);
    return WindowFromPoint(p) == GetMapChild();
  }

  // Scrolls the view with the arrow keys until the cell lies well inside it, or clickable.
  void Show(int x, int y) {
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

  bool ClickMap(int x, int y, const char* doing) {
    Show(x, y);
    if (!Clickable(x, y)) return false;
    ClickCell(x, y);
    Check(doing);
    return !HasFailure();
  }

  bool Press(u16 id, const char* doing) {
    HWND command = GetToolWindow(WIN_COMMAND);
    if (!command || !IsWindowVisible(command)) return false;
    platform::AdvanceClock(1000);
    ClickControl(command, id);
    Check(doing);
    return !HasFailure();
  }

  // Keeps one answer to dialogs and message boxes queued: the person presses OK, else the first
  // button that can be pressed.
  void AnswerDialogs() {
    dialogAnswer_ = [this](HWND dialog) {
      if (!answering_) return;
      platform::AnswerNextDialog(dialogAnswer_);
      platform::RunUntilIdle();
      HWND button = GetDlgItem(dialog, IDOK);
      for (HWND c = GetWindow(dialog, GW_CHILD); c && !(button && IsWindowEnabled(button));
           c = GetWindow(c, GW_HWNDNEXT)) {
        char name[16] = {};
        GetClassName(c, name, sizeof name);
        if (std::string(name) == WC_BUTTON && IsWindowEnabled(c) && IsWindowVisible(c)) button = c;
      }
      if (!button) return;
      RECT r;
      GetClientRect(button, &r);
      platform::Click(button, r.right / 2, r.bottom / 2);
      ++dialogs_;
    };
    platform::AnswerNextDialog(dialogAnswer_);
  }

  // Keeps one answer to the pick menu queued: it goes to the wanted party through the submenus of
  // its carriers (Escape when the menu does not hold it).
  void AnswerPickMenus() {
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

  static bool FindInMenu(int record, u16 party, std::vector<std::pair<int, bool>>& path) {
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

  // ---- The person's play ----

  // The cells the person goes for: the enemy's capitals, else any enemy site.
  std::vector<POINT> Objectives() const {
    std::vector<POINT> capitals, sites;
    for (int s = 0; s < SITE_COUNT; ++s) {
      const SiteRecord& r = GetSiteTable()[s];
      if (r.type == NO_INDEX || r.owner < 1 || r.owner > NATION_COUNT || IsAllied(kPerson, r.owner)) continue;
      (r.type == SITETYPE_CAPITAL ? capitals : sites).push_back(POINT{r.x, r.y});
    }
    return capitals.empty() ? sites : capitals;
  }

  static int Distance(int x, int y, const std::vector<POINT>& to) {
    int best = 1000;
    for (const POINT& p : to) {
      best = std::min<int>(best, GetHexDistance(static_cast<u16>(x), static_cast<u16>(y), static_cast<u16>(p.x),
                                                static_cast<u16>(p.y)));
    }
    return best;
  }

  bool Select(u16 party) {
    const PartyRecord& p = GetPartyTable()[party];
    wanted_ = party;
    if (!ClickMap(p.x, p.y, "selecting")) return false;
    return A().moveState == MOVE_STATE_SELECTED && A().selectedParty == party;
  }

  // An attack on the first enemy the command marks; true when it was carried out.
  bool Attack(const char* doing) {
    if (Button(CMDBTN_ATTACK) == 0 || !Press(CMDBTN_ATTACK, doing)) return false;
    for (int i = 0; i < MAP_CELLS; ++i) {
      const int x = i % MAP_SIZE, y = i / MAP_SIZE;
      const u16 target = GetMapCell(x, y)->party;
      if (!(GetCellViewRecord(x, y)->flags & CELLVIEW_CANDIDATE) || !IsLive(target)) continue;
      if (IsAllied(kPerson, GetPartyNation(target))) continue;
      if (!ClickMap(x, y, "attacking")) return false;
      if (A().actionMode != ACTION_MODE_ATTACK) {
        ++attacks_;
        return true;
      }
    }
    Press(CMDBTN_CANCEL, "giving up the attack");
    return false;
  }

  // The walk toward the objectives: the reachable free cell nearest to them.
  void Walk(u16 party) {
    const std::vector<POINT> goals = Objectives();
    int bestX = A().startX, bestY = A().startY, best = Distance(bestX, bestY, goals);
    for (int i = 0; i < MAP_CELLS; ++i) {
      const int x = i % MAP_SIZE, y = i / MAP_SIZE;
      if (!(GetCellViewRecord(x, y)->flags & CELLVIEW_REACHABLE) || GetMapCell(x, y)->party != NO_INDEX) continue;
      const int d = Distance(x, y, goals);
      if (d < best) {
        best = d;
        bestX = x;
        bestY = y;
      }
    }
    if (!ClickMap(bestX, bestY, "walking")) return;
    if (A().moveState != MOVE_STATE_WALKED || A().selectedParty != party) return;  // met an enemy on the way
    ++moves_;
    if (Button(CMDBTN_CAPTURE) && Press(CMDBTN_CAPTURE, "capturing")) {
      ++captures_;
      return;
    }
    if (Attack("attacking after the walk")) return;
    if (A().moveState == MOVE_STATE_WALKED) ClickMap(A().destX, A().destY, "confirming");
  }

  void Act(u16 party) {
    if (!Select(party)) return;
    if (!Attack("attacking")) Walk(party);
    // Whatever is left open is cancelled, one stage at a time.
    for (int i = 0; i < 3 && A().moveState != MOVE_STATE_IDLE && !HasFailure(); ++i) {
      Press(CMDBTN_CANCEL, "cancelling");
    }
  }

  void EndPhase() {
    HWND tool = GetToolWindow(WIN_TOOL);
    ASSERT_NE(tool, nullptr);
    platform::AdvanceClock(1000);
    ClickControl(tool, TOOL_END_PHASE);
    Check("ending the phase");
  }

  void PlayActionPhase() {
    for (u16 party = (kPerson - 1) * PARTIES_PER_NATION; party < kPerson * PARTIES_PER_NATION; ++party) {
      if (HasFailure() || !GetToolWindow(WIN_VIEW)) return;
      if (!IsLive(party)) continue;
      const PartyRecord& p = GetPartyTable()[party];
      // The protected headquarters stays home; what has acted or cannot go is left.
      if (p.protectMark || (p.status & (PARTYST_ACTED | PARTYST_UNDEPLOYED | PARTYST_BROKEN))) continue;
      Act(party);
    }
  }

  void PlayEndPhase() {
    // The capital's production dialog is not built yet: the click opens its stand-in.
    const NationRecord* n = GetNationRecord(kPerson);
    ClickMap(n->capitalX, n->capitalY, "visiting the capital");
  }

  u16 wanted_ = NO_INDEX;
  bool answering_ = false;
  std::function<void(HWND)> dialogAnswer_, menuAnswer_;  // queued again by each answer
  int dialogs_ = 0, thinks_ = 0, steps_ = 0, menus_ = 0, moves_ = 0, attacks_ = 0, captures_ = 0;
};

TEST_F(Play, APersonPlaysAWholeGameByClicksToTheSameEndEveryTime) {
  InstallThinkPlayer();
  SeedOfflineRandom(kSeed);
  SeedRandom(kSeed);
  ASSERT_NE(OpenFrame(), nullptr);
  ASSERT_EQ(StartGame("QTV2002_1-1"), 1);
  ASSERT_TRUE(IsLocalHumanNation(kPerson));
  AnswerPickMenus();
  AnswerDialogs();
  int turns = 0;
  for (int guard = 0; guard < 2000000 && !HasFailure(); ++guard) {
    Pump();
    if (!GetToolWindow(WIN_VIEW) || !IsGameOpen()) break;
    if (IsInputBlocked()) {
      RunIdleStep();
      ++thinks_;
      Check("watching the computer");
      continue;
    }
    const GameStateRecord& g = *GetGameState();
    ASSERT_TRUE(IsLocalHumanNation(g.nation) && (g.phase == PHASE_ACTION || g.phase == PHASE_END))
        << "the game waits for nobody in turn " << g.turn << ", nation " << g.nation << ", phase " << g.phase;
    if (g.phase == PHASE_ACTION) {
      ++turns;
      PlayActionPhase();
    } else {
      PlayEndPhase();
    }
    if (GetToolWindow(WIN_VIEW)) EndPhase();
  }
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(GetToolWindow(WIN_VIEW), nullptr) << "the decided game is closed";
  const u8 outcome = GetGameOutcome();
  char end[64];
  std::snprintf(end, sizeof end, "%s %016llx",
                outcome == GAME_OUTCOME_VICTORY ? "victory" : outcome == GAME_OUTCOME_DEFEAT ? "defeat" : "none",
                static_cast<unsigned long long>(HashGameTables()));
  std::printf("ended: %s after %d turns of the person, %d steps (%d of the computer): %d moves, %d attacks, "
              "%d captures, %d pick menus, %d dialogs\n",
              end, turns, steps_, thinks_, moves_, attacks_, captures_, menus_, dialogs_);
  EXPECT_GT(moves_, 0);
  EXPECT_GT(attacks_, 0);
  EXPECT_GT(menus_, 0);
  EXPECT_STREQ(end, kExpectedEnd);
}

}  // namespace
