#pragma once
// The deck of the tutorial battles: in the tutorial's fights it deals a
// designed order, unshuffled, and starts it again when it runs out; in any
// other stage it is the plain shuffled deck.
#include <vector>

#include "battle/cards/deck.h"
#include "core/tutorial_stage.h"

namespace ember {

class TutorialDeck : public Deck {
 public:
  // The designed orders, as dealt: player, enemy alternately three times,
  // then four to the table in the first hand.
  static const std::vector<int> kFight1Order;
  static const std::vector<int> kFight2Order;

  // A new player sent straight into the tutorial battle (no title screen
  // before it) is in their first fight: the stage records it as the title's
  // start control would, then the deck is made.
  void Awake() override;
  void Shuffle() override;

  std::string TypeName() const override { return "TutorialDeck"; }

 private:
  // The value array holds a designed order, not the forty cards.
  bool designed_ = false;
};

}  // namespace ember
