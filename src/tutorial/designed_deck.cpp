#include "tutorial/designed_deck.h"

namespace ember::tutorial {

void DesignedDeck::Shuffle() {
  if (!_decks.empty()) {
    decks.insert(decks.end(), _decks.begin(), _decks.end());
    _decks.clear();
  }
  if (!decks.empty()) {
    // A copy: the later plain shuffles reorder the deck's own cards, never the
    // designed order, which a second tutorial in the same run deals again.
    const DeckObject& next = decks.front();
    deck = std::vector<int>(next.cards.begin(), next.cards.end());
    decks.pop_front();
    curTopCard = 0;
    return;
  }
  Deck::Shuffle();
}

}  // namespace ember::tutorial
