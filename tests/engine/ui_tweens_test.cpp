// The object shortcuts of the tween library: what each animates, its key, and
// that it dies with its object.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_tweens.h"
#include "support/harness.h"

using namespace eng;

namespace {

// Runs the tween shortcuts against one object that carries an image, a group and an audio source,
// and reads the animated values back after simulated time. SetUp builds the object under a canvas;
// a test then starts tweens and lets the harness run frames, which moves them. A tween is looked
// up by the address of the component it changes, so the question can still be asked once that
// component is gone. Waits for an end run slightly past the duration, so the result does not
// depend on a frame landing exactly on it.
class UITweensTest : public ::testing::Test {
  public:  // the case table reaches in
  void SetUp() override {
    h.Build([&] {
      auto* c = GameObject::CreateUI("Canvas");
      c->AddComponent<Canvas>();
      obj = GameObject::CreateUI("Thing", &c->transform());
      img = obj->AddComponent<UIImage>();
      group = obj->AddComponent<UIGroup>();
      audio = obj->AddComponent<AudioSource>();
    });
    h.Step();
  }
  Transform& t() { return obj->transform(); }
  void RunFor(float s) { h.RunFor(s); }
  test::Harness h;
  GameObject* obj = nullptr;
  UIImage* img = nullptr;
  UIGroup* group = nullptr;
  AudioSource* audio = nullptr;
};

// Compares plain numbers, so Euler angles of 359.9 and 0 count as far apart although they nearly
// coincide.
bool Near(Vec3 a, Vec3 b, float eps = 1e-3f) {
  return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

TEST_F(UITweensTest, EachShortcutReachesItsEndAndIsKeyedToWhatItAnimates) {
  constexpr Vec2 kCentre{1125 / 2.0f, 2436 / 2.0f};
  // For one shortcut: start launches it, reached tests for the end state, and key gives the
  // address it must be registered under. The lambdas take the fixture as a parameter, so they read
  // its members when called.
  struct Case {
    std::string name;
    std::function<void(UITweensTest&)> start;
    std::function<bool(UITweensTest&)> reached;
    std::function<const void*(UITweensTest&)> key;
  };
  // Shared by the rows that change the transform; the image, group and audio rows return their own
  // component.
  auto tr = [](UITweensTest& f) -> const void* { return &f.t(); };
  // Rows that compare with == need the last update to write the end value itself, not a rounded
  // interpolation. MoveY expects the x of the screen centre, because the reset puts the object
  // there and only y may change.
  const std::vector<Case> cases = {
      {"Move", [](auto& f) { tween::Move(f.t(), {100, 200, 0}, 0.5f); },
       [](auto& f) { return Near(f.t().position(), {100, 200, 0}); }, tr},
      {"MoveY", [](auto& f) { tween::MoveY(f.t(), 300, 0.5f); },
       [&](auto& f) { return Near(f.t().position(), {kCentre.x, 300, 0}); }, tr},
      {"LocalMoveX", [](auto& f) { tween::LocalMoveX(f.t(), -40, 0.5f); },
       [](auto& f) { return Near(f.t().localPosition(), {-40, 0, 0}); }, tr},
      {"AnchorPos", [](auto& f) { tween::AnchorPos(f.t(), {30, -20}, 0.5f); },
       [](auto& f) { return f.t().anchoredPosition() == Vec2(30, -20); }, tr},
      {"AnchorPosX", [](auto& f) { tween::AnchorPosX(f.t(), 800, 0.5f); },
       [](auto& f) { return f.t().anchoredPosition() == Vec2(800, 0); }, tr},
      {"AnchorPos3D", [](auto& f) { tween::AnchorPos3D(f.t(), {1, 2, -0.5f}, 0.5f); },
       [](auto& f) { return f.t().anchoredPosition3D() == Vec3(1, 2, -0.5f); }, tr},
      {"SizeDelta", [](auto& f) { tween::SizeDelta(f.t(), {300, 450}, 0.5f); },
       [](auto& f) { return f.t().sizeDelta() == Vec2(300, 450); }, tr},
      {"Scale", [](auto& f) { tween::Scale(f.t(), 1.2f, 0.5f); },
       [](auto& f) { return Near(f.t().localScale(), {1.2f, 1.2f, 1.2f}); }, tr},
      {"LocalRotate", [](auto& f) { tween::LocalRotate(f.t(), {0, 90, 0}, 0.5f); },
       [](auto& f) { return Near(f.t().localEulerAngles(), {0, 90, 0}, 0.05f); }, tr},
      {"RotateQuaternion", [](auto& f) { tween::RotateQuaternion(f.t(), Quat::Euler({0, 0, 120}), 0.5f); },
       [](auto& f) { return Near(f.t().rotation().EulerAngles(), {0, 0, 120}, 0.05f); }, tr},
      {"ColorTo", [](auto& f) { tween::ColorTo(*f.img, Color(1, 0, 0, 0.5f), 0.5f); },
       [](auto& f) { return f.img->color == Color(1, 0, 0, 0.5f); }, [](auto& f) -> const void* { return f.img; }},
      {"Fade image", [](auto& f) { tween::Fade(*f.img, 0.25f, 0.5f); },
       [](auto& f) { return f.img->color == Color(1, 1, 1, 0.25f); }, [](auto& f) -> const void* { return f.img; }},
      {"FillAmount", [](auto& f) { tween::FillAmount(*f.img, 0.3f, 0.5f); },
       [](auto& f) { return f.img->fillAmount == 0.3f; }, [](auto& f) -> const void* { return f.img; }},
      {"Fade group", [](auto& f) { tween::Fade(*f.group, 0, 0.5f); }, [](auto& f) { return f.group->alpha == 0; },
       [](auto& f) -> const void* { return f.group; }},
      {"Volume", [](auto& f) { tween::Volume(*f.audio, 0.2f, 0.5f); },
       [](auto& f) { return f.audio->volume == 0.2f; }, [](auto& f) -> const void* { return f.audio; }},
  };
  for (const Case& c : cases) {
    // Resets what more than one row changes. Without the color reset, Fade would start from the
    // half-transparent red that ColorTo leaves, and could not end at white with alpha 0.25.
    t().SetAnchoredPosition3D({0, 0, 0});
    t().SetLocalRotation(Quat::Identity());
    t().SetLocalScale({1, 1, 1});
    img->color = Color::White();
    c.start(*this);
    EXPECT_TRUE(tween::IsTweening(c.key(*this))) << c.name;
    // Half of the 0.5 s duration. The second run brings the total to 0.55 s, by which time the
    // value must have arrived and the key must be free again.
    RunFor(0.25f);
    EXPECT_FALSE(c.reached(*this)) << c.name << " arrived early";
    RunFor(0.3f);
    EXPECT_TRUE(c.reached(*this)) << c.name;
    EXPECT_FALSE(tween::IsTweening(c.key(*this))) << c.name;
  }
}

TEST_F(UITweensTest, PunchesAndShakesComeBackToWhereTheyStarted) {
  // Starting away from zero tells a return to the start apart from a reset to the origin.
  t().SetAnchoredPosition({10, 20});
  t().SetLocalEulerAngles({0, 0, 5});
  const Vec3 pos = t().localPosition();
  const Quat rot = t().localRotation();
  // The punches last 0.3 s and the shakes 0.5 s, so both are over within the 0.55 s that each
  // entry gets.
  std::vector<std::function<void()>> moves = {
      [&] { tween::PunchPosition(t(), {0, 40, 0}, 0.3f); },
      [&] { tween::PunchAnchorPos(t(), {15, 0}, 0.3f); },
      [&] { tween::PunchRotation(t(), {0, 0, 10}, 0.3f); },
      [&] { tween::PunchScale(t(), {0.5f, 0.5f, 0}, 0.3f); },
      [&] { tween::ShakePosition(t(), 0.5f, Vec3{20, 20, 0}, 10, 60); },
      [&] { tween::ShakeAnchorPos(t(), 0.5f, Vec2{20, 20}); },
      [&] { tween::ShakeRotation(t(), 0.5f, {0, 0, 30}); },
      [&] { tween::ShakeScale(t(), 0.5f, {0.3f, 0.3f, 0}); },
  };
  for (size_t i = 0; i < moves.size(); ++i) {
    moves[i]();
    RunFor(0.05f);  // a punch of 0.3 s at vibrato 10 passes its start again at 0.1 s
    // One difference is enough, as an effect here changes only one of position, rotation and
    // scale.
    bool moved = !Near(t().localPosition(), pos) || !(t().localRotation() == rot) ||
                 !Near(t().localScale(), {1, 1, 1});
    EXPECT_TRUE(moved) << i;
    // The next effect starts from whatever this one leaves, so the three checks compare with the
    // original pose, and drift cannot build up unseen.
    RunFor(0.5f);
    EXPECT_TRUE(Near(t().localPosition(), pos)) << i;
    EXPECT_TRUE(Near(t().localEulerAngles(), {0, 0, 5}, 1e-3f)) << i;
    EXPECT_TRUE(Near(t().localScale(), {1, 1, 1})) << i;
  }
}

TEST_F(UITweensTest, AQuaternionTweenTakesTheShortArcAndFillNeverOvershoots) {
  t().SetLocalRotation(Quat::Euler({0, 0, 350}));
  // From 350 to 30 the short arc is 40 degrees. Linear easing covers 20 of them in half the time,
  // and 350 + 20 = 370 reads as 10; the long way round would be at 190.
  tween::LocalRotateQuaternion(t(), Quat::Euler({0, 0, 30}), 1).SetEase(tween::Ease::Linear);
  RunFor(0.5f);
  EXPECT_NEAR(t().localEulerAngles().z, 10, 0.1f);  // through 0, not back through 180

  img->fillAmount = 0.5f;
  float highest = 0;
  // OutBack runs past its target before it settles, which would lift the fill above 1. Recording
  // the highest value in the update callback catches an overshoot that the final value would hide.
  tween::FillAmount(*img, 1, 0.5f).SetEase(tween::Ease::OutBack).OnUpdate([&] {
    highest = std::max(highest, img->fillAmount);
  });
  RunFor(0.6f);
  EXPECT_FLOAT_EQ(highest, 1);
  EXPECT_FLOAT_EQ(img->fillAmount, 1);
}

TEST_F(UITweensTest, TweensDieWithTheirObjectAndFreezeAtTimeScaleZero) {
  tween::AnchorPos(t(), {500, 0}, 1);
  tween::Fade(*img, 0, 1);
  RunFor(0.2f);
  // Frames still run at scale 0, but the tweens get no time, so the position must match exactly.
  // The scale has to go back to 1 before they can move on.
  Time::SetTimeScale(0);
  Vec2 held = t().anchoredPosition();
  RunFor(0.5f);
  EXPECT_EQ(t().anchoredPosition(), held);
  Time::SetTimeScale(1);
  RunFor(0.2f);
  EXPECT_NE(t().anchoredPosition(), held);

  // Saved while the object exists, since t() goes through obj. Afterwards the addresses are only
  // looked up, not followed.
  const void* tkey = &t();
  const void* ikey = img;
  // Just 0.4 s of scaled time has passed out of 1 s, so both tweens are still under way here.
  Destroy(obj);
  h.Step();
  RunFor(1);  // the library must not touch the freed object
  EXPECT_FALSE(tween::IsTweening(tkey));
  EXPECT_FALSE(tween::IsTweening(ikey));
}

}  // namespace
