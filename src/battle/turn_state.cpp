#include "battle/turn_state.h"

#include "engine/reset.h"

namespace ember {

TurnState TurnStatics::CurrentTurn = TurnState::NONE;
TurnState TurnStatics::StartTurn = TurnState::PLAYER;
int TurnStatics::TurnNumber = 0;

void TurnStatics::Reset() {
  CurrentTurn = TurnState::NONE;
  StartTurn = TurnState::PLAYER;
  TurnNumber = 0;
}

namespace {
eng::AutoReset resetTurnState{"ember.TurnStatics", [] { TurnStatics::Reset(); }};
}

const char* TurnStateName(TurnState state) {
  switch (state) {
    case TurnState::NONE: return "NONE";
    case TurnState::PLAYER: return "PLAYER";
    case TurnState::ENEMY: return "ENEMY";
  }
  return "NONE";
}

}  // namespace ember
