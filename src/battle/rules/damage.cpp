/*
 * Turns the charge counters and statistics of one hand into a plan of hits. PlanExchange cancels
 * charges in pairs, gives the remainder to the side with more, takes the damage per hit from
 * HitDamage and reduces it when the shield is up. FullHits stands apart and counts landing hits
 * against a given health.
 */
#include "battle/rules/damage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ember::rules {

int FormulaDamage(int attack, int defense) {
  // Attack 5 against defense 1 gives 25 / 6 = 4, so 16 damage; attack 1 against defense 3 gives
  // ratio 0, raised to 4.
  const std::int64_t a = attack;
  const std::int64_t sum = a + defense;
  const std::int64_t ratio = sum > 0 ? a * a / sum : 0;
  const std::int64_t damage = std::max<std::int64_t>(DAMAGE_MULTIPLIER * ratio, DAMAGE_MULTIPLIER);
  return static_cast<int>(std::min<std::int64_t>(damage, std::numeric_limits<int>::max()));
}

int HitDamage(Side attacker, int attack, int defense, int planetNumber) {
  if (attacker == Side::ENEMY && planetNumber == kGentlePlanet) return kGentleEnemyHit;
  return FormulaDamage(attack, defense);
}

int ShieldedDamage(int damage) { return damage - damage / 2; }

ExchangePlan PlanExchange(const ExchangeInput& in) {
  ExchangePlan plan;
  const int p = std::max(in.playerCollected, 0);
  const int e = std::max(in.enemyCollected, 0);
  plan.collisions = std::min(p, e);
  if (p > plan.collisions) {
    plan.attacker = Side::PLAYER;
    plan.hits = p - plan.collisions;
    plan.unshieldedDamage = HitDamage(Side::PLAYER, in.playerAttack, in.enemyDefense, in.planetNumber);
  } else if (e > plan.collisions) {
    plan.attacker = Side::ENEMY;
    plan.hits = e - plan.collisions;
    plan.unshieldedDamage = HitDamage(Side::ENEMY, in.enemyAttack, in.playerDefense, in.planetNumber);
  } else {
    return plan;
  }
  plan.shieldUsed = in.shieldActive;
  plan.damage = plan.shieldUsed ? ShieldedDamage(plan.unshieldedDamage) : plan.unshieldedDamage;
  return plan;
}

int FullHits(double health, int damage, int hits) {
  if (hits <= 0 || !(health > 0)) return 0;
  if (damage <= 0) return hits;
  const double needed = std::ceil(health / damage);
  // Compared as doubles before the cast, so a huge health never reaches the int. Health 10 at
  // damage 4 needs 2.5, so 3 hits.
  return needed >= hits ? hits : static_cast<int>(needed);
}

}  // namespace ember::rules
