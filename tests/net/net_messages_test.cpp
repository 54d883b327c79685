// The message set without a network: the table's sizes against the layouts, the game part's
// per-nation fields, and the cutting of peers' texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include <string>

#include "net/net_messages.h"

namespace {

// Checks three parts of the message set on local data alone, with no session opened. Each test
// walks a list of cases: the rule found for a message id is compared with the size of its layout,
// the per-nation field and name lookups are turned into byte offsets within one NetGamePart, and
// CopyPeerText is run on raw field bytes. The tests share no state and can run in any order. A
// change to the game part's layout has to be matched in the base offsets here, while the message
// sizes mostly follow their types by sizeof.
TEST(NetMessageTable, EveryIdHasItsLayoutsSizeAndTheIgnoredOnesAreNeverTaken) {
  struct Case {
    u32 id;
    std::size_t size;  // 0: never taken
  };
  const Case cases[] = {
      {1, sizeof(TvcSlotIdMessage)},        {2, SLOTDATA_NAMES_END},
      {3, sizeof(TvcReservedMessage)},      {4, sizeof(TvcIdMessage)},
      {5, sizeof(TvcIdMessage)},            {6, 0},
      {7, sizeof(TvcGameSettingGameMessage)}, {8, sizeof(TvcGameSettingDoneMessage)},
      {9, sizeof(TvcGameSettingNextMessage)}, {10, sizeof(TvcSlotMessage)},
      {11, sizeof(TvcIdMessage)},           {12, sizeof(TvcChatMessage)},
      {13, sizeof(TvcFileHeaderMessage)},   {14, sizeof(TvcFileDataMessage)},
      {15, 0},                              {16, sizeof(TvcReceiveOkMessage)},
      {17, sizeof(TvcSlotMessage)},         {18, sizeof(TvcGameFromServerMessage)},
      {19, sizeof(TvcGameFromClientMessage)}, {20, 0},
      {21, 0},                              {22, sizeof(TvcSlotValuesMessage)},
      {23, sizeof(TvcSlotValuesMessage)},   {24, sizeof(TvcRequestSendOrderMessage)},
      {25, sizeof(TvcSlotMessage)},         {26, 0},
      {27, sizeof(TvcVoteMessage)},         {28, sizeof(TvcVoteResultMessage)},
      {29, sizeof(TvcBusyMessage)},         {30, sizeof(TvcHostValueMessage)},
      {31, sizeof(TvcIdMessage)},           {32, sizeof(TvcVersionMessage)},
      {33, sizeof(TvcSlotValuesMessage)},   {34, sizeof(TvcSlotValuesMessage)},
      {35, sizeof(TvcTurnNoticeMessage)},   {36, sizeof(TvcTurnRequestMessage)},
      {37, 0},                              {38, sizeof(TvcActionSyncMessage)},
      {39, sizeof(TvcActionSyncMessage)},   {40, sizeof(TvcProductionMessage)},
      {41, sizeof(TvcProductionMessage)},   {42, sizeof(TvcUnitActionMessage)},
      {43, sizeof(TvcLabelMessage)},        {44, sizeof(TvcLabelMessage)},
  };
  // The ids run from 1 without gaps, so the row count must equal the last id; a new message fails
  // here until it gets a row.
  ASSERT_EQ(std::size(cases), TVCMSG_LAST);
  for (const Case& c : cases) {
    const NetMessageRule* rule = FindNetMessageRule(c.id);
    ASSERT_NE(rule, nullptr) << c.id;
    EXPECT_EQ(rule->minLength, c.size) << rule->name;
    // An ignored id still has a rule: its minimum length and its accept field are both 0, and the
    // two must agree in both directions.
    EXPECT_EQ(rule->accept != 0, c.size != 0) << rule->name;
  }
  EXPECT_EQ(FindNetMessageRule(0), nullptr);
  EXPECT_EQ(FindNetMessageRule(45), nullptr);
}

// Nations 1 to 4 keep the first block's arrays (16 bytes apart from +20); nations 5 to 9 lie in
// the spare bytes from +100, 20 bytes apart; the names of 1 to 4 at +340, of 5 to 9 at +200.
TEST(NetGameSetting, EachNationsFieldsHaveTheirOwnBytesWithinTheGamePart) {
  NetGamePart game{};
  auto offset = [&](const void* p) {
    return static_cast<std::size_t>(static_cast<const BYTE*>(p) - reinterpret_cast<const BYTE*>(&game));
  };
  const std::size_t lowBase[] = {20, 36, 52, 68, 84};
  const std::size_t highBase[] = {100, 120, 140, 160, 180};
  std::vector<std::size_t> seen;
  for (int field = NET_FIELD_CONTROLLER; field <= NET_FIELD_COUNTRY; ++field) {
    for (int nation = 1; nation <= NATION_COUNT; ++nation) {
      std::size_t at = offset(NetGameNationField(game, static_cast<NetNationField>(field), nation));
      // The field's value is the index into both base lists. Field 1 of nation 3 lies at 36 + 4 *
      // 2 = 44, that of nation 7 at 120 + 4 * 2 = 128.
      std::size_t expected = nation <= 4 ? lowBase[field] + 4 * (nation - 1) : highBase[field] + 4 * (nation - 5);
      EXPECT_EQ(at, expected) << "field " << field << " nation " << nation;
      seen.push_back(at);
    }
  }
  for (int nation = 1; nation <= NATION_COUNT; ++nation) {
    std::size_t at = offset(NetGameNationName(game, nation));
    EXPECT_EQ(at, nation <= 4 ? 340 + 16 * (nation - 1) : 200 + 16 * (nation - 5)) << nation;
    EXPECT_LE(at + 16, sizeof game);
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "no two nations share a word";
  // The highest word is the last field of nation 9 at 180 + 16 = 196, so the words end at 200,
  // just where the names of nations 5 to 9 begin.
  EXPECT_LE(seen.back() + 4, 200u);
  EXPECT_EQ(NetGameNationField(game, NET_FIELD_CONTROLLER, 0), nullptr);
  EXPECT_EQ(NetGameNationField(game, NET_FIELD_CONTROLLER, 10), nullptr);
  EXPECT_EQ(NetGameNationName(game, 10), nullptr);
}

TEST(CopyPeerText, CutsOnACharacterAndAlwaysTerminates) {
  const std::string kana = "\x82\xA0";
  struct Case {
    std::string field;  // the bytes of the field as received
    std::size_t limit;
    std::string kept;
  };
  const Case cases[] = {
      {std::string(15, 'a') + kana + "b", 16, std::string(15, 'a')},  // the 16th byte leads a character
      {std::string(14, 'a') + kana + "b", 16, std::string(14, 'a') + kana},
      {std::string(18, 'x'), 16, std::string(16, 'x')},               // no terminator in the field
      {"ab\x82", 16, "ab"},                                            // a lead byte without its trail
      {"short", 16, "short"},
  };
  for (const Case& c : cases) {
    char out[17];
    // The buffer holds the limit of 16 bytes plus a terminator. Filling it with 'z' makes a
    // missing terminator show, and the last byte must become 0 even behind a short text.
    std::memset(out, 'z', sizeof out);
    CopyPeerText(out, sizeof out, c.field.data(), c.field.size(), c.limit);
    EXPECT_EQ(std::string(out), c.kept) << c.field;
    EXPECT_EQ(out[16], 0);
  }
}

}  // namespace
