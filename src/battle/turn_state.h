#pragma once
// Whose move it is, readable by every battle component. Only the turn manager
// writes it; it resets the state when each battle's turn manager is created.
// TurnManager derives from TurnStatics so that the values read as
// TurnManager::CurrentTurn(), TurnManager::StartTurn() and
// TurnManager::TurnNumber().
#include <string>

namespace ember {

enum class TurnState { NONE = 0, PLAYER = 1, ENEMY = 2 };

// "NONE", "PLAYER" or "ENEMY" (the turn manager's log lines use these).
const char* TurnStateName(TurnState state);

class TurnStatics {
 public:
  // Whose move it is; NONE while a move, a deal or the end of a hand is
  // shown, and after the battle.
  static TurnState CurrentTurn() { return Values().current; }
  // The side that opens the current hand: PLAYER or ENEMY.
  static TurnState StartTurn() { return Values().start; }
  // Turns of the opening side over the whole battle: 1 during the first.
  static int TurnNumber() { return Values().number; }

 private:
  friend class TurnManager;
  // Tests set a turn without running a battle (tests/support/battle_seams.h).
  friend struct TurnStateSeam;

  // The state of a battle that has not begun; a new run (app context) starts
  // with it too.
  struct TurnValues {
    TurnState current = TurnState::NONE;
    TurnState start = TurnState::PLAYER;
    int number = 0;
  };
  static TurnValues& Values();
  static void Reset() { Values() = TurnValues{}; }
};

}  // namespace ember
