#pragma once
// Numbers beside a combatant's bars: the maximum after its health number
// ("/ 20"), its mana as "3 / 12", its attack and defence as bare numbers
// (beside their icons). Written only when they change.
#include <string>

#include "battle/characters/character.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/ui.h"

namespace ember {

class StatReadout : public eng::Component {
 public:
  enum class Shows { MaxHealth, Mana, Attack, Defense };
  eng::Ref<Character> character;
  Shows shows = Shows::MaxHealth;
  eng::Ref<eng::Text> text;  // its own text when not set

  // "/ 20" and "3 / 12": what the label says.
  static std::string MaxHealthText(int maxHealth);
  static std::string ManaText(float mana, int maxMana);
  void LateUpdate() override;
  std::string TypeName() const override { return "StatReadout"; }

 private:
  long shownA = -1, shownB = -1;  // the numbers on the label now
};

}  // namespace ember
