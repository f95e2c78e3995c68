// Captures frame by frame: who vanishes when, when the counter steps, how
// long the move lasts, void-outs and health marks.
#include <cmath>

#include "core/game_names.h"
#include "core/save_manager.h"
#include "support/battle_seams.h"
#include "table_fixture.h"

namespace ember::table_test {
namespace {

// Plays whole captures and measures them in frames from the call to Match. A test deals cards,
// selects one hand card and the table cards it takes, calls Match with the hand's zone and the
// capturing character, then steps the engine and reads parents, positions, counters and health.
// The selection has to be in place before Match, which is given no cards directly. Tests with a
// list of cases build a fresh table for each case, so counters and sounds from one do not carry
// into the next.
constexpr float kFrame = 1.0f / 60.0f;

struct Capture : ::testing::Test {
  Table t;
  // The table is built before SetUp runs. Setting the turn here therefore comes after its harness
  // has started, when a new run has no turn yet.
  void SetUp() override { TurnStateSeam::SetCurrentTurn(TurnState::PLAYER); }
  // Deals, waits for the layout, then selects by tapping like the player.
  std::vector<NumberCard*> Deal(std::initializer_list<int> table) {
    auto cards = t.Give(*t.table, table);
    t.h.RunFor(0.5f);
    return cards;
  }
};

TEST_F(Capture, PlayerTakesThreeAndFourWithSevenAndLeavesTheNine) {
  auto table = Deal({3, 4, 9});
  NumberCard* seven = t.Give(*t.hand, 7);
  t.h.RunFor(0.5f);
  t.h.Tap(seven->gameObject());
  t.h.Tap(table[0]->gameObject());
  t.h.Tap(table[1]->gameObject());
  // The selection is valid because 3 + 4 = 7. The nine stays unselected, so this is an ordinary
  // capture and the banner below is not called.
  ASSERT_TRUE(t.hand->ConfirmMatch(*t.table));

  const int placed = SoundCount(sounds::kCardPlace);
  auto seq = t.matcher->Match(*t.hand, *t.player);
  EXPECT_EQ(SoundCount(sounds::kCardPlace), placed + 1);
  EXPECT_EQ(t.banner->calls, 0);

  t.h.Step();
  // Captured cards leave the zones' layout at once.
  EXPECT_EQ(seven->transform().parent(), t.transition);
  EXPECT_EQ(table[0]->transform().parent(), t.transition);
  EXPECT_NE(table[2]->transform().parent(), t.transition);

  // One frame has already been stepped, so the trace is a frame shorter to end at 1.5 s, and a
  // frame is added to the recorded times.
  auto counter = t.Trace([&] { return t.player->Collected; }, 1.5f - kFrame);
  // The counter steps once for each captured table card, 0.1 s apart. The seven that was played is
  // not counted.
  ASSERT_EQ(counter.size(), 2u);
  EXPECT_AT(counter[0].time + kFrame, 1.1f, kFrame);
  EXPECT_AT(counter[1].time + kFrame, 1.2f, kFrame);
  EXPECT_EQ(counter[1].value, 2);
  EXPECT_EQ(t.player->CollectedText()->text, "2");
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(Values(*t.table), std::vector<int>{9});
  EXPECT_TRUE(t.hand->Cards.empty());
  EXPECT_TRUE(t.table->Selected.empty());
  EXPECT_EQ(t.table->Sum, 0);
  EXPECT_TRUE(t.mover->HasMatch().empty());
}

TEST_F(Capture, CardsAreDestroyedAtOneSecondAndTheMoveLastsOnePointFour) {
  auto table = Deal({2, 5, 8});
  NumberCard* seven = t.Give(*t.hand, 7);
  t.hand->SelectCard(seven);
  t.table->SelectCard(table[0]);
  t.table->SelectCard(table[1]);
  auto seq = t.matcher->Match(*t.hand, *t.player);
  auto onTable = t.Trace([&] { return t.table->Count(); }, 1.2f);
  // One change from 3 to 1 means both captured cards leave the table in the same frame.
  ASSERT_EQ(onTable.size(), 1u);
  // The destroy request of 1.0 s lands at the table's next per-frame step.
  EXPECT_AT(onTable[0].time, 1.0f + kFrame, kFrame);
  EXPECT_EQ(onTable[0].value, 1);
  float rest = t.RunOut(seq);
  // RunOut counts from the end of the 1.2 s trace. If the sequence never ended it would return -1,
  // and this check would fail.
  EXPECT_AT(1.2f + rest, 1.4f, kFrame);
  // The remaining card closes up to the middle.
  t.h.RunFor(0.5f);
  EXPECT_NEAR(table[2]->transform().anchoredPosition().x, 0, 0.01f);
}

// The expected count is twice the number of table cards: 3 and 4 give 4, a single 5 gives 2.
struct VoidOutCase {
  std::vector<int> table;
  int hand;
  int counts;
};

TEST(CaptureCases, VoidOutCountsEveryTableCardTwice) {
  for (const VoidOutCase& c : {VoidOutCase{{3, 4}, 7, 4}, VoidOutCase{{5}, 5, 2}}) {
    SCOPED_TRACE(c.hand);
    Table x;
    TurnStateSeam::SetCurrentTurn(TurnState::PLAYER);
    std::vector<NumberCard*> table;
    for (int v : c.table) table.push_back(x.Give(*x.table, v));
    NumberCard* card = x.Give(*x.hand, c.hand);
    x.h.RunFor(0.5f);
    x.hand->SelectCard(card);
    for (NumberCard* tc : table) x.table->SelectCard(tc);
    // Selecting the whole table is what turns the capture into a void-out.
    ASSERT_TRUE(x.table->AllSelected());

    const int sounded = SoundCount(sounds::kVoidOut);
    auto seq = x.matcher->Match(*x.hand, *x.player);
    x.h.Step();
    EXPECT_EQ(x.banner->calls, 1);
    EXPECT_EQ(SoundCount(sounds::kVoidOut), sounded + 1);
    // The glow is read now because the captured cards are destroyed about a second into the move,
    // after which these pointers must not be used.
    eng::Color glow = table[0]->CardGlow->color;
    EXPECT_NEAR(glow.r, 216 / 255.0f, 1e-4f);
    EXPECT_NEAR(glow.g, 181 / 255.0f, 1e-4f);
    EXPECT_NEAR(glow.b, 43 / 255.0f, 1e-4f);

    auto counter = x.Trace([&] { return x.player->Collected; }, 2.0f);
    ASSERT_EQ(int(counter.size()), c.counts);
    // Steps come 0.1 s apart from 1.1 s on, so four counts fall at 1.1, 1.2, 1.3 and 1.4 s. The
    // added frame is the one stepped before the trace.
    for (int k = 0; k < c.counts; ++k) EXPECT_AT(counter[size_t(k)].time + kFrame, 1.0f + 0.1f * float(k + 1), kFrame);
    EXPECT_FALSE(seq.IsActive());
  }
}

TEST_F(Capture, EnemyRevealsItsCardBeforeTheTableCardVanishes) {
  auto table = Deal({6, 2});
  NumberCard* six = t.Give(*t.enemyHand, 6);
  t.h.RunFor(0.5f);
  EXPECT_EQ(six->Image()->sprite, t.back);
  t.table->SelectCard(table[0]);
  t.enemyHand->SelectCard(six);
  // The slot and the hand's height are taken before Match, since the capture moves the cards.
  const eng::Vec3 slot = table[0]->transform().position();
  const float handY = six->transform().position().y;
  const float tableY = t.table->transform().position().y;

  auto seq = t.matcher->Match(*t.enemyHand, *t.enemy);
  t.h.Step();
  EXPECT_EQ(six->transform().parent(), t.transition);
  // Together with the frame above this reaches 0.5 s, when the revealed card is at double size and
  // face up.
  t.h.RunFor(0.5f - kFrame);
  EXPECT_NEAR(six->transform().localScale().x, 2.0f, 1e-3f);
  EXPECT_EQ(six->Image()->sprite, t.faces[5]);
  // Shown a little way from its hand towards the table, still on the enemy's side.
  EXPECT_NEAR(six->transform().position().y, tableY + (handY - tableY) * 0.88f, 1.0f);
  // The table card waits in its slot until the revealed card has been seen.
  t.h.RunFor(0.45f);
  EXPECT_NEAR(table[0]->transform().position().x, slot.x, 0.01f);
  EXPECT_NEAR(table[0]->transform().position().y, slot.y, 0.01f);

  // A reference that turns false once the card is destroyed. The raw pointer could not be tested
  // after that.
  eng::Ref<NumberCard> taken(table[0]);
  auto counter = t.Trace([&] { return t.enemy->Collected; }, 1.3f);
  ASSERT_EQ(counter.size(), 1u);
  // The trace starts at 0.95 s. The reveal puts the count at 2.1 s, a second later than the first
  // count of a player's capture, and the end moves from 1.4 s to 2.4 s in the same way.
  EXPECT_AT(0.95f + counter[0].time, 2.1f, kFrame);
  EXPECT_FALSE(taken);
  EXPECT_EQ(t.player->Collected, 0);
  float rest = t.RunOut(seq);
  EXPECT_AT(2.25f + rest, 2.4f, kFrame);
  EXPECT_TRUE(t.enemyHand->Cards.empty());
  EXPECT_EQ(Values(*t.table), std::vector<int>{2});
}

// The amount is the planet number times the card's value: 3 * 6 = 18 takes 50 to 68, and 4 * 5 =
// 20 takes 50 to 30. On planet 0 nothing changes.
struct HealthCase {
  const char* name;
  int planet;
  bool gives;  // else drains
  bool enemyCaptures;
  int value;
  float expected;  // from 50 of 100
  // The log gives the full amount even when health stops at its limit: 9 * 10 reports 90 although
  // 50 can rise by just 50.
  const char* line;
};

TEST(CaptureCases, MarkedCardsHealOrHurtWhoeverCapturesThem) {
  const HealthCase cases[] = {
      {"heal on planet 3", 3, true, false, 6, 68, "got back 18 health"},
      {"heal on planet 0 changes nothing", 0, true, false, 6, 50, "got back 0 health"},
      {"drain hurts the player", 2, false, false, 5, 40, "lost 10 health"},
      {"drain hurts the enemy when it captures", 4, false, true, 5, 30, "lost 20 health"},
      {"heal beyond the limit stops at it", 9, true, true, 10, 100, "got back 90 health"},
  };
  for (const HealthCase& c : cases) {
    SCOPED_TRACE(c.name);
    Table x;
    SaveManager::SetData(keys::kPlanetNumber, int32_t(c.planet));
    NumberCard* marked = x.Give(*x.table, c.value);
    // This card is never selected. It keeps the capture from clearing the table, so no void-out
    // mixes with the health effect.
    NumberCard* other = x.Give(*x.table, 1);
    NumberCardZone& handZone = c.enemyCaptures ? static_cast<NumberCardZone&>(*x.enemyHand) : *x.hand;
    NumberCard* card = x.Give(handZone, c.value);
    x.h.RunFor(0.5f);
    if (c.gives)
      marked->HealthOnPickup();
    else
      marked->HealthDrainOnPickup();
    TestCharacter* capturer = c.enemyCaptures ? x.enemy : x.player;
    TestCharacter* bystander = c.enemyCaptures ? x.player : x.enemy;
    capturer->Health = 50;
    bystander->Health = 50;
    x.table->SelectCard(marked);
    handZone.SelectCard(card);
    // The resting place of the play area, needed to notice a shake and to check that it ends
    // exactly where it began.
    const eng::Vec3 area = x.playArea->transform().position();

    auto seq = c.enemyCaptures ? x.matcher->Match(*x.enemyHand, *capturer) : x.matcher->Match(*x.hand, *capturer);
    EXPECT_TRUE(x.h.LogHas(c.line));
    bool shook = false;
    // Thirty frames are 0.5 s, long enough for the 0.4 s health slide to finish.
    for (int k = 0; k < 30; ++k) {
      x.h.Step();
      // Once a frame shows the area out of place the flag stays set, since the shake may pass
      // through the resting place again.
      shook = shook || !(x.playArea->transform().position() == area);
    }
    EXPECT_FLOAT_EQ(capturer->Health, c.expected);
    EXPECT_EQ(capturer->HealthText()->text, std::to_string(int(c.expected)));
    EXPECT_FLOAT_EQ(bystander->Health, 50);
    // A drain fires the hurt trigger once on the capturer and shakes the area. Healing does
    // neither, even when it restores 0.
    EXPECT_EQ(capturer->Animator()->TriggerCount("GotHurt"), c.gives ? 0 : 1);
    EXPECT_EQ(shook, !c.gives);
    x.RunOut(seq);
    EXPECT_TRUE(x.playArea->transform().position() == area);
    EXPECT_EQ(Values(*x.table), std::vector<int>{1});
    (void)other;
  }
}

TEST_F(Capture, TwoHealingCardsInOneCaptureBothCount) {
  SaveManager::SetData(keys::kPlanetNumber, int32_t(2));
  auto table = Deal({3, 4});
  NumberCard* seven = t.Give(*t.hand, 7);
  t.h.RunFor(0.5f);
  table[0]->HealthOnPickup();
  table[1]->HealthOnPickup();
  t.player->Health = 20;
  t.hand->SelectCard(seven);
  t.table->SelectCard(table[0]);
  t.table->SelectCard(table[1]);
  t.matcher->Match(*t.hand, *t.player);
  t.h.RunFor(0.6f);
  // Both heals must add up: 20 + 6 + 8 = 34. If the second started again from 20, the result would
  // be 28. The capture also clears the table, yet the heals are not doubled as the collected count
  // is.
  EXPECT_FLOAT_EQ(t.player->Health, 20 + 2 * 3 + 2 * 4);
  EXPECT_EQ(t.player->HealthText()->text, "34");
}

}  // namespace
}  // namespace ember::table_test
