/*
 * Drives the label functions against the global site, party, weapon and label tables and reads the
 * entries back. A test writes source records first, then calls a setter or a clearing function,
 * and checks what was copied into the entry. The tables are shared, so the fixture clears the
 * labels before each test, and within a test later checks build on what earlier calls left behind.
 */
#include "model/labels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixtures/game_tables.h"
#include "model/net_mode.h"
#include "model/tables.h"
#include "model/unit_types.h"

namespace {

class Labels : public GameTablesTest {
 protected:
  void SetUp() override {
    GameTablesTest::SetUp();
    UseFixedTerrainTable();
    ClearAllLabels();
  }
};

TEST_F(Labels, ClearedEntriesAreFree) {
  const LabelRecord& l = GetLabelTable()[59];
  // Unary plus yields a promoted temporary, so the gtest macros bind no reference to the field
  // itself and byte-sized fields print as numbers.
  EXPECT_EQ(+l.subject, 255);
  // A free entry is not 255 throughout: owner 10 means nobody, and siteLabel is 0.
  EXPECT_EQ(+l.owner, 10);
  EXPECT_EQ(+l.x, 255);
  EXPECT_EQ(+l.category, 255);
  EXPECT_EQ(+l.siteLabel, 0);
}

TEST_F(Labels, SiteAndPlaceLabels) {
  SiteRecord& s = GetSiteTable()[7];
  s.type = SITETYPE_PORT;
  s.owner = 2;
  s.x = 12;
  s.y = 40;
  s.income = 150;
  s.params[5] = 4;
  // With a site given, kind and position come from the site record, so the 0 and the two NO_INDEX
  // arguments must not show up in the entry.
  SetSiteLabel(20, 7, "港", 0, NO_INDEX, NO_INDEX);
  const LabelRecord& site = GetLabelTable()[20];
  EXPECT_STREQ(site.name, "港湾");
  EXPECT_EQ(+site.subject, 7);
  EXPECT_EQ(+site.kind, SITETYPE_PORT);
  EXPECT_EQ(+site.x, 12);
  EXPECT_EQ(+site.y, 40);
  EXPECT_EQ(+site.owner, 2);
  EXPECT_EQ(+site.income, 150);
  EXPECT_EQ(+site.params[5], 4);
  EXPECT_EQ(+site.siteLabel, 1);
  EXPECT_STREQ(site.comment, "港");

  // Without a site, the kind and position arguments are used, and the name follows from kind 13.
  SetSiteLabel(21, NO_INDEX, "", 13, 3, 4);
  const LabelRecord& place = GetLabelTable()[21];
  EXPECT_STREQ(place.name, "山");
  EXPECT_EQ(+place.subject, LABEL_SUBJECT_PLACE);
  EXPECT_EQ(+place.kind, 13);
  EXPECT_EQ(+place.owner, 0);
  EXPECT_EQ(+place.x, 3);

  SetSiteLabel(21, NO_INDEX, "", 13, NO_INDEX, NO_INDEX);
  EXPECT_EQ(+GetLabelTable()[21].subject, LABEL_SUBJECT_FREE);
  EXPECT_EQ(host.Lines(), std::vector<std::string>(3, "RefreshAllToolWindows()"));
}

TEST_F(Labels, APartyLabelFollowsItsPartyAndCutsItsComment) {
  GetWeaponTable()[60].category = 17;
  std::strcpy(GetWeaponTable()[60].name, "主力戦車");
  PartyRecord& p = GetPartyTable()[205];
  std::memset(p.name, 'N', sizeof p.name);  // a full name has no terminator
  p.weapon = 60;
  p.experience = 40;
  // 31 single bytes and a double-byte character: the character would end past 32 bytes.
  SetPartyLabel(3, 205, (std::string(31, 'c') + "戦").c_str());
  const LabelRecord& l = GetLabelTable()[3];
  EXPECT_EQ(std::string(l.name), std::string(16, 'N'));
  EXPECT_STREQ(l.name2, "主力戦車");
  EXPECT_EQ(+l.x, 255);
  EXPECT_EQ(+l.y, 255);
  // A party label stores the party's index plus one: 205 becomes 206. A site label stores the site
  // index unchanged.
  EXPECT_EQ(+l.subject, 206);
  // The test sets no owner, so it has to follow from the slot number; slot 205 belongs to nation
  // 2.
  EXPECT_EQ(+l.owner, 2);
  EXPECT_EQ(+l.value, 40);
  EXPECT_EQ(+l.category, 17);
  EXPECT_EQ(+l.siteLabel, 0);
  EXPECT_EQ(std::string(l.comment), std::string(31, 'c'));

  SetPartyLabel(3, NO_INDEX, "");
  EXPECT_EQ(+GetLabelTable()[3].subject, LABEL_SUBJECT_FREE);
}

TEST_F(Labels, ANationLosesItsSiteLabelsOnly) {
  SiteRecord* s = GetSiteTable();
  s[0].type = SITETYPE_CAPITAL;
  s[0].owner = 2;
  s[0].labelFlag = 1;
  s[1].type = SITETYPE_CAPITAL;
  s[1].owner = 7;
  s[1].labelFlag = 1;
  // The same value everywhere makes a wrongly freed entry stand out in the loop below.
  for (unsigned e = 0; e < LABEL_COUNT; ++e) GetLabelTable()[e].subject = 1;
  ClearNationLabels(2);
  EXPECT_EQ(+s[0].labelFlag, 0);
  for (unsigned e = 0; e < LABEL_COUNT; ++e) {
    EXPECT_EQ(+GetLabelTable()[e].subject, e >= 20 && e < 24 ? 255 : 1) << e;
  }
  ClearNationLabels(7);  // no group of its own: only the site flag
  EXPECT_EQ(+s[1].labelFlag, 0);
  s[1].labelFlag = 1;
  ClearSiteLabelFlags();
  EXPECT_EQ(+s[1].labelFlag, 0);
}

TEST_F(Labels, VictoryLabelEntriesOfTheCurrentNation) {
  GetGameState()->nation = 2;
  LabelRecord* l = GetLabelTable();
  // The current nation's entries start at 12 for nation 2, four for each kind, so this is entry
  // 17.
  l[12 + 4 + 1].subject = 3;  // kind 1, index 1
  EXPECT_EQ(GetVictoryLabelEntry(9, 1, 1, 0), 1) << "the current nation's entry, whatever nation is asked";
  EXPECT_EQ(GetVictoryLabelEntry(2, 1, 0, 0), 0);
  EXPECT_EQ(GetVictoryLabelEntry(2, 3, 0, 0), 0);

  SetOfflineGame(0);
  EXPECT_EQ(GetVictoryLabelEntry(2, 1, 1, 0), 0) << "a network game looks at kind 2, index 0 only";
  // Entry 20 is still free, so in a network game the flag decides and not the subject.
  l[12 + 8].flag = 1;
  EXPECT_EQ(GetVictoryLabelEntry(2, 2, 0, 0), 0);
  EXPECT_EQ(GetVictoryLabelEntry(2, 2, 0, 1), 1);

  GetGameState()->nation = 8;
  EXPECT_EQ(GetVictoryLabelEntry(8, 2, 0, 1), 0) << "nations 6..9 have no entries";
}

}  // namespace
