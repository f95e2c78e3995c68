// The fast capture rules against the literal removal walks, plus the worked
// cases the rules are tuned with.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "battle/rules/capture.h"
#include "battle/rules/capture_oracle.h"

namespace ember::rules {
namespace {

using Indices = std::vector<std::size_t>;

std::string Show(const std::vector<int>& values) {
  std::string s;
  for (int v : values) {
    if (!s.empty()) s += ',';
    s += std::to_string(v);
  }
  return "[" + s + "]";
}

// ---- Worked cases ----

struct CaptureCase {
  int card;
  std::vector<int> table;
  bool exists;
  CaptureRoute route;
};

TEST(RulesCapture, WorkedCases) {
  const CaptureCase cases[] = {
      {7, {3, 4, 9}, true, CaptureRoute::Sum},
      {7, {8, 9, 10}, false, CaptureRoute::None},
      {10, {5, 5}, true, CaptureRoute::Sum},       // equal values both count
      {4, {4}, true, CaptureRoute::EqualCard},     // no search needed
      {5, {}, false, CaptureRoute::None},
      {1, {1}, true, CaptureRoute::EqualCard},
      {1, {2, 3}, false, CaptureRoute::None},
      {10, {3, 3, 3}, false, CaptureRoute::None},  // 9 is below, 12 above
      {10, {3, 3, 3, 3, 4}, true, CaptureRoute::Sum},
      {9, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, false, CaptureRoute::None},  // odd from evens
      {6, {9, 10, 1, 5}, true, CaptureRoute::Sum},  // cards above the target never interfere
  };
  for (const CaptureCase& c : cases) {
    const CaptureAnswer answer = CheckCapture(c.card, c.table);
    EXPECT_EQ(answer.exists, c.exists) << c.card << " on " << Show(c.table);
    EXPECT_EQ(answer.route, c.route) << c.card << " on " << Show(c.table);
    EXPECT_EQ(answer.record, c.exists) << c.card << " on " << Show(c.table);
  }
}

TEST(RulesCapture, CacheAnswersYesWithoutLookingAndIsFilledOncePerCard) {
  MatchCache cache;
  const std::vector<int> table = {3, 4, 9};
  EXPECT_TRUE(CaptureExists(7, table, /*key=*/11, cache));
  EXPECT_TRUE(CaptureExists(7, table, 11, cache));  // second check: no second entry
  EXPECT_FALSE(CaptureExists(2, table, 12, cache));  // no: nothing recorded
  EXPECT_TRUE(CaptureExists(9, table, 13, cache));
  EXPECT_EQ(std::vector<int>(cache.Entries().begin(), cache.Entries().end()),
            (std::vector<int>{11, 13}));

  // A stale entry is believed until the table's owner clears the cache.
  const std::vector<int> emptied = {};
  EXPECT_TRUE(CaptureExists(7, emptied, 11, cache));
  cache.Clear();
  EXPECT_FALSE(CaptureExists(7, emptied, 11, cache));
  EXPECT_TRUE(cache.Empty());
  EXPECT_EQ(CheckCapture(7, emptied, /*cached=*/true),
            (CaptureAnswer{true, false, CaptureRoute::Cached}));
}

struct EnemyCase {
  std::vector<int> hand;
  std::vector<int> table;
  std::optional<std::size_t> card;
  Indices capture;
};

TEST(RulesEnemy, WorkedCases) {
  const EnemyCase cases[] = {
      {{5}, {3, 2, 1, 4}, 0, {2, 3}},          // ties: the left-out cards come first
      {{5}, {5, 3, 2}, 0, {0}},                // an equal card beats a bigger set
      {{6}, {1, 2, 3}, 0, {0, 1, 2}},          // the whole of F
      {{3, 8}, {}, 0, {}},                     // empty table: lay the first card
      {{2, 9}, {4, 5}, 1, {0, 1}},
      {{9, 2}, {2, 7}, 0, {0, 1}},             // first capturing card, not the best
      {{4}, {4, 4}, 0, {0}},                   // the first equal card
      {{10}, {1, 2, 3, 4, 6}, 0, {0, 1, 2, 3}},
      {{7}, {8, 9}, 0, {}},
      {{6}, {6, 9, 1, 5}, 0, {0}},
      {{6}, {1, 9, 5, 6}, 0, {3}},             // equal card wins over the earlier 1+5
      {{10}, {9, 9, 1, 9}, 0, {2, 3}},         // 9+1 pairs: the first two 9s stay
      {{4}, {1, 3, 2, 2}, 0, {2, 3}},          // {1,3} and {2,2}: left-out {0,1} first
      {{1, 1}, {}, 0, {}},
      {{}, {1, 2}, std::nullopt, {}},          // no hand: nothing to play
  };
  for (const EnemyCase& c : cases) {
    const EnemyChoice choice = ChooseEnemyMove(c.hand, c.table);
    EXPECT_EQ(choice.hand, c.card) << Show(c.hand) << " on " << Show(c.table);
    EXPECT_EQ(choice.capture, c.capture) << Show(c.hand) << " on " << Show(c.table);
    EXPECT_EQ(oracle::ChooseCard(c.hand, c.table), choice) << Show(c.hand) << " on " << Show(c.table);
  }
}

TEST(RulesCapture, WhatACaptureGives) {
  struct Case {
    int taken;
    bool voidOut;
    int charges;
  };
  for (const Case& c : {Case{1, false, 1}, Case{3, false, 3}, Case{2, true, 4}, Case{4, true, 8}, Case{0, false, 0}})
    EXPECT_EQ(CaptureCharges(c.taken, c.voidOut), c.charges) << c.taken << (c.voidOut ? " void-out" : "");

  struct Pickup {
    int planet, value;
    bool gives, drains;
    int change;
  };
  const Pickup pickups[] = {
      {3, 7, true, false, 21},  {3, 7, false, true, -21}, {3, 7, false, false, 0},
      {0, 9, true, false, 0},   // the first planet's marks do nothing
      {2, 5, true, true, 10},   // a card marked both ways gives
  };
  for (const Pickup& p : pickups)
    EXPECT_EQ(PickupHealth(p.planet, p.value, p.gives, p.drains), p.change) << p.planet << " x " << p.value;
}

TEST(RulesCapture, ValuesOutsideTheCardRangeAreRejected) {
  const std::vector<int> bad = {3, 11};
  const std::vector<int> zero = {0};
  const std::vector<int> fine = {3};
  MatchCache cache;
  EXPECT_THROW(CheckCapture(0, fine), std::invalid_argument);
  EXPECT_THROW(CheckCapture(11, fine), std::invalid_argument);
  EXPECT_THROW(CheckCapture(5, bad), std::invalid_argument);
  EXPECT_THROW(CheckCapture(5, bad, /*cached=*/true), std::invalid_argument);
  EXPECT_THROW(CaptureExists(5, zero, 1, cache), std::invalid_argument);
  EXPECT_TRUE(cache.Empty());
  EXPECT_THROW(EnemyCapture(-1, fine), std::invalid_argument);
  EXPECT_THROW(ChooseEnemyMove(fine, bad), std::invalid_argument);
  EXPECT_THROW(ChooseEnemyMove(bad, fine), std::invalid_argument);
}

// ---- Fast == literal walk ----

// Compares one hand card on one table: the capture check (answer and cache
// entries, next to another hand card's entry) and the enemy's capture.
// Returns false after reporting.
bool SameAsWalk(int card, const std::vector<int>& table, oracle::WalkBudget* budget = nullptr) {
  MatchCache slow, fast;
  slow.Add(99);
  fast.Add(99);
  const bool slowAnswer = oracle::MatchExists(card, table, 1, slow, budget);
  if (budget && budget->exhausted) return true;  // too big to walk: skipped
  const bool fastAnswer = CaptureExists(card, table, 1, fast);
  if (slowAnswer != fastAnswer || !std::equal(slow.Entries().begin(), slow.Entries().end(),
                                              fast.Entries().begin(), fast.Entries().end())) {
    ADD_FAILURE() << "capture check of " << card << " on " << Show(table) << ": walk says "
                  << slowAnswer << " with " << slow.Entries().size() << " entries";
    return false;
  }
  const auto slowCombo = oracle::Combination(card, table, budget);
  if (budget && budget->exhausted) return true;
  if (slowCombo != EnemyCapture(card, table)) {
    ADD_FAILURE() << "enemy capture of " << card << " on " << Show(table);
    return false;
  }
  return true;
}

// Runs check(i) for every i below `count` on all cores; the walks are slow
// and independent. Stops early once a check fails.
bool AllOf(std::size_t count, const std::function<bool(std::size_t)>& check) {
  constexpr std::size_t CHUNK = 256;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> ok{true};
  const auto work = [&] {
    while (ok) {
      const std::size_t begin = next.fetch_add(CHUNK);
      if (begin >= count) return;
      for (std::size_t i = begin; i < std::min(count, begin + CHUNK) && ok; ++i) {
        try {
          if (!check(i)) ok = false;
        } catch (const std::exception& e) {
          ADD_FAILURE() << "case " << i << " threw: " << e.what();
          ok = false;
        }
      }
    }
  };
  std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()) - 1);
  for (auto& t : threads) t = std::thread(work);
  work();
  for (auto& t : threads) t.join();
  return ok;
}

// Only the table cards at or below the hand card (F) steer either search;
// the others are dropped first. So the exhaustive tests enumerate F for each
// hand card and spread cards above it around F in one of three patterns,
// which still exercises the dropping and the index bookkeeping.
std::vector<int> WithHigherCards(const std::vector<int>& f, int card, std::size_t pattern) {
  pattern %= 3;
  if (card == kMaxCardValue || pattern == 0) return f;
  std::vector<int> table;
  int next = card;
  const auto higher = [&] {
    next = next == kMaxCardValue ? card + 1 : next + 1;
    table.push_back(next);
  };
  for (int v : f) {
    if (pattern == 1) higher();
    table.push_back(v);
    if (pattern == 2) higher();
  }
  return table;
}

// The rank-th sequence of `length` values from 1 to `top`.
std::vector<int> NthSequence(std::size_t rank, int length, int top) {
  std::vector<int> seq(length);
  for (int i = length - 1; i >= 0; --i, rank /= top) seq[i] = kMinCardValue + static_cast<int>(rank % top);
  return seq;
}

// Every multiset of `size` values from 1 to `top`, each ascending.
std::vector<std::vector<int>> AllMultisets(int size, int top) {
  std::vector<std::vector<int>> all;
  std::vector<int> set(size, kMinCardValue);
  while (true) {
    all.push_back(set);
    int i = size - 1;
    while (i >= 0 && set[i] == top) --i;
    if (i < 0) return all;
    ++set[i];
    for (int j = i + 1; j < size; ++j) set[j] = set[i];
  }
}

std::vector<int> Arranged(std::vector<int> set, std::size_t order, std::size_t seed) {
  if (order % 3 == 1) std::reverse(set.begin(), set.end());
  if (order % 3 == 2) {
    std::minstd_rand rng(static_cast<std::uint32_t>(seed + 1));
    std::shuffle(set.begin(), set.end(), rng);
  }
  return set;
}

TEST(RulesFastEqualsWalk, EveryTableOfUpToFiveCardsInEveryOrder) {
  for (int card = kMinCardValue; card <= kMaxCardValue; ++card) {
    for (int length = 0; length <= 5; ++length) {
      std::size_t count = 1;
      for (int i = 0; i < length; ++i) count *= card;
      const bool ok = AllOf(count, [&](std::size_t rank) {
        return SameAsWalk(card, WithHigherCards(NthSequence(rank, length, card), card, rank));
      });
      ASSERT_TRUE(ok) << "hand " << card << ", length " << length;
    }
  }
}

// Six cards: every multiset in ascending, descending and a shuffled order.
// Seven cards: every multiset in one of those orders, taken in turn, which
// keeps the walk's 7! removal orders affordable.
TEST(RulesFastEqualsWalk, EveryMultisetOfSixAndSevenCards) {
  for (int card = kMinCardValue; card <= kMaxCardValue; ++card) {
    const auto six = AllMultisets(6, card);
    bool ok = AllOf(six.size() * 3, [&](std::size_t i) {
      const std::size_t rank = i / 3, order = i % 3;
      return SameAsWalk(card, WithHigherCards(Arranged(six[rank], order, rank), card, rank + order));
    });
    ASSERT_TRUE(ok) << "hand " << card << ", six cards";
    const auto seven = AllMultisets(7, card);
    ok = AllOf(seven.size(), [&](std::size_t rank) {
      return SameAsWalk(card, WithHigherCards(Arranged(seven[rank], rank, rank), card, rank / 3));
    });
    ASSERT_TRUE(ok) << "hand " << card << ", seven cards";
  }
}

// Larger tables: the walk cannot finish on most of them, so each table keeps
// few cards at or below the hand card among many above it (those the walk
// filters out first), and the walk gets a step budget.
TEST(RulesFastEqualsWalk, RandomLargerTables) {
  constexpr std::size_t ROUNDS = 2000;
  std::atomic<int> compared{0};
  const bool ok = AllOf(ROUNDS, [&](std::size_t round) {
    std::mt19937 rng(static_cast<std::uint32_t>(7 + round));
    const int card = std::uniform_int_distribution<int>(kMinCardValue, kMaxCardValue)(rng);
    const int low = std::uniform_int_distribution<int>(0, 9)(rng);
    const int size = card == kMaxCardValue
                         ? std::max(low, 8)
                         : std::uniform_int_distribution<int>(std::max(low, 8), 40)(rng);
    std::vector<int> table;
    for (int i = 0; i < size; ++i) {
      const bool lowCard = i < low || card == kMaxCardValue;
      table.push_back(lowCard ? std::uniform_int_distribution<int>(kMinCardValue, card)(rng)
                              : std::uniform_int_distribution<int>(card + 1, kMaxCardValue)(rng));
    }
    std::shuffle(table.begin(), table.end(), rng);
    oracle::WalkBudget budget{20000};
    if (!SameAsWalk(card, table, &budget)) return false;
    if (!budget.exhausted) ++compared;
    return true;
  });
  ASSERT_TRUE(ok);
  EXPECT_GT(compared, static_cast<int>(ROUNDS / 2));
}

// The whole enemy choice over a hand, and a run of capture checks sharing one
// cache, on random tables of 8 to 40 cards of any values.
TEST(RulesFastEqualsWalk, RandomHandsAndCacheRuns) {
  constexpr std::size_t ROUNDS = 1000;
  std::atomic<int> compared{0};
  const bool ok = AllOf(ROUNDS, [&](std::size_t round) {
    std::mt19937 rng(static_cast<std::uint32_t>(99 + round));
    std::uniform_int_distribution<int> value(kMinCardValue, kMaxCardValue);
    std::vector<int> table(std::uniform_int_distribution<int>(8, 40)(rng));
    for (int& v : table) v = value(rng);
    std::vector<int> hand(std::uniform_int_distribution<int>(1, 4)(rng));
    for (int& v : hand) v = value(rng);

    oracle::WalkBudget budget{20000};
    const EnemyChoice slow = oracle::ChooseCard(hand, table, &budget);
    if (!budget.exhausted) {
      ++compared;
      if (ChooseEnemyMove(hand, table) != slow) {
        ADD_FAILURE() << "enemy choice of " << Show(hand) << " on " << Show(table);
        return false;
      }
    }

    // Hand cards checked in a random order, some twice, against one cache.
    MatchCache slowCache, fastCache;
    budget = {20000};
    for (int check = 0; check < 6; ++check) {
      const auto h = std::uniform_int_distribution<std::size_t>(0, hand.size() - 1)(rng);
      const int key = static_cast<int>(h);
      const bool slowAnswer = oracle::MatchExists(hand[h], table, key, slowCache, &budget);
      if (budget.exhausted) break;
      if (CaptureExists(hand[h], table, key, fastCache) != slowAnswer ||
          !std::equal(slowCache.Entries().begin(), slowCache.Entries().end(),
                      fastCache.Entries().begin(), fastCache.Entries().end())) {
        ADD_FAILURE() << "capture check " << check << " of " << Show(hand) << " on " << Show(table);
        return false;
      }
    }
    return true;
  });
  ASSERT_TRUE(ok);
  EXPECT_GT(compared, static_cast<int>(ROUNDS / 5));
}

// The tie-break claims behind the fast search, stated over all subsets of F,
// on tables too big for the walk. Guards the reconstruction, not the rule.
TEST(RulesEnemy, LargeTablesPickTheBiggestSubsetWithEarliestLeftOutCards) {
  std::mt19937 rng(5);
  for (int round = 0; round < 300; ++round) {
    const int card = std::uniform_int_distribution<int>(2, kMaxCardValue)(rng);
    // Up to 12 cards below the hand card (none equal to it), among cards above.
    std::vector<int> table(std::uniform_int_distribution<int>(2, 12)(rng));
    for (int& v : table) v = std::uniform_int_distribution<int>(1, card - 1)(rng);
    if (card < kMaxCardValue) {
      // Up to 72 cards, past the point where the search leaves the stack.
      const int high = std::uniform_int_distribution<int>(0, 72 - static_cast<int>(table.size()))(rng);
      for (int i = 0; i < high; ++i)
        table.push_back(std::uniform_int_distribution<int>(card + 1, kMaxCardValue)(rng));
    }
    std::shuffle(table.begin(), table.end(), rng);
    Indices f;
    for (std::size_t i = 0; i < table.size(); ++i)
      if (table[i] < card) f.push_back(i);

    std::optional<Indices> best;
    for (std::uint32_t mask = 1; mask < (1u << f.size()); ++mask) {
      Indices pick;
      int s = 0;
      for (std::size_t b = 0; b < f.size(); ++b)
        if (mask >> b & 1) pick.push_back(f[b]), s += table[f[b]];
      if (s != card) continue;
      // Larger wins; at equal size, the larger taken tuple leaves out earlier cards.
      if (!best || pick.size() > best->size() || (pick.size() == best->size() && pick > *best))
        best = pick;
    }
    EXPECT_EQ(EnemyCapture(card, table), best) << card << " on " << Show(table);
  }
}

}  // namespace
}  // namespace ember::rules
