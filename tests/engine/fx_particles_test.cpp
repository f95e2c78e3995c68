// Particle systems and animation controllers.
#include <gtest/gtest.h>

#include <functional>

#include "engine/fx/fx.h"
#include "engine/random.h"
#include "support/harness.h"

using namespace eng;

namespace {

// Steps particle systems through frames of 1/60 s and compares particle counts, ages and motion
// with hand-worked values; a last test does the same for animation triggers and flags. Make
// configures a system inside Build, so its settings are in place when it wakes, starts playing and
// fires its first burst. Time then moves only through the harness, which keeps ages and emission
// exact to the frame.
class ParticleTest : public ::testing::Test {
 protected:
  // A system whose settings are in place before it wakes (and plays).
  ParticleSystem* Make(const std::function<void(ParticleSystem&)>& setup) {
    ParticleSystem* ps = nullptr;
    h.engine().Build([&] {
      ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
      // No steady emission and a long life by default, so the particle counts come from what the
      // test itself sets.
      ps->emissionRate = 0;
      ps->startLifetime = 10;
      setup(*ps);
    });
    return ps;
  }
  // Frames of 1/60 s.
  void Frames(int n) { h.Step(n); }
  test::Harness h;
};

TEST_F(ParticleTest, ABurstLivesItsLifetimeAndANonLoopingSystemEnds) {
  auto* ps = Make([](ParticleSystem& p) {
    p.duration = 0.2f;
    p.burstCount = 10;
    p.startLifetime = 0.5f;
  });
  EXPECT_EQ(ps->particles().size(), 10u);  // the burst goes off on Play
  Frames(27);                              // 0.45 s
  EXPECT_EQ(ps->particles().size(), 10u);
  // isPlaying tells whether the system still emits, IsAlive whether anything is left of it.
  // Between 0.2 s and 0.5 s the first is false and the second true.
  EXPECT_FALSE(ps->isPlaying());  // past its duration: no more emission
  EXPECT_TRUE(ps->IsAlive());
  Frames(6);  // 0.55 s
  EXPECT_TRUE(ps->particles().empty());
  EXPECT_FALSE(ps->IsAlive());

  ps->Play();  // a finished system starts over
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particles().size(), 10u);
  EXPECT_FLOAT_EQ(ps->time(), 0);
}

TEST_F(ParticleTest, LoopingBurstsEveryCycleAndRateEmitsInBetween) {
  auto* bursts = Make([](ParticleSystem& p) {
    p.duration = 0.5f;
    p.loop = true;
    p.burstCount = 5;
  });
  Frames(45);  // 0.75 s: cycles at 0 and 0.5
  EXPECT_EQ(bursts->particles().size(), 10u);
  Frames(30);
  // At 1.25 s the cycle starting at 1.0 has added a third burst, and with a life of 10 s none of
  // the earlier particles are gone.
  EXPECT_EQ(bursts->particles().size(), 15u);

  auto* stream = Make([](ParticleSystem& p) {
    p.duration = 5;
    p.burstCount = 0;
    p.emissionRate = 30;
  });
  Frames(60);
  // One second at 30 per second; the slack of one covers rounding in the accumulated frame times.
  EXPECT_NEAR(double(stream->particles().size()), 30, 1);
}

TEST_F(ParticleTest, PauseFreezesAndPlayResumesWithoutANewBurst) {
  auto* ps = Make([](ParticleSystem& p) {
    p.duration = 1;
    p.burstCount = 4;
    p.startLifetime = 0.5f;
  });
  Frames(6);
  float age = ps->particles()[0].age;
  ps->Pause();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isPaused());
  Frames(60);  // longer than the particles live
  EXPECT_EQ(ps->particles().size(), 4u);
  EXPECT_FLOAT_EQ(ps->particles()[0].age, age);
  ps->Play();
  EXPECT_EQ(ps->particles().size(), 4u);
  Frames(1);
  EXPECT_GT(ps->particles()[0].age, age);
  // Six frames before the pause and one after it; the 60 frames in between do not count.
  EXPECT_NEAR(ps->time(), 7 / 60.0f, 1e-5f);

  ps->Stop();  // stops emitting; what is out lives on
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive());
  ps->Stop(true);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, TimeScaleAndSimulationSpeed) {
  auto* scaled = Make([](ParticleSystem& p) { p.burstCount = 1; });
  ParticleSystem *unscaled = nullptr, *fast = nullptr;
  h.engine().Build([&] {
    unscaled = GameObject::Create("u")->AddComponent<ParticleSystem>();
    unscaled->burstCount = 1;
    unscaled->startLifetime = 10;
    unscaled->useUnscaledTime = true;
    fast = GameObject::Create("f")->AddComponent<ParticleSystem>();
    fast->burstCount = 1;
    fast->startLifetime = 10;
    fast->simulationSpeed = 2;
  });
  Time::SetTimeScale(0);
  Frames(30);
  // At scale 0 the scaled systems stand still, while the unscaled one ages by 30 / 60 = 0.5 s.
  EXPECT_FLOAT_EQ(scaled->particles()[0].age, 0);
  EXPECT_FLOAT_EQ(fast->particles()[0].age, 0);
  EXPECT_NEAR(unscaled->particles()[0].age, 0.5f, 1e-4f);
  Time::SetTimeScale(0.5f);
  Frames(60);
  EXPECT_NEAR(scaled->particles()[0].age, 0.5f, 1e-4f);
  // 60 frames at scale 0.5 are half a second of scaled time, which simulation speed 2 doubles to
  // 1.0.
  EXPECT_NEAR(fast->particles()[0].age, 1.0f, 1e-4f);
}

TEST_F(ParticleTest, MotionSpreadGravityColourAndSize) {
  auto* ps = Make([](ParticleSystem& p) {
    p.burstCount = 3;
    p.spreadDegrees = 0;  // straight up
    p.startSpeed = 120;
    p.gravity = 60;
    p.startLifetime = 2;
    p.startColor = Color(1, 0, 0, 1);
    p.endColor = Color(0, 0, 1, 0);
    p.startSize = 10;
    p.startSizeVariance = 0.5f;
  });
  Frames(60);  // 1 s: half its life
  for (const auto& p : ps->particles()) {
    EXPECT_NEAR(p.velocity.x, 0, 1e-4f);
    EXPECT_NEAR(p.velocity.y, 120 - 60, 1e-2f);
    EXPECT_NEAR(p.position.x, 0, 1e-3f);
    // Stepping at 1/60 s can differ from the exact 90 by g * t * dt / 2 = 60 / 60 / 2 = 0.5, hence
    // the wide tolerance.
    EXPECT_NEAR(p.position.y, 120 - 30, 1.0f);  // v t - g t^2 / 2, stepped
    EXPECT_NEAR(p.color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    // A variance of 0.5 spreads the start size of 10 by up to half either way, from 5 to 15.
    EXPECT_GE(p.size, 5);
    EXPECT_LE(p.size, 15);
  }

  // A cone of 90 degrees keeps every direction within 45 degrees of up.
  auto* cone = Make([](ParticleSystem& p) {
    p.burstCount = 200;
    p.spreadDegrees = 90;
  });
  // Within 45 degrees of up, the upward part of the velocity is at least as large as the sideways
  // part. No frame has run yet, so these are the directions as emitted.
  for (const auto& p : cone->particles()) EXPECT_GE(p.velocity.y, std::abs(p.velocity.x) - 1e-3f);
}

TEST_F(ParticleTest, SameSeedSameParticlesAndTheCapHolds) {
  auto draw = [&] {
    // Seeding again before each system makes both draw the same random sequence. The burst asks
    // for 50, but maxParticles stops it at 20.
    Random::InitState(99);
    return Make([](ParticleSystem& p) {
             p.burstCount = 50;
             p.maxParticles = 20;
           })
        ->particles();
  };
  auto a = draw();
  auto b = draw();
  ASSERT_EQ(a.size(), 20u);
  ASSERT_EQ(b.size(), 20u);
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].velocity, b[i].velocity);
    EXPECT_EQ(a[i].size, b[i].size);
  }
}

TEST(AnimationControllerTest, TriggersAreConsumedOnceFlagsStayAndFiringsAreCounted) {
  test::Harness h;
  AnimationController* anim = nullptr;
  h.Build([&] { anim = GameObject::Create("Portrait")->AddComponent<AnimationController>(); });
  EXPECT_FALSE(anim->ConsumeTrigger("GotHurt"));
  // A trigger that has not fired reports a very long time, so it cannot be mistaken for a recent
  // one.
  EXPECT_GT(anim->SinceTrigger("GotHurt"), 1e6f);
  h.Step(30);
  anim->SetTrigger("GotHurt");
  anim->SetTrigger("GotHurt");
  // Firings are counted one by one, but the pending state is a single flag: two sets are used up
  // by one consume.
  EXPECT_EQ(anim->TriggerCount("GotHurt"), 2);
  EXPECT_TRUE(anim->ConsumeTrigger("GotHurt"));
  EXPECT_FALSE(anim->ConsumeTrigger("GotHurt"));
  h.Step(30);
  // The time runs from the last SetTrigger; consuming the trigger does not restart it.
  EXPECT_NEAR(anim->SinceTrigger("GotHurt"), 0.5f, 1e-4f);

  anim->SetTrigger("GotHurt");
  anim->ResetTrigger("GotHurt");
  EXPECT_FALSE(anim->ConsumeTrigger("GotHurt"));
  // ResetTrigger drops the pending flag but keeps the count, which goes from 2 to 3.
  EXPECT_EQ(anim->TriggerCount("GotHurt"), 3);

  EXPECT_FALSE(anim->GetBool("IsDead"));
  anim->SetBool("IsDead", true);
  EXPECT_TRUE(anim->GetBool("IsDead"));
  anim->SetBool("IsDead", false);
  EXPECT_FALSE(anim->GetBool("IsDead"));
}

}  // namespace
