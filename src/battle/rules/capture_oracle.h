#pragma once
// The capture searches written the slow way: walks over removal orders that
// copy a list at every step and remember nothing. Their work grows with the
// factorial of the table size, so the game never calls them; they are the
// reference that the fast rules in capture.h are checked against, step for
// step the searches the battle rules are defined by.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "battle/rules/capture.h"

namespace ember::rules::oracle {

// Caps the number of lists a walk may visit, so tests can try large random
// tables and skip the ones the walk cannot finish. An exhausted walk stops at
// once and its answer means nothing.
struct WalkBudget {
  std::uint64_t steps = 0;  // lists still allowed
  bool exhausted = false;
};

// A card as the walks see it: where it lies on the table and its value.
struct TableCard {
  std::size_t index;
  int value;
};
using CardList = std::vector<TableCard>;

int ListSum(const CardList& cards);

// The player's check: the cache lookup, the equal-value shortcut, then the
// removal walk over the table cards below the hand card.
bool MatchExists(int card, std::span<const int> table, MatchCache::Key key, MatchCache& cache,
                 WalkBudget* budget = nullptr);
bool ListMatch(const CardList& cards, int card, MatchCache::Key key, MatchCache& cache,
               WalkBudget* budget = nullptr);

// The enemy's search for one hand card: the stored combination, if any, as
// ascending table indices.
std::optional<std::vector<std::size_t>> Combination(int handCard, std::span<const int> table,
                                                    WalkBudget* budget = nullptr);
void UniqueCombo(const CardList& cards, int handCard, std::optional<CardList>& stored,
                 WalkBudget* budget = nullptr);

// The enemy's whole choice over its hand.
EnemyChoice ChooseCard(std::span<const int> hand, std::span<const int> table,
                       WalkBudget* budget = nullptr);

}  // namespace ember::rules::oracle
