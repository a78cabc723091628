#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/key_script.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/speaker.h"
#include "tests/support/headless_session.h"
#include "tests/support/run_program.h"

namespace {
using testing_support::ExitCodeOf;

TEST(KeyScript, ParsesKeysNamesAndTiming) {
  std::string error;
  auto keys = platform::ParseKeyScript("a <Enter>\r\n<F1><Shift+Tab><code 255><ext 117><lt><gt><wait 300><ahead>x", error);
  ASSERT_TRUE(keys) << error;
  using V = std::vector<std::uint8_t>;
  const std::vector<V> expected = {{'a'}, {' '}, {13}, {0, 59}, {0, 15}, {255}, {0, 117}, {'<'}, {'>'}, {'x'}};
  ASSERT_EQ(keys->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ((*keys)[i].codes, expected[i]) << i;
  EXPECT_EQ(keys->back().wait_ms, 300);
  EXPECT_TRUE(keys->back().ahead);
  EXPECT_FALSE((*keys)[0].ahead);
}

TEST(KeyScript, RefusesWhatItCannotRead) {
  for (const char* bad : {"<Enter", "<Nope>", "<code 256>", "<ext>", "<wait -1>", "<F11>"}) {
    std::string error;
    EXPECT_FALSE(platform::ParseKeyScript(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

using HeadlessTest = testing_support::HeadlessFixture;

TEST_F(HeadlessTest, PassingLooksTakeOnlyKeysTypedAhead) {
  Start("a<ahead>b");
  EXPECT_FALSE(platform::KeyPressed());  // "a" waits for a real wait for input
  EXPECT_EQ(platform::ReadKey(), 'a');
  EXPECT_TRUE(platform::KeyPressed());   // "b" is typed ahead
  EXPECT_EQ(platform::ReadKey(), 'b');
  EXPECT_EQ(ExitCodeOf([] { platform::ReadKey(); }), platform::kExitScriptUsedUp);
}

TEST_F(HeadlessTest, WaitsRunOnTheVirtualClockOnlyWhileWaitingForInput) {
  Start("<wait 1000>x<wait 250><F2>");
  platform::Delay(300);  // a pause is no wait for input
  EXPECT_EQ(platform::Ticks(), 300u);
  EXPECT_FALSE(platform::PollKey(400));
  EXPECT_EQ(platform::Ticks(), 700u);
  EXPECT_FALSE(platform::PollKey(400));
  EXPECT_TRUE(platform::PollKey(400));    // typed after 1000 ms of waiting
  EXPECT_EQ(platform::Ticks(), 1300u);
  EXPECT_EQ(platform::ReadKey(), 'x');
  EXPECT_EQ(platform::ReadKey(), 0);     // an extended key: 0, then its scan code
  EXPECT_EQ(platform::Ticks(), 1550u);
  EXPECT_EQ(platform::ReadKey(), 60);
}

TEST_F(HeadlessTest, SoundLogHoldsEveryChangeWithItsTime) {
  Start("");
  platform::Sound(440);
  platform::Delay(137);
  platform::Sound(440);  // no change
  platform::NoSound();
  platform::Delay(20);
  platform::NoSound();
  EXPECT_EQ(SoundLog(), "0 440\n137 0\n");
}

}  // namespace

namespace {

TEST_F(HeadlessTest, APollingLoopIsOneWaitForInputWhateverSoundsInIt) {
  std::filesystem::create_directories(dir_ / "screens");
  setenv("TRIVIA_SCREENS", (dir_ / "screens").c_str(), 1);
  Start("<wait 1000>1x");
  for (int i = 0; i < 4 && !platform::PollKey(300); ++i) {
    platform::Sound(40);  // a countdown click between the polls
    platform::Delay(5);
    platform::NoSound();
  }
  EXPECT_EQ(platform::ReadKey(), '1');
  platform::ReadKey();  // a new wait
  unsetenv("TRIVIA_SCREENS");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "screens" / "0001.png"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "screens" / "0002.png"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "screens" / "0003.png"));
}

}  // namespace
