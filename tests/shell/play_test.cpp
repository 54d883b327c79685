// A whole off-line game of QTV2002_1-1 played by a person through clicks and keys on the program's
// windows: select a party (from the pick menu of a crowded hex), see where it can go, attack an
// enemy in reach, capture what it stands on, walk toward the enemy's capital and confirm, end the
// phase on the tool window, and watch the computer's turn, to the end of the game. After every
// step the tables keep their invariants; the game ends the same way for its seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "model/cell_view.h"
#include "model/commands.h"
#include "model/hex.h"
#include "model/nations.h"
#include "model/random100.h"
#include "model/tables.h"
#include "person_fixture.h"
#include "shell/window_table.h"
#include "support/random.h"
#include "think/player.h"

namespace {

// The outcome and the table hash of the game below for kSeed. They follow from the data set: after
// a change of QTV2002_1-1, the unit catalogue or the think script, run the test, which prints the
// line it ended with ("ended: ..."), and take that line here.
constexpr char kExpectedEnd[] = "defeat f95e1221eb66755c";
constexpr std::uint32_t kSeed = 7;

// A plain person: every party attacks what it can reach, else walks toward the enemy's capital
// and captures what it stands on; the production phase only visits the capital.
class Play : public PersonTest {
 protected:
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
};

TEST_F(Play, APersonPlaysAWholeGameByClicksToTheSameEndEveryTime) {
  InstallThinkPlayer();
  SeedOfflineRandom(kSeed);
  SeedRandom(kSeed);
  ASSERT_NE(OpenFrame(), nullptr);
  ASSERT_EQ(StartGame("QTV2002_1-1"), 1);
  ASSERT_TRUE(IsLocalHumanNation(person_));
  AnswerPickMenus();
  AnswerDialogs();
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
  EXPECT_EQ(end, kExpectedEnd);
}

}  // namespace
