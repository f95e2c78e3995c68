#pragma once
// A skill asset as the game's skill table states it: the id it is registered
// under, its class and the values of that class. MakeSkill turns a definition
// into the asset, refusing definitions that could break a battle (an empty
// random list, a modifier of 0, a chaos list without two values in 1..10, ...).
#include <memory>
#include <string>
#include <vector>

#include "engine/image.h"

namespace eng {
class Resources;
}

namespace ember {

class Skill;

enum class SkillKind { Modifier, RandomModifier, Chaos, Split, AffectHealth, Swap, Transfer, Delete, Shield };

struct SkillDefinition {
  std::string id;  // "Modifiers/Plus1_Modifier"
  SkillKind kind = SkillKind::Modifier;
  std::string name;
  std::string description;
  int manaCost = 0;
  // Modifier: one amount. RandomModifier: the possible amounts. Chaos: the
  // possible values. Unused by the other kinds.
  std::vector<int> values;
  // AffectHealth: "Give" or "Drain".
  std::string giveOrDrain;
};

// The highest cost a skill may ask: the default mana limit of a combatant.
inline constexpr int kMaxSkillCost = 15;

// Empty when the definition is sound, else what is wrong with it.
std::string ValidateSkillDefinition(const SkillDefinition& def);
// The asset for `def` with `artwork`; null with `error` set when the definition
// is refused.
std::shared_ptr<Skill> MakeSkill(const SkillDefinition& def, eng::SpritePtr artwork, std::string* error = nullptr);
// Makes and registers every definition under "Skills/" + id, with the sprite
// registered at that same path as its artwork. Refused definitions are logged and
// skipped; returns how many were registered.
int RegisterSkills(eng::Resources& res, const std::vector<SkillDefinition>& definitions);

}  // namespace ember
