#include "tutorial/hint_display.h"

#include <gtest/gtest.h>

#include "tutorial/hint_fixture.h"

namespace ember::test {
namespace {

using O = HintLabel::TextOrientation;

TEST(HintDisplay, IsHiddenAtCreationAndPausesOnlyFromTheEndOfTheFrameItWasShownIn) {
  HintScene s;
  s.h.Step();
  EXPECT_EQ(s.Group().alpha, 0);
  EXPECT_FALSE(s.Group().blocksRaycasts);
  EXPECT_EQ(eng::Time::timeScale(), 1.f);

  // Three samples: 1 in the frame of the show, 0 once that frame has ended, and 1 again straight
  // after Hide, with no step in between.
  std::vector<float> scales;
  s.display->ShowHint(s.picture, "Look", O::UP, true, nullptr);
  scales.push_back(eng::Time::timeScale());  // still this frame
  s.h.Step();
  scales.push_back(eng::Time::timeScale());
  s.display->Hide();
  scales.push_back(eng::Time::timeScale());
  EXPECT_EQ(scales, (std::vector<float>{1, 0, 1}));
  EXPECT_EQ(s.Pauses(), 1);
  EXPECT_EQ(s.Group().alpha, 0);
  EXPECT_FALSE(s.Group().interactable);
}

TEST(HintDisplay, CopiesTheTargetsLookAndPlacementIntoTheHighlight) {
  // At scale 1 and on a half-size screen (scale 0.5) the copy must cover
  // its target exactly on screen.
  for (eng::Vec2 screen : {eng::Vec2{1080, 1920}, eng::Vec2{540, 960}}) {
    SCOPED_TRACE(screen.x);
    HintScene s({}, screen);
    s.h.Step();
    s.picture->sprite = eng::test::FakeSprite("Card");
    eng::Transform& t = s.picture->transform();
    // A corner pivot, uneven scale and a rotation together make sure that a copy which drops any
    // one of them no longer covers the target.
    t.SetPivot({0, 1});
    t.SetLocalScale({1.5f, 2, 1});
    t.SetLocalEulerAngles({0, 0, 30});
    s.display->ShowHint(s.picture, "x", O::UP, false, nullptr);
    const eng::UIImage& highlight = *s.display->CardHighlight;
    const eng::Transform& ht = highlight.transform();
    EXPECT_EQ(highlight.sprite, s.picture->sprite);
    EXPECT_FALSE(highlight.raycastTarget);
    EXPECT_EQ(ht.pivot(), t.pivot());
    EXPECT_NEAR(ht.position().x, t.position().x, 0.01f);
    EXPECT_NEAR(ht.position().y, t.position().y, 0.01f);
    // The canvas scale is no part of the local scale, so the same numbers hold on both screens.
    EXPECT_NEAR(ht.localScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(ht.localScale().y, 2.f, 1e-4f);
    EXPECT_NEAR(ht.localEulerAngles().z, 30.f, 0.01f);
    eng::Rect a = eng::rect_util::ScreenRect(t), b = eng::rect_util::ScreenRect(ht);
    EXPECT_NEAR(a.x, b.x, 0.5f);
    EXPECT_NEAR(a.y, b.y, 0.5f);
    EXPECT_NEAR(a.width, b.width, 0.5f);
    EXPECT_NEAR(a.height, b.height, 0.5f);

    // The fourth argument decides whether the highlight takes taps itself; the same target shown
    // again with true must switch it on.
    s.display->ShowHint(s.picture, "x", O::UP, true, nullptr);
    EXPECT_TRUE(highlight.raycastTarget);
  }
}

TEST(HintDisplay, TwoShowsInOneFrameBothPauseAndTheLaterIsShown) {
  HintScene s;
  s.h.Step();
  int first = 0, second = 0;
  // Each show asks for its own pause at the end of the frame, hence two pauses in the log after
  // one step. The content and the callback are replaced, so Hide runs only the second one.
  s.display->ShowHint(s.picture, "first", O::UP, true, [&] { ++first; });
  s.display->ShowHint(s.button->GetComponent<eng::UIImage>(), "second", O::DOWN, true, [&] { ++second; });
  s.h.Step();
  EXPECT_EQ(s.Pauses(), 2);
  EXPECT_EQ(s.Text(), "second");
  EXPECT_EQ(s.display->Target(), s.button->GetComponent<eng::UIImage>());
  EXPECT_EQ(s.label->Orientation(), O::DOWN);
  s.display->Hide();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(HintDisplay, ShowingWhileVisibleChangesTheContentWithoutAPauseInBetween) {
  HintScene s;
  s.h.Step();
  int first = 0, second = 0;
  s.display->ShowHint(s.picture, "first", O::UP, true, [&] { ++first; });
  s.h.Step();
  // The text holds a backslash followed by the letter n, as a data file might, and must come out
  // as a real line break.
  s.display->ShowHint(s.picture, "second\\nline", O::LEFT, false, [&] { ++second; });
  // Several steps give a late extra pause or unpause time to reach the log before the counts are
  // checked.
  s.h.Step(3);
  EXPECT_EQ(s.Pauses(), 1);
  EXPECT_EQ(s.Unpauses(), 1);  // the one at creation
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  EXPECT_EQ(s.Text(), "second\nline");
  s.display->Hide();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(HintDisplay, AHintsCallbackRunsOnceEvenWhenTheDisplayIsHiddenAgain) {
  // A scripted step's hint ends its section from the callback; the next
  // list's first Hide() must not end it (and report it) a second time.
  HintScene s;
  s.h.Step();
  int calls = 0;
  s.display->ShowHint(s.picture, "x", O::UP, true, [&] { ++calls; });
  s.h.Step();
  s.display->Hide();
  s.display->Hide();
  EXPECT_EQ(calls, 1);
  s.display->ShowHint(s.picture, "y", O::UP, true, nullptr);
  s.display->Hide();
  EXPECT_EQ(calls, 1);
  // A callback that shows the next hint keeps that hint's own callback.
  int next = 0;
  s.display->ShowHint(s.picture, "z", O::UP, true, [&] { s.display->ShowHint(s.picture, "w", O::UP, true, [&] { ++next; }); });
  s.display->Hide();
  s.display->Hide();
  EXPECT_EQ(next, 1);
}

TEST(HintLabel, SitsOnTheChosenSideOfTheHighlightGrowingAwayFromIt) {
  struct Case {
    O orientation;
    eng::Vec2 pivot, at;  // at: the anchor on the 200 x 100 picture at (300, 400)
  } cases[] = {
      {O::UP, {0.5f, 0}, {300, 450}},    {O::RIGHT, {0, 0.5f}, {400, 400}}, {O::DOWN, {0.5f, 1}, {300, 350}},
      // No side asked for: still beside it, never over it.
      {O::LEFT, {1, 0.5f}, {200, 400}}, {O::CENTER, {0.5f, 0}, {300, 450}},
  };
  HintScene s;
  s.h.Step();
  EXPECT_EQ(s.label->Orientation(), O::UP);
  for (const Case& c : cases) {
    s.display->ShowHint(s.picture, "x", c.orientation, true, nullptr);
    s.h.Step();
    SCOPED_TRACE(TextOrientationName(c.orientation));
    EXPECT_EQ(s.label->transform().pivot(), c.pivot);
    EXPECT_NEAR(s.label->transform().position().x, c.at.x, 0.5f);
    EXPECT_NEAR(s.label->transform().position().y, c.at.y, 0.5f);
  }
}

TEST(HintLabel, IsPushedBackInsideTheScreenAndFollowsWhileTheGameIsPaused) {
  HintScene s;
  s.h.Step();
  // A 200 px label, pivot x 0.5, on a 1080 px screen: 50 px back from the
  // right edge at x = 1030, 40 px in from the left at x = 60.
  struct Case {
    float x, expected;
  } cases[] = {{1030, 980}, {60, 100}, {540, 540}};
  // CENTER puts the anchor in the middle of the picture, so the picture's x is also the x the
  // label would have without the push.
  s.display->ShowHint(s.picture, "x", O::CENTER, true, nullptr);
  s.h.Step();
  // Without a real pause the loop would prove nothing about following in a paused game, so the
  // test stops here.
  ASSERT_EQ(eng::Time::timeScale(), 0.f);
  for (const Case& c : cases) {
    s.picture->transform().SetPosition({c.x, 960, 0});
    s.display->ShowHint(s.picture, "x", O::CENTER, true, nullptr);
    s.h.Step();  // paused: only the per-frame follow moves it
    EXPECT_NEAR(s.label->transform().position().x, c.expected, 0.5f) << c.x;
  }
}

TEST(HintLabel, FollowingAnAnchorItHidesWhenTheAnchorIsGone) {
  HintScene s;
  s.h.Step();
  s.display->ShowHint(s.picture, "x", O::UP, true, nullptr);
  s.label->SetOrientation(O::UP);  // by the anchor, not placed by room
  s.h.Step();
  EXPECT_EQ(s.label->GetComponent<eng::UIGroup>()->alpha, 1);
  eng::Destroy(&s.label->UpTarget->gameObject());
  s.h.Step(2);
  EXPECT_EQ(s.label->GetComponent<eng::UIGroup>()->alpha, 0);
}

}  // namespace
}  // namespace ember::test
