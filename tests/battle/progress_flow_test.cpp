// The first tutorial battle on a fresh data folder, won, counted and saved,
// and the record, checkpoints and skills found again after a restart.
#include "battle/turn/turn_manager.h"
#include "support/battle_seams.h"
#include "core/game_names.h"
#include "progress_fixture.h"

namespace ember::progress_test {
namespace {

TEST(ProgressFlow, TheFirstTutorialVictorySurvivesARestart) {
  SceneConfig config;
  config.tutorialDeck = true;
  config.turns = true;
  World w(config);
  w.Open("ProgressBattle");
  ASSERT_TRUE(w.h().RunUntil([] { return TurnStatics::CurrentTurn() == TurnState::PLAYER; }, 5));

  // The battle a new player starts in: the first tutorial enemy, the start record.
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::FIGHT1);
  EXPECT_EQ(g_battle.enemy->MaxHealth, 8);
  EXPECT_EQ(g_battle.enemy->Attack, 1);
  EXPECT_EQ(g_battle.player->MaxHealth, 16);
  EXPECT_EQ(g_battle.player->Mana, 3);
  EXPECT_EQ(w.h().Get("EnemyName")->GetComponent<eng::Text>()->text, EnemyName(0, 0));

  // The player wins with 6 health and 4 mana left.
  g_battle.enemy->Health = 0;
  g_battle.player->Health = 6;
  g_battle.player->Mana = 4;
  TurnManagerSeam::WinCheck(*g_battle.turnManager);
  EXPECT_TRUE(SaveDataGeneric<bool>(keys::kJustWon).Value());
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::FINISHED);
  w.h().RunFor(2.2f);

  PlayerInfo& p = w.Record();
  EXPECT_EQ(w.Level(), 2) << "a new player's level 1, and the tutorial's 18 experience to the next";
  // A boss victory: full health and a quarter of the mana are saved, the
  // checkpoints cleared for the next planet.
  const std::vector<int32_t> won = {2, 2, 24, 24, 3, 12, 2, 18, 23, 0, 0};
  EXPECT_EQ(StoredArray(keys::kCurrentInfoSave), won);
  EXPECT_EQ(StoredStack()->Count(), 0u);
  const auto& group = SkillDeck::UnlockableSkills[0];
  EXPECT_EQ(StoredSkills(), group);

  // One level-up screen, one screen per skill, then the map (absent here).
  int screens = 0;
  while (!w.h().LogHas("There is no scene named \"MapScene\"") && screens < 10) {
    w.h().Tap("ProceedButton");
    ++screens;
  }
  EXPECT_EQ(screens, 1 + int(group.size()) + 1);

  // The map takes the next planet's first checkpoint.
  SaveDataGeneric<int32_t>(keys::kCurNode, 0).SetValue(1);
  p.SaveCheckpoint();

  w.Restart();
  w.Open("ProgressServices");
  PlayerInfo& again = w.Record();
  EXPECT_EQ(Stats(again), won);
  EXPECT_EQ(w.Level(), 2) << "the level variable hears the restored level";
  ASSERT_EQ(StoredStack()->Count(), 1u);
  EXPECT_EQ(StoredStack()->Peek().node, 1);
  EXPECT_EQ(std::vector<int32_t>(StoredStack()->Peek().stats->begin(), StoredStack()->Peek().stats->end()), won);
  EXPECT_EQ(StoredSkills(), group);
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::FINISHED);
  // The start values are this run's again, whatever the record holds.
  EXPECT_EQ(StoredArray(keys::kInitialStatsSave), (std::vector<int32_t>{1, 1, 16, 16, 3, 12, 1, 0, 18, 0, 0}));

  // A defeat now returns to that checkpoint.
  again.currentHealth = 0;
  again.UpdatePlayerInfoLoss();
  EXPECT_EQ(Stats(again), won);
  EXPECT_EQ(SaveDataGeneric<int32_t>(keys::kCurNode).Value(), 1);
}

TEST(ProgressFlow, ABattleThatIsTheFirstSceneUsesTheSavedRecord) {
  // Saved by an earlier run: level 4 with 30 of 40 health, 31 to go.
  const std::vector<int32_t> saved = {5, 6, 30, 40, 2, 12, 4, 80, 31, 0, 0};
  World w;
  w.Open("ProgressServices");
  w.Record().SetValues(saved);
  w.Record().SaveValues(w.Record().currentInfoSave);

  // Straight into a battle: the set-up and the victory screen are made
  // before the record's first frame, and still see the saved record.
  w.Restart();
  w.Open("ProgressBattle");
  EXPECT_EQ(g_battle.player->MaxHealth, 40);
  EXPECT_EQ(g_battle.player->Health, 30);
  EXPECT_EQ(g_battle.player->Attack, 5);
  EXPECT_EQ(w.Screen().LevelText->text, "4");
  EXPECT_EQ(w.Screen().ExpNeededText->text, "31");

  SaveDataGeneric<int32_t>(keys::kPlanetNumber, 0).SetValue(4);
  w.Carrier().isBoss = false;
  w.Carrier().enemyExp = 31;
  w.Record().UpdatePlayerInfoVictory();
  w.h().RunFor(2.2f);
  EXPECT_EQ(w.Level(), 5);
  EXPECT_EQ(w.Record().currentExp, 111);
  EXPECT_EQ(w.Record().totalExpToNextLevel, PlayerInfo::CalcExpReq(5));
}

}  // namespace
}  // namespace ember::progress_test
