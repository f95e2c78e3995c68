#pragma once
// The game's skill assets: one entry per skill id of the victory tables plus
// the shield, written in skills_data.cpp as a table a designer edits (name,
// description, mana cost, class values). A C++ table rather than a file
// next to the program: it cannot go missing at run time, and a broken entry
// is refused by MakeSkill's checks and logged at start-up.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/skills/skill_definition.h"

namespace eng {
class Resources;
}

namespace ember {

const std::vector<SkillDefinition>& SkillDefinitions();
// What a new player starts with: the skill decks' `Skills` in the battle
// scenes (the tutorial deck deals them in reverse order). Designer data in
// data/starting_skills.json, read once.
const std::vector<std::string>& StartingSkillIds();
// The rules of that file: 1 to 8 known skill ids, none twice and none that
// any victory grants. Throws DataError naming the entry.
std::vector<std::string> ParseStartingSkills(const nlohmann::json& doc);
// Registers every skill as "Skills/" + id (after the art, which it takes
// from the same path) and the "SkillCard" template. Logs every table id
// that ends up without an asset; returns how many skills were registered.
int RegisterSkillContent(eng::Resources& res);

}  // namespace ember
