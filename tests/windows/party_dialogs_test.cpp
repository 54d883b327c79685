// The carrier choice, the rename and the party details sheet.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "fixtures/world.h"
#include "model/action_state.h"
#include "model/tables.h"
#include "shell/shell_host.h"
#include "win/automation.h"
#include "windows/dialog_support.h"
#include "windows/list_items.h"
#include "windows/party_dialogs.h"

namespace {

constexpr u16 kTank = 1, kHeli = 2;
constexpr u16 kMover = 10, kOnHex = 11, kStowedHeli = 12, kStowedTank = 13, kSite = 3;

// A tank is about to enter hex (5,5), where a helicopter stands on a capital that holds another
// helicopter and another tank. These make the three rows of the carrier choice: the hex's party
// first, then the site's stock in order.
class PartyDialogsTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    SetNation(1, NATION_CTRL_HUMAN, 0);
    DefineType(kTank, DOMAIN_GROUND, MOVETYPE_TRACKED).carrierKinds = 0x40;
    GetWeaponTable()[kTank].category = 20;
    WeaponRecord& heli = DefineType(kHeli, DOMAIN_LOW_AIR, MOVETYPE_LOW_AIR);
    heli.category = 12;
    // Two places, which is the second number of "0/2" in the rows.
    heli.cargoCapacity = 2;
    std::strcpy(PlaceParty(kMover, kTank, 4, 4).name, "第一戦車中隊");
    // The mover has left its hex while the choice is open, so the cell is emptied. Its record
    // stays at (4,4).
    GetMapCell(4, 4)->party = NO_INDEX;
    Name(PlaceParty(kOnHex, kHeli, 5, 5), "第一輸送ヘリ隊");
    PlaceSite(kSite, SITETYPE_CAPITAL, 1, 5, 5);
    Stow(kStowedHeli, kHeli, "第二輸送ヘリ隊", 0);
    Stow(kStowedTank, kTank, "第二戦車中隊", 1);
    // Stowing places each party on this hex too, so the cell is pointed back to the helicopter
    // that stands there. The saved copy must be taken after this, as the dialog finds the hex's
    // party and site through it.
    GetMapCell(5, 5)->party = kOnHex;
    ActionState& a = *GetActionState();
    a.selectedParty = kMover;
    a.startX = a.destX = 5;
    a.startY = a.destY = 5;
    a.moveState = MOVE_STATE_SELECTED;
    *GetSavedCell(0) = *GetMapCell(5, 5);
  }
  void TearDown() override {
    // The action state is shared by all tests, so the selection made here is cleared.
    ResetActionState(0);
    DialogTest::TearDown();
  }
  static void Name(PartyRecord& p, const char* name) { std::strcpy(p.name, name); }
  // Puts a party into the capital: it stands on the site's hex, its status says hangar and acted,
  // and the given stock place holds its number. The acted bit is what shows as 済 in its row.
  void Stow(u16 party, u16 weapon, const char* name, int place) {
    Name(PlaceParty(party, weapon, 5, 5), name);
    GetPartyTable()[party].status = PARTYST_HANGAR | PARTYST_ACTED;
    GetSiteTable()[kSite].stock[place] = party;
  }
  // The rows as "name|strength|acted|places|choosable", the selected row, OK's state.
  struct Shown {
    std::vector<std::string> rows;
    // Starts at -2 because -1 is a real answer: the list gives it when no row is selected.
    int selected = -2;
    bool ok = false;
  };
  // Opens the choice for the mover and notes its rows, selection and OK button before the answer
  // runs. What it returns is therefore the state at opening, whatever the answer clicks
  // afterwards. The party chosen goes to result when a caller asks for it.
  Shown Choose(const std::function<void(HWND)>& answer, u16* result = nullptr) {
    Shown shown;
    u16 chosen = 0;
    WithDialog([&] { chosen = GetShellHost().PlaceOnDialog(kMover); },
               [&](HWND d) {
                 // The first row without a record ends the loop, so no count of the rows is
                 // needed.
                 for (int row = 0; GetListItemRecord(d, ID_CARRIER_LIST, row); ++row) {
                   const std::string text = GetListItemText(d, ID_CARRIER_LIST, row);
                   std::string r;
                   for (int f = 0; f < 4; ++f) r += GetTabField(text, f) + "|";
                   r += std::to_string(ListItemFlag(GetListItemRecord(d, ID_CARRIER_LIST, row)->word));
                   shown.rows.push_back(r);
                 }
                 shown.selected = static_cast<int>(SendDlgItemMessage(d, ID_CARRIER_LIST, LB_GETCURSEL, 0, 0));
                 shown.ok = Enabled(d, ID_DIALOG_OK);
                 answer(d);
               });
    EXPECT_TRUE(opened);
    if (result) *result = chosen;
    return shown;
  }
};

TEST_F(PartyDialogsTest, TheCarrierChoiceOffersTheHexsPartyThenTheSitesInRedWhereTheyCannotTakeIt) {
  u16 chosen = 0;
  Shown shown = Choose(
      [](HWND d) {
        ClickRow(d, ID_CARRIER_LIST, 2);
        EXPECT_FALSE(Enabled(d, ID_DIALOG_OK));  // a tank carries nothing
        ClickRow(d, ID_CARRIER_LIST, 2, true);   // nor does a double click choose it
        EXPECT_TRUE(IsWindowVisible(d));
        ClickRow(d, ID_CARRIER_LIST, 1);
        EXPECT_TRUE(Enabled(d, ID_DIALOG_OK));
        ClickItem(d, ID_DIALOG_OK);
      },
      &chosen);
  // The stowed tank's places are blanks, not "0/0", and its flag is 0. That flag is what keeps OK
  // disabled on its row.
  EXPECT_EQ(shown.rows, (std::vector<std::string>{"第一輸送ヘリ隊|10|未|0/2|1", "第二輸送ヘリ隊|10|済|0/2|1",
                                                  "第二戦車中隊|10|済|     |0"}));
  // The first row can be chosen, so it is selected and OK works from the start.
  EXPECT_EQ(shown.selected, 0);
  EXPECT_TRUE(shown.ok);
  EXPECT_EQ(chosen, kStowedHeli);
  Choose([](HWND d) { ClickRow(d, ID_CARRIER_LIST, 0, true); }, &chosen);
  EXPECT_EQ(chosen, kOnHex);
  // The close box and Cancel both mean that no carrier was chosen.
  for (int close : {0, 1}) {
    Choose([&](HWND d) { close ? (void)PostMessage(d, WM_CLOSE, 0, 0) : ClickItem(d, ID_DIALOG_CANCEL); }, &chosen);
    EXPECT_EQ(chosen, NO_INDEX);
  }
}

TEST_F(PartyDialogsTest, ACarrierShowsItsPlacesLessTheMoverAndAFullOneCannotBeChosen) {
  PartyRecord& heli = GetPartyTable()[kOnHex];
  heli.cargoCount = 2;
  // The mover is already listed in the helicopter's cargo. Its own place does not count against
  // it, so two aboard shows as 1/2 and the carrier can still take it.
  heli.cargo[0] = kMover;
  heli.cargo[1] = 20;
  *GetSavedCell(0) = *GetMapCell(5, 5);
  EXPECT_EQ(Choose([](HWND d) { ClickItem(d, ID_DIALOG_CANCEL); }).rows[0], "第一輸送ヘリ隊|10|未|1/2|1");
  // With another party in the mover's place both are taken: the row shows 2/2 and its flag falls
  // to 0.
  heli.cargo[0] = 21;
  Shown full = Choose([](HWND d) { ClickItem(d, ID_DIALOG_CANCEL); });
  EXPECT_EQ(full.rows[0], "第一輸送ヘリ隊|10|未|2/2|0");
  // A site with nothing stowed and no carrier that can take the mover: the hex's party alone.
  for (int i = 0; i < SITE_STOCK_COUNT; ++i) GetSiteTable()[kSite].stock[i] = NO_INDEX;
  u16 chosen = 0;
  Shown alone = Choose(
      [](HWND d) {
        ClickItem(d, ID_DIALOG_OK);  // nothing to choose: OK does nothing
        EXPECT_TRUE(IsWindowVisible(d));
        ClickItem(d, ID_DIALOG_CANCEL);
      },
      &chosen);
  EXPECT_EQ(alone.rows.size(), 1u);
  // The helicopter is still full, so the single row cannot be chosen. Nothing is selected then,
  // and OK starts disabled.
  EXPECT_EQ(alone.selected, -1);
  EXPECT_FALSE(alone.ok);
  EXPECT_EQ(chosen, NO_INDEX);
  // A cell that names a site slot holding no site: the hex's party, nothing read from the site.
  GetSavedCell(0)->site = 999;
  GetSiteTable()[999].type = NO_INDEX;
  EXPECT_EQ(Choose([](HWND d) { ClickItem(d, ID_DIALOG_CANCEL); }).rows.size(), 1u);
  // A capacity beyond the cargo list reads six entries at most.
  GetWeaponTable()[kHeli].cargoCapacity = 9;
  // The count shown is of cargo found, 2, against the capacity as given, 9, so the carrier has
  // room.
  EXPECT_EQ(Choose([](HWND d) { ClickItem(d, ID_DIALOG_CANCEL); }).rows[0], "第一輸送ヘリ隊|10|未|2/9|1");
}

TEST_F(PartyDialogsTest, TheRenameStoresWhatWasTypedEvenEmptyAndCancelKeepsTheOldName) {
  struct Case {
    const char* name;
    std::string typed;
    int button;
    int result;
    std::string stored;
  } cases[] = {
      {"a new name", "鉄の嵐", ID_DIALOG_OK, 1, "鉄の嵐"},
      {"an empty name", "", ID_DIALOG_OK, 1, ""},
      {"cancel", "捨てる名前", ID_DIALOG_CANCEL, 0, "第一戦車中隊"},
      // 31 letters leave no room for a double-byte character: it is not taken.
      {"a double-byte character at the limit", std::string(31, 'a') + "戦", ID_DIALOG_OK, 1, std::string(31, 'a')},
  };
  for (const Case& c : cases) {
    // Each case starts from the same name, since the cases before it have stored theirs.
    std::strcpy(GetPartyTable()[kMover].name, "第一戦車中隊");
    std::string shown;
    int result = -1;
    WithDialog([&] { result = PartyNameConvDialog(nullptr, kMover); },
               [&](HWND d) {
                 shown = Text(d, ID_RENAME_EDIT);
                 // The field is emptied first and then typed into key by key. An edit control's
                 // length limit holds for typing but not for text set by the program, so setting
                 // the name directly would not test the limit.
                 SetDlgItemText(d, ID_RENAME_EDIT, "");
                 platform::PressKeyAt(GetDlgItem(d, ID_RENAME_EDIT), VK_END);
                 platform::TypeText(c.typed.c_str());
                 ClickItem(d, c.button);
               });
    EXPECT_EQ(shown, "第一戦車中隊") << c.name;
    EXPECT_EQ(result, c.result) << c.name;
    // The name may fill all 32 bytes without a zero, so its length is measured within the field.
    EXPECT_EQ(std::string(GetPartyTable()[kMover].name, strnlen(GetPartyTable()[kMover].name, 32)), c.stored) << c.name;
  }
  // A stored name whose last byte is half a character is shown and kept without it.
  std::memset(GetPartyTable()[kMover].name, 'b', 32);
  // A lead byte in the last place has no room for its second half. The dialog shows 31 letters,
  // and OK writes a zero over the stray byte.
  GetPartyTable()[kMover].name[31] = '\x83';
  std::string shown;
  WithDialog([&] { PartyNameConvDialog(nullptr, kMover); },
             [&](HWND d) {
               shown = Text(d, ID_RENAME_EDIT);
               ClickItem(d, ID_DIALOG_OK);
             });
  EXPECT_EQ(shown, std::string(31, 'b'));
  // The plus turns the char into an int, so a failure prints a number and not an unreadable
  // character.
  EXPECT_EQ(+GetPartyTable()[kMover].name[31], 0);
  // A number past the table opens nothing and counts as not renamed.
  EXPECT_TRUE(ShowsNoDialog([] { EXPECT_EQ(PartyNameConvDialog(nullptr, PARTY_COUNT), 0); }));
}

TEST_F(PartyDialogsTest, TheDetailsSheetIsThePicturesSizeAndOnlyOneOpensAtATime) {
  // Mode 2 picks the column whose left edge is at 356 + 28 * 2 = 412. The points read below lie
  // three pixels inside columns 2 and 1, at 415 and 387.
  GetPartyTable()[kOnHex].mode = 2;
  RECT client{}, ok{};
  COLORREF pack = 0, other = 0;
  bool second = false;
  int result = -1;
  WithDialog([&] { result = OpenPartyDetailsDialog(nullptr, kOnHex); },
             [&](HWND d) {
               GetClientRect(d, &client);
               GetWindowRect(GetDlgItem(d, ID_DIALOG_OK), &ok);
               // Treats the rectangle as two points and moves both from the screen to the sheet's
               // client area, so the button's place can be compared with fixed numbers.
               MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&ok), 2);
               platform::RunUntilIdle();
               // The party's pack column is inverted; another is not.
               pack = PixelAt(d, 356 + 28 * 2 + 3, 490);
               other = PixelAt(d, 356 + 28 * 1 + 3, 490);
               // An answer for a second sheet that should not come. If one did open, this would
               // note it and close it, and the test would fail without hanging.
               platform::AnswerNextDialog([&](HWND nested) {
                 second = true;
                 EndDialog(nested, 9);
               });
               // While a sheet is open another call returns 1 at once, as opposed to the 0 of a
               // sheet that was shown and closed.
               EXPECT_EQ(OpenPartyDetailsDialog(nullptr, kMover), 1);
               ClickItem(d, ID_DIALOG_OK);
             });
  EXPECT_FALSE(second);
  platform::ResetDesktop();  // the unused answer goes
  EXPECT_EQ(result, 0);
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 500);
  EXPECT_EQ(ok.left, 536);
  EXPECT_EQ(ok.top, 464);
  EXPECT_EQ(ok.right - ok.left, 96);
  EXPECT_EQ(ok.bottom - ok.top, 28);
  // Inverting turns each channel v into 255 - v, so a white point in one column is black in the
  // other. This holds because both points have the same colour in the picture beneath.
  EXPECT_EQ(pack, RGB(255 - GetRValue(other), 255 - GetGValue(other), 255 - GetBValue(other)));
  SetPartyDetailsOpen(1);  // the forecast or the weapon choice is shown
  EXPECT_TRUE(ShowsNoDialog([] { EXPECT_EQ(OpenPartyDetailsDialog(nullptr, kMover), 1); }));
  // The flag is shared, so leaving it set would refuse every sheet opened later.
  SetPartyDetailsOpen(0);
}

}  // namespace
