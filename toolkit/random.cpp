#include "toolkit/random.h"

#include <cstdint>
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

// Each standard library has its own uniform_int_distribution, so the same seed would play
// another game in the browser build (libc++) than natively (libstdc++). This is Lemire's
// multiply-and-reject method, written out (GCC's library uses it too, so a seed keeps its game):
// the 32-bit draw times n, whose high half is the pick; draws that would favour some picks over
// others are drawn again.
int Random(int n) {
  if (n <= 0) return 0;
  const auto range = static_cast<std::uint32_t>(n);
  std::uint64_t product = std::uint64_t{Generator()()} * range;
  auto low = static_cast<std::uint32_t>(product);
  if (low < range) {
    const std::uint32_t threshold = (0u - range) % range;  // 2^32 mod n
    while (low < threshold) {
      product = std::uint64_t{Generator()()} * range;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(product >> 32);
}

}  // namespace toolkit
