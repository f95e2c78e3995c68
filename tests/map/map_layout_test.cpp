// The orbiting layout: points on the ellipse, start angles and tilts drawn
// from the planet's seed without disturbing the shared generator, nodes on
// rings of 0.7 and 0.4 the size, and the two-finger zoom.
#include "map/map_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/game_names.h"
#include "core/save_slot.h"
#include "engine/input_driver.h"
#include "engine/random.h"
#include "map/map_manager.h"
#include "map/map_node.h"
#include "map/solar_system.h"
#include "support/harness.h"

namespace ember {
namespace {

// Checks the geometry of the orbiting map, the pivot change of the overview and the pinch zoom.
// LayoutScene writes the seed and the comet to the save data, builds 13 nodes under a MapLayout
// and runs one frame; the layout tests then call RandomizeAngles, InitializeMapLayout and
// PlaceNodes themselves. Offsets, tilts and the orbit time live in MapLayout::Shared(), so a test
// sets mapTime before placing nodes and copies the vectors before drawing them anew. The pivot and
// zoom tests build small canvases of their own.
constexpr float kPi = 3.1415927f;

// The angle is the true direction from the centre, not the ellipse's parameter. At 45 degrees x
// and y are therefore equal, 60000 / sqrt(130000) = 166.4 each, where the parametric form would
// give 212.1 and 141.4.
TEST(MapLayout, PointsOnTheEllipse) {
  struct Case {
    float theta;
    eng::Vec2 expected;
  } cases[] = {
      {0, {300, 0}},
      {kPi / 2 - 1e-4f, {0, 200}},
      {-kPi, {-300, 0}},
      {-kPi / 2 + 1e-4f, {0, -200}},
      {kPi / 4, {300 * 200 / std::sqrt(300.f * 300 + 200 * 200), 300 * 200 / std::sqrt(300.f * 300 + 200 * 200)}},
      {3 * kPi / 4, {-300 * 200 / std::sqrt(300.f * 300 + 200 * 200), 300 * 200 / std::sqrt(300.f * 300 + 200 * 200)}},
  };
  for (const Case& c : cases) {
    const eng::Vec2 p = MapLayout::GetPointOnEllipse(300, 200, c.theta);
    // The tolerance covers the two angles set 1e-4 off the vertical, where x is about 200 * 1e-4 =
    // 0.02 instead of 0.
    EXPECT_NEAR(p.x, c.expected.x, 0.1f) << c.theta;
    EXPECT_NEAR(p.y, c.expected.y, 0.1f) << c.theta;
  }
  // The result takes the sign of the divisor, unlike fmod, which gives -1 for -1 and 6.
  EXPECT_FLOAT_EQ(MapLayout::RealModulo(-1, 6), 5);
  EXPECT_FLOAT_EQ(MapLayout::RealModulo(7, 6), 1);
  EXPECT_FLOAT_EQ(MapLayout::RealModulo(-6, 6), 0);
}

// A planet's map of 13 nodes (four per ring, the boss in the middle) laid
// out by the layout, the comet at position 5.
struct LayoutScene {
  eng::test::Harness h;
  MapLayout* layout = nullptr;
  MapManager* map = nullptr;
  std::vector<MapNode*> nodes;

  explicit LayoutScene(bool deviations = true) {
    SaveDataGeneric<int32_t>(keys::kMapSeed).SetValue(1234);
    SaveDataGeneric<int32_t>(keys::kMoonNum).SetValue(5);
    SaveDataGeneric<bool>(keys::kMoonCometExists).SetValue(true);
    h.Build([&] {
      auto* canvas = eng::GameObject::CreateUI("Canvas");
      canvas->AddComponent<eng::Canvas>();
      auto* area = eng::GameObject::CreateUI("MapLayout", &canvas->transform());
      area->transform().SetSizeDelta({1000, 1000});
      auto* parent = eng::GameObject::CreateUI("Nodes", &area->transform());
      parent->transform().Stretch();
      for (int i = 0; i < 13; ++i) {
        auto* go = eng::GameObject::CreateUI("MapNode" + std::to_string(i + 1), &parent->transform());
        go->transform().SetSizeDelta({100, 100});
        for (int c = 0; c < 4; ++c) eng::GameObject::CreateUI("Child" + std::to_string(c), &go->transform());
        auto* n = go->AddComponent<MapNode>();
        n->enemyIndex = i + 1;
        // Integer division gives rings 0, 1 and 2 four nodes each and leaves i = 12 alone on ring
        // 3 as the boss. The vector index is enemyIndex - 1.
        n->ringNum = i / 4;
        n->nodeIndex = i % 4;
        nodes.push_back(n);
      }
      map = eng::GameObject::Create("MapManager")->AddComponent<MapManager>();
      map->NodeParent = &parent->transform();
      layout = area->AddComponent<MapLayout>();
      layout->Map = map;
      // Set inside the build callback, so the values hold before the first frame runs.
      if (!deviations) layout->NodeAngleDeviation = layout->RingAngleDeviation = 0;
    });
    h.Step();
  }
};

TEST(MapLayout, StartAnglesTiltsAndRings) {
  LayoutScene s(/*deviations=*/false);
  // Frames draw from the shared generator elsewhere (the nodes' sprites and
  // enemies reseed it); the layout's own draw leaves it as it was.
  const eng::RandomState around = eng::Random::GetState();
  s.layout->RandomizeAngles();
  EXPECT_EQ(eng::Random::GetState(), around);

  // ASSERT guards the indexing on the next line.
  ASSERT_EQ(MapLayout::Shared().nodeTilts.size(), 13u);
  EXPECT_FLOAT_EQ(MapLayout::Shared().nodeTilts[5], 45) << "the comet";
  // With no deviations and no orbit time each ring-0 node stands a quarter
  // turn further on, node 0 at the bottom of the ellipse.
  MapLayout::Shared().mapTime = 0;
  s.layout->InitializeMapLayout();
  s.layout->PlaceNodes();
  const float a = 500, b = 350;
  // Starts at the bottom and goes by way of the right, the top and the left, one entry for each
  // nodeIndex.
  const eng::Vec2 expected[4] = {{0, -b}, {a, 0}, {0, b}, {-a, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(s.nodes[size_t(i)]->transform().anchoredPosition().x, expected[i].x, 0.5f) << i;
    EXPECT_NEAR(s.nodes[size_t(i)]->transform().anchoredPosition().y, expected[i].y, 0.5f) << i;
  }
  // Ring 1 on 0.7 of the ellipse, ring 2 on 0.4; the boss stays put.
  EXPECT_NEAR(s.nodes[5]->transform().anchoredPosition().x, 0.7f * a, 0.5f);
  // Nodes 5 and 9 both have nodeIndex 1, so they stand straight to the right: 0.7 * 500 = 350 and
  // 0.4 * 500 = 200.
  EXPECT_NEAR(s.nodes[9]->transform().anchoredPosition().x, 0.4f * a, 0.5f);
  EXPECT_EQ(s.nodes[12]->transform().anchoredPosition(), eng::Vec2(0, 0));
  // A quarter of the orbit time later every node has turned a quarter on.
  MapLayout::Shared().mapTime = s.layout->TimeToOrbit / 4;
  s.layout->PlaceNodes();
  // Node 0 has moved from the bottom to the right, where node 1 stood at time 0.
  EXPECT_NEAR(s.nodes[0]->transform().anchoredPosition().x, a, 0.5f);
  EXPECT_NEAR(s.nodes[0]->transform().anchoredPosition().y, 0, 0.5f);
}

TEST(MapLayout, TheSameSeedGivesTheSameLayoutAndANewPlanetANewOne) {
  LayoutScene s;
  // Copies, not references: RandomizeAngles writes to the shared vectors, and a reference would
  // compare them with themselves.
  const std::vector<float> offsets = MapLayout::Shared().nodeOrbitOffsets, tilts = MapLayout::Shared().nodeTilts;
  // The base angle is a quarter turn for each nodeIndex. For i = 6 it is pi, so the offset has to
  // lie between about 2.71 and 3.58.
  for (size_t i = 0; i < 12; ++i)
    EXPECT_NEAR(offsets[i], float(i % 4) * kPi / 2, 25 * kPi / 180 + 1e-4f) << "deviation within 25 degrees";
  EXPECT_FLOAT_EQ(offsets[12], 0) << "the boss draws no deviation";
  s.layout->RandomizeAngles();
  EXPECT_EQ(MapLayout::Shared().nodeOrbitOffsets, offsets);
  EXPECT_EQ(MapLayout::Shared().nodeTilts, tilts);
  SaveDataGeneric<int32_t>(keys::kMapSeed).SetValue(99);
  s.layout->RandomizeAngles();
  EXPECT_NE(MapLayout::Shared().nodeTilts, tilts);
}

TEST(SolarSystem, SetPivotMovesThePivotAndNotTheRectangle) {
  eng::test::Harness h;
  eng::Transform* rect = nullptr;
  h.Build([&] {
    auto* canvas = eng::GameObject::CreateUI("Canvas");
    canvas->AddComponent<eng::Canvas>();
    rect = &eng::GameObject::CreateUI("Overview", &canvas->transform())->transform();
    rect->SetSizeDelta({1000, 2000});
    rect->SetAnchoredPosition({30, -40});
  });
  h.Step();
  eng::Vec3 before[4], after[4];
  rect->GetWorldCorners(before);
  // Changing the pivot alone would shift the rectangle by the change times its size, for example
  // 0.4 * 2000 = 800 units in height, so the position has to make up for it.
  SolarSystem::SetPivot(rect, {0.5f, 0.9f});
  rect->GetWorldCorners(after);
  EXPECT_EQ(rect->pivot(), eng::Vec2(0.5f, 0.9f));
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(after[i].x, before[i].x, 0.01f);
    EXPECT_NEAR(after[i].y, before[i].y, 0.01f);
  }
  SolarSystem::SetPivot(nullptr, {0, 0});  // nothing to move: nothing happens
}

TEST(MapLayout, PinchZoomsBetweenOneAndFiveWithTwoFingersOnly) {
  eng::test::Harness h;
  PinchZoom* zoom = nullptr;
  eng::GameObject* box = nullptr;
  h.Build([&] {
    auto* canvas = eng::GameObject::CreateUI("Canvas");
    canvas->AddComponent<eng::Canvas>();
    auto* map = eng::GameObject::CreateUI("Map", &canvas->transform());
    box = eng::GameObject::CreateUI("StatBox", &map->transform());
    zoom = map->AddComponent<PinchZoom>();
    zoom->Statbox = box;
  });
  h.Step();
  const eng::Vec2 centre{560, 1200};
  h.Pinch(centre, 200, 1200, 20);
  const float grown = zoom->transform().localScale().x;
  EXPECT_GT(grown, 1.2f);
  // The box is a child of the zoomed map, so the two scales multiply to 1 on screen.
  EXPECT_NEAR(box->transform().localScale().x, 1 / grown, 1e-4f) << "the stat box keeps its size on screen";
  // Repeated so that the zoom pushes against its upper limit; the pinches in the other direction
  // below do the same at the lower one.
  h.Pinch(centre, 100, 2200, 20);
  h.Pinch(centre, 100, 2200, 20);
  h.Pinch(centre, 100, 2200, 20);
  EXPECT_FLOAT_EQ(zoom->transform().localScale().x, 5);
  EXPECT_FLOAT_EQ(zoom->transform().localScale().y, 5);
  EXPECT_FLOAT_EQ(box->transform().localScale().x, 0.2f);
  h.Pinch(centre, 2200, 10, 20);
  h.Pinch(centre, 2200, 10, 20);
  h.Pinch(centre, 2200, 10, 20);
  EXPECT_FLOAT_EQ(zoom->transform().localScale().x, 1);

  // One finger or three: no zoom.
  for (int fingers : {1, 3}) {
    for (int f = 0; f < fingers; ++f) eng::InputDriver::TouchDown({500.f + 100 * f, 1000}, f);
    h.Step();
    for (int step = 1; step <= 10; ++step) {
      // Finger 0 stays at 500 while finger 1 goes from 600 to 1000 and finger 2 from 700 to 1500.
      // The gaps widen because the scale already stands at its lower limit, where only growth
      // could show.
      for (int f = 0; f < fingers; ++f) eng::InputDriver::TouchMove({500.f + (100 + 40 * step) * f, 1000}, f);
      h.Step();
    }
    for (int f = 0; f < fingers; ++f) eng::InputDriver::TouchUp({500.f + 500 * f, 1000}, f);
    h.Step();
    EXPECT_FLOAT_EQ(zoom->transform().localScale().x, 1) << fingers << " fingers";
  }
}

}  // namespace
}  // namespace ember
