// Health, mana, orbs, the attack counter and the skill-hand refill.
#include "table_fixture.h"

namespace ember::table_test {
namespace {

// Changes a combatant's health, mana and collected count, then compares the stored amounts with
// the bars, texts and orbs that show them. Health and orb changes play out over frames, so those
// tests step the engine and sample after a frame, while stored mana and the collected count are
// read right after the call. OrbRig hooks a row of orbs to the fixture's player. The refill test
// builds a bare character with a fake skill hand and deck that record what they are asked.
constexpr float kFrame = 1.0f / 60.0f;

// The end is start plus delta held within 0 and 100: 20 - 30 gives 0, 80 + 50 gives 100, and 100 -
// 12 gives 88.
struct HealthCase {
  float start;
  int delta;
  float end;
};

TEST(Health, ChangesStayWithinTheLimitAndSlideOverFourTenths) {
  for (const HealthCase& c : {HealthCase{20, -30, 0}, HealthCase{80, 50, 100}, HealthCase{60, 0, 60},
                              HealthCase{100, -12, 88}}) {
    SCOPED_TRACE(c.delta);
    Table t;
    Character& ch = *t.player;
    ch.Health = c.start;
    // The bar starts full whatever the health is, so even the case with no change has a slide to
    // show, from 1 to 0.6.
    ch.HealthBar()->fillAmount = 1;
    ch.ModifyHealth(c.delta);
    bool whole = true;
    std::vector<std::string> shown;
    for (int k = 1; k <= 30; ++k) {
      t.h.Step();
      // Health must be a whole number after every frame, also in the middle of the slide.
      whole = whole && ch.Health == std::round(ch.Health);
      if (shown.empty() || shown.back() != ch.HealthText()->text) shown.push_back(ch.HealthText()->text);
      // Twelve frames are 0.2 s, half of the 0.4 s slide.
      if (k == 12) {
        // Half way the bar is between its ends.
        const float mid = ch.HealthBar()->fillAmount;
        EXPECT_GT(mid, std::min(1.0f, c.end / 100) - 1e-4f);
        EXPECT_LT(mid, std::max(1.0f, c.end / 100) + 1e-4f);
      }
    }
    EXPECT_TRUE(whole);
    EXPECT_FLOAT_EQ(ch.Health, c.end);
    EXPECT_NEAR(ch.HealthBar()->fillAmount, c.end / 100, 1e-5f);
    EXPECT_EQ(shown.back(), std::to_string(int(c.end)));
    // The number counts through the passing values.
    if (std::abs(c.delta) > 10) {
      EXPECT_GT(shown.size(), 5u);
    }
  }
}

TEST(Health, TheSlideEndsAtFourTenthsAndTheCountJustAfter) {
  Table t;
  Character& ch = *t.player;
  ch.Health = 20;
  ch.ModifyHealth(-30);
  auto seq = ch.HealthSequence();
  // The probe returns an int, so the fill is scaled by 100000 to keep small movements visible. The
  // last recorded change marks the end of the slide.
  auto bar = t.Trace([&] { return int(ch.HealthBar()->fillAmount * 100000); }, 0.5f);
  ASSERT_FALSE(bar.empty());
  EXPECT_AT(bar.back().time, 0.4f, kFrame);
  EXPECT_FLOAT_EQ(ch.Health, 0);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(ch.HealthText()->text, "0");
}

TEST(Mana, ChangesAtOnceWithinTheLimit) {
  Table t;
  Character& ch = *t.player;
  ch.MaxMana = 10;
  ch.Mana = 2;
  // 2 - 3 stops at 0, and the later 0 + 25 stops at the maximum of 10.
  ch.ModifyMana(-3);
  EXPECT_FLOAT_EQ(ch.Mana, 0);
  ch.ModifyMana(25);
  EXPECT_FLOAT_EQ(ch.Mana, 10);
}

struct OrbRig {
  Table t;
  ManaOrbsManager* orbs = nullptr;
  OrbRig() {
    auto* go = eng::GameObject::CreateUI("ManaOrbs", &t.canvas->transform());
    orbs = go->AddComponent<ManaOrbsManager>();
    // With the orbs attached, ModifyMana on the player also drives them.
    t.player->SetManaOrbs(orbs);
  }
  std::vector<float> Fills() const {
    std::vector<float> f;
    for (auto& o : orbs->Orbs()) f.push_back(o->fillAmount);
    return f;
  }
};

TEST(ManaOrbs, InitializeShowsTheCurrentManaAtOnceAndOnlyOnce) {
  OrbRig r;
  // Clearing the log first leaves just the lines written by Initialize to compare. The delta is
  // current minus maximum, 3 - 5 = -2.
  eng::Log::Clear();
  r.orbs->Initialize(5, 3);
  EXPECT_EQ(r.Fills(), (std::vector<float>{1, 1, 1, 0, 0}));
  EXPECT_EQ(r.orbs->gameObject().transform().childCount(), 5);
  std::vector<std::string> lines;
  for (auto& l : eng::Log::Lines()) lines.push_back(l.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"mana initialize - maxMana: 5, currentMana: 3", "5", "deltaMana: -2"}));
  EXPECT_FLOAT_EQ(r.orbs->CurrentMana, 3);
  // A second call changes nothing: five orbs and a maximum of 5 remain, not 8.
  r.orbs->Initialize(8, 8);
  EXPECT_EQ(r.orbs->Orbs().size(), 5u);
  EXPECT_EQ(r.orbs->MaxMana, 5);
}

TEST(ManaOrbs, LosingManaEmptiesOrbsFromTheTopStaggered) {
  OrbRig r;
  r.orbs->Initialize(4, 2);
  // The player and the orbs keep their own mana figures, so both are set to 2 of 4 before the
  // change.
  r.t.player->MaxMana = 4;
  r.t.player->Mana = 2;
  // Two mana are left, so taking three empties orb 1 first and then orb 0.
  r.t.player->ModifyMana(-3);
  EXPECT_FLOAT_EQ(r.t.player->Mana, 0);
  auto& orbs = r.orbs->Orbs();
  auto orb1 = r.t.Trace([&] { return orbs[1]->fillAmount < 1 ? 1 : 0; }, 0.1f);
  ASSERT_EQ(orb1.size(), 1u);
  EXPECT_AT(orb1[0].time, kFrame, kFrame);
  EXPECT_FLOAT_EQ(orbs[0]->fillAmount, 1);
  auto orb0 = r.t.Trace([&] { return orbs[0]->fillAmount < 1 ? 1 : 0; }, 0.3f);
  ASSERT_EQ(orb0.size(), 1u);
  // This trace began 0.1 s after the change, so that time is added back. Orb 0 starts to empty at
  // about 0.24 s, well after orb 1.
  EXPECT_AT(0.1f + orb0[0].time, 0.24f, kFrame);
  r.t.h.RunFor(0.5f);
  EXPECT_EQ(r.Fills(), (std::vector<float>{0, 0, 0, 0}));
  EXPECT_NEAR(orbs[0]->transform().localScale().x, 1, 1e-4f);
  r.t.player->ModifyMana(3);
  r.t.h.RunFor(1.0f);
  EXPECT_EQ(r.Fills(), (std::vector<float>{1, 1, 1, 0}));
}

// A skill hand and deck as the skill cards will provide them.
class FakeSkillHand : public eng::Component, public ISkillHand {
 public:
  int cards = 0;
  // The start value of -1 cannot be mistaken for a mana amount reported by the character.
  int toldMana = -1;
  int SkillCardCount() const override { return cards; }
  void UpdateHasEnoughMana(int mana) override { toldMana = mana; }
};
class FakeSkillDeck : public eng::Component, public ISkillDeck {
 public:
  FakeSkillHand* hand = nullptr;
  int left = 100;
  int draws = 0;
  void Draw() override {
    // Calls are counted even when no cards are left. The hand must be set before a draw that still
    // yields a card.
    ++draws;
    if (left-- > 0) ++hand->cards;
  }
};

TEST(SkillHand, RefillsToTheLimitAndTellsTheMana) {
  struct Case {
    int inHand, max, expectedDraws;
  };
  // One card of three needs two draws. A hand already over its limit, or a limit of zero, needs
  // none.
  for (const Case& c : {Case{1, 3, 2}, Case{4, 3, 0}, Case{0, 0, 0}}) {
    eng::test::Harness h;
    TestCharacter* ch = nullptr;
    FakeSkillHand* hand = nullptr;
    FakeSkillDeck* deck = nullptr;
    h.Build([&] {
      auto* go = eng::GameObject::CreateUI("Player");
      deck = go->AddComponent<FakeSkillDeck>();
      // The skill deck is added first, so it is already on the object when the character arrives.
      ch = go->AddComponent<TestCharacter>();
      hand = eng::GameObject::CreateUI("Skills")->AddComponent<FakeSkillHand>();
    });
    // The skill deck is found on the combatant's own object.
    ASSERT_EQ(ch->SkillDeck(), static_cast<ISkillDeck*>(deck));
    deck->hand = hand;
    hand->cards = c.inHand;
    ch->SetSkillHand(hand, c.max);
    ch->Mana = 7.0f;
    ch->ReplenishSkillCards();
    EXPECT_EQ(deck->draws, c.expectedDraws);
    // The hand is told the mana even when nothing was drawn, and again after a change: 7 - 3 = 4.
    EXPECT_EQ(hand->toldMana, 7);
    ch->ModifyMana(-3);
    EXPECT_EQ(hand->toldMana, 4);
  }
}

TEST(Collected, CountsUpDownAndResetsWithItsText) {
  Table t;
  Character& ch = *t.enemy;
  ch.IncrementCollected();
  ch.IncrementCollected();
  ch.DecrementCollected();
  // Two up and one down leave 1. The reset below starts from 2.
  EXPECT_EQ(ch.Collected, 1);
  EXPECT_EQ(ch.CollectedText()->text, "1");
  ch.IncrementCollected();
  ch.ResetCollected();
  EXPECT_EQ(ch.Collected, 0);
  EXPECT_EQ(ch.CollectedText()->text, "0");
}

}  // namespace
}  // namespace ember::table_test
