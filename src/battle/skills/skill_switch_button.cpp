/*
 * Slides the number hand and the skill hand in and out of one place while the button flips to its
 * other picture. showingSkills is the shared state: OnClick and SwapForSelectingSkill invert it
 * first, then build sequences that read it to choose end positions and sprite. Start must have
 * computed those positions before a switch. The button accepts presses only while no clicked
 * switch is running and no skill holds the lock.
 */
#include "battle/skills/skill_switch_button.h"

#include <algorithm>

#include "battle/cards/tweens.h"
#include "battle/skills/skill_zone.h"
#include "battle/zones/number_card_zone.h"
#include "engine/engine.h"

namespace ember {

void SkillSwitchButton::Awake() {
  image = GetComponent<eng::UIImage>();
  button = GetComponent<eng::Button>();
  if (PlayerZone* z = PlayerCardZone.get()) numberRect = &z->transform();
  if (ember::SkillCardZone* z = SkillCardZone.get()) skillRect = &z->transform();
  if (eng::Button* b = button.get()) {
    // The listener keeps a Ref instead of a bare pointer, so a press after this component is gone
    // does nothing.
    eng::Ref<SkillSwitchButton> self(this);
    b->AddListener([self] {
      if (SkillSwitchButton* s = self.get()) s->OnClick();
    });
  }
}

void SkillSwitchButton::Start() {
  // Stretched hands take their width from the canvas: lay it out first.
  if (auto* canvas = GetComponentInParent<eng::Canvas>()) canvas->Refresh();
  // Needs the widths settled by the canvas refresh above, and must come before the two hands are
  // placed.
  CalculateScreenPositions();
  if (eng::Transform* n = numberRect.get()) n->SetAnchoredPosition(onscreenPos);
  if (eng::Transform* s = skillRect.get()) s->SetAnchoredPosition(offscreenPos);
  if (eng::UIImage* img = image.get(); img && ToSkills) img->sprite = ToSkills;
  RefreshButton();
}

void SkillSwitchButton::CalculateScreenPositions() {
  float w = 0;
  if (eng::Transform* n = numberRect.get()) w = std::max(w, n->rect().width);
  if (eng::Transform* s = skillRect.get()) w = std::max(w, s->rect().width);
  // The wider hand sets the distance, so either one clears the left edge: a screen of 1080 and a
  // width of 900 give -540 - 900 = -1440.
  const int halfScreen = int(eng::Screen::width()) / 2;
  offscreenPos = {-float(halfScreen) - w, 0};
  onscreenPos = {0, 0};
}

// Both slides start at time 0 and run together, so one hand leaves as the other arrives.
eng::tween::Sequence SkillSwitchButton::ZoneSwapSequence() {
  auto seq = eng::tween::NewSequence();
  const eng::Vec2 numberEnd = showingSkills ? offscreenPos : onscreenPos;
  const eng::Vec2 skillEnd = showingSkills ? onscreenPos : offscreenPos;
  if (eng::Transform* n = numberRect.get())
    seq.Insert(0, anim::AnchorPos(*n, numberEnd, SWITCH_DURATION).SetEase(eng::tween::Ease::OutQuad));
  if (eng::Transform* s = skillRect.get())
    seq.Insert(0, anim::AnchorPos(*s, skillEnd, SWITCH_DURATION).SetEase(eng::tween::Ease::OutQuad));
  return seq;
}

eng::tween::Sequence SkillSwitchButton::ButtonFlipSequence() {
  eng::Ref<SkillSwitchButton> self(this);
  auto seq = eng::tween::NewSequence();
  seq.Append(anim::LocalRotate(transform(), {0, 90, 0}, SWITCH_DURATION / 2).SetEase(eng::tween::Ease::InCubic));
  // The picture changes halfway, at 90 degrees, when the button is edge-on and the change cannot
  // be seen.
  seq.AppendCallback([self] {
    SkillSwitchButton* s = self.get();
    if (!s) return;
    const eng::SpritePtr& next = s->showingSkills ? s->ToCards : s->ToSkills;
    if (eng::UIImage* img = s->image.get(); img && next) img->sprite = next;
  });
  seq.Append(anim::LocalRotate(transform(), {0, 0, 0}, SWITCH_DURATION / 2).SetEase(eng::tween::Ease::OutCubic));
  return seq;
}

// Passing false leaves the skill hand's selection alone, which SwapForSelectingSkill needs for the
// skill being used.
void SkillSwitchButton::DeselectEverything(bool skillCardsToo) {
  if (PlayerZone* z = PlayerCardZone.get()) z->DeselectAll();
  if (skillCardsToo)
    if (ember::SkillCardZone* z = SkillCardZone.get()) z->DeselectAll();
  if (TableZone* z = TableCardZone.get()) z->DeselectAll();
}

void SkillSwitchButton::OnClick() {
  // The button is disabled meanwhile; a press from code is ignored as well.
  if (switching_ || lockedBySkill_) return;
  showingSkills = !showingSkills;
  switching_ = true;
  RefreshButton();
  switchSequence_.Kill();

  eng::Ref<SkillSwitchButton> self(this);
  auto seq = eng::tween::NewSequence();
  seq.InsertCallback(0, [self] {
    if (SkillSwitchButton* s = self.get()) s->RefreshButton();
  });
  seq.InsertCallback(0, [self] {
    if (SkillSwitchButton* s = self.get()) s->DeselectEverything(true);
  });
  seq.Insert(0, ButtonFlipSequence());
  seq.Insert(0, ZoneSwapSequence());
  auto release = [self] {
    SkillSwitchButton* s = self.get();
    if (!s) return;
    s->switching_ = false;
    s->RefreshButton();
  };
  // release may run here and again on kill; it only clears the flag and refreshes, so a repeat
  // does no harm.
  seq.InsertCallback(SWITCH_DURATION, release);
  // A switch cut short by a skill card's own switch must not leave the
  // button disabled.
  seq.OnKill(release);
  seq.SetTarget(static_cast<const void*>(this), weak_from_this());
  switchSequence_ = seq;
}

// Ignores the lock and any running switch, unlike OnClick. Killing a clicked switch runs its
// release, so the button is not left waiting for an end that never comes.
void SkillSwitchButton::SwapForSelectingSkill() {
  showingSkills = !showingSkills;
  switchSequence_.Kill();
  eng::Ref<SkillSwitchButton> self(this);
  auto seq = ZoneSwapSequence();
  // Number and table cards are deselected only after the slide, whereas OnClick clears them at its
  // start.
  seq.AppendCallback([self] {
    if (SkillSwitchButton* s = self.get()) s->DeselectEverything(false);
  });
  seq.Insert(0, ButtonFlipSequence());
  seq.SetTarget(static_cast<const void*>(this), weak_from_this());
  switchSequence_ = seq;
}

void SkillSwitchButton::SetLockedBySkill(bool locked) {
  lockedBySkill_ = locked;
  RefreshButton();
}

void SkillSwitchButton::RefreshButton() {
  // The two flags are kept apart so that the end of a slide cannot enable the button while a skill
  // still locks it.
  if (eng::Button* b = button.get()) b->interactable = !switching_ && !lockedBySkill_;
}

}  // namespace ember
