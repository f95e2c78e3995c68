#include "tutorial/tutorial_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/game_data.h"
#include "engine/log.h"
#include "support/harness.h"

namespace ember::test {
namespace {

using nlohmann::json;
using tutorial::ParseTutorialData;

json Valid() {
  return json::parse(R"({
    "battle": {
      "sections": [
        {"name": "Welcome", "kind": "tap", "target": "EnemyPortrait", "text": "Hi", "orientation": "DOWN"},
        {"name": "Capture", "kind": "hints", "hints": [
          {"type": "NumberCard", "zone": "PlayerCardZone", "card": 0, "text": "Tap", "orientation": "UP",
           "turn": 1, "during": "PLAYER"},
          {"type": "SkillCard", "zone": "PlayerSkillZone", "skill": "Modifiers/Plus1_Modifier", "text": "Tap",
           "orientation": "UP", "turn": 3, "during": "PLAYER", "delay": 0.5}]},
        {"name": "End", "kind": "event", "event": "victoryScreenLeft"}
      ],
      "decks": [{"name": "First", "cards": [4, 3, 4]}]
    },
    "map": {"planet": 1, "node": 1,
            "unbeaten": [{"type": "Button", "target": "FightButton", "text": "Fight", "orientation": "UP"}],
            "beaten": [{"type": "Button", "target": "OpenNode", "text": "Go", "orientation": "UP"}]}
  })");
}

TEST(TutorialData, AValidFileReadsAsWritten) {
  tutorial::TutorialData d = ParseTutorialData(Valid());
  ASSERT_EQ(d.battle.size(), 3u);
  EXPECT_EQ(d.battle[1].hints[1].skill, "Modifiers/Plus1_Modifier");
  EXPECT_FLOAT_EQ(d.battle[1].hints[1].delay, 0.5f);
  EXPECT_TRUE(d.battle[1].hints[0].combat);
  EXPECT_FALSE(d.mapHintsUnbeaten[0].combat);  // map hints wait for no battle turn
  EXPECT_EQ(d.mapHintsBeaten[0].target, tutorial::kTargetOpenNode);
  EXPECT_EQ(d.mapPlanet, 1);
  EXPECT_EQ(d.decks[0].cards, (std::vector<int32_t>{4, 3, 4}));
}

TEST(TutorialData, EachBrokenRuleNamesItsEntry) {
  struct Case {
    std::function<void(json&)> breakIt;
    std::string entry, rule;
  } cases[] = {
      {[](json& j) { j.erase("map"); }, "", "\"map\" is missing"},
      {[](json& j) { j["extra"] = 1; }, "", "unknown key \"extra\""},
      {[](json& j) { j["battle"]["sections"][2]["name"] = "Welcome"; }, "battle.sections[2]", "a second section named"},
      {[](json& j) { j["battle"]["sections"][0]["kind"] = "wait"; }, "battle.sections[0]", "kind \"wait\""},
      {[](json& j) { j["battle"]["sections"][0]["orientation"] = "NORTH"; }, "battle.sections[0]", "orientation \"NORTH\""},
      {[](json& j) { j["battle"]["sections"][0]["text"] = std::string(200, 'a'); }, "battle.sections[0]", "at most 160"},
      {[](json& j) { j["battle"]["sections"][1]["hints"] = json::array(); }, "battle.sections[1].hints", "at least one hint"},
      {[](json& j) { j["battle"]["sections"][1]["hints"][0]["type"] = "Card"; }, "battle.sections[1].hints[0]", "type \"Card\""},
      {[](json& j) { j["battle"]["sections"][1]["hints"][0].erase("card"); }, "battle.sections[1].hints[0]", "\"card\""},
      {[](json& j) { j["battle"]["sections"][1]["hints"][0]["card"] = -1; }, "battle.sections[1].hints[0]", "between 0 and 40"},
      {[](json& j) { j["battle"]["sections"][1]["hints"][0]["skill"] = "x"; }, "battle.sections[1].hints[0]", "skill card hints only"},
      {[](json& j) { j["battle"]["sections"][1]["hints"][0].erase("turn"); }, "battle.sections[1].hints[0]", "needs its \"turn\""},
      {[](json& j) { j["battle"]["sections"][1]["hints"][0]["during"] = "NONE"; }, "battle.sections[1].hints[0]", "PLAYER or ENEMY"},
      {[](json& j) { j["battle"]["sections"][1]["hints"][1]["delay"] = -1; }, "battle.sections[1].hints[1]", "0 to 60"},
      {[](json& j) { j["battle"]["sections"][1]["hints"][1]["turn"] = 0; }, "battle.sections[1].hints[1]", "between 1 and"},
      {[](json& j) {
         j["battle"]["sections"][1]["hints"][0]["turn"] = 4;
       },
       "battle.sections[1].hints[1]", "would always be skipped"},
      {[](json& j) { j["battle"]["sections"][2]["event"] = "win"; }, "battle.sections[2]", "event \"win\""},
      {[](json& j) { j["battle"]["decks"][0]["cards"][1] = 11; }, "battle.decks[0].cards[1]", "from 1 to 10"},
      {[](json& j) { j["battle"]["decks"][0]["cards"] = json::array(); }, "battle.decks[0]", "list of card values"},
      {[](json& j) { j["map"]["unbeaten"][0].erase("target"); }, "map.unbeaten[0]", "\"target\" is missing"},
      {[](json& j) { j["map"]["beaten"][0]["turn"] = 1; }, "map.beaten[0]", "combat hints only"},
      {[](json& j) { j["map"].erase("beaten"); }, "map", "\"beaten\" is missing"},
      {[](json& j) { j["map"]["hints"] = json::array(); }, "map", "unknown key \"hints\""},
      {[](json& j) { j["map"].erase("node"); }, "map", "\"node\""},
      {[](json& j) { j["map"].erase("planet"); }, "map", "\"planet\""},
      {[](json& j) { j["map"]["planet"] = 10; }, "map", "between 0 and 9"},
  };
  for (const Case& c : cases) {
    json doc = Valid();
    c.breakIt(doc);
    try {
      ParseTutorialData(doc);
      ADD_FAILURE() << "accepted; expected: " << c.rule;
    } catch (const DataError& e) {
      EXPECT_EQ(e.entry(), c.entry) << c.rule;
      EXPECT_NE(e.rule().find(c.rule), std::string::npos) << e.rule();
    }
  }
}

TEST(TutorialData, TheShippedFileIsValid) {
  auto builtIn = GameData::BuiltIn("tutorial.json");
  ASSERT_TRUE(builtIn);
  tutorial::TutorialData d = ParseTutorialData(json::parse(*builtIn));
  EXPECT_FALSE(d.battle.empty());
  EXPECT_FALSE(d.decks.empty());
  EXPECT_FALSE(d.mapHintsUnbeaten.empty());
  EXPECT_FALSE(d.mapHintsBeaten.empty());
}

TEST(TutorialData, ABrokenFileIsReportedAndTheBuiltInCopyIsUsed) {
  eng::test::Harness h;
  const std::string dir = eng::test::MakeTempDir("ember-tutorial-data");
  { std::ofstream(dir + "/tutorial.json") << R"({"battle": {"sections": [{"name": "A", "kind": "nap"}]}, "map": {}})"; }
  GameData::SetDir(dir);
  const tutorial::TutorialData& d = tutorial::LoadTutorialData();
  GameData::SetDir("");
  EXPECT_TRUE(h.LogHas("data/tutorial.json: battle.sections[0]: kind \"nap\" must be tap, hints or event"));
  EXPECT_FALSE(d.battle.empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ember::test
