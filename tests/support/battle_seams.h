#pragma once
// Test-only writers of the battle's shared state, which the game itself
// writes from one place each: the turn state (the turn manager) and the
// capture cache (MoveToTable's searches).
#include "battle/cards/card.h"
#include "battle/match/move_to_table.h"
#include "battle/turn_state.h"

namespace ember {

struct TurnStateSeam {
  static void SetCurrentTurn(TurnState state) { TurnStatics::Values().current = state; }
  static void Set(TurnState current, TurnState start, int number) {
    TurnStatics::Values().current = current;
    TurnStatics::Values().start = start;
    TurnStatics::Values().number = number;
  }
};

struct CaptureCacheSeam {
  // As if a search had found a capture for `card`.
  static void Record(Card& card) { MoveToTable::Cached().emplace_back(&card); }
};

}  // namespace ember
