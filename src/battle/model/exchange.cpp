/*
 * Expands an exchange plan into an ordered list of steps, collisions before hits, and works out
 * both sides' health afterwards.
 */
#include "battle/model/exchange.h"

#include <algorithm>

namespace ember::model {

Exchange PlanExchangeSteps(const rules::ExchangeInput& in, double playerHealth, double enemyHealth) {
  Exchange x;
  x.plan = rules::PlanExchange(in);
  x.steps.assign(size_t(x.plan.collisions), {ExchangeStep::Kind::Collision, false});
  x.playerHealthAfter = playerHealth;
  x.enemyHealthAfter = enemyHealth;
  if (!x.plan.attacker) return x;
  const bool playerHits = *x.plan.attacker == rules::Side::PLAYER;
  double& health = playerHits ? x.enemyHealthAfter : x.playerHealthAfter;
  // Must be taken before health is reduced below. Three hits of 10 against 25 health end at 0, not
  // -5.
  const int fullHits = rules::FullHits(health, x.plan.damage, x.plan.hits);
  for (int i = 0; i < x.plan.hits; ++i) x.steps.push_back({ExchangeStep::Kind::Hit, i >= fullHits});
  health = std::max(health - double(x.plan.damage) * x.plan.hits, 0.0);
  return x;
}

}  // namespace ember::model
