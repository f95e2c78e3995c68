#include "battle/rules/capture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace ember::rules {
namespace {

using ValueCounts = std::array<int, kMaxCardValue + 1>;

// Bit s set when some choice of the counted cards below `target` adds up to
// s, for s up to `target`. Values are at least 1, so no value needs more
// copies than target / value.
std::uint32_t ReachableSums(const ValueCounts& counts, int target) {
  const std::uint32_t keep = (std::uint32_t{2} << target) - 1;
  std::uint32_t reach = 1;
  for (int value = kMinCardValue; value < target; ++value) {
    const int copies = std::min(counts[value], target / value);
    for (int i = 0; i < copies; ++i) reach = (reach | (reach << value)) & keep;
    if (reach >> target & 1) break;
  }
  return reach;
}

// Tables up to this size keep the search's rows on the stack.
constexpr std::size_t kStackRows = 64;

using Row = std::array<std::int8_t, kMaxCardValue + 1>;

// The table's values must already have been checked.
std::optional<std::vector<std::size_t>> EnemyCaptureUnchecked(int v, std::span<const int> table) {
  int sum = 0;
  std::size_t within = 0;  // |F|: the cards not above v
  std::optional<std::size_t> firstEqual;
  ValueCounts counts{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const int value = table[i];
    if (value > v) continue;
    ++within;
    sum += value;
    ++counts[value];
    if (value == v && !firstEqual) firstEqual = i;
  }
  if (within == 0 || sum < v) return std::nullopt;
  std::vector<std::size_t> taken;
  if (sum == v) {
    taken.reserve(within);
    for (std::size_t i = 0; i < table.size(); ++i)
      if (table[i] <= v) taken.push_back(i);
    return taken;
  }
  if (firstEqual) return std::vector<std::size_t>{*firstEqual};
  if (!(ReachableSums(counts, v) >> v & 1)) return std::nullopt;

  // most[i][t]: the most cards of F among table[i..] adding up to exactly t,
  // -1 if none can.
  const std::size_t n = table.size();
  std::array<Row, kStackRows + 1> stackRows;
  std::vector<Row> heapRows;
  Row* most = stackRows.data();
  if (n > kStackRows) {
    heapRows.resize(n + 1);
    most = heapRows.data();
  }
  most[n].fill(-1);
  most[n][0] = 0;
  for (std::size_t i = n; i-- > 0;) {
    const int value = table[i];
    most[i] = most[i + 1];
    if (value > v) continue;
    for (int t = value; t <= v; ++t) {
      if (most[i + 1][t - value] >= 0)
        most[i][t] = std::max<std::int8_t>(most[i][t], static_cast<std::int8_t>(most[i + 1][t - value] + 1));
    }
  }

  // Walk F in order and leave a card out whenever the rest can still reach
  // the largest size: the subset whose left-out positions come first.
  int target = v;
  int need = most[0][v];
  taken.reserve(need);
  for (std::size_t i = 0; i < n && target > 0; ++i) {
    if (table[i] > v || most[i + 1][target] == need) continue;
    taken.push_back(i);
    target -= table[i];
    --need;
  }
  return taken;
}

}  // namespace

void RequireCardValue(int value) {
  if (value < kMinCardValue || value > kMaxCardValue)
    throw std::invalid_argument("card value " + std::to_string(value) + " is outside " +
                                std::to_string(kMinCardValue) + ".." +
                                std::to_string(kMaxCardValue));
}

void RequireCardValues(std::span<const int> values) {
  for (int value : values) RequireCardValue(value);
}

CaptureAnswer CheckCapture(int card, std::span<const int> table, bool cached) {
  RequireCardValue(card);
  RequireCardValues(table);
  if (cached) return {true, false, CaptureRoute::Cached};
  ValueCounts counts{};
  for (int value : table) {
    if (value == card) return {true, true, CaptureRoute::EqualCard};
    ++counts[value];
  }
  if (ReachableSums(counts, card) >> card & 1) return {true, true, CaptureRoute::Sum};
  return {};
}

bool CaptureExists(int card, std::span<const int> table) {
  return CheckCapture(card, table).exists;
}

bool MatchCache::Contains(Key key) const {
  return std::find(entries_.begin(), entries_.end(), key) != entries_.end();
}

bool CaptureExists(int card, std::span<const int> table, MatchCache::Key key, MatchCache& cache) {
  const CaptureAnswer answer = CheckCapture(card, table, cache.Contains(key));
  if (answer.record) cache.Add(key);
  return answer.exists;
}

int CaptureCharges(int tableCardsTaken, bool voidOut) {
  const int taken = std::max(tableCardsTaken, 0);
  return voidOut ? 2 * taken : taken;
}

int PickupHealth(int planetNumber, int cardValue, bool givesHealth, bool drainsHealth) {
  const int amount = planetNumber * cardValue;
  if (givesHealth) return amount;
  if (drainsHealth) return -amount;
  return 0;
}

std::optional<std::vector<std::size_t>> EnemyCapture(int handCard, std::span<const int> table) {
  RequireCardValue(handCard);
  RequireCardValues(table);
  return EnemyCaptureUnchecked(handCard, table);
}

EnemyChoice ChooseEnemyMove(std::span<const int> hand, std::span<const int> table) {
  RequireCardValues(hand);
  RequireCardValues(table);
  for (std::size_t h = 0; h < hand.size(); ++h) {
    if (auto capture = EnemyCaptureUnchecked(hand[h], table))
      return {h, std::move(*capture)};
  }
  if (hand.empty()) return {};
  return {0, {}};
}

}  // namespace ember::rules
