// The finished battle screen: its moving backdrop, the comet of comet
// battles, the capture's burst, and the developer panel's switch.
#include <gtest/gtest.h>

#include "battle/setup/enemy_info.h"
#include "battle/turn/turn_manager.h"
#include "content/content.h"
#include "content/game_setup.h"
#include "core/save_manager.h"
#include "effects/comet_background.h"
#include "effects/constellation_efct.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "support/harness.h"

namespace {

using namespace ember;

// The flags are handed over inside `setup`, which the harness calls itself, so `dev` is captured
// by value: the parameter is gone once this function has returned.
eng::test::Harness::Options GameOptions(bool dev = false) {
  eng::test::Harness::Options o;
  o.setup = [dev] {
    ConfigureGame({false, false, true, dev});
    RegisterContent();
  };
  return o;
}

// A battle on `planet`, entered as from the map with the carrier set.
void LoadBattle(eng::test::Harness& h, int planet, bool comet) {
  // The first load is there to bring up an EnemyInfo to write to; the second builds the battle
  // again with the planet number, comet flag and zone set in between.
  h.Load("CombatScene");
  h.Step();
  SaveManager::SetData("planetNumber", int32_t(planet));
  EnemyInfo* info = h.engine().FindObjectOfType<EnemyInfo>(true);
  ASSERT_NE(info, nullptr);
  info->isComet = comet;
  info->zoneNum = planet;
  h.Load("CombatScene");
}

// Callers use the result without a check, so `name` has to be an object in the loaded scene that
// carries a UIImage.
eng::UIImage* Image(eng::test::Harness& h, const std::string& name) {
  return h.Get(name)->GetComponent<eng::UIImage>();
}

TEST(BattleScreen, ACometBattleOnTheSunFliesTheSunColouredCometOverTheSunsBackdrop) {
  eng::test::Harness h(GameOptions());
  LoadBattle(h, 9, true);
  h.Step();
  EXPECT_EQ(Image(h, "Gradient")->sprite, eng::Resources::Get().LoadSprite("CombatBackgrounds/Sun/bg_sun_gradient"));
  const eng::Color sun(0.89f, 0.65f, 0.13f, 1);
  EXPECT_EQ(Image(h, "Comet")->color, sun);
  EXPECT_EQ(Image(h, "FightBG")->color, sun);
  eng::Transform& comet = h.Get("Comet")->transform();
  const eng::Vec3 start = comet.localPosition();
  h.RunFor(6.0f);  // past the delay and the flight
  // The flight ends at the start mirrored through the parent's origin, give or take 1 unit: from
  // (800, 500) it would end near (-800, -500).
  EXPECT_NEAR(comet.localPosition().x, -start.x, 1.0f);
  EXPECT_NEAR(comet.localPosition().y, -start.y, 1.0f);
}

TEST(BattleScreen, AnOrdinaryBattleLeavesTheCometWaitingOffScreen) {
  eng::test::Harness h(GameOptions());
  LoadBattle(h, 3, false);
  eng::Transform& comet = h.Get("Comet")->transform();
  const eng::Vec3 start = comet.localPosition();
  // Longer than the six seconds in which the comet battle's flight is over, so a comet that had
  // set off would have moved by now.
  h.RunFor(8.0f);
  EXPECT_EQ(comet.localPosition(), start);
  EXPECT_EQ(Image(h, "FightBG")->color.a, 0.0f);
}

TEST(BattleScreen, TheBackdropMovesWhileThePlayerThinks) {
  eng::test::Harness h(GameOptions());
  h.Load("CombatScene");
  ASSERT_TRUE(h.RunUntil([] { return TurnManager::CurrentTurn == TurnState::PLAYER; }, 5));
  const eng::Vec3 cloud = h.Get("CloudsFrontTop")->transform().position();
  const float fade = Image(h, "Const2")->color.a;
  h.RunFor(1.0f);
  EXPECT_EQ(TurnManager::CurrentTurn, TurnState::PLAYER) << "nobody moved";
  EXPECT_NE(h.Get("CloudsFrontTop")->transform().position(), cloud);
  EXPECT_NE(Image(h, "Const2")->color.a, fade);
}

TEST(BattleScreen, TheLoadingScreensBackdropFollowsThePlanet) {
  eng::test::Harness h(GameOptions());
  h.Load("CombatScene");
  h.Step();
  SaveManager::SetData("planetNumber", int32_t(6));
  // The planet number changed after the scene was loaded, so this call is what makes the backdrop
  // follow it.
  SceneLoader::UpdateBackground();
  eng::GameObject* backdrop = h.engine().FindIncludingInactive("LoadingBackdrop");
  ASSERT_NE(backdrop, nullptr);
  auto* fx = backdrop->GetComponent<ConstellationEfct>();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->gradient->sprite, eng::Resources::Get().LoadSprite("CombatBackgrounds/Earth/bg_earth_gradient"));
}

TEST(BattleScreen, TheDeveloperPanelComesOnlyWithTheDevFlag) {
  for (bool dev : {false, true}) {
    eng::test::Harness h(GameOptions(dev));
    h.Load("CombatScene");
    h.Step();
    // Presence is compared with the flag both ways: false must find no button, true must find one.
    // Inactive objects count too, so a button that is merely hidden fails the false case.
    EXPECT_EQ(h.engine().FindIncludingInactive("DevConsoleButton") != nullptr, dev) << dev;
  }
}

}  // namespace
