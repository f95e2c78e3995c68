/*
 * Writes each level label once, at start, so later level changes are not followed; Show looks up
 * the component's own text when none was set.
 */
#include "effects/level_display.h"

#include "battle/seams.h"

namespace ember {

namespace {

void Show(eng::Component& c, eng::Ref<eng::Text>& text, int level) {
  if (!text) text = c.GetComponent<eng::Text>();
  if (eng::Text* t = text.get()) t->text = "Level " + std::to_string(level);
}

}  // namespace

void DisplayEnemyLevel::Start() {
  auto carrier = FindInterface<IEnemyStats>();
  // With no enemy carrier the label is blanked, so no earlier text stays on it.
  if (!carrier) {
    if (!text) text = GetComponent<eng::Text>();
    if (eng::Text* t = text.get()) t->text = "";
    return;
  }
  Show(*this, text, carrier->EnemyLevel());
}

void DisplayPlayerLevel::Start() {
  if (!playerLevel) return;
  Show(*this, text, playerLevel->Value());
}

}  // namespace ember
