// The designer's encounter calculators: they print what the map generates.
#include "tools/encounter_cli.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "content/content.h"
#include "scenes/game_setup.h"
#include "core/game_names.h"
#include "core/save_slot.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "map/encounter.h"
#include "map/map_manager.h"
#include "map/map_node.h"
#include "support/game_options.h"
#include "support/harness.h"

namespace ember {
namespace {

struct ToolRun {
  int status;
  std::string out, err;
};

// Runs the command in this process with string streams in place of the console, so a test can
// check the status and both outputs separately.
ToolRun Tool(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = RunEncounterCommand(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(EncounterTool, PrintsTheNodesEnemyAsOneObject) {
  // The options must reach the generator as planet 3, ring 1, node 2, comet, with player seed 41.
  // The expected figures come from GenerateEncounter itself, so this checks the passing of
  // arguments and the printing, not the balance of the numbers.
  const ToolRun r = Tool({"encounter", "--planet", "3", "--ring", "1", "--node", "2", "--comet", "--player-seed", "41"});
  ASSERT_EQ(r.status, 0) << r.err;
  const EncounterStats s = GenerateEncounter({3, 1, 2, true}, 41);
  // The whole line is compared, so key order, spacing and the final newline are part of the
  // output's contract.
  EXPECT_EQ(r.out, "{\"level\": " + std::to_string(s.level) + ", \"attack\": " + std::to_string(s.attack) +
                       ", \"defense\": " + std::to_string(s.defense) + ", \"health\": " + std::to_string(s.health) +
                       ", \"exp\": " + std::to_string(s.exp) + ", \"boss\": false}\n");
}

TEST(EncounterTool, BadArgumentsGetTheUsageAndStatusTwo) {
  // The first word of each case is the command, which the loop reuses to check that the usage
  // shown belongs to it. Besides missing and out-of-range values, the cases cover a repeated
  // option, an option without its value, an unknown one, and --comet given to the command that
  // prints the whole table.
  const std::vector<std::vector<std::string>> cases = {
      {"encounter", "--planet", "1", "--ring", "1"},                                   // no --node
      {"encounter", "--planet", "10", "--ring", "1", "--node", "0", "--player-seed", "1"},  // no such planet
      {"encounter", "--planet", "1", "--ring", "4", "--node", "0", "--player-seed", "1"},
      {"encounter", "--planet", "1", "--ring", "1", "--node", "x", "--player-seed", "1"},
      {"encounter", "--planet", "1", "--planet", "2", "--ring", "1", "--node", "0"},
      {"encounter", "--planet", "1", "--ring", "1", "--node", "0", "--player-seed"},
      {"encounter", "--planet", "1", "--ring", "1", "--node", "0", "--seed", "3"},
      {"encounters", "--comet"},
      {"encounters", "--player-seed", "99999999999"},
  };
  for (const auto& args : cases) {
    const ToolRun r = Tool(args);
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_NE(r.err.find("usage: emberlode-tools " + args[0]), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(EncounterTool, TakesThePlayerSeedOfTheDataFolderAndSaysWhenThereIsNone) {
  // The harness points the persistent data path at its own folder, so the Prefs calls below and
  // the tool's --data-dir concern the same place.
  eng::test::Harness h;
  const std::vector<std::string> args = {"encounter", "--planet", "2", "--ring", "0", "--node", "1", "--data-dir", h.dataDir()};
  const ToolRun none = Tool(args);
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("no \"PlayerSeed\""), std::string::npos) << none.err;
  EXPECT_FALSE(eng::Prefs::HasKey(keys::kPlayerSeed)) << "the tool does not draw one";
  // Once 77 is stored, the output must equal that of a run given 77 by option.
  eng::Prefs::SetInt(keys::kPlayerSeed, 77);
  eng::Prefs::Save();
  const ToolRun r = Tool(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Tool({"encounter", "--planet", "2", "--ring", "0", "--node", "1", "--player-seed", "77"}).out);

  // 1000 is one past the top of the accepted range, 1 to 999.
  eng::Prefs::SetInt(keys::kPlayerSeed, 1000);  // the game would draw a new one
  eng::Prefs::Save();
  const ToolRun bad = Tool(args);
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("is not a whole number from 1 to 999; pass --player-seed"), std::string::npos) << bad.err;
}

// The table holds every planet's enemy nodes as the map scene generates them.
TEST(EncounterTool, TheTableIsWhatTheMapShows) {
  eng::test::Harness h(ember::test::GameOptions());
  // The seed and the planet are stored before the map loads, and the tool is later given the same
  // 313; with different seeds the two sides would not be comparable.
  eng::Prefs::SetInt(keys::kPlayerSeed, 313);
  SaveDataGeneric<float>(keys::kSaveDataRefresh).SetValue(1.0f);
  SaveDataGeneric<int32_t>(keys::kPlanetNumber).SetValue(5);
  h.Load(scenes::kMap);
  h.Step(2);
  const ToolRun r = Tool({"encounters", "--player-seed", "313"});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json table = nlohmann::json::parse(r.out);
  // A set counts each planet once however many rows it has.
  std::set<int> planets;
  for (const auto& row : table) planets.insert(row["planet"].get<int>());
  EXPECT_EQ(planets.size(), 10u);
  int compared = 0;
  for (const auto& ref : MapManager::Instance()->AllNodes) {
    const MapNode& n = *ref;
    if (n.EnemyLevel == 0) continue;  // a shrine
    // A row belongs to a node only if planet, enemy index and comet flag all agree; the flag keeps
    // a comet's row apart from an ordinary one with the same index.
    for (const auto& row : table)
      if (row["planet"] == 5 && row["enemyIndex"] == n.enemyIndex && row["comet"] == n.isComet) {
        EXPECT_EQ(row["level"], n.EnemyLevel) << n.enemyIndex;
        EXPECT_EQ(row["attack"], n.attackStat) << n.enemyIndex;
        EXPECT_EQ(row["defense"], n.defenseStat) << n.enemyIndex;
        EXPECT_EQ(row["exp"], n.enemyExpPoints) << n.enemyIndex;
        EXPECT_EQ(row["boss"], n.isBoss) << n.enemyIndex;
        ++compared;
      }
  }
  // Without this count the test would pass even if no row matched a node. A missing row lowers it
  // and a duplicated one raises it.
  EXPECT_EQ(compared, 11) << "every enemy node of the map, the comet as a comet";
}

}  // namespace
}  // namespace ember
