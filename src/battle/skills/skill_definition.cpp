/*
 * Turns rows of skill data into registered skill assets. RegisterSkills walks the list, finds each
 * artwork and calls MakeSkill, which first asks ValidateSkillDefinition and then builds the class
 * that fits the kind. Problems travel back as text: validation returns it, MakeSkill hands it on
 * through the error pointer, and RegisterSkills logs it and goes on with the next row.
 */
#include "battle/skills/skill_definition.h"

#include <algorithm>
#include <set>

#include "battle/skills/move_skills.h"
#include "battle/skills/skill_targets.h"
#include "battle/skills/value_skills.h"
#include "core/art_paths.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace ember {

namespace {

// An amount that leaves at least one card value somewhere in 1..10.
bool UsableAmount(int m) { return m != 0 && m > -10 && m < 10; }

}  // namespace

// The first failed check decides the message. The id is tested before the rest because every later
// message quotes it.
std::string ValidateSkillDefinition(const SkillDefinition& def) {
  if (def.id.empty()) return "the skill has no id";
  const std::string where = "skill \"" + def.id + "\": ";
  if (def.name.empty()) return where + "no name";
  if (def.description.empty()) return where + "no description";
  if (def.manaCost < 0 || def.manaCost > kMaxSkillCost)
    return where + "mana cost " + std::to_string(def.manaCost) + " outside 0.." + std::to_string(kMaxSkillCost);
  switch (def.kind) {
    case SkillKind::Modifier:
      // The size test comes first so that values[0] is never read from an empty list. An amount of
      // 9 still takes a 1 to 10, while 10 would take it to 11.
      if (def.values.size() != 1 || !UsableAmount(def.values[0]))
        return where + "a modifier needs exactly one amount between -9 and 9, not 0";
      break;
    case SkillKind::RandomModifier:
      // all_of is true for an empty list, so emptiness needs its own test.
      if (def.values.empty() || !std::all_of(def.values.begin(), def.values.end(), UsableAmount))
        return where + "a random modifier needs amounts between -9 and 9, none of them 0";
      break;
    case SkillKind::Chaos: {
      if (!std::all_of(def.values.begin(), def.values.end(), IsCardValue))
        return where + "chaos values must lie in " + std::to_string(rules::kMinCardValue) + ".." +
               std::to_string(rules::kMaxCardValue);
      // Duplicates collapse in the set: {5, 5} counts as one value and is refused, {5, 7} passes.
      // An empty list gets past the range check above and is stopped here.
      if (std::set<int>(def.values.begin(), def.values.end()).size() < 2)
        return where + "chaos needs at least two different values";
      break;
    }
    case SkillKind::AffectHealth:
      if (def.giveOrDrain != AffectHealthByCardValueSkill::kGive &&
          def.giveOrDrain != AffectHealthByCardValueSkill::kDrain)
        return where + "a health skill gives (\"Give\") or drains (\"Drain\"), not \"" + def.giveOrDrain + "\"";
      break;
    case SkillKind::Split:
    case SkillKind::Swap:
    case SkillKind::Transfer:
    case SkillKind::Delete:
    case SkillKind::Shield:
      break;
  }
  return {};
}

std::shared_ptr<Skill> MakeSkill(const SkillDefinition& def, eng::SpritePtr artwork, std::string* error) {
  // Validation has to precede the switch, which reads values[0] without a check of its own.
  if (std::string problem = ValidateSkillDefinition(def); !problem.empty()) {
    if (error) *error = problem;
    return nullptr;
  }
  std::shared_ptr<Skill> skill;
  // Every kind needs a case here: one without would leave the pointer null, and the shared fields
  // are written through it after the switch.
  switch (def.kind) {
    case SkillKind::Modifier: {
      auto s = std::make_shared<ModifierSkill>();
      s->ModifierValue = def.values[0];
      skill = s;
      break;
    }
    case SkillKind::RandomModifier: {
      auto s = std::make_shared<RandomModifierSkill>();
      s->PossibleModifiers = def.values;
      skill = s;
      break;
    }
    case SkillKind::Chaos: {
      auto s = std::make_shared<ChaosSkill>();
      s->PossibleValues = def.values;
      skill = s;
      break;
    }
    case SkillKind::AffectHealth: {
      auto s = std::make_shared<AffectHealthByCardValueSkill>();
      s->GiveOrDrain = def.giveOrDrain;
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
  skill->id = def.id;
  skill->Name = def.name;
  skill->Description = def.description;
  skill->ManaCost = def.manaCost;
  skill->Artwork = std::move(artwork);
  return skill;
}

int RegisterSkills(eng::Resources& res, const std::vector<SkillDefinition>& definitions) {
  int registered = 0;
  std::set<std::string> seen;
  for (const SkillDefinition& def : definitions) {
    // The id is recorded before the definition is checked, so even a refused first entry claims
    // its id for the whole list.
    if (!seen.insert(def.id).second) {
      eng::Log::Error("skill \"" + def.id + "\" is listed twice; the first stands");
      continue;
    }
    eng::SpritePtr art = res.LoadSprite(art::kSkillsFolder + def.id);
    // Missing artwork is only a warning; the skill is still made and registered with a null
    // sprite.
    if (!art) eng::Log::Warning("skill \"" + def.id + "\" has no artwork; its card shows no face");
    std::string error;
    std::shared_ptr<Skill> skill = MakeSkill(def, art, &error);
    if (!skill) {
      eng::Log::Error("skill not registered: " + error);
      continue;
    }
    RegisterSkillAsset(res, def.id, std::move(skill));
    // Reached only after registration, so three rows with one duplicate and one refused entry
    // return 1.
    ++registered;
  }
  return registered;
}

}  // namespace ember
