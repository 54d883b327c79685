// Random numbers of the rules: Random100 for every random decision of combat and of the computer
// player, and the synchronised 30-value sequence that every machine of a network game walks in
// step (the deviation of indirect fire).
#pragma once

#include <cstdint>
#include <functional>

// 0..99: off-line from a generator of its own (seeded from the clock on first use), in a network
// game from the shared generator NextRandom, which the attack seeds alike on every machine.
int Random100();
// 0..32767 from the generator Random100 draws from (the damage roll takes it whole).
int NextRuleRandom();

// Seeds the off-line generator (the same multiply-add as NextRandom).
void SeedOfflineRandom(std::uint32_t seed);
// Tests: replaces the off-line generator with a source of 0..32767; an empty function restores it.
void SetOfflineRandomSource(std::function<int()> source);

void ResetSyncRandom();
// The value at the sequence's position; the position advances and wraps from 29 to 0.
int NextSyncRandom();
