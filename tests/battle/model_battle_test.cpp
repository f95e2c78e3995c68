// A battle played on the model alone, without an engine or a frame, and the
// same battle played on screen: both must reach the same states.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/model/battle_model.h"
#include "battle/rules/capture.h"
#include "core/game_names.h"
#include "core/save/save_keys.h"
#include "engine/random.h"
#include "loop_fixture.h"

namespace ember::loop_test {
namespace {

using model::BattleModel;
using model::Side;

std::function<int()> Cycle(std::vector<int> values) {
  return [values, next = size_t(0)]() mutable {
    const int v = values[next];
    next = (next + 1) % values.size();
    return v;
  };
}

model::Fighter Fighter(int health, int attack, int defense) {
  model::Fighter f;
  f.health = health;
  f.maxHealth = health;
  f.attack = attack;
  f.defense = defense;
  return f;
}

template <class E>
std::vector<E> Only(const model::Events& events) {
  std::vector<E> out;
  for (const model::Event& e : events)
    if (const E* x = std::get_if<E>(&e)) out.push_back(*x);
  return out;
}

// The first hand card: its capture when it has one, else the lay (the same
// bot as the screen's whole-battle test).
model::Events PlayerBot(BattleModel& m) {
  std::vector<int> table;
  for (const model::Card& c : m.Table()) table.push_back(c.value);
  if (auto capture = rules::EnemyCapture(m.Player().hand[0].value, table)) return m.Capture(Side::PLAYER, 0, *capture);
  return m.Lay(Side::PLAYER, 0);
}

TEST(BattleModel, TheFirstHandMoveByMove) {
  // Player 7 5 6, enemy 9 8 4; table 3 4 9 10.
  BattleModel m({Fighter(30, 5, 3), Fighter(30, 5, 3), 2, Cycle({7, 9, 5, 8, 6, 4, 3, 4, 9, 10})});
  const model::Events opening = m.Start();
  EXPECT_EQ(Only<model::Dealt>(opening).size(), 10u);
  EXPECT_EQ(m.CurrentTurn(), TurnState::PLAYER);
  EXPECT_EQ(m.TurnNumber(), 1);
  EXPECT_THROW(m.EnemyMove(), std::logic_error) << "not the enemy's turn";

  EXPECT_TRUE(std::holds_alternative<model::Refused>(m.Lay(Side::PLAYER, 0).front())) << "the 7 can take 3 and 4";
  EXPECT_THROW(m.Capture(Side::PLAYER, 0, {0, 2}), std::logic_error) << "3 and 9 are not 7";
  model::Events e = m.Capture(Side::PLAYER, 0, {1, 0});
  ASSERT_EQ(Only<model::Captured>(e).size(), 1u);
  EXPECT_EQ(Only<model::Captured>(e)[0].charges, 2);
  EXPECT_EQ(m.Player().collected, 2);
  EXPECT_EQ(m.CurrentTurn(), TurnState::ENEMY);

  e = m.EnemyMove();  // the 9 takes the 9 on the table
  ASSERT_EQ(Only<model::Captured>(e).size(), 1u);
  EXPECT_EQ(Only<model::Captured>(e)[0].played.value, 9);
  EXPECT_EQ(m.Enemy().collected, 1);
  EXPECT_EQ(m.TurnNumber(), 2);

  m.Lay(Side::PLAYER, 0);  // the 5: nothing below it adds up to 5 on 10
  EXPECT_EQ(m.Player().mana, 15) << "mana stays within its maximum";
  m.EnemyMove();           // the 8 is laid
  m.Lay(Side::PLAYER, 0);  // the 6
  e = m.EnemyMove();       // the 4 is laid; the hand ends
  const auto exchanges = Only<model::ExchangePlayed>(e);
  ASSERT_EQ(exchanges.size(), 1u);
  EXPECT_EQ(exchanges[0].exchange.plan.collisions, 1);
  EXPECT_EQ(exchanges[0].exchange.plan.hits, 1);
  EXPECT_EQ(m.Enemy().health, 30 - rules::FormulaDamage(5, 3));
  EXPECT_EQ(m.Player().collected + m.Enemy().collected, 0);
  EXPECT_EQ(m.StartTurn(), TurnState::ENEMY) << "the enemy opens the second hand";
  EXPECT_EQ(m.CurrentTurn(), TurnState::ENEMY);
  EXPECT_EQ(m.TurnNumber(), 4);
  EXPECT_EQ(m.Player().hand.size(), 3u);
  EXPECT_EQ(m.Table().size(), 5u) << "10, 5, 8, 6, 4";
}

TEST(BattleModel, TheShieldHalvesTheNextExchangeWithHits) {
  // Player 5 5 5, enemy 1 2 4; the player takes a 5 from the table each
  // time, the enemy captures nothing.
  BattleModel m({Fighter(50, 5, 3), Fighter(50, 5, 3), 2, Cycle({5, 1, 5, 2, 5, 4, 5, 5, 5, 9})});
  m.Start();
  m.RaiseShield();
  while (m.TurnNumber() < 4 && !m.Winner()) {
    if (m.CurrentTurn() == TurnState::PLAYER) PlayerBot(m);
    else m.EnemyMove();
  }
  EXPECT_FALSE(m.ShieldActive());
  EXPECT_EQ(m.Enemy().health, 50 - 3 * rules::ShieldedDamage(rules::FormulaDamage(5, 3)));
}

// The battle on screen, played by the same bot, reaches the model's states:
// the same turn changes in the same order, the same hits and the same end.
TEST(BattleModel, PlaysTheBattleTheScreenPlays) {
  for (int seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    std::vector<int> deck;
    for (int i = 0; i < 40; ++i) deck.push_back(i % 10 + 1);
    eng::Random::InitState(seed);
    for (int i = 0; i < 39; ++i) std::swap(deck[size_t(i)], deck[size_t(eng::Random::Range(i, 40))]);

    BattleModel m({Fighter(30, 3, 2), Fighter(30, 3, 2), 2, Cycle(deck)});
    std::vector<std::string> modelTurns;
    auto note = [&](const model::Events& events) {
      for (const auto& t : Only<model::TurnChanged>(events)) modelTurns.push_back(TurnStateName(t.current));
    };
    note(m.Start());
    for (int moves = 0; !m.Winner() && moves < 1000; ++moves)
      note(m.CurrentTurn() == TurnState::PLAYER ? PlayerBot(m) : m.EnemyMove());
    ASSERT_TRUE(m.Winner());

    Battle t(Battle::Setup().Deck(deck));
    SaveManager::SetData(keys::kPlanetNumber, int32_t(2));
    for (Character* c : {static_cast<Character*>(t.b.player), static_cast<Character*>(t.b.enemy)}) {
      c->MaxHealth = 30;
      c->Health = 30;
      c->Attack = 3;
      c->Defense = 2;
    }
    const float took = t.StepUntil(
        [&] {
          if (TurnStatics::CurrentTurn() == TurnState::PLAYER && t.b.hand->SelectedList().empty() &&
              t.b.table->SelectedList().empty() && !t.b.hand->CardList().empty()) {
            NumberCard* first = t.b.hand->CardList()[0];
            const std::vector<NumberCard*> table = t.b.table->CardList();
            t.Tap(first);
            if (auto capture = rules::EnemyCapture(first->CardValue(), Values(*t.b.table)))
              for (size_t i : *capture) t.Tap(table[i]);
            else
              t.b.mover->PlayerClick();
          }
          return t.gameEnds > 0;
        },
        900);
    ASSERT_GE(took, 0);
    t.h.RunFor(1.0f);

    std::vector<std::string> screenTurns;
    const std::string prefix = "[TurnManager] Turn state: ";
    for (const eng::LogLine& l : eng::Log::Lines())
      if (l.text.rfind(prefix, 0) == 0) screenTurns.push_back(l.text.substr(prefix.size()));
    ASSERT_GT(modelTurns.size(), 20u);
    EXPECT_EQ(screenTurns, modelTurns);
    EXPECT_EQ(TurnStatics::TurnNumber(), m.TurnNumber());
    EXPECT_EQ(t.b.player->Health, m.Player().health);
    EXPECT_EQ(t.b.enemy->Health, m.Enemy().health);
    EXPECT_EQ(t.b.player->Mana, m.Player().mana);
    EXPECT_EQ(Values(*t.b.table).size(), m.Table().size());
    EXPECT_EQ(t.b.enemy->Health <= 0 ? Side::PLAYER : Side::ENEMY, *m.Winner());
  }
}

}  // namespace
}  // namespace ember::loop_test
