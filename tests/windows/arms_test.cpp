// The armament pack choice, a site weapon's armament, the weapon choice and the fire target.
#include <gtest/gtest.h>

#include <cstring>

#include "dialog_fixture.h"
#include "fixtures/world.h"
#include "model/action_state.h"
#include "model/tables.h"
#include "shell/shell_host.h"
#include "windows/arms_dialogs.h"
#include "windows/dialog_support.h"
#include "windows/party_dialogs.h"

namespace {

constexpr u16 kTank = 1, kLauncher = 2, kMissile = 3, kAntiShip = 4, kTarget = 5, kShip = 6;
constexpr u16 kParty = 7, kEnemy = 207;

// Sets up one party of type kTank with four armed slots, four packs and an enemy two cells away,
// so that each dialog can be checked against known ranges, rounds and domains. Tests change single
// values of the shared tables and the action state and look at what the dialog offers next.
class ArmsTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    WeaponRecord& tank = DefineType(kTank, DOMAIN_GROUND, MOVETYPE_TRACKED);
    ArmType(kTank, 0, 1, 1, 40);  // a gun of range 1
    ArmType(kTank, 1, 1, 2, 25);  // a gun of range 2
    ArmType(kTank, 2, 5, 8, 60);  // a missile of range 8 that cannot bomb
    tank.slots[2].launched = kAntiShip;
    ArmType(kTank, 3, 5, 8, 60);  // a missile that bombs buildings
    tank.slots[3].launched = kMissile;
    std::strcpy(tank.slots[0].name, "主砲");
    std::strcpy(tank.slots[1].name, "副砲");
    // No attack against high air, so that the dialogs have a value to show as "---" next to the 40
    // of the others.
    tank.slots[0].attack[DOMAIN_HIGH_AIR] = 0;
    // Each pack holds the rounds for the five slots, then movement and fuel: pack 2 shows as 4
    // rounds in the first slot, movement 5 and fuel 40. Pack 1 has no rounds at all, which makes
    // it one that cannot be chosen.
    tank.modes[0] = {{10, 8, 0, 0, 0}, 6, 50};
    tank.modes[1] = {{0, 0, 0, 0, 0}, 9, 80};
    tank.modes[2] = {{4, 4, 2, 2, 0}, 5, 40};
    tank.modes[3] = {{1, 0, 0, 0, 0}, 4, 30};
    DefineType(kMissile, DOMAIN_LOW_AIR, MOVETYPE_LOW_AIR).abilities = ABILITY_BOMB_BUILDINGS;
    DefineType(kAntiShip, DOMAIN_LOW_AIR, MOVETYPE_LOW_AIR);
    DefineType(kTarget, DOMAIN_GROUND, MOVETYPE_TRACKED);
    DefineType(kShip, DOMAIN_SEA, MOVETYPE_SEA);
    PlaceParty(kParty, kTank, 10, 10).mode = 2;
    PlaceParty(kEnemy, kTarget, 12, 10);
    // The selected party's destination is its own cell. Distances to a target are taken from the
    // destination, so tests move destX without moving the party.
    ActionState& a = *GetActionState();
    a.selectedParty = kParty;
    a.destX = 10;
    a.destY = 10;
    a.moveState = MOVE_STATE_SELECTED;
  }
  // The action state is shared by the whole program, so it is reset before the next test.
  void TearDown() override {
    ResetActionState(0);
    DialogTest::TearDown();
  }
  // The slot buttons of the weapon choice that are enabled, as "01..." and their labels.
  std::string Offered(u16 target, int mode, std::vector<std::string>* labels = nullptr) {
    // Opens the weapon choice, notes which slots are enabled and cancels, so it can be called
    // repeatedly without choosing anything. Slot 1 alone gives "01000". Each call also checks that
    // the party details are open beside the dialog and gone after it, and that a cancel returns
    // NO_INDEX.
    std::string out;
    u16 result = 0;
    WithDialog([&] { result = SelWeapon(kParty, target, mode); },
               [&](HWND d) {
                 for (int s = 0; s < WEAPON_SLOT_COUNT; ++s) {
                   out += Enabled(d, ID_WEAPON_SLOT + s) ? '1' : '0';
                   if (labels) labels->push_back(Text(d, ID_WEAPON_SLOT + s));
                 }
                 EXPECT_TRUE(IsPartyDetailsOpen());
                 ClickItem(d, ID_DIALOG_CANCEL);
               });
    EXPECT_EQ(result, NO_INDEX);
    EXPECT_FALSE(IsPartyDetailsOpen());
    return out;
  }
};

TEST_F(ArmsTest, ThePackChoiceShowsEverySlotAndPackAndStartsAtThePresentPack) {
  // The callback runs while the dialog is open and its controls exist, so the texts are copied
  // there and compared once it has closed.
  std::string names[5], rows[2], pack[3];
  bool enabled[4] = {}, checked = false;
  u16 result = 0;
  WithDialog([&] { result = GetShellHost().SelArmsPack(kParty); },
             [&](HWND d) {
               // The tank arms slots 0 to 3, so the fifth name shows the text for an empty slot.
               for (int s = 0; s < 5; ++s) names[s] = Text(d, ID_ARMS_SLOT_NAME + s);
               rows[0] = Text(d, kArmsAttackRows[0]) + "|" + Text(d, kArmsAttackRows[0] + 2);
               rows[1] = Text(d, kArmsAttackRows[4]);
               pack[0] = Text(d, ArmsPackAmmoId(2, 0)) + "|" + Text(d, ArmsPackAmmoId(2, 4));
               pack[1] = Text(d, ArmsPackFuelId(2));
               pack[2] = Text(d, ArmsPackMovementId(2));
               for (int m = 0; m < 4; ++m) enabled[m] = Enabled(d, ID_ARMS_PACK + m);
               checked = Checked(d, ID_ARMS_PACK + 2);
               ClickItem(d, ID_DIALOG_OK);
             });
  EXPECT_EQ(names[0], "主砲");
  EXPECT_EQ(names[4], "なし");
  EXPECT_EQ(rows[0], "---| 40");
  EXPECT_EQ(rows[1], "---");
  EXPECT_EQ(pack[0], " 4| 0");
  EXPECT_EQ(pack[1], "40");
  EXPECT_EQ(pack[2], " 5");
  EXPECT_TRUE(enabled[0]);
  EXPECT_FALSE(enabled[1]);  // a pack without any ammunition
  // The party was placed with mode 2, and that pack is marked when the dialog opens. OK without
  // another click therefore returns 2.
  EXPECT_TRUE(checked);
  EXPECT_EQ(result, 2);

  struct Case {
    int click;
    // Pack 3 can be chosen and is returned. Pack 1 is disabled, so the click on it changes nothing
    // and OK returns the present pack 2. Cancelling and closing both return NO_INDEX.
    u16 result;
  } cases[] = {{ID_ARMS_PACK + 3, 3}, {ID_ARMS_PACK + 1, 2}, {ID_DIALOG_CANCEL, NO_INDEX}, {IDCANCEL, NO_INDEX}};
  for (const Case& c : cases) {
    WithDialog([&] { result = SelArmsPack(kParty); },
               [&](HWND d) {
                 // IDCANCEL is no button here; it marks the case that closes the dialog by
                 // WM_CLOSE, after which there is nothing left to click.
                 if (c.click == IDCANCEL) {
                   PostMessage(d, WM_CLOSE, 0, 0);
                   return;
                 }
                 ClickItem(d, c.click);
                 if (c.click != ID_DIALOG_CANCEL) ClickItem(d, ID_DIALOG_OK);
               });
    EXPECT_EQ(result, c.result) << c.click;
  }
}

TEST_F(ArmsTest, ASiteWeaponsArmamentShowsItsFirstSlotAndTheSitesStock) {
  std::string name, values, stock;
  int result = 0;
  bool second = false;
  WithDialog([&] { result = OpenArmsInfo(7, kTank); },
             [&](HWND d) {
               name = Text(d, ID_ARMS_SLOT_NAME);
               values = Text(d, kArmsAttackRows[0]) + "|" + Text(d, kArmsAttackRows[0] + 3);
               stock = Text(d, ID_ARMS_STOCK);
               // Another one asked for meanwhile does nothing.
               platform::AnswerNextDialog([&](HWND nested) {
                 second = true;
                 EndDialog(nested, 99);
               });
               // While one armament window is open a second call returns 1 at once. Had it opened
               // a dialog, the answer prepared above would have set second.
               EXPECT_EQ(OpenArmsInfo(1, kTank), 1);
               ClickItem(d, ID_DIALOG_OK);
             });
  EXPECT_FALSE(second);
  platform::ResetDesktop();  // the unused answer goes
  EXPECT_EQ(name, "主砲");
  EXPECT_EQ(values, "---| 40");
  // The stock shown is the first argument of OpenArmsInfo, 7 here.
  EXPECT_EQ(stock, " 7");
  GetWeaponTable()[kTank].slots[0].kind = 0;  // a slot of kind 0 shows no values
  WithDialog([&] { result = OpenArmsInfo(3, kTank); },
             [&](HWND d) {
               values = Text(d, kArmsAttackRows[0] + 3);
               ClickItem(d, ID_DIALOG_OK);
             });
  EXPECT_EQ(values, "---");
  // OK returns NO_INDEX, while closing by WM_CLOSE, tried next, returns 1.
  EXPECT_EQ(result, NO_INDEX);
  WithDialog([&] { result = OpenArmsInfo(3, kTank); }, [&](HWND d) { PostMessage(d, WM_CLOSE, 0, 0); });
  EXPECT_EQ(result, 1);
  // The weapon of a missile base that has none is no unit type.
  EXPECT_TRUE(ShowsNoDialog([] { EXPECT_EQ(OpenArmsInfo(3, NO_INDEX), 1); }));
}

TEST_F(ArmsTest, TheWeaponChoiceOffersTheSlotsThatCanReachAndHitTheTarget) {
  std::vector<std::string> labels;
  // The party aims from 10,10 at 12,10. Slot 0 reaches one cell and is off, slot 1 reaches two and
  // is on, and the missiles are not offered in mode 0 although they reach eight.
  EXPECT_EQ(Offered(kEnemy, 0, &labels), "01000");  // two cells away: the range-2 gun
  EXPECT_EQ(labels[0], "主砲 : 弾数 5");
  EXPECT_EQ(labels[4], "なし");
  GetActionState()->moveState = MOVE_STATE_WALKED;
  EXPECT_EQ(Offered(kEnemy, 0), "00000");  // after a move only range 1
  // The destination is now 11,10, one cell from the enemy, though the party itself still stands at
  // 10,10. Range 1 is enough, so slot 0 comes on; slot 1 stays off because its range is 2 and the
  // party has moved.
  GetActionState()->destX = 11;
  EXPECT_EQ(Offered(kEnemy, 0), "10000");
  GetActionState()->moveState = MOVE_STATE_SELECTED;
  // Without a move both guns count again, as a gun of range 2 also reaches a target one cell away.
  EXPECT_EQ(Offered(kEnemy, 0), "11000");
  EXPECT_EQ(Offered(kEnemy, 1), "00110");  // fire: the missiles only
  GetPartyTable()[kParty].ammo[1] = 0;
  EXPECT_EQ(Offered(kEnemy, 0), "10000");  // no rounds left
  GetWeaponTable()[kTarget].domain = 7;  // a domain beyond the attack table hits nothing
  EXPECT_EQ(Offered(kEnemy, 0), "00000");
  // The domain is put back because the last choice of this test aims at the same enemy and needs
  // slot 0 enabled.
  GetWeaponTable()[kTarget].domain = DOMAIN_GROUND;
  // At a site with no party: the missiles whose warheads bomb buildings.
  GetActionState()->targetX = 14;
  GetActionState()->targetY = 10;
  // The target cell 14,10 is three cells from the destination, within reach of both missiles. Slot
  // 2 launches kAntiShip, which lacks ABILITY_BOMB_BUILDINGS, so only slot 3 is left.
  EXPECT_EQ(Offered(NO_INDEX, 1), "00010");
  // WEAPON_COUNT is one past the last valid type. The slot must then be refused and not looked up
  // in the weapon table.
  GetWeaponTable()[kTank].slots[3].launched = WEAPON_COUNT;  // a warhead beyond the table
  EXPECT_EQ(Offered(NO_INDEX, 1), "00000");

  u16 slot = 0;
  // A click on a slot button is enough to end the dialog; no OK follows. The result is the slot's
  // number, counted from 0.
  WithDialog([&] { slot = GetShellHost().SelWeapon(kParty, kEnemy, 0); },
             [&](HWND d) { ClickItem(d, ID_WEAPON_SLOT); });
  EXPECT_EQ(slot, 0);
}

TEST_F(ArmsTest, TheFireTargetIsTheSiteOrThePartyAndCannotBeCancelled) {
  int result = -1;
  WithDialog([&] { result = GetShellHost().SelShootTarget(kParty, kEnemy); },
             [&](HWND d) {
               EXPECT_EQ(platform::ReadWindowText(d), "射撃目標選択");
               // The close request is posted, so the messages must be worked off before the check;
               // otherwise the dialog would still be visible simply because it had not seen the
               // request.
               PostMessage(d, WM_CLOSE, 0, 0);
               platform::RunUntilIdle();
               EXPECT_TRUE(IsWindowVisible(d));
               ClickItem(d, ID_TARGET_PARTY);
             });
  // The party gives 0 and the site 1.
  EXPECT_EQ(result, 0);
  WithDialog([&] { result = SelShootTarget(); }, [&](HWND d) { ClickItem(d, ID_TARGET_SITE); });
  EXPECT_EQ(result, 1);
}

}  // namespace
