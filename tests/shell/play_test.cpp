// A whole off-line game of QTV2002_1-1 played by a person through clicks and keys on the program's
// windows: start it from File, New, the scenario picker and the briefing, select a party (from the
// pick menu of a crowded hex), see where it can go, attack an enemy in reach, capture what it
// stands on, walk toward the enemy's capital and confirm, end the phase on the tool window, and
// watch the computer's turn with its acting window, to the end of the game and its results. After
// every step the tables keep their invariants, and the unit table and the selected-party window
// show the game as it is; the game ends the same way for its seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "fixtures/dialog_answers.h"
#include "model/cell_view.h"
#include "model/commands.h"
#include "model/driver_flags.h"
#include "model/game_outcome.h"
#include "model/game_start.h"
#include "model/hex.h"
#include "model/nations.h"
#include "model/random100.h"
#include "model/tables.h"
#include "person_fixture.h"
#include "shell/main_frame.h"
#include "shell/window_table.h"
#include "support/random.h"
#include "think/player.h"
#include "win/automation.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "windows/acting_window.h"
#include "windows/briefing_dialog.h"
#include "windows/party_info_window.h"
#include "windows/party_table.h"
#include "windows/party_window.h"
#include "windows/results_dialog.h"

namespace {

// The outcome and the table hash of the game below for kSeed. They follow from the data set and
// from what the person's clicks reach: after a change of QTV2002_1-1, the unit catalogue, the think
// script or the windows over the map, run the test, which prints the line it ended with ("ended:
// ..."), and take that line here.
constexpr char kExpectedEnd[] = "defeat ff7003782277b5f0";
constexpr std::uint32_t kSeed = 7;
constexpr char kScenario[] = "QTV2002_1-1";

// A plain person: every party attacks what it can reach, else walks toward the enemy's capital
// and captures what it stands on; the production phase only visits the capital.
class Play : public PersonTest {
 protected:
  // ---- The windows that show the game ----

  // The white pixels a window shows on the desktop in a rectangle of its client area.
  static int WhiteIn(HWND window, RECT r) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) n += platform::DesktopPixel(origin.x + x, origin.y + y) == RGB(255, 255, 255);
    }
    return n;
  }

  // The briefing and the results are read through; every other dialog as any person answers it.
  void AnswerDialog(HWND dialog) override {
    if (GetBriefingPage() >= 0 || GetResultsPage() >= 0) {
      ReadThrough(dialog);
      return;
    }
    PersonTest::AnswerDialog(dialog);
  }

  // The briefing, before the game opens, and the results, after the game is decided and before it
  // closes, are read page by page to their ends.
  void ReadThrough(HWND dialog) {
    const bool briefing = GetBriefingPage() >= 0;
    const bool mapShown = GetToolWindow(WIN_VIEW) != nullptr;
    if (briefing) {
      ++briefings_;
      EXPECT_FALSE(mapShown) << "the briefing comes before the game";
      EXPECT_EQ(GetBriefingPage(), 0);
    } else {
      ++results_;
      EXPECT_TRUE(mapShown && IsGameOpen()) << "the results come before the game closes";
      EXPECT_NE(GetGameOutcome(), GAME_OUTCOME_NONE);
      resultOfPerson_ = GetResultCodes()[person_ - 1];
    }
    AnswerGameDialog(dialog);
    EXPECT_FALSE(IsWindowVisible(dialog)) << (briefing ? "the briefing" : "the results") << " stayed open";
  }

  // The person's windows of the game, opened from the menus where the settings place them, none over
  // the map view: the unit table below it, the selected party below the HQ map, the selected
  // terrain below both.
  void OpenInformationWindows() {
    for (auto [index, command] : {std::pair{WIN_PARTY_TABLE, 2032}, {WIN_PARTY_INFO, 2034}, {WIN_TERRAIN_INFO, 2035}}) {
      SendMessage(GetMainFrame(), WM_COMMAND, command, 0);
      Pump();
      ASSERT_NE(GetToolWindow(index), nullptr) << index;
    }
  }

  // The unit table lists the person's parties as the tables now hold them, row for row in its sort
  // order, and the computer's acting window is gone.
  void CheckToolWindows(const char* doing) {
    ASSERT_NE(GetToolWindow(WIN_PARTY_TABLE), nullptr) << doing;
    EXPECT_EQ(GetPartyTableViewer(), person_) << doing;
    PartySortEntry now[PARTY_TABLE_ROWS];
    CollectNationParties(person_, now);
    SortPartyList(person_, now, GetPartyTableColumn(), IsPartyTableReversed());
    HWND list = GetDlgItem(GetToolWindow(WIN_PARTY_TABLE), PARTY_LIST_ID);
    ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), PARTY_TABLE_ROWS) << doing;
    for (int row = 0; row < PARTY_TABLE_ROWS; ++row) {
      char text[256] = {};
      SendMessage(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
      ASSERT_EQ(std::string(text), FormatPartyRow(person_, now[row])) << doing << ", row " << row;
    }
    EXPECT_EQ(GetActingWindow(), nullptr) << doing;
    ++windowChecks_;
  }

  void WatchComputer() override {
    if (HWND acting = GetActingWindow(); acting && IsWindowVisible(acting)) ++actingShown_;
  }

  bool Select(u16 party) override {
    if (!PersonTest::Select(party)) return false;
    // The selected-party window shows it: painted, with the party's texts in white.
    HWND info = GetToolWindow(WIN_PARTY_INFO);
    EXPECT_EQ(GetShownInfoParty(), party);
    EXPECT_FALSE(GetUpdateRect(info, nullptr, FALSE)) << "the selected-party window waits to be painted";
    EXPECT_GT(WhiteIn(info, RECT{8, 6, 200, 18}), 0) << "no name in the selected-party window";
    return true;
  }

  // ---- The person's play ----

  // The cells the person goes for: the enemy's capitals, else any enemy site.
  std::vector<POINT> Objectives() const {
    std::vector<POINT> capitals, sites;
    for (int s = 0; s < SITE_COUNT; ++s) {
      const SiteRecord& r = GetSiteTable()[s];
      if (r.type == NO_INDEX || r.owner < 1 || r.owner > NATION_COUNT || IsAllied(person_, r.owner)) continue;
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

  // An attack on the first enemy the command marks; true when it was carried out.
  bool Attack(const char* doing) {
    if (Button(CMDBTN_ATTACK) == 0 || !Press(CMDBTN_ATTACK, doing)) return false;
    for (int i = 0; i < MAP_CELLS; ++i) {
      const int x = i % MAP_SIZE, y = i / MAP_SIZE;
      const u16 target = GetMapCell(x, y)->party;
      if (!(GetCellViewRecord(x, y)->flags & CELLVIEW_CANDIDATE) || !IsLive(target)) continue;
      if (IsAllied(person_, GetPartyNation(target))) continue;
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
    const POINT to = BestReachableCell([&](int x, int y) { return Distance(x, y, goals); },
                                       [](int x, int y) { return GetMapCell(x, y)->party == NO_INDEX; });
    if (!ClickMap(to.x, to.y, "walking")) return;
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

  void PlayActionPhase() override {
    CheckToolWindows("starting a turn");
    PlayParties();
    if (GetToolWindow(WIN_VIEW)) CheckToolWindows("ending a turn");
  }

  void PlayParties() {
    for (u16 party = (person_ - 1) * PARTIES_PER_NATION; party < person_ * PARTIES_PER_NATION; ++party) {
      if (HasFailure() || !GetToolWindow(WIN_VIEW)) return;
      if (!IsLive(party)) continue;
      const PartyRecord& p = GetPartyTable()[party];
      // The protected headquarters stays home; what has acted or cannot go is left.
      if (p.protectMark || (p.status & (PARTYST_ACTED | PARTYST_UNDEPLOYED | PARTYST_BROKEN))) continue;
      Act(party);
    }
  }

  void PlayEndPhase() override {
    // The capital's production dialog opens and is answered with OK, ordering nothing.
    const NationRecord* n = GetNationRecord(person_);
    ClickMap(n->capitalX, n->capitalY, "visiting the capital");
  }

  int moves_ = 0, attacks_ = 0, captures_ = 0;
  int briefings_ = 0, results_ = 0, windowChecks_ = 0, actingShown_ = 0;
  i16 resultOfPerson_ = RESULT_NONE;
};

TEST_F(Play, APersonPlaysAWholeGameByClicksToTheSameEndEveryTime) {
  InstallThinkPlayer();
  SeedOfflineRandom(kSeed);
  SeedRandom(kSeed);
  ASSERT_NE(OpenFrame({"[RN for Windows]", "MainPoint=0,0,1", "RnWinSize=1024,768", "ViewPoint=0,0,1",
                       "ViewWinSize=800,600", "ToolPoint=810,60,1", "HqPoint=810,300,1", "WindowSw=1",
                       "PartyInfoPoint=810,560,0", "TerrainInfoPoint=600,660,0", "PartyTblPoint=0,610,0",
                       "PartyTblSize=800,200"}),
            nullptr);
  AnswerPickMenus();
  int row = SCENARIO_COUNT;
  for (int r = 0; r < SCENARIO_COUNT; ++r) {
    if (std::string(kScenario) == GetScenarioIdentifier(r)) row = r;
  }
  platform::AnswerNextDialog([row](HWND picker) { PickScenarioRow(picker, row); });
  AnswerDialogs();
  SendMessage(GetMainFrame(), WM_COMMAND, 2001, 0);  // File, New
  Pump();
  ASSERT_EQ(briefings_, 1);
  ASSERT_NE(GetToolWindow(WIN_VIEW), nullptr);
  ASSERT_TRUE(IsLocalHumanNation(person_));
  OpenInformationWindows();
  const int turns = PlayGame();
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(GetToolWindow(WIN_VIEW), nullptr) << "the decided game is closed";
  const std::string end = EndText();
  std::printf("ended: %s after %d turns of the person, %d steps (%d of the computer): %d moves, %d attacks, "
              "%d captures, %d pick menus, %d dialogs\n",
              end.c_str(), turns, steps_, thinks_, moves_, attacks_, captures_, menus_, dialogs_);
  EXPECT_GT(moves_, 0);
  EXPECT_GT(attacks_, 0);
  EXPECT_GT(menus_, 0);
  EXPECT_GT(windowChecks_, 0);
  EXPECT_GT(actingShown_, 0) << "the computer's turns showed no acting window";
  EXPECT_EQ(results_, 1);
  EXPECT_EQ(resultOfPerson_, GetGameOutcome() == GAME_OUTCOME_VICTORY ? RESULT_VICTORY : RESULT_DEFEAT);
  EXPECT_EQ(end, kExpectedEnd);
}

}  // namespace
