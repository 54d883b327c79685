// The dialog battle display and its test dialog: the backgrounds and formations of each side, the
// scene's states by its timers with the fire and bomb sounds, a click that ends it, and the test
// dialog that shows a scene of any two unit types without touching a party of the tables.
#include <gtest/gtest.h>

#include <cstring>

#include "fixtures/desktop.h"
#include "fixtures/recording_host.h"
#include "fixtures/temp_folder.h"
#include "model/tables.h"
#include "model/unit_types.h"
#include "realfight/classic_fight.h"
#include "realfight/data_files.h"
#include "realfight/fight_test_dialog.h"
#include "realfight/state.h"
#include "support/program_folder.h"
#include "model/file_io.h"
#include "win/automation.h"
#include "win/mmsys.h"

namespace {

constexpr u16 kFighters = 3;  // 戦闘攻撃機
constexpr u16 kTanks = 60;    // 主力戦車
constexpr u16 kAntiTank = 65; // 対戦車ミサイル車
constexpr u16 kCruiser = 120; // ミサイル巡洋艦
constexpr u16 kSubmarine = 131;

// The game's tables and the data set of the program folder, on the headless desktop.
class ClassicFight : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_EQ(AllocGameMemory(), 1);
    savedFolder_ = GetProgramFolder();
    SetProgramFolder(TVWIN_GAME_DIR);
    ASSERT_EQ(LoadWeaponParams(), 1);
    ASSERT_TRUE(ReadUnitDataFile((std::string(TVWIN_GAME_DIR) + "/rf/" + FIGHT_UNIT_DATA_FILE).c_str(),
                                 FightState().unitData));
    frame_ = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 800, 600});
    Party(0, kTanks, 2, 3);
    Party(200, kAntiTank, 5, 7);
  }
  void TearDown() override {
    std::memset(FightState().unitData, 0, sizeof FightState().unitData);
    SetProgramFolder(savedFolder_.c_str());
    FreeGameMemory();
    DesktopTest::TearDown();
  }
  static void Party(u16 index, u16 weapon, u16 x, u16 y) {
    PartyRecord& p = GetPartyTable()[index];
    std::snprintf(p.name, sizeof p.name, "第%d中隊", index + 1);
    p.weapon = weapon;
    p.strength = 10;
    p.x = x;
    p.y = y;
    p.experience = 45;
    GetMapCell(x, y)->terrain = 11;  // forest
  }
  static int Count(const RecordingHost& host, const char* what) {
    int n = 0;
    for (const HostCall& c : host.calls) n += c.what == what;
    return n;
  }

  HWND frame_ = nullptr;
  RecordingHost host_;
  std::string savedFolder_;
};

TEST_F(ClassicFight, EachSideTakesTheBackgroundOfItsDomainOrItsCell) {
  struct Case {
    u16 weapon;
    u16 x, y, terrain;
    int side;
    const char* name;
  };
  const Case cases[] = {
      {kFighters, 0, 0, 11, 0, "back420b.bmp"},  // the high sky, in the defender's picture
      {20, 0, 0, 11, 0, "back430b.bmp"},         // helicopters in the low sky
      {kSubmarine, 4, 4, 9, 0, "back440f.bmp"},   // under water
      {kSubmarine, 4, 4, 9, 1, "back440b.bmp"},
      {kCruiser, 4, 4, 9, 1, "back080b.bmp"},     // a ship on its cell's sea
      {kTanks, 3, 4, 11, 0, "back101f.bmp"},      // ground units in one of three variants of the cell
      {kTanks, 3, 5, 11, 0, "back102f.bmp"},
      {kTanks, 3, 6, 11, 1, "back100b.bmp"},
      {kTanks, 65535, 65535, 0, 1, "back000b.bmp"},  // off the map: plains
  };
  for (const Case& c : cases) {
    PartyRecord p{};
    p.weapon = c.weapon;
    p.x = c.x;
    p.y = c.y;
    if (c.x < MAP_SIZE) GetMapCell(c.x, c.y)->terrain = c.terrain;
    char name[16];
    GetBattleBackName(p, c.side, name);
    EXPECT_STREQ(name, c.name) << c.weapon;
  }
}

TEST_F(ClassicFight, AVariantPictureThatIsMissingIsDrawnAsItsVariant0) {
  TempFolder folder;
  folder.Write("back101f.bmp", "BM");
  SetProgramFolder((folder.path() + "/").c_str());
  const std::string base = GetProgramFolder();
  EXPECT_EQ(MakeBackPicturePath("back101f.bmp"), base + "back101f.bmp");
  EXPECT_EQ(MakeBackPicturePath("back102f.bmp"), base + "back100f.bmp");
  EXPECT_EQ(MakeBackPicturePath("back100b.bmp"), base + "back100b.bmp");
  // The data set holds variant 0 of every background a side can take.
  SetProgramFolder(TVWIN_GAME_DIR);
  for (int n = 0; n <= 44; ++n) {
    for (const char* letter : {"f", "b"}) {
      if ((n == 42 || n == 43) && letter[0] == 'f') continue;
      char name[16];
      std::snprintf(name, sizeof name, "back%02d0%s.bmp", n, letter);
      EXPECT_TRUE(FileExists(MakeBackPicturePath(name).c_str())) << name;
    }
  }
}

TEST_F(ClassicFight, TheDefendersFormationStandsHigherUnlessItIsAtSea) {
  POINT attacker[10], defender[10], ships[10], shipsDefending[10];
  GetBattleFormation(kTanks, 0, attacker);
  GetBattleFormation(kTanks, 1, defender);
  GetBattleFormation(kCruiser, 0, ships);
  GetBattleFormation(kCruiser, 1, shipsDefending);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(defender[i].x, attacker[i].x);
    EXPECT_EQ(defender[i].y, attacker[i].y - 12);
    EXPECT_EQ(shipsDefending[i].y, ships[i].y);
    // Every machine (64 x 32) inside the 320 x 176 picture.
    EXPECT_TRUE(attacker[i].x >= 0 && attacker[i].x + 64 <= 320 && defender[i].y >= 0 && attacker[i].y + 32 <= 176) << i;
  }
  u8 flags[10] = {};
  MarkLostMachines(7, 4, flags);
  EXPECT_EQ(std::vector<u8>(flags, flags + 7), (std::vector<u8>{0, 0, 0, 0, 1, 1, 1}));
}

TEST_F(ClassicFight, TheSceneFiresThenExplodesAndMarksItsLossesAndEndsByItself) {
  HWND dialog = nullptr;
  RECT client{};
  platform::AnswerNextDialog([&](HWND d) {
    dialog = d;
    GetClientRect(d, &client);
  });
  const DWORD start = timeGetTime();
  EXPECT_EQ(OpenRealFight(frame_, 0, {0, 10, 6}, 200, {0, 10, 7}), 0);
  const DWORD took = timeGetTime() - start;
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(client.right, 520);
  EXPECT_EQ(client.bottom, 378);
  // 500 ms, 2000 firing, the explosions (240 ms) and seven marks 100 ms apart, and the last 2000.
  EXPECT_GE(took, 5300u);
  EXPECT_LT(took, 5500u);
  EXPECT_EQ(Count(host_, "PlayFireSound"), 1);
  EXPECT_EQ(host_.Lines("PlayFireSound"), std::vector<std::string>{"PlayFireSound(4)"});  // the tank gun's
  EXPECT_EQ(Count(host_, "PlayBombSound"), 1);
  // The parties of the tables are as they were.
  EXPECT_EQ(GetPartyTable()[0].strength, 10);
  EXPECT_EQ(GetPartyTable()[200].weapon, kAntiTank);
}

TEST_F(ClassicFight, AClickEndsTheSceneAndAPartyWithoutAUnitTypeShowsNone) {
  bool clicked = false;
  platform::AnswerNextDialog([&](HWND d) {
    platform::RunFor(600);  // the first pause is over: the sides fire
    platform::Click(d, 260, 190);
    clicked = true;
  });
  const DWORD start = timeGetTime();
  EXPECT_EQ(OpenRealFight(frame_, 0, {0, 10, 6}, 200, {0, 10, 7}), 0);
  EXPECT_TRUE(clicked);
  EXPECT_LT(timeGetTime() - start, 1000u);
  EXPECT_EQ(Count(host_, "PlayBombSound"), 0);

  GetPartyTable()[0].weapon = NO_INDEX;
  bool shown = false;
  platform::AnswerNextDialog([&](HWND) { shown = true; });
  EXPECT_EQ(OpenRealFight(frame_, 0, {0, 10, 6}, 200, {0, 10, 7}), 0);
  platform::AnswerNextDialog(nullptr);
  EXPECT_FALSE(shown);
}

TEST_F(ClassicFight, TheTestDialogShowsAnyTwoUnitTypesAndLeavesEveryPartyAsItWas) {
  std::vector<PartyRecord> before(GetPartyTable(), GetPartyTable() + PARTY_COUNT);
  std::string pictures[2];
  bool sceneShown = false;
  platform::AnswerNextDialog([&](HWND test) {
    EXPECT_EQ(platform::ReadWindowText(test), "ﾘｱﾙﾌｧｲﾄテスト");
    EXPECT_EQ(GetDlgItemInt(test, IDC_FIGHT_TEST_BEFORE, nullptr, FALSE), 10u);
    SetDlgItemInt(test, IDC_FIGHT_TEST_TYPE, kFighters, FALSE);
    SetDlgItemInt(test, IDC_FIGHT_TEST_ARM, 1, FALSE);
    SetDlgItemInt(test, IDC_FIGHT_TEST_AFTER, 8, FALSE);
    SetDlgItemInt(test, IDC_FIGHT_TEST_TYPE + IDC_FIGHT_TEST_DEFENDER, kCruiser, FALSE);
    SetDlgItemInt(test, IDC_FIGHT_TEST_AFTER + IDC_FIGHT_TEST_DEFENDER, 4, FALSE);
    platform::AnswerNextDialog([&](HWND scene) {
      sceneShown = true;
      platform::Click(scene, 10, 10);
    });
    SendMessage(test, WM_COMMAND, IDC_FIGHT_TEST_RUN, 0);
    pictures[0] = platform::ReadWindowText(GetDlgItem(test, IDC_FIGHT_TEST_PICTURE));
    pictures[1] = platform::ReadWindowText(GetDlgItem(test, IDC_FIGHT_TEST_PICTURE + 1));
    SendMessage(test, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(OpenRealFightTest(frame_), IDCANCEL);
  EXPECT_TRUE(sceneShown);
  EXPECT_EQ(pictures[0], std::to_string(GetWeaponTable()[kFighters].picture));
  EXPECT_EQ(pictures[1], std::to_string(GetWeaponTable()[kCruiser].picture));
  for (int i = 0; i < PARTY_COUNT; ++i) {
    ASSERT_EQ(std::memcmp(&before[i], &GetPartyTable()[i], sizeof(PartyRecord)), 0) << "party " << i;
  }
}

}  // namespace
