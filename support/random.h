// The support library's pseudo-random generator. Every machine of a network game seeds it alike
// before a battle, so all of them draw the same numbers.
#pragma once

#include <cstdint>

void SeedRandom(std::uint32_t seed);
// 0..32767: state := state * 214013 + 2531011; result = (state >> 16) & 0x7FFF.
int NextRandom();
