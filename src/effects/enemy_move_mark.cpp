#include "effects/enemy_move_mark.h"

#include "engine/ui/ui_tweens.h"

namespace ember {

void EnemyMoveMark::Mark(NumberCard& card, float hold, bool fadeOut) {
  eng::UIImage* glow = card.CardGlow.get();
  if (!glow) return;
  // A void-out has already turned the glow gold: that says more.
  if (glow->color.r != glow->color.g || glow->color.g != glow->color.b) return;
  // No kill of the glow's tweens: a capture's own vanishing glow is among them.
  glow->color = eng::Color(color.r, color.g, color.b, 0);
  auto seq = eng::tween::NewSequence();
  seq.Append(eng::tween::Fade(*glow, 0.9f, kIn));
  seq.AppendInterval(hold);
  if (fadeOut) seq.Append(eng::tween::Fade(*glow, 0, kOut));
  eng::Ref<eng::UIImage> g(glow);
  // The glow serves captures and skills too: it ends white.
  auto white = [g] {
    if (eng::UIImage* img = g.get()) img->color = eng::Color(1, 1, 1, img->color.a);
  };
  seq.OnComplete(white);
  seq.OnKill(white);
  seq.SetTarget(static_cast<const void*>(glow), glow->weak_from_this());
}

void EnemyMoveMark::LateUpdate() {
  const EnemyCharacter* e = enemy.get();
  if (!e || e->LastMove().serial == seenMove_) return;
  const EnemyCharacter::Move& m = e->LastMove();
  seenMove_ = m.serial;
  if (m.takenCards.empty()) {
    if (NumberCard* card = m.played.get()) Mark(*card, kHold, true);
    return;
  }
  // Until the capture's own glow takes over as they vanish (from 1 s).
  for (const auto& r : m.takenCards)
    if (NumberCard* c = r.get()) Mark(*c, 1.0f - kIn, false);
}

}  // namespace ember
