// Fog of war: per cell and per detection layer (the domain of the parties it shows) a mask with
// bit n - 1 for each nation n that sees it. Bits 9..15 of the masks belong to nobody here and are
// never changed. Rebuilt at every turn start, extended as parties move and sites change hands.
#pragma once

#include "model/hex.h"
#include "model/move_range.h"
#include "model/records.h"

inline constexpr u16 DETECT_ALL_NATIONS = 0x1FF;
inline constexpr u16 ANY_LAYER = 255;

int IsFogOfWarOn();

// Full recomputation: with fog off every nation sees everything.
void RecalcVisibility();
void MarkNationVisibility(unsigned nation);
// ORs mask into every layer-k mask within ranges[k] cells of (x, y); nothing with fog off.
void MarkVisibility(int x, int y, const u16 ranges[LAYER_COUNT], u16 mask);
// Marks what the current nation's party of this type and armament mode sees along a walked path:
// from the cell reached by each of the first count steps from the start, then from the end cell.
void RevealAlongPath(u16 weapon, u16 mode, u16 startX, u16 startY, const MoveStep* steps, u32 count, u16 endX,
                     u16 endY);
// With fog on, the current nation's side forgets what it saw and looks again.
void RecalcVisibilityForCurrentNation();

// 1 with fog off; else whether the layer's mask (any layer for ANY_LAYER) shares a bit with the
// nation's alliance mask.
int IsCellVisibleToNation(u16 x, u16 y, unsigned nation, u16 layer);
// The same on any layer, for a cell given as x + 65536 y.
int IsCellVisibleToNationPacked(u32 cell, unsigned nation);
// On the map: a unit type, and neither aboard, stowed nor in a hangar.
int IsPartyOnMap(const PartyRecord& party);
// Whether the nation's own bit is set in the mask of the party's domain on its cell.
int IsPartyDetectedBy(unsigned nation, u16 party);
