// Whole battles played by a simple bot: the loop must reach a winner with
// the decks reshuffled, hands kept equal and nothing stalled.
#include "core/game_names.h"
#include "loop_fixture.h"

#include "battle/rules/capture.h"
#include "engine/random.h"

namespace ember::loop_test {
namespace {

std::vector<int> ShuffledValues(int seed) {
  std::vector<int> v;
  for (int i = 0; i < 40; ++i) v.push_back(i % 10 + 1);
  eng::Random::InitState(seed);
  for (int i = 0; i < 39; ++i) std::swap(v[size_t(i)], v[size_t(eng::Random::Range(i, 40))]);
  return v;
}

// Plays the first hand card: its capture when it has one, else the lay.
void PlayerBot(Battle& t) {
  if (TurnStatics::CurrentTurn() != TurnState::PLAYER || t.b.player->IsUsingSkill()) return;
  std::vector<NumberCard*> hand = t.b.hand->CardList();
  std::vector<NumberCard*> table = t.b.table->CardList();
  if (hand.empty() || !t.b.hand->SelectedList().empty() || !t.b.table->SelectedList().empty()) return;
  const std::vector<int> values = Values(*t.b.table);
  t.Tap(hand[0]);
  if (auto capture = rules::EnemyCapture(hand[0]->CardValue(), values)) {
    for (size_t i : *capture) t.Tap(table[i]);
  } else {
    t.b.mover->PlayerClick();
  }
}

TEST(WholeBattle, RunsToAWinnerWithEqualHands) {
  for (int seed : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(seed);
    Battle t(Battle::Setup().Deck(ShuffledValues(seed)));
    SaveManager::SetData(keys::kPlanetNumber, int32_t(2));
    for (Character* c : {static_cast<Character*>(t.b.player), static_cast<Character*>(t.b.enemy)}) {
      c->MaxHealth = 30;
      c->Health = 30;
      c->Attack = 3;
      c->Defense = 2;
    }
    int hands = 0;
    int lastDraws = 0;
    const float took = t.StepUntil(
        [&] {
          PlayerBot(t);
          if (t.drawCards != lastDraws) {
            lastDraws = t.drawCards;
            ++hands;
            EXPECT_EQ(t.b.hand->Count(), 3);
            EXPECT_EQ(t.b.enemyHand->Count(), 3);
          }
          return t.gameEnds > 0;
        },
        900);
    ASSERT_GE(took, 0) << "no winner after " << hands << " hands";
    EXPECT_GE(hands, 2);
    EXPECT_TRUE(t.b.player->Health <= 0 || t.b.enemy->Health <= 0);
    EXPECT_EQ(t.battlesFought.Value(), 1);
    EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::NONE);
    EXPECT_GT(t.deck->CurTopCard(), 0);
    EXPECT_EQ(t.b.player->Collected + t.b.enemy->Collected, 0) << "the exchange spends every charge";
    // The test's audio manager has no clips; anything else is a fault.
    for (auto& l : eng::Log::Lines())
      if (l.text.rfind("[AudioManager]", 0) != 0) {
        EXPECT_NE(l.level, eng::LogLevel::Error) << l.text;
      }
  }
}

}  // namespace
}  // namespace ember::loop_test
