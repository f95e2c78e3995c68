// Sliders, aspect keepers and image fills.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input_driver.h"
#include "engine/ui/ui.h"
#include "support/harness.h"

using namespace eng;

namespace {

// Checks widgets by the numbers they produce: slider values, sizes kept to an aspect ratio, and
// the shapes an image is drawn with. The base fixture supplies just a canvas; the slider fixture
// adds a bar with fill and handle and records the change notifications, while the other tests
// create their own objects and mostly run tables of cases. Touches and changes of a parent's size
// show after a step. Slider setters, fill shapes and draw rectangles are read directly after the
// call.
constexpr Vec2 kCentre{1125 / 2.0f, 2436 / 2.0f};

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Build([&] {
      canvas = &GameObject::CreateUI("Canvas")->transform();
      canvas->gameObject().AddComponent<Canvas>();
    });
  }
  test::Harness h;
  Transform* canvas = nullptr;
};

// ---- slider ----------------------------------------------------------------------

class SliderTest : public WidgetTest {
 protected:
  // The base has to run first, because it makes the canvas that the bar is parented to.
  void SetUp() override {
    WidgetTest::SetUp();
    auto* go = GameObject::CreateUI("Volume", canvas);
    go->transform().SetSizeDelta({400, 40});  // x from centre - 200 to centre + 200
    go->AddComponent<UIImage>();
    fill = &GameObject::CreateUI("Fill", &go->transform())->transform();
    // Spans the whole bar at first; the slider then shows its value by moving the right anchor.
    fill->SetAnchors({0, 0}, {1, 1});
    handle = &GameObject::CreateUI("Handle", &go->transform())->transform();
    slider = go->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->onValueChanged.push_back([this](float v) { changes.push_back(v); });
    h.Step();
  }
  Slider* slider = nullptr;
  Transform *fill = nullptr, *handle = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, ClampsRoundsAndNotifiesOnlyOnChange) {
  struct Case {
    float min, max;
    bool whole;
    float set, expect;
  };
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 1.5f, 1},  {0, 1, false, -2, 0},
      {0, 10, true, 3.4f, 3},      {0, 10, true, 3.6f, 4},  {0, 10, true, 12, 10},
      {2, 5, true, -1, 2},         {0.1f, 1, false, 0, 0.1f},
  };
  for (const Case& c : cases) {
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->wholeNumbers = c.whole;
    // Starts from the minimum without a notification, so a result equal to the minimum counts as
    // no change. For example 3.6 rounds to 4 and notifies once, while -1 in the range 2 to 5 is
    // clamped to 2 and stays silent.
    slider->SetValueWithoutNotify(c.min);
    changes.clear();
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expect) << c.set;
    EXPECT_EQ(changes.size(), c.expect != c.min ? 1u : 0u) << c.set;
    slider->SetValue(c.set);  // the same value again: no news
    EXPECT_EQ(changes.size(), c.expect != c.min ? 1u : 0u) << c.set;
  }
}

TEST_F(SliderTest, PressAndDragFollowThePointerAndMoveFillAndHandle) {
  // The value is the distance from the left end over the width: (-100 + 200) / 400 = 0.25. Later
  // +100 gives 0.75, and +900 gives 2.75, which is held at 1.
  InputDriver::TouchDown(kCentre + Vec2{-100, 0});  // a quarter of the way
  h.Step();
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
  // Both x anchors of the handle sit at the value, so it moves without being stretched.
  EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.25f);
  EXPECT_FLOAT_EQ(handle->anchorMax().x, 0.25f);
  InputDriver::TouchMove(kCentre + Vec2{100, 300});  // off the bar vertically still drags
  h.Step();
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  InputDriver::TouchMove(kCentre + Vec2{900, 0});  // past the end
  h.Step();
  EXPECT_FLOAT_EQ(slider->value(), 1);
  InputDriver::TouchUp(kCentre + Vec2{900, 0});
  h.Step();
  // The release at the same point adds no fourth entry.
  EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1}));

  // A press at the left end would set 0, so a value still at 1 shows that the group blocked it.
  slider->gameObject().AddComponent<UIGroup>()->interactable = false;
  InputDriver::TouchDown(kCentre + Vec2{-200, 0});
  h.Step();
  EXPECT_FLOAT_EQ(slider->value(), 1);
  InputDriver::TouchUp(kCentre + Vec2{-200, 0});
  h.Step();
}

// ---- aspect keeper -----------------------------------------------------------------

TEST_F(WidgetTest, AspectKeeperModes) {
  using M = AspectRatioKeeper::Mode;
  struct Case {
    M mode;
    float aspect;
    Vec2 size;  // from a parent of 400 x 200 and an own size of 100 x 50
  };
  // Fit takes the largest size that stays inside: aspect 4 in 400 x 200 is limited by the width,
  // 400 / 4 = 100 high. Envelope takes the smallest that covers the parent: 200 * 4 = 800 wide.
  // The other two start from the object's own 100 x 50, giving 100 / 0.5 = 200 and 50 * 3 = 150.
  const Case cases[] = {
      {M::FitInParent, 1, {200, 200}},      {M::FitInParent, 4, {400, 100}},
      {M::EnvelopeParent, 1, {400, 400}},   {M::EnvelopeParent, 4, {800, 200}},
      {M::WidthControlsHeight, 0.5f, {100, 200}}, {M::HeightControlsWidth, 3, {150, 50}},
      {M::None, 3, {100, 50}},
  };
  auto* parent = GameObject::CreateUI("Parent", canvas);
  parent->transform().SetSizeDelta({400, 200});
  parent->transform().SetAnchoredPosition({10, 20});
  for (const Case& c : cases) {
    GameObject* go = nullptr;
    h.engine().Build([&] {  // the keeper wakes with its settings in place
      go = GameObject::CreateUI("Kept", &parent->transform());
      go->transform().SetSizeDelta({100, 50});
      // The two modes that use the parent's size must override this offset, as the centre check
      // below shows.
      go->transform().SetAnchoredPosition({30, 30});
      auto* k = go->AddComponent<AspectRatioKeeper>();
      k->mode = c.mode;
      k->aspectRatio = c.aspect;
    });
    h.Step();
    EXPECT_NEAR(go->transform().rect().width, c.size.x, 1e-3f) << int(c.mode) << " " << c.aspect;
    EXPECT_NEAR(go->transform().rect().height, c.size.y, 1e-3f) << int(c.mode) << " " << c.aspect;
    if (c.mode == M::FitInParent || c.mode == M::EnvelopeParent) {
      // Going through the rectangle's centre keeps the check independent of the pivot the object
      // ends up with.
      Vec3 centre = go->transform().TransformPoint({go->transform().rect().center().x, go->transform().rect().center().y, 0});
      EXPECT_NEAR(centre.x, kCentre.x + 10, 1e-3f);  // centred on the parent
      EXPECT_NEAR(centre.y, kCentre.y + 20, 1e-3f);
    }
    Destroy(go);
  }
  h.Step();

  // A parent that changes size is followed on the next frame.
  auto* go = GameObject::CreateUI("Follows", &parent->transform());
  go->AddComponent<AspectRatioKeeper>()->aspectRatio = 2;
  h.Step();
  // At aspect 2 the width of 100 is now the limit, so the height becomes 100 / 2 = 50.
  parent->transform().SetSizeDelta({100, 500});
  h.Step();
  EXPECT_NEAR(go->transform().rect().width, 100, 1e-3f);
  EXPECT_NEAR(go->transform().rect().height, 50, 1e-3f);
}

// ---- image fill ---------------------------------------------------------------------

float FanArea(const std::vector<UIImage::FillVertex>& fan) {
  float a = 0;
  for (size_t i = 1; i + 1 < fan.size(); ++i) {
    Vec2 p = fan[0].pos, q = fan[i].pos, r = fan[i + 1].pos;
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

TEST_F(WidgetTest, FillShapesCoverTheFilledShare) {
  auto* img = GameObject::CreateUI("Bar", canvas)->AddComponent<UIImage>();
  img->type = ImageType::Filled;
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount, share;
  };
  // The share of the area must equal the amount even though the rectangle is twice as wide as
  // high. An eighth of a full turn is expected to reach a corner: 100 * 50 / 2 = 2500, which is
  // 0.125 of 20000. A true 45 degree angle would cover only 1250.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, 0.3f, 0.3f}, {FillMethod::Horizontal, 1, true, 0.3f, 0.3f},
      {FillMethod::Vertical, 1, true, 0.6f, 0.6f},   {FillMethod::Radial360, 0, true, 0.125f, 0.125f},
      {FillMethod::Radial360, 2, false, 0.5f, 0.5f}, {FillMethod::Radial360, 3, true, 0.75f, 0.75f},
      {FillMethod::Radial180, 0, true, 0.5f, 0.5f},  {FillMethod::Radial180, 3, false, 1, 1},
      {FillMethod::Radial90, 0, true, 0.5f, 0.5f},   {FillMethod::Radial90, 2, false, 0.5f, 0.5f},
      {FillMethod::Radial360, 1, true, 0, 0},
  };
  const Rect r{-100, -50, 200, 100};
  std::vector<UIImage::FillVertex> fan;
  for (const Case& c : cases) {
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    // The same vector serves for all cases, so the call has to replace its contents; leftover
    // vertices would spoil the area.
    img->FillShape(r, fan);
    EXPECT_NEAR(FanArea(fan), c.share * 200 * 100, 1) << int(c.method) << "/" << c.origin << " " << c.amount;
    for (const auto& v : fan) {  // positions and uvs agree
      EXPECT_NEAR(v.pos.x, r.x + v.uv.x * r.width, 1e-3f);
      EXPECT_NEAR(v.pos.y, r.y + v.uv.y * r.height, 1e-3f);
    }
  }

  // Where the fill starts: from the right it keeps the right end; clockwise
  // from the bottom it sweeps through the lower left first.
  img->fillMethod = FillMethod::Horizontal;
  img->fillOrigin = 1;
  img->fillAmount = 0.25f;
  img->FillShape(r, fan);
  for (const auto& v : fan) EXPECT_GE(v.uv.x, 0.75f - 1e-5f);
  img->fillMethod = FillMethod::Radial360;
  img->fillOrigin = 0;
  img->fillClockwise = true;
  // The amount is still 0.25, so a quarter turn from the bottom centre covers just the lower left
  // quarter, where both uvs are at most 0.5.
  img->FillShape(r, fan);
  for (const auto& v : fan) {
    EXPECT_LE(v.uv.x, 0.5f + 1e-5f);
    EXPECT_LE(v.uv.y, 0.5f + 1e-5f);
  }

  // The amount of 0.25 is still set but must have no effect on this type.
  img->type = ImageType::Simple;  // only a filled image clips
  img->FillShape(r, fan);
  EXPECT_NEAR(FanArea(fan), 200 * 100, 1e-2f);
}

TEST_F(WidgetTest, NativeSizeAndPreservedAspectFollowTheSprite) {
  auto pic = std::make_shared<eng::Image>(64, 32);
  auto sprite = std::make_shared<Sprite>();
  sprite->image = pic;
  auto* img = GameObject::CreateUI("Pic", canvas)->AddComponent<UIImage>();
  img->sprite = sprite;
  // With stretched anchors the size delta is relative to the parent, so SetNativeSize has to
  // arrive at 64 x 32 in spite of them.
  img->transform().SetAnchors({0, 0}, {1, 1});
  img->SetNativeSize();
  EXPECT_EQ(img->transform().size(), Vec2(64, 32));

  // Gives a 100 x 100 rectangle only if SetNativeSize has brought the anchors together; if they
  // were still stretched, the delta would be added to the parent's size.
  img->transform().SetSizeDelta({100, 100});
  img->preserveAspect = true;
  // The sprite is 2 to 1, so it takes the full width of 100 and a height of 50, centred, which
  // puts its lower edge at -25.
  Rect d = img->DrawRect(img->transform().rect());
  EXPECT_EQ(d, Rect(-50, -25, 100, 50));
}

}  // namespace
