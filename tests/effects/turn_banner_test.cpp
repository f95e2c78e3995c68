// The turn banner names the side on turn, holds it dimmed while a move plays,
// and calls the end of a hand.
#include <gtest/gtest.h>

#include "battle/turn/turn_manager.h"
#include "effects/turn_banner.h"
#include "effects_fixture.h"
#include "support/battle_seams.h"

namespace ember {
namespace {

using effects_test::Screen;

TEST(TurnBanner, AlwaysSaysWhoseTurnItIs) {
  Screen s;
  TurnBanner* banner = nullptr;
  bool handsEmpty = false;
  s.Build([&](eng::Transform& canvas) {
    eng::GameObject* go = s.Ui("TurnBanner", &canvas);
    banner = go->AddComponent<TurnBanner>();
    banner->label = s.Ui("Label", &go->transform())->AddComponent<eng::Text>();
    banner->playerGlow = s.Ui("PlayerGlow", &canvas)->AddComponent<eng::UIImage>();
    banner->enemyGlow = s.Ui("EnemyGlow", &canvas)->AddComponent<eng::UIImage>();
    banner->handOver = [&handsEmpty] { return handsEmpty; };
  });
  struct Step {
    TurnState turn;
    bool handsEmpty;
    std::string label;
    bool playerLit, enemyLit;
  } steps[] = {
      {TurnState::NONE, false, "", false, false},  // the opening deal
      {TurnState::PLAYER, false, TurnBanner::kPlayerText, true, false},
      {TurnState::NONE, false, TurnBanner::kPlayerText, true, false},  // the player's move plays
      {TurnState::ENEMY, false, TurnBanner::kEnemyText, false, true},
      {TurnState::NONE, true, TurnBanner::kExchangeText, false, false},  // the hand's end
      {TurnState::NONE, false, TurnBanner::kEnemyText, false, true},     // the next deal
      {TurnState::PLAYER, false, TurnBanner::kPlayerText, true, false},
  };
  for (const Step& st : steps) {
    TurnStateSeam::SetCurrentTurn(st.turn);
    handsEmpty = st.handsEmpty;
    s.Run(1.0f / 60);
    EXPECT_EQ(banner->label->text, st.label) << st.label;
    EXPECT_EQ(banner->playerGlow->color.a > 0, st.playerLit) << st.label;
    EXPECT_EQ(banner->enemyGlow->color.a > 0, st.enemyLit) << st.label;
  }
  TurnStateSeam::SetCurrentTurn(TurnState::NONE);
}

}  // namespace
}  // namespace ember
