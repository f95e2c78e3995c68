/*
 * Each update compares the text with the one last popped and starts a pop on a change, or eases
 * the scale back to initSize if it is off; both wait while the transform is tweening.
 */
#include "effects/tween_on_change_text.h"

#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"

namespace ember {

void TweenOnChangeText::Awake() {
  if (!textField) textField = GetComponent<eng::Text>();
}

void TweenOnChangeText::Start() { initSize = transform().localScale(); }

void TweenOnChangeText::Update() {
  eng::Text* text = textField.get();
  if (!text) return;
  eng::Transform& t = transform();
  const bool changed = text->text != prevText;
  // At rest nothing is asked of the tween library, whose lookup walks every tween.
  if (!changed && t.localScale() == initSize) return;
  if (eng::tween::IsTweening(&t)) return;
  if (changed) {
    eng::tween::Scale(t, t.localScale() * 2.0f, 0.5f).SetLoops(2, eng::tween::LoopType::Yoyo);
    eng::tween::PunchRotation(t, {0, 0, 1}, 0.5f, 10, 1).SetLoops(2, eng::tween::LoopType::Yoyo);
    // Set only when a pop starts, so a change seen during a tween stays pending.
    prevText = text->text;
  } else {
    eng::tween::Scale(t, initSize, 1.0f);
  }
}

}  // namespace ember
