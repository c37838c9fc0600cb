/*
 * Seeding and drawing share one function-local generator, built on first use, so equal seeds
 * repeat the same draws.
 */
#include "random_draw.h"

#include <random>

namespace {
std::mt19937& Generator() {
  static std::mt19937 generator;
  return generator;
}
}  // namespace

void SeedRandom(std::uint32_t seed) { Generator().seed(seed); }

std::uint32_t RandomBelow(std::uint32_t n) {
  const std::uint64_t g = Generator()();
  return static_cast<std::uint32_t>((g * n) >> 32);
}
