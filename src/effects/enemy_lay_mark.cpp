#include "effects/enemy_lay_mark.h"

#include "engine/ui/ui_tweens.h"

namespace ember {

void EnemyLayMark::LateUpdate() {
  const EnemyCharacter* e = enemy.get();
  if (!e || e->LastMove().serial == seenMove_) return;
  const EnemyCharacter::Move& m = e->LastMove();
  seenMove_ = m.serial;
  NumberCard* card = m.played.get();
  // A capture shows itself: the card grows over the table and vanishes.
  if (!m.taken.empty() || !card) return;
  eng::UIImage* glow = card->CardGlow.get();
  if (!glow) return;
  eng::tween::Kill(static_cast<const void*>(glow));
  glow->color = eng::Color(color.r, color.g, color.b, 0);
  auto seq = eng::tween::NewSequence();
  seq.Append(eng::tween::Fade(*glow, 0.9f, kIn));
  seq.AppendInterval(kHold);
  seq.Append(eng::tween::Fade(*glow, 0, kOut));
  eng::Ref<eng::UIImage> g(glow);
  // The glow serves captures and skills too: it ends white and clear.
  auto white = [g] {
    if (eng::UIImage* img = g.get()) img->color = eng::Color(1, 1, 1, img->color.a);
  };
  seq.OnComplete(white);
  seq.OnKill(white);
  seq.SetTarget(static_cast<const void*>(glow), glow->weak_from_this());
}

}  // namespace ember
