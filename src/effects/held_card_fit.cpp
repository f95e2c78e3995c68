/*
 * Each late frame looks for the selected card under the spot's parent and, once it has landed,
 * tweens its scale a single time; fitted_ keeps later frames from restarting that.
 */
#include "effects/held_card_fit.h"

#include <cmath>

#include "battle/skills/skill_card.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"

namespace ember {

void HeldCardFit::LateUpdate() {
  PlayerSkillZone* z = zone.get();
  eng::Transform* at = spot.get();
  if (!z || !at) return;
  SkillCard* held = nullptr;
  for (SkillCard* c : z->SelectedList())
    if (c->transform().parent() == at->parent()) held = c;
  if (!held || held == fitted_.get()) {
    // Lets the same card be fitted again when it returns.
    if (!held) fitted_ = nullptr;
    return;
  }
  eng::Transform& t = held->transform();
  // Wait for the flight to the switch (its layout sequence) to land.
  const eng::Vec3 gap = t.position() - at->position();
  if (std::hypot(gap.x, gap.y) > 1.0f) return;
  const float h = t.rect().height;
  if (h <= 0) return;
  fitted_ = held;
  // A card 320 units tall with height 160 gets s = 0.5.
  const float s = height / h;
  eng::tween::Kill(&t);
  eng::tween::Scale(t, {s, s, 1}, kFitDuration);
}

}  // namespace ember
