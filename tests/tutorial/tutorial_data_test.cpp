/*
 * Checks how the tutorial's JSON becomes TutorialData: the values read, the defaults filled in,
 * the ids given to hints, and the place and wording of each refusal. Most tests start from the one
 * small document that Valid() builds, and change a copy of it where they need to. The last two go
 * beyond it: one holds the shipped file against the built-in copy, the other loads a broken file
 * from a temporary directory and expects a logged report and usable data.
 */
#include "tutorial/tutorial_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/game_data.h"
#include "engine/log.h"
#include "support/data_files.h"
#include "support/harness.h"

namespace ember::test {
namespace {

using nlohmann::json;
using tutorial::ParseTutorialData;

// The smallest document the other tests share, built anew on each call so that a test can edit its
// copy freely. Its order matters: the refusal cases address sections, hints and decks by index and
// expect those indexes in the reported path, so moving or adding an entry here means updating them
// too.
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
  // ASSERT, not EXPECT, because the lines below index into the list and must not run if it is
  // short.
  ASSERT_EQ(d.battle.size(), 3u);
  EXPECT_EQ(d.battle[1].hints[1].skill, "Modifiers/Plus1_Modifier");
  EXPECT_FLOAT_EQ(d.battle[1].hints[1].delay, 0.5f);
  // Valid() writes no "combat" key, so this and the next line check the default, which depends on
  // the list: true for a hint in a battle section, false for one on the map.
  EXPECT_TRUE(d.battle[1].hints[0].combat);
  EXPECT_FALSE(d.mapHintsUnbeaten[0].combat);  // map hints wait for no battle turn
  // Ties the name written in the file to the constant in the code, so that neither can change
  // alone.
  EXPECT_EQ(d.mapHintsBeaten[0].target, tutorial::kTargetOpenNode);
  EXPECT_EQ(d.mapPlanet, 1);
  EXPECT_EQ(d.decks[0].cards, (std::vector<int32_t>{4, 3, 4}));
  // Valid() has no "tapToContinue", so this is the default text.
  EXPECT_EQ(d.tapToContinue, "Tap anywhere to continue");
}

TEST(TutorialData, EveryHintHasAnIdOfItsOwnAcrossTheBattleAndTheMap) {
  // Without one, a hint is named by its list and place, so the map's first
  // hints never share a report location with the battle's.
  json doc = Valid();
  // Only the second hint gets an id, so one document shows both a written id and a made-up one in
  // the same list.
  doc["battle"]["sections"][1]["hints"][1]["id"] = "raise";
  doc["battle"]["sections"][1]["hints"][1]["keepClear"] = {"PlaceButton", "TableCardZone"};
  tutorial::TutorialData d = ParseTutorialData(doc);
  // The section's name and the hint's place in it, counted from 0. The place counts all hints in
  // the list, with or without an id of their own: in Valid() the second one is "Capture.1", which
  // a refusal case below relies on.
  EXPECT_EQ(d.battle[1].hints[0].id, "Capture.0");
  EXPECT_EQ(d.battle[1].hints[1].id, "raise");
  EXPECT_EQ(d.battle[1].hints[1].keepClear, (std::vector<std::string>{"PlaceButton", "TableCardZone"}));
  EXPECT_EQ(d.mapHintsUnbeaten[0].id, "map.unbeaten.0");
  EXPECT_EQ(d.mapHintsBeaten[0].id, "map.beaten.0");
}

TEST(TutorialData, EachBrokenRuleNamesItsEntry) {
  // The two hints most cases break: hint0 is the number card hint for turn 1, hint1 the skill card
  // hint for turn 3.
  const std::string hint0 = "battle.sections[1].hints[0]", hint1 = "battle.sections[1].hints[1]";
  // Each row holds a name, one edit to the valid document, the path of the entry to blame and the
  // message. The path is not always the entry edited: setting hint0 to turn 4 is reported at
  // hint1, whose turn 3 now comes too late. For duplicates the later entry is blamed, and ids are
  // compared across lists, so "Capture.1" on a map hint clashes with the id hint1 gets by default.
  const BrokenData cases[] = {
      {"no map", [](json& j) { j.erase("map"); }, "", "\"map\" is missing"},
      {"unknown key", [](json& j) { j["extra"] = 1; }, "", "unknown key \"extra\""},
      {"two sections of one name", [](json& j) { j["battle"]["sections"][2]["name"] = "Welcome"; },
       "battle.sections[2]", "a second section named \"Welcome\""},
      {"section name empty", [](json& j) { j["battle"]["sections"][2]["name"] = ""; }, "battle.sections[2]",
       "\"name\" must not be empty"},
      {"section name not a text", [](json& j) { j["battle"]["sections"][2]["name"] = 2; }, "battle.sections[2]",
       "\"name\" must be a text"},
      {"unknown kind", [](json& j) { j["battle"]["sections"][0]["kind"] = "wait"; }, "battle.sections[0]",
       "kind \"wait\" must be tap, hints or event"},
      {"unknown orientation", [](json& j) { j["battle"]["sections"][0]["orientation"] = "NORTH"; },
       "battle.sections[0]", "orientation \"NORTH\" must be UP, RIGHT, DOWN, LEFT or CENTER"},
      {"text too long", [](json& j) { j["battle"]["sections"][0]["text"] = std::string(200, 'a'); },
       "battle.sections[0]", "text is 200 characters; at most 160"},
      {"no hints", [](json& j) { j["battle"]["sections"][1]["hints"] = json::array(); }, "battle.sections[1].hints",
       "must hold at least one hint"},
      {"unknown hint type", [](json& j) { j["battle"]["sections"][1]["hints"][0]["type"] = "Card"; }, hint0,
       "type \"Card\" must be Normal, NumberCard, SkillCard, SkillManaCost or Button"},
      {"card hint without its card", [](json& j) { j["battle"]["sections"][1]["hints"][0].erase("card"); }, hint0,
       "\"card\" (the card's place in its zone) is missing"},
      {"card place below 0", [](json& j) { j["battle"]["sections"][1]["hints"][0]["card"] = -1; }, hint0,
       "\"card\" -1 must be between 0 and 40"},
      {"card place not whole", [](json& j) { j["battle"]["sections"][1]["hints"][0]["card"] = 1.5; }, hint0,
       "\"card\" must be a whole number"},
      {"skill on a number card hint", [](json& j) { j["battle"]["sections"][1]["hints"][0]["skill"] = "x"; }, hint0,
       "\"skill\" belongs to skill card hints only"},
      {"skill not a text", [](json& j) { j["battle"]["sections"][1]["hints"][1]["skill"] = 7; }, hint1,
       "\"skill\" must be a text"},
      {"combat hint without its turn", [](json& j) { j["battle"]["sections"][1]["hints"][0].erase("turn"); }, hint0,
       "a combat hint needs its \"turn\""},
      {"turn of no side", [](json& j) { j["battle"]["sections"][1]["hints"][0]["during"] = "NONE"; }, hint0,
       "\"during\" \"NONE\" must be PLAYER or ENEMY"},
      {"combat not true or false", [](json& j) { j["battle"]["sections"][1]["hints"][0]["combat"] = "yes"; }, hint0,
       "\"combat\" must be true or false"},
      {"negative delay", [](json& j) { j["battle"]["sections"][1]["hints"][1]["delay"] = -1; }, hint1,
       "\"delay\" must be a number of seconds from 0 to 60"},
      {"turn 0", [](json& j) { j["battle"]["sections"][1]["hints"][1]["turn"] = 0; }, hint1,
       "\"turn\" 0 must be between 1 and 1000"},
      {"turns going back", [](json& j) { j["battle"]["sections"][1]["hints"][0]["turn"] = 4; }, hint1,
       "turn 3 comes after a hint for turn 4; it would always be skipped"},
      {"unknown event", [](json& j) { j["battle"]["sections"][2]["event"] = "win"; }, "battle.sections[2]",
       "event \"win\" must be battleEnd or victoryScreenLeft"},
      {"card value 11", [](json& j) { j["battle"]["decks"][0]["cards"][1] = 11; }, "battle.decks[0].cards[1]",
       "a card value must be a whole number from 1 to 10"},
      {"deck without cards", [](json& j) { j["battle"]["decks"][0]["cards"] = json::array(); }, "battle.decks[0]",
       "\"cards\" must be a list of card values"},
      {"map hint without target", [](json& j) { j["map"]["unbeaten"][0].erase("target"); }, "map.unbeaten[0]",
       "\"target\" is missing"},
      {"turn on a map hint", [](json& j) { j["map"]["beaten"][0]["turn"] = 1; }, "map.beaten[0]",
       "\"turn\" and \"during\" belong to combat hints only"},
      {"no beaten hints", [](json& j) { j["map"].erase("beaten"); }, "map", "\"beaten\" is missing"},
      {"unknown map key", [](json& j) { j["map"]["hints"] = json::array(); }, "map", "unknown key \"hints\""},
      {"no map node", [](json& j) { j["map"].erase("node"); }, "map",
       "\"node\" (the enemyIndex the hints are made for) is missing"},
      {"no map planet", [](json& j) { j["map"].erase("planet"); }, "map",
       "\"planet\" (the planet the hints are made for) is missing"},
      {"planet 10", [](json& j) { j["map"]["planet"] = 10; }, "map", "\"planet\" 10 must be between 0 and 9"},
      {"two hints of one id", [](json& j) { j["map"]["beaten"][0]["id"] = "Capture.1"; }, "map.beaten[0]",
       "a second hint with the id \"Capture.1\""},
      {"keep clear not a list of names", [](json& j) { j["map"]["beaten"][0]["keepClear"] = {""}; },
       "map.beaten[0].keepClear[0]", "must be an object's name"},
      {"continue line empty", [](json& j) { j["tapToContinue"] = ""; }, "tapToContinue",
       "\"tapToContinue\" must not be empty"},
  };
  // Every edit is written for an untouched Valid() and none builds on another: the first row
  // erases "map", which later rows edit.
  ExpectEachRefused(&ParseTutorialData, Valid(), cases);
}

TEST(TutorialData, TheShippedFileIsValid) {
  const json shipped = ShippedData("tutorial.json");
  auto builtIn = GameData::BuiltIn("tutorial.json");
  // Must stop the test here, since the next line dereferences the result.
  ASSERT_TRUE(builtIn);
  // Compared as parsed JSON, so spacing and key order may differ but no value may. An edit to the
  // shipped file has to be made in the built-in copy as well.
  EXPECT_EQ(json::parse(*builtIn), shipped);  // the copy used when the file breaks
  tutorial::TutorialData d = ParseTutorialData(shipped);
  EXPECT_FALSE(d.battle.empty());
  EXPECT_FALSE(d.decks.empty());
  EXPECT_FALSE(d.mapHintsUnbeaten.empty());
  EXPECT_FALSE(d.mapHintsBeaten.empty());
}

TEST(TutorialData, ABrokenFileIsReportedAndTheBuiltInCopyIsUsed) {
  // Created before the load so that the report lands in a log the test can search.
  eng::test::Harness h;
  const std::string dir = eng::test::MakeTempDir("ember-tutorial-data");
  { std::ofstream(dir + "/tutorial.json") << R"({"battle": {"sections": [{"name": "A", "kind": "nap"}]}, "map": {}})"; }
  // The stream above is a temporary, destroyed at the end of its statement, so the file is written
  // out and closed before the load reads it.
  GameData::SetDir(dir);
  const tutorial::TutorialData& d = tutorial::LoadTutorialData();
  // The directory is a static setting that outlives this test, so it is set again right after the
  // load, before any check.
  GameData::SetDir("");
  // The file also has an empty "map", which lacks required keys, but the report expected is the
  // one for the battle section. It names the file as data/tutorial.json, not by the temporary
  // directory it was read from.
  EXPECT_TRUE(h.LogHas("data/tutorial.json: battle.sections[0]: kind \"nap\" must be tap, hints or event"));
  EXPECT_FALSE(d.battle.empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ember::test
