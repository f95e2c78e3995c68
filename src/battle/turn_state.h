#pragma once
// Whose move it is, readable by every battle component. Only the turn manager
// writes these; it calls TurnStatics::Reset() when each battle's turn manager
// is created. TurnManager derives from TurnStatics so that the values read as
// TurnManager::CurrentTurn, TurnManager::StartTurn and TurnManager::TurnNumber.
#include <string>

namespace ember {

enum class TurnState { NONE = 0, PLAYER = 1, ENEMY = 2 };

// "NONE", "PLAYER" or "ENEMY" (the turn manager's log lines use these).
const char* TurnStateName(TurnState state);

struct TurnStatics {
  // Whose move it is; NONE while a move, a deal or the end of a hand is
  // shown, and after the battle.
  static TurnState CurrentTurn;
  // The side that opens the current hand: PLAYER or ENEMY.
  static TurnState StartTurn;
  // Turns of the opening side over the whole battle: 1 during the first.
  static int TurnNumber;

  // NONE, PLAYER, 0: the state of a battle that has not begun. Also run by
  // the reset registry when the app restarts.
  static void Reset();
};

}  // namespace ember
