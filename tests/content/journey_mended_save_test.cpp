// A save whose map position is damaged is mended onto the map: a node the
// map does not have becomes its start node, beaten nodes it does not have
// are dropped, and the journey goes on from every such save.
#include <gtest/gtest.h>

#include "battle/record/player_info.h"
#include "content/journey_support.h"
#include "core/game_names.h"
#include "core/save/save_file.h"
#include "core/save_manager.h"
#include "core/tutorial_stage.h"
#include "map/map_graph.h"
#include "map/map_manager.h"
#include "map/map_node.h"

namespace ember {
namespace {

using journey_test::JourneyGame;
using journey_test::Outcome;

IntArrayPtr Arrival(int level) {
  const int health = 8 * level + 8;
  return std::make_shared<IntArray>(
      IntArray{9, 11, health, health, 3, 12, level, 3000, PlayerInfo::CalcExpReq(level), 0, 0});
}

// A player on `planet`, as the file holds it; the map position comes apart.
std::vector<SaveEntry> SaveOnPlanet(int planet, SaveValue curNode, SaveValue beaten) {
  auto stack = std::make_shared<CheckpointStack>();
  stack->Push({Arrival(10), 1});
  return {{keys::kSaveDataRefresh, 1.0f},
          {keys::kGdpr, true},
          {keys::kFirstComet, false},
          {keys::kTutorialProgress, TutorialStageValue{int32_t(TutorialStage::FINISHED)}},
          {keys::kPlanetNumber, int32_t(planet)},
          {keys::kMapSeed, int32_t(4242)},
          {keys::kCurrentInfoSave, Arrival(10)},
          {keys::kCheckpointSaves, stack},
          {keys::kCurNode, std::move(curNode)},
          {keys::kDefeatedNodes, std::move(beaten)}};
}

IntListPtr Nodes(int from, int to) {
  auto l = std::make_shared<IntList>();
  for (int n = from; n <= to; ++n) l->push_back(n);
  return l;
}

TEST(JourneyMendedSave, EveryMendedMapPositionLeadsOnIntoTheJourney) {
  const MapGraph& graph = MapGraph::Shipped();
  struct Case {
    const char* what;
    SaveValue curNode;
    SaveValue beaten;
    int nodeAfter;  // where the player stands once the map is up
  } cases[] = {
      {"a node far past the map", int32_t(1000), Nodes(1, 0), graph.startNode},
      {"a negative node", int32_t(-7), Nodes(1, 0), graph.startNode},
      {"node 0, which the map does not have", int32_t(0), Nodes(1, 0), graph.startNode},
      {"a node in range but not on the map", int32_t(40), Nodes(1, 0), graph.startNode},
      {"beaten nodes cut to 0-39", int32_t(1), Nodes(0, 39), graph.startNode},
      {"a node that is no number", 2.5f, Nodes(1, 0), graph.startNode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JourneyGame g(/*seed=*/5);
    ASSERT_TRUE(SaveFile::Write(SaveManager::nameOfSavingFile(), SaveOnPlanet(3, c.curNode, c.beaten)).ok);
    g.h.Restart();
    g.h.Load(scenes::kTitle);
    ASSERT_TRUE(g.h.RunUntil([&] { return g.MapReady(); }, 60)) << "no map";
    MapNode* cur = MapManager::Instance()->Current();
    ASSERT_NE(cur, nullptr);
    EXPECT_EQ(cur->enemyIndex, c.nodeAfter);
    // The journey goes on: the node is fought, then the next one.
    ASSERT_TRUE(g.PlayBattle(Outcome::Win));
    ASSERT_TRUE(g.PlayBattle(Outcome::Win));
    const journey_test::SavedGame s = g.Saved();
    EXPECT_NE(graph.Find(s.Int(keys::kCurNode)), nullptr) << s.dump;
    for (int n : s.Ints(keys::kDefeatedNodes)) EXPECT_NE(graph.Find(n), nullptr) << n << "\n" << s.dump;
    EXPECT_GE(g.Battles(), 2);
  }
}

}  // namespace
}  // namespace ember
