#include "effects/stat_readout.h"

#include <cmath>

namespace ember {

std::string StatReadout::MaxHealthText(int maxHealth) { return "/ " + std::to_string(maxHealth); }

std::string StatReadout::ManaText(float mana, int maxMana) {
  return std::to_string(std::lround(mana)) + " / " + std::to_string(maxMana);
}

void StatReadout::LateUpdate() {
  const Character* c = character.get();
  if (!text) text = GetComponent<eng::Text>();
  eng::Text* t = text.get();
  if (!c || !t) return;
  std::string now = shows == Shows::MaxHealth ? MaxHealthText(c->MaxHealth) : ManaText(c->Mana, c->MaxMana);
  if (now != t->text) t->text = std::move(now);
}

}  // namespace ember
