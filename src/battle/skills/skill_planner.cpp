/*
 * Picks the first usable skill card whose skill suggests targets, and translates the suggested
 * indices into card objects.
 */
#include "battle/skills/skill_planner.h"

#include "battle/skills/skill.h"
#include "battle/skills/skill_zone.h"
#include "battle/zones/number_card_zone.h"

namespace ember {

std::optional<SkillPlan> PlanSkillUse(const PlayerSkillZone& skills, const PlayerZone& hand, const TableZone& table,
                                      const EnemyZone* enemyHand, const DamageManager* damage, int mana) {
  // The suggested indices count positions in these zones, so the view and both card lists are read
  // together, before any card can move.
  const BattleView view = ReadBattleView(&hand, &table, enemyHand, damage);
  const std::vector<NumberCard*> tableCards = table.CardList();
  const std::vector<NumberCard*> handCards = hand.CardList();
  for (SkillCard* card : skills.CardList()) {
    const Skill* skill = card->SkillData.get();
    // The cost must pass both the card's own check and the mana given by the caller.
    if (!skill || card->Used() || !card->HasEnoughMana() || skill->ManaCost > mana) continue;
    std::optional<SkillTargets> pick = skill->SuggestTargets(view);
    if (!pick) continue;
    SkillPlan plan;
    plan.card = card;
    plan.targets = *pick;
    // Indices outside the list are dropped, so plan.table can be shorter than plan.targets.table.
    for (int i : pick->table)
      if (i >= 0 && size_t(i) < tableCards.size()) plan.table.push_back(tableCards[size_t(i)]);
    for (int i : pick->hand)
      if (i >= 0 && size_t(i) < handCards.size()) plan.hand.push_back(handCards[size_t(i)]);
    return plan;
  }
  return std::nullopt;
}

}  // namespace ember
