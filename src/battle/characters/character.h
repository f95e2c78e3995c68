#pragma once
// The combatant base of both sides: statistics, the attack counter, animated
// health and mana, the services used on its turn and its skill-card hand.
// PlayerCharacter and EnemyCharacter derive from it in their own files.
#include <functional>
#include <string>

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

  // ---- set by the scene (the enemy's portrait and animator by battle setup)
  eng::Ref<eng::Transform> CharacterPortrait;
  eng::Ref<eng::Text> CollectedText;
  eng::Ref<eng::Text> HealthText;
  eng::Ref<eng::UIImage> HealthBar;
  eng::Ref<ManaOrbsManager> ManaOrbBar;  // may be absent
  eng::Ref<eng::AnimationController> Animator;
  eng::Ref<TableZone> TableCardZone;
  eng::Ref<MoveToTable> ToTable;
  eng::Ref<MatchManager> Matcher;
  int MaxSkillCardsInHand = 0;
  InterfaceRef<ISkillHand> SkillZone;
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
  float healthTarget_ = 0;
};

}  // namespace ember
