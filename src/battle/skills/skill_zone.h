#pragma once
// Skill hands: a side's skill cards, one selected at a time. The player's
// hand turns cards face up and sends a selected card to the skill switch,
// which brings the number hand back so the player can pick the targets.
#include <memory>
#include <string>

#include "battle/characters/skill_hooks.h"
#include "battle/seams.h"
#include "battle/skills/skill_card.h"
#include "battle/zones/card_zone.h"
#include "engine/ref.h"
#include "engine/ui/ui.h"

namespace ember {

class Skill;
class SkillDeck;
class SkillSwitchButton;

class SkillCardZone : public CardZone<SkillCard>, public ISkillHand {
 public:
  void AddCardInternal(SkillCard* card) override;
  // The card becomes the only selected one.
  void SelectCard(SkillCard* card) override;

  // ISkillHand
  int SkillCardCount() const override { return Count(); }
  void UpdateHasEnoughMana(int mana) override;

  // The deck that deals into this zone (found once when not given).
  SkillDeck* OwnerDeck() const;
  void SetOwnerDeck(SkillDeck* deck);

  std::string TypeName() const override { return "SkillCardZone"; }

 protected:
  // Cards dealt before the zone's first frame (the deal can come first)
  // need the card size already.
  void EnsureCardDimensions();
  mutable eng::Ref<SkillDeck> ownerDeck;
};

class PlayerSkillZone : public SkillCardZone, public ISkillUse {
 public:
  static constexpr float kToSwitchDuration = 0.4f;

  // Finds the battle's skill switch and its button.
  void Awake() override;
  // Face up on arrival.
  void AddCardInternal(SkillCard* card) override;
  // A newly selected card flies to the switch and the number hand comes in.
  void SelectCardInternal(SkillCard* card) override;
  // The card comes back into the hand and the skill hand comes back in.
  void DeselectCardInternal(SkillCard* card) override;
  void DestroyCardInternal(SkillCard* card) override;
  // Lays out the hand; a selected card stays at the switch.
  void AdjustCardPositions() override;

  // ISkillUse, for the player's turn control.
  using CardZone<SkillCard>::FirstSelected;
  bool FirstSelected(SelectedSkill& out) const override;
  eng::tween::Sequence TryActivate(int mana) override;
  void DiscardUsed() override;

  SkillSwitchButton* SkillSwitch() const;

  std::string TypeName() const override { return "PlayerSkillZone"; }

 private:
  void HoldAtSwitch(SkillCard& card);
  // While a skill card is held the switch stays locked: pressing it would
  // deselect the card and slide the hands a second time.
  void LockSwitch(bool locked);

  mutable eng::Ref<SkillSwitchButton> skillSwitch;
  mutable eng::Ref<eng::Button> skillButton;
  std::shared_ptr<Skill> usedSkill_;
  eng::Ref<SkillDeck> usedDeck_;
};

}  // namespace ember
