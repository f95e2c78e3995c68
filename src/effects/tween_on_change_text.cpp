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
  const bool tweening = eng::tween::IsTweening(&t);
  if (text->text != prevText && !tweening) {
    eng::tween::Scale(t, t.localScale() * 2.0f, 0.5f).SetLoops(2, eng::tween::LoopType::Yoyo);
    eng::tween::PunchRotation(t, {0, 0, 1}, 0.5f, 10, 1).SetLoops(2, eng::tween::LoopType::Yoyo);
    prevText = text->text;
  } else if (!tweening && t.localScale() != initSize) {
    eng::tween::Scale(t, initSize, 1.0f);
  }
}

}  // namespace ember
