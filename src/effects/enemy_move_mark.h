#pragma once
// Where the enemy's card goes and what it takes, in the enemy's red: a laid
// card's glow lights up as it flies to the table and stays lit a moment
// after it lands; the table cards a capture takes glow while the revealed
// card is held up, until they vanish with it.
#include <string>

#include "battle/enemy/enemy_character.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace ember {

class EnemyMoveMark : public eng::Component {
 public:
  static constexpr float kIn = 0.25f, kHold = 1.3f, kOut = 0.5f;
  eng::Ref<EnemyCharacter> enemy;
  eng::Color color = eng::Color::Bytes(255, 90, 80);

  void LateUpdate() override;
  std::string TypeName() const override { return "EnemyMoveMark"; }

 private:
  // Lights the card's glow for `hold` seconds; a void-out's gold is kept.
  void Mark(NumberCard& card, float hold, bool fadeOut);
  int seenMove_ = 0;
};

}  // namespace ember
