// Card sizes, row counts and the slots cards slide to.
#include "table_fixture.h"

namespace ember::table_test {
namespace {

// Checks how a zone sizes its cards, how many rows it opens and where cards come to rest. ZoneRig
// builds a single table zone on a bare canvas, sets its limits inside Build and steps one frame,
// in which the zone works out its card size. Added cards slide to their slots over several frames,
// so the tests run 0.45 s before they compare positions, and they derive the expected places from
// the zone's own card size and spacing.
struct ZoneRig {
  eng::test::Harness h;
  NumberCardZone* zone = nullptr;
  ZoneRig(eng::Vec2 size, int maxRows, int perRow) {
    h.Build([&] {
      auto* root = eng::GameObject::CreateUI("Canvas");
      root->AddComponent<eng::Canvas>();
      auto* go = eng::GameObject::CreateUI("Zone", &root->transform());
      go->transform().SetSizeDelta(size);
      zone = go->AddComponent<TableZone>();
      zone->MaxRows = maxRows;
      zone->MaxCardsPerRow = perRow;
    });
    h.Step();
  }
  NumberCard* Add(int v = 1) {
    auto* card = eng::Engine::Get().Instantiate(NumberCardTemplate(), nullptr)->GetComponent<NumberCard>();
    card->SetCardValue(v);
    zone->AddCard(card);
    return card;
  }
};

TEST(Layout, CardSizeComesFromTheWidthOrElseTheHeight) {
  {
    ZoneRig r({1000, 700}, 2, 8);
    auto [w, h] = r.zone->GetCardDimensions();
    EXPECT_NEAR(r.zone->CardSpacing(), 35, 1e-3f);
    // Eight cards have nine gaps, counting both edges: 1000 - 315 leaves 685, or 85.625 per card.
    EXPECT_NEAR(w, (1000 - 35 * 9) / 8.0f, 1e-3f);
    EXPECT_NEAR(h, w / 0.68824196f, 1e-3f);
  }
  {
    // Too short for its rows: sized by height, same shape.
    ZoneRig r({1000, 200}, 2, 3);
    auto [w, h] = r.zone->GetCardDimensions();
    // Sized by width, three cards would be 320 wide and about 465 tall, too much for a height of
    // 200. Two rows with three gaps of 10 leave 85 each.
    EXPECT_NEAR(h, (200 - 10 * 3) / 2.0f, 1e-3f);
    EXPECT_NEAR(w / h, 0.68824196f, 1e-5f);
  }
}

TEST(Layout, RowsOpenAndCloseWithTheCardCount) {
  {
    ZoneRig r({1000, 700}, 2, 8);
    std::vector<NumberCard*> cards;
    std::vector<int> rows;
    for (int i = 0; i < 9; ++i) {
      cards.push_back(r.Add());
      rows.push_back(r.zone->NumRows());
    }
    // The fifth card opens the second row although a row may hold eight.
    EXPECT_EQ(rows, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 2}));
    for (int i = 8; i >= 5; --i) {
      r.zone->DestroyCard(cards[size_t(i)]);
      // Removal is queued, so the count drops only after a step.
      r.h.Step();
    }
    EXPECT_EQ(r.zone->NumRows(), 2);
    r.zone->DestroyCard(cards[4]);
    r.h.Step();
    // Back to four cards: one row again.
    EXPECT_EQ(r.zone->Count(), 4);
    EXPECT_EQ(r.zone->NumRows(), 1);
  }
  {
    ZoneRig single({1000, 400}, 1, 3);
    // Twice the per-row limit, yet the single allowed row has to take them all.
    for (int i = 0; i < 6; ++i) single.Add();
    EXPECT_EQ(single.zone->NumRows(), 1);
  }
}

// A unit is one card plus one gap, measured from the zone's centre with y upwards. Five cards make
// a row of three above a row of two, and the pair sits half a unit either side of the middle.
struct SlotCase {
  int cards;
  std::vector<std::pair<float, float>> slots;  // in units of (w + s, h + s)
};

TEST(Layout, CardsSlideToCentredRowsFullestFirst) {
  const SlotCase cases[] = {
      {1, {{0, 0}}},
      {3, {{-1, 0}, {0, 0}, {1, 0}}},
      {5, {{-1, 0.5f}, {0, 0.5f}, {1, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}}},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.cards);
    ZoneRig r({1000, 700}, 2, 8);
    std::vector<NumberCard*> cards;
    for (int i = 0; i < c.cards; ++i) cards.push_back(r.Add());
    // Lifted while sliding, back at depth 0 in its slot.
    EXPECT_FLOAT_EQ(cards[0]->transform().anchoredPosition3D().z, -0.5f);
    r.h.RunFor(0.45f);
    auto [w, h] = r.zone->GetCardDimensions();
    const float s = r.zone->CardSpacing();
    for (int i = 0; i < c.cards; ++i) {
      eng::Transform& t = cards[size_t(i)]->transform();
      EXPECT_EQ(t.parent(), &r.zone->transform());
      EXPECT_NEAR(t.anchoredPosition().x, c.slots[size_t(i)].first * (w + s), 0.01f) << i;
      EXPECT_NEAR(t.anchoredPosition().y, c.slots[size_t(i)].second * (h + s), 0.01f) << i;
      EXPECT_NEAR(t.sizeDelta().x, w, 0.01f);
      EXPECT_NEAR(t.sizeDelta().y, h, 0.01f);
      EXPECT_FLOAT_EQ(t.anchoredPosition3D().z, 0);
    }
  }
}

TEST(Layout, AddingACardReCentresTheRow) {
  ZoneRig r({1000, 400}, 1, 3);
  NumberCard* first = r.Add();
  r.h.RunFor(0.45f);
  EXPECT_NEAR(first->transform().anchoredPosition().x, 0, 0.01f);
  r.Add();
  r.h.RunFor(0.2f);  // a new layout replaces the running one mid-way
  r.Add();
  r.h.RunFor(0.45f);
  auto [w, h] = r.zone->GetCardDimensions();
  // Three cards put the first one a whole card and gap left of centre. Half that distance would
  // mean the interrupted two-card layout had won.
  EXPECT_NEAR(first->transform().anchoredPosition().x, -(w + r.zone->CardSpacing()), 0.01f);
}

}  // namespace
}  // namespace ember::table_test
