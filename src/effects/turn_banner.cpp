/*
 * Each late frame compares the turn manager's state with the side last named, and renames the
 * banner, shows the exchange text or leaves it as it is; then it sets the alpha of the glows, band
 * and label. Name sets text and tint and keeps the band's alpha, which belongs to LateUpdate.
 * shown_ holds the last side while no one is on turn.
 */
#include "effects/turn_banner.h"

#include <cmath>

#include "battle/turn/turn_manager.h"
#include "engine/engine.h"
#include "engine/ui/ui_tweens.h"

namespace ember {

void TurnBanner::Name(TurnState side) {
  shown_ = side;
  exchange_ = false;
  eng::Text* t = label.get();
  if (t) t->text = side == TurnState::PLAYER ? kPlayerText : kEnemyText;
  if (eng::UIImage* b = band.get()) {
    const eng::Color c = side == TurnState::PLAYER ? playerColor : enemyColor;
    b->color = eng::Color(c.r, c.g, c.b, b->color.a);
  }
  // A little pop so the change is seen.
  if (t) {
    // A pop cut short can leave an odd scale, so it is reset to 1 before the next punch.
    eng::tween::Kill(&t->transform());
    t->transform().SetLocalScale({1, 1, 1});
    eng::tween::PunchScale(t->transform(), {0.25f, 0.25f, 0}, 0.4f, 6, 0.5f);
  }
}

void TurnBanner::LateUpdate() {
  const TurnState now = TurnManager::CurrentTurn();
  const bool over = now == TurnState::NONE && handOver && handOver();
  // Testing exchange_ too replaces the exchange text even when the side named last is on turn
  // again.
  if (now != TurnState::NONE && (now != shown_ || exchange_)) {
    Name(now);
  } else if (exchange_ && !over) {
    Name(shown_);  // the next hand is being dealt
  } else if (over && !exchange_ && shown_ != TurnState::NONE) {
    exchange_ = true;
    if (eng::Text* t = label.get()) t->text = kExchangeText;
  }
  // Scaled time: the breath holds still while a hint or the settings pause the game.
  pulse_ += eng::Time::deltaTime();
  // Swings between 0.5 and 1.0, one breath in about 2.1 s.
  const float breath = 0.75f + 0.25f * std::sin(pulse_ * 3.0f);
  const bool acting = now != TurnState::NONE;
  const float strength = shown_ == TurnState::NONE ? 0.0f : (acting ? breath : 0.35f);
  if (eng::UIImage* p = playerGlow.get()) p->color.a = shown_ == TurnState::PLAYER && !exchange_ ? strength : 0.0f;
  if (eng::UIImage* e = enemyGlow.get()) e->color.a = shown_ == TurnState::ENEMY && !exchange_ ? strength : 0.0f;
  if (eng::UIImage* b = band.get()) b->color.a = shown_ == TurnState::NONE ? 0.0f : (acting ? 0.9f : 0.55f);
  if (eng::Text* t = label.get()) t->color.a = shown_ == TurnState::NONE ? 0.0f : (acting || exchange_ ? 1.0f : 0.7f);
}

}  // namespace ember
