/*
 * Carries one skill card through its time in the hand: set-up from its skill, the flip to the
 * artwork, press timing, greying and the final activation. Presses enter through OnPress and
 * OnRelease while Update counts the time between them, and that time decides between a tap and the
 * description box. A tap selects, deselects or refuses; the skill's effect comes from TryActivate,
 * which returns a sequence for its caller to play. Once used_ is set, new presses, taps and
 * activations are turned away.
 */
#include "battle/skills/skill_card.h"

#include "battle/cards/refusal.h"
#include "battle/cards/tweens.h"
#include "battle/skills/skill.h"
#include "battle/skills/skill_zone.h"
#include "battle/turn_state.h"
#include "core/audio_manager.h"
#include "core/game_names.h"
#include "engine/engine.h"

namespace ember {

void SkillCard::SetSkill(std::shared_ptr<Skill> skill) {
  SkillData = std::move(skill);
  if (SkillData) CardFace = SkillData->Artwork;
}

void SkillCard::Initialization() {
  if (!SkillData) return;
  SkillData->Initialize(*this);
  CardFace = SkillData->Artwork;
  if (eng::Text* t = ManaText.get()) {
    t->text = std::to_string(SkillData->ManaCost);
    // The colour at rest; a later set-up must not take a blink's red for it.
    if (!manaColorTaken_) {
      manaColor = t->color;
      manaColorTaken_ = true;
    }
  }
  ShowManaText(false);
}

void SkillCard::Start() { Initialization(); }

void SkillCard::Update() {
  eng::UIImage* img = image.get();
  // Setting CardFace is enough to turn the card: the next Update sees the difference and flips,
  // which also brings up the cost that Initialization hid.
  if (img && img->sprite != CardFace) SpriteFlip(CardFace);
  if (pressed) {
    pressDuration += eng::Time::deltaTime();
    if (pressDuration >= HoldTime) {
      // Stops the timer so the box opens once per press. pressDuration keeps its value, which
      // OnRelease needs to know that it must close the box.
      pressed = false;
      ShowTextBox(true);
      if (eng::Text* t = skillText.get()) t->text = SkillData ? SkillData->Description : std::string();
    }
  }
}

void SkillCard::SpriteFlip(const eng::SpritePtr& sprite) {
  Card::SpriteFlip(sprite);
  ShowManaText(true);
}

void SkillCard::ShowManaText(bool shown) {
  if (eng::Text* t = ManaText.get()) t->gameObject().SetActive(shown);
}

void SkillCard::ShowTextBox(bool shown) {
  showingText_ = shown;
  if (eng::GameObject* box = skillTextBox.get()) box->SetActive(shown);
}

void SkillCard::OnDestroy() {
  if (showingText_) ShowTextBox(false);
}

eng::tween::Sequence SkillCard::TryActivate(int mana) {
  if (!hasEnoughMana || used_ || !SkillData) return {};
  if (mana < SkillData->ManaCost) {
    // The grey was not told of the last change of mana: catch up, spend nothing.
    UpdateHasEnoughMana(mana);
    return {};
  }
  eng::tween::Sequence effect = SkillData->TryActivate();
  if (!effect) return {};
  // Set after the skill has returned an effect, so a skill with nothing to do leaves the card
  // usable.
  used_ = true;
  pressed = false;
  PlaySound(sounds::kUseSkill);
  // Spent: the cost is paid and the card shrinks away, no longer to be tapped.
  TakeNoTaps();
  ShowManaText(false);

  // The card may be gone by the time the callback runs, so it holds a Ref and checks it.
  eng::Ref<SkillCard> self(this);
  auto exit = eng::tween::NewSequence();
  exit.Append(anim::Scale(transform(), {0, 0, 0}, 0.4f));
  if (eng::UIImage* glow = CardGlow.get()) exit.Insert(0, anim::FadeTo(*glow, 1, 0.4f));
  exit.AppendCallback([self] {
    SkillCard* c = self.get();
    if (!c) return;
    if (SkillCardZone* z = c->Zone.get())
      z->DestroyCard(c);
    else
      eng::Destroy(&c->gameObject());
  });
  // The exit runs alongside the effect from its start, so the card leaves after 0.4 s even if the
  // effect lasts longer.
  effect.Insert(0, exit);
  return effect;
}

void SkillCard::UpdateHasEnoughMana(int mana) {
  // Stored before the early return below, so the refusal note has the latest mana. The fade runs
  // on a change only: at cost 3, going from 3 to 2 greys the card, 2 to 1 does nothing, and 1 to 3
  // clears it.
  lastMana_ = mana;
  const int cost = SkillData ? SkillData->ManaCost : 0;
  float alpha;
  if (hasEnoughMana && mana < cost) {
    hasEnoughMana = false;
    alpha = kGreyAlpha;
  } else if (!hasEnoughMana && mana >= cost) {
    hasEnoughMana = true;
    alpha = 0;
  } else {
    return;
  }
  if (eng::UIImage* grey = GreyEffect.get()) {
    greySequence_.Kill();
    greySequence_ = eng::tween::NewSequence();
    greySequence_.Append(anim::FadeTo(*grey, alpha, kGreyDuration));
    greySequence_.SetTarget(static_cast<const void*>(grey), grey->weak_from_this());
  }
}

void SkillCard::OnPress() {
  pressTimed_ = false;
  if (used_) return;
  if (TurnStatics::CurrentTurn() != TurnState::PLAYER) {
    SignalRefusal(nullptr, refusal_notes::WaitForTurn());
    return;
  }
  pressed = true;
  pressTimed_ = true;
  pressDuration = 0;
}

void SkillCard::OnRelease() {
  pressed = false;
  // A press that was not timed (outside the player's turn) makes no tap.
  if (!pressTimed_) return;
  pressTimed_ = false;
  // With the default times, 0.3 s is a tap, 0.6 s does nothing, and 0.75 s or more closes the box
  // that Update opened.
  if (pressDuration <= TapTime)
    Tap();
  else if (pressDuration >= HoldTime)
    ShowTextBox(false);
}

void SkillCard::Tap() {
  SkillCardZone* zone = Zone.get();
  if (!zone || used_) return;
  // Checked before the mana, so a selected card can still be deselected after it becomes
  // unaffordable.
  if (isSelected)
    zone->DeselectCard(this);
  else if (!hasEnoughMana)
    AnimateNotEnoughMana();
  else
    zone->SelectCard(this);
}

void SkillCard::AnimateNotEnoughMana() {
  PlaySound(sounds::kNotEnoughMana);
  // The cost's blink is small on a phone: the card's glow and a note too.
  SignalRefusal(this, refusal_notes::NotEnoughMana(SkillData ? SkillData->ManaCost : 0, lastMana_), nullptr);
  eng::Transform& t = transform();
  auto seq = eng::tween::NewSequence();
  if (eng::Text* text = ManaText.get()) {
    for (int i = 0; i < 2; ++i) {
      seq.Append(anim::ColorTo(*text, kRefusedCostColor, 0.15f));
      seq.Append(anim::ColorTo(*text, manaColor, 0.15f));
    }
  }
  // Straightens the card first, so a refusal during an earlier swing does not start from a tilted
  // angle.
  seq.Insert(0, anim::LocalRotate(t, {0, 0, 0}, 0));
  seq.Insert(0, anim::PunchLocalRotation(t, {0, 0, 10}, 0.3f, 10, 1));
  seq.SetTarget(static_cast<const void*>(this), weak_from_this());
}

}  // namespace ember
