// Dealing a category's questions like cards: a shuffled order, each question once, and a fresh
// shuffle only when all have been asked.
#pragma once

#include <array>
#include <cstdint>

#include "content/records.h"

namespace game {

struct QuestionDeck {
  std::array<std::uint8_t, content::kCategoryCapacity> order{};  // question numbers 1..50
  std::uint8_t size = 0;   // questions in the deck; 0 before the first deal of a game
  std::uint8_t dealt = 0;  // how many of order have been asked
};

// The next question number (1..count) of a category of `count` questions, drawn with the game's
// random generator. The deck is shuffled anew when it is used up or the count changed; a new
// shuffle never starts with the question that ended the last one, so no question comes twice in
// a row. A count below 1 gives question 1.
int DealQuestion(QuestionDeck& deck, int count);

}  // namespace game
