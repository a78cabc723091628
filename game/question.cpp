#include "game/question.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "content/records.h"
#include "game/board.h"
#include "game/game_state.h"
#include "game/scoring.h"
#include "game/tunes.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "toolkit/graphics.h"
#include "toolkit/music.h"
#include "toolkit/pictures.h"
#include "toolkit/primitives.h"
#include "toolkit/random.h"

namespace game {
namespace {

// The question box and the result box open over the board.
constexpr toolkit::ScreenRect kQuestionBoxRect = {29, 70, 290, 190};
constexpr toolkit::ScreenRect kResultBoxRect = {29, 70, 290, 183};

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

// The bonus strip shown over the board's top edge while a question is open.
constexpr BoardField kBonusStrip = {20, 17, 300, 27};
constexpr int kStripTitleX = 22, kStripTitleY = 17;
constexpr int kStripFontSize = 4;
constexpr int kStripDiamondsX = 98, kStripDiamondsY = 19;

// The board's bonus bar, and the diamond (character code 4 of the 8x8 font) both bars are made of.
constexpr int kBonusBarX = 98, kBonusBarY = 109;
constexpr int kDiamondPitch = 8;
constexpr int kBarDiamonds = 25;  // one diamond stands for two bonus points
constexpr char kDiamond = '\x04';

// Board fields of Show score and Show points.
constexpr int kScoreTextX[3] = {0, 47, 223};
constexpr int kScoreTextY = 150;
constexpr int kScoreWidth = 6;
constexpr BoardField kPointsBox = {211, 91, 269, 101};
constexpr int kPointsTextX = 218, kPointsTextY = 93;
constexpr int kPointsWidth = 5;

// Right and wrong answers: the result pictures and their place.
constexpr int kWrongPicture = 2;
constexpr int kFirstFrame = 3, kSecondFrame = 4;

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

int SideIndex(int side) { return side == 1 ? 1 : 2; }

std::string Diamonds(int count) {
  return std::string(static_cast<std::size_t>(std::clamp(count, 0, kBarDiamonds)), kDiamond);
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
  gfx::DrawImage(toolkit::kResultPictureX, toolkit::kResultPictureY, State().pictures.Image(index),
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
    const std::string line = std::to_string(i + 1) + " " + question.answers[static_cast<std::size_t>(r - 1)];
    gfx::DrawText(kQuestionX, kAnswerTop + kAnswerRowStep * i, line);
  }
  return correct_row;
}

void ShowBonusStrip() {
  gfx::SetFillColour(3);
  gfx::SetDrawColour(0);
  gfx::FramedBar(kBonusStrip.x1, kBonusStrip.y1, kBonusStrip.x2, kBonusStrip.y2);
  gfx::SelectFont(gfx::Font::Small, gfx::Direction::Horizontal, kStripFontSize);
  gfx::DrawText(kStripTitleX, kStripTitleY, "Bonus Points");
  gfx::SelectFont(gfx::Font::Default8x8, gfx::Direction::Horizontal, 1);
  gfx::SetDrawColour(2);
  gfx::DrawText(kStripDiamondsX, kStripDiamondsY, Diamonds(kBarDiamonds));
  gfx::SetDrawColour(3);
  gfx::SetFillColour(0);
}

bool IsAnswerKey(std::uint8_t key) { return key >= '1' && key <= '4'; }

// One bonus point goes; at every even value a diamond of the strip goes with a click.
void BonusTick(GameState& state) {
  --state.bonus_points;
  if (state.bonus_points % 2 != 0) return;
  platform::Sound(kTickClickHz);
  gfx::SetDrawColour(3);
  gfx::DrawText(kStripDiamondsX + kDiamondPitch * (state.bonus_points / 2), kStripDiamondsY,
                std::string(1, kDiamond));
  gfx::SetDrawColour(0);
  platform::Delay(kTickClickMs);
  platform::NoSound();
}

// The countdown: waits for "1" to "4" while the bonus points drop one every kBonusTickMs.
// Each pass looks for a key until the next drop is due, then drops a point when its time has
// come, so a key that arrives just as the last point drops is taken in the same pass. Other
// keys (both codes of an extended key) are read and thrown away without touching the timing.
std::uint8_t RunCountdown(GameState& state) {
  std::uint64_t next_drop = platform::Ticks() + kBonusTickMs;
  std::uint8_t answer = kNoAnswer;
  do {
    answer = kNoAnswer;
    const std::uint64_t now = platform::Ticks();
    const int left = next_drop > now ? static_cast<int>(next_drop - now) : 0;
    if (platform::PollKey(left)) {
      answer = platform::ReadKey();
      if (answer == platform::key::kExtended) {
        platform::ReadKey();
        answer = kNoAnswer;
      }
    }
    if (platform::Ticks() >= next_drop) {
      BonusTick(state);
      next_drop += kBonusTickMs;
    }
  } while (!IsAnswerKey(answer) && state.bonus_points > 0);
  return answer;
}

// Takes one bonus point off the board's bonus bar.
void DrainBonusPoint(GameState& state) {
  --state.bonus_points;
  if (state.bonus_points % 2 != 0) return;
  gfx::SetDrawColour(3);
  gfx::DrawText(kBonusBarX + kDiamondPitch * (state.bonus_points / 2), kBonusBarY,
                std::string(1, kDiamond));
  gfx::SetDrawColour(0);
}

void AwardPoints(GameState& state, int side) {
  const int s = SideIndex(side);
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
  state.scores[static_cast<std::size_t>(s)] = static_cast<std::int32_t>(ScoreAfterAward(score, total));
}

void RightAnswer(GameState& state) {
  state.animation_frame = kFirstFrame;
  const int t = toolkit::Random(kTunes) + 1;
  toolkit::OpenBox(3, kResultBoxRect, "");
  DrawPicture(kFirstFrame);
  PlayRightAnswerTune(t);
  ToggleAnimationFrame();
  platform::Delay(kTuneMiddleMs);
  PlayRightAnswerTune(t);
  ToggleAnimationFrame();
  platform::Delay(kTuneEndMs);
  toolkit::CloseBox(kResultBoxRect);
  AwardPoints(state, state.current_side);
}

void TakePenalty(GameState& state, int side) {
  const int s = SideIndex(side);
  const std::int64_t p = PenaltyFor(state.doubling_count);
  gfx::SetFillColour(1);
  for (int i = 0; i < kPenaltyFlashes; ++i) {
    ShowPoints(-p);
    Tone(kPenaltyHz, kPenaltyMs);
    platform::NoSound();
    platform::Delay(kFlashMs);
    gfx::SetFillColour(1);
    gfx::FillBar(kPointsBox.x1, kPointsBox.y1, kPointsBox.x2, kPointsBox.y2);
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
  toolkit::OpenBox(3, kResultBoxRect, "");
  DrawPicture(kWrongPicture);
  for (int f = kSweepFrom; f >= kSweepTo; --f) Tone(kSweepBaseHz + f, kSweepStepMs);
  platform::NoSound();
  platform::Delay(kSweepRestMs);
  for (std::size_t g = 0; g < kBabble.size(); ++g) {
    for (int hz : kBabble[g]) Tone(hz, kBabbleToneMs);
    platform::NoSound();
    platform::Delay(kBabbleRestMs[g]);
  }
  toolkit::CloseBox(kResultBoxRect);
  gfx::SetDrawColour(0);
  TakePenalty(state, state.current_side);
}

}  // namespace

void ShowScore(int side, std::int64_t score) {
  const int s = SideIndex(side);
  gfx::SetFillColour(kScoreColour);
  const BoardField& field = kScoreFields[s];
  gfx::FillBar(field.x1, field.y1, field.x2, field.y2);
  gfx::SetDrawColour(0);
  gfx::DrawText(kScoreTextX[s], kScoreTextY, Padded(score, kScoreWidth));
}

void ShowPoints(std::int64_t points) {
  gfx::SetFillColour(1);
  gfx::FillBar(kPointsBox.x1, kPointsBox.y1, kPointsBox.x2, kPointsBox.y2);
  gfx::SetDrawColour(0);
  gfx::DrawText(kPointsTextX, kPointsTextY, Padded(points, kPointsWidth));
}

void DrawBonusBar(int count) {
  gfx::SetDrawColour(2);
  gfx::DrawText(kBonusBarX, kBonusBarY, Diamonds(count));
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
  const auto& category = state.board_categories[static_cast<std::size_t>(std::clamp(k, 1, kBoardCategories))];
  const auto& question =
      category.questions[static_cast<std::size_t>(std::clamp(q, 1, content::kCategoryCapacity) - 1)];

  toolkit::OpenBox(0, kQuestionBoxRect, "");
  gfx::SetDrawColour(3);
  for (int row = 0; row < kQuestionRows; ++row) {
    gfx::DrawText(kQuestionX, kQuestionTop + kQuestionRowStep * row, QuestionRow(question.question, row));
  }
  const int correct_row = DrawShuffledAnswers(question);
  gfx::DrawText(kPromptX, kPromptY, "Press number to choose.");

  // The strip covers part of the board's top edge while the question is open.
  std::vector<std::uint8_t> strip_copy(
      gfx::ImageBytes(kBonusStrip.x1, kBonusStrip.y1, kBonusStrip.x2, kBonusStrip.y2));
  gfx::SaveImage(kBonusStrip.x1, kBonusStrip.y1, kBonusStrip.x2, kBonusStrip.y2, strip_copy);
  ShowBonusStrip();
  state.bonus_points = kBonusPointsAtStart;

  while (platform::KeyPressed()) platform::ReadKey();
  const std::uint8_t answer = RunCountdown(state);

  if (state.bonus_points <= 0) {
    Tone(kTimeOutHz1, kTimeOutMs1);
    Tone(kTimeOutHz2, kTimeOutMs2);
    platform::NoSound();
  } else {
    const int a = answer - '1';
    gfx::SetDrawColour(3);
    gfx::DrawFrame(kHighlightX1, kHighlightTop + kAnswerRowStep * a, kHighlightX2,
                   kHighlightBottom + kAnswerRowStep * a);
    gfx::SetDrawColour(0);
  }
  platform::Delay(kAfterAnswerMs);

  toolkit::CloseBox(kQuestionBoxRect);
  gfx::DrawImage(kBonusStrip.x1, kBonusStrip.y1, strip_copy, gfx::PutMode::Copy);
  strip_copy.clear();

  gfx::SetDrawColour(3);
  gfx::DrawText(kBonusBarX, kBonusBarY, Diamonds(kBarDiamonds));
  DrawBonusBar(state.bonus_points / 2);
  gfx::SetDrawColour(0);

  if (IsAnswerKey(answer) && answer - '0' == correct_row) {
    RightAnswer(state);
  } else if (state.bonus_points > 0) {
    WrongAnswer(state);
  }  // else: time is up, nothing changes

  state.bonus_points = kBonusPointsAtStart;
  state.point_value = kPointValueAtStart;
  state.doubling_count = 0;
}

}  // namespace game
