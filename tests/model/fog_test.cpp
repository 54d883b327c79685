/*
 * Checks how fog of war is kept as bits in the map cells. A cell has one word per layer, whose low
 * nine bits stand for the nations that see it; marking sets a nation's alliance mask over a disc
 * of hexes, and recomputation clears those bits and marks again from parties and sites. The
 * queries then read the words. Marking does nothing while the fog flag is off, so the fixture sets
 * it first.
 */
#include <gtest/gtest.h>

#include "fixtures/game_tables.h"
#include "fixtures/world.h"
#include "model/fog.h"
#include "model/hex.h"
#include "model/tables.h"

namespace {

constexpr u16 SCOUT = 1;

// Nation 1 has bit 0x1 and nation 2 bit 0x2, so a word shows who marked it. Party slots come 200
// to a nation: slot 0 belongs to nation 1, 200 to nation 2, 400 to nation 3 and 1799 to nation 9.
class Fog : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    ClearWorld();
    GetGameState()->fog = 1;
    SetNation(1, NATION_CTRL_HUMAN, 0x1);
    SetNation(2, NATION_CTRL_COMPUTER, 0x2);
    WeaponRecord& w = DefineType(SCOUT, DOMAIN_GROUND, MOVETYPE_TRACKED);
    w.sight[DOMAIN_GROUND] = 2;
  }

  static u16 Word(int x, int y, int layer) { return GetMapCell(x, y)->detect[layer]; }
  // The cells whose layer word has any of the bits.
  static int CountMarked(int layer, u16 bits) {
    int n = 0;
    for (int i = 0; i < MAP_CELLS; ++i) n += (GetMapCells()[i].detect[layer] & bits) != 0;
    return n;
  }
};

TEST_F(Fog, WithFogOffEveryNationSeesEverything) {
  GetGameState()->fog = 0;
  // 0xA400 lies above the nine nation bits, so setting those with 0x1FF must give 0xA5FF.
  GetMapCell(3, 3)->detect[4] = 0xA400;
  RecalcVisibility();
  for (int i = 0; i < MAP_CELLS; ++i) {
    for (int k = 0; k < LAYER_COUNT; ++k) ASSERT_EQ(GetMapCells()[i].detect[k] & 0x1FF, 0x1FF);
  }
  EXPECT_EQ(Word(3, 3, 4), 0xA5FF) << "the upper bits are kept";
  GetMapCell(5, 5)->detect[0] = 0;
  const u16 ranges[LAYER_COUNT] = {3, 3, 3, 3, 3, 3};
  MarkVisibility(5, 5, ranges, 0x1);
  EXPECT_EQ(Word(5, 5, 0), 0) << "marking does nothing with fog off";
  EXPECT_EQ(IsCellVisibleToNation(5, 5, 1, 0), 1);
  EXPECT_EQ(IsCellVisibleToNation(5, 5, 10, ANY_LAYER), 1);
}

TEST_F(Fog, MarkingCoversTheHexDiscOnEachLayer) {
  // The centres lie on even and odd rows, whose neighbours differ in this hex grid, and on edges
  // and corners, where the disc has to be cut at the map's border.
  const int centres[][2] = {{10, 10}, {11, 11}, {0, 0}, {63, 62}, {0, 33}, {62, 0}};
  for (auto [cx, cy] : centres) {
    for (u16 r = 0; r <= 7; ++r) {
      ClearWorld();
      GetGameState()->fog = 1;
      const u16 ranges[LAYER_COUNT] = {r, static_cast<u16>(r + 1), 0, 0, 0, 0};
      // 0x8000 is no nation's bit; the words must come out as plain 0x3, so marking drops it from
      // the mask.
      MarkVisibility(cx, cy, ranges, 0x3 | 0x8000);
      for (int i = 0; i < MAP_CELLS; ++i) {
        int x = i % MAP_SIZE, y = i / MAP_SIZE;
        u16 d = GetHexDistance(cx, cy, x, y);
        ASSERT_EQ(Word(x, y, 0), d <= r ? 0x3 : 0) << cx << "," << cy << " r " << r << " at " << x << "," << y;
        ASSERT_EQ(Word(x, y, 1), d <= r + 1 ? 0x3 : 0) << cx << "," << cy << " r " << r + 1;
        ASSERT_EQ(Word(x, y, 2), d == 0 ? 0x3 : 0) << "range 0 marks the cell itself";
      }
    }
  }
}

TEST_F(Fog, RecomputationFromSitesAndPartiesOfNationsInPlay) {
  GetMapCell(30, 30)->detect[DOMAIN_GROUND] = 0xFFFF;
  PlaceParty(0, SCOUT, 10, 10);
  PlaceParty(1, SCOUT, 20, 10).status = PARTYST_ABOARD;
  PlaceParty(2, SCOUT, 30, 10).status = PARTYST_STOWED;
  PlaceParty(3, SCOUT, 40, 10).status = PARTYST_HANGAR;
  PlaceSite(0, SITETYPE_SMALL_CITY, 1, 10, 40);                  // sight 3
  PlaceSite(1, SITETYPE_SMALL_CITY, 1, 20, 40).durability = 0;  // destroyed
  PlaceSite(2, SITETYPE_SMALL_CITY, 3, 30, 40);                  // nation 3 is out of play
  // Both site 2 and party 400, which falls in this nation's slots, must be passed over.
  SetNation(3, NATION_CTRL_NOT_AT_WAR, 0x4);
  PlaceParty(400, SCOUT, 40, 40);
  RecalcVisibility();

  EXPECT_EQ(Word(30, 30, DOMAIN_GROUND), 0xFE00) << "cleared to the upper bits";
  EXPECT_EQ(Word(12, 10, DOMAIN_GROUND), 0x1);
  EXPECT_EQ(Word(13, 10, DOMAIN_GROUND), 0) << "beyond the party's sight";
  EXPECT_EQ(Word(12, 10, DOMAIN_SEA), 0) << "no sight on that layer";
  EXPECT_EQ(Word(20, 10, DOMAIN_GROUND), 0) << "aboard";
  EXPECT_EQ(Word(30, 10, DOMAIN_GROUND), 0) << "stowed";
  EXPECT_EQ(Word(40, 10, DOMAIN_GROUND), 0) << "in a hangar";
  EXPECT_EQ(Word(13, 40, DOMAIN_SEA), 0x1) << "a site sees on every layer";
  EXPECT_EQ(Word(20, 40, DOMAIN_SEA), 0) << "destroyed";
  EXPECT_EQ(Word(30, 40, DOMAIN_SEA), 0) << "out of play";
  EXPECT_EQ(Word(40, 40, DOMAIN_GROUND), 0);
  EXPECT_EQ(CountMarked(DOMAIN_GROUND, 0x1FE), 0);
}

TEST_F(Fog, AlliesShareSightThroughTheAllianceMask) {
  SetNation(2, NATION_CTRL_COMPUTER, 0x3);
  PlaceParty(200, SCOUT, 10, 10);
  // The mask written is that of the nation that sees: nation 2's scout leaves 0x3, which gives
  // nation 1 the sight too.
  RecalcVisibility();
  EXPECT_EQ(Word(11, 10, DOMAIN_GROUND), 0x3);
  EXPECT_EQ(IsCellVisibleToNation(11, 10, 2, DOMAIN_GROUND), 1);
  EXPECT_EQ(IsCellVisibleToNation(11, 10, 1, DOMAIN_GROUND), 1);
  EXPECT_EQ(IsCellVisibleToNation(11, 10, 1, DOMAIN_SEA), 0);
  EXPECT_EQ(IsCellVisibleToNation(11, 10, 1, ANY_LAYER), 1);
  EXPECT_EQ(IsCellVisibleToNation(30, 30, 1, ANY_LAYER), 0);
  EXPECT_EQ(IsCellVisibleToNation(11, 10, 10, ANY_LAYER), 0) << "no nation";
  EXPECT_EQ(IsCellVisibleToNationPacked(11 + 65536 * 10, 1), 1) << "x + 65536 y, any layer";
  EXPECT_EQ(IsCellVisibleToNationPacked(30 + 65536 * 10, 1), 0) << "x is the low half";
  EXPECT_EQ(IsCellVisibleToNationPacked(11 + 65536 * 64, 1), 0) << "off the map";

  // Nation 1 forgets at its recomputation what its ally no longer shows it; other bits stay.
  GetMapCell(11, 10)->detect[DOMAIN_GROUND] |= 0x4;
  // The word is now 0x7. With nation 2's mask back at 0x2 and no party of nation 1 placed, the
  // recomputation for nation 1 takes out 0x1 and leaves 0x6.
  SetNation(2, NATION_CTRL_COMPUTER, 0x2);
  GetGameState()->nation = 1;
  RecalcVisibilityForCurrentNation();
  EXPECT_EQ(Word(11, 10, DOMAIN_GROUND), 0x2 | 0x4);
}

TEST_F(Fog, PartyDetectionIsTheNationsOwnBitOnThePartysLayer) {
  SetNation(1, NATION_CTRL_HUMAN, 0x3);
  PlaceParty(200, SCOUT, 10, 10);
  GetMapCell(10, 10)->detect[DOMAIN_GROUND] = 0x2;
  EXPECT_EQ(IsPartyDetectedBy(2, 200), 1);
  EXPECT_EQ(IsPartyDetectedBy(1, 200), 0) << "an ally's bit is not the nation's own";
  GetMapCell(10, 10)->detect[DOMAIN_SEA] = 0x1;
  EXPECT_EQ(IsPartyDetectedBy(1, 200), 0) << "another layer";
  GetPartyTable()[200].status = PARTYST_ABOARD;
  EXPECT_EQ(IsPartyDetectedBy(2, 200), 0) << "off the map";
  EXPECT_EQ(IsPartyDetectedBy(2, NO_INDEX), 0);
  EXPECT_EQ(IsPartyDetectedBy(10, 200), 0);
}

TEST_F(Fog, ThePartySlotCountFromTheFileIsKeptToTheTable) {
  SetNation(9, NATION_CTRL_COMPUTER, 0x100);
  // Nation 9's slots start at 1600, so 60000 would run far past slot 1799, the table's last; the
  // count is cut to what the table holds. With 10 the scan ends at slot 1609.
  GetNationTable()[8].partySlots = 60000;
  PlaceParty(1799, SCOUT, 5, 5);
  RecalcVisibility();
  EXPECT_EQ(Word(5, 5, DOMAIN_GROUND), 0x100);
  GetNationTable()[8].partySlots = 10;
  RecalcVisibility();
  EXPECT_EQ(Word(5, 5, DOMAIN_GROUND), 0) << "slots beyond the count are not looked at";
}

TEST_F(Fog, AWalkedPathRevealsFromEveryCellReached) {
  WeaponRecord& w = GetWeaponTable()[SCOUT];
  w.sight[DOMAIN_GROUND] = 0;
  w.sight[DOMAIN_SEA] = 1;
  // From (10, 10): E, SE, E, ending on (13, 11).
  const MoveStep steps[] = {{1, 0}, {0, 1}, {1, 0}, {0, 0}};
  // The steps lead to (11, 10), (11, 11) and (12, 11), and the end passed separately adds (13,
  // 11), which makes four ground marks. Ground sight 0 marks just the cell itself, while sea sight
  // 1 takes in its neighbours.
  RevealAlongPath(SCOUT, 0, 10, 10, steps, 3, 13, 11);
  EXPECT_EQ(Word(10, 10, DOMAIN_GROUND), 0) << "the start is not marked";
  EXPECT_EQ(Word(11, 10, DOMAIN_GROUND), 0x1);
  EXPECT_EQ(Word(11, 11, DOMAIN_GROUND), 0x1);
  EXPECT_EQ(Word(12, 11, DOMAIN_GROUND), 0x1);
  EXPECT_EQ(Word(13, 11, DOMAIN_GROUND), 0x1);
  EXPECT_EQ(CountMarked(DOMAIN_GROUND, 0x1FF), 4);
  EXPECT_EQ(Word(14, 11, DOMAIN_SEA), 0x1) << "within 1 of the end";
  EXPECT_EQ(Word(15, 11, DOMAIN_SEA), 0);
  EXPECT_EQ(Word(10, 10, DOMAIN_SEA), 0x1) << "within 1 of the first cell reached";
  EXPECT_EQ(Word(9, 10, DOMAIN_SEA), 0);
}

TEST_F(Fog, ATypeThatCannotMoveInItsModeSeesWithItsLaterFormWhereItStands) {
  WeaponRecord& early = GetWeaponTable()[SCOUT];
  early.transform = 5;
  early.modes[1].movement = 0;
  early.modes[0].movement = 3;
  early.sight[DOMAIN_GROUND] = 0;
  DefineType(5, DOMAIN_GROUND, MOVETYPE_TRACKED).sight[DOMAIN_GROUND] = 3;
  const MoveStep none[] = {{0, 0}};
  // Mode 1 has movement 0, so the sight of type 5 is used, 3 cells, which reaches (13, 10). There
  // are no steps, so the marking is from the end position alone.
  RevealAlongPath(SCOUT, 1, 10, 10, none, 0, 10, 10);
  EXPECT_EQ(Word(13, 10, DOMAIN_GROUND), 0x1);
  ClearWorld();
  GetGameState()->fog = 1;
  SetNation(1, NATION_CTRL_HUMAN, 0x1);
  RevealAlongPath(SCOUT, 0, 10, 10, none, 0, 10, 10);
  EXPECT_EQ(Word(11, 10, DOMAIN_GROUND), 0) << "a mode that moves sees with its own type";
}

}  // namespace
