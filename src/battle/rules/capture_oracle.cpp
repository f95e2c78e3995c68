/*
 * Decides captures by brute force: cards are dropped one at a time, in every order, until what is
 * left adds up to the hand card. The player's side stops at the first match and puts the key in
 * the cache; the enemy's side walks on and keeps the combination it prefers. Both recursions run
 * on a Walk, which lends them list storage and counts visited lists against an optional budget.
 * Card values must be at least 1, since the pruning relies on each removal lowering the sum.
 */
#include "battle/rules/capture_oracle.h"

#include <algorithm>

namespace ember::rules::oracle {
namespace {

using CardSpan = std::span<const TableCard>;

int SpanSum(CardSpan cards) {
  int sum = 0;
  const TableCard* c = cards.data();
  for (std::size_t i = 0, n = cards.size(); i < n; ++i) sum += c[i].value;
  return sum;
}

// The walks copy a list without one card at every step. A list's copies are
// visited one after another, so each depth reuses one slice of storage
// instead of allocating: the same walk, only cheaper to run in tests.
class Walk {
 public:
  Walk(WalkBudget* budget, std::size_t cards) : budget_(budget), width_(cards) {
    // A walk never goes deeper than its first list has cards; small walks
    // take all their slices at once, long lists only the depths reached.
    if (cards <= kFlatLimit) flat_.resize(cards * cards);
  }

  bool Exhausted() const { return budget_ && budget_->exhausted; }

  // True when the walk may visit one more list.
  bool Step() {
    if (!budget_) return true;
    if (budget_->exhausted) return false;
    // Exhaustion is marked when a list is refused, not when the last step is spent: with 3 steps,
    // a walk of exactly three lists still counts as finished.
    if (budget_->steps == 0) {
      budget_->exhausted = true;
      return false;
    }
    --budget_->steps;
    return true;
  }

  // The result lives in the slice for `depth` and is overwritten by the next call at that depth,
  // so the caller must be done with it by then. `cards` sits one slice up or in the caller's own
  // list, so source and target never overlap. It must not be empty.
  CardSpan Without(CardSpan cards, std::size_t drop, std::size_t depth) {
    TableCard* rest = Slice(depth);
    const TableCard* from = cards.data();
    const std::size_t size = cards.size();
    for (std::size_t i = 0, j = 0; i < size; ++i)
      if (i != drop) rest[j++] = from[i];
    return {rest, size - 1};
  }

 private:
  static constexpr std::size_t kFlatLimit = 64;

  TableCard* Slice(std::size_t depth) {
    if (!flat_.empty()) return flat_.data() + depth * width_;
    // Growing the outer list moves the slices' owners, not their storage.
    while (deep_.size() <= depth) deep_.emplace_back(width_);
    return deep_[depth].data();
  }

  WalkBudget* budget_;
  std::size_t width_;
  std::vector<TableCard> flat_;
  std::vector<std::vector<TableCard>> deep_;
};

bool ListMatchAt(Walk& walk, CardSpan cards, std::size_t depth, int card, MatchCache::Key key,
                 MatchCache& cache) {
  if (!walk.Step()) return false;
  if (cache.Contains(key)) return true;
  if (cards.empty()) return false;
  const int sum = SpanSum(cards);
  // Removing cards can only lower the sum, so nothing below this list can match.
  if (sum < card) return false;
  if (sum == card) {
    cache.Add(key);
    return true;
  }
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (ListMatchAt(walk, walk.Without(cards, i, depth), depth + 1, card, key, cache)) return true;
    if (walk.Exhausted()) return false;
  }
  return false;
}

void UniqueComboAt(Walk& walk, CardSpan cards, std::size_t depth, int handCard,
                   std::optional<CardList>& stored) {
  if (!walk.Step()) return;
  const int sum = SpanSum(cards);
  if (sum < handCard || cards.empty()) return;
  if (sum == handCard) {
    // A single card beats any larger combination; otherwise only a strictly larger one replaces
    // what is stored. Later single cards replace earlier ones: for hand card 5 on table 5,5 the
    // walk drops index 0 and stores 1, then drops index 1 and ends with 0, the first equal card.
    if (!stored || cards.size() == 1 || (stored->size() < cards.size() && stored->size() != 1))
      stored ? stored->assign(cards.begin(), cards.end()) : (void)stored.emplace(cards.begin(), cards.end());
    return;
  }
  for (std::size_t i = 0; i < cards.size(); ++i) {
    UniqueComboAt(walk, walk.Without(cards, i, depth), depth + 1, handCard, stored);
    if (walk.Exhausted()) return;
  }
}

// The indices come out ascending because removals keep the remaining cards in table order.
std::vector<std::size_t> Indices(const CardList& cards) {
  std::vector<std::size_t> out;
  for (const TableCard& c : cards) out.push_back(c.index);
  return out;
}

}  // namespace

int ListSum(const CardList& cards) { return SpanSum(cards); }

bool MatchExists(int card, std::span<const int> table, MatchCache::Key key, MatchCache& cache,
                 WalkBudget* budget) {
  if (cache.Contains(key)) return true;
  for (int value : table) {
    if (value == card) {
      cache.Add(key);
      return true;
    }
  }
  // Strictly lower cards are enough, as an equal one has already answered above.
  CardList candidates;
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i] < card) candidates.push_back({i, table[i]});
  return ListMatch(candidates, card, key, cache, budget);
}

bool ListMatch(const CardList& cards, int card, MatchCache::Key key, MatchCache& cache,
               WalkBudget* budget) {
  Walk walk(budget, cards.size());
  return ListMatchAt(walk, cards, 0, card, key, cache);
}

void UniqueCombo(const CardList& cards, int handCard, std::optional<CardList>& stored,
                 WalkBudget* budget) {
  Walk walk(budget, cards.size());
  UniqueComboAt(walk, cards, 0, handCard, stored);
}

std::optional<std::vector<std::size_t>> Combination(int handCard, std::span<const int> table,
                                                    WalkBudget* budget) {
  // Unlike in MatchExists, equal cards stay in the list, since UniqueComboAt picks them out
  // itself.
  CardList candidates;
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i] <= handCard) candidates.push_back({i, table[i]});
  std::optional<CardList> stored;
  UniqueCombo(candidates, handCard, stored, budget);
  if (!stored) return std::nullopt;
  return Indices(*stored);
}

EnemyChoice ChooseCard(std::span<const int> hand, std::span<const int> table,
                       WalkBudget* budget) {
  for (std::size_t h = 0; h < hand.size(); ++h) {
    if (auto combo = Combination(hand[h], table, budget)) return {h, std::move(*combo)};
    // All hand cards draw on the same budget, so once it has run out the remaining ones would get
    // no walk.
    if (budget && budget->exhausted) return {};
  }
  if (hand.empty()) return {};
  return {0, {}};
}

}  // namespace ember::rules::oracle
