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
  // The best set of table cards a hand card examined this turn can capture.
  struct Combo {
    eng::Ref<NumberCard> handCard;
    CardList tableCards;
  };

  // Creation hook: the skill deck, then the hand zone on the same object
  // (unless the scene has set one).
  void Awake() override;

  // Fills `combos` for `handCard` with its best capture among `cardsAvailable`
  // (those not above its value); no entry when it captures nothing.
  void Combination(const std::vector<NumberCard*>& cardsAvailable, NumberCard& handCard);
  // Records the best exact capture within `candidates` for `handCard`: the
  // whole list when it adds up exactly, else a single card of equal value,
  // else the largest exact subset (ties: the one whose left-out cards come
  // first by position). An entry already stored gives way only to a single
  // card, or to a longer list when it is not itself a single card.
  void UniqueCombo(const std::vector<NumberCard*>& candidates, NumberCard& handCard);
  static int ListSum(const std::vector<NumberCard*>& cards);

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

  // The stored capture for `handCard`, or null.
  const CardList* ComboFor(const NumberCard* handCard) const;
  EnemyZone* EnemyCardZone() const { return enemyCardZone.get(); }

  std::string TypeName() const override { return "EnemyCharacter"; }

 protected:
  eng::Ref<EnemyZone> enemyCardZone;
  std::vector<Combo> combos;
  void RecordMove(NumberCard& card, const CardList& taken);

 private:
  Move lastMove_;
};

class DumbEnemyAI : public EnemyCharacter {
 public:
  void Awake() override;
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
