// The game from a fresh data folder, every scene played by its bots through
// real taps: the title's consent and start, the tutorial battle (planet 0's
// boss, whose victory flies the journey on to planet 1), a battle won on the
// map, one lost (back to the checkpoint), and a shrine. After each step the
// save file on disk is read back, as a game started again would read it.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/record/player_info.h"
#include "content/journey_support.h"
#include "core/game_names.h"
#include "core/tutorial_stage.h"
#include "map/map_graph.h"
#include "map/map_manager.h"
#include "map/map_node.h"

namespace ember {
namespace {

using journey_test::JourneyGame;
using journey_test::Outcome;
using journey_test::SavedGame;

// Stat array positions.
constexpr size_t HEALTH = 2, MAX_HEALTH = 3, LEVEL = 6, EXP = 7;

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

TEST(JourneyFlow, FromTheTitleThroughTheTutorialToPlanetOneItsBattlesAndAShrine) {
  JourneyGame g(/*seed=*/7);
  g.h.Load(scenes::kTitle);
  g.h.Step();
  ASSERT_NE(g.h.engine().Find("GDPRPanel"), nullptr) << "a new player is asked for consent first";

  // Consent and start: the save written on the way into the tutorial battle.
  ASSERT_TRUE(g.h.RunUntil([&] { return g.Scene() == scenes::kTutorial; }, 30));
  SavedGame s = g.Saved();
  EXPECT_TRUE(s.Bool(keys::kGdpr)) << s.dump;
  EXPECT_TRUE(s.Has(keys::kSaveDataRefresh)) << s.dump;
  EXPECT_EQ(s.Stage(), int(TutorialStage::FIGHT1)) << s.dump;
  ASSERT_EQ(s.Checkpoints().size(), 1u) << s.dump;
  EXPECT_EQ(s.Checkpoints()[0].node, 0) << "a new game's checkpoint";

  // The tutorial's victory is planet 0's boss: the map opens on planet 1.
  ASSERT_TRUE(g.h.RunUntil([&] { return g.MapReady(); }, 400));
  ASSERT_GE(g.records.size(), 3u);
  EXPECT_EQ(std::get<ArrivalEvent>(g.records[0].event).planet, 0);
  const auto& tutorial = std::get<BattleEvent>(g.records[1].event);
  EXPECT_TRUE(tutorial.victory);
  EXPECT_EQ(tutorial.planet, 0);
  EXPECT_EQ(tutorial.ring, MapGraph::kBossRing);
  EXPECT_EQ(std::get<ArrivalEvent>(g.records[2].event).planet, 1);
  s = g.Saved();
  EXPECT_EQ(s.Stage(), int(TutorialStage::FINISHED)) << s.dump;
  EXPECT_EQ(s.Int(keys::kPlanetNumber), 1) << s.dump;
  EXPECT_EQ(s.Int(keys::kCurNode), 1) << s.dump;
  EXPECT_FALSE(s.Bool(keys::kJustWon)) << "the rebuilt map has recorded the victory";
  EXPECT_TRUE(s.Ints(keys::kDefeatedNodes).empty()) << s.dump;
  EXPECT_TRUE(s.Bool(keys::kMoonCometExists)) << s.dump;
  EXPECT_GE(s.Int(keys::kMoonNum), 1);
  EXPECT_LE(s.Int(keys::kMoonNum), 11);
  EXPECT_GT(s.Int(keys::kMapSeed), 0) << s.dump;
  std::vector<int> record = s.Ints(keys::kCurrentInfoSave);
  ASSERT_EQ(record.size(), 11u) << s.dump;
  EXPECT_EQ(record[LEVEL], 2) << "a new player starts at level 1; the tutorial brings the next";
  EXPECT_EQ(record[EXP], 18) << "the tutorial's experience";
  EXPECT_EQ(record[HEALTH], record[MAX_HEALTH]) << "a boss victory refills health";
  ASSERT_EQ(s.Checkpoints().size(), 1u) << "the new planet's first checkpoint";
  EXPECT_EQ(s.Checkpoints()[0].node, 1);
  const int mapSeed = s.Int(keys::kMapSeed), comet = s.Int(keys::kMoonNum);

  // A battle won at the first node.
  ASSERT_TRUE(g.PlayBattle(Outcome::Win));
  s = g.Saved();
  EXPECT_EQ(s.Ints(keys::kDefeatedNodes), std::vector<int>{1}) << s.dump;
  EXPECT_FALSE(s.Bool(keys::kJustWon));
  EXPECT_GT(s.Ints(keys::kCurrentInfoSave)[EXP], 18) << s.dump;
  EXPECT_EQ(s.Int(keys::kMapSeed), mapSeed) << "the same layout";
  EXPECT_EQ(s.Int(keys::kMoonNum), comet) << "the same comet";

  // A battle lost: back to the checkpoint's node and record, nothing beaten.
  const int runBefore = s.Int(keys::kRunId);
  ASSERT_TRUE(g.PlayBattle(Outcome::Lose));
  s = g.Saved();
  ASSERT_FALSE(s.Checkpoints().empty()) << s.dump;
  const Checkpoint back = s.Checkpoints().back();
  EXPECT_EQ(s.Int(keys::kCurNode), back.node) << s.dump;
  EXPECT_TRUE(s.Ints(keys::kDefeatedNodes).empty()) << s.dump;
  ASSERT_TRUE(back.stats);
  EXPECT_EQ(s.Ints(keys::kCurrentInfoSave), std::vector<int>(back.stats->begin(), back.stats->end()));
  EXPECT_NE(s.Int(keys::kRunId), runBefore) << "a defeat starts a new run";
  EXPECT_EQ(s.Int(keys::kPlanetNumber), 1);
  EXPECT_EQ(MapManager::Instance()->Current()->enemyIndex, back.node);
  EXPECT_FALSE(MapManager::Instance()->Current()->disabled) << "the checkpoint's node is to be beaten again";

  // Hurt next to a shrine, the bot takes it.
  auto nextToShrine = [] {
    const MapNode* cur = MapManager::Instance()->Current();
    for (const auto& n : cur->AdjacentNodes)
      if (const MapGraphNode* d = MapGraph::Shipped().Find(n->enemyIndex); d && d->shrine && n->Available()) return true;
    return false;
  };
  for (int i = 0; i < 8 && !nextToShrine(); ++i) ASSERT_TRUE(g.PlayBattle(Outcome::Win));
  ASSERT_TRUE(nextToShrine()) << "the bot never came by a shrine";
  PlayerInfo& player = *PlayerInfo::Instance();
  player.currentHealth = player.totalHealth / 4;
  const int hurt = player.currentHealth;
  ASSERT_TRUE(g.h.RunUntil([&] {
    return std::any_of(g.records.begin(), g.records.end(),
                       [](const JourneyRecord& r) { return std::holds_alternative<ShrineEvent>(r.event); });
  }, 120));
  eng::Ref<MapManager> shrineMap(MapManager::Instance());
  ASSERT_TRUE(g.h.RunUntil([&] { return !shrineMap && g.MapReady(); }, 30)) << "the map is built again after a shrine";
  const MapGraphNode* shrine = MapGraph::Shipped().Find(MapManager::Instance()->Current()->enemyIndex);
  ASSERT_TRUE(shrine && shrine->shrine);
  s = g.Saved();
  const int heal = MapGraph::Shipped().planets[1].shrineHeal;
  EXPECT_EQ(s.Ints(keys::kCurrentInfoSave)[HEALTH], std::min(hurt + heal, s.Ints(keys::kCurrentInfoSave)[MAX_HEALTH]))
      << s.dump;
  EXPECT_TRUE(Contains(s.Ints(keys::kDefeatedNodes), shrine->enemyIndex)) << "a used shrine counts as beaten";
  EXPECT_EQ(s.Int(keys::kCurNode), shrine->enemyIndex);
  EXPECT_FALSE(s.Bool(keys::kJustWon));
}

}  // namespace
}  // namespace ember
