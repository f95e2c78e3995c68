#include "battle/characters/character.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/cards/tweens.h"
#include "battle/match/match_manager.h"
#include "battle/match/move_to_table.h"

namespace ember {

// Takes the first component not yet destroyed that implements ISkillDeck; with none, skillDeck
// stays empty and ReplenishSkillCards draws nothing.
void Character::Awake() {
  for (auto& c : gameObject().components()) {
    if (c->destroyed()) continue;
    if (auto* deck = dynamic_cast<ISkillDeck*>(c.get())) {
      skillDeck = InterfaceRef<ISkillDeck>(c.get(), deck);
      break;
    }
  }
}

TableZone* Character::TableCardZone() const { return w_.table.get(); }
MoveToTable* Character::Mover() const { return w_.mover.get(); }
MatchManager* Character::Matcher() const { return w_.matcher.get(); }

void Character::WriteCollected() {
  if (eng::Text* t = CollectedText()) t->text = std::to_string(Collected);
}

void Character::IncrementCollected() {
  ++Collected;
  WriteCollected();
}

void Character::DecrementCollected() {
  --Collected;
  WriteCollected();
}

void Character::ResetCollected() {
  Collected = 0;
  WriteCollected();
}

void Character::ModifyHealth(int deltaHealth) {
  // A change that arrives while the last one still slides builds on where
  // that one is going, so two heals in one capture both count.
  const float base = healthSequence.IsActive() ? healthTarget_ : Health;
  const float end = std::clamp(base + float(deltaHealth), 0.0f, float(MaxHealth));
  healthTarget_ = end;
  healthSequence.Kill();
  if (deltaHealth != 0 && onHealthChange) onHealthChange(deltaHealth);

  auto seq = eng::tween::NewSequence();
  const int n = std::abs(deltaHealth);
  eng::Ref<Character> self(this);
  auto writeHealth = [self] {
    Character* c = self.get();
    if (!c) return;
    if (eng::Text* t = c->HealthText()) t->text = std::to_string(std::lround(c->Health));
  };
  // The number counts along with the slide, written as the value moves, so a
  // change of any size costs the same few steps.
  seq.InsertCallback(0, writeHealth);
  if (n > 0) {
    // The last count shows the end value even if the slide lands later in this frame.
    seq.InsertCallback(ADJUST_HEALTH_OR_MANA_DURATION, [self, end] {
      Character* c = self.get();
      if (!c) return;
      if (eng::Text* t = c->HealthText()) t->text = std::to_string(std::lround(end));
    });
  }
  if (eng::UIImage* bar = HealthBar())
    seq.Insert(0, anim::FillTo(*bar, MaxHealth > 0 ? end / float(MaxHealth) : 0.0f, ADJUST_HEALTH_OR_MANA_DURATION));
  seq.Insert(0, eng::tween::ToFloat([self] { return self.get() ? self->Health : 0.0f; },
                                    [self](float v) {
                                      if (Character* c = self.get()) c->Health = v;
                                    },
                                    end, ADJUST_HEALTH_OR_MANA_DURATION)
                    .SetSnapping(true)
                    .OnUpdate(writeHealth));
  seq.SetTarget(static_cast<const void*>(this), weak_from_this());
  healthSequence = seq;
}

void Character::ModifyMana(int deltaMana) {
  const float next = std::clamp(Mana + float(deltaMana), 0.0f, float(MaxMana));
  if (ManaOrbsManager* orbs = ManaOrbBar()) orbs->ChangeMana(deltaMana, true);
  Mana = next;
  UpdateSkillCardsMana();
}

void Character::UpdateSkillCardsMana() {
  if (ISkillHand* hand = skillHand_.get()) hand->UpdateHasEnoughMana(int(Mana));
}

void Character::ReplenishSkillCards() {
  ISkillHand* hand = skillHand_.get();
  if (!hand) return;
  if (ISkillDeck* deck = skillDeck.get()) {
    const int k = maxSkillCards_ - hand->SkillCardCount();
    for (int i = 0; i < k; ++i) deck->Draw();
  }
  // The deck may have dealt into the hand: look it up again.
  UpdateSkillCardsMana();
}

}  // namespace ember
