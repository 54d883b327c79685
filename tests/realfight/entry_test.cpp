// The entry: the request from the attack's record, the skip rule, and the modal wait while a scene
// plays, through ShowRealFight as the shell's host calls it.
#include <gtest/gtest.h>

#include <cstring>

#include "fight_fixture.h"
#include "model/messages.h"
#include "model/random100.h"
#include "model/tables.h"
#include "realfight/data_files.h"
#include "realfight/realfight.h"
#include "realfight/scene.h"
#include "realfight/state.h"
#include "support/random.h"
#include "win/mmsys.h"

namespace {

constexpr u16 kTanks = 2;      // unit type 2: record REC_TANKS
constexpr u16 kJets = 1;       // unit type 1: record REC_JETS
constexpr u16 kAttacker = 0;   // of nation 1
constexpr u16 kDefender = 200; // of nation 2

// Pads the fixed field with zeros and cuts the text at size bytes, so a text that fills the field
// is stored without a terminator.
void SetName(char* field, std::size_t size, const char* text) {
  std::memset(field, 0, size);
  std::memcpy(field, text, std::min(size, std::strlen(text)));
}

// Two tank parties of ten face each other and both fire slot 0; each test changes battle_, the
// parties or the host from there. SetUp fills the tables anew for every test, so those changes do
// not carry over.
class FightEntry : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    WeaponRecord& tanks = GetWeaponTable()[kTanks];
    SetName(tanks.name, sizeof tanks.name, "主力戦車");
    tanks.domain = DOMAIN_GROUND;
    tanks.category = 17;
    SetName(tanks.slots[0].name, sizeof tanks.slots[0].name, "戦車砲");
    // The two slots reach different targets: slot 0 has an attack value against ground, slot 1
    // against high air. The skip rule's cases turn on which of them the tanks fire back with.
    tanks.slots[0].kind = 1;
    tanks.slots[0].attack[DOMAIN_GROUND] = 30;
    SetName(tanks.slots[1].name, sizeof tanks.slots[1].name, "対空機関砲");
    tanks.slots[1].kind = 1;
    tanks.slots[1].attack[DOMAIN_HIGH_AIR] = 12;
    WeaponRecord& jets = GetWeaponTable()[kJets];
    SetName(jets.name, sizeof jets.name, "要撃戦闘機");
    jets.domain = DOMAIN_HIGH_AIR;
    SetName(jets.slots[0].name, sizeof jets.slots[0].name, "空対空ミサイル");
    jets.slots[0].kind = 5;
    jets.slots[0].attack[DOMAIN_HIGH_AIR] = 32;
    MakeParty(kAttacker, kTanks, "第1戦車中隊", 10);
    MakeParty(kDefender, kTanks, "第2戦車中隊", 10);
    battle_ = BattleForecastRecord{};
    battle_.attacker = kAttacker;
    // Terrains count from 1 here and from 0 in the request, so 1 and 12 are expected there as 0
    // and 11.
    battle_.attackerTerrain = 1;
    battle_.defender = kDefender;
    battle_.targetTerrain = 12;
    battle_.attackerResult.slot = 0;
    battle_.attackerResult.valid = 1;
    // A result holds what its side inflicts, not what it suffers: these 3 come off the defender,
    // and the defender's 1 comes off the attacker.
    battle_.attackerResult.rolledLosses = 3;
    battle_.defenderResult.slot = 0;
    battle_.defenderResult.valid = 1;
    battle_.defenderResult.rolledLosses = 1;
  }
  static void MakeParty(u16 index, u16 weapon, const char* name, u16 strength) {
    PartyRecord& p = GetPartyTable()[index];
    SetName(p.name, sizeof p.name, name);
    p.weapon = weapon;
    p.strength = strength;
  }
  // Runs a timer on the frame that calls what at the clock's time ms into the scene.
  void At(DWORD ms, std::function<void()> what) {
    // One action is kept at a time. A second call replaces it, and since the window and the timer
    // id are the same, the earlier timer with it.
    at_ = std::move(what);
    // The timer procedure is a plain function pointer and cannot capture, so it finds the test
    // through current_.
    SetTimer(frame_, 77, ms, [](HWND w, UINT, UINT_PTR id, DWORD) {
      // The timer would repeat, so it is killed before the action runs; an action that pumps
      // messages itself then cannot be entered again.
      KillTimer(w, id);
      if (Current()->at_) Current()->at_();
    });
    // Setting this after SetTimer is early enough, because the procedure runs only once messages
    // are dispatched.
    current_ = this;
  }
  static FightEntry* Current() { return current_; }
  int Refreshes() const { return static_cast<int>(host_.Lines("RefreshAllToolWindows").size()); }

  BattleForecastRecord battle_{};
  std::function<void()> at_;
  static inline FightEntry* current_ = nullptr;
};

TEST_F(FightEntry, TheRequestTakesBothPartiesNamesStrengthsArmsAndTerrains) {
  RealFightRequest r;
  RealFightTexts texts;
  ASSERT_TRUE(FillRealFightRequest(battle_, r, texts));
  const RealFightRequestSide& a = r.sides[0];
  const RealFightRequestSide& d = r.sides[1];
  EXPECT_EQ(a.nationIndex, 0);
  EXPECT_EQ(d.nationIndex, 1);
  // Unit type 2 is record 1: records count from 0, types from 1.
  EXPECT_EQ(a.unitDataIndex, kTanks - 1);
  EXPECT_EQ(a.category, 17);
  EXPECT_STREQ(a.weaponName, "主力戦車");
  EXPECT_STREQ(d.partyName, "第2戦車中隊");
  EXPECT_STREQ(a.categoryName, "戦車");
  EXPECT_EQ(a.armSlot, 0);
  EXPECT_STREQ(a.armName, "戦車砲");
  EXPECT_EQ(a.terrain, 0);
  EXPECT_EQ(d.terrain, 11);
  // Each side loses what the other's result rolled.
  EXPECT_EQ(a.strengthBefore, 10);
  // 10 less the defender's 1 leaves 9, and 10 less the attacker's 3 leaves 7.
  EXPECT_EQ(a.strengthAfter, 9);
  EXPECT_EQ(d.strengthAfter, 7);

  // A name that fills its field is taken whole; one whose last byte would split a character
  // stops before it.
  PartyRecord& p = GetPartyTable()[kAttacker];
  // With every byte filled the field has no terminator, so the request's text must bring its own
  // for strlen to stop at 32.
  std::memset(p.name, 'A', sizeof p.name);
  WeaponRecord& w = GetWeaponTable()[kTanks];
  std::memset(w.name, 'B', sizeof w.name);
  SetName(w.slots[0].name, sizeof w.slots[0].name, "1234567対戦車砲");  // 7 + 8 bytes, then one more
  // Only the first byte of the pair is copied. The arm's name must therefore come out as the 15
  // bytes before it, not with half a character at its end.
  std::memcpy(w.slots[0].name + 15, "\x91\xce", 1);                     // a lead byte at 16
  ASSERT_TRUE(FillRealFightRequest(battle_, r, texts));
  EXPECT_EQ(std::strlen(r.sides[0].partyName), 32u);
  EXPECT_EQ(std::strlen(r.sides[0].weaponName), 32u);
  EXPECT_EQ(std::string(r.sides[0].armName), "1234567対戦車砲");

  // An arm not fired, or a side not evaluated, is no arm.
  battle_.attackerResult.slot = 255;
  // The slot is still 0 here, so the -1 expected for the defender comes from valid alone.
  battle_.defenderResult.valid = 0;
  battle_.targetTerrain = NO_INDEX;
  ASSERT_TRUE(FillRealFightRequest(battle_, r, texts));
  EXPECT_EQ(r.sides[0].armSlot, -1);
  EXPECT_EQ(r.sides[0].armName, nullptr);
  EXPECT_EQ(r.sides[1].armSlot, -1);
  EXPECT_EQ(r.sides[1].terrain, -1);

  // Unit types without a record of the unit data.
  GetPartyTable()[kDefender].weapon = 0;
  ASSERT_TRUE(FillRealFightRequest(battle_, r, texts));
  // Type 0 less 1 gives -1, and the fill still succeeds: a party without a unit record is a party
  // all the same.
  EXPECT_EQ(r.sides[1].unitDataIndex, -1);
  battle_.defender = NO_INDEX;
  // A missing party does fail the fill, whether the index itself is NO_INDEX or, as below, the
  // slot it names has NO_INDEX as its weapon.
  EXPECT_FALSE(FillRealFightRequest(battle_, r, texts));
  battle_.defender = 5;  // a free slot
  GetPartyTable()[5].weapon = NO_INDEX;
  EXPECT_FALSE(FillRealFightRequest(battle_, r, texts));
}

TEST_F(FightEntry, ASceneIsShownOnlyWhenASideFiredWhatCanHitTheOther) {
  // The defender is always the tanks, and the attacker's result stays valid. With jets attacking,
  // their slot 0 is made for high air and misses ground, so the answer decides: slot 0 cannot
  // reach the jets, slot 1 can, and an answer not evaluated counts as none.
  struct Case {
    const char* what;
    u16 attackerWeapon;
    u8 attackerSlot, defenderSlot, defenderValid;
    bool shown;
  };
  const Case cases[] = {
      {"tanks fire on tanks", kTanks, 0, 0, 1, true},
      {"air-to-air missiles at tanks, no answer", kJets, 0, 255, 1, false},
      {"air-to-air missiles at tanks, the answer not evaluated", kJets, 0, 0, 0, false},
      {"air-to-air missiles at tanks, their cannon cannot reach", kJets, 0, 0, 1, false},
      {"air-to-air missiles at tanks, their anti-air guns answer", kJets, 0, 1, 1, true},
      {"nobody fired", kTanks, 255, 255, 1, false},
  };
  for (const Case& c : cases) {
    GetPartyTable()[kAttacker].weapon = c.attackerWeapon;
    battle_.attackerResult.slot = c.attackerSlot;
    battle_.defenderResult.slot = c.defenderSlot;
    battle_.defenderResult.valid = c.defenderValid;
    RealFightRequest r;
    RealFightTexts texts;
    // The fill succeeds in every case, so a skipped scene is the decision of the rule below and
    // not a failed request.
    ASSERT_TRUE(FillRealFightRequest(battle_, r, texts));
    EXPECT_EQ(IsRealFightWorthShowing(r, battle_), c.shown) << c.what;
  }
}

TEST_F(FightEntry, ShowRealFightWaitsForTheWholeSceneWithTheFrameDisabled) {
  ASSERT_TRUE(Init());
  bool disabled = false, shown = false;
  // This runs from inside ShowRealFight's wait, the only time the frame can be seen disabled. The
  // locals captured by reference outlive the call.
  At(1000, [&] {
    disabled = !IsWindowEnabled(frame_);
    shown = IsWindowVisible(FightState().windows[0]) && IsWindowVisible(FightState().windows[1]);
  });
  const DWORD start = timeGetTime();
  EXPECT_EQ(ShowRealFight(frame_, &battle_), 1);
  const DWORD took = timeGetTime() - start;
  EXPECT_TRUE(disabled);
  EXPECT_TRUE(shown);
  // The clock is virtual, so the bounds can be tight: 5000 ms of scene and at most 100 ms for its
  // end to be noticed.
  EXPECT_GE(took, 5000u);
  EXPECT_LE(took, 5100u);
  EXPECT_TRUE(IsWindowEnabled(frame_));
  EXPECT_FALSE(IsWindowVisible(FightState().windows[0]));
  EXPECT_FALSE(IsWindowVisible(FightState().windows[1]));
  EXPECT_EQ(platform::FindWindowByClass("RealFightDialogBox"), nullptr);
  EXPECT_EQ(Refreshes(), 1);
  platform::RunFor(100);  // what the end posted finds nothing left to do
  EXPECT_EQ(CurrentFrame(), -1);
}

TEST_F(FightEntry, AClickOnASceneWindowEndsTheWaitAtOnce) {
  ASSERT_TRUE(Init());
  At(1000, [&] { platform::Click(FightState().windows[1], 30, 30); });
  const DWORD start = timeGetTime();
  ShowRealFight(frame_, &battle_);
  // The click comes at 1000 ms, which leaves under 100 ms for the end to arrive, far short of the
  // 5000 ms of a full scene.
  EXPECT_LT(timeGetTime() - start, 1100u);
  EXPECT_TRUE(IsWindowEnabled(frame_));
  EXPECT_FALSE(IsWindowVisible(FightState().windows[1]));
}

TEST_F(FightEntry, NothingIsShownWhenTheSceneCannotOrNeedNotRun) {
  ASSERT_TRUE(Init());
  struct Case {
    const char* what;
    std::function<void()> before;
  };
  const Case cases[] = {
      {"the program is not active", [&] { host_.inactiveAnswers = 1; }},
      {"the frame is minimised", [&] { ShowWindow(frame_, SW_MINIMIZE); }},
      {"nobody fired", [&] { battle_.attackerResult.slot = battle_.defenderResult.slot = 255; }},
      {"the shot hit an empty cell", [&] { battle_.defender = NO_INDEX; }},
  };
  for (const Case& c : cases) {
    // Some cases change battle_, so it is put back after each one, and the frame is restored in
    // case it was minimised.
    const BattleForecastRecord saved = battle_;
    c.before();
    const DWORD start = timeGetTime();
    // The result is 1 for a skipped scene too, so a caller cannot tell from it whether anything
    // was shown.
    EXPECT_EQ(ShowRealFight(frame_, &battle_), 1) << c.what;
    // Exactly 0 on the virtual clock means that no time was spent waiting.
    EXPECT_EQ(timeGetTime() - start, 0u) << c.what;
    EXPECT_FALSE(IsWindowVisible(FightState().windows[0])) << c.what;
    EXPECT_EQ(Refreshes(), 0) << c.what;
    battle_ = saved;
    ShowWindow(frame_, SW_RESTORE);
  }
  EXPECT_EQ(ShowRealFight(frame_, nullptr), 1);
}

TEST_F(FightEntry, ABattleMetWhileASceneRunsIsNotShown) {
  ASSERT_TRUE(Init());
  // Starts at 1 so that the check for 0 fails if the timer never ran.
  DWORD took = 1;
  At(1000, [&] {
    const DWORD start = timeGetTime();
    // Called from within the outer call's wait; it has to return at once and leave the running
    // scene alone.
    ShowRealFight(frame_, &battle_);
    took = timeGetTime() - start;
  });
  const u32 serial = FightState().sceneSerial;
  ShowRealFight(frame_, &battle_);
  EXPECT_EQ(took, 0u);
  // One step for two calls: only the outer one started a scene.
  EXPECT_EQ(FightState().sceneSerial, serial + 1);
  EXPECT_EQ(Refreshes(), 1);
}

TEST_F(FightEntry, AFailedSetUpShowsNoSceneAndLeavesNoWaitingWindow) {
  // The file has to go before Init, which reads it; without the unit data the set-up fails.
  folder_->Remove(FIGHT_UNIT_DATA_FILE);
  ASSERT_FALSE(Init());
  const DWORD start = timeGetTime();
  // A display that was never set up still answers 1 and neither waits nor disables the frame.
  EXPECT_EQ(ShowRealFight(frame_, &battle_), 1);
  EXPECT_EQ(timeGetTime() - start, 0u);
  EXPECT_TRUE(IsWindowEnabled(frame_));
  EXPECT_EQ(platform::FindWindowByClass("RealFightDialogBox"), nullptr);
}

TEST_F(FightEntry, AQuitDuringTheSceneEndsItAndReachesTheProgramsLoop) {
  ASSERT_TRUE(Init());
  At(500, [] { PostQuitMessage(3); });
  ShowRealFight(frame_, &battle_);
  EXPECT_FALSE(IsWindowVisible(FightState().windows[1]));
  EXPECT_TRUE(IsWindowEnabled(frame_));
  MSG m;
  // The wait must leave the quit in the queue with its exit code. If it swallowed the message, the
  // program's own loop would never learn of it.
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(FightEntry, TheSceneDrawsNoRandomNumberOfTheRules) {
  ASSERT_TRUE(Init());
  int draws = 0;
  // Counts every draw from the offline source, which has to stay at 0 through the scene.
  SetOfflineRandomSource([&] { return ++draws % 100; });
  SeedRandom(99);
  // Notes the first number after seed 99, then seeds again. Had the scene drawn even one, the last
  // check would get a later number of the sequence.
  const int next = NextRandom();
  SeedRandom(99);
  ShowRealFight(frame_, &battle_);
  // The source holds a reference to draws, so it is taken out before the test returns.
  SetOfflineRandomSource({});
  EXPECT_EQ(draws, 0);
  EXPECT_EQ(NextRandom(), next);
}

TEST_F(FightEntry, TheFramePassesTheEndOnOnceAndForgetsTheWaitingWindow) {
  std::vector<UINT> got;
  // Plays the part of the waiting window and counts the end messages that reach it.
  const HWND waiting = Make(WS_POPUP, {0, 0, 1, 1}, nullptr, [&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == UM_FIGHT_DONE) got.push_back(m);
    return DefWindowProc(w, m, wp, lp);
  });
  SendMessage(frame_, UM_SET_FIGHT_DIALOG, reinterpret_cast<WPARAM>(waiting), 0);
  SendMessage(frame_, UM_FIGHT_DONE, 0, 0);
  // The first end made the frame forget the window, so this one has nowhere to go and the count
  // stays at 1.
  SendMessage(frame_, UM_FIGHT_DONE, 0, 0);  // the second end of the same scene
  platform::RunUntilIdle();
  EXPECT_EQ(got.size(), 1u);
  // False tells the frame's window procedure that the message is not the display's and should take
  // its normal way.
  EXPECT_FALSE(RealFightFrameMessage(frame_, WM_USER + 40, 0, 0));
}

}  // namespace
