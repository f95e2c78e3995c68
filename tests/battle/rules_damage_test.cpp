/*
 * Pins the damage arithmetic from the smallest step up: the raw formula, a hit by one side on a
 * given planet, the halving by a shield, the plan for a whole exchange, and the number of hits
 * that land while the defender still has health. The expected numbers are written out by hand,
 * except where a hit must equal the plain formula.
 */
#include <gtest/gtest.h>

#include <limits>

#include "battle/rules/damage.h"

namespace ember::rules {
namespace {

// The ordinary rows fit 4*A*A/(A+D) rounded down: 5 against 3 gives 100/8, so 12, and 1 against 5
// gives 4/6, so 0, which the floor lifts to 4.
TEST(RulesDamage, Formula) {
  struct Case {
    int attack, defense, damage;
  };
  constexpr int kMax = std::numeric_limits<int>::max();
  const Case cases[] = {
      {5, 3, 12},   {10, 10, 20}, {1, 5, 4},  // 4 is the floor
      {1, 100, 4},  {0, 7, 4},    {7, 0, 28},
      {0, 0, 4},    // no ratio at all: the minimum rather than a division by zero
      {3, -3, 4},   {-5, 3, 4},   // broken stats still give a sane hit
      {50000, 1, 199996},  // A*A needs 64 bits
      {kMax, 0, kMax},   // capped, not wrapped
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormulaDamage(c.attack, c.defense), c.damage) << c.attack << " vs " << c.defense;
}

TEST(RulesDamage, EnemyHitsForOneOnTheFirstPlanetOnly) {
  EXPECT_EQ(HitDamage(Side::ENEMY, 50, 1, 0), 1);
  EXPECT_EQ(HitDamage(Side::ENEMY, 50, 1, 1), FormulaDamage(50, 1));
  EXPECT_EQ(HitDamage(Side::PLAYER, 50, 1, 0), FormulaDamage(50, 1));
  // An odd hit is halved upwards, 13 to 7, so a hit of 1 still does 1.
  EXPECT_EQ(ShieldedDamage(12), 6);
  EXPECT_EQ(ShieldedDamage(13), 7);
  EXPECT_EQ(ShieldedDamage(1), 1);
}

TEST(RulesDamage, Exchange) {
  struct Case {
    const char* name;
    ExchangeInput in;
    ExchangePlan plan;
  };
  // Equal counts cancel and the surplus strikes: 3 against 1 cancels 1 and leaves the player 2
  // hits. The plan carries the damage before and after the shield, 12 and 6 in the halving row.
  // The shield is marked as used only if a hit comes through.
  const Case cases[] = {
      {"player ahead", {3, 1, 5, 0, 0, 3, 2, false}, {1, Side::PLAYER, 2, 12, 12, false}},
      {"equal keeps the shield", {2, 2, 5, 0, 0, 3, 2, true}, {2, std::nullopt, 0, 0, 0, false}},
      {"nothing", {0, 0, 5, 5, 5, 5, 2, false}, {}},
      {"enemy on the first planet", {0, 3, 9, 9, 40, 1, 0, false}, {0, Side::ENEMY, 3, 1, 1, false}},
      {"shielded enemy on the first planet", {1, 2, 9, 9, 40, 1, 0, true},
       {1, Side::ENEMY, 1, 1, 1, true}},
      {"shield halves", {4, 0, 5, 0, 0, 3, 4, true}, {0, Side::PLAYER, 4, 12, 6, true}},
      {"enemy formula uses the player's defense", {0, 1, 0, 10, 10, 99, 3, false},
       {0, Side::ENEMY, 1, 20, 20, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlanExchange(c.in), c.plan) << c.name;
}

TEST(RulesDamage, HitsAfterTheDefenderIsDownAreShort) {
  // The arguments are health, damage per hit and number of hits. A hit counts if it finds health
  // left, even if less than its damage: 10 health takes one hit of 12, and with 25 the third hit
  // still finds 1.
  EXPECT_EQ(FullHits(10, 12, 3), 1);
  EXPECT_EQ(FullHits(24, 12, 3), 2);  // the third finds 0 health
  EXPECT_EQ(FullHits(25, 12, 3), 3);
  EXPECT_EQ(FullHits(100, 4, 2), 2);
  EXPECT_EQ(FullHits(0, 4, 2), 0);
  EXPECT_EQ(FullHits(5, 1, 0), 0);
}

}  // namespace
}  // namespace ember::rules
