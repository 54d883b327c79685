/*
 * Sets up the desktop, the game tables and the scene folder in that order, then a frame window
 * that offers each message to the display first. Tests start the display themselves with Init, so
 * they can spoil a file or a table beforehand. The display may draw on another thread, so its
 * frame counters are read under its lock.
 */
#include "fight_fixture.h"

#include <cstdlib>

#include "model/tables.h"
#include "win/mmsys.h"
#include "realfight/realfight.h"
#include "realfight/state.h"
#include "support/program_folder.h"

void FightTest::SetUp() {
  ::setenv("TVWIN_BACKEND", "headless", 1);  // the display's sound mixes in memory
  DesktopTest::SetUp();
  ASSERT_EQ(AllocGameMemory(), 1);
  savedFolder_ = GetProgramFolder();
  folder_ = std::make_unique<fight_files::FightFolder>(Records());
  SetProgramFolder(folder_->ProgramFolder().c_str());
  frame_ = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 640, 480}, nullptr, [](HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (RealFightFrameMessage(w, m, wp, lp)) return LRESULT{0};
    return DefWindowProc(w, m, wp, lp);
  });
  ASSERT_NE(frame_, nullptr);
}

void FightTest::TearDown() {
  // The display goes first, while the window, the folder and the tables it uses still exist.
  TermRealFight();
  SetProgramFolder(savedFolder_.c_str());
  FreeGameMemory();
  DesktopTest::TearDown();
}

std::vector<UnitDataRecord> FightTest::Records() {
  // Records start zeroed, so only arm 0 is filled in and the other arms stay empty.
  std::vector<UnitDataRecord> r(REC_COUNT);
  auto set = [&](int i, int category, int kind, int pattern, int picture) {
    r[i].category = category;
    r[i].kind = kind;
    r[i].arms[0] = {pattern, 40, 30};
    r[i].picture = picture;
  };
  set(REC_JETS, FIGHT_CAT_HIGH_AIR, 0, 1, 1);
  set(REC_TANKS, FIGHT_CAT_GROUND, 10, 34, 18);
  set(REC_SHIP, FIGHT_CAT_SEA, 20, 36, 37);
  set(REC_HELICOPTERS, FIGHT_CAT_LOW_AIR, 5, 2, 12);
  set(REC_SUBMARINE, FIGHT_CAT_UNDERWATER, 21, 21, 49);
  set(REC_BROKEN, FIGHT_CAT_GROUND, 99, 77, 60);
  return r;
}

RealFightRequestSide FightTest::Side(int record, int nation, int terrain, int before, int after, int arm) {
  RealFightRequestSide s{};
  s.nationIndex = nation;
  s.category = 17;
  s.unitDataIndex = record;
  s.weaponName = "主力戦車";
  s.partyName = "第1戦車隊";
  s.categoryName = "戦車";
  s.armSlot = arm;
  // A negative slot means no arm, and its name is then null, as in a request filled from a battle.
  s.armName = arm >= 0 ? "戦車砲" : nullptr;
  s.terrain = terrain;
  s.strengthBefore = before;
  s.strengthAfter = after;
  return s;
}

bool FightTest::Init() { return InitRealFight(nullptr, frame_); }

bool FightTest::RunUntil(const std::function<bool()>& done, DWORD milliseconds) {
  const DWORD start = timeGetTime();
  while (!done()) {
    // The time is checked before each step, so the wait can overrun by one: with a limit of 20 it
    // gives up at 30.
    if (timeGetTime() - start > milliseconds) return false;
    platform::RunFor(10);
  }
  return true;
}

namespace {

int UnderLock(int RealFightState::*field) {
  RealFightState& st = FightState();
  EnterCriticalSection(&st.section);
  const int value = st.*field;
  LeaveCriticalSection(&st.section);
  return value;
}

}  // namespace

int FightTest::LastDrawnFrame() { return UnderLock(&RealFightState::lastDrawnFrame); }

int FightTest::CurrentFrame() { return UnderLock(&RealFightState::currentFrame); }
