// The mission marks of the briefing's operation page: the cells of the map that matter to the
// player's goals (drawn filled) and to the enemies' or a transport's (drawn as a frame), blinking
// on the summary map.
#pragma once

#include "model/records.h"

inline constexpr int MISSION_MARK_COUNT = 64;
inline constexpr u16 MISSION_MARK_NONE = 65535;

enum : u8 {
  MISSION_MARK_OWN = 0,    // one of the player's own goals: filled
  MISSION_MARK_OTHER = 1,  // a place an enemy's or a transport goal needs: framed
};

struct MissionMark {
  u16 x;  // MISSION_MARK_NONE: an unused entry
  u16 y;
  u8 flag;
};

void ClearMissionMarks();
// Marks, for the user nation, its goals and the enemies' row by row, then the transport goals'
// cells; at most 64 are kept.
void CollectMissionMarks();
const MissionMark* GetMissionMarks();
int CountMissionMarks();
