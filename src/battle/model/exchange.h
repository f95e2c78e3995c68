#pragma once
// The end-of-hand exchange as a list of steps: the rules' plan, with each hit
// marked short when the defender is already down. The battle model applies
// the steps to its state; DamageManager animates the same steps.
#include <vector>

#include "battle/rules/damage.h"

namespace ember::model {

struct ExchangeStep {
  enum class Kind { Collision, Hit };
  Kind kind = Kind::Collision;
  // A hit on a defender already at 0: a shorter flight, no health lost.
  bool shortHit = false;

  bool operator==(const ExchangeStep&) const = default;
};

struct Exchange {
  rules::ExchangePlan plan;
  // Every collision first, then the hits of plan.attacker.
  std::vector<ExchangeStep> steps;
  // Both sides' health when every hit has landed (never below 0).
  double playerHealthAfter = 0;
  double enemyHealthAfter = 0;
};

Exchange PlanExchangeSteps(const rules::ExchangeInput& in, double playerHealth, double enemyHealth);

}  // namespace ember::model
