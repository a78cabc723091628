// assetbuilder <assets dir> <program disk dir>
// Draws the title board and the images of both picture bundles from the layout scripts in the
// assets folder, checks that every image fits where the programs draw it, and writes
// Trivia.pcx, gamepics.img and edpics.img into the program disk folder.
#include <cstdio>
#include <fstream>

#include "platform/video.h"
#include "tools/assetbuilder/assetbuilder.h"
#include "toolkit/editor_frame.h"
#include "toolkit/game_title.h"
#include "toolkit/graphics.h"
#include "toolkit/pictures.h"

namespace {

namespace fs = std::filesystem;

// The layout scripts, run in this order on one screen.
constexpr const char* kLayouts[] = {"board.layout", "gamepics.layout", "edpics.layout"};

struct Size {
  int width = 0;
  int height = 0;
};

Size ImageSize(const std::vector<std::uint8_t>& image) {
  if (image.size() < gfx::kImageHeaderBytes) return {};
  return {image[0] | (image[1] << 8), image[2] | (image[3] << 8)};
}

// Whether an image drawn at (x, y) stays within (x1, y1)-(x2, y2).
bool Fits(Size s, int x, int y, int x1, int y1, int x2, int y2) {
  return s.width > 0 && s.height > 0 && x >= x1 && y >= y1 && x + s.width - 1 <= x2 &&
         y + s.height - 1 <= y2;
}

// The places the programs give each image (see toolkit/pictures.h for the positions).
bool CheckImages(const assetbuilder::Outputs& out, std::string& error) {
  auto game = out.bundles.find("gamepics.img");
  auto editor = out.bundles.find("edpics.img");
  if (game == out.bundles.end() || game->second.size() != toolkit::kGamePictureCount) {
    error = "gamepics.img must hold exactly 6 images";
    return false;
  }
  if (editor == out.bundles.end() || editor->second.size() != toolkit::kEditorPictureCount) {
    error = "edpics.img must hold exactly 1 image";
    return false;
  }
  if (!out.files.contains("Trivia.pcx")) {
    error = "no layout writes Trivia.pcx";
    return false;
  }
  const auto& g = game->second;
  Size s[6];
  for (int i = 0; i < 6; ++i) s[i] = ImageSize(g[static_cast<std::size_t>(i)]);
  // The character: both sides' pictures cover each other and stay inside the area the game
  // whitens after the game-over box.
  if (s[0].width != s[1].width || s[0].height != s[1].height) {
    error = "gamepics images 0 and 1 must be of one size";
    return false;
  }
  for (int i = 0; i < 2; ++i) {
    if (!Fits(s[i], toolkit::kCharacterX, toolkit::kCharacterY, 126, 111, 195, 183)) {
      error = "gamepics image " + std::to_string(i) + " does not fit (126,111)-(195,183)";
      return false;
    }
  }
  // Inside the outline of the result box (29,70)-(290,183).
  for (int i = 2; i <= 4; ++i) {
    if (!Fits(s[i], toolkit::kResultPictureX, toolkit::kResultPictureY, 30, 71, 289, 182)) {
      error = "gamepics image " + std::to_string(i) + " does not fit inside the result box";
      return false;
    }
  }
  if (!Fits(s[5], toolkit::kGameOverPictureX, toolkit::kGameOverPictureY, 126, 111, 195, 183)) {
    error = "gamepics image 5 does not fit (126,111)-(195,183)";
    return false;
  }
  // The editor repaints its left panel (0..68) from y 51 on.
  if (!Fits(ImageSize(editor->second[0]), 0, 0, 0, 0, 68, 50)) {
    error = "edpics image does not fit (0,0)-(68,50)";
    return false;
  }
  return true;
}

// Writes a file whole: a new file beside it replaces the old one only when complete.
bool WriteWhole(const fs::path& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
  const fs::path temp = path.string() + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      error = temp.string() + ": cannot be written";
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    error = path.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// assetbuilder --preview <program disk dir> <png dir>: the pictures as the programs show them,
// for looking at the art: the title board, the board with each result picture in its box, and
// the editor frame.
int Preview(const fs::path& disk, const fs::path& out) {
  std::error_code ec;
  fs::create_directories(out, ec);
  fs::current_path(disk, ec);
  if (ec) {
    std::fprintf(stderr, "assetbuilder: %s: %s\n", disk.string().c_str(), ec.message().c_str());
    return 1;
  }
  // The game's colours: sky blue, orange and white in the registers CGA palette 1 shows.
  platform::SetDacRegister(0x13, {0, 44, 63});
  platform::SetDacRegister(0x15, {63, 33, 0});
  platform::SetDacRegister(0x17, {63, 63, 63});
  toolkit::PictureBundle game, editor;
  if (toolkit::ReadPictureBundle("gamepics.img", toolkit::kGamePictureCount, game) != 0 ||
      toolkit::ReadPictureBundle("edpics.img", toolkit::kEditorPictureCount, editor) != 0) {
    std::fprintf(stderr, "assetbuilder: the picture bundles cannot be read\n");
    return 1;
  }
  auto save = [&](const std::string& name) {
    return platform::WriteScreenPng((out / name).string());
  };
  platform::Screen().fill(0);
  toolkit::DrawGameTitle(game);
  const platform::ScreenPixels board = platform::Screen();
  bool ok = save("board.png");
  // The side 2 character, and a game in progress: labels, fields and the spinner marker.
  gfx::DrawImage(toolkit::kCharacterX, toolkit::kCharacterY, game.Image(1), gfx::PutMode::Copy);
  ok = save("board-side2.png") && ok;
  const char* names[] = {"", "History", "Science", "Sports", "Music"};
  const int label_rects[5][4] = {{0, 0, 0, 0}, {32, 32, 129, 43}, {191, 32, 286, 43},
                                 {191, 47, 286, 58}, {32, 47, 129, 58}};
  const int text_pos[5][2] = {{0, 0}, {33, 35}, {193, 35}, {193, 50}, {33, 50}};
  for (int k = 1; k <= 4; ++k) {
    gfx::SetFillColour(3);
    gfx::FillBar(label_rects[k][0], label_rects[k][1], label_rects[k][2], label_rects[k][3]);
    gfx::SetDrawColour(0);
    gfx::DrawText(text_pos[k][0], text_pos[k][1], names[k]);
  }
  gfx::SetFillColour(2);
  gfx::FillBar(35, 145, 110, 160);
  gfx::FillBar(211, 145, 285, 160);
  gfx::SetFillColour(3);
  gfx::FillBar(32, 164, 110, 174);
  gfx::FillBar(208, 164, 287, 174);
  gfx::SetDrawColour(0);
  gfx::DrawText(47, 150, "   350");
  gfx::DrawText(223, 150, "   150");
  gfx::SetTextAlign(gfx::HAlign::Centre, gfx::VAlign::Top);
  gfx::DrawText(71, 168, "Ann");
  gfx::DrawText(248, 168, "Bob");
  gfx::SetTextAlign(gfx::HAlign::Left, gfx::VAlign::Top);
  gfx::SetFillColour(1);
  gfx::FillBar(150, 93, 200, 100);
  gfx::FillBar(80, 88, 95, 98);
  gfx::FillBar(211, 91, 269, 101);
  gfx::DrawText(80, 88, " 7");
  gfx::DrawText(160, 93, "150");
  gfx::DrawText(218, 93, "   50");
  for (int p = 1; p <= 74; ++p) {
    int x = 0, y = 0;
    bool vertical = false;
    if (p <= 33) {
      x = 28 + 8 * (p - 1), y = 22;
    } else if (p <= 37) {
      x = 297, y = 30 + 8 * (p - 34), vertical = true;
    } else if (p <= 70) {
      x = 284 - 8 * (p - 38), y = 61;
    } else {
      x = 30, y = 54 - 8 * (p - 71), vertical = true;
    }
    gfx::SetDrawColour(p == 20 ? 2 : 3);
    gfx::SelectFont(gfx::Font::Default8x8,
                    vertical ? gfx::Direction::Vertical : gfx::Direction::Horizontal, 1);
    gfx::DrawText(x, y, "\x07");
  }
  gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Horizontal, 1);
  gfx::SetDrawColour(2);
  for (int i = 0; i < 18; ++i) gfx::DrawText(98 + 8 * i, 109, "\x04");  // the bonus bar
  ok = save("board-game.png") && ok;
  // Each result picture in the result box; the game-over picture under its box.
  for (int i = 2; i <= 5; ++i) {
    platform::Screen() = board;
    if (i <= 4) {
      gfx::SetFillColour(3);
      gfx::SetDrawColour(1);
      gfx::FramedBar(29, 70, 290, 183);
      gfx::DrawImage(toolkit::kResultPictureX, toolkit::kResultPictureY, game.Image(i),
                     gfx::PutMode::Copy);
    } else {
      gfx::SetFillColour(0);
      gfx::SetDrawColour(1);
      gfx::FramedBar(39, 70, 280, 110);
      gfx::SetDrawColour(3);
      gfx::DrawText(128, 79, "Game Over");
      gfx::DrawText(60, 100, "Press any key to continue.");
      gfx::DrawImage(toolkit::kGameOverPictureX, toolkit::kGameOverPictureY, game.Image(5),
                     gfx::PutMode::Copy);
    }
    ok = save("result-" + std::to_string(i) + ".png") && ok;
  }
  platform::Screen().fill(0);
  toolkit::DrawEditorFrame(editor);
  ok = save("editor.png") && ok;
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--preview") return Preview(argv[2], argv[3]);
  if (argc != 3) {
    std::fprintf(stderr, "usage: assetbuilder <assets dir> <program disk dir>\n");
    return 2;
  }
  const fs::path assets = argv[1];
  const fs::path disk = argv[2];

  assetbuilder::Outputs outputs;
  std::string error;
  for (const char* layout : kLayouts) {
    if (!assetbuilder::RunLayout(assets / layout, outputs, error)) {
      std::fprintf(stderr, "assetbuilder: %s\n", error.c_str());
      return 1;
    }
  }
  if (!CheckImages(outputs, error)) {
    std::fprintf(stderr, "assetbuilder: %s\n", error.c_str());
    return 1;
  }
  std::error_code ec;
  fs::create_directories(disk, ec);
  for (const auto& [name, bytes] : outputs.files) {
    if (!WriteWhole(disk / name, bytes, error)) {
      std::fprintf(stderr, "assetbuilder: %s\n", error.c_str());
      return 1;
    }
  }
  for (const auto& [name, images] : outputs.bundles) {
    toolkit::PictureBundle bundle;
    bundle.images = images;
    std::vector<std::uint8_t> bytes;
    if (!toolkit::EncodePictureBundle(bundle, bytes) || !WriteWhole(disk / name, bytes, error)) {
      if (error.empty()) error = name + ": an image is too large for the bundle";
      std::fprintf(stderr, "assetbuilder: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
