// Time: pauses, a millisecond clock, and the seed for the random generator.
#pragma once

#include <cstdint>

namespace platform {

void Delay(int ms);         // a timed pause (virtual in scripted runs)
std::uint64_t Ticks();      // monotonic milliseconds since the program started
std::uint32_t ClockSeed();  // what seeding "from the clock" uses (time of day, or TRIVIA_SEED)

}  // namespace platform
