/*
 * Keeps the turn values in the current app context instead of a plain static, so another context
 * has its own.
 */
#include "battle/turn_state.h"

#include "engine/app_context.h"

namespace ember {

TurnStatics::TurnValues& TurnStatics::Values() { return eng::AppContext::Current().Get<TurnValues>(); }

const char* TurnStateName(TurnState state) {
  switch (state) {
    case TurnState::NONE: return "NONE";
    case TurnState::PLAYER: return "PLAYER";
    case TurnState::ENEMY: return "ENEMY";
  }
  return "NONE";
}

}  // namespace ember
