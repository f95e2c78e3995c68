// The battle screen as the game builds it, played to the end by the bot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "battle/turn/turn_manager.h"
#include "content/content.h"
#include "scenes/game_setup.h"
#include "core/game_names.h"
#include "devtools/autoplay/autoplayer.h"
#include "engine/engine.h"
#include "support/game_options.h"
#include "support/harness.h"

namespace {

using namespace ember;

using ember::test::GameOptions;

TEST(CombatScene, BeginsWithThePersistentServicesAndDealsThePlayerTheFirstTurn) {
  eng::test::Harness h(GameOptions());
  h.Load(scenes::kCombat);
  // The save store is the scene's first object.
  ASSERT_FALSE(h.engine().persistentScene().roots().empty());
  EXPECT_EQ(h.engine().persistentScene().roots().front()->name(), "SaveManager");
  EXPECT_TRUE(h.RunUntil([] { return TurnManager::CurrentTurn() == TurnState::PLAYER; }, 5));
  // The opening is timed on the engine's clock: the player's turn must come at 2.25 seconds, give
  // or take a tenth.
  EXPECT_NEAR(eng::Time::time(), 2.25f, 0.1f);
  EXPECT_EQ(h.engine().FindObjectOfType<PlayerZone>()->Count(), 3);
  EXPECT_EQ(h.engine().FindObjectOfType<TableZone>()->Count(), 4);
}

TEST(CombatScene, AnUnreadableSaveIsSetAsideBeforeTheSceneReadsIt) {
  eng::test::Harness h(GameOptions());
  // The bad file must be there before the scene loads. The braces below close the stream, so its
  // text is on disk by then.
  const std::string save = h.dataDir() + "/SaveData.dat";
  { std::ofstream(save) << "not a save file"; }
  // The scene's builders read saved values; the store must have dealt with the file first.
  h.Load(scenes::kCombat);
  h.Step();
  // The bad file is kept under a new name, and the battle still reaches the player's turn.
  EXPECT_TRUE(std::filesystem::exists(save + ".unreadable"));
  EXPECT_TRUE(h.LogHas("kept it as"));
  EXPECT_TRUE(h.RunUntil([] { return TurnManager::CurrentTurn() == TurnState::PLAYER; }, 5));
}

TEST(CombatScene, TheBotPlaysABattleToTheEndThroughTaps) {
  eng::test::Harness h(GameOptions());
  std::vector<BattleSummary> results;
  // The reporter captures the local list by reference and is set before the bot exists, so no
  // summary can be missed.
  Autoplayer::SetReporter([&](const BattleSummary& s) { results.push_back(s); });
  h.Load(scenes::kCombat);
  eng::Engine::Get().Build([] { eng::GameObject::Create("Bot")->AddComponent<Autoplayer>(); });
  // The time limit of 1200 is only a guard; the run ends with the first summary.
  ASSERT_TRUE(h.RunUntil([&] { return !results.empty(); }, 1200));
  EXPECT_GE(results[0].hands, 1);
  EXPECT_GE(results[0].turns, 1);
  EXPECT_GT(results[0].seconds, 2.0f);
  // A finished battle belongs to nobody's turn.
  EXPECT_EQ(TurnManager::CurrentTurn(), TurnState::NONE);
}

}  // namespace
