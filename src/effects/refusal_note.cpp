/*
 * Shows a refusal line and fades it out, with text and band driven by a single alpha. Show kills
 * the running sequence before it starts its own, or the old fade would go on dimming the new note.
 * Showing reads the text's alpha, so it turns false as the fade ends.
 */
#include "effects/refusal_note.h"

#include "engine/ui/ui_tweens.h"

namespace ember {

void RefusalNote::Awake() { SetAlpha(0); }

void RefusalNote::SetAlpha(float a) {
  if (eng::Text* t = text.get()) t->color.a = a;
  if (eng::UIImage* b = band.get()) b->color.a = a * bandAlpha;
}

bool RefusalNote::Showing() const {
  const eng::Text* t = text.get();
  return t && t->color.a > 0.01f && !shown_.empty();
}

void RefusalNote::Show(const std::string& note) {
  shown_ = note;
  if (eng::Text* t = text.get()) t->text = note;
  fade_.Kill();
  SetAlpha(1);
  // A small pop so a second refusal with the same words is seen too.
  transform().SetLocalScale({1.08f, 1.08f, 1});
  eng::Ref<RefusalNote> self(this);
  fade_ = eng::tween::NewSequence();
  fade_.Append(eng::tween::Scale(transform(), 1.0f, 0.15f));
  // The pop's 0.15 s counts towards kShown: the fade starts 1.8 s after Show.
  fade_.AppendInterval(kShown - 0.15f);
  fade_.Append(eng::tween::ToFloat([] { return 1.0f; },
                                   [self](float a) {
                                     if (RefusalNote* n = self.get()) n->SetAlpha(a);
                                   },
                                   0.0f, kFade));
  fade_.SetTarget(static_cast<const void*>(this), weak_from_this());
}

}  // namespace ember
