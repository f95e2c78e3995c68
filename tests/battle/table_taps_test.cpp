// A finger on a card in motion: one turning shows its edge but is still
// there to tap; one on its way out (captured, deleted) takes no more taps.
#include "engine/input_driver.h"
#include "support/battle_seams.h"
#include "table_fixture.h"

namespace ember::table_test {
namespace {

struct CardTaps : ::testing::Test {
  Table t;
  void SetUp() override { TurnStateSeam::SetCurrentTurn(TurnState::PLAYER); }
  // A point `share` of the card's own (unturned) width right of its centre.
  static eng::Vec2 RightOfCentre(const NumberCard& card, float share) {
    const eng::Transform& tr = card.transform();
    const eng::Vec2 c = eng::InputDriver::ScreenCentre(card.gameObject());
    return {c.x + share * tr.rect().width * tr.lossyScale().x, c.y};
  }
};

TEST_F(CardTaps, ACardShowingItsEdgeMidFlipTakesATapAnywhereOnIt) {
  NumberCard* card = t.Give(*t.table, 6);
  t.h.RunFor(1.0f);  // laid out and face up
  card->FlipFaceDown();
  t.h.RunFor(0.27f);  // turned most of the way to edge-on
  const eng::Vec2 tap = RightOfCentre(*card, 0.4f);
  ASSERT_FALSE(eng::rect_util::ContainsScreenPoint(card->transform(), tap)) << "the turned picture no longer reaches there";
  t.h.TapAt(tap);
  EXPECT_TRUE(t.table->IsInSelected(card));
  EXPECT_EQ(t.table->Sum, 6);
}

TEST_F(CardTaps, CapturedCardsTakeNoTapsWhileTheyFlyAway) {
  auto table = t.Give(*t.table, {3, 9});
  NumberCard* three = t.Give(*t.hand, 3);
  t.h.RunFor(1.0f);
  t.hand->SelectCard(three);
  t.table->SelectCard(table[0]);
  auto seq = t.matcher->Match(*t.hand, *t.player);
  t.h.RunFor(0.6f);  // on its way to the capture point, still whole
  ASSERT_TRUE(t.table->Contains(table[0]));
  // Both fly to the same point; a tap there finds neither.
  t.h.Tap(table[0]->gameObject());
  EXPECT_TRUE(t.table->Selected.empty());
  EXPECT_EQ(t.table->Sum, 0);
  EXPECT_TRUE(t.hand->Selected.empty());
  t.RunOut(seq);
  EXPECT_EQ(Values(*t.table), std::vector<int>{9});
}

}  // namespace
}  // namespace ember::table_test
