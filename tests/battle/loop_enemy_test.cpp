// The enemy's choice and play: the first hand card that can capture, its
// best capture with the tie-breaks, the lay otherwise, and the log lines.
#include "loop_fixture.h"

#include "battle/rules/capture_oracle.h"
#include "engine/random.h"

namespace ember::loop_test {
namespace {

// Puts given cards in the enemy's hand and on the table, with the turn manager off so that the
// enemy acts only when a test calls it. Deal keeps the card pointers in the order of the values,
// and the index helpers turn the enemy's choice back into positions, which tell equal cards apart
// where values could not. Some tests check the bare choice through ChooseCard; the others call
// TurnUpdate and look at the move it starts.
struct EnemyTable : Battle {
  EnemyTable() : Battle(Setup().TurnsOff()) { h.Step(); }
  std::vector<NumberCard*> hand, table;
  // Adds cards to the zones without emptying them, but replaces both pointer lists. Cards of an
  // earlier deal must be destroyed first, or the zones hold cards the lists do not know.
  void Deal(const std::vector<int>& handValues, const std::vector<int>& tableValues) {
    hand = Give(*b.enemyHand, handValues);
    table = Give(*b.table, tableValues);
    h.Step();
  }
  int HandIndex(const NumberCard* c) const {
    for (size_t i = 0; i < hand.size(); ++i)
      if (hand[i] == c) return int(i);
    // Also the answer for a null card, as when nothing was chosen.
    return -1;
  }
  std::vector<size_t> ComboIndices() const {
    std::vector<size_t> out;
    // Follows the order of the combo and not of the table, so comparing the result checks the
    // order of the chosen cards too.
    for (auto& r : b.enemy->ChosenCombo())
      for (size_t i = 0; i < table.size(); ++i)
        if (table[i] == r.get()) out.push_back(i);
    return out;
  }
};

TEST(EnemyChoice, FirstCapturingHandCardWithItsBestCapture) {
  struct Case {
    const char* what;
    std::vector<int> hand, table;
    int played;                  // hand index
    std::vector<size_t> capture;  // table indices; empty: laid
  };
  // In the equal sizes row both 3 + 2 and 1 + 4 make 5. Leaving out the 3 and 2, which lie first
  // on the table, wins, so the capture is positions 2 and 3. In the largest set row 1 + 2 + 3 + 4
  // beats 4 + 6, four cards against two.
  const Case cases[] = {
      {"empty table: the first card is laid", {3, 5}, {}, 0, {}},
      {"a 2 captures nothing below it, the 9 takes 4 and 5", {2, 9}, {4, 5}, 1, {0, 1}},
      {"the first hand card that captures is played", {9, 2}, {2, 7}, 0, {0, 1}},
      {"of two equal cards the first is taken alone", {4}, {4, 4}, 0, {0}},
      {"the largest exact set wins", {10}, {1, 2, 3, 4, 6}, 0, {0, 1, 2, 3}},
      {"cards above the hand card are out of reach", {7}, {8, 9}, 0, {}},
      {"equal sizes: the set whose left-out cards come first", {5}, {3, 2, 1, 4}, 0, {2, 3}},
      {"a single equal card beats a larger set", {5}, {5, 3, 2}, 0, {0}},
      {"all of the reachable cards when they add up", {6}, {1, 2, 3}, 0, {0, 1, 2}},
      {"big cards are skipped in the sum", {6}, {1, 9, 5, 8}, 0, {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnemyTable t;
    t.Deal(c.hand, c.table);
    t.b.enemy->ChooseCard(t.hand, t.table);
    EXPECT_EQ(t.HandIndex(t.b.enemy->ChosenCard()), c.played);
    EXPECT_EQ(t.ComboIndices(), c.capture);
  }
}

// The fast search must give the outcome of the literal walk over removal
// orders, tie-breaks included, on whatever the table holds.
TEST(EnemyChoice, AgreesWithTheLiteralSearch) {
  EnemyTable t;
  // A fixed seed deals the same 300 rounds on each run, so a failing round number can be found
  // again.
  eng::Random::InitState(2024);
  for (int round = 0; round < 300; ++round) {
    for (NumberCard* c : t.b.enemyHand->CardList()) t.b.enemyHand->DestroyCard(c);
    for (NumberCard* c : t.b.table->CardList()) t.b.table->DestroyCard(c);
    // Lets the destroyed cards leave their zones before the next deal.
    t.h.Step();
    std::vector<int> hand, table;
    // The upper bound is exclusive: one to three hand cards and, below, zero to seven table cards,
    // with values from 1 to 10.
    for (int i = 0, n = eng::Random::Range(1, 4); i < n; ++i) hand.push_back(eng::Random::Range(1, 11));
    for (int i = 0, n = eng::Random::Range(0, 8); i < n; ++i) table.push_back(eng::Random::Range(1, 11));
    t.Deal(hand, table);
    t.b.enemy->ChooseCard(t.hand, t.table);
    const rules::EnemyChoice expected = rules::oracle::ChooseCard(hand, table);
    // An oracle result without a hand card becomes -1, the same value HandIndex gives for no card.
    ASSERT_EQ(t.HandIndex(t.b.enemy->ChosenCard()), int(expected.hand.value_or(size_t(-1))));
    ASSERT_EQ(t.ComboIndices(), expected.capture) << "round " << round;
  }
}

TEST(EnemyPlay, SelectsLogsAndCaptures) {
  EnemyTable t;
  t.Deal({9, 2}, {2, 7, 8});
  // Drops the lines logged during setup, so those collected below come from this turn alone.
  eng::Log::Clear();
  auto seq = t.b.enemy->TurnUpdate();
  ASSERT_TRUE(seq.IsActive());
  // All selections land at once when the play is chosen.
  EXPECT_EQ(Values(*t.b.enemyHand), (std::vector<int>{9, 2}));
  ASSERT_EQ(t.b.table->SelectedList().size(), 2u);
  // The 2 and the 7 add up to the hand's 9; the 8 is not part of the capture and stays on the
  // table.
  EXPECT_EQ(t.b.table->Sum, 9);
  EXPECT_EQ(t.b.enemyHand->FirstSelected(), t.hand[0]);
  std::vector<std::string> lines;
  for (auto& l : eng::Log::Lines())
    if (l.text.rfind("[Enemy] ", 0) == 0) lines.push_back(l.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"[Enemy] Selecting card from table: 2",
                                             "[Enemy] Selecting card from table: 7",
                                             "[Enemy] Matching card: 9"}));
  t.h.RunFor(2.6f);
  // One charge for each table card taken; the 9 that was played does not count.
  EXPECT_EQ(t.b.enemy->Collected, 2);
  EXPECT_EQ(Values(*t.b.table), (std::vector<int>{8}));
  EXPECT_EQ(Values(*t.b.enemyHand), (std::vector<int>{2}));
}

TEST(EnemyPlay, LaysTheFirstCardWhenNothingCaptures) {
  EnemyTable t;
  t.Deal({7, 1}, {8, 9});
  auto seq = t.b.enemy->TurnUpdate();
  ASSERT_TRUE(seq.IsActive());
  EXPECT_TRUE(t.h.LogHas("[Enemy] Move to table: 7"));
  EXPECT_EQ(LogCountPrefix("[Enemy] Selecting card from table: "), 0);
  t.h.RunFor(0.5f);
  // The laid card goes behind those already on the table.
  EXPECT_EQ(Values(*t.b.table), (std::vector<int>{8, 9, 7}));
  EXPECT_EQ(Values(*t.b.enemyHand), (std::vector<int>{1}));
  EXPECT_EQ(t.b.enemy->Mana, 15) << "the enemy never changes its mana";
}

TEST(EnemyPlay, LeftoverSelectionsAreClearedBeforeItChooses) {
  // A capture takes whatever is selected on the table, so a card left
  // selected by an earlier move must not be swept up with the enemy's.
  EnemyTable t;
  t.Deal({5}, {5, 9});
  t.b.table->SelectCard(t.table[1]);
  // With a card still selected, the call only clears the selection and returns an empty sequence,
  // meaning no move yet. The deselection takes effect on the next step, and the call after it
  // makes the choice.
  EXPECT_FALSE(t.b.enemy->TurnUpdate());
  t.h.Step();
  auto seq = t.b.enemy->TurnUpdate();
  ASSERT_TRUE(seq.IsActive());
  EXPECT_EQ(t.b.table->SelectedList(), (std::vector<NumberCard*>{t.table[0]}));
  t.h.RunFor(2.6f);
  EXPECT_EQ(Values(*t.b.table), (std::vector<int>{9}));
  EXPECT_EQ(t.b.enemy->Collected, 1);
}

TEST(EnemyPlay, AnEmptyHandPassesTheTurn) {
  EnemyTable t;
  t.Deal({}, {3});
  auto seq = t.b.enemy->TurnUpdate();
  // Unlike the empty sequence returned while leftovers are cleared, this one is active and counts
  // as a move.
  EXPECT_TRUE(seq.IsActive()) << "an empty move, so the turn goes on";
  EXPECT_TRUE(t.h.LogHas("[Enemy] No card in hand; the turn passes"));
  EXPECT_EQ(Values(*t.b.table), (std::vector<int>{3}));
}

}  // namespace
}  // namespace ember::loop_test
