/*
 * Each frame LateUpdate reduces the chosen stat to whole numbers, compares them with those last
 * written and touches the label only on a difference.
 */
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
  // Compared as numbers: a label is rewritten only when one of them changed.
  long a = 0, b = 0;
  switch (shows) {
    case Shows::MaxHealth: a = c->MaxHealth; break;
    // Mana is compared after rounding, just as ManaText prints it: a rise from 3.1 to 3.4 leaves
    // the label alone, while 3.5 rewrites it as 4.
    case Shows::Mana: a = std::lround(c->Mana), b = c->MaxMana; break;
    case Shows::Attack: a = c->Attack; break;
    case Shows::Defense: a = c->Defense; break;
  }
  if (a == shownA && b == shownB) return;
  shownA = a, shownB = b;
  switch (shows) {
    case Shows::MaxHealth: t->text = MaxHealthText(c->MaxHealth); break;
    case Shows::Mana: t->text = ManaText(c->Mana, c->MaxMana); break;
    default: t->text = std::to_string(a); break;
  }
}

}  // namespace ember
