// Every refusal of a tap in battle is seen and heard: the card's glow
// flashes red, a sound plays and the note strip says why.
#include <string>
#include <vector>

#include "battle/cards/refusal.h"
#include "battle/match/move_to_table.h"
#include "core/game_names.h"
#include "loop_fixture.h"

namespace ember::loop_test {
namespace {

// Player 7 5 6, enemy 9 8 4, then the table.
struct Refusals : Battle {
  RecordingNote* note = nullptr;
  explicit Refusals(std::vector<int> table) : Battle([&] {
    Setup s;
    s.deck = {7, 9, 5, 8, 6, 4};
    s.deck.insert(s.deck.end(), table.begin(), table.end());
    s.beforeBattle = [] { eng::GameObject::Create("Note")->AddComponent<RecordingNote>(); };
    return s;
  }()) {
    note = eng::FindObjectOfType<RecordingNote>();
  }

  std::string LastNote() const { return note->Last(); }
  // The glow turns red within the first pulse and is clear again after both.
  void ExpectRedFlash(NumberCard* card) {
    ASSERT_NE(card, nullptr);
    eng::UIImage* glow = card->CardGlow.get();
    ASSERT_NE(glow, nullptr);
    h.RunFor(kRefusalPulse * 0.4f);
    EXPECT_GT(glow->color.a, 0.6f);
    EXPECT_LT(glow->color.g, 0.4f) << "red";
    h.RunFor(kRefusalPulse * 2);
    EXPECT_LT(glow->color.a, 0.01f);
    EXPECT_EQ(glow->color.g, 1.0f) << "the glow is white again for captures and skills";
  }
};

TEST(Refusal, EachRefusedTapFlashesSoundsAndSaysWhy) {
  struct Case {
    std::string name;
    std::vector<int> table;
    // Makes the refused tap; returns the card that must flash, or null.
    std::function<NumberCard*(Refusals&)> refuse;
    std::string note;
  };
  const std::vector<Case> cases = {
      {"a lay while a capture exists", {3, 4, 9, 10},
       [](Refusals& t) {
         t.Tap(t.HandCard(7));
         t.h.Step();
         t.h.Tap(*t.b.placeButton);
         return t.HandCard(7);
       },
       refusal_notes::CanCapture(7)},
      {"a lay with no hand card chosen", {3, 4, 9, 10},
       [](Refusals& t) {
         t.h.Tap(*t.b.placeButton);
         return nullptr;
       },
       refusal_notes::PickAHandCard()},
      {"table cards past the hand card", {3, 4, 9, 10},
       [](Refusals& t) {
         t.Tap(t.HandCard(5));
         t.Tap(t.TableCard(3));
         t.h.Step();
         t.Tap(t.TableCard(4));
         t.h.Step();
         return t.TableCard(4);
       },
       refusal_notes::TooMuch({3, 4}, 5)},
      {"a single table card past the hand card", {9, 1, 2, 10},
       [](Refusals& t) {
         t.Tap(t.HandCard(6));
         t.Tap(t.TableCard(9));
         t.h.Step();
         return t.TableCard(9);
       },
       refusal_notes::TooMuch({9}, 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Refusals t(c.table);
    ASSERT_TRUE(t.WaitForTurn(TurnState::PLAYER));
    const int sounds = SoundCount(sounds::kRefuse);
    NumberCard* flashed = c.refuse(t);
    t.h.Step();
    EXPECT_EQ(SoundCount(sounds::kRefuse), sounds + 1);
    EXPECT_EQ(t.LastNote(), c.note);
    EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::PLAYER) << "nothing was played";
    if (flashed) t.ExpectRedFlash(flashed);
    // Said once: the selection stays as it was, and the next frames are quiet.
    t.h.Step(10);
    EXPECT_EQ(SoundCount(sounds::kRefuse), sounds + 1);
    EXPECT_EQ(t.note->shown.size(), 1u);
  }
}

TEST(Refusal, AnOverPickIsUnpickedByThePlayerAndTheCaptureStillWorks) {
  Refusals t({3, 4, 2, 10});
  ASSERT_TRUE(t.WaitForTurn(TurnState::PLAYER));
  t.Tap(t.HandCard(5));
  t.Tap(t.TableCard(3));
  t.Tap(t.TableCard(4));
  t.h.Step(2);
  EXPECT_TRUE(t.TableCard(4)->IsSelected()) << "the rule leaves the unpicking to the player";
  t.Tap(t.TableCard(4));
  t.h.Step();
  t.Tap(t.TableCard(2));
  t.h.Step();
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::NONE) << "5 takes 3 + 2";
  EXPECT_EQ(t.note->shown.size(), 1u);
}

TEST(Refusal, TapsOutsideThePlayersTurnAreAnswered) {
  Refusals t({8, 9, 10, 10});
  // The opening deal: nobody's turn yet.
  t.h.RunFor(1.0f);
  ASSERT_EQ(TurnStatics::CurrentTurn(), TurnState::NONE);
  const int sounds = SoundCount(sounds::kRefuse);
  t.Tap(t.HandCard(7));
  EXPECT_FALSE(t.HandCard(7)->IsSelected());
  EXPECT_EQ(t.LastNote(), refusal_notes::WaitForTurn());
  t.h.Tap(*t.b.placeButton);
  EXPECT_EQ(SoundCount(sounds::kRefuse), sounds + 2);
  EXPECT_EQ(t.note->shown.size(), 2u);

  // On the player's own turn the same taps are plain moves.
  ASSERT_TRUE(t.WaitForTurn(TurnState::PLAYER));
  t.Tap(t.HandCard(7));
  t.h.Step();
  t.h.Tap(*t.b.placeButton);
  t.h.Step();
  EXPECT_EQ(SoundCount(sounds::kRefuse), sounds + 2);
  EXPECT_EQ(Values(*t.b.table), (std::vector<int>{8, 9, 10, 10, 7}));
}

}  // namespace
}  // namespace ember::loop_test
