// The scene renderers: one for each unit kind, drawing a side's background, machines, fire and
// impacts into its off-screen picture for a frame (0..149), a side and a phase (0 fire, 1 and 2
// impact). Every position comes from the frame and the side record's random numbers, so any frame
// can be drawn without the one before it; only the count of arrived shots is kept between frames.
// Called by the drawing thread with the critical section held.
#pragma once

// The renderer of the side's unit kind; kinds without one draw nothing more than the frame.
void DrawFightScene(int frame, int side, int phase);
// 1 for the kinds with a renderer: each draws the whole play area, background first.
bool HasFightRenderer(int kind);

// The renderers by unit kind.
void DrawKind0Scene(int frame, int side, int phase);   // kinds 0 and 6: a flying formation
void DrawKind5Scene(int frame, int side, int phase);   // a hovering formation
void DrawKind1Scene(int frame, int side, int phase);   // kinds 1 and 7: one large aircraft
void DrawKind10Entry(int frame, int side, int phase);  // kinds 10, 12, 13: wide ground pictures
void DrawKind11Entry(int frame, int side, int phase);  // tall ground pictures
void DrawKind14Entry(int frame, int side, int phase);  // extra-wide ground pictures
void DrawKind20Scene(int frame, int side, int phase);  // kinds 20 and 22: a large ship
void DrawKind21Scene(int frame, int side, int phase);  // a large vessel that dives
void DrawKind30Scene(int frame, int side, int phase);  // kinds 30 and 32: a large static target
void DrawKind31Scene(int frame, int side, int phase);  // a missile salvo

// The explosions of the side's effect pictures A and B at play (x, y), time t frames since the
// hit (nothing before it or after the last frame); size 0 draws from A, 1 from B.
void DrawLargeExplosion(int t, int side, int x, int y, int size);
void DrawMediumExplosion(int t, int side, int x, int y, int size);
void DrawBigExplosion(int t, int side, int x, int y, int size);
void DrawSmallBurst(int t, int side, int x, int y);
void DrawWaterColumn(int t, int side, int x, int y);
// One burst, or with multi ten of them staggered and scattered by the side's random numbers.
void DrawBurst(int t, int side, int x, int y, bool multi);

// The vertical bob of a flying machine (kinds 0, 6) and of a hovering one (kind 5).
int FlyingBob(int frame, int present, int deathFrame, int r1, int r2);
int HoveringBob(int frame, int present, int deathFrame, int r1, int r2);
