/*
 * Checks how a party index maps to its nation, which nations count as human, computer or in play,
 * and what a nation may see. Each fixture test writes controllers, the current nation or fog
 * straight into the shared tables and then queries the model, so an expected value depends on the
 * writes before it. The test that enters a network game goes back to off-line mode and slot 255
 * before its last checks.
 */
#include <gtest/gtest.h>

#include "fixtures/game_tables.h"
#include "model/nations.h"
#include "model/net_mode.h"

namespace {

class Nations : public GameTablesTest {
 protected:
  // Nations are numbered from 1 but the table is indexed from 0, so nation 4 is entry 3. Passing 0
  // would wrap the unsigned index.
  void SetController(unsigned nation, u16 controller) { GetNationTable()[nation - 1].controller = controller; }
};

TEST(PartyNation, ByIndex) {
  struct Case {
    u16 party, nation;
  };
  // Each nation owns 200 consecutive indexes: 199 / 200 + 1 = 1, while 200 gives 2. 1800 is the
  // first index past nation 9 and gives 65535.
  for (Case c : {Case{0, 1}, {199, 1}, {200, 2}, {1799, 9}, {1800, 65535}, {65535, 65535}}) {
    EXPECT_EQ(GetPartyNation(c.party), c.nation) << c.party;
    EXPECT_EQ(GetPartyNationOf(c.party), c.nation) << c.party;
  }
}

TEST_F(Nations, UserNationIsTheFirstHuman) {
  EXPECT_EQ(GetUserNation(), NO_NATION);
  SetController(4, NATION_CTRL_HUMAN);
  SetController(6, NATION_CTRL_HUMAN);
  EXPECT_EQ(GetUserNation(), 4);
}

TEST_F(Nations, InPlayAndComputerTurn) {
  SetController(1, NATION_CTRL_NOT_AT_WAR);
  SetController(2, NATION_CTRL_COMPUTER);
  EXPECT_FALSE(IsNationInPlay(1));
  EXPECT_TRUE(IsNationInPlay(2));
  EXPECT_FALSE(IsNationInPlay(3));
  EXPECT_FALSE(IsNationInPlay(0));
  EXPECT_FALSE(IsNationInPlay(10));
  GetGameState()->nation = 2;
  EXPECT_TRUE(IsComputerTurn());
  GetGameState()->nation = 1;
  EXPECT_FALSE(IsComputerTurn());
  GetGameState()->nation = 10;
  EXPECT_FALSE(IsComputerTurn()) << "an out-of-range current nation is nobody's";
}

TEST_F(Nations, LocalHumanOffLineAndInANetworkGame) {
  struct Case {
    u16 controller;
    int offline, network;  // IsLocalHumanController with this machine in session slot 2
  };
  // Values 2 and 4 are local only off-line and 7 only in the network game; the other listed values
  // are local in neither.
  const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}, {4, 1, 0}, {6, 0, 0}, {7, 0, 1}};
  SetLocalNetPlayer(2, 3);
  for (const Case& c : cases) {
    SetOfflineGame(1);
    EXPECT_EQ(IsLocalHumanController(c.controller), c.offline) << c.controller;
    SetOfflineGame(0);
    EXPECT_EQ(IsLocalHumanController(c.controller), c.network) << c.controller;
  }
  // The nation given to SetLocalNetPlayer counts only in a network game; off-line the answer is
  // 255 although the slot is still set.
  EXPECT_EQ(GetLocalPlayerNation(), 3);
  SetOfflineGame(1);
  EXPECT_EQ(GetLocalPlayerNation(), 255);
  SetLocalNetPlayer(255, 255);

  SetController(1, NATION_CTRL_HUMAN);
  EXPECT_TRUE(IsLocalHumanNation(1));
  EXPECT_FALSE(IsLocalHumanNation(0));
  EXPECT_FALSE(IsLocalHumanNation(10));
}

TEST_F(Nations, CanNationSeePartyByItsDomainLayer) {
  GetWeaponTable()[5].domain = DOMAIN_SEA;
  GetPartyTable()[210].weapon = 5;
  GetPartyTable()[211].weapon = NO_INDEX;
  SetController(1, NATION_CTRL_COMPUTER);
  SetController(3, NATION_CTRL_HUMAN);
  u16 masks[LAYER_COUNT] = {};
  masks[DOMAIN_SEA] = 0x1;  // nation 1 sees the sea layer

  GetGameState()->fog = 0;
  EXPECT_TRUE(CanNationSeeParty(210, masks, 2)) << "fog off: everybody sees";
  GetGameState()->fog = 1;
  EXPECT_TRUE(CanNationSeeParty(210, masks, 1));
  EXPECT_FALSE(CanNationSeeParty(210, masks, 2));
  EXPECT_TRUE(CanNationSeeParty(210, masks, 3)) << "a person at this machine sees through the fog";
  // Without a unit type there is no domain to pick a mask by, so even nation 1 is refused.
  EXPECT_FALSE(CanNationSeeParty(211, masks, 1)) << "no unit type";
  EXPECT_FALSE(CanNationSeeParty(NO_INDEX, masks, 1));
  EXPECT_FALSE(CanNationSeeParty(210, masks, 10));
}

}  // namespace
