// The comet, the constellation backdrop and the nebula.
#include <gtest/gtest.h>

#include <cmath>

#include "core/save_manager.h"
#include "core/game_names.h"
#include "effects/comet_background.h"
#include "effects/constellation_efct.h"
#include "effects/scrolling_nebula.h"
#include "effects_fixture.h"
#include "engine/log.h"
#include "engine/tween/tween.h"

namespace ember {
namespace {

using effects_test::FakeSprite;
using effects_test::Screen;

// Builds each background effect by hand on a headless screen, runs a set number of seconds and
// checks colours, sprites, opacity or position. The comet and the constellation take their look
// from the saved planet number, so a test that depends on it stores the number before the effect
// reads it: the comet in Initialize, the constellation as it wakes after Build. Random parts are
// pinned down by equal limits, by calling the steps directly or by accepting the whole allowed
// range.
TEST(CometBackground, ColoursTheCometAndTheBackgroundForTheSavedPlanet) {
  struct Case {
    int saved;
    eng::Color want;
  } cases[] = {
      {0, {0.38f, 0.33f, 0.48f, 1}},
      {5, {0.52f, 0.11f, 0.09f, 1}},
      {9, {0.89f, 0.65f, 0.13f, 1}},  // the Sun
      {42, {0.89f, 0.65f, 0.13f, 1}},  // a damaged save: the nearest planet
  };
  for (const Case& c : cases) {
    // A new screen for each case, so no comet or saved number carries over from the one before.
    Screen s;
    SaveManager::SetData(keys::kPlanetNumber, int32_t(c.saved));
    CometBackground* comet = nullptr;
    eng::UIImage* bg = nullptr;
    s.Build([&](eng::Transform& canvas) {
      bg = s.Ui("FightBG", &canvas)->AddComponent<eng::UIImage>();
      eng::GameObject* go = s.Ui("Comet", &canvas);
      go->AddComponent<eng::UIImage>();
      comet = go->AddComponent<CometBackground>();
      comet->fightBG = bg;
    });
    comet->Initialize();
    // The test wires up fightBG but not cometSprite; the comet finds the image on its own object.
    EXPECT_EQ(comet->cometSprite->color, c.want) << c.saved;
    EXPECT_EQ(bg->color, c.want) << c.saved;
    EXPECT_EQ(comet->planetColors.size(), 10u);
  }
  // The log still holds this after the screens are gone. 42 is brought to 9, the end of the range
  // nearest to it, which is why the last two cases share a colour.
  EXPECT_TRUE(eng::Log::Contains("Saved value \"planetNumber\" = 42 is outside 0 to 9; using 9"));
}

TEST(CometBackground, FliesToItsMirrorPointAndBackOnAFixedBeatWhenBothPausesAreEqual) {
  Screen s;
  CometBackground* comet = nullptr;
  s.Build([&](eng::Transform& canvas) {
    eng::GameObject* go = s.Ui("Comet", &canvas);
    go->transform().SetLocalPosition({-600, 300, 0});
    comet = go->AddComponent<CometBackground>();
    comet->delayTween = 0.5f;
    comet->tweenTime = 1.0f;
    // The pause is drawn between these two limits, so equal limits leave a single possible value
    // and a beat the test can time.
    comet->minRestartTime = comet->maxRestartTime = 3.0f;
  });
  comet->Initialize();
  const eng::Vec3 start{-600, 300, 0}, end{600, -300, 0};
  EXPECT_EQ(comet->endPos, end);
  auto at = [&] { return comet->transform().localPosition(); };
  // Each restart every 3 s mirrors the comet back to the start; each flight
  // then takes it to the mirror point between 0.5 s and 1.5 s after.
  s.Run(0.45f);
  EXPECT_EQ(at(), start) << "waits out the delay";
  for (int beat = 0; beat < 3; ++beat) {
    // The samples fall just after each event. The first flight is read at 0.45 + 1.1 = 1.55 s,
    // after its end at 1.5 s, and the restart at 3.05 s. From then on 1.55 s and 1.5 s alternate,
    // giving 4.6 s, 6.1 s, 7.65 s and 9.15 s.
    s.Run(beat == 0 ? 1.1f : 1.55f);
    EXPECT_NEAR(at().x, end.x, 0.5f) << beat;
    EXPECT_NEAR(at().y, end.y, 0.5f) << beat;
    s.Run(1.5f);  // just past the restart
    // By now the comet may have been back for a few frames, so the margin is wider: one hundredth
    // of the 1200 by 600 path.
    EXPECT_NEAR(at().x, start.x, 12.0f) << beat;
    EXPECT_NEAR(at().y, start.y, 6.0f) << beat;
  }
}

TEST(ConstellationEfct, LoadsTheEightLayersOfTheSavedPlanet) {
  EXPECT_EQ(ConstellationEfct::LayerPath(6, 0), "CombatBackgrounds/Earth/bg_earth_gradient");
  EXPECT_EQ(ConstellationEfct::LayerPath(9, 7), "CombatBackgrounds/Sun/bg_sun_clouds_back_bottom");
  // Planet 10 is past the last one and gives an empty path.
  EXPECT_EQ(ConstellationEfct::LayerPath(10, 0), "");
  Screen s;
  // The planet and its sprites must be in place before Build, because the effect loads its layers
  // when it wakes.
  SaveManager::SetData(keys::kPlanetNumber, int32_t(9));
  for (int i = 0; i < 8; ++i)
    eng::Resources::Get().AddSprite(ConstellationEfct::LayerPath(9, i), FakeSprite("sun" + std::to_string(i)));
  int prepared = -1;
  ConstellationEfct* fx = nullptr;
  s.Build([&](eng::Transform& canvas) {
    fx = canvas.gameObject().AddComponent<ConstellationEfct>();
    fx->PrepareImages = [&](int planet) { prepared = planet; };
    // The order matches the layer numbers used by LayerPath, so the sprite called sun3 has to end
    // up in const2 and sun7 in backBottom.
    eng::Ref<eng::UIImage>* layers[] = {&fx->gradient, &fx->stars, &fx->const1, &fx->const2,
                                        &fx->frontTop, &fx->frontBottom, &fx->backTop, &fx->backBottom};
    for (int i = 0; i < 8; ++i)
      *layers[i] = s.Ui(std::string("L").append(std::to_string(i)), &canvas)->AddComponent<eng::UIImage>();
  });
  EXPECT_EQ(prepared, 9);
  EXPECT_EQ(fx->BackgroundsFolder, "CombatBackgrounds");
  EXPECT_EQ(fx->gradient->sprite->name, "sun0");
  EXPECT_EQ(fx->const2->sprite->name, "sun3");
  EXPECT_EQ(fx->backBottom->sprite->name, "sun7");
}

TEST(ConstellationEfct, CrossFadesTheConstellationsForeverAndCirclesTheClouds) {
  Screen s;
  ConstellationEfct* fx = nullptr;
  // Four of the eight images are wired up and the rest stay unset, so the effect must run with
  // layers absent.
  s.Build([&](eng::Transform& canvas) {
    fx = canvas.gameObject().AddComponent<ConstellationEfct>();
    fx->fadeTime = 2.0f;
    fx->const1 = s.Ui("Const1", &canvas)->AddComponent<eng::UIImage>();
    fx->const2 = s.Ui("Const2", &canvas)->AddComponent<eng::UIImage>();
    fx->const2->color.a = 0;
    fx->frontTop = s.Ui("FrontTop", &canvas)->AddComponent<eng::UIImage>();
    fx->backBottom = s.Ui("BackBottom", &canvas)->AddComponent<eng::UIImage>();
  });
  // One loop: 1 s still, 2 s of fading (the library's out-quad: three
  // quarters done halfway), 1 s still; then the same backwards, and again.
  struct Sample {
    float at, const1, const2;
  } samples[] = {{0.9f, 1, 0}, {2.0f, 0.25f, 0.75f}, {3.5f, 0, 1}, {4.9f, 0, 1},
                 {6.0f, 0.25f, 0.75f}, {7.6f, 1, 0}, {10.0f, 0.25f, 0.75f}};
  float now = 0;
  for (const Sample& p : samples) {
    // Sample times count from the start, so only the difference from the last one is run. 2.0 s is
    // halfway through the fade: 1 - 0.5 * 0.5 = 0.75 for const2 and 0.25 for const1. At 6.0 s the
    // backward pass has reached that same point, and 10.0 s is 2 s into the next loop.
    s.Run(p.at - now);
    now = p.at;
    EXPECT_NEAR(fx->const1->color.a, p.const1, 0.1f) << p.at;
    EXPECT_NEAR(fx->const2->color.a, p.const2, 0.1f) << p.at;
  }
  // The clouds keep a radius of 0.1 scene units (10 reference pixels) about their places.
  const eng::Vec3 front = fx->frontTop->transform().position() - fx->ftcenter;
  const eng::Vec3 back = fx->backBottom->transform().position() - fx->bbcenter;
  EXPECT_NEAR(std::hypot(front.x, front.y), 10.0f, 0.01f);
  EXPECT_NEAR(std::hypot(back.x, back.y), 10.0f, 0.01f);
  // Both angles grow over the same frames, so their ratio is that of the two speeds, 1.5, however
  // long the test has run.
  EXPECT_NEAR(fx->frontAngle / fx->backAngle, 0.6f / 0.4f, 0.01f);
}

TEST(ScrollingNebula, PassesOnlyOnARollAboveThreeAndStartsAnewAtTheOtherSide) {
  Screen s;
  ScrollingNebula* nebula = nullptr;
  s.Build([&](eng::Transform& canvas) { nebula = s.Ui("Nebula", &canvas, {500, 250})->AddComponent<ScrollingNebula>(); });
  // Its own chances every 14 s are random: stop them and roll by hand.
  s.Run(0.1f);
  nebula->StopAllRoutines();
  // Stopping the routines does not end a movement already under way, so the tweens on the
  // transform are killed as well.
  eng::tween::Kill(&nebula->transform());
  nebula->PreparePass();
  const eng::Vec3 scale = nebula->transform().localScale();
  EXPECT_TRUE(scale.x == 2 || scale.x == 3 || scale.x == 4) << scale.x;
  EXPECT_EQ(scale.x, scale.y);
  EXPECT_EQ(scale.z, 0);
  // Half of the width would do at scale 1; the distance used is the nebula's 500 plus the screen's
  // 1125, doubled, so it runs from -3250 to 3250.
  EXPECT_EQ(nebula->startingPosition.x, (-500 - 1125) * 2);
  EXPECT_EQ(nebula->endingPosition.x, (500 + 1125) * 2);
  for (const auto* p : {&nebula->startingPosition, &nebula->endingPosition}) {
    // The height is random within 0.4 of the screen height either way, about 974 pixels, with 0.01
    // for rounding.
    EXPECT_GE(p->y, -0.4f * 2436 - 0.01f);
    EXPECT_LE(p->y, 0.4f * 2436 + 0.01f);
  }
  const eng::Vec2 start = nebula->transform().anchoredPosition();
  for (int roll : {1, 2, 3}) {
    nebula->ScrollNebula(roll);
    s.Run(1.0f);
    EXPECT_EQ(nebula->transform().anchoredPosition(), start) << roll;
  }
  nebula->ScrollNebula(4);
  s.Run(7.0f);
  EXPECT_GT(nebula->transform().anchoredPosition().x, start.x + 1000) << "on its way across";
  // Copied before the arrival, since preparing the next pass overwrites endingPosition.
  const eng::Vec3 end = nebula->endingPosition;
  // 7.0 s and 7.1 s make 14.1 s, just long enough for the crossing to end and the next pass to be
  // prepared.
  s.Run(7.1f);
  // Arrived and prepared the next pass: back at a new start, a new end chosen.
  EXPECT_EQ(nebula->transform().anchoredPosition().x, nebula->startingPosition.x);
  EXPECT_LT(nebula->transform().anchoredPosition().x, end.x);
}

}  // namespace
}  // namespace ember
