#pragma once
// The game's skill assets: one entry per skill id of the victory tables, the
// starting skills and the shield (name, description, mana cost, class values),
// read from data/skills.json at start-up. A file that breaks a rule is refused
// as a whole and the copy built into the program is used.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/skills/skill_definition.h"

namespace eng {
class Resources;
}

namespace ember {

inline constexpr const char* kSkillsFile = "skills.json";
inline constexpr const char* kStartingSkillsFile = "starting_skills.json";

// The skill table, read once.
const std::vector<SkillDefinition>& SkillDefinitions();
// The rules of data/skills.json: {"skills": [...]}, each entry an object with
// "id", "kind" (a SkillKind by name), "name", "description", "manaCost" and,
// for the kinds that use them, "values" and "giveOrDrain"; every entry passes
// ValidateSkillDefinition, no id twice, and every id the game hands out (the
// built-in starting skills, the victories' rewards, the shield) is there.
// Throws DataError naming the entry.
std::vector<SkillDefinition> ParseSkillTable(const nlohmann::json& doc);
// What a new player starts with: the skill decks' `Skills` in the battle
// scenes (the tutorial deck deals them in reverse order). Read once from
// data/starting_skills.json.
const std::vector<std::string>& StartingSkillIds();
// The rules of that file: 1 to 8 known skill ids, none twice and none that
// any victory grants. Throws DataError naming the entry.
std::vector<std::string> ParseStartingSkills(const nlohmann::json& doc);
// Registers every skill as "Skills/" + id (after the art, which it takes
// from the same path) and the "SkillCard" template. Logs every table id
// that ends up without an asset; returns how many skills were registered.
int RegisterSkillContent(eng::Resources& res);

}  // namespace ember
