/*
 * Watches the overlay's visibility and starts the reveal once per showing, on the change from
 * hidden to shown.
 */
#include "effects/end_screen_reveal.h"

#include "engine/ui/ui_tweens.h"

namespace ember {

void EndScreenReveal::Awake() {
  // Saved here because Reveal sets the cover's alpha to zero and needs the original to fade back
  // to.
  if (eng::UIImage* c = cover.get()) coverAlpha_ = c->color.a;
}

void EndScreenReveal::LateUpdate() {
  const eng::UIGroup* g = group.get();
  const bool shown = g && g->alpha > 0 && g->gameObject().activeInHierarchy();
  if (shown && !wasShown_) Reveal();
  wasShown_ = shown;
}

void EndScreenReveal::Reveal() {
  reveal_.Kill();
  reveal_ = eng::tween::NewSequence();
  if (eng::UIImage* c = cover.get()) {
    c->color.a = 0;
    reveal_.Insert(0, eng::tween::Fade(*c, coverAlpha_, delay));
  }
  if (eng::Transform* p = panel.get()) {
    p->SetLocalScale({0, 0, 1});
    reveal_.Insert(delay, eng::tween::Scale(*p, {1, 1, 1}, 0.35f).SetEase(eng::tween::Ease::OutBack));
  }
}

}  // namespace ember
