/*
 * Checks the order in which a deck hands out number cards: first its designed lists, one after
 * another, then shuffled cards. Each test builds a scene with its own lists and compares the
 * values that Deal draws from it.
 */
#include "tutorial/designed_deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "battle/cards/number_card.h"
#include "support/harness.h"

namespace ember::test {
namespace {

using tutorial::DeckObject;
using tutorial::DesignedDeck;

std::vector<int32_t> Ten() { return {4, 3, 4, 2, 1, 10, 2, 2, 3, 4}; }
std::vector<int32_t> Sixteen() { return {3, 1, 3, 6, 9, 6, 1, 2, 5, 10, 1, 9, 4, 2, 10, 10}; }

struct DeckScene {
  eng::test::Harness h;
  DesignedDeck* deck = nullptr;
  explicit DeckScene(std::vector<DeckObject> decks) {
    h.Build([&] {
      deck = eng::GameObject::CreateUI("Deck")->AddComponent<DesignedDeck>();
      deck->_decks = std::move(decks);
    });
  }
  // A draw that gives no card is recorded as -1, so a deck that runs dry shows up as a wrong value
  // in the comparison.
  std::vector<int32_t> Deal(size_t n) {
    std::vector<int32_t> out;
    for (size_t i = 0; i < n; ++i) {
      eng::GameObject* card = deck->Draw();
      out.push_back(card ? card->GetComponent<NumberCard>()->CardValue() : -1);
      if (card) eng::Destroy(card);
    }
    return out;
  }
};

TEST(DesignedDeck, DealsEachDesignedOrderOnceThenShufflesTheLastOnesCards) {
  DeckScene s({{"Ten", Ten()}, {"Sixteen", Sixteen()}});
  EXPECT_EQ(s.Deal(10), Ten());
  EXPECT_EQ(s.Deal(16), Sixteen());
  EXPECT_EQ(s.deck->DecksLeft(), 0u);
  // The order is no longer fixed here, so both sides are sorted and only the set of values has to
  // match.
  std::vector<int32_t> after = s.Deal(16);
  std::vector<int32_t> sortedAfter = after, sortedSixteen = Sixteen();
  std::sort(sortedAfter.begin(), sortedAfter.end());
  std::sort(sortedSixteen.begin(), sortedSixteen.end());
  EXPECT_EQ(sortedAfter, sortedSixteen);
}

TEST(DesignedDeck, WithoutDesignedOrdersIsThePlainDeck) {
  DeckScene s({});
  std::vector<int32_t> dealt = s.Deal(40);
  std::vector<int> counts(11, 0);
  // The clamp keeps the index inside the 11 counters: a -1 lands in slot 0. With 40 draws, four of
  // each value from 1 to 10 leave no room for a missing card.
  for (int32_t v : dealt) ++counts[size_t(std::clamp(v, 0, 10))];
  for (int v = 1; v <= 10; ++v) EXPECT_EQ(counts[size_t(v)], 4) << v;
}

}  // namespace
}  // namespace ember::test
