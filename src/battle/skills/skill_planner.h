#pragma once
// Which skill a bot should use now, and on which cards. A bot that plays by
// taps (the autoplayer) then taps, in order, waiting for each slide of the
// hands (SkillSwitchButton::SWITCH_DURATION) to end: the skill switch while
// the number hand is shown; the plan's skill card; the target cards, hand
// card first. Taps during a slide miss or are cleared when it ends.
#include <optional>
#include <vector>

#include "battle/skills/skill_targets.h"

namespace ember {

class SkillCard;
class NumberCard;
class PlayerSkillZone;
class PlayerZone;
class TableZone;
class EnemyZone;
class DamageManager;

struct SkillPlan {
  SkillCard* card = nullptr;
  SkillTargets targets;            // indices into the zones' cards
  std::vector<NumberCard*> table;  // the same targets as card objects, in selection order
  std::vector<NumberCard*> hand;
};

// The first card of the skill hand, in hand order, that the player can pay
// for and whose skill suggests a selection now (Skill::SuggestTargets).
// Valid for the frame it is asked in.
std::optional<SkillPlan> PlanSkillUse(const PlayerSkillZone& skills, const PlayerZone& hand, const TableZone& table,
                                      const EnemyZone* enemyHand, const DamageManager* damage, int mana);

}  // namespace ember
