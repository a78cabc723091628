// The right-answer tunes: four pairs of music strings; the picture changes between the two.
#pragma once

#include <array>
#include <string_view>

namespace game {

inline constexpr int kTunes = 4;

struct TunePair {
  std::string_view first;
  std::string_view second;
};

// Tunes 1 to 4 are kRightAnswerTunes[0..3]. Strings that set no articulation play with the
// previous string's (the last string of tune 4 ends legato).
inline constexpr std::array<TunePair, kTunes> kRightAnswerTunes = {{
    {"l6T255O4CDC", "t255O3Ap4l8g"},
    {"l7t255o3gab", "l7t255o4co3gp4o4l8c"},
    {"l7t255o4co3bag", "l7t255o3gp4o4l8c"},
    {"MNl7t255o4co3go4c", "MNl7t255o3ggp6MLgf#"},
}};

}  // namespace game
