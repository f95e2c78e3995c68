#pragma once
// The numbers of the end-of-hand damage exchange, apart from its animation.
#include <optional>

namespace ember::rules {

inline constexpr int DAMAGE_MULTIPLIER = 4;
// The first planet, where enemy hits are softened for new players.
inline constexpr int kGentlePlanet = 0;
inline constexpr int kGentleEnemyHit = 1;

enum class Side { PLAYER, ENEMY };

// Damage of one hit: DAMAGE_MULTIPLIER x floor(A*A / (A + D)), at least
// DAMAGE_MULTIPLIER. When A + D is 0 or less there is no meaningful ratio
// (and 0 / 0 would crash), so the hit deals the minimum. Computed in 64 bits
// and capped at the int range, so no statistic can overflow it.
int FormulaDamage(int attack, int defense);

// Damage of one hit by `attacker`: the formula, except that the enemy hits
// for exactly 1 on the first planet.
int HitDamage(Side attacker, int attack, int defense, int planetNumber);

// What a raised shield leaves of a hit: half, rounded up (12 -> 6, 1 -> 1).
int ShieldedDamage(int damage);

struct ExchangeInput {
  int playerCollected = 0;
  int enemyCollected = 0;
  int playerAttack = 0;
  int playerDefense = 0;
  int enemyAttack = 0;
  int enemyDefense = 0;
  int planetNumber = 0;
  bool shieldActive = false;
};

struct ExchangePlan {
  int collisions = 0;             // pairs of charges that cancel
  std::optional<Side> attacker;   // empty when the counters were equal
  int hits = 0;                   // the attacker's charges left over
  int unshieldedDamage = 0;       // per hit, before the shield
  int damage = 0;                 // per hit, as dealt
  bool shieldUsed = false;        // the shield was spent on these hits

  bool operator==(const ExchangePlan&) const = default;
};

// The exchange for the counters of one hand. The shield, whichever side it
// protects, is spent only by an exchange that has hits.
ExchangePlan PlanExchange(const ExchangeInput& in);

// How many of `hits` hits of `damage` land while the defender, starting at
// `health`, is still above 0; the rest are the short hits on a defender
// already down.
int FullHits(double health, int damage, int hits);

}  // namespace ember::rules
