/*
 * Turns health changes into a rising, fading number. Start hooks Show into the character's health
 * callback; Show either adds the change to the chip on screen or builds a new chip, whose tween
 * sequence destroys it at the end. The running total, the chip and the time it appeared carry over
 * between calls and decide which of the two happens.
 */
#include "effects/hit_numbers.h"

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/ui_tweens.h"

namespace ember {

std::string HitNumbers::Label(int delta) {
  std::string label(1, delta > 0 ? '+' : '-');
  label += std::to_string(delta > 0 ? delta : -delta);
  return label;
}

void HitNumbers::Start() {
  eng::Ref<HitNumbers> self(this);
  if (Character* c = character.get())
    c->onHealthChange = [self](int delta) {
      if (HitNumbers* h = self.get()) h->Show(delta);
    };
}

void HitNumbers::Show(int delta) {
  if (delta == 0) return;
  const float now = eng::Time::time();
  eng::GameObject* chip = chip_.get();
  // The window counts from the chip's creation, and a merge does not extend it. After -5 at 0 s,
  // -3 at 0.3 s makes -8, but -2 at 0.5 s starts a new chip. A change of the opposite sign does
  // too.
  const bool merge = chip && now - shownAt_ <= kMergeWindow && (total_ > 0) == (delta > 0);
  if (!merge) {
    // The last chip gives way at once: only one number per portrait.
    if (chip) eng::Destroy(chip);
    total_ = 0;
    eng::Transform* t = eng::build::Rect("HitNumber", &transform(), {0, 0}, chipSize);
    eng::UIImage* back = eng::build::Picture(*t, chipSprite, eng::Color::Bytes(16, 14, 26, 225));
    back->type = eng::ImageType::Sliced;
    eng::Transform* label = eng::build::Rect("HitNumberText", t, {0, 0}, {0, 0});
    label->Stretch();
    text_ = eng::build::TextOn(*label, "", {fontSize, eng::Color::White(), eng::TextAnchor::MiddleCenter, true, false});
    chip_ = chip = &t->gameObject();
    shownAt_ = now;

    auto seq = eng::tween::NewSequence();
    t->SetLocalScale({1.35f, 1.35f, 1});
    seq.Insert(0, eng::tween::Scale(*t, 1.0f, 0.18f));
    seq.Insert(0, eng::tween::AnchorPosY(*t, kRise, kLife).SetEase(eng::tween::Ease::OutCubic));
    // The fade runs from 0.72 s to 1.2 s, ending together with the rise.
    const float fadeAt = kLife * 0.6f;
    seq.Insert(fadeAt, eng::tween::Fade(*back, 0, kLife - fadeAt));
    if (eng::Text* words = text_.get()) seq.Insert(fadeAt, eng::tween::Fade(*words, 0, kLife - fadeAt));
    eng::Ref<eng::GameObject> done(chip);
    seq.OnComplete([done] {
      if (eng::GameObject* g = done.get()) eng::Destroy(g);
    });
    seq.SetTarget(static_cast<const void*>(t), t->weak_from_this());
  }
  total_ += delta;
  lastText_ = Label(total_);
  if (eng::Text* words = text_.get()) {
    words->text = lastText_;
    const eng::Color c = total_ > 0 ? healColor : damageColor;
    words->color = eng::Color(c.r, c.g, c.b, words->color.a);
  }
}

}  // namespace ember
