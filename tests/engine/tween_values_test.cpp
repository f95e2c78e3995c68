// What tweens write: eases, snapping, loops, rotations, punches and shakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/tween/tween.h"
#include "support/tween_frames.h"

using namespace eng;
using namespace eng::tween;

namespace {

constexpr float kDt = test::kTweenFrame;
using test::TweenFrames;

// Default ease and random source are shared by all tweens, so both are put back before and after
// each test. Frame counts in these tests follow from 60 frames to a second: 30 frames take a
// one-second linear tween to 0.5.
class TweenValues : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    SetDefaultEase(Ease::OutQuad);
    SetRandomSource(nullptr);
  }
  void TearDown() override {
    // The setters capture locals of the test body, which are gone by now. Tweens still alive must
    // be dropped before anything steps them again.
    ResetAll();
    SetDefaultEase(Ease::OutQuad);
    SetRandomSource(nullptr);
  }
};

// ---- eases

struct EaseCase {
  Ease ease;
  float atHalf;
};

TEST(TweenEase, EndsAreExactAndMidpointsMatchTheCurves) {
  // Midpoints come from the usual formulas. InQuad is 0.5 * 0.5 = 0.25. InBack is t*t*((s+1)*t -
  // s) with s = 1.70158, so 0.25 * (1.35079 - 1.70158) = -0.0876975. An Out curve is one minus its
  // In curve at the mirrored time, hence 1.0876975 for OutBack.
  const EaseCase cases[] = {
      {Ease::Linear, 0.5f},         {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
      {Ease::InOutSine, 0.5f},      {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},      {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
      {Ease::InOutCubic, 0.5f},     {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
      {Ease::InOutQuart, 0.5f},     {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
      {Ease::InOutQuint, 0.5f},     {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
      {Ease::InOutExpo, 0.5f},      {Ease::InCirc, 0.1339746f},    {Ease::OutCirc, 0.8660254f},
      {Ease::InOutCirc, 0.5f},      {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
      {Ease::InOutBack, 0.5f},      {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
      {Ease::InOutElastic, 0.5f},   {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
      {Ease::InOutBounce, 0.5f},
  };
  // An ease added without a row here fails at once instead of going unchecked.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(kEaseCount));
  for (const auto& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    // Exact equality matters at the ends. The plain InExpo formula 2^(10*(t-1)) gives 0.03125 at
    // one half but about 0.001 at 0, so the ends cannot be left to the formula.
    EXPECT_EQ(Evaluate(c.ease, 0), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1), 1.0f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
    // Outside [0, 1] the progress is clamped.
    EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
  }
}

TEST(TweenEase, BackAndElasticOvershoot) {
  // Returns the lowest and highest of 1001 samples. As the curves pass through 0 and 1, the low is
  // at most 0 and the high at least 1, so a curve that stays in bounds gives exactly {0, 1}.
  auto range = [](Ease e, float overshoot = kDefaultOvershoot) {
    float lo = 1, hi = 0;
    for (int i = 0; i <= 1000; ++i) {
      float v = Evaluate(e, i / 1000.0f, overshoot);
      lo = std::min(lo, v), hi = std::max(hi, v);
    }
    return std::pair{lo, hi};
  };
  // InBack is lowest near t = 0.42, where its value is about -0.1; OutBack mirrors that above 1.
  EXPECT_NEAR(range(Ease::InBack).first, -0.1f, 0.005f);  // the classic 10% swing
  EXPECT_NEAR(range(Ease::OutBack).second, 1.1f, 0.005f);
  EXPECT_LT(range(Ease::InOutBack).first, -0.05f);
  EXPECT_GT(range(Ease::InOutBack).second, 1.05f);
  EXPECT_GT(range(Ease::OutElastic).second, 1.3f);
  EXPECT_LT(range(Ease::InElastic).first, -0.3f);
  // No overshoot at all: Back becomes the cubic curve.
  EXPECT_NEAR(Evaluate(Ease::InBack, 0.3f, 0), Evaluate(Ease::InCubic, 0.3f), 1e-6f);
  EXPECT_GE(range(Ease::OutBounce).first, 0.0f);
  EXPECT_LE(range(Ease::OutBounce).second, 1.0f);
}

// The ease is fixed when a tween is made. Halfway through, the first still follows OutQuad, 1 -
// 0.5 * 0.5 = 0.75, while the second is linear at 0.5.
TEST_F(TweenValues, DefaultEaseIsOutQuadAndAppliesToTweensMadeAfterTheChange) {
  float a = 0, b = 0;
  To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f);
  SetDefaultEase(Ease::Linear);
  To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f);
  TweenFrames(30);
  EXPECT_NEAR(a, 0.75f, 1e-4f);
  EXPECT_NEAR(b, 0.5f, 1e-4f);
  EXPECT_EQ(DefaultEase(), Ease::Linear);
}

TEST_F(TweenValues, CustomCurve) {
  float v = 0;
  To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f).SetEase([](float t) { return t < 0.5f ? 0.0f : 1.0f; });
  // Frames 29 and 31 lie on either side of the step at frame 30, so rounding in the summed time
  // cannot decide the result.
  TweenFrames(29);
  EXPECT_EQ(v, 0);
  TweenFrames(2);
  EXPECT_EQ(v, 10);
}

// ---- basic values

TEST_F(TweenValues, EveryValueTypeReachesItsEndExactly) {
  float f = 0.1f;
  Vec2 v2{1, 2};
  Vec3 v3{1, 2, 3};
  Color c = Color::White();
  To([&] { return f; }, [&](float x) { f = x; }, 0.3f, 0.4f);
  To([&] { return v2; }, [&](Vec2 x) { v2 = x; }, Vec2{-3.3f, 7.7f}, 0.4f).SetEase(Ease::OutBack);
  To([&] { return v3; }, [&](Vec3 x) { v3 = x; }, Vec3{0.1f, 0.2f, 0.7f}, 0.4f).SetEase(Ease::InElastic);
  To([&] { return c; }, [&](Color x) { c = x; }, Color::Bytes(255, 138, 138), 0.4f).SetEase(Ease::InOutSine);
  TweenFrames(12);
  EXPECT_NE(f, 0.3f);
  TweenFrames(12);
  EXPECT_EQ(f, 0.3f);
  EXPECT_EQ(v2, (Vec2{-3.3f, 7.7f}));
  EXPECT_EQ(v3, (Vec3{0.1f, 0.2f, 0.7f}));
  EXPECT_EQ(c, Color::Bytes(255, 138, 138));
  EXPECT_EQ(ActiveCount(), 0);
}

// The end is rounded as well, so 10.4 and -3.6 land on 10 and -4. The first tween writes on about
// 24 frames, which is why more than 20 values are expected.
TEST_F(TweenValues, SnappingWritesOnlyWholeNumbers) {
  float health = 100;
  std::vector<float> seen;
  To([&] { return health; }, [&](float v) { health = v, seen.push_back(v); }, 73.0f, 0.4f).SetSnapping(true);
  Vec2 pos{0, 0};
  bool allWhole = true;
  To([&] { return pos; },
     [&](Vec2 p) {
       pos = p;
       allWhole = allWhole && p.x == std::round(p.x) && p.y == std::round(p.y);
     },
     Vec2{10.4f, -3.6f}, 0.5f)
      .SetSnapping(true);
  TweenFrames(40);
  ASSERT_GT(seen.size(), 20u);
  for (float v : seen) EXPECT_EQ(v, std::round(v)) << v;
  EXPECT_EQ(health, 73);
  EXPECT_TRUE(allWhole);
  EXPECT_EQ(pos, (Vec2{10, -4}));
}

TEST_F(TweenValues, LoopTypes) {
  float r = 0, y = 0, inc = 0;
  auto make = [](float& v) {
    return To([&v] { return v; }, [&v](float x) { v = x; }, 10.0f, 0.2f).SetEase(Ease::Linear);
  };
  make(r).SetLoops(2, LoopType::Restart);
  make(y).SetLoops(3, LoopType::Yoyo);
  make(inc).SetLoops(2, LoopType::Incremental);
  struct Expect {
    int frame;
    float restart, yoyo, incremental;
  };
  // One loop is 12 frames. At frame 18, halfway through the second, Restart is at 5 again, Yoyo is
  // at 5 on its way back and Incremental is at 10 + 5 = 15. On a boundary the finished loop's end
  // shows: Restart reads 10 at frame 12, not 0. Tweens that run out of loops keep their last
  // value.
  const Expect expect[] = {{6, 5, 5, 5}, {12, 10, 10, 10}, {18, 5, 5, 15}, {24, 10, 0, 20}, {30, 10, 5, 20}, {36, 10, 10, 20}};
  int frame = 0;
  for (const auto& e : expect) {
    TweenFrames(e.frame - frame);
    frame = e.frame;
    SCOPED_TRACE(frame);
    EXPECT_NEAR(r, e.restart, 1e-4f);
    EXPECT_NEAR(y, e.yoyo, 1e-4f);
    EXPECT_NEAR(inc, e.incremental, 1e-4f);
  }
}

TEST_F(TweenValues, FromAndRelativeReadTheValueAtStart) {
  float from = 10, rel = 5;
  // The delay is 6 frames. The value becomes 20 at frame 3, so the tween runs from 0 to 20 and is
  // at 10 after 15 of its 30 frames. The relative one ends at 6 + 3 = 9, not 8.
  From([&] { return from; }, [&](float x) { from = x; }, 0.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.1f);
  To([&] { return rel; }, [&](float x) { rel = x; }, 3.0f, 0.5f).SetRelative().SetDelay(0.1f);
  TweenFrames(3);
  from = 20, rel = 6;  // changed before they start
  TweenFrames(3);            // started at 0.1: From jumps to its start value
  EXPECT_NEAR(from, 0.0f, 1e-4f);
  TweenFrames(15);
  EXPECT_NEAR(from, 10.0f, 1e-3f);
  TweenFrames(20);
  EXPECT_EQ(from, 20);
  EXPECT_EQ(rel, 9);
}

TEST_F(TweenValues, RestartReplaysTheStartValuesOfTheFirstRun) {
  float v = 0;
  // Without SetAutoKill(false) the finished tween would be gone and Restart would have nothing to
  // act on. It also means the tween stays alive until the Kill at the end.
  Tween t = To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false);
  TweenFrames(40);
  EXPECT_EQ(v, 10);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  // A restart that read the value anew would start from 5 and stand at 7.5 after 15 frames; the
  // kept start of 0 gives 5.
  v = 5;
  t.Restart();
  EXPECT_EQ(v, 0);  // rewound at once
  TweenFrames(15);
  EXPECT_NEAR(v, 5, 1e-4f);
  TweenFrames(20);
  EXPECT_EQ(v, 10);
  t.Kill();
}

// ---- rotations

Vec3 EulerOf(const Quat& q) { return q.EulerAngles(); }

TEST_F(TweenValues, RotationTakesTheShortWayUnlessAskedNotTo) {
  // From 350 to 10 the short way is 20 degrees forward, so at three quarters the angle is 350 + 15
  // = 365, that is 5. The 720 degree spin ends on the rotation it began with and would not move at
  // all by the short way.
  Quat fast = Quat::Euler({0, 0, 350}), spin = Quat::Identity();
  ToRotation([&] { return fast; }, [&](Quat q) { fast = q; }, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
  ToRotation([&] { return spin; }, [&](Quat q) { spin = q; }, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360)
      .SetEase(Ease::Linear);
  TweenFrames(30);
  float z = EulerOf(fast).z;
  EXPECT_TRUE(z < 0.1f || z > 359.9f) << z;  // through 0, not through 180
  TweenFrames(15);
  EXPECT_NEAR(EulerOf(fast).z, 5, 1e-2f);
  EXPECT_NEAR(EulerOf(spin).z, 180, 1e-2f);  // 540 of 720
  TweenFrames(20);
  EXPECT_NEAR(EulerOf(fast).z, 10, 1e-3f);
  EXPECT_NEAR(EulerOf(spin).z, 0, 1e-3f);
}

// With no length there is still a first update: creation writes nothing, and one frame both sets
// the end and reports completion.
TEST_F(TweenValues, ZeroLengthTweenSetsItsEndOnItsFirstUpdate) {
  Quat rot = Quat::Euler({0, 0, 30});
  bool done = false;
  ToRotation([&] { return rot; }, [&](Quat q) { rot = q; }, {0, 0, 0}, 0).OnComplete([&] { done = true; });
  EXPECT_EQ(rot, Quat::Euler({0, 0, 30}));  // nothing before the tween step
  TweenFrames(1);
  EXPECT_TRUE(done);
  EXPECT_NEAR(EulerOf(rot).z, 0, 1e-3f);
}

// ---- punches and shakes

struct Trace {
  std::vector<Vec3> values;
  // Looks at the samples in [from, to). Both bounds are clamped, to first and then from, so the
  // subspan stays within the vector. An empty range yields 0, which would pass any upper limit, so
  // callers should check the sample count first.
  float MaxAbs(int axis, size_t from = 0, size_t to = SIZE_MAX) const {
    float m = 0;
    const size_t end = std::min(to, values.size()), begin = std::min(from, end);
    for (const Vec3& v : std::span(values).subspan(begin, end - begin))
      m = std::max(m, std::fabs(axis == 0 ? v.x : axis == 1 ? v.y : v.z));
    return m;
  }
};

// With elasticity 1 the value swings at least 3 below the start; with 0 it only goes out and comes
// back. The start 100.3 has no exact float form, so the equality check catches any residue left by
// adding and removing offsets.
TEST_F(TweenValues, PunchSwingsAroundTheStartAndEndsExactlyOnIt) {
  struct Case {
    float elasticity;
    bool swingsPastStart;
  };
  for (Case c : {Case{1, true}, Case{0, false}}) {
    SCOPED_TRACE(c.elasticity);
    Vec3 pos{100.3f, 50, 0};
    float minX = 1e9f, maxX = -1e9f;
    Punch([&] { return pos; },
          [&](Vec3 p) {
            pos = p;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
          },
          Vec3{10, 0, 0}, 0.3f, 20, c.elasticity);
    TweenFrames(25);
    EXPECT_EQ(pos, (Vec3{100.3f, 50, 0}));
    EXPECT_GT(maxX, 100.3f + 7);
    EXPECT_LE(maxX, 100.3f + 10 + 1e-3f);
    if (c.swingsPastStart) EXPECT_LT(minX, 100.3f - 3);
    else EXPECT_GE(minX, 100.3f - 1e-4f);
  }
}

TEST_F(TweenValues, RotationPunchAboutTheDepthAxisReturnsTheSameQuaternion) {
  const Quat start = Quat::Euler({10, 20, 30});
  Quat rot = start;
  float maxDev = 0;
  PunchRotation([&] { return rot; },
                [&](Quat q) {
                  rot = q;
                  float d = std::fabs(q.EulerAngles().z - 30);
                  // Takes the shorter way round the circle: a swing of -40 from 30 reads as 350, a
                  // difference of 320, which counts as 40.
                  maxDev = std::max(maxDev, std::min(d, 360 - d));
                },
                {0, 0, 45}, 0.3f, 20, 1);
  TweenFrames(10);
  EXPECT_NE(rot, start);
  TweenFrames(15);
  EXPECT_EQ(rot, start);
  EXPECT_GT(maxDev, 30);
  EXPECT_LE(maxDev, 45.01f);
}

// A punch begins and ends on its start value, so the backward second loop must end there too. Two
// loops take 60 frames, and 70 have run by the final check.
TEST_F(TweenValues, PunchInYoyoLoopsEndsOnTheStart) {
  Quat rot = Quat::Identity();
  Tween t = PunchRotation([&] { return rot; }, [&](Quat q) { rot = q; }, {0, 0, 1}, 0.5f, 10, 1)
                .SetLoops(2, LoopType::Yoyo);
  TweenFrames(20);
  EXPECT_NE(rot, Quat::Identity());
  TweenFrames(50);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(rot, Quat::Identity());
}

TEST_F(TweenValues, ShakeStaysWithinItsStrengthFadesAndEndsOnTheStart) {
  Vec3 pos{5, 5, 0};
  Trace tr;
  // Offsets from the start are recorded, not positions, so the limits below compare directly with
  // the strength of 20.
  Shake([&] { return pos; }, [&](Vec3 p) { pos = p, tr.values.push_back(p - Vec3{5, 5, 0}); }, 0.5f,
        {20, 20, 0}, 10, 60, false, true);
  TweenFrames(40);
  EXPECT_EQ(pos, (Vec3{5, 5, 0}));
  // Guards the slices below: up to 30 samples are indexed, and a missing tail would look like a
  // perfect fade.
  ASSERT_GE(tr.values.size(), 30u);
  EXPECT_LE(tr.MaxAbs(0), 20.0f);
  EXPECT_LE(tr.MaxAbs(1), 20.0f);
  EXPECT_EQ(tr.MaxAbs(2), 0.0f);
  // Both axes are taken together, since a shake may lean mostly along one of them at a given time.
  float early = std::max(tr.MaxAbs(0, 0, 15), tr.MaxAbs(1, 0, 15));
  float late = std::max(tr.MaxAbs(0, 24, 30), tr.MaxAbs(1, 24, 30));
  EXPECT_GT(early, 8);
  EXPECT_LT(late, early / 2);  // fading out
}

TEST_F(TweenValues, ShakeFollowsTheRandomSourceAndSnaps) {
  auto run = [](uint32_t seed, bool snapping) {
    // Each run installs a generator with its own state, so equal seeds replay equal paths.
    // Shifting by 8 leaves 24 bits, which a float holds exactly; dividing by 2^24 gives a value
    // from 0 up to but not including 1.
    SetRandomSource([s = seed]() mutable {
      s = s * 1664525u + 1013904223u;
      return static_cast<float>(s >> 8) / 16777216.0f;
    });
    Vec2 p{3, 4};
    std::vector<Vec2> path;
    Shake([&] { return p; }, [&](Vec2 v) { p = v, path.push_back(v); }, 0.3f, Vec2{10, 10}, 10, 90, snapping, false);
    // The shake lasts 18 frames. Running past its end matters because its callbacks refer to p and
    // path, which vanish when the lambda returns.
    TweenFrames(25);
    EXPECT_EQ(p, (Vec2{3, 4}));
    return path;
  };
  EXPECT_EQ(run(7, false), run(7, false));
  EXPECT_NE(run(7, false), run(8, false));
  for (Vec2 v : run(9, true)) {
    EXPECT_EQ(v.x, std::round(v.x));
    EXPECT_EQ(v.y, std::round(v.y));
  }
}

// The 15 frame shake is seen off its start at frame 5 and must then return to the identical
// quaternion, not merely to an equal angle.
TEST_F(TweenValues, RotationShakeEndsOnTheSameQuaternion) {
  const Quat start = Quat::Euler({0, 0, 12});
  Quat rot = start;
  ShakeRotation([&] { return rot; }, [&](Quat q) { rot = q; }, 0.25f, {0, 0, 20}, 10, 90, true);
  TweenFrames(5);
  EXPECT_NE(rot, start);
  TweenFrames(20);
  EXPECT_EQ(rot, start);
}

}  // namespace
