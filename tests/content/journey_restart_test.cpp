// Progress survives the game being killed: the store is written at every
// scene change, move and map rebuild and nowhere else, so a kill is a restart
// that finds the file as the last of those writes left it (the write at quit
// is switched off to stand for the kill). A journey killed at random moments
// goes on each time from where it was and completes; a victory saved before
// a restart counts once, on the planet it was won on.
#include <gtest/gtest.h>

#include <random>

#include "battle/record/player_info.h"
#include "battle/setup/enemy_info.h"
#include "content/journey_support.h"
#include "core/game_names.h"
#include "core/save_manager.h"
#include "core/save_slot.h"
#include "core/tutorial_stage.h"
#include "map/map_graph.h"
#include "map/map_manager.h"
#include "map/map_node.h"

namespace ember {
namespace {

using journey_test::JourneyGame;
using journey_test::SavedGame;

// A player who has come through the planets before, arriving at `planet`.
void SaveArrival(int planet, int level, int attack, int defense) {
  const int health = 8 * level + 8;
  auto stats = std::make_shared<IntArray>(
      IntArray{attack, defense, health, health, 3, 12, level, 3000, PlayerInfo::CalcExpReq(level), 0, 0});
  auto stack = std::make_shared<CheckpointStack>();
  stack->Push({std::make_shared<IntArray>(*stats), 1});
  SaveManager::SetData(keys::kSaveDataRefresh, 1.0f);
  SaveManager::SetData(keys::kGdpr, true);
  SaveManager::SetData(keys::kFirstComet, false);
  SaveManager::SetData(keys::kTutorialProgress, TutorialStageValue{int32_t(TutorialStage::FINISHED)});
  SaveManager::SetData(keys::kPlanetNumber, int32_t(planet));
  SaveManager::SetData(keys::kCurNode, int32_t(1));
  SaveManager::SetData(keys::kMapSeed, int32_t(4242));
  SaveManager::SetData(keys::kCurrentInfoSave, stats);
  SaveManager::SetData(keys::kCheckpointSaves, stack);
  SaveManager::SetData(
      keys::kSkillsSave, std::make_shared<StringList>(StringList{
                        "ClassCards/ShieldSkill", "Modifiers/Minus1_Modifier", "Modifiers/Plus2_Modifier",
                        "ClassCards/ChaosSkill", "ClassCards/HealthSapSkill", "Modifiers/Plus3_Modifier",
                        "ClassCards/TransferSkill", "ClassCards/HealthDrainSkill", "ClassCards/DeleteSkill"}));
}

int RingOf(int node) {
  const MapGraphNode* n = MapGraph::Shipped().Find(node);
  return n ? n->ring : -1;
}

bool Completed(const JourneyGame& g) {
  for (const JourneyRecord& r : g.records)
    if (std::holds_alternative<CompleteEvent>(r.event)) return true;
  return false;
}

TEST(JourneyRestart, AJourneyKilledTenTimesGoesOnFromItsLastSaveAndCompletes) {
  JourneyGame g(/*seed=*/11);
  SaveArrival(/*planet=*/8, /*level=*/45, /*attack=*/39, /*defense=*/51);
  g.h.Load(scenes::kTitle);
  std::mt19937 draw(2026);
  std::uniform_real_distribution<float> moment(2.0f, 150.0f);

  int highestPlanet = 8;
  int defeatsSeen = 0;
  int kills = 0;
  for (int kill = 0; kill < 10 && !Completed(g); ++kill) {
    g.h.RunFor(moment(draw));
    if (Completed(g)) break;
    for (const JourneyRecord& r : g.records)
      if (const auto* b = std::get_if<BattleEvent>(&r.event); b && !b->victory) ++defeatsSeen;
    const SavedGame before = g.Saved();
    const int planet = before.Int(keys::kPlanetNumber);
    ASSERT_GE(planet, highestPlanet) << "kill " << kill << "\n" << before.dump;
    highestPlanet = planet;

    SaveManager::DisableWriting();  // killed: nothing more reaches the file
    g.records.clear();
    g.h.Restart();
    ++kills;
    g.h.Load(scenes::kTitle);
    ASSERT_TRUE(g.h.RunUntil([&] { return g.MapReady(); }, 60)) << "kill " << kill << ": no map after the restart";
    const SavedGame after = g.Saved();
    // A boss's victory saved before the kill moves the journey on once.
    const bool bossWon = before.Bool(keys::kJustWon) && RingOf(before.Int(keys::kCurNode)) == MapGraph::kBossRing;
    const int expected = bossWon ? (planet == 9 ? 1 : planet + 1) : planet;
    ASSERT_EQ(after.Int(keys::kPlanetNumber), expected) << "kill " << kill << "\n" << before.dump << "\n" << after.dump;
    if (expected == 1) break;  // the Sun's boss fell just before the kill: the journey was done
    highestPlanet = expected;
    if (!bossWon) {
      EXPECT_EQ(after.Int(keys::kMapSeed), before.Int(keys::kMapSeed)) << "the same layout, kill " << kill;
      EXPECT_EQ(after.Int(keys::kMoonNum), before.Int(keys::kMoonNum)) << "the same comet, kill " << kill;
      EXPECT_EQ(after.Int(keys::kCurNode), before.Int(keys::kCurNode)) << "the same node, kill " << kill;
      EXPECT_GE(RingOf(after.Int(keys::kCurNode)), RingOf(before.Int(keys::kCurNode))) << "kill " << kill;
    }
  }
  ASSERT_TRUE(g.h.RunUntil([&] { return Completed(g) || g.Saved().Int(keys::kPlanetNumber) == 1; }, 8000))
      << "the journey did not reach the Sun's fall; " << defeatsSeen << " defeats seen";
  EXPECT_EQ(kills, 10);
}

// The app closed on a victory screen keeps "justWon"; the next start, which
// comes to the map from the title with the carrier as the start left it,
// records the victory on the node that was fought, once.
TEST(JourneyRestart, AVictorySavedBeforeARestartCountsOnceWhereItWasWon) {
  struct Case {
    const char* what;
    int planet, node;
    int planetAfter, nodeAfter;
    bool nodeBeaten;
  } cases[] = {
      {"an enemy on ring 1", 4, 6, 4, 6, true},
      {"a shrine", 4, 12, 4, 12, true},
      {"the planet's boss", 4, 13, 5, 1, false},
      {"the Sun's boss", 9, 13, 1, 1, false},
      {"the tutorial, planet 0's boss", 0, 1, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JourneyGame g(/*seed=*/3);
    SaveArrival(c.planet, 10, 9, 11);
    SaveManager::SetData(keys::kCurNode, int32_t(c.node));
    SaveManager::SetData(keys::kJustWon, true);
    g.h.Load(scenes::kTitle);
    ASSERT_TRUE(g.h.RunUntil([&] { return g.MapReady(); }, 60));
    const SavedGame s = g.Saved();
    EXPECT_EQ(s.Int(keys::kPlanetNumber), c.planetAfter) << s.dump;
    EXPECT_EQ(MapManager::Instance()->Current()->enemyIndex, c.nodeAfter);
    EXPECT_EQ(MapManager::Instance()->Current()->disabled, c.nodeBeaten);
    EXPECT_FALSE(s.Bool(keys::kJustWon));
  }
}

}  // namespace
}  // namespace ember
