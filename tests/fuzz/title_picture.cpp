// The title picture: the decoder gives the same screen however its input is cut into blocks,
// the file reader gives that screen too, and every pixel is one of the four colours.
#include <algorithm>
#include <cstdint>
#include <span>

#include "platform/video.h"
#include "tests/fuzz/fuzz_support.h"
#include "toolkit/pcx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  const std::span<const std::uint8_t> runs =
      input.subspan(std::min<std::size_t>(size, toolkit::kPcxHeaderBytes));

  static platform::ScreenPixels whole, blocks;
  whole.fill(0);
  blocks.fill(0);
  toolkit::PcxDecoder at_once(whole);
  at_once.Feed(runs);
  // Blocks cut at lengths taken from the input itself, one byte long now and then, so that a
  // count byte and its value fall into different blocks.
  toolkit::PcxDecoder in_blocks(blocks);
  for (std::size_t at = 0, i = 0; at < runs.size(); ++i) {
    const std::size_t length = std::min<std::size_t>(runs.size() - at, 1 + input[i % size] % 97);
    in_blocks.Feed(runs.subspan(at, length));
    at += length;
  }
  FUZZ_CHECK(at_once.status() == in_blocks.status());
  FUZZ_CHECK(whole == blocks);
  for (const std::uint8_t pixel : whole) FUZZ_CHECK(pixel <= 3);

  const fuzzing::ScratchDisk& disk = fuzzing::Disk();
  fuzzing::PutFile(disk.program / "Trivia.pcx", fuzzing::Bytes(data, size));
  platform::Screen().fill(0);
  const toolkit::PcxResult shown = toolkit::ShowPcx("Trivia.pcx");
  if (size < static_cast<std::size_t>(toolkit::kPcxHeaderBytes)) {
    FUZZ_CHECK(shown.status == toolkit::PcxStatus::kFileError);
  } else {
    FUZZ_CHECK(shown.status == at_once.status());
    FUZZ_CHECK(platform::Screen() == whole);
  }
  return 0;
}
