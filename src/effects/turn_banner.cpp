/*
 * Each LateUpdate reads the turn, the enemy's last move and the turn manager's sequences, picks
 * what the label says, then sets the alpha of label, band and glows for the frame. Three flags
 * carry state between frames: describing_ while a move is told, exchange_ while the hand's end is
 * announced, yielding_ while another banner has the middle. shown_ keeps the last side through the
 * gaps when nobody is on turn.
 */
#include "effects/turn_banner.h"

#include <cmath>

#include "battle/turn/turn_manager.h"
#include "engine/engine.h"
#include "engine/ui/ui_tweens.h"

namespace ember {

std::string TurnBanner::EnemyMoveText(const EnemyCharacter::Move& move) {
  if (move.taken.empty()) return "ENEMY LAYS " + std::to_string(move.card);
  std::string taken;
  for (int v : move.taken) {
    if (!taken.empty()) taken += '+';
    taken += std::to_string(v);
  }
  return "ENEMY: " + std::to_string(move.card) + " TAKES " + taken;
}

void TurnBanner::Say(const std::string& text, TurnState side) {
  shown_ = side;
  eng::Text* t = label.get();
  if (t) t->text = text;
  if (eng::UIImage* b = band.get()) {
    const eng::Color c = side == TurnState::PLAYER ? playerColor : enemyColor;
    b->color = eng::Color(c.r, c.g, c.b, b->color.a);
  }
  // A little pop so the change is seen.
  if (t) {
    // A punch killed midway can leave the label at an odd scale, so the scale goes back to 1
    // before the next punch starts from it.
    eng::tween::Kill(&t->transform());
    t->transform().SetLocalScale({1, 1, 1});
    eng::tween::PunchScale(t->transform(), {0.25f, 0.25f, 0}, 0.4f, 6, 0.5f);
  }
}

void TurnBanner::Name(TurnState side) {
  exchange_ = false;
  describing_ = false;
  Say(side == TurnState::PLAYER ? kPlayerText : kEnemyText, side);
}

bool TurnBanner::MovePlaying() const {
  const TurnManager* tm = turns.get();
  return tm && tm->MoveSequence().IsActive();
}

bool TurnBanner::HandOver() const {
  const TurnManager* tm = turns.get();
  if (!tm) return handOver && handOver();
  if (tm->EndOfHandSequence().IsActive()) return true;
  // Tested before the empty hands, so hands emptied by a move that is still playing do not count
  // as the hand's end.
  if (MovePlaying()) return false;
  // After the last hand of a battle: nothing plays and the hands stay empty.
  const PlayerZone* hand = tm->PlayerCardZone();
  const EnemyZone* theirs = tm->EnemyCardZone();
  return hand && theirs && hand->Cards.empty() && theirs->Cards.empty();
}

bool TurnBanner::Visible() const {
  const eng::Text* t = label.get();
  return !yielding_ && shown_ != TurnState::NONE && t && t->color.a > 0.01f && !t->text.empty();
}

void TurnBanner::LateUpdate() {
  const TurnState now = TurnManager::CurrentTurn();
  const bool over = now == TurnState::NONE && HandOver();
  if (const EnemyCharacter* e = enemy.get()) {
    const EnemyCharacter::Move& m = e->LastMove();
    if (m.serial != seenMove_) {
      // Marked as seen even when a side is on turn, so a move that was not told then is not told
      // late.
      seenMove_ = m.serial;
      if (now == TurnState::NONE) {
        exchange_ = false;
        describing_ = true;
        Say(EnemyMoveText(m), TurnState::ENEMY);
      }
    }
  }
  // Without the turn manager the move is told until the next turn.
  if (describing_ && turns && !MovePlaying()) describing_ = false;
  // A side on turn is named when it differs from shown_, or when a told move or the exchange has
  // replaced its label. Otherwise the label is left alone, or the pop would restart every frame.
  if (now != TurnState::NONE && (now != shown_ || exchange_ || describing_)) {
    Name(now);
  } else if (exchange_ && !over) {
    Name(shown_);  // the next hand is being dealt
  } else if (over && !exchange_ && !describing_ && shown_ != TurnState::NONE) {
    // Written without Say, so the last side and its tint stay and there is no pop.
    exchange_ = true;
    if (eng::Text* t = label.get()) t->text = kExchangeText;
  }

  // One banner in the middle at a time: give way, then come back with a pop.
  const bool yield = otherBanner && otherBanner();
  if (yielding_ && !yield && shown_ != TurnState::NONE)
    if (eng::Text* t = label.get()) {
      eng::tween::Kill(&t->transform());
      t->transform().SetLocalScale({1, 1, 1});
      eng::tween::PunchScale(t->transform(), {0.25f, 0.25f, 0}, 0.4f, 6, 0.5f);
    }
  yielding_ = yield;

  // Scaled time: the breath holds still while a hint or the settings pause the game.
  pulse_ += eng::Time::deltaTime();
  // Swings between 0.5 and 1; once nobody acts, the glow holds at a steady 0.35.
  const float breath = 0.75f + 0.25f * std::sin(pulse_ * 3.0f);
  const bool acting = now != TurnState::NONE || describing_;
  const float strength = shown_ == TurnState::NONE ? 0.0f : (acting ? breath : 0.35f);
  if (eng::UIImage* p = playerGlow.get()) p->color.a = shown_ == TurnState::PLAYER && !exchange_ ? strength : 0.0f;
  if (eng::UIImage* e = enemyGlow.get()) e->color.a = shown_ == TurnState::ENEMY && !exchange_ ? strength : 0.0f;
  const bool hidden = shown_ == TurnState::NONE || yielding_;
  if (eng::UIImage* b = band.get()) b->color.a = hidden ? 0.0f : (acting ? 0.9f : 0.55f);
  if (eng::Text* t = label.get()) t->color.a = hidden ? 0.0f : (acting || exchange_ ? 1.0f : 0.7f);
}

}  // namespace ember
