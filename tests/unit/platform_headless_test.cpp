#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <istream>
#include <streambuf>
#include <string>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/key_script.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/speaker.h"
#include "platform/video.h"
#include "tests/support/dos_key_print.h"
#include "tests/support/headless_session.h"
#include "tests/support/run_program.h"

namespace {
using testing_support::ExitCodeOf;

TEST(KeyScript, ParsesKeysNamesAndTiming) {
  std::string error;
  auto keys = platform::ParseKeyScript(
      "a <Enter>\r\n<F1><Shift+Tab><code 255><ext 117><lt><gt><wait 300><ahead>x", error);
  ASSERT_TRUE(keys) << error;
  using K = platform::DosKey;
  const std::vector<K> expected = {{false, 'a'}, {false, ' '}, {false, 13}, {true, 59},
                                   {true, 15},   {false, 255}, {true, 117}, {false, '<'},
                                   {false, '>'}, {false, 'x'}};
  ASSERT_EQ(keys->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ((*keys)[i].key, expected[i]) << i;
  EXPECT_EQ(keys->back().wait_ms, 300);
  EXPECT_TRUE(keys->back().ahead);
  EXPECT_FALSE((*keys)[0].ahead);
}

// <Close> is the window's close button: the extended key a guarding program reads, marked so
// that the backend can end an unguarded program instead.
TEST(KeyScript, CloseIsTheWindowsCloseButton) {
  std::string error;
  auto keys = platform::ParseKeyScript("<Close><ext 240>x", error);
  ASSERT_TRUE(keys) << error;
  ASSERT_EQ(keys->size(), 3u);
  const platform::DosKey close{true, platform::scan::kCloseRequest};
  EXPECT_EQ((*keys)[0].key, close);
  EXPECT_TRUE((*keys)[0].close);
  EXPECT_EQ((*keys)[1].key, close);
  EXPECT_FALSE((*keys)[1].close);  // only a key with the code
  EXPECT_FALSE((*keys)[2].close);
}

// Each refusal says what is wrong and where, and shows the bad token quoted, with bytes that
// are no printable ASCII escaped, and cut short.
TEST(KeyScript, RefusesWhatItCannotReadAndSaysWhy) {
  struct Case {
    std::string script;
    std::string message;
  };
  const std::string long_tag = "<" + std::string(100000, 'a') + ">";
  const Case cases[] = {
      {"ab<Enter", R"(unclosed "<Enter" at offset 2)"},
      {"<Nope>", R"(unknown key "<Nope>" at offset 0)"},
      {"<F11>", R"(unknown key "<F11>" at offset 0)"},
      {"x<close>", R"(unknown key "<close>" at offset 1 (the key is written <Close>))"},
      {"<ENTER>", R"(unknown key "<ENTER>" at offset 0 (the key is written <Enter>))"},
      {"<f2>", R"(unknown key "<f2>" at offset 0 (the key is written <F2>))"},
      {"x<code 256>",
       R"("<code 256>" at offset 1: the key code must be a whole number from 0 to 255)"},
      {"<ext>", R"("<ext>" at offset 0: the key code must be a whole number from 0 to 255)"},
      {"<wait -1>",
       R"("<wait -1>" at offset 0: the wait must be a whole number of ms from 0 to 100000000)"},
      {"<wait 100000001>",
       R"("<wait 100000001>" at offset 0: the wait is longer than the longest, 100000000 ms)"},
      {"<wait 99999999999999999999999>", R"(the wait is longer than the longest, 100000000 ms)"},
      {"<wait 60000000>\n<wait 60000000>x",
       R"("<wait 60000000>" at offset 16: the waits in a row add up to more)"},
      {std::string("<\x01\xff\x1b[2J\"\\>"), R"(unknown key "<\x01\xff\x1b[2J\"\\>" at offset 0)"},
      {long_tag,
       R"(unknown key "<aaaaaaaaaaaaaaaaaaaaaaa..." at offset 0 (the character < is written <lt>))"},
      {"<" + std::string(100000, 'a'), R"(unknown key "<aaaaaaaaaaaaaaaaaaaaaaa...")"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(platform::ParseKeyScript(c.script, error)) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_LT(error.size(), 120u) << error;
  }
}

// Text beyond ASCII is typed as a keyboard that makes it would type it: a character of the PC set
// as its PC code, any other as the one key typing fields refuse. A byte that makes no UTF-8
// character types its own code and never takes the key after it along.
TEST(KeyScript, TypesUtf8TextAsAKeyboardWould) {
  using K = platform::DosKey;
  const K refused{true, platform::scan::kNoPcCharacter};
  const struct {
    const char* name;
    std::string script;
    std::vector<K> keys;
  } cases[] = {
      {"PC letters",
       "\u00e9\u00f1\u00c7\u00fc",
       {{false, 130}, {false, 164}, {false, 128}, {false, 129}}},
      {"a PC sign and a line", "\u00bd\u2554", {{false, 171}, {false, 201}}},
      {"characters the PC lacks", "\u20ac\u0142\U0001F600", {refused, refused, refused}},
      {"a picture of a control code is no typed character", "\u263a", {refused}},
      {"a PC code written as such", "<code 130>", {{false, 130}}},
      {"a byte of a script in the PC set",
       "Caf\x82!",
       {{false, 'C'}, {false, 'a'}, {false, 'f'}, {false, 0x82}, {false, '!'}}},
      {"a cut character at the end", "a\xC3", {{false, 'a'}, {false, 0xC3}}},
      {"a cut character before a key name", "\xC3<Enter>", {{false, 0xC3}, {false, 13}}},
      {"a cut three-byte character", "\xE2\x82x", {{false, 0xE2}, {false, 0x82}, {false, 'x'}}},
      {"an overlong blank", "\xC0\xA0", {{false, 0xC0}, {false, 0xA0}}},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto keys = platform::ParseKeyScript(c.script, error);
    ASSERT_TRUE(keys) << c.name << ": " << error;
    ASSERT_EQ(keys->size(), c.keys.size()) << c.name;
    for (std::size_t i = 0; i < c.keys.size(); ++i) EXPECT_EQ((*keys)[i].key, c.keys[i]) << c.name;
  }
  // Waits and <ahead> go with a character as with any key; offsets count bytes.
  std::string error;
  const auto keys = platform::ParseKeyScript("<wait 40><ahead>\u00e9x", error);
  ASSERT_TRUE(keys) << error;
  ASSERT_EQ(keys->size(), 2u);
  EXPECT_EQ((*keys)[0].wait_ms, 40);
  EXPECT_TRUE((*keys)[0].ahead);
  EXPECT_FALSE(platform::ParseKeyScript("\u00e9<Nope>", error));
  EXPECT_NE(error.find("at offset 2"), std::string::npos) << error;
}

// A script is read as it is typed: a reader over a script that never ends still hands out keys.
TEST(KeyScript, ReaderTakesOneKeyAtATime) {
  class Endless final : public std::streambuf {
    int_type underflow() override {
      static char chunk[] = "a<wait 5><Enter>";
      setg(chunk, chunk, chunk + sizeof chunk - 1);
      return traits_type::to_int_type(chunk[0]);
    }
  } endless;
  std::istream in(&endless);
  platform::KeyScriptReader reader(in);
  for (int i = 0; i < 10000; ++i) {
    const auto key = reader.Next();
    ASSERT_TRUE(key) << reader.error();
    EXPECT_EQ(key->key.code, i % 2 ? 13 : 'a');
    EXPECT_EQ(key->wait_ms, i % 2 ? 5 : 0);
  }
}

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own count (its runtime has it; not every compiler ships the header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// Bytes in use on the heap now (not counting what the address sanitizer holds back after free).
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// A long script costs no more memory than a short one: the backend keeps one key of it.
TEST(KeyScript, ALongScriptIsNotHeldInMemory) {
  testing_support::ScratchDir dir;
  const std::size_t keys = 100000;
  std::string script;
  for (std::size_t i = 0; i < keys / 4; ++i) script += "ab<wait 1><Enter><ext 77>";
  const std::size_t before = HeapInUse();
  auto backend = testing_support::MakeScriptedBackend(dir.path(), script);
  ASSERT_TRUE(backend);
  EXPECT_LT(HeapInUse() - before, std::size_t{1} << 20);  // all of it would take 6 MB and more
  platform::SetActiveBackend(backend.get());
  const std::string expected = {'a', 'b', 13, 0, 77};
  std::string typed;
  for (std::size_t i = 0; i < keys / 4 * expected.size(); ++i) {
    typed += static_cast<char>(platform::ReadKeyCode());
  }
  for (std::size_t i = 0; i < typed.size(); i += expected.size()) {
    if (typed.compare(i, expected.size(), expected) != 0) FAIL() << "key " << i;
  }
  EXPECT_EQ(platform::Ticks(), keys / 4);
  EXPECT_EQ(ExitCodeOf([] { platform::ReadKey(); }), platform::kExitScriptUsedUp);
  platform::SetActiveBackend(nullptr);
}

using HeadlessTest = testing_support::HeadlessFixture;

TEST_F(HeadlessTest, PassingLooksTakeOnlyKeysTypedAhead) {
  Start("a<ahead>b");
  EXPECT_FALSE(platform::KeyPressed());  // "a" waits for a real wait for input
  EXPECT_EQ(platform::ReadKey(), (platform::DosKey{false, 'a'}));
  EXPECT_TRUE(platform::KeyPressed());  // "b" is typed ahead
  EXPECT_EQ(platform::ReadKey(), (platform::DosKey{false, 'b'}));
  EXPECT_EQ(ExitCodeOf([] { platform::ReadKey(); }), platform::kExitScriptUsedUp);
}

TEST_F(HeadlessTest, WaitsRunOnTheVirtualClockOnlyWhileWaitingForInput) {
  Start("<wait 1000>x<wait 250><F2>");
  platform::Delay(300);  // a pause is no wait for input
  EXPECT_EQ(platform::Ticks(), 300u);
  EXPECT_FALSE(platform::PollKey(400));
  EXPECT_EQ(platform::Ticks(), 700u);
  EXPECT_FALSE(platform::PollKey(400));
  EXPECT_TRUE(platform::PollKey(400));  // typed after 1000 ms of waiting
  EXPECT_EQ(platform::Ticks(), 1300u);
  EXPECT_EQ(platform::ReadKey(), (platform::DosKey{false, 'x'}));
  EXPECT_EQ(platform::ReadKey(), (platform::DosKey{true, 60}));
  EXPECT_EQ(platform::Ticks(), 1550u);
}

// DOS hands keys out a code at a time and a code 0 always announces an extended key: a key
// typed as an ordinary 0 takes the next code as its scan code, and a flush drops code by code.
TEST_F(HeadlessTest, KeysAreOneValueMadeOfDosCodes) {
  Start("<code 0>x<F1>y");
  EXPECT_EQ(platform::ReadKey(), (platform::DosKey{true, 'x'}));
  EXPECT_EQ(platform::ReadKeyCode(), platform::key::kExtended);
  EXPECT_TRUE(platform::KeyPressed());  // the rest of F1
  EXPECT_EQ(platform::ReadKey(), (platform::DosKey{false, platform::scan::kF1}));
  EXPECT_EQ(platform::ReadKey(), (platform::DosKey{false, 'y'}));

  Start("<ahead>a<ahead><code 0>b<ahead><F2>");
  platform::FlushKeys();  // "a" and the 0; "b" is no key typed ahead
  EXPECT_EQ(platform::ReadKey(), (platform::DosKey{false, 'b'}));
  platform::FlushKeys();  // both codes of F2
  EXPECT_FALSE(platform::KeyPressed());
}

// Unguarded, <Close> ends the program as Ctrl+C does; guarded, it comes as a key after the keys
// before it.
TEST_F(HeadlessTest, CloseEndsTheProgramUnlessItIsGuarded) {
  Start("a<Close>");
  EXPECT_EQ(platform::ReadKey(), (platform::DosKey{false, 'a'}));
  EXPECT_EQ(ExitCodeOf([] { platform::ReadKey(); }), 0);

  Start("a<Close>");
  {
    const platform::CloseGuard guard;
    EXPECT_TRUE(platform::CloseGuarded());
    EXPECT_EQ(platform::ReadKey(), (platform::DosKey{false, 'a'}));
    EXPECT_EQ(platform::ReadKey(), (platform::DosKey{true, platform::scan::kCloseRequest}));
  }
  EXPECT_FALSE(platform::CloseGuarded());

  Start("<ahead><Close>");  // typed ahead, at a passing look
  EXPECT_EQ(ExitCodeOf([] { platform::KeyPressed(); }), 0);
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
  EXPECT_EQ(platform::ReadKey(), (platform::DosKey{false, '1'}));
  platform::ReadKey();  // a new wait
  unsetenv("TRIVIA_SCREENS");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "screens" / "0001.png"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "screens" / "0002.png"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "screens" / "0003.png"));
}

}  // namespace

namespace {

// A scripted run whose screen or sound log cannot be written says so and ends with its own code,
// whatever the program's; one that writes them keeps the program's code.
TEST(ScriptedRunOutputs, OneThatCannotBeWrittenEndsTheRunWith252) {
  testing_support::ScratchDir dir;
  testing_support::WriteFile(dir / "keys", "x");
  const std::string missing = (dir / "missing" / "out").string();
  struct Case {
    const char* setting;
    std::string value;
    int code;
  };
  const Case cases[] = {
      {"TRIVIA_SCREEN", (dir / "screen.png").string(), 7},
      {"TRIVIA_SCREEN", "/dev/full", platform::kExitOutputNotWritten},
      {"TRIVIA_SCREEN", missing, platform::kExitOutputNotWritten},
      {"TRIVIA_SOUND_LOG", "/dev/full", platform::kExitOutputNotWritten},
      {"TRIVIA_SOUND_LOG", missing, platform::kExitOutputNotWritten},
      {"TRIVIA_SCREENS", missing, platform::kExitOutputNotWritten},
      {"TRIVIA_SCREENS", "/dev/full", platform::kExitOutputNotWritten},  // no folder
  };
  for (const Case& c : cases) {
    setenv("TRIVIA_KEYS", (dir / "keys").c_str(), 1);
    setenv(c.setting, c.value.c_str(), 1);
    testing::internal::CaptureStderr();
    const int code = platform::RunProgram(platform::ProgramKind::Graphics, [] {
      std::string error;
      if (!platform::OpenGraphics(error)) return 1;
      platform::Sound(440);
      platform::ReadKey();
      return 7;
    });
    const std::string said = testing::internal::GetCapturedStderr();
    unsetenv(c.setting);
    unsetenv("TRIVIA_KEYS");
    EXPECT_EQ(code, c.code) << c.setting << "=" << c.value << "\n" << said;
    if (c.code == platform::kExitOutputNotWritten) {
      EXPECT_NE(said.find("cannot be written to \"" + c.value), std::string::npos) << said;
    }
  }
}

}  // namespace
