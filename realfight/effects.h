// The weapon effects of a scene: the launch of each machine's shot on its own side's window in the
// fire phase, chosen by the side's fire pattern (1..55), and its arrival at the other side's
// machines in the impact phase, which tells the hit side's renderer when a destroying shot has
// arrived. Drawing thread, critical section held.
#pragma once

// Effect flag bits of a side record's machines (and shots).
inline constexpr unsigned FIGHT_FX_FIRE_SOUND = 1u << 0;    // the machine's fire sound played
inline constexpr unsigned FIGHT_FX_SECOND_SOUND = 1u << 1;  // its second stage sounded
inline constexpr unsigned FIGHT_FX_IMPACT_SOUND = 1u << 2;  // the shot's arrival sounded

// The launch of the shot of a side's machine at local time t (frames since it fired; nothing
// before 0) from the machine's picture position (x, y) in play coordinates, depth class 0..3 (0 for
// the whole-party kinds); the machine's fire sound once per scene. An unknown pattern draws
// nothing.
void DrawFireEffect(int t, int side, int x, int y, int depthClass, int machine);

// The arrival of shot j of the other side at the side's target point (xt, yt) at local time t:
// drawn facing the way it flies, from the shooter's pictures; the shooter's impact sound once per
// shot. True when a shot with the kill flag has arrived (in every frame from then on).
bool DrawImpactEffect(int t, int side, int xt, int yt, int depthClass, int kill, int shot);

// The size in per cent of the pictures of a depth class (100, 85, 70, 55); 100 out of range.
int FightClassScale(int depthClass);
