/*
 * Checks where a label goes when it follows another UI object. FollowScene builds a canvas with a
 * target and a label; the tests move the target, hand it over with SetTarget and read back the
 * label's position and its group's alpha. SetTarget places the label at once, while later moves of
 * the target need simulated time to show.
 */
#include "map/follow_target.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace ember {
namespace {

// A 200 x 100 label with a centred pivot on a 1080 x 1920 screen at scale 1.
struct FollowScene {
  eng::test::Harness h{ScreenOptions()};
  // Static because it runs while h is being initialised, before the rest of the scene exists.
  static eng::test::Harness::Options ScreenOptions() {
    eng::test::Harness::Options o;
    o.screen = {1080, 1920};
    return o;
  }
  FollowTarget* label = nullptr;
  eng::GameObject* target = nullptr;

  FollowScene() {
    h.Build([this] {
      auto* root = eng::GameObject::CreateUI("Overlay");
      auto* canvas = root->AddComponent<eng::Canvas>();
      // The same size as the screen, so canvas units are pixels and the expected positions need no
      // scaling.
      canvas->referenceResolution = {1080, 1920};
      target = eng::GameObject::CreateUI("Target", &root->transform());
      auto* go = eng::GameObject::CreateUI("Label", &root->transform());
      go->transform().SetSizeDelta({200, 100});
      go->AddComponent<eng::UIGroup>();
      label = go->AddComponent<FollowTarget>();
      label->ConfineToScreen = true;
    });
    h.Step();
  }
};

TEST(FollowTarget, ConfinedLabelIsPushedBackInsideTheScreen) {
  // With half sizes of 100 and 50, the centre may lie from 100 to 980 across and from 50 to 1870
  // up: at 1030 the right edge would be at 1130, so the label moves back by 50.
  struct Case {
    eng::Vec2 at, expected;
  } cases[] = {
      {{1030, 960}, {980, 960}},  // 50 px past the right edge
      {{60, 960}, {100, 960}},    // 40 px past the left edge
      {{540, 1900}, {540, 1870}},  // past the top
      {{540, 10}, {540, 50}},      // past the bottom
      {{540, 960}, {540, 960}},    // inside: left alone
  };
  FollowScene s;
  for (const Case& c : cases) {
    s.target->transform().SetPosition({c.at.x, c.at.y, 0});
    s.label->SetTarget(&s.target->transform());
    eng::Vec3 p = s.label->transform().position();
    EXPECT_NEAR(p.x, c.expected.x, 0.5f) << c.at.x << "," << c.at.y;
    EXPECT_NEAR(p.y, c.expected.y, 0.5f) << c.at.x << "," << c.at.y;
  }
}

TEST(FollowTarget, FollowsAtPhysicsStepsAndHidesWhenTheTargetDies) {
  FollowScene s;
  s.label->ConfineToScreen = false;
  s.target->transform().SetPosition({300, 400, 0});
  s.label->SetTarget(&s.target->transform());
  auto* group = s.label->GetComponent<eng::UIGroup>();
  EXPECT_EQ(group->alpha, 1.f);
  s.target->transform().SetPosition({500, 700, 0});
  s.h.RunFor(0.1f);
  EXPECT_NEAR(s.label->transform().position().x, 500, 0.5f);
  // The label must survive losing its target: it turns invisible and keeps its last position.
  eng::Destroy(s.target);
  s.h.RunFor(0.1f);
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_NEAR(s.label->transform().position().x, 500, 0.5f);  // stays where it was
}

TEST(FollowTarget, HeldStillItOpensInsideTheMarginAndStaysWhileTheTargetMoves) {
  FollowScene s;
  s.label->HoldStill = true;
  s.label->ScreenMargins = {30, 30, 30, 30};
  s.target->transform().SetPosition({1030, 960, 0});
  s.label->SetTarget(&s.target->transform());
  EXPECT_NEAR(s.label->transform().position().x, 950, 0.5f) << "100 px half width and 30 px from the edge";
  // Moved after the label has opened; neither its position nor its visibility may change.
  s.target->transform().SetPosition({400, 500, 0});
  s.h.RunFor(0.5f);
  EXPECT_NEAR(s.label->transform().position().x, 950, 0.5f);
  EXPECT_NEAR(s.label->transform().position().y, 960, 0.5f);
  EXPECT_EQ(s.label->GetComponent<eng::UIGroup>()->alpha, 1.f);
}

}  // namespace
}  // namespace ember
