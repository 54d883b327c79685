// The scene renderers: one for each unit kind, drawing a side's background, machines, fire and
// impacts into its off-screen picture for a frame (0..149), a side and a phase (0 fire, 1 and 2
// impact). Called by the drawing thread with the critical section held.
#pragma once

void DrawFightScene(int frame, int side, int phase);
