/*
 * Restores the shared turn values to those of a battle not yet begun, and gives each turn state
 * its text, with "NONE" for unlisted values.
 */
#include "battle/turn_state.h"

#include "engine/reset.h"

namespace ember {

void TurnStatics::Reset() {
  currentTurn_ = TurnState::NONE;
  startTurn_ = TurnState::PLAYER;
  turnNumber_ = 0;
}

eng::AutoReset TurnStatics::resetter_{"ember.TurnStatics", [] { Reset(); }};

const char* TurnStateName(TurnState state) {
  switch (state) {
    case TurnState::NONE: return "NONE";
    case TurnState::PLAYER: return "PLAYER";
    case TurnState::ENEMY: return "ENEMY";
  }
  return "NONE";
}

}  // namespace ember
