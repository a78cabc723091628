// The layout scripts: one drawing command per line, drawn through the graphics layer.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/video.h"
#include "toolkit/colours.h"
#include "toolkit/graphics.h"
#include "toolkit/pcx.h"
#include "tools/assetbuilder/assetbuilder.h"

namespace assetbuilder {
namespace {

constexpr int kTransparent = -1;  // in Art::pixels: the screen's pixel stays as it is
// This value never reaches Art::pixels, because ReadArt rejects the file when it meets it.
constexpr int kNoArtPixel = -2;   // a character that stands for no pixel

int ArtColour(char c) {
  switch (c) {
    case '.': return colour::kBlack;
    case 'b': return colour::kSkyBlue;
    case 'o': return colour::kOrange;
    case 'w': return colour::kWhite;
    case ' ':
    case '-': return kTransparent;
    default: return kNoArtPixel;
  }
}

// Splits a line into words; a double-quoted text is one word (without its quotes).
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    if (line[i] == '"') {
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string::npos) {
        error = "unterminated text";
        return false;
      }
      // An empty pair of quotes still adds an empty word, so the words after it keep their
      // positions.
      words.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
    words.push_back(line.substr(i, end - i));
    i = end;
  }
  return true;
}

// Accepts a word only if the whole of it is a decimal integer that fits an int. For "12x" the
// conversion stops after 2 of 3 characters, so the word is refused, though value has already been
// set to 12.
bool ParseNumber(const std::string& word, int& value) {
  if (word.empty()) return false;
  std::size_t used = 0;
  try {
    value = std::stoi(word, &used);
  } catch (...) {
    return false;
  }
  return used == word.size();
}

// Takes a colour name or a plain number in the palette's range. Names are matched exactly, in
// lower case.
bool ParseColour(const std::string& word, int& value) {
  static const std::map<std::string, int> kNames = {{"black", colour::kBlack},
                                                    {"blue", colour::kSkyBlue},
                                                    {"orange", colour::kOrange},
                                                    {"white", colour::kWhite}};
  auto it = kNames.find(word);
  if (it != kNames.end()) {
    value = it->second;
    return true;
  }
  return ParseNumber(word, value) && value >= colour::kBlack && value <= colour::kWhite;
}

// A filled ellipse, row by row.
void FillEllipse(int cx, int cy, int rx, int ry) {
  // The half-pixel added to each radius makes the ellipse reach the outer edge of its last pixels,
  // so the end rows are not reduced to a single point. With both radii 2, the row at dy = 2 has t
  // = 0.8 and half = floor(2.5 * 0.6) = 1, so the rows are 3, 5, 5, 5 and 3 pixels wide.
  for (int dy = -ry; dy <= ry; ++dy) {
    const double t = ry == 0 ? 0.0 : static_cast<double>(dy) / (ry + 0.5);
    const int half =
        static_cast<int>(std::floor((rx + 0.5) * std::sqrt(std::max(0.0, 1.0 - t * t))));
    gfx::FillBar(cx - half, cy + dy, cx + half, cy + dy);
  }
}

// A filled rectangle with rounded corners of radius r.
void FillRoundBar(int x1, int y1, int x2, int y2, int r) {
  for (int y = y1; y <= y2; ++y) {
    int inset = 0;
    // The distance to the nearer of the top and bottom edges lets one formula shape all four
    // corners.
    const int from_edge = std::min(y - y1, y2 - y);
    if (from_edge < r) {
      // The circle is measured at the middle of the pixel row, hence the 0.5. For r = 4 the first
      // row has d = 3.5 and an inset of round(4 - 1.94) = 2, the next has 1, and the two after
      // that have 0.
      const double d = r - from_edge - 0.5;
      inset = static_cast<int>(std::lround(r - std::sqrt(std::max(0.0, r * r - d * d))));
    }
    gfx::FillBar(x1 + inset, y, x2 - inset, y);
  }
}

// Carries out script commands one at a time. What a command draws stays on the shared screen, and
// save, icon and pcx copy from that screen, so the order of the script's lines decides what each
// output contains.
class Interpreter {
 public:
  Interpreter(std::filesystem::path folder, Outputs& outputs)
      : folder_(std::move(folder)), outputs_(outputs) {}

  // Runs one command, with its name in w[0], so the caller must not pass an empty list. Each
  // branch checks its arguments before it draws or stores, so a refused command leaves the screen
  // and the outputs as they were.
  bool Run(const std::vector<std::string>& w, std::string& error) {
    const std::string& op = w[0];
    std::vector<int> n;
    // Parses count words starting at index from into n, replacing what was there. Only a minimum
    // is checked; words beyond it are left for the branch to use or ignore. The message counts all
    // the values after the command name, so numbers(2, 4) reports 5.
    auto numbers = [&](std::size_t from, std::size_t count) {
      n.clear();
      if (w.size() < from + count) {
        error = op + ": expects " + std::to_string(from + count - 1) + " values";
        return false;
      }
      for (std::size_t i = from; i < from + count; ++i) {
        int v = 0;
        if (!ParseNumber(w[i], v)) {
          error = op + ": '" + w[i] + "' is no number";
          return false;
        }
        n.push_back(v);
      }
      return true;
    };
    int colour = 0;
    // Parses the word at index i into the shared colour variable, which the branches use after
    // this returns true.
    auto colour_at = [&](std::size_t i) {
      if (w.size() <= i || !ParseColour(w[i], colour)) {
        error = op + ": expects a colour (black, blue, orange, white)";
        return false;
      }
      return true;
    };

    if (op == "clear") {
      if (!colour_at(1)) return false;
      gfx::SetFillColour(colour);
      gfx::FillBar(0, 0, platform::kScreenWidth - 1, platform::kScreenHeight - 1);
    } else if (op == "fill" || op == "frame" || op == "line" || op == "framedbar") {
      if (!colour_at(1) || !numbers(2, 4)) return false;
      if (op == "fill") {
        gfx::SetFillColour(colour);
        gfx::FillBar(n[0], n[1], n[2], n[3]);
      } else if (op == "frame") {
        gfx::SetDrawColour(colour);
        gfx::DrawFrame(n[0], n[1], n[2], n[3]);
      } else {
        gfx::SetDrawColour(colour);
        gfx::DrawLine(n[0], n[1], n[2], n[3]);
      }
    } else if (op == "circle") {
      if (!colour_at(1) || !numbers(2, 3)) return false;
      gfx::SetDrawColour(colour);
      gfx::DrawCircle(n[0], n[1], n[2]);
    } else if (op == "ellipse") {
      if (!colour_at(1) || !numbers(2, 4)) return false;
      gfx::SetFillColour(colour);
      FillEllipse(n[0], n[1], n[2], n[3]);
    } else if (op == "roundbar") {
      if (!colour_at(1) || !numbers(2, 5)) return false;
      gfx::SetFillColour(colour);
      FillRoundBar(n[0], n[1], n[2], n[3], n[4]);
    } else if (op == "pixel") {
      if (!colour_at(1) || !numbers(2, 2)) return false;
      gfx::PutPixel(n[0], n[1], colour);
    } else if (op == "text") {
      // text <colour> <8x8|small> <size> <x> <y> "<text>" [centre] [vertical]
      if (!colour_at(1)) return false;
      if (w.size() < 7 || (w[2] != "8x8" && w[2] != "small")) {
        error = "text: expects colour, font (8x8 or small), size, x, y and a text";
        return false;
      }
      int size = 0, x = 0, y = 0;
      if (!ParseNumber(w[3], size) || !ParseNumber(w[4], x) || !ParseNumber(w[5], y)) {
        error = "text: size, x and y must be numbers";
        return false;
      }
      bool centre = false, vertical = false;
      // The options follow the text at index 6 and may come in either order; an unknown one stops
      // the command before anything is drawn.
      for (std::size_t i = 7; i < w.size(); ++i) {
        if (w[i] == "centre") {
          centre = true;
        } else if (w[i] == "vertical") {
          vertical = true;
        } else {
          error = "text: unknown option '" + w[i] + "'";
          return false;
        }
      }
      gfx::SetDrawColour(colour);
      gfx::SelectFont(w[2] == "8x8" ? gfx::Font::Default8x8 : gfx::Font::Small,
                      vertical ? gfx::Direction::Vertical : gfx::Direction::Horizontal, size);
      gfx::SetTextAlign(centre ? gfx::HAlign::Centre : gfx::HAlign::Left, gfx::VAlign::Top);
      gfx::DrawText(x, y, w[6]);
      // Alignment and font are settings of the graphics layer that outlast the call, so they are
      // put back to left, top and the 8x8 font at size 1.
      gfx::SetTextAlign(gfx::HAlign::Left, gfx::VAlign::Top);
      gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Horizontal, 1);
    } else if (op == "art") {
      // art <file> <x> <y> [mirror]
      if (w.size() < 4 || !numbers(2, 2)) {
        // When a word is present but is no number, numbers has already set a more exact message,
        // which is kept.
        if (error.empty()) error = "art: expects a file, x and y";
        return false;
      }
      const bool mirror = w.size() > 4 && w[4] == "mirror";
      Art art;
      if (!ReadArt(folder_ / w[1], art, error)) return false;
      for (int y = 0; y < art.height; ++y) {
        for (int x = 0; x < art.width; ++x) {
          // The pixels are stored row by row from the top, so row y starts at y * width.
          const int c = art.pixels[static_cast<std::size_t>(y * art.width + x)];
          // Negative entries are transparent and leave the screen's pixel alone. Mirroring flips
          // only the target column: in art 8 pixels wide, x = 0 lands on column 7.
          if (c >= 0) gfx::PutPixel(n[0] + (mirror ? art.width - 1 - x : x), n[1] + y, c);
        }
      }
    } else if (op == "save") {
      // save <bundle> <x1> <y1> <x2> <y2>: the rectangle becomes the bundle's next image
      if (w.size() < 6 || !numbers(2, 4)) {
        if (error.empty()) error = "save: expects a bundle name and a rectangle";
        return false;
      }
      std::vector<std::uint8_t> image(gfx::ImageBytes(n[0], n[1], n[2], n[3]));
      gfx::SaveImage(n[0], n[1], n[2], n[3], image);
      // The first save to a name creates the bundle and later ones append, so the order of the
      // save lines fixes the index under which a program finds each image.
      outputs_.bundles[w[1]].push_back(std::move(image));
    } else if (op == "icon") {
      // icon <name> <x1> <y1> <x2> <y2> <colour>: the rectangle, the colour made transparent
      if (w.size() < 7 || !numbers(2, 4) || !colour_at(6)) {
        if (error.empty()) error = "icon: expects a name, a rectangle and a colour";
        return false;
      }
      // The corners must be in order and on the screen, so the icon is at least one pixel in size
      // and each pixel read below exists.
      if (n[0] < 0 || n[1] < 0 || n[2] >= platform::kScreenWidth ||
          n[3] >= platform::kScreenHeight || n[2] < n[0] || n[3] < n[1]) {
        error = "icon: the rectangle must lie on the screen";
        return false;
      }
      // Both corners belong to the rectangle, hence the 1: from x 10 to 41 the icon is 32 pixels
      // wide.
      Icon icon{n[2] - n[0] + 1, n[3] - n[1] + 1, {}};
      for (int y = n[1]; y <= n[3]; ++y) {
        for (int x = n[0]; x <= n[2]; ++x) {
          const int c = gfx::GetPixel(x, y);
          icon.pixels.push_back(c == colour ? -1 : c);
        }
      }
      // Unlike save, a second icon of the same name replaces the first; pcx files behave the same
      // way.
      outputs_.icons[w[1]] = std::move(icon);
    } else if (op == "pcx") {
      if (w.size() < 2) {
        error = "pcx: expects a file name";
        return false;
      }
      outputs_.files[w[1]] = toolkit::EncodePcx(platform::Screen());
    } else {
      error = "unknown command '" + op + "'";
      return false;
    }
    return true;
  }

 private:
  std::filesystem::path folder_;
  Outputs& outputs_;
};

}  // namespace

// Builds the grid row by row, with the first pixel row setting the width that the others must
// match. After a failure art may hold the rows read so far, so callers should use it only when
// this returns true.
bool ReadArt(const std::filesystem::path& path, Art& art, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path.string() + ": cannot be read";
    return false;
  }
  art = Art{};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Files with CRLF line ends may keep the carriage return, which would otherwise count as an
    // unknown pixel at the end of the row.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Empty lines are skipped, but a line of spaces is a row of transparent pixels, so trailing
    // spaces count towards the width.
    if (line.empty() || line[0] == '#') continue;
    if (art.height > 0 && static_cast<int>(line.size()) != art.width) {
      error = path.string() + ":" + std::to_string(number) + ": row of " +
              std::to_string(line.size()) + " pixels, the rows above have " +
              std::to_string(art.width);
      return false;
    }
    art.width = static_cast<int>(line.size());
    for (char c : line) {
      const int colour = ArtColour(c);
      if (colour == kNoArtPixel) {
        error = path.string() + ":" + std::to_string(number) + ": unknown pixel '" + c + "'";
        return false;
      }
      art.pixels.push_back(colour);
    }
    ++art.height;
  }
  if (art.height == 0) {
    error = path.string() + ": no pixels";
    return false;
  }
  return true;
}

// Runs the script from top to bottom with one interpreter and stops at the first line that fails.
// Outputs stored by earlier lines stay in place, so a false result can come with partly filled
// outputs.
bool RunLayout(const std::filesystem::path& script, Outputs& outputs, std::string& error) {
  std::ifstream in(script);
  if (!in) {
    error = script.string() + ": cannot be read";
    return false;
  }
  Interpreter interpreter(script.parent_path(), outputs);
  std::string line;
  int number = 0;
  std::vector<std::string> words;
  while (std::getline(in, line)) {
    // Blank and comment lines are counted too, so that the number in a message matches the line in
    // the script.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string message;
    // A blank or comment line splits into no words and must not reach Run, which reads the first
    // word unchecked.
    if (!SplitWords(line, words, message) || (!words.empty() && !interpreter.Run(words, message))) {
      error = script.string() + ":" + std::to_string(number) + ": " + message;
      return false;
    }
  }
  return true;
}

}  // namespace assetbuilder
