// Number cards and the deck.
#include <map>
#include <set>

#include "engine/random.h"
#include "support/battle_seams.h"
#include "table_fixture.h"

namespace ember::table_test {
namespace {

// Exercises the deck and the number cards on the fixture's table, mostly by stepping the headless
// engine and reading values, pictures and tweens back. DeckRig puts a deck on the table's canvas.
// A drawn card stays outside the zones until a hand takes it, and the deck tests compare drawn
// values with the deck's own list. The card tests deal straight into zones instead. The last test
// uses two harnesses in turn to show that static turn state does not outlive a run.
struct DeckRig {
  Table t;
  Deck* deck = nullptr;
  // The table is the first member, so its canvas and back sprite already exist when this body uses
  // them.
  DeckRig() {
    auto* go = eng::GameObject::CreateUI("Deck", &t.canvas->transform());
    go->transform().SetAnchoredPosition({-300, 0});
    deck = go->AddComponent<Deck>();
    deck->CardBack = t.back;
  }
  // Tallies how often a value occurs. The result ignores order, which lets a reshuffled deck be
  // compared with the cards drawn earlier.
  static std::map<int, int> Counts(const std::vector<int>& v) {
    std::map<int, int> m;
    for (int x : v) ++m[x];
    return m;
  }
};

TEST(DeckDraws, FortyValuesFourOfEachThenAReshuffleInPlace) {
  DeckRig r;
  ASSERT_TRUE(r.deck->Values().has_value());
  std::vector<int> drawn;
  for (int i = 0; i < 40; ++i) {
    eng::GameObject* go = r.deck->Draw();
    ASSERT_NE(go, nullptr);
    drawn.push_back(go->GetComponent<NumberCard>()->CardValue());
  }
  // Forty draws empty the deck but must not reshuffle it yet: the list read here still has the
  // order the cards came out in.
  EXPECT_EQ(drawn, *r.deck->Values());
  for (auto [value, n] : DeckRig::Counts(drawn)) EXPECT_EQ(n, 4) << value;
  EXPECT_EQ(DeckRig::Counts(drawn).size(), 10u);

  // This draw finds the deck used up. It shuffles the same forty values again and takes index 0,
  // which leaves the top at 1.
  NumberCard* forty_first = r.deck->Draw()->GetComponent<NumberCard>();
  EXPECT_EQ(r.deck->CurTopCard(), 1);
  EXPECT_EQ(forty_first->CardValue(), (*r.deck->Values())[0]);
  EXPECT_EQ(DeckRig::Counts(*r.deck->Values()), DeckRig::Counts(drawn));
}

TEST(DeckDraws, EveryPositionTheLastIncludedTakesPartInTheShuffle) {
  DeckRig r;
  std::set<int> last;
  for (int i = 0; i < 60; ++i) {
    r.deck->Shuffle();
    last.insert(r.deck->Values()->back());
  }
  // A shuffle that skipped the last position would leave one value there for all 60 rounds. With
  // an even shuffle, sixty equal results have a chance of about 1 in 10^59.
  EXPECT_GT(last.size(), 1u);
  for (auto [value, n] : DeckRig::Counts(*r.deck->Values())) EXPECT_EQ(n, 4) << value;
}

TEST(DeckDraws, ADrawnCardIsFaceDownAtTheDeckWithItsFaceReady) {
  DeckRig r;
  r.t.h.Step();
  eng::GameObject* go = r.deck->Draw();
  auto* card = go->GetComponent<NumberCard>();
  EXPECT_EQ(go->transform().parent(), nullptr);
  EXPECT_NEAR(go->transform().position().x, r.deck->transform().position().x, 1e-3f);
  EXPECT_EQ(card->Image()->sprite, r.t.back);
  // Faces are stored from value 1, so a card of value 7 shows faces[6].
  EXPECT_EQ(card->CardFace, r.t.faces[size_t(card->CardValue() - 1)]);
  ASSERT_NE(card->CardGlow.get(), nullptr);
  EXPECT_EQ(card->transform().GetChild(0)->gameObject().GetComponent<eng::UIImage>(), card->CardGlow.get());
  // The hand turns it face up.
  r.t.hand->AddCard(card);
  r.t.h.RunFor(0.7f);
  EXPECT_EQ(card->Image()->sprite, card->CardFace);
}

TEST(DeckDraws, WithoutFacePicturesCardsStillDraw) {
  // A bare harness is used because Table registers the face pictures that must be absent here.
  eng::test::Harness h;
  eng::Resources::Get().Clear();
  Deck* deck = nullptr;
  h.Build([&] { deck = eng::GameObject::CreateUI("Deck")->AddComponent<Deck>(); });
  EXPECT_FALSE(Deck::CardFacesLoaded());
  auto* card = deck->Draw()->GetComponent<NumberCard>();
  EXPECT_GE(card->CardValue(), 1);
  EXPECT_EQ(card->CardFace, nullptr);
}

TEST(Cards, FlipTurnsEdgeOnChangesPictureAndTurnsBack) {
  Table t;
  NumberCard* card = t.Give(*t.enemyHand, 3);  // stays face down
  t.h.RunFor(0.5f);
  card->FlipFaceUp();
  t.h.Step(17);  // 0.283 s: still edge-on with the back
  EXPECT_EQ(card->Image()->sprite, t.back);
  t.h.Step();  // 0.3 s
  EXPECT_EQ(card->Image()->sprite, t.faces[2]);
  t.h.RunFor(0.31f);
  // The second half of the turn has brought the card back to no rotation, and no tween is left
  // running on it.
  EXPECT_NEAR(card->transform().localRotation().y, 0, 1e-4f);
  EXPECT_FALSE(eng::tween::IsTweening(card));
  // Already face up: no animation at all.
  card->FlipFaceUp();
  t.h.Step();
  EXPECT_FALSE(eng::tween::IsTweening(card));
  EXPECT_EQ(card->transform().localRotation(), eng::Quat());
}

TEST(Cards, TextsAndComparisons) {
  Table t;
  auto cards = t.Give(*t.table, {7, 3, 7});
  t.table->SelectCard(cards[0]);
  EXPECT_EQ(cards[0]->ToString(), "Value: 7, isSelected: True");
  EXPECT_EQ(cards[1]->ToString(), "Value: 3, isSelected: False");
  // The qualified call bypasses the override, so the base text appears without the value.
  EXPECT_EQ(static_cast<Card*>(cards[1])->Card::ToString(), "isSelected: False");
  EXPECT_TRUE(*cards[1] < *cards[0]);
  EXPECT_TRUE(*cards[0] > *cards[1]);
  // Cards 0 and 2 are both sevens but only the first is selected: order depends on the value
  // alone.
  EXPECT_TRUE(*cards[0] <= *cards[2]);
  EXPECT_TRUE(*cards[0] >= *cards[2]);
  EXPECT_FALSE(*cards[0] < *cards[2]);
}

TEST(Cards, AValueChangeOfASelectedCardUpdatesItsZonesSum) {
  Table t;
  auto cards = t.Give(*t.table, {4, 5});
  t.table->SelectCard(cards[0]);
  t.table->SelectCard(cards[1]);
  cards[0]->SetCardValue(6);
  // The sum was 4 + 5 = 9. Changing the selected 4 to 6 must give 11 without selecting again.
  EXPECT_EQ(t.table->Sum, 11);
}

TEST(Cards, MarkedCardsPulseForever) {
  for (bool heal : {true, false}) {
    Table t;
    NumberCard* card = t.Give(*t.table, 2);
    t.h.RunFor(0.5f);
    heal ? card->HealthOnPickup() : card->HealthDrainOnPickup();
    EXPECT_EQ(card->GivesHealthOnPickup, heal);
    EXPECT_EQ(card->DrainsHealthOnPickup, !heal);
    const eng::Color target = heal ? NumberCard::kHealPulseColor : NumberCard::kDrainPulseColor;
    // One second takes the picture to the pulse colour and the next brings it back to white. The
    // tolerance absorbs a small frame offset.
    t.h.RunFor(1.0f);
    EXPECT_NEAR(card->Image()->color.g, target.g, 0.02f);
    t.h.RunFor(1.0f);
    EXPECT_NEAR(card->Image()->color.g, 1.0f, 0.02f);
    t.h.RunFor(9.0f);
    EXPECT_TRUE(eng::tween::IsTweening(card->Image()));
  }
}

TEST(TurnState, ANewRunStartsWithABattleThatHasNotBegun) {
  {
    // The inner scope ends this harness before the next one starts, so the values set here would
    // show up below if they survived.
    eng::test::Harness h;
    TurnStateSeam::Set(TurnState::ENEMY, TurnState::ENEMY, 7);
    ASSERT_EQ(TurnStatics::TurnNumber(), 7);
  }
  eng::test::Harness h;  // the app started again: a new run
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::NONE);
  EXPECT_EQ(TurnStatics::StartTurn(), TurnState::PLAYER);
  EXPECT_EQ(TurnStatics::TurnNumber(), 0);
  EXPECT_STREQ(TurnStateName(TurnState::PLAYER), "PLAYER");
  EXPECT_STREQ(TurnStateName(TurnState::ENEMY), "ENEMY");
  EXPECT_STREQ(TurnStateName(TurnState::NONE), "NONE");
}

}  // namespace
}  // namespace ember::table_test
