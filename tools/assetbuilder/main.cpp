// assetbuilder <assets dir> <program disk dir>
// Draws the title board and the images of both picture bundles from the layout scripts in the
// assets folder, checks that every image fits where the programs draw it, and writes
// Trivia.pcx, gamepics.img and edpics.img into the program disk folder.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "editor/editor_frame.h"
#include "game/board.h"
#include "game/game_state.h"
#include "game/question.h"
#include "game/spinner.h"
#include "game/title_board.h"
#include "game/turns.h"
#include "platform/png_io.h"
#include "platform/video.h"
#include "toolkit/colours.h"
#include "toolkit/display.h"
#include "toolkit/graphics.h"
#include "toolkit/pictures.h"
#include "toolkit/primitives.h"
#include "tools/assetbuilder/assetbuilder.h"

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

// An image drawn at `at` must stay within `area`.
bool Fits(Size s, game::Spot at, game::BoardField area) {
  return s.width > 0 && s.height > 0 && at.x >= area.x1 && at.y >= area.y1 &&
         at.x + s.width - 1 <= area.x2 && at.y + s.height - 1 <= area.y2;
}

// What lies inside a box's outline.
game::BoardField InsideOutline(const toolkit::ScreenRect& box) {
  return {box.x1 + 1, box.y1 + 1, box.x2 - 1, box.y2 - 1};
}

std::string Name(const game::BoardField& f) {
  return "(" + std::to_string(f.x1) + "," + std::to_string(f.y1) + ")-(" + std::to_string(f.x2) +
         "," + std::to_string(f.y2) + ")";
}

// The places the programs give each image, from the game's board layout and the editor's frame.
bool CheckImages(const assetbuilder::Outputs& out, std::string& error) {
  auto game_bundle = out.bundles.find("gamepics.img");
  auto editor_bundle = out.bundles.find("edpics.img");
  if (game_bundle == out.bundles.end() || game_bundle->second.size() != game::kGamePictureCount) {
    error = "gamepics.img must hold exactly " + std::to_string(game::kGamePictureCount) + " images";
    return false;
  }
  if (editor_bundle == out.bundles.end() || editor_bundle->second.size() != editor::kPictureCount) {
    error = "edpics.img must hold exactly " + std::to_string(editor::kPictureCount) + " image";
    return false;
  }
  if (!out.files.contains("Trivia.pcx")) {
    error = "no layout writes Trivia.pcx";
    return false;
  }
  const auto size = [&](int picture) {
    return ImageSize(game_bundle->second[static_cast<std::size_t>(picture)]);
  };
  // The character: both sides' pictures cover each other and stay on the stage the game whitens
  // after the game-over box.
  const Size side1 = size(game::kSide1Picture), side2 = size(game::kSide2Picture);
  if (side1.width != side2.width || side1.height != side2.height) {
    error = "gamepics images " + std::to_string(game::kSide1Picture) + " and " +
            std::to_string(game::kSide2Picture) + " must be of one size";
    return false;
  }
  struct Place {
    int picture;
    game::Spot at;
    game::BoardField area;
  };
  const Place places[] = {
      {game::kSide1Picture, game::kCharacterSpot, game::kCharacterStage},
      {game::kSide2Picture, game::kCharacterSpot, game::kCharacterStage},
      {game::kWrongAnswerPicture, game::kResultPictureSpot, InsideOutline(game::kResultBoxRect)},
      {game::kRightAnswerPictures[0], game::kResultPictureSpot,
       InsideOutline(game::kResultBoxRect)},
      {game::kRightAnswerPictures[1], game::kResultPictureSpot,
       InsideOutline(game::kResultBoxRect)},
      {game::kGameOverPicture, game::kGameOverPictureSpot, game::kCharacterStage},
  };
  for (const Place& p : places) {
    if (!Fits(size(p.picture), p.at, p.area)) {
      error = "gamepics image " + std::to_string(p.picture) + " does not fit " + Name(p.area);
      return false;
    }
  }
  // The editor repaints its left panel below the image.
  const game::BoardField above_panel = {0, 0, editor::kLeftPanel.x2, editor::kLeftPanel.y1 - 1};
  if (!Fits(ImageSize(editor_bundle->second[0]), {editor::kPictureX, editor::kPictureY},
            above_panel)) {
    error = "edpics image does not fit " + Name(above_panel);
    return false;
  }
  return true;
}

// Writes a file whole: a new file beside it replaces the old one only when complete.
bool WriteWhole(const fs::path& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
  const fs::path temp = path.string() + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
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
  toolkit::SetPalette();
  game::GameState& state = game::State();
  toolkit::PictureBundle editor_pictures;
  if (toolkit::ReadPictureBundle("gamepics.img", game::kGamePictureCount, state.pictures) != 0 ||
      toolkit::ReadPictureBundle("edpics.img", editor::kPictureCount, editor_pictures) != 0) {
    std::fprintf(stderr, "assetbuilder: the picture bundles cannot be read\n");
    return 1;
  }
  auto save = [&](const std::string& name) {
    return platform::WriteScreenPng((out / name).string());
  };
  platform::Screen().fill(colour::kBlack);
  game::DrawTitleBoard(state.pictures);
  const platform::ScreenPixels board = platform::Screen();
  bool ok = save("board.png");
  // The side 2 character, and a game in progress: labels, fields and the spinner marker, all
  // drawn by the game's own code.
  game::ShowCharacter(2);
  ok = save("board-side2.png") && ok;
  const char* names[game::kBoardCategories + 1] = {"", "History", "Science", "Sports", "Music"};
  for (int k = 1; k <= game::kBoardCategories; ++k) {
    state.board_category_names[static_cast<std::size_t>(k)] = names[k];
    game::ShowCategoryName(k);
  }
  state.sides[1].side_name = "Ann";
  state.sides[2].side_name = "Bob";
  state.scores = {0, 350, 150};
  for (int side = 1; side <= game::kSides; ++side) {
    game::ShowScore(side, state.scores[static_cast<std::size_t>(side)]);
    game::ShowSideName(side);
  }
  state.turn_number = 7;
  game::ShowTurnAndValue();
  game::ShowPoints(50);
  constexpr int kStoppedAt = 20;
  for (int p = 1; p <= game::kRingPlaces; ++p) {
    game::DrawMarker(p, p == kStoppedAt ? game::kMarkerStopped : game::kMarkerMoving);
  }
  game::DrawBonusBar(18);
  ok = save("board-game.png") && ok;
  // Each result picture in the result box; the game-over picture under its box.
  for (int picture :
       {game::kWrongAnswerPicture, game::kRightAnswerPictures[0], game::kRightAnswerPictures[1]}) {
    platform::Screen() = board;
    game::OpenResultBox(picture);
    ok = save("result-" + std::to_string(picture) + ".png") && ok;
    toolkit::CloseBox(game::kResultBoxRect);
  }
  platform::Screen() = board;
  game::OpenGameOverBox();
  ok = save("result-" + std::to_string(game::kGameOverPicture) + ".png") && ok;
  toolkit::CloseBox(game::kGameOverRect);
  platform::Screen().fill(colour::kBlack);
  editor::DrawEditorFrame(editor_pictures);
  ok = save("editor.png") && ok;
  return ok ? 0 : 1;
}

// The sizes of the icon theme's folders that desktops look in first.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The icon at size x size, every pixel the average of the picture's area it covers (alpha
// weighted), so a size that is no whole multiple keeps the shapes without dropping rows.
std::vector<std::uint8_t> ScaledIcon(const assetbuilder::Icon& icon, int size) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size) * 4);
  const double sx = static_cast<double>(icon.width) / size;
  const double sy = static_cast<double>(icon.height) / size;
  for (int oy = 0; oy < size; ++oy) {
    for (int ox = 0; ox < size; ++ox) {
      double r = 0, g = 0, b = 0, a = 0, area = 0;
      const double x0 = ox * sx, x1 = (ox + 1) * sx, y0 = oy * sy, y1 = (oy + 1) * sy;
      for (int y = static_cast<int>(y0); y < icon.height && y < y1; ++y) {
        const double h = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
        for (int x = static_cast<int>(x0); x < icon.width && x < x1; ++x) {
          const double cover = h * (std::min<double>(x + 1, x1) - std::max<double>(x, x0));
          area += cover;
          const int c = icon.pixels[static_cast<std::size_t>(y * icon.width + x)];
          if (c < 0) continue;
          const platform::Rgb8 rgb = platform::IndexColour(c);
          r += cover * rgb.r;
          g += cover * rgb.g;
          b += cover * rgb.b;
          a += cover;
        }
      }
      std::uint8_t* p = &rgba[static_cast<std::size_t>(oy * size + ox) * 4];
      if (a > 0) {
        p[0] = static_cast<std::uint8_t>(std::lround(r / a));
        p[1] = static_cast<std::uint8_t>(std::lround(g / a));
        p[2] = static_cast<std::uint8_t>(std::lround(b / a));
        p[3] = static_cast<std::uint8_t>(std::lround(255 * a / area));
      }
    }
  }
  return rgba;
}

// assetbuilder --icons <assets dir> <icons dir>: runs icon.layout and writes each icon it saves
// as <icons dir>/<size>x<size>/apps/<name>.png, the layout of an icon theme.
int Icons(const fs::path& assets, const fs::path& out) {
  assetbuilder::Outputs outputs;
  std::string error;
  if (!assetbuilder::RunLayout(assets / "icon.layout", outputs, error)) {
    std::fprintf(stderr, "assetbuilder: %s\n", error.c_str());
    return 1;
  }
  if (outputs.icons.empty()) {
    std::fprintf(stderr, "assetbuilder: icon.layout saves no icon\n");
    return 1;
  }
  toolkit::SetPalette();
  for (const auto& [name, icon] : outputs.icons) {
    if (icon.width != icon.height) {
      std::fprintf(stderr, "assetbuilder: the icon %s is not square\n", name.c_str());
      return 1;
    }
    for (const int size : kIconSizes) {
      const std::string side = std::to_string(size);
      const fs::path folder = out / (side + "x" + side) / "apps";
      std::error_code ec;
      fs::create_directories(folder, ec);
      const fs::path path = folder / (name + ".png");
      if (!platform::WriteRgbaPng(path.string(), size, size, ScaledIcon(icon, size).data())) {
        std::fprintf(stderr, "assetbuilder: %s: cannot be written\n", path.string().c_str());
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--preview") return Preview(argv[2], argv[3]);
  if (argc == 4 && std::string(argv[1]) == "--icons") return Icons(argv[2], argv[3]);
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: assetbuilder <assets dir> <program disk dir>\n"
                 "       assetbuilder --icons <assets dir> <icons dir>\n");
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
