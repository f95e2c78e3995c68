// The void-out banner's timeline and the two particle helpers.
#include <gtest/gtest.h>

#include "effects/particle_helpers.h"
#include "effects/void_out_vfx.h"
#include "effects_fixture.h"
#include "engine/fx/fx.h"

namespace ember {
namespace {

using effects_test::Screen;

// VO1 and VO2 pass right through the middle: VO1 comes from -1000, rests at 0 and leaves towards
// +1000, and VO2 does the reverse. Only when all is over do they jump back to the sides they came
// from, ready for the next call.
TEST(VoidOutVFX, SlidesInSwellsAndSlidesOutInThreeSecondsThenWaitsAtTheSides) {
  Screen s;
  VoidOutVFX* fx = nullptr;
  eng::Transform *a = nullptr, *b = nullptr, *c = nullptr;
  s.Build([&](eng::Transform& canvas) {
    a = &s.Ui("VO1", &canvas)->transform();
    b = &s.Ui("VO2", &canvas)->transform();
    c = &s.Ui("VO3", &canvas)->transform();
    fx = canvas.gameObject().AddComponent<VoidOutVFX>();
    fx->VO1 = &a->gameObject(), fx->VO2 = &b->gameObject(), fx->VO3 = &c->gameObject();
  });
  // The parts are put in their waiting places at waking, before VOVFX is ever called.
  EXPECT_EQ(a->anchoredPosition(), eng::Vec2(-1000, 250));
  EXPECT_EQ(b->anchoredPosition(), eng::Vec2(1000, -50));
  EXPECT_EQ(c->localScale().x, 0);
  fx->VOVFX();
  struct Sample {
    // The slide in takes 1.2 s. At 0.6 s an out-quad is three quarters done, so VO1 has a quarter
    // of its 1000 left: -250.
    float at, vo1x, vo2x, vo3scale;
  } samples[] = {
      {0.6f, -250, 250, 0},     // halfway in (out-quad), the centre not yet
      {1.2f, 0, 0, 0.67f},      // both halves meet; the centre is swelling
      {1.6f, 0, 0, 1.2f},       // full size
      {1.8f, 0, 0, 1.2f},       // the halves start out
      {2.8f, 778, -778, 0.0f},  // nearly gone; the centre shrunk away
  };
  float now = 0;
  for (const Sample& p : samples) {
    s.Run(p.at - now);
    now = p.at;
    EXPECT_NEAR(a->anchoredPosition().x, p.vo1x, 30) << p.at;
    EXPECT_NEAR(b->anchoredPosition().x, p.vo2x, 30) << p.at;
    EXPECT_NEAR(c->localScale().x, p.vo3scale, 0.12f) << p.at;
  }
  // The slides change x alone; each half keeps its own height.
  EXPECT_EQ(a->anchoredPosition().y, 250);
  EXPECT_TRUE(fx->Playing());
  // 2.8 s plus 0.25 s is 3.05 s, just past the end of the three seconds.
  s.Run(0.25f);
  EXPECT_FALSE(fx->Playing());
  EXPECT_EQ(a->anchoredPosition(), eng::Vec2(-1000, 250)) << "back at the start";
  EXPECT_EQ(b->anchoredPosition(), eng::Vec2(1000, -50));
  EXPECT_EQ(c->localScale().x, 0);
}

TEST(ParticleSystemAutoDestroy, RemovesItsObjectAfterDurationPlusLifetime) {
  Screen s;
  // A Ref turns false once its object is destroyed, so it can be tested at the end, where a plain
  // pointer would dangle.
  eng::Ref<eng::GameObject> burst;
  s.Build([&](eng::Transform& canvas) {
    eng::GameObject* go = s.Ui("Burst", &canvas);
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->duration = 0.5f;
    ps->startLifetime = 0.6f;
    go->AddComponent<ParticleSystemAutoDestroy>();
    burst = go;
  });
  EXPECT_FLOAT_EQ(burst->GetComponent<ParticleSystemAutoDestroy>()->Lifetime(), 1.1f);
  // The lifetime is 0.5 + 0.6 = 1.1 s; the two checks fall on either side of it, at 1.05 s and
  // 1.15 s.
  s.Run(1.05f);
  EXPECT_TRUE(burst) << "still burning";
  s.Run(0.1f);
  EXPECT_FALSE(burst);
}

TEST(AutoPauseParticle, FreezesBelowOneHundredthOfTimeScaleAndPlaysAbove) {
  Screen s;
  eng::ParticleSystem* ps = nullptr;
  s.Build([&](eng::Transform& canvas) {
    eng::GameObject* go = s.Ui("Sparks", &canvas);
    ps = go->AddComponent<eng::ParticleSystem>();
    // Looping keeps the system from running out by itself, so a stop can only come from the time
    // scale.
    ps->loop = true;
    go->AddComponent<AutoPauseParticle>();
  });
  s.Run(0.1f);
  ASSERT_TRUE(ps->isPlaying());
  struct Case {
    float timeScale;
    bool playing;
    float speed;
  } cases[] = {{0.0f, false, 0}, {0.5f, true, 1}, {0.005f, false, 0}, {0.01f, false, 0} /* on the line: as it was */,
               {0.02f, true, 1}, {0.01f, true, 1}, {1.0f, true, 1}};
  for (const Case& c : cases) {
    eng::Time::SetTimeScale(c.timeScale);
    s.Run(1.0f / 60);
    EXPECT_EQ(ps->isPlaying(), c.playing) << c.timeScale;
    EXPECT_EQ(ps->simulationSpeed, c.speed) << c.timeScale;
  }
}

TEST(AutoPauseParticle, ABurstThatEndedBeforeThePauseDoesNotGoOffAgain) {
  Screen s;
  eng::ParticleSystem* ps = nullptr;
  s.Build([&](eng::Transform& canvas) {
    eng::GameObject* go = s.Ui("Burst", &canvas);
    ps = go->AddComponent<eng::ParticleSystem>();
    ps->duration = 0.1f;
    ps->startLifetime = 0.1f;
    go->AddComponent<AutoPauseParticle>();
  });
  // The burst lasts at most 0.1 + 0.1 = 0.2 s, so by 0.5 s it has ended on its own. Resuming must
  // tell that apart from a system that was frozen by the pause.
  s.Run(0.5f);
  ASSERT_FALSE(ps->IsAlive());
  eng::Time::SetTimeScale(0);
  s.Run(0.1f);
  eng::Time::SetTimeScale(1);
  s.Run(1.0f / 60);
  EXPECT_FALSE(ps->IsAlive());
}

}  // namespace
}  // namespace ember
