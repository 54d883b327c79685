/*
 * Recomputes the cell view records under fog and checks what the viewing nation is shown. The
 * cell's detection mask decides for a resting party, the first turn uses the user's view whatever
 * viewNation says, and a party being moved stays visible with its reachable cells marked.
 */
#include <gtest/gtest.h>

#include "fixtures/headless_person.h"
#include "model/action_state.h"
#include "model/cell_view.h"
#include "model/map_clicks.h"
#include "model/tables.h"

namespace {

using CellView = ActionWorldTest;

TEST_F(CellView, TheViewShowsWhatTheViewingNationSees) {
  FogOn();
  Unit(0, T_TANK, 10, 10);
  Unit(200, T_TANK, 11, 10);
  GetMapCell(11, 10)->detect[DOMAIN_GROUND] = 0x2;  // only nation 2 sees it
  GetCellViewRecord(11, 10)->flags = CELLVIEW_CANDIDATE;
  struct Case {
    const char* what;
    u16 turn, viewNation;
    bool seen;
  };
  for (const Case c : {Case{"nation 1 views", 2, 1, false}, {"nation 2 views", 2, 2, true},
                       {"the first turn shows the user's view", 1, 2, false}}) {
    SCOPED_TRACE(c.what);
    GetGameState()->turn = c.turn;
    GetGameState()->viewNation = c.viewNation;
    UpdateCellViewRecords();
    const CellViewRecord& v = *GetCellViewRecord(11, 10);
    EXPECT_EQ((v.flags & CELLVIEW_SEEN) != 0, c.seen);
    // A hidden party must leave no trace: the weapon reads NO_INDEX and the nation 0.
    EXPECT_EQ(v.weapon, c.seen ? u16{T_TANK} : NO_INDEX);
    EXPECT_EQ(v.nation, c.seen ? 2 : 0);
    EXPECT_TRUE(v.flags & CELLVIEW_CANDIDATE) << "kept by the recomputation";
  }
}

TEST_F(CellView, APartyBeingMovedStaysSeenAndItsAreaIsMarked) {
  FogOn();
  Unit(0, T_TANK, 10, 10);
  // Nation 2 views while nation 1's tank moves; the tank must stay seen even so.
  GetGameState()->viewNation = 2;
  ASSERT_EQ(BeginPartyMove(0, 10, 10), 1);
  ShowPartyMoveArea(0, 10, 10);
  UpdateCellViewRecords();
  EXPECT_TRUE(IsCellSeen(*GetMapCell(10, 10), DOMAIN_GROUND));
  EXPECT_TRUE(GetCellViewRecord(12, 10)->flags & CELLVIEW_REACHABLE);
  EXPECT_FALSE(GetCellViewRecord(40, 40)->flags & CELLVIEW_REACHABLE);
}

}  // namespace
