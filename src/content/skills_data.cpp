/*
 * Defines the skills and decides which ones a player starts with. The table from BuildSpecs is the
 * source: starting_skills.json is checked against its ids, and RegisterSkillContent turns its
 * entries into assets, then looks up each starting and reward id among them. The id string is what
 * ties the table, the JSON file and the SkillDeck lists together, so renaming one means changing
 * it in all of them.
 */
#include "content/skills_data.h"

#include "battle/skills/skill.h"
#include "battle/skills/skill_card_template.h"
#include "battle/skills/skill_deck.h"
#include "battle/skills/value_skills.h"
#include <algorithm>

#include "content/procgen/paths.h"
#include "core/game_data.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace ember {

namespace {

using K = SkillKind;

// Costs follow strength: one mana per point a modifier moves a card, less
// for the random ones (the player does not choose the amount), more for
// skills that take cards out of play or trade with the enemy.
std::vector<SkillDefinition> BuildSpecs() {
  // The number after the text is the mana cost and the braced list holds the amounts. A Modifier
  // has one, signed, so Lower -2 carries -2; a RandomModifier lists its candidates, such as 1 and
  // 2. Life Sap and Life Drain share a kind and differ by the last field, GIVE or DRAIN. Amounts
  // and costs are repeated in no other field but the player's text, so a changed amount needs its
  // text changed too.
  return {
      {"Modifiers/Plus1_Modifier", K::Modifier, "Raise +1",
       "Select a card on the table or in your hand to add 1 to it. A card can't go above 10.", 1, {1}, ""},
      {"Modifiers/Plus2_Modifier", K::Modifier, "Raise +2",
       "Select a card on the table or in your hand to add 2 to it. A card can't go above 10.", 2, {2}, ""},
      {"Modifiers/Plus3_Modifier", K::Modifier, "Raise +3",
       "Select a card on the table or in your hand to add 3 to it. A card can't go above 10.", 3, {3}, ""},
      {"Modifiers/Minus1_Modifier", K::Modifier, "Lower -1",
       "Select a card on the table or in your hand to take 1 from it. A card can't go below 1.", 1, {-1}, ""},
      {"Modifiers/Minus2_Modifier", K::Modifier, "Lower -2",
       "Select a card on the table or in your hand to take 2 from it. A card can't go below 1.", 2, {-2}, ""},
      {"Modifiers/Minus3_Modifier", K::Modifier, "Lower -3",
       "Select a card on the table or in your hand to take 3 from it. A card can't go below 1.", 3, {-3}, ""},
      {"Modifiers/Plus1Or2_Modifier", K::RandomModifier, "Wild Raise",
       "Select a card on the table or in your hand to add 1 or 2 to it, at random. Works on cards up to 8.", 1,
       {1, 2}, ""},
      {"Modifiers/Minus1Or2_Modifier", K::RandomModifier, "Wild Lower",
       "Select a card on the table or in your hand to take 1 or 2 from it, at random. Works on cards of 3 or more.",
       1, {-1, -2}, ""},
      {"ClassCards/ChaosSkill", K::Chaos, "Chaos",
       "Select a card on the table or in your hand to give it a random new value from 1 to 10, never the one it had.",
       2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, ""},
      {"ClassCards/HandTableSwap_SwapSkill", K::Swap, "Swap",
       "Select a card in your hand and a card on the table: they trade places.", 2, {}, ""},
      {"ClassCards/HealthSapSkill", K::AffectHealth, "Life Sap",
       "Select a card on the table or in your hand to fill it with life: whoever captures it heals by its value "
       "times the planet number. Capture with it yourself!",
       2, {}, AffectHealthByCardValueSkill::GIVE},
      {"ClassCards/HealthDrainSkill", K::AffectHealth, "Life Drain",
       "Select a card on the table or in your hand to poison it: whoever captures it loses health by its value "
       "times the planet number. Leave it for your enemy!",
       3, {}, AffectHealthByCardValueSkill::DRAIN},
      {"ClassCards/TransferSkill", K::Transfer, "Transfer",
       "Select a card in your hand to send it face down to your enemy and take a random card from their hand.", 3,
       {}, ""},
      {"ClassCards/SplitSkill", K::Split, "Split",
       "Select a table card to split it in two: a 7 becomes a 3 and a 4, a 10 two 5s. A 1 can't be split.", 2, {},
       ""},
      {"ClassCards/DeleteSkill", K::Delete, "Delete", "Select a table card to remove it from the game.", 3, {}, ""},
      {procgen::kShieldSkillId, K::Shield, "Shield",
       "Select a table card to raise a shield: every hit of the next damage exchange deals half damage, whoever "
       "lands it.",
       3, {}, ""},
  };
}

}  // namespace

const std::vector<SkillDefinition>& SkillDefinitions() {
  // Built once on the first call; callers share this one list by reference.
  static const std::vector<SkillDefinition> definitions = BuildSpecs();
  return definitions;
}

// Returns the ids in the file's order, or throws a DataError at the first entry that breaks a
// rule, so no partial list comes back.
std::vector<std::string> ParseStartingSkills(const nlohmann::json& doc) {
  // The order of the tests matters: reading a missing key from a const JSON object is undefined,
  // so its presence is established before the brackets are used.
  if (!doc.is_object() || !doc.contains("startingSkills") || !doc["startingSkills"].is_array())
    throw DataError("startingSkills", "must be a list of skill ids");
  const nlohmann::json& list = doc["startingSkills"];
  if (list.empty() || list.size() > 8) throw DataError("startingSkills", "must hold 1 to 8 skill ids");
  std::vector<std::string> ids;
  for (size_t i = 0; i < list.size(); ++i) {
    // Positions count from 0, so a fault in the third id is reported as startingSkills[2].
    const std::string entry = "startingSkills[" + std::to_string(i) + "]";
    // Tested before the conversion, which would otherwise throw the JSON library's own exception
    // instead of a DataError naming the entry.
    if (!list[i].is_string()) throw DataError(entry, "must be a skill id");
    const std::string id = list[i].get<std::string>();
    const auto& defs = SkillDefinitions();
    // The whole id must match exactly, folder part included: "ClassCards/ChaosSkill" is found,
    // "ChaosSkill" is not.
    if (std::none_of(defs.begin(), defs.end(), [&](const SkillDefinition& d) { return d.id == id; }))
      throw DataError(entry, "\"" + id + "\" is no skill of the game");
    // Only earlier entries are in ids at this point, so the error names the repeat and not the
    // first use.
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) throw DataError(entry, "\"" + id + "\" is listed twice");
    // Pointers let one loop walk both reward lists without copying them. A starting skill may be
    // in neither, or a victory would hand out a skill the player already has.
    for (const auto* groups : {&SkillDeck::TutorialSkills, &SkillDeck::UnlockableSkills})
      for (const auto& group : *groups)
        if (std::find(group.begin(), group.end(), id) != group.end())
          throw DataError(entry, "\"" + id + "\" is also a victory's reward");
    ids.push_back(id);
  }
  return ids;
}

const std::vector<std::string>& StartingSkillIds() {
  // The file is loaded on the first call only. If an exception escapes the load, the static stays
  // unset and the next call tries again.
  static const std::vector<std::string> ids =
      GameData::Load<std::vector<std::string>>("starting_skills.json", ParseStartingSkills);
  return ids;
}

int RegisterSkillContent(eng::Resources& res) {
  // Must come before the lookups below, which search the resources for these assets.
  const int registered = RegisterSkills(res, SkillDefinitions());
  res.AddTemplate("SkillCard", SkillCardTemplate());

  // A copy, because the reward ids are appended to it and the shared starting list must stay as
  // loaded.
  std::vector<std::string> wanted = StartingSkillIds();
  for (const auto* groups : {&SkillDeck::TutorialSkills, &SkillDeck::UnlockableSkills})
    for (const auto& group : *groups) wanted.insert(wanted.end(), group.begin(), group.end());
  // A missing asset is logged and the loop goes on, so one run reports all of them; the returned
  // count is not affected.
  for (const std::string& id : wanted)
    if (!res.LoadAsset<Skill>("Skills/" + id)) eng::Log::Error("no skill asset for \"" + id + "\"");
  return registered;
}

}  // namespace ember
