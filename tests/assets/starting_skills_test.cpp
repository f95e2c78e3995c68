// The skills a new player starts with: designer data that no reward may repeat.
#include <gtest/gtest.h>

#include "battle/skills/skill_deck.h"
#include "assets/skills_data.h"
#include "core/game_data.h"
#include "support/data_files.h"

namespace {

using namespace ember;

TEST(StartingSkills, TheShippedFilePassesAndNoVictoryGrantsAStartingSkill) {
  std::string why;
  auto text = GameData::ReadText("starting_skills.json", &why);
  // An ASSERT, because the text is dereferenced on the next line; the reason filled in by ReadText
  // goes into the failure message.
  ASSERT_TRUE(text) << why;
  EXPECT_NO_THROW(ParseStartingSkills(nlohmann::json::parse(*text)));
  // Checks each starting skill against each reward of both tables, group by group. A match would
  // mean a victory granting a skill the player already holds from the start.
  for (const std::string& id : StartingSkillIds())
    for (const auto* groups : {&SkillDeck::TutorialSkills, &SkillDeck::UnlockableSkills})
      for (const auto& group : *groups)
        for (const std::string& reward : group) EXPECT_NE(id, reward);
}

TEST(StartingSkills, BrokenFilesNameTheEntryAndTheRule) {
  struct Case {
    const char* json;
    const char* entry;
    const char* rule;
  };
  // Faults of the list as a whole are reported on "startingSkills", faults of one element on its
  // index. A repeated id is blamed on its second place, so two equal ids give startingSkills[1],
  // and an empty list breaks the lower bound of 1 to 8.
  const Case cases[] = {
      {R"({})", "startingSkills", "must be a list of skill ids"},
      {R"({"startingSkills": []})", "startingSkills", "must hold 1 to 8 skill ids"},
      {R"({"startingSkills": [3]})", "startingSkills[0]", "must be a skill id"},
      {R"({"startingSkills": ["ClassCards/ShieldSkill", "Nope"]})", "startingSkills[1]",
       "\"Nope\" is no skill of the game"},
      {R"({"startingSkills": ["ClassCards/ShieldSkill", "ClassCards/ShieldSkill"]})", "startingSkills[1]",
       "\"ClassCards/ShieldSkill\" is listed twice"},
      {R"({"startingSkills": ["Modifiers/Plus2_Modifier"]})", "startingSkills[0]",
       "\"Modifiers/Plus2_Modifier\" is also a victory's reward"},
      {R"({"startingSkills": ["ClassCards/DeleteSkill"]})", "startingSkills[0]",
       "\"ClassCards/DeleteSkill\" is also a victory's reward"},
  };
  for (const Case& c : cases) {
    // The rows have no title, so the JSON itself tells which one failed.
    SCOPED_TRACE(c.json);
    ExpectDataError(ParseStartingSkills, nlohmann::json::parse(c.json), c.entry, c.rule);
  }
}

}  // namespace
