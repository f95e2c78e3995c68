#pragma once
// Skills that move number cards between zones, remove one, or raise the
// shield. Hand sizes never change through them: a swap and a transfer trade
// one card for one card.
#include <optional>
#include <string>
#include <vector>

#include "battle/skills/skill.h"
#include "engine/ref.h"

namespace ember {

class DamageManager;

// Exchanges one hand card with one table card.
class SwapSkill : public SkillOf<SwapSkill> {
 public:
  std::string ClassName() const override { return "SwapSkill"; }
  SkillJudgement Judge(const BattleView& view, const SkillTargets& selection) const override;
  // Every (table card, hand card) pair.
  std::vector<SkillTargets> Candidates(const BattleView& view) const override;

 protected:
  eng::tween::Sequence BuildEffect(NumberCard* tableTarget, NumberCard* handTarget) override;
  std::optional<double> ExpectedScore(const BattleView& view, const SkillTargets& selection) const override;
};

// Gives one hand card to the enemy, face down, for a random card of the
// enemy's hand. With the enemy's hand empty there is nothing to trade for:
// the hand card is refused and nothing is spent.
class TransferSkill : public SkillOf<TransferSkill> {
 public:
  std::string ClassName() const override { return "TransferSkill"; }
  SkillJudgement Judge(const BattleView& view, const SkillTargets& selection) const override;

 protected:
  void LookUpZones() override;
  BattleView CurrentView() const override;
  eng::tween::Sequence BuildEffect(NumberCard* tableTarget, NumberCard* handTarget) override;
  // A hand card that cannot capture anything now: trading it loses nothing.
  std::optional<SkillTargets> FallbackSuggestion(const BattleView& view,
                                                 const std::vector<SkillTargets>& accepted) const override;
  eng::Ref<EnemyZone> enemyZone;
};

// Removes one table card.
class DeleteCardSkill : public SkillOf<DeleteCardSkill> {
 public:
  std::string ClassName() const override { return "DeleteCardSkill"; }
  SkillJudgement Judge(const BattleView& view, const SkillTargets& selection) const override;

 protected:
  eng::tween::Sequence BuildEffect(NumberCard* tableTarget, NumberCard* handTarget) override;
  std::optional<double> ExpectedScore(const BattleView& view, const SkillTargets& selection) const override;
};

// Halves the per-hit damage of the next damage exchange that has hits,
// whichever side is hit. One table card is the visual target and does not
// change; the hand's selection is not looked at.
class Shield : public SkillOf<Shield> {
 public:
  std::string ClassName() const override { return "Shield"; }
  SkillJudgement Judge(const BattleView& view, const SkillTargets& selection) const override;
  DamageManager* Damage() const;

 protected:
  void LookUpZones() override;
  BattleView CurrentView() const override;
  bool Ready() const override;
  eng::tween::Sequence BuildEffect(NumberCard* tableTarget, NumberCard* handTarget) override;
  // Any table card while no shield is up; nothing while one is.
  std::optional<SkillTargets> FallbackSuggestion(const BattleView& view,
                                                 const std::vector<SkillTargets>& accepted) const override;
  eng::Ref<DamageManager> enemyAttack;

 private:
  mutable bool reportedMissing_ = false;
};

}  // namespace ember
