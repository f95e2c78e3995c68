/*
 * Runs the banner as one sequence from a fixed resting layout: VOVFX kills the sequence in
 * progress, resets the pieces and builds a new one, whose completion resets them again. Pieces
 * that are not set are left out.
 */
#include "effects/void_out_vfx.h"

#include "engine/ui/ui_tweens.h"

namespace ember {

void VoidOutVFX::SetPositions() {
  if (eng::GameObject* a = VO1.get()) a->transform().SetAnchoredPosition({-1000, 250});
  if (eng::GameObject* b = VO2.get()) b->transform().SetAnchoredPosition({1000, -50});
  if (eng::GameObject* c = VO3.get()) c->transform().SetLocalScale({0, 0, 0});
}

void VoidOutVFX::VOVFX() {
  // A second void-out during the banner starts it over from the sides.
  banner_.Kill();
  SetPositions();
  eng::GameObject* a = VO1.get();
  eng::GameObject* b = VO2.get();
  eng::GameObject* c = VO3.get();
  banner_ = eng::tween::NewSequence();
  if (a) banner_.Insert(0, eng::tween::AnchorPosX(a->transform(), 0, 1.2f));
  if (b) banner_.Insert(0, eng::tween::AnchorPosX(b->transform(), 0, 1.2f));
  // The slides in end at 1.2 s, so this stretches the sequence to 3.0 s, where the slides out also
  // end (1.8 + 1.2).
  banner_.AppendInterval(1.8f);
  if (c) banner_.Insert(1.0f, eng::tween::Scale(c->transform(), 1.2f, 0.6f));
  if (a) banner_.Insert(1.8f, eng::tween::AnchorPosX(a->transform(), 800, 1.2f));
  if (b) banner_.Insert(1.8f, eng::tween::AnchorPosX(b->transform(), -800, 1.2f));
  if (c) banner_.Insert(2.0f, eng::tween::Scale(c->transform(), 0.0f, 0.8f));
  // The callback goes through a Ref because the component may be gone when the sequence completes.
  eng::Ref<VoidOutVFX> self(this);
  banner_.OnComplete([self] {
    if (VoidOutVFX* v = self.get()) v->SetPositions();
  });
}

}  // namespace ember
