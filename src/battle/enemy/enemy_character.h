#pragma once
// The enemy combatant. It plays one number card per turn: the first card of
// its hand, in hand order, that can capture anything, with that card's best
// capture; otherwise it lays the first card of its hand. It never plays skill
// cards and never changes its mana.
#include <string>
#include <vector>

#include "battle/cards/number_card.h"
#include "battle/characters/character.h"
#include "battle/zones/number_card_zone.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"

namespace ember {

class EnemyCharacter : public Character {
 public:
  using CardList = std::vector<eng::Ref<NumberCard>>;

  // Creation hook: the skill deck, then the hand zone on the same object
  // (unless the scene has set one).
  void Awake() override;

  virtual void ChooseCard(const std::vector<NumberCard*>& cardsInHand, const std::vector<NumberCard*>& cardsOnTable) = 0;
  virtual eng::tween::Sequence PlayCards() = 0;

  // The move the enemy made last, for the screen to tell: the card played
  // and, for a capture, the values it took. `serial` counts the moves.
  struct Move {
    int serial = 0;
    int card = 0;
    std::vector<int> taken;  // empty: the card was laid on the table
    eng::Ref<NumberCard> played;
    CardList takenCards;
  };
  const Move& LastMove() const { return lastMove_; }

  EnemyZone* EnemyCardZone() const { return enemyCardZone.get(); }

  std::string TypeName() const override { return "EnemyCharacter"; }

 protected:
  eng::Ref<EnemyZone> enemyCardZone;
  void RecordMove(NumberCard& card, const CardList& taken);

 private:
  Move lastMove_;
};

class DumbEnemyAI : public EnemyCharacter {
 public:
  void Awake() override;
  // The choice of rules::ChooseEnemyMove on the cards' values, the same
  // rule the designer's calculator and the benchmarks run.
  void ChooseCard(const std::vector<NumberCard*>& cardsInHand, const std::vector<NumberCard*>& cardsOnTable) override;
  // Selects the choice in the zones and returns the capture or the lay, not
  // yet played. With an empty hand the turn passes with an empty move.
  eng::tween::Sequence PlayCards() override;
  // The turn's play; waits a frame while selections of an earlier move are
  // still being cleared, since a capture takes whatever is selected.
  eng::tween::Sequence TurnUpdate() override;

  NumberCard* ChosenCard() const { return chosenCard.get(); }
  const CardList& ChosenCombo() const { return chosenCombo; }

  std::string TypeName() const override { return "DumbEnemyAI"; }

 private:
  CardList chosenCombo;
  eng::Ref<NumberCard> chosenCard;
};

}  // namespace ember
