// TRIVIA_SEED makes every backend's seed "from the clock" repeatable: the seed combined with the
// program's own clock, so runs repeat and reseedings within a run still differ.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "tests/support/headless_session.h"
#include "tests/support/run_program.h"

namespace {

// Takes the seed's share back out of ClockSeed and checks that the rest is a reading of the
// backend's own clock. The same test runs for every backend in the table, with two seeds each.
// TRIVIA_SEED is set before the backend is made and removed in TearDown, since the environment
// belongs to the whole process and would reach later tests.
constexpr std::uint32_t kSpread = 2654435761u;  // how the seed is spread over the 32 bits

struct BackendCase {
  const char* name;
  std::function<std::unique_ptr<platform::Backend>(const std::filesystem::path&)> make;
};
void PrintTo(const BackendCase& c, std::ostream* os) { *os << c.name; }

class SeededBackend : public ::testing::TestWithParam<BackendCase> {
 protected:
  void TearDown() override { unsetenv("TRIVIA_SEED"); }
  testing_support::ScratchDir dir_;
};

TEST_P(SeededBackend, CombinesTheSeedWithItsClock) {
  for (const std::uint32_t seed : {7u, 4000000000u}) {
    setenv("TRIVIA_SEED", std::to_string(seed).c_str(), 1);
    auto backend = GetParam().make(dir_.path());
    ASSERT_TRUE(backend);
    for (int pass = 0; pass < 2; ++pass) {
      const std::uint64_t before = backend->Ticks();
      // Unsigned arithmetic wraps at 2^32, so subtracting the share undoes the mix exactly; for
      // seed 7 the share is 1401181143. The Ticks readings on either side bound the result once
      // they are cut to 32 bits too.
      const std::uint32_t clock = backend->ClockSeed() - seed * kSpread;
      const std::uint64_t after = backend->Ticks();
      EXPECT_GE(clock, static_cast<std::uint32_t>(before)) << "seed " << seed;
      EXPECT_LE(clock, static_cast<std::uint32_t>(after)) << "seed " << seed;
      // Lets the clock move on, so the second pass checks a later reading.
      backend->Delay(3);
    }
    backend->Finish(0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Backends, SeededBackend,
    ::testing::Values(BackendCase{"scripted run",
                                  [](const std::filesystem::path& dir) {
                                    return testing_support::MakeScriptedBackend(dir, "x");
                                  }},
                      BackendCase{
                          "window",
                          [](const std::filesystem::path&) { return platform::MakeSdlBackend(); }},
                      BackendCase{"terminal", [](const std::filesystem::path&) {
                                    return platform::MakeTerminalBackend();
                                  }}));

}  // namespace
