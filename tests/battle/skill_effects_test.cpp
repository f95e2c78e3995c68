// Every skill in a battle: the selection table through real skill cards,
// then what each effect does to the cards, when, and what it leaves behind.
#include <set>

#include "battle/match/move_to_table.h"
#include "engine/random.h"
#include "skill_cases.h"
#include "skill_fixture.h"

namespace ember::skill_test {
namespace {

// Each SelectionCase row runs here as a test of its own, against a freshly built battle. The
// Selections suite reads the same rows through Judge, so a row changed for one suite changes the
// answer expected of the other.
class SceneSelections : public ::testing::TestWithParam<SelectionCase> {};

// The skill card answers as the pure rules do; a refusal shows once, clears
// exactly the refused cards, and the next poll finds nothing to refuse.
TEST_P(SceneSelections, TheSkillCardGivesTheTableAnswer) {
  const SelectionCase& c = GetParam();
  SkillBattle t;
  std::vector<NumberCard*> table = t.Give(*t.b().table, c.table);
  std::vector<NumberCard*> hand = t.Give(*t.b().hand, c.hand);
  // The enemy hand only needs the right number of cards. With enemyCards at 0 it stays empty,
  // which is what the Transfer refusal row depends on.
  t.Give(*t.b().enemyHand, std::vector<int>(size_t(c.enemyCards), 5));
  // Only rows that select several hand cards take this branch, such as
  // HealthOnTwoHandCardsIsRefused. The state has to be set before the selections are made below.
  if (c.selection.hand.size() > 1) t.b().hand->SetStateMull();
  t.h().RunFor(0.7f);
  // Marks go on before the skill card is polled, as the real counterpart of the marked flags that
  // ViewOf sets for the pure rules.
  for (int i : c.markedTable) table[size_t(i)]->HealthOnPickup();
  for (int i : c.markedHand) hand[size_t(i)]->HealthOnPickup();
  SkillCard* card = t.MakeCard(c.skill);
  for (int i : c.selection.table) t.Select(table[size_t(i)]);
  for (int i : c.selection.hand) t.Select(hand[size_t(i)]);

  eng::tween::Sequence effect = card->TryActivate(15);
  EXPECT_EQ(bool(effect), c.effect);
  // A refusal and an effect do not exclude each other: SplitGoesOnDespiteAHandCard splits the 9
  // and still refuses the hand card. Two cards refused together count as one refusal shown.
  const bool refused = !c.deselectTable.empty() || !c.deselectHand.empty();
  EXPECT_EQ(card->SkillData->RefusalsShown(), refused ? 1 : 0);
  // A refusal only asks for the deselection; the zones carry it out in their next step, so the
  // lists cannot be checked before this.
  t.h().Step();
  for (int i : c.deselectTable) EXPECT_FALSE(t.b().table->IsInSelected(table[size_t(i)])) << "table " << i;
  for (int i : c.deselectHand) EXPECT_FALSE(t.b().hand->IsInSelected(hand[size_t(i)])) << "hand " << i;
  // Rows with an effect stop here, because the running effect goes on to clear the rest of the
  // selection itself.
  if (c.effect) return;

  // What was not refused stays selected, and polling again changes nothing.
  auto refusedHere = [](const std::vector<int>& list, int i) {
    return std::find(list.begin(), list.end(), i) != list.end();
  };
  // For SwapWithTwoTableCardsIsRefusedAndKeepsTheHand, table cards 0 and 1 must be gone while hand
  // card 0 is still selected, ready for a proper pair.
  for (int i : c.selection.table)
    EXPECT_EQ(t.b().table->IsInSelected(table[size_t(i)]), !refusedHere(c.deselectTable, i)) << "table " << i;
  for (int i : c.selection.hand)
    EXPECT_EQ(t.b().hand->IsInSelected(hand[size_t(i)]), !refusedHere(c.deselectHand, i)) << "hand " << i;
  EXPECT_FALSE(card->TryActivate(15));
  t.h().Step();
  EXPECT_EQ(card->SkillData->RefusalsShown(), refused ? 1 : 0);
}

// The row names become the test names, so each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(EverySkill, SceneSelections, ::testing::ValuesIn(SelectionCases()),
                         [](const auto& info) { return info.param.name; });

// A refused card is still listed until its zone's next step; a poll that
// comes first must not refuse it again, and a later selection counts anew.
TEST(SkillFrame, APollBeforeTheZoneStepDoesNotRefuseTwice) {
  SkillBattle t;
  std::vector<NumberCard*> table = t.Give(*t.b().table, {6, 8});
  t.h().RunFor(0.7f);
  SkillCard* card = t.MakeCard("Split");
  t.Select(table[0]);
  t.Select(table[1]);
  TableZone* zone = t.b().table;
  zone->SetEnabled(false);  // its step waits
  EXPECT_FALSE(card->TryActivate(15));
  t.h().Step();
  ASSERT_EQ(zone->SelectedList().size(), 2u) << "the deselection has not landed";
  // This poll sees the same two selected cards as the first one, so only the memory of the earlier
  // refusal keeps the count at 1.
  EXPECT_FALSE(card->TryActivate(15));
  EXPECT_EQ(card->SkillData->RefusalsShown(), 1);
  zone->SetEnabled(true);
  t.h().Step(2);
  EXPECT_TRUE(zone->SelectedList().empty());

  // The 8 was among the refused cards, so this shows that a refusal holds for that one selection
  // and not for the card from then on.
  t.Select(table[1]);
  EXPECT_TRUE(card->TryActivate(15)) << "the 8 selected again is split";
}

// ---- value changes

TEST(SkillEffects, AModifierChangesTheCardAtHalfTimeAndClearsTheSelection) {
  SkillBattle t;
  t.Deal({8, 3, 4}, {7});
  NumberCard* eight = t.b().table->CardList()[0];
  NumberCard* seven = t.b().hand->CardList()[0];
  // MatchExists finds 3 + 4 for the 7 and leaves the capture cached. Without this start, the later
  // check that the cache is emptied would prove nothing.
  ASSERT_TRUE(t.b().mover->MatchExists(*seven));
  ASSERT_TRUE(t.b().mover->HasMatchContains(seven));
  SkillCard* card = t.MakeCard("Plus2");
  t.Select(eight);
  // Plus2 takes the table card first, so the 7 keeps its value, but its selection must be cleared
  // along with that of the 8.
  t.Select(seven);
  ASSERT_TRUE(card->TryActivate(15));

  // The waits bracket the change at 0.4 s: 0.38 s is just before it, 0.43 s just after, and 0.85 s
  // is past the end of the effect.
  t.h().RunFor(0.38f);
  EXPECT_EQ(eight->CardValue(), 8);
  EXPECT_GT(eight->CardGlow->color.a, 0.8f) << "the glow rises first";
  EXPECT_TRUE(t.b().mover->HasMatchContains(seven));
  t.h().RunFor(0.05f);
  EXPECT_EQ(eight->CardValue(), 10);
  // Faces are indexed by value minus one, so a 10 shows face 9.
  EXPECT_EQ(eight->CardFace, Deck::CardFaces()[9]);
  EXPECT_EQ(eight->Image()->sprite, Deck::CardFaces()[9]);
  EXPECT_FALSE(t.b().mover->HasMatchContains(seven)) << "the change empties the capture cache";
  EXPECT_TRUE(t.b().table->IsInSelected(eight));
  t.h().RunFor(0.42f);
  EXPECT_LT(eight->CardGlow->color.a, 0.05f);
  EXPECT_TRUE(t.b().table->SelectedList().empty());
  EXPECT_TRUE(t.b().hand->SelectedList().empty());
  EXPECT_EQ(t.b().table->Sum, 0);
}

// A 3 lowered by 1 or 2 can only become 2 or 1. The seeds are fixed, so the twelve draws repeat on
// each run, and between them they must produce both results.
TEST(SkillEffects, ARandomModifierGivesEveryOutcomeAndOnlyThose) {
  SkillBattle t;
  std::set<int> seen;
  for (int i = 0; i < 12; ++i) {
    NumberCard* three = t.Give(*t.b().table, 3);
    t.h().RunFor(0.5f);
    SkillCard* card = t.MakeCard("WildDown");
    // Seeding comes after the skill card is made, so nothing done while making it can shift the
    // draw.
    eng::Random::InitState(100 + i);
    t.Select(three);
    ASSERT_TRUE(card->TryActivate(15));
    t.h().RunFor(0.9f);
    seen.insert(three->CardValue());
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

TEST(SkillEffects, ChaosAlwaysChangesTheValueAndCanComeBack) {
  SkillBattle t;
  NumberCard* target = t.Give(*t.b().hand, 4);
  t.h().RunFor(0.5f);
  // The starting 4 is in the list so that the first use also has a value before it to differ from.
  // It also explains the final count: more than one 4 means that a 4 was drawn again.
  std::vector<int> values{4};
  for (int i = 0; i < 25; ++i) {
    SkillCard* card = t.MakeCard("Chaos");
    eng::Random::InitState(7 + i);
    t.Select(target);
    ASSERT_TRUE(card->TryActivate(15));
    t.h().RunFor(0.9f);
    values.push_back(target->CardValue());
    ASSERT_NE(values.back(), values[values.size() - 2]) << "use " << i;
    ASSERT_GE(values.back(), 1);
    ASSERT_LE(values.back(), 10);
  }
  EXPECT_GT(std::count(values.begin(), values.end(), 4), 1) << "an old value can be drawn again later";
}

// The split card keeps the value halved and rounded down, and the new card gets the rest: 9 gives
// 4 and 5, 2 gives 1 and 1, 10 gives 5 and 5.
TEST(SkillEffects, ASplitAddsTheOtherHalfBesideItsCard) {
  struct Case {
    int value, first, second;
  };
  for (Case c : {Case{9, 4, 5}, Case{2, 1, 1}, Case{10, 5, 5}}) {
    SkillBattle t;
    t.Deal({c.value, 3}, {6});
    NumberCard* target = t.b().table->CardList()[0];
    const eng::Vec3 at = target->transform().position();
    SkillCard* card = t.MakeCard("Split");
    t.Select(target);
    eng::tween::Sequence effect = card->TryActivate(15);
    ASSERT_TRUE(effect);
    t.h().RunFor(0.38f);
    EXPECT_EQ(t.b().table->Count(), 2);
    // Single steps carry the clock just past the split, so the new card is caught while it still
    // glows and is near its starting point.
    t.h().Step(3);
    ASSERT_EQ(t.b().table->Count(), 3) << "a split adds a card";
    // The new card joins at the end of the table, after the 3, which is why the final order is
    // first half, 3, second half.
    NumberCard* added = t.b().table->CardList()[2];
    EXPECT_EQ(target->CardValue(), c.first);
    EXPECT_EQ(added->CardValue(), c.second);
    EXPECT_EQ(added->Zone.get(), static_cast<NumberCardZone*>(t.b().table));
    EXPECT_EQ(added->Image()->sprite, Deck::CardFaces()[size_t(c.second - 1)]) << "face up from the start";
    EXPECT_GT(added->CardGlow->color.a, 0.6f);
    // It starts where the split card was and slides to its slot.
    EXPECT_LT((added->transform().position() - at).Length(), 200.0f);
    EXPECT_FALSE(effect.IsActive()) << "the split's own sequence ends at 0.4 s";
    // The glows fade after the effect's sequence has ended, so this waits on the clock and not on
    // the sequence.
    t.h().RunFor(0.6f);
    EXPECT_LT(added->CardGlow->color.a, 0.05f);
    EXPECT_LT(target->CardGlow->color.a, 0.05f);
    EXPECT_EQ(Values(*t.b().table), (std::vector<int>{c.first, 3, c.second}));
  }
}

TEST(SkillEffects, HealthSkillsMarkTheirCard) {
  SkillBattle t;
  t.Deal({6}, {3});
  NumberCard* six = t.b().table->CardList()[0];
  NumberCard* three = t.b().hand->CardList()[0];
  SkillCard* drain = t.MakeCard("Drain");
  t.Select(six);
  ASSERT_TRUE(drain->TryActivate(15));
  t.h().RunFor(0.9f);
  EXPECT_TRUE(six->DrainsHealthOnPickup);
  EXPECT_FALSE(six->GivesHealthOnPickup);

  SkillCard* sap = t.MakeCard("Sap");
  t.Select(three);
  ASSERT_TRUE(sap->TryActivate(15));
  t.h().RunFor(0.38f);
  EXPECT_FALSE(three->GivesHealthOnPickup) << "marked at 0.4 s";
  t.h().RunFor(0.5f);
  EXPECT_TRUE(three->GivesHealthOnPickup);
  EXPECT_TRUE(t.b().hand->SelectedList().empty());
}

// ---- moves

TEST(SkillEffects, ASwapTradesPlacesAndKeepsTheHandSize) {
  SkillBattle t;
  t.Deal({7, 2}, {3, 5});
  NumberCard* seven = t.b().table->CardList()[0];
  NumberCard* three = t.b().hand->CardList()[0];
  SkillCard* card = t.MakeCard("Swap");
  t.Select(seven);
  t.Select(three);
  ASSERT_TRUE(card->TryActivate(15));
  t.h().RunFor(0.9f);
  // Each zone closes the gap and appends the arriving card: the hand 3, 5 becomes 5, 7 and the
  // table 7, 2 becomes 2, 3.
  EXPECT_EQ(Values(*t.b().hand), (std::vector<int>{5, 7}));
  EXPECT_EQ(Values(*t.b().table), (std::vector<int>{2, 3}));
  EXPECT_EQ(seven->Zone.get(), static_cast<NumberCardZone*>(t.b().hand));
  EXPECT_EQ(three->Zone.get(), static_cast<NumberCardZone*>(t.b().table));
  EXPECT_FALSE(seven->IsSelected());
  EXPECT_FALSE(three->IsSelected());
  t.h().RunFor(0.5f);
  EXPECT_NEAR(seven->transform().localScale().x, 1, 1e-3f);
}

TEST(SkillEffects, ATransferSendsTheCardFaceDownAndKeepsBothHandSizes) {
  SkillBattle t;
  t.Deal({2}, {3, 5}, {8, 9, 6});
  NumberCard* three = t.b().hand->CardList()[0];
  // This is a copy taken before the trade, so the card that arrives can still be recognised after
  // it has left the enemy hand.
  const std::vector<NumberCard*> theirs = t.b().enemyHand->CardList();
  SkillCard* card = t.MakeCard("Transfer");
  t.Select(three);
  eng::Random::InitState(3);
  ASSERT_TRUE(card->TryActivate(15));
  t.h().RunFor(0.35f);
  EXPECT_EQ(three->Image()->sprite, three->CardBack) << "hidden before it travels";
  t.h().RunFor(1.0f);
  EXPECT_EQ(t.b().hand->Count(), 2);
  EXPECT_EQ(t.b().enemyHand->Count(), 3);
  EXPECT_TRUE(t.b().enemyHand->Contains(three));
  EXPECT_EQ(three->Image()->sprite, three->CardBack);
  EXPECT_FALSE(three->GetComponent<eng::Button>()->enabled()) << "the enemy's cards cannot be tapped";
  NumberCard* got = nullptr;
  // The hand started as 3 and 5 and the enemy holds 8, 9 and 6, so a card that is neither the 3
  // nor a 5 can only be the one received. The dealt values must stay distinct for this to work.
  for (NumberCard* c : t.b().hand->CardList())
    if (c != three && c->CardValue() != 5) got = c;
  ASSERT_TRUE(got) << "an enemy card arrives in the hand";
  EXPECT_NE(std::find(theirs.begin(), theirs.end(), got), theirs.end());
  EXPECT_EQ(got->Image()->sprite, got->CardFace) << "shown once it is the player's";
  EXPECT_TRUE(got->GetComponent<eng::Button>()->enabled());
  EXPECT_TRUE(t.b().hand->SelectedList().empty());
}

// The same skill card is polled again after its refusal, which must not use it up. With one card
// in each hand, the trade has a single possible result.
TEST(SkillEffects, ATransferRefusesATableCardThenTakesTheHandCard) {
  SkillBattle t;
  t.Deal({2}, {3}, {8});
  SkillCard* card = t.MakeCard("Transfer");
  t.Select(t.b().table->CardList()[0]);
  EXPECT_FALSE(card->TryActivate(15));
  t.h().Step();
  EXPECT_TRUE(t.b().table->SelectedList().empty());
  EXPECT_EQ(card->SkillData->RefusalsShown(), 1);
  t.Select(t.b().hand->CardList()[0]);
  EXPECT_TRUE(card->TryActivate(15));
  t.h().RunFor(1.0f);
  EXPECT_EQ(Values(*t.b().hand), std::vector<int>{8});
  EXPECT_EQ(Values(*t.b().enemyHand), std::vector<int>{3});
}

TEST(SkillEffects, ADeletionRemovesTheCardAndTheCaptureItMade) {
  SkillBattle t;
  t.Deal({4, 5, 8}, {9});
  NumberCard* nine = t.b().hand->CardList()[0];
  NumberCard* five = t.b().table->CardList()[1];
  ASSERT_TRUE(t.b().mover->MatchExists(*nine)) << "4 + 5";
  SkillCard* card = t.MakeCard("Delete");
  t.Select(five);
  t.Select(nine);
  ASSERT_TRUE(card->TryActivate(15)) << "the refused hand card does not stop it";
  EXPECT_EQ(card->SkillData->RefusalsShown(), 1);
  // The reference turns false once the card is destroyed. The plain pointer must not be used after
  // that, so the shrinking is checked first.
  eng::Ref<NumberCard> gone(five);
  t.h().RunFor(0.3f);
  EXPECT_LT(five->transform().localScale().x, 0.5f);
  t.h().RunFor(0.2f);
  EXPECT_FALSE(gone);
  EXPECT_EQ(Values(*t.b().table), (std::vector<int>{4, 8}));
  // This comes before MatchExists, which searches again; in this order it shows that the deletion
  // itself dropped the cached 4 + 5. The remaining 4 and 8 cannot make 9.
  EXPECT_FALSE(t.b().mover->HasMatchContains(nine));
  EXPECT_FALSE(t.b().mover->MatchExists(*nine)) << "the 9 may be laid now";
}

TEST(SkillEffects, TheShieldHalvesTheNextExchangeWithHitsOnly) {
  SkillBattle t;
  t.Deal({7}, {3});
  Character& player = *t.b().player;
  Character& enemy = *t.b().enemy;
  player.Attack = 5;
  enemy.Defense = 3;  // 12 a hit
  SkillCard* card = t.MakeCard("Shield");
  t.Select(t.b().table->CardList()[0]);
  ASSERT_TRUE(card->TryActivate(15));
  EXPECT_TRUE(t.b().damage->ShieldActive()) << "up as soon as the skill is used";
  t.h().RunFor(0.9f);
  EXPECT_TRUE(t.b().table->SelectedList().empty());

  // Sets what each side has collected, plays one exchange to its end and lets the aftermath
  // settle. In the calls below the player's lead is the number of hits: 3 against 1 gives two.
  auto exchange = [&](int p, int e) {
    player.Collected = p;
    enemy.Collected = e;
    eng::tween::Sequence s = t.b().damage->DealDamage();
    t.h().RunUntil([&] { return !s.IsActive(); }, 10);
    t.h().RunFor(0.5f);
  };
  exchange(2, 2);
  EXPECT_TRUE(t.b().damage->ShieldActive()) << "an exchange without hits keeps it";
  EXPECT_EQ(enemy.Health, 100);

  // The shield covers the whole exchange and not just its first hit: 12 is halved to 6 for both
  // hits, so health goes from 100 to 88, and only then is the shield spent.
  exchange(3, 1);
  EXPECT_TRUE(eng::Log::Contains("DAMAGE WAS: 12"));
  EXPECT_TRUE(eng::Log::Contains("DAMAGE IS NOW: 6"));
  EXPECT_EQ(enemy.Health, 88) << "two hits of 6";
  EXPECT_FALSE(t.b().damage->ShieldActive());

  // Two hits at the full 12 take 24, from 88 down to 64.
  exchange(2, 0);
  EXPECT_EQ(enemy.Health, 64) << "full damage again";
}

}  // namespace
}  // namespace ember::skill_test
