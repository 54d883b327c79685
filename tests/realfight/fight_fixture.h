// A battle display on the headless desktop and its virtual clock: a folder of small scene files, a
// frame window of the test's own that passes the display's messages on as the program's frame
// does, a recording host and the game tables.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fight_files.h"
#include "fixtures/desktop.h"
#include "fixtures/recording_host.h"
#include "realfight/records.h"

// Unit data records of the folder (record i is unit type i + 1).
enum : int {
  REC_JETS = 0,        // kind 0, air, pattern 1
  REC_TANKS = 1,       // kind 10, ground, pattern 34
  REC_SHIP = 2,        // kind 20, sea, pattern 36
  REC_HELICOPTERS = 3, // kind 5, low air, pattern 2
  REC_SUBMARINE = 4,   // kind 21, under water, pattern 21
  REC_BROKEN = 5,      // kind 99 and pattern 77: out of every table
  REC_COUNT = 6,
};

class FightTest : public DesktopTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static std::vector<UnitDataRecord> Records();
  // One side of a request: the record, nation index, terrain (kind - 1), strengths and arm slot.
  static RealFightRequestSide Side(int record, int nation, int terrain, int before, int after, int arm = 0);
  // InitRealFight with the test's frame.
  bool Init();
  // Runs the message loop in steps of the clock until done or the time is up.
  bool RunUntil(const std::function<bool()>& done, DWORD milliseconds = 20000);
  // The drawing clock, read under the display's lock.
  int LastDrawnFrame();
  int CurrentFrame();

  HWND frame_ = nullptr;
  RecordingHost host_;
  std::unique_ptr<fight_files::FightFolder> folder_;

 private:
  std::string savedFolder_;
};
