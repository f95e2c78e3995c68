// Canvas scaling and rectangle maths under an overlay canvas: world space is
// screen space, so every expectation is in screen pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ui.h"
#include "support/harness.h"

using namespace eng;

namespace {

// Checks that canvas scaling and rectangle geometry give the expected pixels on screens of several
// sizes. The parameterised test nests a panel, a corner box and a scaled box under one canvas, so
// an error near the root also shows further down. Two more tests cover a screen resize and a
// canvas inside another. The last fixture converts points between screen and local space; the
// rotations and scales set there are read back without another step.
constexpr float kEps = 0.01f;

// Ignores z, since only the place on screen matters.
void ExpectNear(Vec3 a, Vec2 b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

// A screen, the canvas's match setting and the scale they must give. The reference size is 1125 x
// 2436: match 0 follows the width, 1 the height, and 0.5 blends the two ratios.
struct ScreenCase {
  Vec2 screen;
  float match;
  float scale;
};

class CanvasAtScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CanvasAtScreen, LaysOutAnchorsPivotsAndOffsetsInScreenPixels) {
  const ScreenCase c = GetParam();
  test::Harness::Options o;
  o.screen = c.screen;
  test::Harness h(o);
  Canvas* canvas = nullptr;
  Transform *panel = nullptr, *corner = nullptr, *scaled = nullptr;
  h.Build([&] {
    auto* root = GameObject::CreateUI("Canvas");
    canvas = root->AddComponent<Canvas>();
    canvas->matchWidthOrHeight = c.match;
    // Stretched with insets: 10 left, 20 bottom, 30 right, 40 top (reference pixels).
    panel = &GameObject::CreateUI("Panel", &root->transform())->transform();
    panel->Stretch();
    panel->SetOffsetMin({10, 20});
    panel->SetOffsetMax({-30, -40});
    // Pinned to the top-right corner by its own top-right corner, 5 px in.
    corner = &GameObject::CreateUI("Corner", panel)->transform();
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({-5, -5});
    corner->SetSizeDelta({100, 50});
    scaled = &GameObject::CreateUI("Scaled", corner)->transform();
    scaled->SetLocalScale({2, 3, 1});
  });
  h.Step();

  const float s = c.scale;
  EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f);
  // Rectangles are measured in reference pixels, corners in screen pixels. At 2250 x 2436 and
  // scale 1.414 the canvas is about 1591 x 1722.5 reference pixels.
  Vec2 ref = c.screen / s;
  EXPECT_NEAR(canvas->transform().rect().width, ref.x, kEps);
  EXPECT_NEAR(canvas->transform().rect().height, ref.y, kEps);

  Vec3 w[4];
  canvas->transform().GetWorldCorners(w);
  ExpectNear(w[0], {0, 0});
  ExpectNear(w[2], c.screen);

  panel->GetWorldCorners(w);
  ExpectNear(w[0], {10 * s, 20 * s});                        // bottom-left
  ExpectNear(w[2], {c.screen.x - 30 * s, c.screen.y - 40 * s});  // top-right
  // The insets of 10 and 30 take 40 off the width at any scale, and the offsets read back as they
  // were set.
  EXPECT_NEAR(panel->rect().width, ref.x - 40, kEps);
  EXPECT_NEAR(panel->offsetMin().x, 10, kEps);
  EXPECT_NEAR(panel->offsetMax().y, -40, kEps);

  corner->GetWorldCorners(w);
  // The panel's insets and the corner's own 5 px add up to 35 and 45 before scaling. On the 562.5
  // x 1218 screen at scale 0.5 this gives (545, 1195.5), with the lower left at (495, 1170.5).
  Vec2 topRight{c.screen.x - 35 * s, c.screen.y - 45 * s};
  ExpectNear(w[2], topRight);
  ExpectNear(w[0], {topRight.x - 100 * s, topRight.y - 50 * s});
  ExpectNear(corner->position(), {topRight.x, topRight.y});  // the pivot is the corner

  // The global scale stops below the canvas; the lossy scale includes it.
  Vec3 g = scaled->GlobalScale();
  EXPECT_FLOAT_EQ(g.x, 2);
  EXPECT_FLOAT_EQ(g.y, 3);
  EXPECT_NEAR(scaled->lossyScale().x, 2 * s, 1e-4f);
}

// In the last row the ratios are 1080 / 1125 = 0.96 and 1920 / 2436 = 0.788; match 1 takes the
// second.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasAtScreen,
                         ::testing::Values(ScreenCase{{1125, 2436}, 0.5f, 1.0f},
                                           ScreenCase{{562.5f, 1218}, 0.5f, 0.5f},
                                           // Twice as wide: the log blend of 2 and 1.
                                           ScreenCase{{2250, 2436}, 0.5f, std::sqrt(2.0f)},
                                           ScreenCase{{2250, 2436}, 0.0f, 2.0f},
                                           ScreenCase{{2250, 2436}, 1.0f, 1.0f},
                                           ScreenCase{{1080, 1920}, 1.0f, 1920.0f / 2436.0f}));

TEST(CanvasTest, FollowsAScreenResizeOnTheNextFrame) {
  auto backend = std::make_unique<HeadlessBackend>(Vec2{1125, 2436});
  // Taken before the move, because the engine owns the backend from then on and the test still has
  // to resize it.
  HeadlessBackend* screen = backend.get();
  Engine e(std::move(backend));
  EventSystem::Install(e);
  e.NewEmptyScene("T");
  Canvas* canvas = nullptr;
  e.Build([&] { canvas = GameObject::CreateUI("Canvas")->AddComponent<Canvas>(); });
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
  // Both sides double, so the scale is 2 whatever the match setting.
  screen->SetScreenSize({2250, 4872});
  e.Step(1 / 60.f);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
  Vec3 w[4];
  canvas->transform().GetWorldCorners(w);
  ExpectNear(w[2], {2250, 4872});
}

TEST(CanvasTest, ANestedCanvasIsAnOrdinaryRectangleWithTheOuterScale) {
  test::Harness::Options o;
  o.screen = {2250, 4872};
  test::Harness h(o);
  Canvas* inner = nullptr;
  h.Build([&] {
    auto* root = GameObject::CreateUI("Canvas");
    root->AddComponent<Canvas>();
    auto* child = GameObject::CreateUI("Inner", &root->transform());
    child->transform().Stretch();
    child->transform().SetOffsetMin({100, 0});
    inner = child->AddComponent<Canvas>();
  });
  h.Step();
  EXPECT_FALSE(inner->isRootCanvas());
  EXPECT_FLOAT_EQ(inner->scaleFactor(), 2);
  Vec3 w[4];
  inner->transform().GetWorldCorners(w);
  // The inset of 100 at the outer scale of 2 is 200 px; a nested canvas that scaled once more
  // would give 400.
  ExpectNear(w[0], {200, 0});
  ExpectNear(w[2], {2250, 4872});
}

// ---- screen <-> local ----------------------------------------------------------

class RectUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Build([&] {
      auto* root = GameObject::CreateUI("Canvas");
      root->AddComponent<Canvas>();
      box = &GameObject::CreateUI("Box", &root->transform())->transform();
      box->SetAnchoredPosition({100, -200});
      box->SetSizeDelta({200, 100});
      // With the pivot at the lower left, local points inside the box run from (0, 0) to (200,
      // 100), and rotations turn about that corner.
      box->SetPivot({0, 0});
    });
    h.Step();
  }
  test::Harness h;
  Transform* box = nullptr;
};

TEST_F(RectUtilTest, ScreenAndLocalConvertExactlyThroughRotationAndScale) {
  box->SetLocalEulerAngles({0, 0, 30});
  box->SetLocalScale({1.5f, 0.5f, 1});
  // Two opposite corners, a point inside and one outside: the conversion is not limited to the
  // rectangle.
  for (Vec2 local : {Vec2{0, 0}, Vec2{200, 100}, Vec2{37, 81}, Vec2{-50, 300}}) {
    Vec3 screen = box->TransformPoint({local.x, local.y, 0});
    EXPECT_EQ(rect_util::WorldToScreen(screen), screen.xy());
    Vec2 back = rect_util::ScreenToLocal(*box, screen.xy());
    EXPECT_NEAR(back.x, local.x, 1e-3f);
    EXPECT_NEAR(back.y, local.y, 1e-3f);
  }
  Vec3 inside = box->TransformPoint({190, 95, 0});
  // Only 5 past the right edge. Once the box is turned by 30 degrees this point still lies within
  // its upright screen bounds, so a hit test on the bounds alone would accept it.
  Vec3 outside = box->TransformPoint({205, 50, 0});
  EXPECT_TRUE(rect_util::ContainsScreenPoint(*box, inside.xy()));
  EXPECT_FALSE(rect_util::ContainsScreenPoint(*box, outside.xy()));

  // The screen bounds enclose the rotated corners exactly.
  Vec3 c[4];
  box->GetWorldCorners(c);
  Rect b = rect_util::ScreenRect(*box);
  for (const Vec3& p : c) {
    EXPECT_GE(p.x, b.x - 1e-3f);
    EXPECT_LE(p.x, b.xMax() + 1e-3f);
    EXPECT_GE(p.y, b.y - 1e-3f);
    EXPECT_LE(p.y, b.yMax() + 1e-3f);
  }
  // Containment alone would also pass for bounds that are too large, so the left and top sides are
  // matched to the outermost corners.
  EXPECT_NEAR(b.x, std::min({c[0].x, c[1].x, c[2].x, c[3].x}), 1e-3f);
  EXPECT_NEAR(b.yMax(), std::max({c[0].y, c[1].y, c[2].y, c[3].y}), 1e-3f);
}

TEST_F(RectUtilTest, ARectangleTurnedAboutTheVerticalAxisNarrowsAndIsMissedEdgeOn) {
  Vec3 centre = box->TransformPoint({100, 50, 0});
  // The left edge holds the pivot and stays put. cos 60 is 0.5, so the 200 wide box covers 100 px:
  // 90 from the left is a hit, 110 a miss.
  box->SetLocalEulerAngles({0, 60, 0});  // half as wide on screen
  Rect b = rect_util::ScreenRect(*box);
  EXPECT_NEAR(b.width, 100, 0.05f);
  EXPECT_TRUE(rect_util::ContainsScreenPoint(*box, {b.x + 90, centre.y}));
  EXPECT_FALSE(rect_util::ContainsScreenPoint(*box, {b.x + 110, centre.y}));
  // Edge on, the box projects to a line and leaves no area for a point to fall in.
  box->SetLocalEulerAngles({0, 90, 0});
  EXPECT_FALSE(rect_util::ContainsScreenPoint(*box, centre.xy()));
}

}  // namespace
