// The random generator the game draws its spins, questions and answer orders from.
#pragma once

#include <cstdint>

namespace toolkit {

// Seeds from the clock (or from TRIVIA_SEED in a scripted run).
void Randomize();
void SeedRandom(std::uint32_t seed);
// 0 .. n - 1 with equal chance; 0 when n <= 0.
int Random(int n);

}  // namespace toolkit
