// The victory conditions, judged from the side of the user (the first nation played by the
// human user): capitals, marked sites and parties, the transport goal, the protected parties,
// the sites the user's side must keep, and who has parties left. A decision stores the outcome
// and requests the end of the game (game_outcome.h).
#pragma once

#include "model/records.h"

// Set when an enemy takes or destroys a site that the user's side must keep; the next
// evaluation reads and clears it.
void SetDefeatFlag();
u32 GetDefeatFlag();
void ClearDefeatFlag();
// Sets the defeat flag when an enemy with capital or marked-site conditions exists and the site
// is one the user's side must keep.
void MarkDefeatIfKeptSite(u16 site);

// 1 when the game is decided (outcome stored, game over requested), 0 when it goes on. Nothing
// is decided without a user nation.
int EvaluateVictory();
// The OR of the victory bits of nations 1..8 outside the user's alliance mask into bits; 1 when
// one of them plays for capitals or marked sites.
int CollectVictoryConditions(u16& bits);
// A capital (when bits is not 0) or a marked site of the user's side on the map.
int IsVictoryTargetSite(u16 site, u16 bits);

// 1 when another nation in play is not allied with the nation.
int HasEnemyNation(u16 nation);
// Off-line the nations in play that the computer does not play; in a network game 1 when a nation
// is played by this machine's person, else 0.
int CountPlayableNations();
// 1 when the war is over: no nation in play has an enemy left (in a network game), or the current
// nation has none (off-line); or else no nation played by a person (here or at another machine)
// is still standing.
int IsWarOver();
