// The helpers the windows and dialogs share: wrapping, bounded names, the viewer nation, value
// colours and status codes, the owner-drawn list rows and the weapon sentences.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixtures/desktop.h"
#include "fixtures/game_tables.h"
#include "fixtures/world.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "win/controls.h"
#include "win/dialog.h"
#include "windows/list_items.h"
#include "windows/names.h"
#include "windows/party_values.h"
#include "windows/weapon_texts.h"
#include "windows/wrap_text.h"

namespace {

// Shift-JIS of "戦" (two bytes), for texts of double-byte characters.
const std::string kWide = "戦";

// Repeats the whole string, not a byte: with a two-byte kWide, Repeat(kWide, 16) is 32 bytes long,
// and the byte counts expected below rely on that. A count of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A line closes once it holds width - 1 bytes or more. At width 50 a row of letters therefore
// stops at 49, while 48 letters still let a double-byte character in and reach 50. After 49
// letters the line is already closed, so a wide character moves on whole.
TEST(WrapText, LinesEndBeforeTheWidthAndNeverSplitACharacter) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    int result;
    std::vector<std::size_t> lengths;  // of the lines 0..result
  } cases[] = {
      {"130 double-byte characters at 50", Repeat(kWide, 130), 50, 5, {50, 50, 50, 50, 50, 10}},
      {"100 letters at 50", std::string(100, 'a'), 50, 2, {49, 49, 2}},
      {"49 letters, then a wide one moves on", std::string(49, 'a') + kWide, 50, 1, {49, 2}},
      {"48 letters and a wide one fill the line", std::string(48, 'a') + kWide + "b", 50, 1, {50, 1}},
      {"a line feed ends the line and is dropped", "ab\ncd", 50, 1, {2, 2}},
      {"a text ending in a line feed fills an empty line", "ab\n", 50, 1, {2, 0}},
      {"a lead byte at the end counts as one byte", "a\x82", 50, 0, {2}},
      {"a width beyond 80 wraps at 80", std::string(100, 'a'), 200, 1, {79, 21}},
      {"a width below 2 wraps at 2", "abc", 0, 2, {1, 1, 1}},
      {"empty", "", 50, 0, {0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapText(c.text.c_str(), c.width), c.result) << c.name;
    for (std::size_t i = 0; i < c.lengths.size(); ++i) {
      EXPECT_EQ(std::strlen(GetTextLine(static_cast<int>(i))), c.lengths[i]) << c.name << " line " << i;
    }
    EXPECT_STREQ(GetTextLine(c.result + 1), "") << c.name;
  }
  // The lines hold the text in order, each double-byte character whole.
  WrapText((std::string(49, 'x') + kWide + "y").c_str(), 50);
  EXPECT_EQ(std::string(GetTextLine(1)), kWide + "y");
}

// Both texts need more lines than there are: 200 line feeds ask for 201, and 10000 letters at 49 a
// line ask for 205. The result stays at the last valid index, and the last line still holds its
// full 49 letters.
TEST(WrapText, NeverFillsMoreLinesThanItsBuffer) {
  EXPECT_EQ(WrapText(std::string(200, '\n').c_str(), 50), WRAP_LINE_COUNT - 1);
  EXPECT_EQ(WrapText(std::string(10000, 'a').c_str(), 50), WRAP_LINE_COUNT - 1);
  EXPECT_EQ(std::strlen(GetTextLine(WRAP_LINE_COUNT - 1)), 49u);
  // An index on either side of the buffer reads as an empty line, so a caller may step past the
  // end without a check of its own.
  EXPECT_STREQ(GetTextLine(WRAP_LINE_COUNT), "");
  EXPECT_STREQ(GetTextLine(-1), "");
  EXPECT_EQ(WrapText(nullptr, 50), 0);
  EXPECT_STREQ(GetTextLine(0), "");
}

// Empties the world after the base set-up, so each test sees just the nations, parties and types
// it puts in itself. The colour test relies on this when it takes party 6 for a free slot.
class HelpersTest : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    ClearWorld();
  }
};

// The name fields have a fixed size and may be full to the last byte with no zero after it, so a
// reader has to stop at the size: 32 bytes for a party, 16 for a nation.
TEST_F(HelpersTest, AFieldWithoutItsZeroIsCutAtItsSizeAndNeverInsideACharacter) {
  PartyRecord& p = GetPartyTable()[3];
  std::memset(p.name, 'a', sizeof p.name);
  EXPECT_EQ(std::string(PartyNameText(3)), std::string(32, 'a'));
  // A lead byte in the last place has its trail beyond the field: it is left out.
  p.name[31] = '\x82';
  EXPECT_EQ(std::string(PartyNameText(3)), std::string(31, 'a'));
  // Sixteen double-byte characters fill the 32 bytes exactly, with the last trail byte in the last
  // place, so nothing is cut. The rule looks at whether the last character is complete, not at
  // whether the last byte is above 0x7F.
  std::memcpy(p.name, Repeat(kWide, 16).data(), 32);
  EXPECT_EQ(std::string(PartyNameText(3)), Repeat(kWide, 16));
  std::memset(GetNationTable()[0].name, 'n', 16);
  std::memset(GetNationTable()[1].name, 0, 16);
  // Nations count from 1 and the table from 0, so nation 1 reads entry 0. Its 16 letters have no
  // zero, and the result must not run on into the fields behind them.
  EXPECT_EQ(std::string(NationNameText(1)), std::string(16, 'n'));
  EXPECT_EQ(std::string(NationNameText(2)), "");
  // Numbers outside a table give an empty name instead of reading beyond it. For nations that
  // means both ends, since 0 and 10 lie outside 1 to 9.
  for (NameText beyond : {PartyNameText(PARTY_COUNT), WeaponNameText(WEAPON_COUNT), NationNameText(0),
                          NationNameText(10), SlotNameText(0, 5), SlotNameText(WEAPON_COUNT, 0),
                          TerrainNameText(TERRAIN_COUNT)}) {
    EXPECT_STREQ(beyond, "");
  }
  // A smaller buffer keeps whole characters only.
  char out[6];
  // Six bytes leave five for text once the closing zero is counted. Two characters take four, and
  // the third would need a sixth, so it is left out whole although the field size of 8 allows
  // four.
  CopyNameField(out, Repeat(kWide, 4).c_str(), 8);
  EXPECT_EQ(std::string(out), Repeat(kWide, 2));
  EXPECT_STREQ(CopyNameField(out, nullptr, 8), "");
}

TEST_F(HelpersTest, TheViewerIsTheHumanAtThisMachine) {
  // With no game open the answer is 0, whatever the nation table holds.
  host.gameOpen = 0;
  EXPECT_EQ(GetViewerNation(), 0);
  host.gameOpen = 1;
  SetNation(1, NATION_CTRL_COMPUTER, 0);
  SetNation(2, NATION_CTRL_HUMAN, 0);
  SetNation(3, NATION_CTRL_HUMAN, 0);
  // Nations 2 and 3 are both human, so the nation whose turn it is decides between them: 3 is
  // taken although 2 comes first.
  GetGameState()->nation = 3;
  EXPECT_EQ(GetViewerNation(), 3);
  GetGameState()->nation = 1;
  EXPECT_EQ(GetViewerNation(), 2);  // the first nation the user plays
  SetNation(2, NATION_CTRL_COMPUTER, 0);
  SetNation(3, NATION_CTRL_COMPUTER, 0);
  EXPECT_EQ(GetViewerNation(), NO_NATION);  // nobody plays: no viewer
  SetOfflineGame(0);
  SetLocalNetPlayer(2, 4);
  // In a network game the local player decides and the control kinds do not: all three nations
  // belong to the computer here, yet there is a viewer. The 4 given above counts from zero, so the
  // nation is 5.
  EXPECT_EQ(GetViewerNation(), 5);
  SetOfflineGame(1);
}

// A value up to a fifth of its maximum is low, up to three fifths middle, and above that it takes
// the text colour already set in the device context. For a strength of 10 the limits are 2 and 6,
// for a readiness of 30 they are 6 and 18, and for a fuel of 50 they are 10 and 30.
TEST_F(HelpersTest, ValueColoursByTheirShareOfTheMaximum) {
  constexpr COLORREF kText = RGB(1, 2, 3);
  HDC dc = CreateCompatibleDC(nullptr);
  SetTextColor(dc, kText);
  // The maximum is set for mode 2, the mode the party is put in below, so the fuel cases hold when
  // the maximum comes from the party's current mode.
  DefineType(1, DOMAIN_GROUND, MOVETYPE_TRACKED).modes[2].maxFuel = 50;
  PartyRecord& p = PlaceParty(5, 1, 3, 3);
  p.mode = 2;
  struct Case {
    int kind;
    u16 value;
    COLORREF colour;
  } cases[] = {
      {PARTY_VALUE_STRENGTH, 2, VALUE_LOW_COLOUR},     {PARTY_VALUE_STRENGTH, 3, VALUE_MIDDLE_COLOUR},
      {PARTY_VALUE_STRENGTH, 6, VALUE_MIDDLE_COLOUR},  {PARTY_VALUE_STRENGTH, 7, kText},
      {PARTY_VALUE_READINESS, 6, VALUE_LOW_COLOUR},    {PARTY_VALUE_READINESS, 18, VALUE_MIDDLE_COLOUR},
      {PARTY_VALUE_READINESS, 19, kText},              {PARTY_VALUE_FUEL, 10, VALUE_LOW_COLOUR},
      {PARTY_VALUE_FUEL, 30, VALUE_MIDDLE_COLOUR},     {PARTY_VALUE_FUEL, 31, kText},
  };
  // The two values not under test stay at their maximum. A low or middle colour can then come from
  // the tested one alone.
  for (const Case& c : cases) {
    p.strength = c.kind == PARTY_VALUE_STRENGTH ? c.value : 10;
    p.readiness = c.kind == PARTY_VALUE_READINESS ? c.value : 30;
    p.fuel = c.kind == PARTY_VALUE_FUEL ? c.value : 50;
    EXPECT_EQ(GetPartyValueColor(dc, 5, c.kind), c.colour) << c.kind << " " << c.value;
  }
  p.mode = 7;  // a mode beyond the table has no maximum to measure by
  EXPECT_EQ(GetPartyValueColor(dc, 5, PARTY_VALUE_FUEL), kText);
  EXPECT_EQ(GetPartyValueColor(dc, 6, PARTY_VALUE_STRENGTH), kText);  // a free slot
  // A party number just past the table is answered with the context's own colour, so a caller can
  // draw the text without a test of the number.
  EXPECT_EQ(GetPartyValueColor(dc, PARTY_COUNT, PARTY_VALUE_STRENGTH), kText);
  EXPECT_EQ(GetPartyValueColor(dc, 5, 7), kText);

  struct Type {
    u16 moveType, abilities;
    COLORREF colour;
  } types[] = {
      {MOVETYPE_TRACKED, ABILITY_CROSS_SHOAL, WEAPON_CROSSES_SEA_COLOUR},
      {MOVETYPE_AMPHIBIOUS, ABILITY_CROSS_SHALLOW_SEA | ABILITY_CROSS_RIVER, WEAPON_CROSSES_SEA_COLOUR},
      {MOVETYPE_WHEELED, ABILITY_CROSS_RIVER, WEAPON_CROSSES_RIVER_COLOUR},
      {MOVETYPE_INFANTRY, ABILITY_CROSS_DEEP_RIVER, WEAPON_CROSSES_RIVER_COLOUR},
      {MOVETYPE_HIGH_AIR, ABILITY_CROSS_SHOAL, kText},
      {MOVETYPE_TRACKED, ABILITY_CAPTURE, kText},
  };
  // For this kind the second argument is a weapon number, not a party. The sea colour wins when a
  // type crosses both sea and river, as the amphibious case shows, and a high-air type keeps the
  // text colour even with a crossing ability.
  for (const Type& t : types) {
    DefineType(2, DOMAIN_GROUND, t.moveType).abilities = t.abilities;
    EXPECT_EQ(GetPartyValueColor(dc, 2, PARTY_VALUE_WEAPON), t.colour) << t.moveType << " " << t.abilities;
  }
  EXPECT_EQ(GetPartyValueColor(dc, WEAPON_COUNT, PARTY_VALUE_WEAPON), kText);
  DeleteDC(dc);
}

// The bits are tried in this order: broken, undeployed, acted, aboard, stowed or hangar, carrying,
// transformed. Most cases set two neighbours of that order, so swapping two tests in the code
// would fail one of them. The fought and fielded bits have no code of their own.
TEST_F(HelpersTest, StatusCodesTakeTheFirstBitThatMatches) {
  struct Case {
    u16 status;
    int code;
    const char* text;
  } cases[] = {
      {0, PARTY_STATUS_NONE, "　　　"},
      {PARTYST_TRANSFORMED, PARTY_STATUS_TRANSFORMED, "変形中"},
      {PARTYST_CARRYING | PARTYST_TRANSFORMED, PARTY_STATUS_CARRYING, "搭載中"},
      {PARTYST_STOWED, PARTY_STATUS_STOWED, "収納中"},
      {PARTYST_HANGAR | PARTYST_CARRYING, PARTY_STATUS_STOWED, "収納中"},
      {PARTYST_ABOARD | PARTYST_STOWED, PARTY_STATUS_ABOARD, "搭乗中"},
      {PARTYST_ACTED | PARTYST_HANGAR, PARTY_STATUS_ACTED, "行動済"},
      {PARTYST_UNDEPLOYED | PARTYST_ACTED, PARTY_STATUS_UNDEPLOYED, "未配置"},
      {PARTYST_BROKEN | PARTYST_UNDEPLOYED, PARTY_STATUS_BROKEN, "故障中"},
      {PARTYST_FOUGHT | PARTYST_FIELDED, PARTY_STATUS_NONE, "　　　"},
  };
  for (const Case& c : cases) {
    GetPartyTable()[9].status = c.status;
    // The code and its text are checked in two steps, as callers use them: the bits give the code,
    // and the code alone gives the label. Having no status gives three full-width blanks, as wide
    // as the other labels.
    EXPECT_EQ(GetPartyStatusCode(9), c.code) << c.status;
    char text[16];
    EXPECT_STREQ(GetPartyStatusText(c.code, text, sizeof text), c.text) << c.code;
  }
  EXPECT_EQ(GetPartyStatusCode(PARTY_COUNT), PARTY_STATUS_NONE);
}

class ListItemsTest : public DesktopTest {};

// The same helper calls serve a list box and a combo box, told apart by the control's id. Each
// pass adds five rows, reads them back, then removes them from the end, so both controls go
// through the same states.
TEST_F(ListItemsTest, RowsCarryTheirRecordsInListsAndComboBoxes) {
  HWND dialog = Make(WS_OVERLAPPEDWINDOW, {0, 0, 400, 300});
  // An owner-drawn list keeps its strings only with LBS_HASSTRINGS. Without it the text would take
  // the place of the item data, and a row could not hold both a text and a record.
  MakeControl(WC_LISTBOX, "", LBS_HASSTRINGS | LBS_OWNERDRAWFIXED, {0, 0, 200, 200}, dialog, 30);
  MakeControl(WC_COMBOBOX, "", CBS_DROPDOWNLIST | CBS_HASSTRINGS, {200, 0, 300, 200}, dialog, LIST_COMBO_ID);
  for (int list : {30, LIST_COMBO_ID}) {
    for (u16 i = 0; i < 5; ++i) {
      // Each argument differs by row so that a mixed-up field shows: row 3 gets icon kind 13, flag
      // 1, nation 3 and index 103. The call returns the new row's position.
      EXPECT_EQ(AddProductionListItem(dialog, list, ("row\t" + std::to_string(i)).c_str(), static_cast<u16>(10 + i),
                                      i % 2, 3, static_cast<u16>(100 + i)),
                i);
    }
    const ListItemRecord* r = GetListItemRecord(dialog, list, 3);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->id, 0u);
    EXPECT_EQ(r->iconKind, 13);
    // Flag and nation are packed into one word, and each reader must take out its own part.
    EXPECT_EQ(ListItemFlag(r->word), 1);
    EXPECT_EQ(ListItemNation(r->word), 3);
    EXPECT_EQ(GetListItemInfoAt(dialog, list, 4).index, 104);
    EXPECT_EQ(GetTabField(GetListItemText(dialog, list, 2), 1), "2");
    // Rows from 2 on go, each with its record; then the row data of row 1 is freed.
    ClearListItems(dialog, list, 2);
    // A row that is not there gives index -1 and word 0xFFFF. That differs from a row that is
    // there without a record, which gives zeros further down.
    EXPECT_EQ(GetListItemInfoAt(dialog, list, 2).index, -1);
    EXPECT_EQ(GetListItemInfoAt(dialog, list, 2).word, 0xFFFF);
    // Freeing the data leaves the row in the list: its record is null afterwards, but the row can
    // still be asked for.
    FreeListItemData(dialog, list, 1);
    EXPECT_EQ(GetListItemRecord(dialog, list, 1), nullptr);
    EXPECT_EQ(GetListItemInfoAt(dialog, list, 1).index, 0);
    EXPECT_EQ(GetListItemInfoAt(dialog, list, 1).word, 0);
    ClearListItems(dialog, list, 0);
    EXPECT_EQ(GetListItemText(dialog, list, 0), "");
  }
  // The same two answers straight from the item data: 0 stands for a row without a record, and -1
  // is the error value of the list messages.
  EXPECT_EQ(GetListItemInfo(0).index, 0);
  EXPECT_EQ(GetListItemInfo(-1).word, 0xFFFF);
  // The closing tab opens a third, empty field, so field 2 exists and field 3 does not. Both read
  // as empty, and a caller cannot tell them apart.
  EXPECT_EQ(GetTabField("a\tb\t", 2), "");
  EXPECT_EQ(GetTabField("a\tb\t", 3), "");
  EXPECT_EQ(GetTabField("a", 0), "a");
}

class WeaponTextsTest : public HelpersTest {};

TEST_F(WeaponTextsTest, TheSentencesOfAUnitType) {
  char out[WEAPON_TEXT_SIZE];
  WeaponRecord& tank = DefineType(1, DOMAIN_GROUND, MOVETYPE_TRACKED);
  // The parts are joined with a dot and share one ending. Destroying and engineering merge, so the
  // building is named once, while in the next call destroying and bombing each name it.
  EXPECT_STREQ(MakeAbilityText(ABILITY_CAPTURE | ABILITY_CROSS_RIVER | ABILITY_ENGINEER | ABILITY_DESTROY_BUILDINGS,
                               out, 1),
               "占領･渡河･建物の破壊･修復が可能");
  EXPECT_STREQ(MakeAbilityText(ABILITY_DESTROY_BUILDINGS | ABILITY_BOMB_BUILDINGS, out, 1), "建物の破壊･建物を爆撃が可能");
  EXPECT_STREQ(MakeAbilityText(0, out, 1), "");
  WeaponRecord& jet = DefineType(2, DOMAIN_HIGH_AIR, MOVETYPE_HIGH_AIR);
  jet.supplyFlags = SUPPLYFL_VTOL;
  // A high-air type leaves out the river crossing although the bit is set, and its VTOL part comes
  // from the type's supply flags, not from the abilities passed in.
  EXPECT_STREQ(MakeAbilityText(ABILITY_CROSS_RIVER | ABILITY_AIRBORNE, out, 2), "空挺･ＶＴＯＬが可能");

  EXPECT_STREQ(MakeLoadText(1, 0, out), "補給不可能");
  tank.carrierKinds = 0x2;
  // The tank has a carrier kind now, so the sentence gains the part about being carried or landed.
  EXPECT_STREQ(MakeLoadText(1, 0x1 | 0x8, out), "収納中時･搭載/着艦時･補給車の回りで補給可能");
  EXPECT_STREQ(MakeLoadText(2, 0x1 | 0x8 | SUPPLYFL_VTOL, out), "収納中時･補給車か空中給油機の回りで補給可能");
  // The supply flags are the ones passed in, not the record's: the jet still has its VTOL flag,
  // yet without it in the argument the supply truck drops out of the sentence.
  EXPECT_STREQ(MakeLoadText(2, 0x1 | 0x8, out), "収納中時･空中給油機の回りで補給可能");
  tank.category = CATEGORY_HEADQUARTERS;
  tank.carrierKinds = 0;
  EXPECT_STREQ(MakeLoadText(1, 0x1, out), "補給可能");

  tank.category = 20;
  tank.carrierKinds = 0x2 | 0x80;
  WeaponRecord& foot = DefineType(3, DOMAIN_GROUND, MOVETYPE_INFANTRY);
  foot.category = 34;
  foot.carrierKinds = 0x2;
  // The first argument is the carrier's category and the last its capacity. The cargo names follow
  // from the types defined so far, here the tank and the infantry.
  EXPECT_STREQ(MakeCargoText(46, out, 2), "地上部隊･歩兵･民間人が、2部隊搭載可能です");
  // A capacity of 0 leaves the number out, but the sentence stays.
  EXPECT_STREQ(MakeCargoText(18, out, 0), "地上部隊が、部隊搭載可能です");
  EXPECT_STREQ(MakeCargoText(42, out, 6), "");  // nothing boards a carrier here
  EXPECT_STREQ(MakeCargoText(20, out, 6), "");  // a tank carries nothing

  EXPECT_STREQ(MakeBoardText(1, out), "輸送艦･歩兵戦闘車･兵員輸送車に搭乗可能です");
  tank.category = CATEGORY_CIVILIANS;
  tank.carrierKinds = 0x80 | 0x400;
  // The sentence follows the type's present category and carrier kinds, so changing the record
  // changes the answer. A type with no carrier kinds, like the jet, has no sentence.
  EXPECT_STREQ(MakeBoardText(1, out), "兵員輸送車･特殊潜航艇に搭乗可能です");
  EXPECT_STREQ(MakeBoardText(2, out), "");
  EXPECT_STREQ(MakeBoardText(WEAPON_COUNT, out), "");
}

}  // namespace
