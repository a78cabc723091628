// The picture bundles (gamepics.img, edpics.img): read whole or refused with 100, the images read
// are exactly the records of the file, and drawing any of them anywhere keeps to the screen and
// its four colours.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "editor/editor_frame.h"
#include "game/board_layout.h"
#include "platform/video.h"
#include "tests/fuzz/fuzz_support.h"
#include "toolkit/graphics.h"
#include "toolkit/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::ScratchDisk& disk = fuzzing::Disk();
  fuzzing::PutFile(disk.program / "gamepics.img", fuzzing::Bytes(data, size));

  for (const int count : {game::kGamePictureCount, editor::kPictureCount}) {
    toolkit::PictureBundle bundle;
    const int rc = toolkit::ReadPictureBundle("gamepics.img", count, bundle);
    FUZZ_CHECK(rc == 0 || rc == 100);
    if (rc != 0) {
      FUZZ_CHECK(bundle.images.empty());
      continue;
    }
    FUZZ_CHECK(bundle.images.size() == static_cast<std::size_t>(count));
    std::vector<std::uint8_t> encoded;
    FUZZ_CHECK(toolkit::EncodePictureBundle(bundle, encoded));
    FUZZ_CHECK(encoded.size() <= size && std::equal(encoded.begin(), encoded.end(), data));

    for (int i = 0; i < count; ++i) {
      const auto image = bundle.Image(i);
      FUZZ_CHECK(gfx::ImageWidth(image) >= 0 && gfx::ImageHeight(image) >= 0);
      // At its place in the game, and hanging over each edge of the screen.
      const int places[][2] = {
          {game::kCharacterSpot.x, game::kCharacterSpot.y}, {-7, -5}, {317, 197}, {0, 0}};
      for (const auto& place : places) {
        gfx::DrawImage(place[0], place[1], image,
                       i % 2 ? gfx::PutMode::Invert : gfx::PutMode::Copy);
      }
    }
    for (const std::uint8_t pixel : platform::Screen()) FUZZ_CHECK(pixel <= 3);
  }
  return 0;
}
