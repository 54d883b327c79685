/*
 * Exercises the state that the commands share: the action in progress, the selected cell, the
 * nation whose view is shown, and the flags that block input. The tests hold references to these
 * single records, change the world or the network role, call a setter or reset, and read the same
 * record again. Calls recorded by the host show whether a redraw or refresh was asked for.
 */
#include <gtest/gtest.h>

#include "fixtures/game_tables.h"
#include "fixtures/world.h"
#include "model/action_state.h"
#include "model/driver_flags.h"
#include "model/nations.h"
#include "model/net_mode.h"
#include "model/selection.h"
#include "model/tables.h"

namespace {

class SharedState : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    ClearWorld();
    DefineType(1, DOMAIN_GROUND, MOVETYPE_TRACKED);
  }
  // These flags are module state outside the world, so they are put back here or they would carry
  // over into the next test.
  void TearDown() override {
    SetThinkingFlag(0);
    ClearAutoPlay();
    SetLocalNetPlayer(255, 255);
    GameTablesTest::TearDown();
  }
};

TEST_F(SharedState, AFullResetRepairsTheCellLinks) {
  PlaceParty(0, 1, 1, 1);
  GetMapCell(2, 1)->party = 1;  // an empty slot
  PlaceParty(2, 1, 3, 1).status = PARTYST_ABOARD;
  PlaceParty(3, 1, 4, 1).status = PARTYST_STOWED;
  PlaceParty(4, 1, 9, 9);
  // The party keeps its position while its cell loses the link, the opposite fault to the cells
  // around it.
  GetMapCell(9, 9)->party = NO_INDEX;
  GetMapCell(5, 1)->party = 4;  // stands elsewhere
  GetMapCell(6, 1)->party = 5000;

  ActionState& s = *GetActionState();
  s.selectedParty = 4;
  s.moveState = MOVE_STATE_WALKED;
  s.actionMode = ACTION_MODE_ATTACK;
  s.startX = s.destX = s.endX = 9;
  s.surrenderAnswer = 1;
  ResetActionState(0);
  EXPECT_EQ(s.selectedParty, NO_INDEX);
  EXPECT_EQ(s.selectedNation, NO_NATION);
  EXPECT_EQ(s.startX, NO_CELL);
  EXPECT_EQ(s.endY, NO_CELL);
  EXPECT_EQ(s.moveState, MOVE_STATE_IDLE);
  EXPECT_EQ(s.actionMode, ACTION_MODE_MOVE);
  EXPECT_EQ(s.surrenderAnswer, 1) << "kept by a plain reset";
  EXPECT_EQ(GetMapCell(2, 1)->party, 1) << "links are repaired only by a full reset";

  // The full reset works in both directions: it clears links to parties that are absent, carried
  // or elsewhere, and sets the missing link of party 4 at (9, 9).
  ResetActionState(1);
  EXPECT_EQ(s.surrenderAnswer, 0);
  struct Case {
    u16 x, y, party;
  };
  for (Case c : {Case{1, 1, 0}, {2, 1, NO_INDEX}, {3, 1, NO_INDEX}, {4, 1, NO_INDEX}, {5, 1, NO_INDEX},
                 {9, 9, 4}, {6, 1, NO_INDEX}}) {
    EXPECT_EQ(GetMapCell(c.x, c.y)->party, c.party) << c.x << "," << c.y;
  }
}

TEST_F(SharedState, SelectingACell) {
  PlaceSite(7, SITETYPE_PORT, 2, 4, 4);
  PlaceParty(205, 1, 4, 4);
  SelectCell(4, 4, 1);
  const SelectedCellRecord& s = *GetSelectedCell();
  EXPECT_EQ(s.x, 4);
  EXPECT_EQ(s.y, 4);
  // On a cell with a site the terrain is the site's type.
  EXPECT_EQ(s.terrain, SITETYPE_PORT);
  EXPECT_EQ(s.owner, 2u);
  EXPECT_EQ(s.site, 7);
  EXPECT_EQ(s.siteRecord, GetSiteTable() + 7);
  EXPECT_EQ(s.party, 205);
  EXPECT_EQ(s.partyRecord, GetPartyTable() + 205);
  EXPECT_EQ(s.cell, GetMapCell(4, 4));
  EXPECT_EQ(host.Lines(), std::vector<std::string>{"RefreshAllToolWindows()"});

  // The party is the one passed in, not the one linked to the cell, and the record pointer must
  // follow it.
  SelectCellUnit(4, 4, 17, 0);
  EXPECT_EQ(s.party, 17);
  EXPECT_EQ(s.partyRecord, GetPartyTable() + 17);
  EXPECT_EQ(host.calls.size(), 1u) << "no refresh asked";

  SelectCell(8, 8, 0);
  EXPECT_EQ(s.party, NO_INDEX);
  EXPECT_EQ(s.partyRecord, nullptr);
  EXPECT_EQ(s.siteRecord, nullptr) << "no owner";
  // The site record needs both an owner and a valid site index; either one missing leaves the
  // pointer null, so NO_INDEX is not used to index the table.
  GetMapCell(9, 9)->owner = 0;
  SelectCell(9, 9, 0);
  EXPECT_EQ(s.siteRecord, nullptr) << "an owner but no site index";

  ResetSelectionState();
  // Coordinates go back to 0, not to a no-cell mark, so a cleared selection is known by its null
  // cell pointer.
  EXPECT_EQ(s.x, 0);
  EXPECT_EQ(s.owner, NO_NATION);
  EXPECT_EQ(s.site, NO_INDEX);
  EXPECT_EQ(s.party, NO_INDEX);
  EXPECT_EQ(s.cell, nullptr);
}

TEST_F(SharedState, ViewNation) {
  GetGameState()->viewNation = 3;
  // 0 and 10 are refused: the view stays at 3 and no redraw is asked.
  SetViewNation(0, 1);
  SetViewNation(10, 1);
  EXPECT_EQ(GetGameState()->viewNation, 3);
  EXPECT_TRUE(host.calls.empty());
  SetViewNation(5, 1);
  EXPECT_EQ(GetGameState()->viewNation, 5);
  EXPECT_EQ(host.Lines(), std::vector<std::string>{"RedrawMap()"});

  // Off-line a computer nation's turn keeps the view; a person's shows its own.
  SetNation(2, NATION_CTRL_COMPUTER, 0x2);
  SetNation(4, NATION_CTRL_HUMAN, 0x8);
  GetGameState()->nation = 2;
  ResetViewNation(0);
  EXPECT_EQ(GetGameState()->viewNation, 5);
  GetGameState()->nation = 4;
  ResetViewNation(0);
  EXPECT_EQ(GetGameState()->viewNation, 4);
  // A network game shows this machine's nation.
  SetOfflineGame(0);
  // The second argument counts from 0, so 6 stands for nation 7, whatever nation has the turn.
  SetLocalNetPlayer(1, 6);
  ResetViewNation(0);
  EXPECT_EQ(GetGameState()->viewNation, 7);

  // The fog's own reset: the current nation while there is no fog, nation 0 in it.
  host.calls.clear();
  GetGameState()->fog = 0;
  ResetViewNationByFog(1);
  EXPECT_EQ(GetGameState()->viewNation, 4);
  GetGameState()->fog = 1;
  ResetViewNationByFog(0);
  // The fog reset can set view 0, which SetViewNation refuses.
  EXPECT_EQ(GetGameState()->viewNation, 0);
  // Only the first of the two resets passed 1, so there is one redraw.
  EXPECT_EQ(host.Lines(), std::vector<std::string>{"RedrawMap()"});
}

TEST_F(SharedState, InputIsBlockedWhileTheComputerOrAnotherMachineHoldsTheTurn) {
  SetNation(1, NATION_CTRL_HUMAN, 0x1);
  // The offset added to NATION_CTRL_NETWORK is the slot of the machine that plays the nation, here
  // slot 1.
  SetNation(2, NATION_CTRL_NETWORK + 1, 0x2);
  GetGameState()->nation = 1;
  EXPECT_EQ(IsInputBlocked(), 0);
  SetThinkingFlag(1);
  EXPECT_EQ(IsInputBlocked(), 1);

  SetOfflineGame(0);
  SetLocalNetPlayer(0, 0);  // the host
  EXPECT_EQ(IsInputBlocked(), 1) << "the host while the computer thinks";
  SetThinkingFlag(0);
  GetGameState()->nation = 2;
  EXPECT_EQ(IsInputBlocked(), 1) << "another machine's nation";
  SetLocalNetPlayer(1, 1);  // the client in slot 1
  // Nation 2 is still on turn; only the local player has changed, from the host to the machine
  // that owns it.
  EXPECT_EQ(IsInputBlocked(), 0);
  SetThinkingFlag(1);
  // The thinking flag blocks the host but not a client on its own turn.
  EXPECT_EQ(IsInputBlocked(), 0) << "a client's own nation";
}

TEST_F(SharedState, ThinkingAndAutoPlayFlags) {
  SetPhase0Flag(1);
  SetThinkingFlag(1);
  EXPECT_EQ(GetPhase0Flag(), 1u);
  SetThinkingFlag(0);
  EXPECT_EQ(GetPhase0Flag(), 0u) << "clearing the thinking flag clears the phase-0 flag";

  // The toggle returns the new value, not the old one.
  EXPECT_EQ(ToggleAutoPlay(), 1u);
  EXPECT_EQ(ToggleAutoPlay(), 0u);
  SetOfflineGame(0);
  EXPECT_EQ(ToggleAutoPlay(), 0u) << "only off-line";
  EXPECT_EQ(GetAutoPlay(), 0u);
}

}  // namespace
