#pragma once
// Skills that change a number card's value or mark it: fixed and random
// modifiers, chaos, split, and the health marks. Card values stay within
// 1..10 through all of them: a change that would leave the range is refused.
//
// Single-target rule (modifiers and chaos): the first selected table card if
// any, else the first selected hand card; further selections are ignored.
#include <optional>
#include <string>
#include <vector>

#include "battle/skills/skill.h"
#include "engine/ref.h"
#include "engine/resources.h"

namespace ember {

class Deck;

// Adds ModifierValue to one card.
class ModifierSkill : public SkillOf<ModifierSkill> {
 public:
  int ModifierValue = 0;

  std::string ClassName() const override { return "ModifierSkill"; }
  SkillJudgement Judge(const BattleView& view, const SkillTargets& selection) const override;

 protected:
  eng::tween::Sequence BuildEffect(NumberCard* tableTarget, NumberCard* handTarget) override;
  std::optional<double> ExpectedScore(const BattleView& view, const SkillTargets& selection) const override;
};

// Adds one of PossibleModifiers, drawn when the effect is built. Refused
// unless every possible outcome stays within 1..10.
class RandomModifierSkill : public SkillOf<RandomModifierSkill> {
 public:
  std::vector<int> PossibleModifiers;

  std::string ClassName() const override { return "RandomModifierSkill"; }
  SkillJudgement Judge(const BattleView& view, const SkillTargets& selection) const override;

 protected:
  eng::tween::Sequence BuildEffect(NumberCard* tableTarget, NumberCard* handTarget) override;
  std::optional<double> ExpectedScore(const BattleView& view, const SkillTargets& selection) const override;
};

// Gives the card a new value drawn from PossibleValues, never the one it has
// (the first entry equal to it is left out of the draw).
class ChaosSkill : public SkillOf<ChaosSkill> {
 public:
  std::vector<int> PossibleValues;

  std::string ClassName() const override { return "ChaosSkill"; }
  void Initialize(SkillCard& card) override;
  SkillJudgement Judge(const BattleView& view, const SkillTargets& selection) const override;
  // The values a card of `current` can become.
  std::vector<int> DrawableValues(int current) const;

 protected:
  eng::tween::Sequence BuildEffect(NumberCard* tableTarget, NumberCard* handTarget) override;
  std::optional<double> ExpectedScore(const BattleView& view, const SkillTargets& selection) const override;
  eng::Ref<Deck> deck;
};

// Splits one table card of value v into floor(v/2) and a new card of
// ceil(v/2) beside it. A selected hand card is refused without stopping the
// split; a 1 cannot be split.
class SplitSkill : public SkillOf<SplitSkill> {
 public:
  // The number card every split creates: "NumberCard" from the packaged
  // resources, else the built-in number card.
  static const eng::Template& NumberCardPrefab();

  std::string ClassName() const override { return "SplitSkill"; }
  SkillJudgement Judge(const BattleView& view, const SkillTargets& selection) const override;

 protected:
  eng::tween::Sequence BuildEffect(NumberCard* tableTarget, NumberCard* handTarget) override;
  std::optional<double> ExpectedScore(const BattleView& view, const SkillTargets& selection) const override;
};

// Marks one unmarked card (the table's first, else the hand's) so that its
// capture heals ("Give") or hurts ("Drain") the side that captures it.
class AffectHealthByCardValueSkill : public SkillOf<AffectHealthByCardValueSkill> {
 public:
  static constexpr const char* kGive = "Give";
  static constexpr const char* kDrain = "Drain";
  std::string GiveOrDrain = kGive;

  std::string ClassName() const override { return "AffectHealthByCardValueSkill"; }
  SkillJudgement Judge(const BattleView& view, const SkillTargets& selection) const override;

 protected:
  eng::tween::Sequence BuildEffect(NumberCard* tableTarget, NumberCard* handTarget) override;
  // Give: a hand card that can capture now (it heals when it does), else a
  // table card the hand can take. Drain: the highest table card no hand
  // card can take, left for the enemy.
  std::optional<SkillTargets> FallbackSuggestion(const BattleView& view,
                                                 const std::vector<SkillTargets>& accepted) const override;
};

}  // namespace ember
