#pragma once
// Where the enemy's laid card went: its glow lights up in the enemy's red as
// it flies to the table and stays lit a moment after it lands.
#include <string>

#include "battle/enemy/enemy_character.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace ember {

class EnemyLayMark : public eng::Component {
 public:
  static constexpr float kIn = 0.25f, kHold = 1.3f, kOut = 0.5f;
  eng::Ref<EnemyCharacter> enemy;
  eng::Color color = eng::Color::Bytes(255, 90, 80);

  void LateUpdate() override;
  std::string TypeName() const override { return "EnemyLayMark"; }

 private:
  int seenMove_ = 0;
};

}  // namespace ember
