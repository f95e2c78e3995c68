#pragma once
// A deck that deals prepared card orders, one per run-out of the deck, and
// falls back to plain shuffling when they are used up.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "battle/cards/deck.h"

namespace ember::tutorial {

struct DeckObject {
  std::string name;
  std::vector<int32_t> cards;  // card values in dealing order
};

class DesignedDeck : public Deck {
 public:
  std::vector<DeckObject> _decks;

  // The next designed order, unshuffled, while there is one; then the plain
  // shuffle (of the last order's cards).
  void Shuffle() override;
  size_t DecksLeft() const { return decks.size() + _decks.size(); }
  std::string TypeName() const override { return "DesignedDeck"; }

 private:
  std::deque<DeckObject> decks;
};

}  // namespace ember::tutorial
