// --speed runs more frames of the normal length, never longer frames.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/sdl/frame_pacer.h"

namespace eng {
namespace {

TEST(FramePacerTest, StepsPerShownFrameAddUpToTheSpeed) {
  struct Case {
    float speed;
    bool fixedFrames;
    std::vector<int> steps;  // for the first shown frames
  } cases[] = {
      {1, true, {1, 1, 1, 1}},
      {10, true, {10, 10, 10}},
      {2.5f, true, {2, 3, 2, 3}},
      {0.5f, true, {0, 1, 0, 1}},
      {3, false, {3, 3}},
      {0.5f, false, {1, 1}},  // a window shows slow motion instead
      {0, true, {1, 1}},      // no speed at all is taken as normal speed
  };
  for (const Case& c : cases) {
    FramePacer pacer(c.speed);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      FramePacer::Frames f = pacer.Next(c.fixedFrames);
      EXPECT_EQ(f.steps, c.steps[i]) << "speed " << c.speed << " frame " << i;
      EXPECT_FLOAT_EQ(f.scale, !c.fixedFrames && c.speed < 1 ? c.speed : 1.0f) << "speed " << c.speed;
    }
  }
}

TEST(FramePacerTest, AShownFrameRunsABoundedNumberOfSteps) {
  // A speed no frame can run: a window gets the bound and owes nothing after,
  // so it never freezes on a count it cannot reach.
  for (float speed : {1e9f, 1e30f, 241.0f}) {
    FramePacer window(speed);
    for (int i = 0; i < 3; ++i) {
      const FramePacer::Frames f = window.Next(false);
      EXPECT_EQ(f.steps, FramePacer::kMaxShownSteps) << "speed " << speed;
      EXPECT_TRUE(f.capped);
    }
  }
  FramePacer fast(240);
  EXPECT_FALSE(fast.Next(false).capped);
  // Unwatched frames go much further, but the count stays an int.
  FramePacer headless(1e30f);
  EXPECT_EQ(headless.Next(true).steps, FramePacer::kMaxFixedSteps);
}

}  // namespace
}  // namespace eng
