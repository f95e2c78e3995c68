// Zones frame by frame: what is immediate, what waits for the per-frame step.
#include "core/game_names.h"
#include "support/battle_seams.h"
#include "table_fixture.h"

namespace ember::table_test {
namespace {

// Drives the hand, table and enemy hand through zone calls and taps, then checks what has changed
// before and after the next harness step. A selection shows in Selected and Sum within the same
// call, while deselections and destructions are requests that land at the step. So an assertion
// placed before Step() checks that something is still pending, and moving it across the step
// changes its meaning. The fixture gives each test a new Table and the player's turn, without
// which taps select nothing. The ZoneSteps tests at the end set up their own objects.
struct Zones : ::testing::Test {
  Table t;
  void SetUp() override { TurnStateSeam::SetCurrentTurn(TurnState::PLAYER); }
};

TEST_F(Zones, ASecondHandTapSelectsAtOnceAndDropsTheFirstAtTheStep) {
  auto cards = t.Give(*t.hand, {3, 5});
  t.h.RunFor(0.5f);
  t.hand->SelectCard(cards[0]);
  t.hand->SelectCard(cards[1]);
  // The first card's removal is still pending, so for the rest of this frame both cards count: 3 +
  // 5 = 8. The step then drops the 3 and leaves 5.
  EXPECT_EQ(t.hand->Selected.size(), 2u);
  EXPECT_EQ(t.hand->Sum, 8);
  t.h.Step();
  ASSERT_EQ(t.hand->Selected.size(), 1u);
  EXPECT_EQ(t.hand->Selected[0].get(), cards[1]);
  EXPECT_EQ(t.hand->Sum, 5);
  EXPECT_FALSE(cards[0]->IsSelected());
  // The scale is checked only after some time has run; a selected card must have reached 1.2 and a
  // dropped one must be back at 1 by then.
  t.h.RunFor(0.2f);
  EXPECT_NEAR(cards[0]->transform().localScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(cards[1]->transform().localScale().x, 1.2f, 1e-4f);
}

TEST_F(Zones, TapsSelectAndDeselectOnlyOnThePlayersTurn) {
  auto cards = t.Give(*t.table, {2, 6});
  t.h.RunFor(0.5f);
  for (TurnState s : {TurnState::ENEMY, TurnState::NONE}) {
    TurnStateSeam::SetCurrentTurn(s);
    t.h.Tap(cards[0]->gameObject());
    EXPECT_TRUE(t.table->Selected.empty());
  }
  TurnStateSeam::SetCurrentTurn(TurnState::PLAYER);
  t.h.Tap(cards[0]->gameObject());
  t.h.Tap(cards[1]->gameObject());
  EXPECT_EQ(t.table->Sum, 8);
  t.h.Tap(cards[0]->gameObject());  // a second tap deselects
  t.h.Step();
  EXPECT_EQ(t.table->Sum, 6);
  // The 6 is still selected here, so this covers the other direction: a tap on the enemy's turn
  // must not deselect. The step is needed because a deselection would not show before it.
  TurnStateSeam::SetCurrentTurn(TurnState::ENEMY);
  t.h.Tap(cards[1]->gameObject());
  t.h.Step();
  EXPECT_EQ(t.table->Sum, 6);
}

TEST_F(Zones, SelectionSoundsOnlyWhenTheListChanges) {
  NumberCard* card = t.Give(*t.table, 4);
  // Its value equals the table card's, so only its membership in another zone can be the reason
  // for the refusal.
  NumberCard* stranger = t.Give(*t.hand, 4);
  // Counts taken up front let the checks below compare differences, whatever has sounded before.
  const int selects = SoundCount(sounds::kCardSelect), deselects = SoundCount(sounds::kCardDeselect);
  t.table->SelectCard(stranger);  // not in this zone: nothing
  EXPECT_TRUE(t.table->Selected.empty());
  EXPECT_EQ(SoundCount(sounds::kCardSelect), selects);
  t.table->DeselectCard(card);  // not selected: shrinks, no sound
  t.h.Step();
  EXPECT_EQ(SoundCount(sounds::kCardDeselect), deselects);
  t.table->SelectCard(card);
  EXPECT_EQ(SoundCount(sounds::kCardSelect), selects + 1);
  t.table->DeselectCard(card);
  t.h.Step();
  EXPECT_EQ(SoundCount(sounds::kCardDeselect), deselects + 1);
}

TEST_F(Zones, ReselectingBeforeAQueuedDeselectionLandsKeepsOneSelection) {
  auto cards = t.Give(*t.table, {4, 5});
  t.table->SelectCard(cards[0]);
  // The card stays in Selected until the step, so the next call meets a card that is both listed
  // and due to leave. It must neither list it twice, which would make Sum 8, nor leave the old
  // request standing, which would empty the list at the step.
  t.table->DeselectAll();
  t.table->SelectCard(cards[0]);
  EXPECT_EQ(t.table->Selected.size(), 1u);
  EXPECT_EQ(t.table->Sum, 4);
  t.h.Step();
  EXPECT_EQ(t.table->Selected.size(), 1u);
  EXPECT_TRUE(cards[0]->IsSelected());
  EXPECT_EQ(t.table->Sum, 4);
}

TEST_F(Zones, DestroyingACardOutsideTheZoneStillDestroysItAtTheStep) {
  NumberCard* card = t.Give(*t.hand, 8);
  // The reference turns false once its object is destroyed, so the test can watch the card's end
  // without touching a dead pointer.
  eng::Ref<NumberCard> ref(card);
  t.table->DestroyCard(card);
  EXPECT_TRUE(ref);
  t.h.Step();
  EXPECT_FALSE(ref);
  // The hand forgets the destroyed card at its next step instead of keeping
  // a dead entry.
  t.h.Step();
  EXPECT_TRUE(t.hand->Cards.empty());
}

TEST_F(Zones, DestroyingASelectedCardRecomputesTheSum) {
  auto cards = t.Give(*t.table, {3, 7});
  t.table->SelectCard(cards[0]);
  t.table->SelectCard(cards[1]);
  t.table->DestroyCard(cards[1]);
  // The destroyed card still counts until the step, 3 + 7 = 10; afterwards only the 3 is left.
  EXPECT_EQ(t.table->Sum, 10);
  t.h.Step();
  EXPECT_EQ(t.table->Sum, 3);
  EXPECT_EQ(Values(*t.table), std::vector<int>{3});
}

TEST_F(Zones, MulliganAllowsUpToThreeSelections) {
  auto cards = t.Give(*t.hand, {1, 2, 3, 4});
  auto* button = eng::GameObject::CreateUI("Proceed", &t.canvas->transform());
  t.hand->SetMulliganProceedButton(button);
  t.hand->SetStateMull();
  EXPECT_TRUE(button->activeSelf());
  // The cards are offered in order, so 1, 2 and 3 fill the selection and 4 is refused. Unlike in
  // the normal state, a further card does not push out an earlier one.
  for (NumberCard* c : cards) t.hand->SelectCard(c);
  EXPECT_EQ(t.hand->Selected.size(), 3u);
  EXPECT_FALSE(cards[3]->IsSelected());
  t.hand->DeselectCard(cards[0]);
  t.hand->SelectCard(cards[3]);  // the deselection has not landed yet
  EXPECT_EQ(t.hand->Selected.size(), 3u);
  // Only the landed deselection frees a place, so the same call that was refused above now
  // succeeds.
  t.h.Step();
  t.hand->SelectCard(cards[3]);
  EXPECT_EQ(t.hand->Sum, 2 + 3 + 4);
  // The button hides at once, but the selection made during the mulligan is cleared only by the
  // step.
  t.hand->SetStateNormal();
  EXPECT_FALSE(button->activeSelf());
  t.h.Step();
  EXPECT_TRUE(t.hand->Selected.empty());
  EXPECT_EQ(t.hand->CurState, PlayerZone::STATE::Normal);
}

TEST_F(Zones, ConfirmMatchNeedsAHandSelectionWithANonZeroEqualSum) {
  NumberCard* h5 = t.Give(*t.hand, 5);
  auto table = t.Give(*t.table, {2, 3});
  EXPECT_FALSE(t.hand->ConfirmMatch(*t.table));  // nothing selected anywhere
  t.table->SelectCard(table[0]);
  t.table->SelectCard(table[1]);
  EXPECT_FALSE(t.hand->ConfirmMatch(*t.table));  // no hand card
  t.hand->SelectCard(h5);
  EXPECT_TRUE(t.hand->ConfirmMatch(*t.table));
  // The sums are overwritten while the cards stay selected, so the zero sum is the only thing left
  // that can refuse the match.
  t.hand->Sum = 0;
  t.table->Sum = 0;
  EXPECT_FALSE(t.hand->ConfirmMatch(*t.table));  // 0 never matches
}

TEST_F(Zones, AllSelectedOfAnEmptyTableIsTrue) {
  // An empty zone counts as fully selected, so a true result does not mean that there are cards.
  EXPECT_TRUE(t.table->AllSelected());
  NumberCard* c = t.Give(*t.table, 1);
  EXPECT_FALSE(t.table->AllSelected());
  t.table->SelectCard(c);
  EXPECT_TRUE(t.table->AllSelected());
}

TEST_F(Zones, SwitchingTwiceInOneFrameLandsInTheLastZone) {
  NumberCard* c = t.Give(*t.hand, 6);
  t.hand->SwitchZone(c, t.table);
  // Both requests are made before any step. The card must end up in one list only, and its own
  // Zone must agree with that list.
  t.table->SwitchZone(c, t.enemyHand);
  t.h.Step();
  EXPECT_TRUE(t.hand->Cards.empty());
  EXPECT_TRUE(t.table->Cards.empty());
  EXPECT_EQ(Values(*t.enemyHand), std::vector<int>{6});
  EXPECT_EQ(c->Zone.get(), t.enemyHand);
  // Switching into its own zone keeps the card there.
  t.enemyHand->SwitchZone(c, t.enemyHand);
  t.h.Step();
  EXPECT_EQ(Values(*t.enemyHand), std::vector<int>{6});
}

// A zone whose change queues a further request while the step walks its lists.
class ChainZone : public NumberCardZone {
 public:
  eng::Ref<NumberCard> alsoDestroy;
  void DeselectCardInternal(NumberCard* card) override {
    // The base class finishes the deselection first, so the extra request arrives while the step
    // is still under way.
    NumberCardZone::DeselectCardInternal(card);
    if (NumberCard* c = alsoDestroy.get()) {
      // Cleared before the call so that the request is made once, even if the override runs again.
      alsoDestroy.reset();
      DestroyCard(c);
    }
  }
};

TEST(ZoneSteps, RequestsMadeDuringAStepAreNotLost) {
  eng::test::Harness h;
  ChainZone* zone = nullptr;
  h.Build([&] {
    auto* root = eng::GameObject::CreateUI("Canvas");
    root->AddComponent<eng::Canvas>();
    zone = eng::GameObject::CreateUI("Zone", &root->transform())->AddComponent<ChainZone>();
  });
  h.Step();
  auto make = [&](int v) {
    auto* card = eng::Engine::Get().Instantiate(NumberCardTemplate(), nullptr)->GetComponent<NumberCard>();
    card->SetCardValue(v);
    zone->AddCard(card);
    return card;
  };
  NumberCard* a = make(1);
  NumberCard* b = make(2);
  zone->alsoDestroy = b;
  zone->SelectCard(a);
  zone->DeselectCard(a);
  h.Step();  // deselects a, which asks for b's destruction
  // The destruction was asked for in the middle of the first step, so b is still counted here and
  // goes in the second.
  EXPECT_EQ(zone->Count(), 2);
  h.Step();
  EXPECT_EQ(Values(*zone), std::vector<int>{1});
}

TEST(ZoneSteps, PrintCardsAndTheSpaceKey) {
  Table t;
  auto cards = t.Give(*t.table, {7, 2});
  t.table->SelectCard(cards[0]);
  eng::Log::Clear();
  t.table->PrintCards();
  EXPECT_EQ(eng::Log::Lines().back().text,
            "Cards: | Value: 7, isSelected: True | Value: 2, isSelected: False | \nSelected: | Value: 7, isSelected: True | ");
  eng::Log::Clear();
  // The table holds cards and prints a different line, so the two matches come from the two empty
  // hands. The later step checks that one press does not print again.
  t.h.PressKey(eng::Key::Space);
  // Every zone prints once per press.
  EXPECT_EQ(t.h.LogCount("Cards: | \nSelected: | "), 2);
  t.h.Step();
  EXPECT_EQ(t.h.LogCount("Cards: | \nSelected: | "), 2);
}

}  // namespace
}  // namespace ember::table_test
