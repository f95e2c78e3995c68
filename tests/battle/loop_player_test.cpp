// The player's turn control: captures, lays and their mana, the skill step
// behind its seam, and the mulligan, frame by frame.
#include "loop_fixture.h"

#include "battle/match/move_to_table.h"

namespace ember::loop_test {
namespace {

// Player 7 5 6, enemy 9 8 4; the table is the last four.
std::vector<int> Deal(std::vector<int> table) {
  std::vector<int> d = {7, 9, 5, 8, 6, 4};
  d.insert(d.end(), table.begin(), table.end());
  return d;
}

struct PlayerTurn : Battle {
  explicit PlayerTurn(std::vector<int> deck, Setup s = {}) : Battle([&] {
    s.deck = std::move(deck);
    return s;
  }()) {
    EXPECT_TRUE(WaitForTurn(TurnState::PLAYER));
  }
};

TEST(PlayerMoves, ALayRequestOutsideThePlayersTurnIsDroppedByTheLoop) {
  Battle t(Battle::Setup().Deck(Deal({8, 9, 10, 10})));
  t.h.Step(3);
  ASSERT_EQ(TurnStatics::CurrentTurn(), TurnState::NONE) << "the opening deal";
  t.h.Tap(*t.b.placeButton);
  t.h.Step();
  EXPECT_FALSE(t.b.mover->PlaceRequested());
  ASSERT_TRUE(t.WaitForTurn(TurnState::PLAYER));
  NumberCard* seven = t.HandCard(7);
  t.Tap(seven);
  t.h.Step(5);
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::PLAYER) << "the old tap asks for nothing now";
  EXPECT_TRUE(t.b.hand->Contains(seven));
  t.h.Tap(*t.b.placeButton);
  t.h.Step(2);
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::NONE) << "a tap in the turn lays the card";
}

TEST(PlayerMoves, ALayIsRefusedWhileACaptureExistsAndTheCaptureEndsTheTurn) {
  PlayerTurn t(Deal({3, 4, 9, 10}));
  NumberCard* seven = t.HandCard(7);
  t.Tap(seven);
  t.h.Step();
  t.h.Tap(*t.b.placeButton);
  t.h.Step(20);
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::PLAYER);
  EXPECT_TRUE(t.b.hand->Contains(seven)) << "the 7 shakes and stays";
  EXPECT_TRUE(t.b.mover->HasMatchContains(seven));
  EXPECT_EQ(t.b.player->Mana, 15);

  t.Tap(t.TableCard(3));
  t.h.Step();
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::PLAYER);
  t.Tap(t.TableCard(4));
  t.h.Step();
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::NONE) << "no further tap is needed";
  ASSERT_TRUE(t.WaitForTurn(TurnState::ENEMY));
  EXPECT_FALSE(t.b.mover->HasMatchContains(seven)) << "the captured cards took the answer with them";
  EXPECT_EQ(t.b.player->Collected, 2);
  EXPECT_EQ(Values(*t.b.table), (std::vector<int>{9, 10}));
  EXPECT_EQ(Values(*t.b.hand), (std::vector<int>{5, 6}));
}

TEST(PlayerMoves, ALayGainsOneManaAtTheStartOfTheMove) {
  PlayerTurn t(Deal({8, 9, 10, 10}));
  t.b.player->Mana = 4;
  NumberCard* seven = t.HandCard(7);
  t.h.Tap(seven->gameObject());
  EXPECT_TRUE(seven->IsSelected());
  t.h.Tap(*t.b.placeButton);
  // The click lands on the second frame of the tap; the move starts there.
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::NONE);
  EXPECT_EQ(t.b.player->Mana, 5);
  EXPECT_TRUE(t.b.table->Contains(seven));
  EXPECT_EQ(seven->Image()->sprite, seven->CardFace);
  // The table's 0.4 s slide and the pause between turns (the move has
  // already had the click frame).
  const float enemyAt = t.StepUntil([] { return TurnStatics::CurrentTurn() == TurnState::ENEMY; }, 2) + t.Frame();
  EXPECT_AT(enemyAt, 0.55f, t.Frame());
  EXPECT_EQ(Values(*t.b.hand), (std::vector<int>{5, 6}));
  EXPECT_EQ(t.b.player->Mana, 5);
}

TEST(PlayerMoves, ACaptureTakesExactlyOneHandCard) {
  // Hand 7 5 6 against a table 4 1 10 10.
  PlayerTurn t(Deal({4, 1, 10, 10}));
  // The frame after a tap on a second hand card both are listed (the first
  // one's deselection is queued); 5 + 6 is no capture of the 11 on the table
  // however the per-frame steps fall in that frame.
  t.Tap(t.HandCard(5));
  t.Tap(t.TableCard(10));
  t.Tap(t.TableCard(1));
  t.Tap(t.HandCard(6));
  EXPECT_EQ(t.b.hand->Sum, 11);
  EXPECT_EQ(t.b.table->Sum, 11);
  EXPECT_FALSE(t.b.player->TurnUpdate()) << "two hand cards are no capture";
  t.h.Step(3);
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::PLAYER);
  EXPECT_EQ(t.b.hand->SelectedList().size(), 1u);

  // In the mulligan state several hand cards may be selected: still no capture.
  t.b.hand->SetStateMull();
  t.b.table->DeselectAll();
  t.h.Step();
  t.Tap(t.HandCard(5));
  t.Tap(t.HandCard(6));
  t.Tap(t.TableCard(10));
  t.Tap(t.TableCard(1));
  t.h.Step(3);
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::PLAYER);
  EXPECT_EQ(t.b.hand->Count(), 3);
  // One hand card that matches captures, mulligan state or not.
  t.b.hand->DeselectAll();
  t.b.table->DeselectAll();
  t.h.Step();
  t.Tap(t.HandCard(5));
  t.Tap(t.TableCard(4));
  t.h.Step();
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::PLAYER);
  t.Tap(t.TableCard(1));
  t.h.Step();
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::NONE);
}

// A skill hand as the skills will provide it: one card, ready on demand.
class FakeSkills : public eng::Component, public ISkillUse {
 public:
  bool selected = false, ready = false;
  int manaSeen = -1, discards = 0;
  eng::tween::Sequence last;
  bool FirstSelected(SelectedSkill& out) const override {
    if (!selected) return false;
    out = {3, "Plus One"};
    return true;
  }
  eng::tween::Sequence TryActivate(int mana) override {
    manaSeen = mana;
    if (!ready) return {};
    last = eng::tween::NewSequence();
    last.AppendInterval(0.8f);
    return last;
  }
  void DiscardUsed() override {
    ++discards;
    selected = false;
  }
};

TEST(PlayerMoves, ASkillCostsItsManaAtItsStartAndKeepsTheTurn) {
  FakeSkills* skills = nullptr;
  PlayerTurn t(Deal({3, 4, 9, 10}), Battle::Setup().After([&](BattleWiring& b) {
                 skills = b.hand->gameObject().AddComponent<FakeSkills>();
               }));
  ASSERT_EQ(t.b.player->SkillUse(), skills) << "found on the player's object";
  t.b.player->Mana = 10;

  // Selected, targets not chosen yet: nothing, and a confirmed mulligan waits.
  skills->selected = true;
  t.b.hand->SetStateMull();
  t.h.Step();
  t.Tap(t.HandCard(5));
  t.b.mulligan->Proceed();
  t.h.Step(5);
  EXPECT_EQ(skills->manaSeen, 10);
  EXPECT_FALSE(t.b.player->IsUsingMulligan()) << "a selected skill card keeps the mulligan from starting";
  EXPECT_EQ(t.b.hand->Count(), 3);
  t.b.hand->SetStateNormal();
  t.h.Step();

  skills->ready = true;
  t.h.Step();
  EXPECT_TRUE(t.h.LogHas("Using Skill Card"));
  EXPECT_EQ(t.b.player->Mana, 7) << "the cost is paid at the start of the effect";
  EXPECT_EQ(skills->discards, 1);
  ASSERT_EQ(t.skillCardEvent.calls.size(), 1u);
  EXPECT_EQ(IntParam(t.skillCardEvent.calls[0], "Round number"), 1);
  const Boxed* name = t.skillCardEvent.calls[0].Find("Skill name");
  ASSERT_TRUE(name && std::holds_alternative<std::string>(*name));
  EXPECT_EQ(std::get<std::string>(*name), "Plus One");
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::PLAYER);
  EXPECT_TRUE(t.b.player->IsUsingSkill());

  // While the effect plays the turn step waits, although taps still select.
  t.Tap(t.HandCard(7));
  t.Tap(t.TableCard(3));
  t.Tap(t.TableCard(4));
  t.h.RunFor(0.5f);
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::PLAYER);
  t.h.RunFor(0.4f);
  EXPECT_FALSE(t.b.player->IsUsingSkill());
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::NONE) << "the waiting capture goes ahead";
}

TEST(PlayerMoves, ASkillEffectKilledBeforeItsEndDoesNotLockTheTurn) {
  FakeSkills* skills = nullptr;
  PlayerTurn t(Deal({8, 9, 10, 10}), Battle::Setup().After([&](BattleWiring& b) {
                 skills = b.hand->gameObject().AddComponent<FakeSkills>();
               }));
  skills->selected = skills->ready = true;
  t.h.Step();
  ASSERT_TRUE(t.b.player->IsUsingSkill());
  skills->last.Kill();  // its last callback never runs
  t.h.Step();
  t.Tap(t.HandCard(7));
  t.b.mover->PlayerClick();
  t.h.Step();
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::NONE);
}

struct Mull : PlayerTurn {
  // Player 1 2 3; the mulligan deals 5 and 6 next.
  Mull() : PlayerTurn({1, 9, 2, 8, 3, 7, 10, 10, 10, 10, 5, 6}, Setup().MulliganEffect(0.5f)) {}
};

TEST(Mulligan, TwoCardsShrinkTogetherAndTwoNewOnesAreDealt) {
  Mull t;
  t.b.hand->SetStateMull();
  EXPECT_TRUE(t.b.mulliganButton->activeSelf());
  t.h.Step();
  NumberCard* one = t.HandCard(1);
  NumberCard* three = t.HandCard(3);
  t.Tap(one);
  t.Tap(three);
  t.h.Step(10);
  const int draws = t.drawCards;
  t.h.Tap(*t.b.mulliganButton);
  // Built in the click frame; it has advanced one frame.
  EXPECT_TRUE(t.b.player->IsUsingMulligan());
  EXPECT_EQ(t.b.mulligan->SelectedCards(), 2);
  t.h.RunFor(0.1f);
  EXPECT_LT(one->transform().localScale().x, 1.0f);
  EXPECT_NEAR(one->transform().localScale().x, three->transform().localScale().x, 1e-4f) << "together";
  EXPECT_GT(one->CardGlow->color.a, 0.2f);

  std::vector<std::pair<float, int>> counts;
  int last = t.b.hand->Count();
  for (int k = 1; k <= 130; ++k) {
    t.h.Step();
    if (t.b.hand->Count() != last) counts.push_back({float(k) * t.Frame() + 0.1f + t.Frame(), last = t.b.hand->Count()});
    EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::PLAYER) << "the player keeps the turn";
  }
  // Destroyed at 0.25 s (landing at the hand's next step), new cards at 0.9
  // and 1.0 s, the hand back to normal at 1.9 s.
  ASSERT_EQ(counts.size(), 3u);
  EXPECT_EQ(counts[0].second, 1);
  EXPECT_NEAR(counts[0].first, 0.25f, 2.5f * t.Frame());
  EXPECT_EQ(counts[1].second, 2);
  EXPECT_NEAR(counts[1].first, 0.9f, 1.5f * t.Frame());
  EXPECT_EQ(counts[2].second, 3);
  EXPECT_NEAR(counts[2].first, 1.0f, 1.5f * t.Frame());
  EXPECT_EQ(Values(*t.b.hand), (std::vector<int>{2, 5, 6}));
  t.h.RunFor(0.2f);
  EXPECT_EQ(t.b.hand->CurState, PlayerZone::STATE::Normal);
  EXPECT_FALSE(t.b.mulliganButton->activeSelf());
  EXPECT_TRUE(t.b.hand->SelectedList().empty());
  EXPECT_FALSE(t.b.player->IsUsingMulligan());
  EXPECT_EQ(t.drawCards, draws + 1);
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::PLAYER);
  // The turn goes on as usual.
  t.Tap(t.HandCard(2));
  t.b.mover->PlayerClick();
  t.h.Step();
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::NONE);
}

TEST(Mulligan, TapsDuringTheDiscardChangeNothingOfWhatIsReplaced) {
  Mull t;
  t.b.hand->SetStateMull();
  t.h.Step();
  NumberCard* one = t.HandCard(1);
  NumberCard* three = t.HandCard(3);
  t.Tap(one);
  t.Tap(three);
  t.h.Step();
  t.b.mulligan->Proceed();
  t.h.Step(3);
  ASSERT_TRUE(t.b.player->IsUsingMulligan());
  t.Tap(one);  // deselects it while it shrinks
  t.Tap(t.HandCard(2));
  t.h.RunFor(2.2f);
  EXPECT_EQ(Values(*t.b.hand), (std::vector<int>{2, 5, 6})) << "the shrinking cards go, as many come";
  EXPECT_EQ(t.b.hand->CurState, PlayerZone::STATE::Normal);
}

TEST(Mulligan, NothingHappensOutsideTheStateOrWithoutASelection) {
  Mull t;
  t.Tap(t.HandCard(1));
  t.h.Step();
  t.b.mulligan->Proceed();
  EXPECT_FALSE(t.b.mulligan->DeleteCardSequence()) << "not in the mulligan state";
  t.h.Step(30);
  EXPECT_FALSE(t.b.player->IsUsingMulligan());
  EXPECT_EQ(t.b.hand->Count(), 3);

  t.b.hand->SetStateMull();
  t.h.Step();
  t.b.mulligan->Proceed();
  EXPECT_FALSE(t.b.mulligan->ConfirmingMulligan()) << "nothing selected";
  t.h.Step(30);
  EXPECT_EQ(t.b.hand->Count(), 3);
  EXPECT_FALSE(t.b.mulligan->Proceeding()) << "the confirmation lasts one frame";
}

TEST(Mulligan, AZeroLengthDiscardIsInstantaneous) {
  PlayerTurn t({1, 9, 2, 8, 3, 7, 10, 10, 10, 10, 5, 6}, Battle::Setup().MulliganEffect(0));
  t.b.hand->SetStateMull();
  t.h.Step();
  t.Tap(t.HandCard(2));
  t.b.mulligan->Proceed();
  t.h.Step(2);
  EXPECT_EQ(t.b.hand->Count(), 2);
  t.h.RunFor(1.5f);
  EXPECT_EQ(Values(*t.b.hand), (std::vector<int>{1, 3, 5}));
}

}  // namespace
}  // namespace ember::loop_test
