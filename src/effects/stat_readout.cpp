/*
 * Each late frame reads the character's numbers, rounds mana the way the label does, and rewrites
 * the text only when the pair differs from the one last shown.
 */
#include "effects/stat_readout.h"

#include <cmath>

namespace ember {

std::string StatReadout::MaxHealthText(int maxHealth) { return "/ " + std::to_string(maxHealth); }

std::string StatReadout::ManaText(float mana, int maxMana) {
  // Halves round away from zero: 2.5 mana reads 3.
  return std::to_string(std::lround(mana)) + " / " + std::to_string(maxMana);
}

void StatReadout::LateUpdate() {
  const Character* c = character.get();
  if (!text) text = GetComponent<eng::Text>();
  eng::Text* t = text.get();
  if (!c || !t) return;
  // Compared as numbers: a label is rewritten only when one of them changed.
  const long a = shows == Shows::MaxHealth ? c->MaxHealth : std::lround(c->Mana);
  // The 0 differs from shownB's initial -1, so the first maximum is written whatever its value.
  const long b = shows == Shows::MaxHealth ? 0 : c->MaxMana;
  if (a == shownA && b == shownB) return;
  shownA = a, shownB = b;
  t->text = shows == Shows::MaxHealth ? MaxHealthText(c->MaxHealth) : ManaText(c->Mana, c->MaxMana);
}

}  // namespace ember
