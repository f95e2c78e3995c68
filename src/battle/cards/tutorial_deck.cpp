#include "battle/cards/tutorial_deck.h"

#include <exception>

#include "engine/log.h"

namespace ember {

const std::vector<int> TutorialDeck::kFight1Order = {4, 3, 4, 2, 1, 10, 2, 2, 3, 4};
const std::vector<int> TutorialDeck::kFight2Order = {3, 1, 3, 6, 9, 6, 1, 2, 5, 10, 1, 9, 4, 2, 10, 10};

namespace {

// A stage that cannot be read deals the plain deck rather than stopping the battle.
TutorialStage StageOrFinished() {
  try {
    return TutorialProgress::Stage();
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[TutorialDeck] ") + e.what() + "The plain deck is dealt.");
    return TutorialStage::FINISHED;
  }
}

}  // namespace

void TutorialDeck::Awake() {
  if (StageOrFinished() == TutorialStage::START) TutorialProgress::Advance(false);
  Deck::Awake();
}

void TutorialDeck::Shuffle() {
  curTopCard = 0;
  switch (StageOrFinished()) {
    case TutorialStage::FIGHT1:
      deck = kFight1Order;
      designed_ = true;
      return;
    case TutorialStage::FIGHT2:
      deck = kFight2Order;
      designed_ = true;
      return;
    default:
      // Back to the forty cards once the tutorial's fight is over.
      if (designed_) deck.reset();
      designed_ = false;
      Deck::Shuffle();
  }
}

}  // namespace ember
