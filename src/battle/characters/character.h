#pragma once
// The combatant base of both sides: statistics, the attack counter, animated
// health and mana, the services used on its turn and its skill-card hand.
// PlayerCharacter and EnemyCharacter derive from it in their own files.
#include <functional>
#include <string>
#include <utility>

#include "battle/characters/mana_orbs_manager.h"
#include "battle/characters/skill_hooks.h"
#include "engine/fx/fx.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace ember {

class TableZone;
class MoveToTable;
class MatchManager;

class Character : public eng::Component {
 public:
  static constexpr float ADJUST_HEALTH_OR_MANA_DURATION = 0.4f;

  // What a side shows itself with and plays through; the wiring fills it
  // before anything wakes.
  struct Wiring {
    eng::Ref<eng::Transform> portrait;
    eng::Ref<eng::AnimationController> animator;
    eng::Ref<eng::Text> collectedText;
    eng::Ref<eng::Text> healthText;
    eng::Ref<eng::UIImage> healthBar;
    eng::Ref<TableZone> table;
    eng::Ref<MoveToTable> mover;
    eng::Ref<MatchManager> matcher;
  };
  void Wire(const Wiring& wiring) { w_ = wiring; }
  // The set-up's portrait and its animation controller (the enemy's art).
  void SetPortrait(eng::Transform* portrait, eng::AnimationController* animator) {
    w_.portrait = portrait;
    w_.animator = animator;
  }
  void SetManaOrbs(ManaOrbsManager* orbs) { manaOrbs_ = orbs; }
  // The skill-card hand and how many cards it is refilled to.
  void SetSkillHand(InterfaceRef<ISkillHand> hand, int maxCards) {
    skillHand_ = std::move(hand);
    maxSkillCards_ = maxCards;
  }

  eng::Transform* CharacterPortrait() const { return w_.portrait.get(); }
  eng::AnimationController* Animator() const { return w_.animator.get(); }
  eng::Text* CollectedText() const { return w_.collectedText.get(); }
  eng::Text* HealthText() const { return w_.healthText.get(); }
  eng::UIImage* HealthBar() const { return w_.healthBar.get(); }
  ManaOrbsManager* ManaOrbBar() const { return manaOrbs_.get(); }  // may be absent
  TableZone* TableCardZone() const;
  MoveToTable* Mover() const;
  MatchManager* Matcher() const;
  int MaxSkillCardsInHand() const { return maxSkillCards_; }
  const InterfaceRef<ISkillHand>& SkillHand() const { return skillHand_; }

  // Told every non-zero change asked of the health (a hit's damage as a
  // negative number, a heal as a positive one), as it is asked.
  std::function<void(int delta)> onHealthChange;

  // ---- statistics, written by battle setup before the first deal
  int Collected = 0;
  int MaxHealth = 100;
  float Health = 100;
  int MaxMana = 15;
  float Mana = 15;
  int Attack = 0;
  int Defense = 0;

  // Creation hook: takes the skill deck from the same object. Subclasses
  // extend it and call this first.
  void Awake() override;
  // One turn's action, asked every frame while this side has the turn: an
  // empty handle while it has not moved, else the move, not yet played.
  virtual eng::tween::Sequence TurnUpdate() = 0;
  virtual void IncrementCollected();
  virtual void DecrementCollected();
  virtual void ResetCollected();

  // Health += delta within 0..MaxHealth; the bar slides and the number counts
  // over 0.4 s. Nobody waits for it.
  void ModifyHealth(int deltaHealth);
  // Mana += delta within 0..MaxMana at once; the orbs animate and the skill
  // cards learn the new mana.
  void ModifyMana(int deltaMana);
  // Draws skill cards up to MaxSkillCardsInHand.
  void ReplenishSkillCards();
  // Tells every skill card in the hand the mana now, so the unaffordable
  // ones grey out. Whoever sets Mana directly calls it.
  void UpdateSkillCardsMana();

  ISkillDeck* SkillDeck() const { return skillDeck.get(); }
  // The running health animation.
  const eng::tween::Sequence& HealthSequence() const { return healthSequence; }

  std::string TypeName() const override { return "Character"; }

 protected:
  void WriteCollected();
  InterfaceRef<ISkillDeck> skillDeck;
  eng::tween::Sequence healthSequence;

 private:
  Wiring w_;
  eng::Ref<ManaOrbsManager> manaOrbs_;
  InterfaceRef<ISkillHand> skillHand_;
  int maxSkillCards_ = 0;
  float healthTarget_ = 0;
};

}  // namespace ember
