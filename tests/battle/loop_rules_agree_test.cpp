// The game and the designer's calculators run one copy of each rule: what the
// battle's components do on screen equals what the pure rules answer.
#include "battle/rules/capture.h"
#include "battle/rules/damage.h"
#include "core/game_names.h"
#include "core/save/save_keys.h"
#include "loop_fixture.h"

namespace ember::loop_test {
namespace {

TEST(RulesAgree, TheEnemysPlayIsTheCalculatorsChoice) {
  struct Case {
    std::vector<int> hand, table;
  };
  const Case cases[] = {
      {{3, 5}, {}},
      {{2, 9}, {4, 5}},
      {{9, 2}, {2, 7}},
      {{4}, {4, 4}},
      {{10}, {1, 2, 3, 4, 6}},
      {{7}, {8, 9}},
      {{5}, {3, 2, 1, 4}},
      {{5}, {5, 3, 2}},
      {{6, 1}, {1, 9, 5, 8}},
      {{8, 10, 3}, {2, 2, 2, 2, 7, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.hand) + " on " + ::testing::PrintToString(c.table));
    Battle t(Battle::Setup().TurnsOff());
    t.h.Step();
    const std::vector<NumberCard*> hand = t.Give(*t.b.enemyHand, c.hand);
    const std::vector<NumberCard*> table = t.Give(*t.b.table, c.table);
    t.h.Step();
    const rules::EnemyChoice expected = rules::ChooseEnemyMove(c.hand, c.table);
    ASSERT_TRUE(t.b.enemy->TurnUpdate().IsActive());
    ASSERT_TRUE(expected.hand);
    EXPECT_EQ(t.b.enemy->LastMove().played.get(), hand[*expected.hand]);
    std::vector<NumberCard*> taken;
    for (auto& r : t.b.enemy->LastMove().takenCards) taken.push_back(r.get());
    std::vector<NumberCard*> expectedTaken;
    for (size_t i : expected.capture) expectedTaken.push_back(table[i]);
    EXPECT_EQ(taken, expectedTaken);
    t.h.RunFor(2.6f);
    EXPECT_EQ(t.b.enemy->Collected, rules::CaptureCharges(int(expected.capture.size()),
                                                          expected.capture.size() == c.table.size()));
  }
}

TEST(RulesAgree, TheExchangeOnScreenIsThePlan) {
  struct Case {
    rules::ExchangeInput in;
    float playerHealth, enemyHealth;
  };
  const Case cases[] = {
      {{3, 1, 5, 0, 0, 3, 2, false}, 100, 100},
      {{2, 2, 5, 0, 5, 0, 2, true}, 100, 100},
      {{0, 0, 5, 5, 5, 5, 2, false}, 100, 100},
      {{1, 0, 1, 0, 0, 100, 2, false}, 100, 100},
      {{0, 2, 0, 0, 50, 0, 0, false}, 100, 100},
      {{0, 1, 0, 3, 5, 0, 2, true}, 100, 100},
      {{0, 1, 0, 0, 50, 0, 0, true}, 100, 100},
      {{1, 0, 5, 0, 0, 3, 2, true}, 100, 100},
      {{3, 0, 5, 0, 0, 3, 2, false}, 100, 10},
      {{0, 4, 2, 2, 9, 1, 5, true}, 30, 100},
  };
  for (const Case& c : cases) {
    const rules::ExchangePlan plan = rules::PlanExchange(c.in);
    SCOPED_TRACE(::testing::Message() << "counters " << c.in.playerCollected << " / " << c.in.enemyCollected
                                      << ", shield " << c.in.shieldActive << ", planet " << c.in.planetNumber);
    Battle t(Battle::Setup().TurnsOff());
    t.h.Step();
    SaveManager::SetData(keys::kPlanetNumber, int32_t(c.in.planetNumber));
    PlayerCharacter& p = *t.b.player;
    EnemyCharacter& e = *t.b.enemy;
    p.Collected = c.in.playerCollected, e.Collected = c.in.enemyCollected;
    p.Attack = c.in.playerAttack, p.Defense = c.in.playerDefense;
    e.Attack = c.in.enemyAttack, e.Defense = c.in.enemyDefense;
    p.Health = c.playerHealth, e.Health = c.enemyHealth;
    if (c.in.shieldActive) t.b.damage->RaiseShield();
    eng::Log::Clear();
    auto seq = t.b.damage->DealDamage();
    t.StepUntil([&] { return !seq.IsActive(); });
    t.h.RunFor(0.5f);  // the last health slide

    EXPECT_EQ(SoundCount(sounds::kCollide), plan.collisions);
    EXPECT_EQ(SoundCount(sounds::kTakeDamage), plan.hits);
    const bool playerHits = plan.attacker == rules::Side::PLAYER;
    const bool enemyHits = plan.attacker == rules::Side::ENEMY;
    EXPECT_EQ(e.Health, std::max(c.enemyHealth - (playerHits ? float(plan.hits * plan.damage) : 0.0f), 0.0f));
    EXPECT_EQ(p.Health, std::max(c.playerHealth - (enemyHits ? float(plan.hits * plan.damage) : 0.0f), 0.0f));
    EXPECT_EQ(t.b.damage->ShieldActive(), c.in.shieldActive && !plan.shieldUsed);
    EXPECT_EQ(t.h.LogCount("DAMAGE IS NOW: " + std::to_string(plan.damage)), plan.shieldUsed ? 1 : 0);
    EXPECT_EQ(p.Collected, 0);
    EXPECT_EQ(e.Collected, 0);
  }
}

}  // namespace
}  // namespace ember::loop_test
