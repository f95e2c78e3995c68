/*
 * Turns a planned damage exchange into one animated sequence. DealDamage takes a snapshot of both
 * combatants, has the plan worked out from it, then appends the collisions and after them the hits
 * of the side left with charges. Balls, their targets and the spent shield are settled while the
 * sequence is built; counters and health change only in callbacks as it plays. Those callbacks
 * hold Refs and test them, because a combatant or ball may be gone by the time its step is
 * reached.
 */
#include "battle/damage/damage_manager.h"

#include <algorithm>

#include "battle/cards/tweens.h"
#include "battle/characters/character.h"
#include "battle/enemy/enemy_character.h"
#include "battle/player/player_character.h"
#include "battle/model/exchange.h"
#include "battle/rules/damage.h"
#include "battle/seams.h"
#include "core/audio_manager.h"
#include "core/game_names.h"
#include "core/saved_values.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace ember {

namespace {

// Balls start from the counter's text, or from the combatant itself when it has no counter wired.
eng::Transform& CounterOf(Character& c) {
  if (eng::Text* t = c.CollectedText()) return t->transform();
  return c.transform();
}

eng::Vec3 PortraitPosition(Character& c) {
  eng::Transform* portrait = c.CharacterPortrait();
  eng::Vec3 p = (portrait ? *portrait : c.transform()).position();
  // Depth is dropped so that a ball's flight ends at z 0, whatever depth the portrait has.
  return {p.x, p.y, 0};
}

void DestroyLater(const eng::Ref<eng::GameObject>& ball) {
  if (eng::GameObject* go = ball.get()) eng::Destroy(go);
}

}  // namespace

bool DamageManager::IsPlayer(const Character& c) const {
  const Character* player = w_.player.get();
  // The wired player decides by identity; only without one does the class of the combatant tell
  // the side.
  return player ? player == &c : dynamic_cast<const PlayerCharacter*>(&c) != nullptr;
}

eng::tween::Sequence DamageManager::ShakePlayArea(float duration, float strength) {
  auto seq = eng::tween::NewSequence();
  if (eng::GameObject* area = w_.playArea.get())
    seq.Append(anim::ShakePosition(area->transform(), duration, {strength, strength, 0}, 10, 60, false, true));
  else
    seq.AppendInterval(duration);
  return seq;
}

eng::GameObject* DamageManager::CreateAttackBall(eng::Transform& source, const eng::Template& ballTemplate) {
  eng::GameObject* area = w_.playArea.get();
  eng::Transform* parent = area ? &area->transform() : nullptr;
  // An empty template falls back to the blue one, whichever side asked; null comes back only when
  // that is empty too, and callers have to cope with it.
  const eng::Template& tmpl = ballTemplate ? ballTemplate : ballBlue_;
  if (!tmpl) return nullptr;
  eng::GameObject* ball = eng::Engine::Get().Instantiate(tmpl, source.position(), eng::Quat(), parent);
  if (!ball) return nullptr;
  ball->transform().SetLocalScale({1, 1, 1});
  // A template with its own sizing component is only told what to measure against; setting a fixed
  // size as well would compete with it.
  if (auto sizer = InterfaceOn<IRelativeSize>(ball)) {
    sizer->SetReference(&source);
  } else {
    // No sizing component on the template: take the counter's size once.
    const eng::Vec2 size = source.size();
    // Axis 0 takes the width and axis 1 the height.
    ball->transform().SetSizeWithCurrentAnchors(0, size.x);
    ball->transform().SetSizeWithCurrentAnchors(1, size.y);
  }
  return ball;
}

eng::tween::Sequence DamageManager::AttackCollide() {
  auto seq = eng::tween::NewSequence();
  PlayerCharacter* player = w_.player.get();
  EnemyCharacter* enemy = w_.enemy.get();
  if (!player || !enemy) return seq;
  eng::Transform& from = CounterOf(*player);
  eng::Transform& to = CounterOf(*enemy);
  eng::GameObject* blue = CreateAttackBall(from, ballBlue_);
  eng::GameObject* red = CreateAttackBall(to, ballRed_);
  // The meeting point is fixed now, halfway between the counters: heights 4 and -2 meet at 1.
  const eng::Vec3 middle = (from.position() + to.position()) * 0.5f;
  if (blue) seq.Insert(0, anim::Move(blue->transform(), middle, COLLISION_DURATION).SetEase(eng::tween::Ease::InBack));
  if (red) seq.Insert(0, anim::Move(red->transform(), middle, COLLISION_DURATION).SetEase(eng::tween::Ease::InBack));
  // The balls may be missing (no template); the pair still takes its time.
  if (!blue && !red) seq.AppendInterval(COLLISION_DURATION);
  eng::Ref<eng::GameObject> b(blue), r(red);
  seq.AppendCallback([b] { DestroyLater(b); });
  seq.AppendCallback([r] { DestroyLater(r); });
  seq.AppendCallback([] { PlaySound(sounds::kCollide); });
  // The shake follows the flight, which makes 0.7 + 0.3 = 1.0 s for the pair.
  seq.Append(ShakePlayArea(0.3f, 10));
  return seq;
}

eng::tween::Sequence DamageManager::GetHit(Character& defender, Character& attacker, int damage, bool defenderDead) {
  auto seq = eng::tween::NewSequence();
  const bool blue = IsPlayer(attacker);
  eng::GameObject* ball = CreateAttackBall(CounterOf(attacker), blue ? ballBlue_ : ballRed_);
  // The shorter flight is for a defender whose health the plan already has at 0.
  const float flight = defenderDead ? SHORT_ATTACK_DURATION : ATTACK_DURATION;
  if (ball)
    seq.Append(anim::Move(ball->transform(), PortraitPosition(defender), flight).SetEase(eng::tween::Ease::InBack));
  else
    seq.AppendInterval(flight);
  eng::Ref<Character> def(&defender);
  eng::Ref<eng::GameObject> b(ball);
  seq.AppendCallback([def] {
    if (Character* d = def.get())
      if (eng::AnimationController* a = d->Animator()) a->SetTrigger("GotHurt");
  });
  seq.AppendCallback([b] { DestroyLater(b); });
  seq.AppendCallback([] { PlaySound(sounds::kTakeDamage); });
  seq.Append(ShakePlayArea(defenderDead ? 0.25f : 0.5f, 20));
  // Damage sits at a fixed 0.7 s from the start of the hit. In a full hit that is the moment the
  // ball lands. In a short one, flight and shake end at 0.35 + 0.25 = 0.6 s, so this callback also
  // stretches the hit to 0.7 s.
  seq.InsertCallback(ATTACK_DURATION, [def, damage] {
    if (Character* d = def.get()) d->ModifyHealth(-damage);
  });
  return seq;
}

eng::tween::Sequence DamageManager::Hits(Character& defender, Character& attacker, const model::Exchange& x) {
  // The shield is spent here, as the sequence is built, and not when it plays. A plan that did not
  // use it leaves it raised for a later exchange.
  if (x.plan.shieldUsed) {
    eng::Log::Info("DAMAGE WAS: " + std::to_string(x.plan.unshieldedDamage));
    eng::Log::Info("DAMAGE IS NOW: " + std::to_string(x.plan.damage));
    shieldActive_ = false;
  }
  auto seq = eng::tween::NewSequence();
  eng::Ref<Character> att(&attacker);
  for (const model::ExchangeStep& step : x.steps) {
    if (step.kind != model::ExchangeStep::Kind::Hit) continue;
    // The charge leaves the counter just before its ball flies, so the number drops once per hit.
    seq.AppendCallback([att] {
      if (Character* a = att.get()) a->DecrementCollected();
    });
    seq.Append(GetHit(defender, attacker, x.plan.damage, step.shortHit));
  }
  return seq;
}

eng::tween::Sequence DamageManager::DealDamage() {
  auto seq = eng::tween::NewSequence();
  PlayerCharacter* player = w_.player.get();
  EnemyCharacter* enemy = w_.enemy.get();
  if (!player || !enemy) {
    eng::Log::Error("DamageManager: a combatant is missing; no damage is dealt");
    return seq;
  }
  // The plan works on the values of this moment. The counters go down only during playback, so
  // building the steps below cannot change how many there are.
  const model::Exchange x = model::PlanExchangeSteps({.playerCollected = player->Collected,
                                                      .enemyCollected = enemy->Collected,
                                                      .playerAttack = player->Attack,
                                                      .playerDefense = player->Defense,
                                                      .enemyAttack = enemy->Attack,
                                                      .enemyDefense = enemy->Defense,
                                                      .planetNumber = SavedPlanet(),
                                                      .shieldActive = shieldActive_},
                                                     player->Health, enemy->Health);
  eng::Ref<Character> pl(player), en(enemy);
  for (const model::ExchangeStep& step : x.steps) {
    if (step.kind != model::ExchangeStep::Kind::Collision) continue;
    seq.AppendCallback([pl] {
      if (Character* c = pl.get()) c->DecrementCollected();
    });
    seq.AppendCallback([en] {
      if (Character* c = en.get()) c->DecrementCollected();
    });
    // AttackCollide creates its balls right away, so the balls of later pairs already wait at the
    // counters while the first pair flies.
    seq.Append(AttackCollide());
    seq.AppendInterval(ATTACK_INTERVAL);
  }
  // With no side left to hit, the exchange ends after its collisions; Hits is not reached and a
  // raised shield stays up.
  if (!x.plan.attacker) return seq;
  if (*x.plan.attacker == rules::Side::PLAYER) {
    eng::Log::Info("Player attack: " + std::to_string(player->Attack) + ", Enemy defense: " +
                   std::to_string(enemy->Defense));
    seq.Append(Hits(*enemy, *player, x));
  } else {
    eng::Log::Info("Enemy attack: " + std::to_string(enemy->Attack) + ", Player defense: " +
                   std::to_string(player->Defense));
    seq.Append(Hits(*player, *enemy, x));
  }
  // One closing pause follows the whole run of hits, not each hit. A plan of one collision and two
  // full hits lasts 1.0 + 0.1 + 1.2 + 1.2 + 0.1 = 3.6 s.
  seq.AppendInterval(ATTACK_INTERVAL);
  return seq;
}

}  // namespace ember
