// Esc as the player meets it: it closes what is on top, one thing a press,
// opens the settings in play and asks before it quits from the title.
#include <gtest/gtest.h>

#include "content/content.h"
#include "scenes/game_setup.h"
#include "core/game_names.h"
#include "core/save_manager.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/ui/ui.h"
#include "support/harness.h"

namespace ember {
namespace {

eng::test::Harness::Options GameOptions() {
  eng::test::Harness::Options o;
  o.setup = [] {
    ConfigureGame({false, false, true});
    RegisterContent();
  };
  return o;
}

class BackKeyTest : public ::testing::Test {
 protected:
  // Shown: a group's alpha above 0 on the object and every parent with a group.
  bool Shown(const std::string& name) {
    eng::GameObject* go = h.engine().Find(name);
    return go && eng::EffectiveAlpha(*go) > 0;
  }
  void Esc() { h.PressKey(eng::Key::Escape); }

  eng::test::Harness h{GameOptions()};
};

TEST_F(BackKeyTest, OnTheTitleItClosesOnePanelAPressThenAsksBeforeQuitting) {
  SaveManager::SetData(keys::kSaveDataRefresh, 1.0f);
  SaveManager::SetData(keys::kGdpr, true);
  h.Load(scenes::kTitle);
  h.Step();
  h.Tap("SettingsButton");
  h.Tap("CreditsButton");
  ASSERT_TRUE(Shown("CreditsPanel"));

  Esc();
  EXPECT_FALSE(Shown("CreditsPanel"));
  EXPECT_TRUE(Shown("SettingsBox")) << "one press closes one panel";
  Esc();
  EXPECT_FALSE(Shown("SettingsBox"));
  EXPECT_EQ(eng::Time::timeScale(), 1.0f) << "closed as RESUME closes it";
  EXPECT_FALSE(Shown("QuitBox"));

  Esc();
  EXPECT_TRUE(Shown("QuitBox"));
  EXPECT_FALSE(h.engine().quitRequested()) << "never without the player's yes";
  Esc();
  EXPECT_FALSE(Shown("QuitBox")) << "Esc on the question is its CANCEL";
  EXPECT_FALSE(h.engine().quitRequested());

  Esc();
  h.Tap("ConfirmQuitButton");
  EXPECT_TRUE(h.engine().quitRequested());
}

TEST_F(BackKeyTest, TheTipJarAndThePrivacyTermsCloseToo) {
  h.Load(scenes::kTitle);
  h.Step();
  h.Tap("GDPRViewTermsButton");
  ASSERT_TRUE(Shown("PrivacyTermsBox"));
  Esc();
  EXPECT_FALSE(Shown("PrivacyTermsBox"));
  EXPECT_TRUE(Shown("GDPRBox")) << "the consent itself has no way back but to quit";

  h.Tap("GDPRAcceptButton");
  h.Tap("TipJarButton");
  ASSERT_TRUE(Shown("TipJarPanel"));
  Esc();
  EXPECT_FALSE(Shown("TipJarPanel"));
  Esc();
  EXPECT_TRUE(Shown("QuitBox"));
}

TEST_F(BackKeyTest, InPlayItOpensAndClosesTheSettings) {
  SaveManager::SetData(keys::kSaveDataRefresh, 1.0f);
  SaveManager::SetData(keys::kGdpr, true);
  h.Load(scenes::kMap);
  ASSERT_TRUE(h.RunUntil([&] { return h.engine().Find("SettingsButton") != nullptr; }, 5));
  // The first visit shows the comet's note; Esc is its GOT IT.
  if (Shown("CometBox")) {
    Esc();
    EXPECT_FALSE(Shown("CometBox"));
  }
  ASSERT_FALSE(Shown("SettingsBox"));
  Esc();
  EXPECT_TRUE(Shown("SettingsBox"));
  EXPECT_EQ(eng::Time::timeScale(), 0.0f) << "the game stands still as with the settings button";
  h.Tap("ManualButton");
  Esc();
  EXPECT_FALSE(Shown("ManualBox"));
  EXPECT_TRUE(Shown("SettingsBox"));
  Esc();
  EXPECT_FALSE(Shown("SettingsBox"));
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_EQ(h.engine().Find("QuitBox"), nullptr) << "only the title quits";
}

}  // namespace
}  // namespace ember
