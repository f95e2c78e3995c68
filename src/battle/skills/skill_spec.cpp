/*
 * Checks skill specs and builds the matching skill objects for the resource registry. Control runs
 * from RegisterSkills through MakeSkill to ValidateSkillSpec for each entry, and a refusal comes
 * back the same way as a message and a null pointer. One bad entry therefore costs only itself: it
 * is logged and the loop continues.
 */
#include "battle/skills/skill_spec.h"

#include <algorithm>
#include <set>

#include "battle/skills/move_skills.h"
#include "battle/skills/value_skills.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace ember {

namespace {

bool InRange(int v) { return v >= 1 && v <= 10; }

// An amount that leaves at least one card value somewhere in 1..10.
bool UsableAmount(int m) { return m != 0 && m > -10 && m < 10; }

}  // namespace

// Returns at the first problem found, and an empty string when there is none. The checks shared by
// all kinds come before those that depend on the kind.
std::string ValidateSkillSpec(const SkillSpec& spec) {
  if (spec.id.empty()) return "the skill has no id";
  const std::string where = "skill \"" + spec.id + "\": ";
  if (spec.name.empty()) return where + "no name";
  if (spec.description.empty()) return where + "no description";
  // Both ends are allowed: a cost of 0 or of MAX_SKILL_COST itself passes.
  if (spec.manaCost < 0 || spec.manaCost > MAX_SKILL_COST)
    return where + "mana cost " + std::to_string(spec.manaCost) + " outside 0.." + std::to_string(MAX_SKILL_COST);
  switch (spec.kind) {
    case SkillKind::Modifier:
      // Exactly one amount is required because MakeSkill copies only values[0]; a second one would
      // be lost without notice.
      if (spec.values.size() != 1 || !UsableAmount(spec.values[0]))
        return where + "a modifier needs exactly one amount between -9 and 9, not 0";
      break;
    case SkillKind::RandomModifier:
      // The explicit empty test is needed, since all_of accepts a list with nothing in it.
      if (spec.values.empty() || !std::all_of(spec.values.begin(), spec.values.end(), UsableAmount))
        return where + "a random modifier needs amounts between -9 and 9, none of them 0";
      break;
    case SkillKind::Chaos: {
      if (!std::all_of(spec.values.begin(), spec.values.end(), InRange))
        return where + "chaos values must lie in 1..10";
      // Counts distinct values, not entries: {3, 3, 3} is refused although it has three entries,
      // and {3, 8} is enough.
      if (std::set<int>(spec.values.begin(), spec.values.end()).size() < 2)
        return where + "chaos needs at least two different values";
      break;
    }
    case SkillKind::AffectHealth:
      if (spec.giveOrDrain != AffectHealthByCardValueSkill::GIVE &&
          spec.giveOrDrain != AffectHealthByCardValueSkill::DRAIN)
        return where + "a health skill gives (\"Give\") or drains (\"Drain\"), not \"" + spec.giveOrDrain + "\"";
      break;
    // These kinds take nothing from values or giveOrDrain, so whatever stands there is ignored.
    case SkillKind::Split:
    case SkillKind::Swap:
    case SkillKind::Transfer:
    case SkillKind::Delete:
    case SkillKind::Shield:
      break;
  }
  return {};
}

std::shared_ptr<Skill> MakeSkill(const SkillSpec& spec, eng::SpritePtr artwork, std::string* error) {
  // A caller that passes no error pointer still learns of the refusal from the null result.
  if (std::string problem = ValidateSkillSpec(spec); !problem.empty()) {
    if (error) *error = problem;
    return nullptr;
  }
  std::shared_ptr<Skill> skill;
  // The switch sets only what is special to each class; the fields common to all skills follow
  // once, after it. A new kind must get a case, or those writes would go through a null pointer.
  switch (spec.kind) {
    case SkillKind::Modifier: {
      auto s = std::make_shared<ModifierSkill>();
      s->ModifierValue = spec.values[0];
      skill = s;
      break;
    }
    case SkillKind::RandomModifier: {
      auto s = std::make_shared<RandomModifierSkill>();
      s->PossibleModifiers = spec.values;
      skill = s;
      break;
    }
    case SkillKind::Chaos: {
      auto s = std::make_shared<ChaosSkill>();
      s->PossibleValues = spec.values;
      skill = s;
      break;
    }
    case SkillKind::AffectHealth: {
      auto s = std::make_shared<AffectHealthByCardValueSkill>();
      s->GiveOrDrain = spec.giveOrDrain;
      skill = s;
      break;
    }
    case SkillKind::Split:
      skill = std::make_shared<SplitSkill>();
      break;
    case SkillKind::Swap:
      skill = std::make_shared<SwapSkill>();
      break;
    case SkillKind::Transfer:
      skill = std::make_shared<TransferSkill>();
      break;
    case SkillKind::Delete:
      skill = std::make_shared<DeleteCardSkill>();
      break;
    case SkillKind::Shield:
      skill = std::make_shared<Shield>();
      break;
  }
  skill->Id = spec.id;
  skill->Name = spec.name;
  skill->Description = spec.description;
  skill->ManaCost = spec.manaCost;
  // The sprite was taken by value, so it can be moved into the skill here at its last use.
  skill->Artwork = std::move(artwork);
  return skill;
}

int RegisterSkills(eng::Resources& res, const std::vector<SkillSpec>& specs) {
  int registered = 0;
  std::set<std::string> seen;
  for (const SkillSpec& spec : specs) {
    // insert reports false for an id already in the set, which also covers an earlier entry that
    // was refused.
    if (!seen.insert(spec.id).second) {
      eng::Log::Error("skill \"" + spec.id + "\" is listed twice; the first stands");
      continue;
    }
    eng::SpritePtr art = res.LoadSprite("Skills/" + spec.id);
    // A null sprite does not stop the registration.
    if (!art) eng::Log::Warning("skill \"" + spec.id + "\" has no artwork; its card shows no face");
    std::string error;
    std::shared_ptr<Skill> skill = MakeSkill(spec, art, &error);
    if (!skill) {
      eng::Log::Error("skill not registered: " + error);
      continue;
    }
    RegisterSkillAsset(res, spec.id, std::move(skill));
    ++registered;
  }
  return registered;
}

}  // namespace ember
