#pragma once

#include <cstdint>

// The process's one random generator, a 32-bit Mersenne Twister.
void SeedRandom(std::uint32_t seed);
// A uniform draw from 0 to n - 1: floor(g * n / 2^32) for the generator's next output g.
std::uint32_t RandomBelow(std::uint32_t n);
