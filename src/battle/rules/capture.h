#pragma once
// The capture rules of a number-card battle as pure functions over card
// values. Cards are passed as their values in zone order (hand order, table
// order); results name cards by their index in those spans, so a battle
// component maps them straight back to the card objects it read them from.
//
// Every function here runs in time linear in the table size: values are
// 1 to 10, so each search is a subset sum over at most ten units.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace ember::rules {

inline constexpr int kMinCardValue = 1;
inline constexpr int kMaxCardValue = 10;

// Throws std::invalid_argument when a value lies outside 1..10. Every public
// function below checks its inputs this way: a card outside that range cannot
// come from a deck or a skill, so the caller has a bug worth hearing about.
void RequireCardValue(int value);
void RequireCardValues(std::span<const int> values);

// ---- The player's capture check and the capture cache ----

// How a capture check was answered; the caller only needs `exists` and
// `record`, the route is there for logs and tests.
enum class CaptureRoute {
  None,       // no capture: the card may be laid
  Cached,     // the hand card was already in the cache
  EqualCard,  // a table card has the hand card's value
  Sum,        // two or more lower table cards add up to it
};

struct CaptureAnswer {
  bool exists = false;
  // True when the hand card must be appended to the capture cache: a capture
  // was found now, not taken from the cache. At most one entry per check.
  bool record = false;
  CaptureRoute route = CaptureRoute::None;

  bool operator==(const CaptureAnswer&) const = default;
};

// Whether the hand card of value `card` can capture on `table`. `cached` says
// whether that hand card is already in the capture cache; a cached card is
// answered yes without looking at the table, as the cache promises.
CaptureAnswer CheckCapture(int card, std::span<const int> table, bool cached = false);

// The yes/no answer alone, ignoring any cache.
bool CaptureExists(int card, std::span<const int> table);

// The capture cache (`HasMatch`): the hand cards for which a capture on the
// current table has been found, in the order they were found. Keys identify
// hand cards (the card object's instance id). Whoever changes the table, a
// hand or a card value must Clear() it.
class MatchCache {
 public:
  using Key = int;

  bool Contains(Key key) const;
  void Add(Key key) { entries_.push_back(key); }
  void Clear() { entries_.clear(); }
  bool Empty() const { return entries_.empty(); }
  std::span<const Key> Entries() const { return entries_; }

 private:
  std::vector<Key> entries_;
};

// The capture check for the hand card `key` of value `card`, reading and
// filling `cache` exactly as the battle's cache is read and filled.
bool CaptureExists(int card, std::span<const int> table, MatchCache::Key key, MatchCache& cache);

// ---- What a capture gives ----

// Charges a capture adds to the capturer's attack counter: one per table card
// taken, two each on a void-out (a capture of the whole table).
int CaptureCharges(int tableCardsTaken, bool voidOut);

// The health change a captured card brings its capturer, whichever side
// marked it: +planet x value for a card that gives health, -planet x value
// for one that drains it, 0 for an unmarked card.
int PickupHealth(int planetNumber, int cardValue, bool givesHealth, bool drainsHealth);

// ---- The enemy's choice ----

// The table cards that the hand card of value `handCard` takes when the enemy
// plays it, as ascending table indices, or nothing when it captures nothing.
// Among the table cards not above the hand card (call them F):
//  - F adds up to the hand card: all of F;
//  - else a card of F equal to the hand card: the first such card alone;
//  - else the exact subset with the most cards; ties go to the subset whose
//    left-out cards, by ascending position, come first lexicographically.
std::optional<std::vector<std::size_t>> EnemyCapture(int handCard, std::span<const int> table);

struct EnemyChoice {
  // Index of the hand card to play; empty only when the hand is empty.
  std::optional<std::size_t> hand;
  // Ascending table indices of the cards it captures; empty means the card is
  // laid on the table.
  std::vector<std::size_t> capture;

  bool operator==(const EnemyChoice&) const = default;
};

// The first hand card, in hand order, that can capture anything, with its
// capture; otherwise the first hand card, laid.
EnemyChoice ChooseEnemyMove(std::span<const int> hand, std::span<const int> table);

}  // namespace ember::rules
