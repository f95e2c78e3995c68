#include "effects/stat_readout.h"

#include <cmath>

namespace ember {

std::string StatReadout::Format(const Character& c, Shows shows) {
  if (shows == Shows::MaxHealth) return "/ " + std::to_string(c.MaxHealth);
  return std::to_string(std::lround(c.Mana)) + " / " + std::to_string(c.MaxMana);
}

void StatReadout::LateUpdate() {
  const Character* c = character.get();
  if (!text) text = GetComponent<eng::Text>();
  eng::Text* t = text.get();
  if (!c || !t) return;
  std::string now = Format(*c, shows);
  if (now != t->text) t->text = std::move(now);
}

}  // namespace ember
