/*
 * Keeps a side's skill hand and, for the player, ties selecting a skill card to the switch that
 * trades the skill hand for the number hand. The first selection parks the card at the switch,
 * asks for the swap and locks the switch; deselecting the last held card unlocks it and asks for
 * the swap again. TryActivate remembers the skill and deck of an effect that started, and
 * DiscardUsed later passes that skill to the deck.
 */
#include "battle/skills/skill_zone.h"

#include "battle/cards/tweens.h"
#include "battle/skills/skill.h"
#include "battle/skills/skill_deck.h"
#include "battle/skills/skill_switch_button.h"
#include "engine/engine.h"

namespace ember {

// ---- SkillCardZone

void SkillCardZone::EnsureCardDimensions() {
  if (cWidth > 0 && cHeight > 0) return;
  CardZone::Start();
}

void SkillCardZone::AddCardInternal(SkillCard* card) {
  EnsureCardDimensions();
  CardZone::AddCardInternal(card);
  card->Zone = this;
}

void SkillCardZone::SelectCard(SkillCard* card) {
  if (!card) return;
  DeselectAll();
  SelectCardInternal(card);
}

void SkillCardZone::UpdateHasEnoughMana(int mana) {
  for (SkillCard* c : CardList()) c->UpdateHasEnoughMana(mana);
}

void SkillCardZone::SetOwnerDeck(SkillDeck* deck) { ownerDeck = deck; }

SkillDeck* SkillCardZone::OwnerDeck() const {
  // The cached deck serves as long as its reference resolves. A search that finds nothing is not
  // remembered, so the next call searches again.
  if (SkillDeck* d = ownerDeck.get()) return d;
  if (!eng::Engine::Exists()) return nullptr;
  for (SkillDeck* d : eng::FindObjectsOfType<SkillDeck>(true))
    if (d->SkillZone.get() == this) {
      ownerDeck = d;
      return d;
    }
  return nullptr;
}

// ---- PlayerSkillZone

void PlayerSkillZone::Awake() { SkillSwitch(); }

SkillSwitchButton* PlayerSkillZone::SkillSwitch() const {
  if (!skillSwitch && eng::Engine::Exists()) {
    skillSwitch = eng::FindObjectOfType<SkillSwitchButton>(true);
    if (SkillSwitchButton* s = skillSwitch.get()) skillButton = s->GetComponent<eng::Button>();
  }
  return skillSwitch.get();
}

void PlayerSkillZone::LockSwitch(bool locked) {
  // The button fallback matters only when the switch was found earlier and has since gone, because
  // skillButton is filled in by that same lookup.
  if (SkillSwitchButton* s = SkillSwitch())
    s->SetLockedBySkill(locked);
  else if (eng::Button* b = skillButton.get())
    b->interactable = !locked;
}

void PlayerSkillZone::AddCardInternal(SkillCard* card) {
  SkillCardZone::AddCardInternal(card);
  card->FlipFaceUp();
}

void PlayerSkillZone::HoldAtSwitch(SkillCard& card) {
  SkillSwitchButton* s = SkillSwitch();
  if (!s) return;
  eng::Transform& t = card.transform();
  // The layout would pull the card back into the hand.
  card.layoutSequence.Kill();
  t.SetParent(s->transform().parent(), true);
  auto seq = eng::tween::NewSequence();
  seq.Append(anim::Move(t, s->transform().position(), kToSwitchDuration));
  seq.SetTarget(static_cast<const void*>(&t), t.weak_from_this());
  // Stored where the Kill above finds it, so holding the card again replaces this flight instead
  // of running two moves at once.
  card.layoutSequence = seq;
}

void PlayerSkillZone::SelectCardInternal(SkillCard* card) {
  // Only the first selection slides the hands; a card selected while
  // another's deselection is still queued just takes its place.
  const bool noneHeld = SelectedList().empty();
  CardZone::SelectCardInternal(card);
  // If the base class left the card unselected, the hands must not slide and the switch must not
  // lock.
  if (!IsInSelected(card)) return;
  HoldAtSwitch(*card);
  if (!noneHeld) return;
  if (SkillSwitchButton* s = SkillSwitch()) s->SwapForSelectingSkill();
  LockSwitch(true);
}

void PlayerSkillZone::DeselectCardInternal(SkillCard* card) {
  // Read before the base call can change it: deselecting a card that was not held must not swap
  // the hands.
  const bool wasSelected = IsInSelected(card);
  CardZone::DeselectCardInternal(card);
  if (!wasSelected) return;
  card->transform().SetParent(&transform(), true);
  AdjustCardPositions();
  if (!SelectedList().empty()) return;
  LockSwitch(false);
  if (SkillSwitchButton* s = SkillSwitch()) s->SwapForSelectingSkill();
}

void PlayerSkillZone::DestroyCardInternal(SkillCard* card) {
  CardZone::DestroyCardInternal(card);
  AdjustCardPositions();
  if (SelectedList().empty()) LockSwitch(false);
}

void PlayerSkillZone::AdjustCardPositions() {
  CardZone::AdjustCardPositions();
  for (SkillCard* c : SelectedList()) {
    // Holding again kills whatever layout tween the card has and sends it back to the switch.
    HoldAtSwitch(*c);
    // The layout reset its scale; a held card keeps its selected size.
    c->SetSelected(true);
  }
}

bool PlayerSkillZone::FirstSelected(SelectedSkill& out) const {
  SkillCard* c = CardZone::FirstSelected();
  if (!c || !c->SkillData) return false;
  out.manaCost = c->SkillData->ManaCost;
  out.name = c->SkillData->Name;
  return true;
}

eng::tween::Sequence PlayerSkillZone::TryActivate(int mana) {
  SkillCard* c = CardZone::FirstSelected();
  if (!c) return {};
  eng::tween::Sequence effect = c->TryActivate(mana);
  // An empty sequence means nothing started, so nothing is recorded. The shared pointer keeps the
  // skill alive for DiscardUsed even if its card is destroyed first.
  if (effect) {
    usedSkill_ = c->SkillData;
    usedDeck_ = OwnerDeck();
  }
  return effect;
}

void PlayerSkillZone::DiscardUsed() {
  if (!usedSkill_) return;
  SkillDeck* deck = usedDeck_.get();
  if (!deck) deck = OwnerDeck();
  if (deck) deck->Discard(usedSkill_);
  // Cleared so that a second call discards nothing.
  usedSkill_.reset();
  usedDeck_.reset();
}

}  // namespace ember
