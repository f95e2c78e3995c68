// The first map visit's lessons on the map scene as the game builds it,
// played through by a bot that taps what each hint points at.
#include <gtest/gtest.h>

#include "battle/setup/enemy_info.h"
#include "content/content.h"
#include "scenes/game_setup.h"
#include "core/game_names.h"
#include "core/save_slot.h"
#include "core/tutorial_stage.h"
#include "devtools/autoplay/hint_player.h"
#include "devtools/autoplay/map_autoplayer.h"
#include "engine/engine.h"
#include "map/map_manager.h"
#include "map/map_node.h"
#include "support/harness.h"
#include "tutorial/hint_manager.h"

namespace {

using namespace ember;

eng::test::Harness::Options GameOptions() {
  eng::test::Harness::Options o;
  o.setup = [] {
    ConfigureGame({false, false, true});
    RegisterContent();
  };
  return o;
}

// Taps through hints and nothing else.
class HintBot : public eng::Component {
 public:
  void Update() override { PlayHints(); }
};

struct MapVisit {
  eng::test::Harness h{GameOptions()};
  bool mapBot = false;  // the game's own map bot rather than one that only plays hints

  // Comes to the map from a battle fought on `battlePlanet`, as the end of
  // a battle does, with the bot on board. The first call opens the map once
  // (its services hold the enemy carrier) to come back to it.
  void Arrive(bool won, bool boss, int battlePlanet, int savedPlanet) {
    if (!MapManager::Instance()) {
      h.Load(scenes::kMap);
      ASSERT_TRUE(h.RunUntil([] { return MapManager::Instance() && MapManager::Instance()->Ready(); }, 5));
    }
    SaveDataGeneric<bool>(keys::kJustWon).SetValue(won);
    SaveDataGeneric<int32_t>(keys::kPlanetNumber).SetValue(savedPlanet);
    TutorialProgress::SetStage(TutorialStage::FINISHED);
    EnemyInfo::Instance()->isBoss = boss;
    EnemyInfo::Instance()->zoneNum = battlePlanet;
    eng::Ref<MapManager> before(MapManager::Instance());
    eng::Log::Clear();
    h.engine().LoadSceneAsync(scenes::kMap);
    ASSERT_TRUE(h.RunUntil([&before] { return !before && MapManager::Instance() && MapManager::Instance()->Ready(); }, 5));
    if (mapBot)
      eng::GameObject::Create("MapAutoplayer")->AddComponent<MapAutoplayer>();
    else
      eng::GameObject::Create("Bot")->AddComponent<HintBot>();
  }
  MapManager& Map() { return *MapManager::Instance(); }
  // The bot plays on until the map asks for a battle; false if it never does.
  bool PlayUntilTheFight(float seconds = 40) {
    return h.RunUntil([&] { return h.LogHas("Requesting scene: CombatScene"); }, seconds);
  }
  int Pauses() const { return h.LogCount("[HintDisplay] Pausing game"); }
};

// After the tutorial battle (planet 0's boss) on node 1 of planet 1, then
// again once node 1 is beaten. The map bot must not move while a lesson is
// about to begin: its own tap would complete the hint unread.
TEST(MapTutorial, TheFightLessonThenAfterTheWinTheTravelLesson) {
  for (bool mapBot : {false, true}) {
    SCOPED_TRACE(mapBot ? "the map bot" : "a hint bot");
    MapVisit v;
    MapAutoplayer::SetReporter([](const std::string&) {});
    v.mapBot = mapBot;
    v.Arrive(/*won=*/true, /*boss=*/true, /*battlePlanet=*/0, /*savedPlanet=*/0);
    ASSERT_EQ(v.Map().PlanetNumber(), 1);
    ASSERT_FALSE(v.Map().Current()->disabled);
    ASSERT_TRUE(v.h.RunUntil([&] { return v.Pauses() == 1; }, 20));
    EXPECT_FALSE(v.h.LogHas("Requesting scene: CombatScene"));
    ASSERT_TRUE(v.PlayUntilTheFight());
    EXPECT_EQ(v.Pauses(), 2);  // the ship, then FIGHT
    ASSERT_TRUE(v.h.RunUntil([&] { return v.h.engine().activeScene().name() == scenes::kCombat; }, 10));

    SaveDataGeneric<int32_t>(keys::kCurNode).SetValue(1);
    v.Arrive(/*won=*/true, /*boss=*/false, /*battlePlanet=*/1, /*savedPlanet=*/1);
    ASSERT_TRUE(v.Map().Current()->disabled);
    ASSERT_TRUE(v.h.RunUntil([&] { return v.Pauses() == 1; }, 20));
    EXPECT_FALSE(v.Map().selectedNode) << "a node was chosen before the hint asked";
    ASSERT_TRUE(v.PlayUntilTheFight());
    EXPECT_EQ(v.Pauses(), 4);  // an open node, the stat box, TRAVEL, FIGHT
    EXPECT_NE(v.Map().Current()->enemyIndex, 1);  // it travelled before the fight
    EXPECT_FALSE(v.h.LogHas("skipping it"));
  }
}

TEST(MapTutorial, NoLessonOnOtherPlanetsOrOnReturnsToTheNode) {
  struct Case {
    const char* what;
    bool won, boss;
    int battlePlanet;
  } cases[] = {
      {"the next lap's arrival from the last planet", true, true, 9},
      {"a defeat's return to the node", false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapVisit v;
    v.Arrive(c.won, c.boss, c.battlePlanet, c.boss ? 9 : 1);
    ASSERT_EQ(v.Map().PlanetNumber(), 1);
    v.h.RunFor(5);
    EXPECT_EQ(v.Pauses(), 0);
  }
  // Node 1 of a later planet, straight from a boss.
  MapVisit v;
  v.Arrive(true, true, 2, 2);
  ASSERT_EQ(v.Map().PlanetNumber(), 3);
  v.h.RunFor(5);
  EXPECT_EQ(v.Pauses(), 0);
  EXPECT_FALSE(v.h.LogHas("Requesting scene: CombatScene"));
}

}  // namespace
