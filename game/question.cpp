#include "game/question.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "content/records.h"
#include "game/board.h"
#include "game/classroom_rules.h"
#include "game/game_state.h"
#include "game/scoring.h"
#include "game/tunes.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "toolkit/graphics.h"
#include "toolkit/music.h"
#include "toolkit/primitives.h"
#include "toolkit/random.h"

namespace game {
namespace {

constexpr int kQuestionX = 40;
constexpr int kQuestionTop = 74;
constexpr int kQuestionRowStep = 10;
constexpr int kQuestionRows = 3;
constexpr int kAnswerTop = 119;
constexpr int kAnswerRowStep = 12;
constexpr int kPromptX = 78, kPromptY = 175;
// The outline around the chosen answer row a (0..3).
constexpr int kHighlightX1 = 36, kHighlightX2 = 283;
constexpr int kHighlightTop = 117, kHighlightBottom = 128;
constexpr int kHighlightColour = colour::kWhite;
// The show-answer rule outlines the right answer's row in another colour than the chosen one.
constexpr int kRightRowColour = colour::kOrange;

constexpr int kStripFontSize = 4;  // the small font's 10-pixel strip

// The two right-answer pictures take turns; the animation frame holds the one shown.
constexpr int kFirstFrame = kRightAnswerPictures[0], kSecondFrame = kRightAnswerPictures[1];

// Sounds.
constexpr int kTimeOutHz1 = 20, kTimeOutMs1 = 160;
constexpr int kTimeOutHz2 = 30, kTimeOutMs2 = 150;
constexpr int kAfterAnswerMs = 1000;
constexpr int kSignalHz = 200, kSignalMs = 150;  // before each half of the award count
constexpr int kChirpHz1 = 440, kChirpHz2 = 450;
constexpr int kBonusCountMs = 10;
constexpr int kBetweenCountsMs = 500;
constexpr int kTuneMiddleMs = 100, kTuneEndMs = 400;
constexpr int kSweepBaseHz = 150, kSweepFrom = 255, kSweepTo = 85, kSweepStepMs = 4;
constexpr int kBabbleToneMs = 10;
constexpr std::array<std::array<int, 9>, 3> kBabble = {{
    {391, 392, 346, 390, 386, 387, 400, 330, 359},
    {356, 394, 391, 368, 367, 359, 366, 392, 368},
    {393, 378, 399, 397, 389, 375, 393, 392, 378},
}};
constexpr std::array<int, 3> kBabbleRestMs = {150, 150, 250};
constexpr int kSweepRestMs = 150;
constexpr int kPenaltyFlashes = 5;
constexpr int kPenaltyHz = 140, kPenaltyMs = 50, kFlashMs = 200;
constexpr int kPenaltyEndHz = 30, kPenaltyEndMs = 300, kPenaltyRestMs = 1000;

constexpr std::uint8_t kNoAnswer = 255;  // never a key code the countdown keeps

// The outline around answer row a (0..3).
void OutlineRow(int a, int colour) {
  gfx::SetDrawColour(colour);
  gfx::DrawFrame(kHighlightX1, kHighlightTop + kAnswerRowStep * a, kHighlightX2,
                 kHighlightBottom + kAnswerRowStep * a);
}

void Tone(int hz, int ms) {
  platform::Sound(hz);
  platform::Delay(ms);
}

void Chirp() {
  Tone(kChirpHz1, kChirpToneMs);
  Tone(kChirpHz2, kChirpToneMs);
  platform::NoSound();
}

void DrawPicture(int index) {
  gfx::DrawImage(kResultPictureSpot.x, kResultPictureSpot.y, State().pictures.Image(index),
                 gfx::PutMode::Copy);
}

// Characters [from, from + 30) of the question, or less where it is shorter.
std::string_view QuestionRow(std::string_view question, int row) {
  const std::size_t from = static_cast<std::size_t>(row) * content::kQuestionLineLength;
  if (from >= question.size()) return {};
  return question.substr(from, content::kQuestionLineLength);
}

// Draws the four answers in a fresh random order; returns the row (1..4) of the correct one.
int DrawShuffledAnswers(const content::QuestionRecord& question) {
  toolkit::Randomize();
  std::string used;
  int correct_row = 1;
  for (int i = 0; i < content::kAnswersPerQuestion; ++i) {
    int r = 0;
    do {
      r = toolkit::Random(content::kAnswersPerQuestion) + 1;
    } while (used.find(static_cast<char>('0' + r)) != std::string::npos);
    if (r == 1) correct_row = i + 1;
    used.push_back(static_cast<char>('0' + r));
    const std::string line =
        std::to_string(i + 1) + " " + question.answers[static_cast<std::size_t>(r - 1)];
    gfx::DrawText(kQuestionX, kAnswerTop + kAnswerRowStep * i, line);
  }
  return correct_row;
}

// White with a black outline and title, and a full row of diamonds.
void ShowBonusStrip() {
  gfx::SetFillColour(colour::kWhite);
  gfx::SetDrawColour(kFieldInk);
  gfx::FramedBar(kBonusStrip.x1, kBonusStrip.y1, kBonusStrip.x2, kBonusStrip.y2);
  gfx::SelectFont(gfx::Font::Small, gfx::Direction::Horizontal, kStripFontSize);
  gfx::DrawText(kBonusStripTitle.x, kBonusStripTitle.y, "Bonus Points");
  gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Horizontal, 1);
  DrawDiamonds(kBonusStripDiamonds, kBonusBarDiamonds, kDiamondColour);
  gfx::SetDrawColour(kInk);
  gfx::SetFillColour(kPaper);
}

bool IsAnswerKey(std::uint8_t key) { return key >= '1' && key <= '4'; }

// One bonus point goes; at every even value a diamond of the strip goes with a click.
void BonusTick(GameState& state) {
  --state.bonus_points;
  if (state.bonus_points % 2 != 0) return;
  platform::Sound(kTickClickHz);
  EraseDiamond(kBonusStripDiamonds, state.bonus_points / 2);
  platform::Delay(kTickClickMs);
  platform::NoSound();
}

static_assert(kBonusTickMs * kBonusPointsAtStart == kAnswerSecondsAtStart * 1000,
              "the countdown's usual tick is the answer time's");

// The countdown: waits for "1" to "4" while the bonus points drop one every tick (kBonusTickMs
// unless the answer-time rule spreads them over another time).
// Each pass looks for a key until the next drop is due, then drops a point when its time has
// come, so a key that arrives just as the last point drops is taken in the same pass. Other
// keys (both codes of an extended key) are read and thrown away without touching the timing.
std::uint8_t RunCountdown(GameState& state) {
  const int tick_ms = BonusTickMs(state.rules);
  std::uint64_t next_drop = platform::Ticks() + static_cast<std::uint64_t>(tick_ms);
  std::uint8_t answer = kNoAnswer;
  do {
    answer = kNoAnswer;
    const std::uint64_t now = platform::Ticks();
    const int left = next_drop > now ? static_cast<int>(next_drop - now) : 0;
    if (platform::PollKey(left)) {
      const platform::DosKey key = platform::ReadKey();
      answer = key.extended ? kNoAnswer : key.code;
    }
    if (platform::Ticks() >= next_drop) {
      BonusTick(state);
      next_drop += static_cast<std::uint64_t>(tick_ms);
    }
  } while (!IsAnswerKey(answer) && state.bonus_points > 0);
  return answer;
}

// Takes one bonus point off the board's bonus bar.
void DrainBonusPoint(GameState& state) {
  --state.bonus_points;
  if (state.bonus_points % 2 != 0) return;
  EraseDiamond(kBonusBar, state.bonus_points / 2);
}

// Counts a right answer's points into the current side's score.
void AwardPoints(GameState& state) {
  const int s = CurrentSide(state);
  const std::int64_t b = std::max<std::int64_t>(state.bonus_points, 0);
  const Award award = AwardFor(state.point_value, b, state.doubling_count);
  Tone(kSignalHz, kSignalMs);
  platform::NoSound();
  state.points_to_award = static_cast<std::int32_t>(award.total);

  // The points box counts up to the total while the bonus bar empties.
  const std::int64_t before_bonus = award.total - b;
  for (std::int64_t i = 1; i <= b; ++i) {
    ShowPoints(before_bonus + i);
    Chirp();
    platform::Delay(kBonusCountMs);
    DrainBonusPoint(state);
  }
  platform::NoSound();
  platform::Delay(kBetweenCountsMs);
  Tone(kSignalHz, kSignalMs);
  platform::NoSound();

  // Then the points move into the score.
  const std::int64_t score = state.scores[static_cast<std::size_t>(s)];
  const std::int64_t total = award.total;
  const std::int64_t step = CountUpStep(total);
  for (std::int64_t i = 0; i < total;) {
    i = std::min(i + step, total);
    ShowScore(s, ScoreAfterAward(score, i));
    ShowPoints(total - i);
    Chirp();
    platform::Delay(kCountStepMs);
  }
  state.scores[static_cast<std::size_t>(s)] =
      static_cast<std::int32_t>(ScoreAfterAward(score, total));
}

void RightAnswer(GameState& state) {
  state.animation_frame = kFirstFrame;
  const int t = toolkit::Random(kTunes) + 1;
  OpenResultBox(kFirstFrame);
  PlayRightAnswerTune(t);
  ToggleAnimationFrame();
  platform::Delay(kTuneMiddleMs);
  PlayRightAnswerTune(t);
  ToggleAnimationFrame();
  platform::Delay(kTuneEndMs);
  toolkit::CloseBox(kResultBoxRect);
  AwardPoints(state);
}

// Takes a wrong answer's penalty off the current side's score.
void TakePenalty(GameState& state) {
  const int s = CurrentSide(state);
  const std::int64_t p = PenaltyFor(state.doubling_count);
  gfx::SetFillColour(kNumberColour);
  for (int i = 0; i < kPenaltyFlashes; ++i) {
    ShowPoints(-p);
    Tone(kPenaltyHz, kPenaltyMs);
    platform::NoSound();
    platform::Delay(kFlashMs);
    FillField(kPointsBox, kNumberColour);
    platform::Delay(kFlashMs);
  }
  auto& score = state.scores[static_cast<std::size_t>(s)];
  score = static_cast<std::int32_t>(ScoreAfterPenalty(score, p));
  ShowScore(s, score);
  ShowPoints(0);
  Tone(kPenaltyEndHz, kPenaltyEndMs);
  platform::NoSound();
  platform::Delay(kPenaltyRestMs);
}

void WrongAnswer(GameState& state) {
  OpenResultBox(kWrongAnswerPicture);
  for (int f = kSweepFrom; f >= kSweepTo; --f) Tone(kSweepBaseHz + f, kSweepStepMs);
  platform::NoSound();
  platform::Delay(kSweepRestMs);
  for (std::size_t g = 0; g < kBabble.size(); ++g) {
    for (int hz : kBabble[g]) Tone(hz, kBabbleToneMs);
    platform::NoSound();
    platform::Delay(kBabbleRestMs[g]);
  }
  toolkit::CloseBox(kResultBoxRect);
  gfx::SetDrawColour(kFieldInk);
  TakePenalty(state);
}

}  // namespace

void OpenResultBox(int picture) {
  toolkit::OpenBox(kResultBoxColour, kResultBoxRect, "");
  DrawPicture(picture);
}

void ToggleAnimationFrame() {
  GameState& state = State();
  state.animation_frame = state.animation_frame == kFirstFrame ? kSecondFrame : kFirstFrame;
  DrawPicture(state.animation_frame);
}

void PlayRightAnswerTune(int t) {
  const TunePair& tune = kRightAnswerTunes[static_cast<std::size_t>(std::clamp(t, 1, kTunes) - 1)];
  toolkit::PlayTune(tune.first);
  ToggleAnimationFrame();
  toolkit::PlayTune(tune.second);
}

void AskQuestion(int k, int q) {
  GameState& state = State();
  const auto& category =
      state.board_categories[static_cast<std::size_t>(std::clamp(k, 1, kBoardCategories))];
  const auto& question =
      category
          .questions[static_cast<std::size_t>(std::clamp(q, 1, content::kCategoryCapacity) - 1)];

  toolkit::OpenBox(kPaper, kQuestionBoxRect, "");
  gfx::SetDrawColour(kInk);
  for (int row = 0; row < kQuestionRows; ++row) {
    gfx::DrawText(kQuestionX, kQuestionTop + kQuestionRowStep * row,
                  QuestionRow(question.question, row));
  }
  const int correct_row = DrawShuffledAnswers(question);
  gfx::DrawText(kPromptX, kPromptY, "Press number to choose.");

  // The strip covers part of the board's top edge while the question is open.
  std::vector<std::uint8_t> strip_copy(
      gfx::ImageBytes(kBonusStrip.x1, kBonusStrip.y1, kBonusStrip.x2, kBonusStrip.y2));
  gfx::SaveImage(kBonusStrip.x1, kBonusStrip.y1, kBonusStrip.x2, kBonusStrip.y2, strip_copy);
  ShowBonusStrip();
  state.bonus_points = kBonusPointsAtStart;

  platform::FlushKeys();
  const std::uint8_t answer = RunCountdown(state);

  const bool right = IsAnswerKey(answer) && answer - '0' == correct_row;
  if (state.bonus_points <= 0) {
    Tone(kTimeOutHz1, kTimeOutMs1);
    Tone(kTimeOutHz2, kTimeOutMs2);
    platform::NoSound();
  } else {
    OutlineRow(answer - '1', kHighlightColour);
    gfx::SetDrawColour(kFieldInk);
  }
  if (state.rules.show_answer && !right) {
    OutlineRow(correct_row - 1, kRightRowColour);
    gfx::SetDrawColour(kFieldInk);
  }
  platform::Delay(kAfterAnswerMs);

  toolkit::CloseBox(kQuestionBoxRect);
  gfx::DrawImage(kBonusStrip.x1, kBonusStrip.y1, strip_copy, gfx::PutMode::Copy);
  strip_copy.clear();

  // The board's bonus bar shows what is left: erase the full bar, draw the rest.
  DrawDiamonds(kBonusBar, kBonusBarDiamonds, kDiamondErased);
  DrawBonusBar(state.bonus_points / 2);
  gfx::SetDrawColour(kFieldInk);

  if (right) {
    RightAnswer(state);
  } else if (state.bonus_points > 0) {
    WrongAnswer(state);
  }  // else: time is up, nothing changes

  ResetQuestionValues(state);
}

}  // namespace game
