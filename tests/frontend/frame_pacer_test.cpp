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

}  // namespace
}  // namespace eng
