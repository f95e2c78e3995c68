#pragma once
// The end-of-hand damage exchange: the two attack counters cancel pairwise
// (a blue and a red ball burst in the middle), then the side with charges
// left hits the other once per charge.
#include <string>
#include <utility>

#include "battle/damage/attack_ball.h"
#include "battle/model/exchange.h"
#include "battle/rules/damage.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/tween/tween.h"

namespace ember {

class Character;
class PlayerCharacter;
class EnemyCharacter;

class DamageManager : public eng::Component {
 public:
  static constexpr float COLLISION_DURATION = 0.7f;
  static constexpr float ATTACK_DURATION = 0.7f;
  static constexpr float SHORT_ATTACK_DURATION = 0.35f;
  static constexpr float ATTACK_INTERVAL = 0.1f;
  static constexpr int MANA_ON_HIT = 0;
  static constexpr int DAMAGE_MULTIPLIER = rules::DAMAGE_MULTIPLIER;

  // What the exchange works with; the wiring fills it before anything wakes.
  struct Wiring {
    // Parent of every attack ball; the object that shakes.
    eng::Ref<eng::GameObject> playArea;
    eng::Ref<PlayerCharacter> player;
    eng::Ref<EnemyCharacter> enemy;
  };
  void Wire(const Wiring& wiring) { w_ = wiring; }
  // The balls' templates; the scene may dress the plain ones.
  const eng::Template& BallTemplate(bool playerSide) const { return playerSide ? ballBlue_ : ballRed_; }
  void SetBallTemplate(bool playerSide, eng::Template ball) { (playerSide ? ballBlue_ : ballRed_) = std::move(ball); }

  // The shield skill: the next exchange with hits deals half damage, to
  // whichever side it hits. Spent by that exchange.
  void RaiseShield() { shieldActive_ = true; }
  bool ShieldActive() const { return shieldActive_; }

  // The whole exchange, not yet played: the steps of
  // model::PlanExchangeSteps, animated. Reads the counters, the statistics and the defender's health
  // now and creates every ball now.
  eng::tween::Sequence DealDamage();
  // One pair of cancelling balls: 1.0 s.
  eng::tween::Sequence AttackCollide();

  std::string TypeName() const override { return "DamageManager"; }

 private:
  Wiring w_;
  eng::Template ballBlue_ = AttackBallTemplate(true);
  eng::Template ballRed_ = AttackBallTemplate(false);
  bool shieldActive_ = false;

  // The exchange's hits; spends the shield when the plan used it.
  eng::tween::Sequence Hits(Character& defender, Character& attacker, const model::Exchange& x);
  // One hit: 1.2 s, or 0.7 s on a defender already at 0.
  eng::tween::Sequence GetHit(Character& defender, Character& attacker, int damage, bool defenderDead);
  // A ball made from `ballTemplate` at `source`, under PlayArea, sized like `source`.
  eng::GameObject* CreateAttackBall(eng::Transform& source, const eng::Template& ballTemplate);
  eng::tween::Sequence ShakePlayArea(float duration, float strength);
  bool IsPlayer(const Character& c) const;
};

}  // namespace ember
