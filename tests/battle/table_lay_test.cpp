// The capture check, its cache, the lay request and laying to the table.
#include "battle/rules/capture.h"
#include "core/game_names.h"
#include "support/battle_seams.h"
#include "table_fixture.h"

namespace ember::table_test {
namespace {

struct CheckCase {
  const char* name;
  int hand;
  std::vector<int> table;
  bool exists;
};

TEST(CaptureCheck, AnswersAndCacheEntriesFollowTheTable) {
  const CheckCase cases[] = {
      {"three and four make seven", 7, {3, 4, 9}, true},
      {"all above", 7, {8, 9, 10}, false},
      {"two equal halves", 10, {5, 5}, true},
      {"an equal card", 4, {4}, true},
      {"empty table", 6, {}, false},
      {"sum too small", 9, {1, 2, 3}, false},
      {"no subset fits", 9, {2, 4, 6, 10}, false},
      {"needs three cards", 10, {1, 8, 2, 7, 6}, true},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    Table t;
    std::vector<NumberCard*> table;
    for (int v : c.table) table.push_back(t.Give(*t.table, v));
    NumberCard* card = t.Give(*t.hand, c.hand);
    NumberCard* other = t.Give(*t.hand, c.hand);
    EXPECT_EQ(t.mover->MatchExists(*card), c.exists);
    // Only positive answers are kept, one entry for the card asked about.
    ASSERT_EQ(t.mover->HasMatch().size(), c.exists ? 1u : 0u);
    if (c.exists) {
      EXPECT_EQ(t.mover->HasMatch()[0].get(), card);
    }
    // A cached card is answered from the cache and not entered twice.
    EXPECT_EQ(t.mover->MatchExists(*card), c.exists);
    EXPECT_EQ(t.mover->HasMatch().size(), c.exists ? 1u : 0u);
    EXPECT_FALSE(t.mover->HasMatchContains(other));
    // The same answer as the slow rules, for the candidates below the card.
    std::vector<NumberCard*> below;
    for (NumberCard* tc : table)
      if (*tc < *card) below.push_back(tc);
    const bool equal = std::find(c.table.begin(), c.table.end(), c.hand) != c.table.end();
    EXPECT_EQ(t.mover->ListMatch(below, *other) || equal, c.exists);
  }
}

TEST(CaptureCheck, TheCacheAnswersYesUntilSomethingEmptiesIt) {
  Table t;
  auto table = t.Give(*t.table, {3, 4});
  NumberCard* seven = t.Give(*t.hand, 7);
  ASSERT_TRUE(t.mover->MatchExists(*seven));
  // A card that leaves the table takes the capture with it. The request is
  // queued, so a check in the same frame still sees the card...
  t.table->DestroyCard(table[0]);
  EXPECT_TRUE(t.mover->MatchExists(*seven));
  // ...and the cache must not keep that answer once the card is gone.
  t.h.Step();
  EXPECT_TRUE(t.mover->HasMatch().empty());
  EXPECT_FALSE(t.mover->MatchExists(*seven));

  // A change of a card's value empties the cache at once.
  NumberCard* three = t.Give(*t.table, 3);
  ASSERT_TRUE(t.mover->MatchExists(*seven));
  three->SetCardValue(2);
  EXPECT_TRUE(t.mover->HasMatch().empty());
  EXPECT_FALSE(t.mover->MatchExists(*seven));

  // A hand card's answer holds for the value it was found for.
  seven->SetCardValue(6);
  ASSERT_TRUE(t.mover->MatchExists(*seven));
  seven->SetCardValue(7);
  EXPECT_FALSE(t.mover->HasMatchContains(seven));
  EXPECT_FALSE(t.mover->MatchExists(*seven));
}

struct Lay : ::testing::Test {
  Table t;
  NumberCard* seven = nullptr;
  void SetUp() override { TurnStateSeam::SetCurrentTurn(TurnState::PLAYER); }
  void Deal(std::initializer_list<int> table) {
    t.Give(*t.table, table);
    seven = t.Give(*t.hand, 7);
    t.Give(*t.hand, 2);
    t.h.RunFor(0.5f);
    t.hand->SelectCard(seven);
  }
};

TEST_F(Lay, ACardThatCanCaptureShakesAndStays) {
  Deal({3, 4, 9});
  t.mover->PlayerClick();
  EXPECT_FALSE(t.mover->PlayerCanMoveToTable());
  EXPECT_TRUE(t.mover->HasMatchContains(seven));
  t.h.Step();
  EXPECT_TRUE(eng::tween::IsTweening(&seven->transform()));
  EXPECT_NE(seven->Image()->color, eng::Color::White());
  t.h.RunFor(0.4f);
  EXPECT_EQ(seven->Image()->color, eng::Color::White());
  EXPECT_NEAR(seven->transform().localEulerAngles().z, 0, 1e-3f);
  EXPECT_EQ(Values(*t.hand), (std::vector<int>{7, 2}));
  EXPECT_EQ(Values(*t.table), (std::vector<int>{3, 4, 9}));
}

TEST_F(Lay, ACardWithoutCaptureGoesFaceUpToTheTable) {
  Deal({8, 9, 10});
  t.mover->PlayerClick();
  ASSERT_TRUE(t.mover->PlayerCanMoveToTable());
  const int placed = SoundCount(sounds::kCardPlace);
  auto seq = t.mover->ToTable(*t.hand, *seven);
  EXPECT_EQ(SoundCount(sounds::kCardPlace), placed + 1);
  EXPECT_FLOAT_EQ(seq.Duration(), 0.4f);
  EXPECT_TRUE(t.mover->HasMatch().empty());
  // On the table at once, still listed in the hand until the hand's step.
  EXPECT_EQ(Values(*t.table), (std::vector<int>{8, 9, 10, 7}));
  EXPECT_TRUE(t.hand->Contains(seven));
  EXPECT_EQ(seven->Zone.get(), t.table);
  t.h.Step();
  EXPECT_EQ(Values(*t.hand), std::vector<int>{2});
  EXPECT_TRUE(t.hand->Selected.empty());
  EXPECT_FALSE(seven->IsSelected());
  t.h.RunFor(0.7f);
  EXPECT_EQ(seven->Image()->sprite, t.faces[6]);
  EXPECT_TRUE(seven->GetComponent<eng::Button>()->enabled());
  // The hand closed up: its one card sits in the middle.
  EXPECT_NEAR(t.hand->Cards[0]->transform().anchoredPosition().x, 0, 0.01f);
}

TEST_F(Lay, TheRequestIsTakenOnceAndNeedsASelection) {
  Deal({8});
  EXPECT_FALSE(t.mover->PlayerCanMoveToTable()) << "no request";
  t.mover->PlayerClick();
  t.mover->PlayerClick();
  EXPECT_TRUE(t.mover->PlaceRequested());
  EXPECT_TRUE(t.mover->PlayerCanMoveToTable());
  EXPECT_FALSE(t.mover->PlaceRequested()) << "two taps before it was taken count as one";
  EXPECT_FALSE(t.mover->PlayerCanMoveToTable());

  t.hand->DeselectAll();
  t.h.Step();
  t.mover->PlayerClick();
  EXPECT_FALSE(t.mover->PlayerCanMoveToTable());
  EXPECT_FALSE(t.mover->PlaceRequested()) << "a request without a selection is used up";
}

TEST_F(Lay, AnEnemyCardIsRevealedOnTheTable) {
  NumberCard* five = t.Give(*t.enemyHand, 5);
  t.h.RunFor(0.5f);
  EXPECT_EQ(five->Image()->sprite, t.back);
  EXPECT_FALSE(five->GetComponent<eng::Button>()->enabled());
  t.mover->ToTable(*t.enemyHand, *five);
  t.h.RunFor(0.7f);
  EXPECT_EQ(five->Image()->sprite, t.faces[4]);
  EXPECT_TRUE(five->GetComponent<eng::Button>()->enabled());
  EXPECT_TRUE(t.enemyHand->Cards.empty());
}

}  // namespace
}  // namespace ember::table_test
