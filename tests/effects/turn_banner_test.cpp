// The turn banner names the side on turn, holds it dimmed while a move plays,
// and calls the end of a hand.
#include <gtest/gtest.h>

#include "battle/cards/number_card.h"
#include "battle/enemy/enemy_character.h"
#include "battle/turn/turn_manager.h"
#include "effects/enemy_move_mark.h"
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

// An enemy that plays what the test tells it to.
class ScriptedEnemy : public EnemyCharacter {
 public:
  void ChooseCard(const std::vector<NumberCard*>&, const std::vector<NumberCard*>&) override {}
  eng::tween::Sequence PlayCards() override { return {}; }
  eng::tween::Sequence TurnUpdate() override { return {}; }
  void Play(NumberCard& card, const CardList& taken) { RecordMove(card, taken); }
};

TEST(TurnBanner, TellsTheEnemysMove) {
  struct Case {
    int card;
    std::vector<int> taken;
    std::string text;
  } cases[] = {
      {7, {}, "ENEMY LAYS 7"},
      {9, {4, 5}, "ENEMY: 9 TAKES 4+5"},
      {10, {1, 2, 3, 4}, "ENEMY: 10 TAKES 1+2+3+4"},
  };
  for (const Case& c : cases) {
    EnemyCharacter::Move m;
    m.card = c.card;
    m.taken = c.taken;
    EXPECT_EQ(TurnBanner::EnemyMoveText(m), c.text);
  }

  Screen s;
  TurnBanner* banner = nullptr;
  ScriptedEnemy* enemy = nullptr;
  NumberCard* nine = nullptr;
  NumberCard* four = nullptr;
  s.Build([&](eng::Transform& canvas) {
    eng::GameObject* go = s.Ui("TurnBanner", &canvas);
    banner = go->AddComponent<TurnBanner>();
    banner->label = s.Ui("Label", &go->transform())->AddComponent<eng::Text>();
    enemy = s.Ui("Enemy", &canvas)->AddComponent<ScriptedEnemy>();
    banner->enemy = enemy;
    nine = s.Ui("Nine", &canvas)->AddComponent<NumberCard>();
    four = s.Ui("Four", &canvas)->AddComponent<NumberCard>();
  });
  nine->SetCardValue(9);
  four->SetCardValue(4);
  TurnStateSeam::SetCurrentTurn(TurnState::ENEMY);
  s.Run(1.0f / 60);
  EXPECT_EQ(banner->label->text, TurnBanner::kEnemyText);
  // The enemy moves: its turn ends at once and the label says what it played.
  TurnStateSeam::SetCurrentTurn(TurnState::NONE);
  enemy->Play(*nine, {eng::Ref<NumberCard>(four)});
  s.Run(1.0f / 60);
  EXPECT_EQ(banner->label->text, "ENEMY: 9 TAKES 4");
  EXPECT_EQ(banner->label->color.a, 1.0f) << "bright, not the dimmed last side";
  TurnStateSeam::SetCurrentTurn(TurnState::PLAYER);
  s.Run(1.0f / 60);
  EXPECT_EQ(banner->label->text, TurnBanner::kPlayerText);
  TurnStateSeam::SetCurrentTurn(TurnState::NONE);
}

// One banner holds the middle of the screen at a time: while the void-out
// plays the turn banner is hidden, and what changed meanwhile (the hand's
// end) shows once it is over.
TEST(TurnBanner, GivesWayToAnotherBannerAndShowsTheLatestStateAfter) {
  Screen s;
  TurnBanner* banner = nullptr;
  bool handsEmpty = false, voidOut = false;
  s.Build([&](eng::Transform& canvas) {
    eng::GameObject* go = s.Ui("TurnBanner", &canvas);
    banner = go->AddComponent<TurnBanner>();
    banner->label = s.Ui("Label", &go->transform())->AddComponent<eng::Text>();
    banner->band = go->AddComponent<eng::UIImage>();
    banner->handOver = [&handsEmpty] { return handsEmpty; };
    banner->otherBanner = [&voidOut] { return voidOut; };
  });
  TurnStateSeam::SetCurrentTurn(TurnState::PLAYER);
  s.Run(1.0f / 60);
  ASSERT_TRUE(banner->Visible());
  // The player's capture voids the table out; the hand ends under the banner.
  TurnStateSeam::SetCurrentTurn(TurnState::NONE);
  voidOut = true;
  for (bool empty : {false, true}) {
    handsEmpty = empty;
    s.Run(0.5f);
    EXPECT_FALSE(banner->Visible());
    EXPECT_EQ(banner->label->color.a, 0.0f);
    EXPECT_EQ(banner->band->color.a, 0.0f);
  }
  voidOut = false;
  s.Run(1.0f / 60);
  EXPECT_TRUE(banner->Visible());
  EXPECT_EQ(banner->label->text, TurnBanner::kExchangeText);
  TurnStateSeam::SetCurrentTurn(TurnState::NONE);
}

// Where the enemy's card goes and what it takes glow in its red; a
// void-out's gold is left as it is, and every glow ends white.
TEST(EnemyMoveMark, LightsTheLaidCardAndTheCapturedOnes) {
  Screen s;
  ScriptedEnemy* enemy = nullptr;
  std::vector<NumberCard*> cards;
  s.Build([&](eng::Transform& canvas) {
    enemy = s.Ui("Enemy", &canvas)->AddComponent<ScriptedEnemy>();
    s.Ui("Mark", &canvas)->AddComponent<EnemyMoveMark>()->enemy = enemy;
    for (int i = 0; i < 4; ++i) {
      eng::GameObject* go = s.Ui("Card" + std::to_string(i), &canvas);
      auto* card = go->AddComponent<NumberCard>();
      card->CardGlow = s.Ui("Glow", &go->transform())->AddComponent<eng::UIImage>();
      card->CardGlow->color = eng::Color(1, 1, 1, 0);
      cards.push_back(card);
    }
  });
  auto red = [](const NumberCard* c) { return c->CardGlow->color.a > 0.5f && c->CardGlow->color.g < 0.5f; };

  enemy->Play(*cards[0], {});
  s.Run(EnemyMoveMark::kIn + 0.1f);
  EXPECT_TRUE(red(cards[0])) << "the laid card";
  s.Run(EnemyMoveMark::kHold + EnemyMoveMark::kOut);
  EXPECT_EQ(cards[0]->CardGlow->color, eng::Color(1, 1, 1, 0));

  cards[3]->CardGlow->color = eng::Color::Bytes(216, 181, 43, 1);  // a void-out's gold
  enemy->Play(*cards[1], {eng::Ref<NumberCard>(cards[2]), eng::Ref<NumberCard>(cards[3])});
  s.Run(EnemyMoveMark::kIn + 0.1f);
  EXPECT_FALSE(red(cards[1])) << "the revealed card shows itself";
  EXPECT_TRUE(red(cards[2])) << "a captured card";
  EXPECT_EQ(cards[3]->CardGlow->color, eng::Color::Bytes(216, 181, 43, 1));
  s.Run(1.0f);
  EXPECT_EQ(cards[2]->CardGlow->color.g, 1.0f) << "white again for the capture's own glow";
}

}  // namespace
}  // namespace ember
