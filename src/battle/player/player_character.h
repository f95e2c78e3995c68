#pragma once
// The player's combatant and its turn control. The player never confirms a
// move: a hand card and table cards whose values agree capture at once; the
// lay control lays the selected hand card when it can capture nothing (+1
// mana); a skill card with its targets chosen acts; a confirmed mulligan
// replaces the selected hand cards. A capture or a lay ends the turn.
#include <string>

#include "battle/characters/character.h"
#include "battle/model/battle_model.h"
#include "battle/seams.h"
#include "battle/zones/number_card_zone.h"
#include "core/analytics.h"
#include "core/boxed.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"

namespace ember {

class Mulligan;

class PlayerCharacter : public Character {
 public:
  static constexpr int MANA_ON_DROP = model::kManaOnDrop;

  // Creation hook: the skill deck, then the hand and the mulligan on the
  // same object (unless the scene has set them).
  void Awake() override;
  // Asked every frame of the player's turn: the move, not yet played, once
  // the player has made one; an empty handle otherwise.
  eng::tween::Sequence TurnUpdate() override;

  void SetSkillCardEvent(AnalyticsEvent* event) { skillCardEvent = event; }
  PlayerZone* PlayerCardZone() const { return playerCardZone.get(); }
  // The skill cards' use; found at creation on the skill hand or on this
  // object. Absent: the player has no skills.
  ISkillUse* SkillUse() const { return skillUse_.get(); }
  bool IsUsingSkill() const { return isUsingSkill; }
  bool IsUsingMulligan() const { return isUsingMulligan; }

  std::string TypeName() const override { return "PlayerCharacter"; }

 private:
  eng::tween::Sequence TryCapture(PlayerZone& hand);
  // Table cards picked past the chosen hand card's value can never capture
  // with it: the last one picked is refused (once per such selection). The
  // selection stays: the rule leaves unpicking to the player.
  void CheckTablePick(const PlayerZone& hand);
  bool TrySkill();
  void TryMulligan();

  InterfaceRef<ISkillUse> skillUse_;
  eng::Ref<PlayerZone> playerCardZone;
  eng::Ref<Mulligan> mull;
  bool isUsingSkill = false;
  bool isUsingMulligan = false;
  AnalyticsEvent* skillCardEvent = nullptr;
  ParamMap parameters;
  // The running skill and mulligan; a sequence killed before its last
  // callback must not leave the turn locked.
  eng::tween::Sequence skillSequence_;
  eng::tween::Sequence mulliganSequence_;
  // The selection last refused by CheckTablePick.
  struct OverPick {
    const NumberCard* handCard = nullptr;
    size_t tableCount = 0;
    int tableSum = 0;
    bool operator==(const OverPick&) const = default;
  };
  OverPick overPick_;
};

}  // namespace ember
