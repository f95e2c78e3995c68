// The damage of each hit rises from the portrait it lands on; changes that
// come together add up on one chip, so numbers never pile up.
#include <gtest/gtest.h>

#include "battle/characters/character.h"
#include "effects/hit_numbers.h"
#include "effects_fixture.h"

namespace ember {
namespace {

using effects_test::Screen;

class Combatant : public Character {
 public:
  eng::tween::Sequence TurnUpdate() override { return {}; }
};

int Chips(eng::Transform& holder) {
  int n = 0;
  for (const eng::Transform* c : holder.children())
    if (c->gameObject().name() == "HitNumber" && !c->gameObject().destroyed()) ++n;
  return n;
}

TEST(HitNumbers, EachHitShowsItsDamageAndTogetherChangesAddUp) {
  EXPECT_EQ(HitNumbers::Label(-12), "-12");
  EXPECT_EQ(HitNumbers::Label(6), "+6");

  Screen s;
  Combatant* who = nullptr;
  HitNumbers* numbers = nullptr;
  s.Build([&](eng::Transform& canvas) {
    who = s.Ui("Side", &canvas)->AddComponent<Combatant>();
    numbers = s.Ui("Hits", &canvas)->AddComponent<HitNumbers>();
    numbers->character = who;
  });
  who->MaxHealth = 40;
  who->Health = 30;
  s.Run(1.0f / 60);
  eng::Transform& holder = numbers->transform();

  who->ModifyHealth(-12);
  EXPECT_EQ(numbers->LastShown(), "-12");
  s.Run(1.0f / 60);
  EXPECT_EQ(Chips(holder), 1);
  // A later hit replaces the chip: one number on the portrait at a time.
  s.Run(0.5f);
  who->ModifyHealth(-12);
  s.Run(1.0f / 60);
  EXPECT_EQ(Chips(holder), 1);
  EXPECT_EQ(numbers->LastShown(), "-12");
  s.Run(HitNumbers::kLife + 0.1f);
  EXPECT_EQ(Chips(holder), 0) << "gone after its life";

  // Two healing cards of one capture: one chip with their sum, in green.
  who->ModifyHealth(5);
  who->ModifyHealth(4);
  s.Run(1.0f / 60);
  EXPECT_EQ(Chips(holder), 1);
  EXPECT_EQ(numbers->LastShown(), "+9");
  // A change of nothing (the set-up draws the bar) shows nothing.
  s.Run(HitNumbers::kLife + 0.1f);
  who->ModifyHealth(0);
  s.Run(1.0f / 60);
  EXPECT_EQ(Chips(holder), 0);
}

}  // namespace
}  // namespace ember
