#include "toolkit/random.h"

#include <random>

#include "platform/clock.h"

namespace toolkit {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator(1u);
  return generator;
}

}  // namespace

void Randomize() { SeedRandom(platform::ClockSeed()); }

void SeedRandom(std::uint32_t seed) { Generator().seed(seed); }

int Random(int n) {
  if (n <= 0) return 0;
  std::uniform_int_distribution<int> pick(0, n - 1);
  return pick(Generator());
}

}  // namespace toolkit
