/*
 * Keeps a category's question numbers in a shuffled array and hands them out in order, reshuffling
 * when they run out or the count changes.
 */
#include "game/question_deck.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "toolkit/random.h"

namespace game {
namespace {

void Shuffle(QuestionDeck& deck, int count) {
  // Must be read before dealt is cleared. The fallback 0 equals no question number, so an unused
  // deck needs no swap.
  const int last_asked = deck.dealt > 0 ? deck.order[deck.dealt - 1u] : 0;
  deck.size = static_cast<std::uint8_t>(count);
  deck.dealt = 0;
  for (int i = 0; i < count; ++i)
    deck.order[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
  // Fisher-Yates, from the back.
  for (int i = count - 1; i > 0; --i) {
    const int j = toolkit::Random(i + 1);
    std::swap(deck.order[static_cast<std::size_t>(i)], deck.order[static_cast<std::size_t>(j)]);
  }
  // With count 5 the first card trades places with one at index 1 to 4.
  if (count > 1 && deck.order[0] == last_asked) {
    std::swap(deck.order[0], deck.order[1 + static_cast<std::size_t>(toolkit::Random(count - 1))]);
  }
}

}  // namespace

int DealQuestion(QuestionDeck& deck, int count) {
  count = std::clamp(count, 1, content::kCategoryCapacity);
  if (deck.size != count || deck.dealt >= deck.size) Shuffle(deck, count);
  return deck.order[deck.dealt++];
}

}  // namespace game
