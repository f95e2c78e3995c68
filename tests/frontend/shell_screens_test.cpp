// The title and its panels drawn offscreen through SDL2, opened by taps as a
// player opens them: each must change the picture where it is drawn. With
// EMBER_SCREENSHOT_DIR set the pictures are also written there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "content/content.h"
#include "scenes/game_setup.h"
#include "scenes/services.h"
#include "scenes/settings_ui.h"
#include "core/game_names.h"
#include "engine/audio/audio.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "support/offscreen_backend.h"
#include "engine/input_driver.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/app_context.h"
#include "engine/ui/ui.h"
#include "support/harness.h"

namespace eng {
namespace {

// Runs the game on an offscreen back end. Open starts a scene afresh, Tap works a control by name,
// and Shot compares the picture with the one from the previous Shot, so the order of the shots
// decides what a threshold measures.
class ShellScreensTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(ember::FirstSceneName()); }
  void Open(const std::string& scene) {
    // The old engine must go before the context it was made in, and the new context must exist
    // before the new engine.
    engine.reset();
    run.reset();
    run.emplace();
    Log::Clear();
    dataDir = test::MakeTempDir("ember-shell-screens");
    // Set before the game is configured and the scene loads, so that the game's data goes to a
    // temporary directory, which TearDown removes.
    AppPaths::SetPersistentDataPath(dataDir);
    auto b = test::OffscreenBackend(450, 975);
    ASSERT_TRUE(b);
    sdl = b.get();
    engine = std::make_unique<Engine>(std::move(b));
    EventSystem::Install(*engine);
    engine->audioHook = [](float dt) { AudioMixer::Get().Advance(dt); };
    ember::ConfigureGame({false, false, false});
    ember::RegisterContent();
    engine->LoadSceneNow(scene);
    Run(1.0f);
  }
  void TearDown() override {
    engine.reset();
    run.reset();
    // With an error code, a failed removal does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  void Run(float seconds) {
    // Adding a half rounds to the nearest whole frame: 0.5 s gives 30 steps, even if the float
    // product falls just short.
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) engine->Step(1.0f / 60.0f);
  }
  // A missing name fails the test but returns only from Tap; the steps after it still run.
  void Tap(const std::string& name) {
    GameObject* go = engine->Find(name);
    ASSERT_NE(go, nullptr) << name;
    // Taken once, so the release lands where the press did even if the control moves in between.
    const Vec2 at = InputDriver::ScreenCentre(*go);
    InputDriver::TouchDown(at);
    // A frame between down and up lets the press be seen before the release; the half second
    // afterwards gives a panel time to open.
    engine->Step(1.0f / 60.0f);
    InputDriver::TouchUp(at);
    Run(0.5f);
  }
  // Share of the pixels that differ clearly from the last picture taken.
  double Shot(const std::string& name) {
    Image now;
    EXPECT_TRUE(sdl->CaptureFrame(now));
    if (const char* dir = std::getenv("EMBER_SCREENSHOT_DIR")) sdl->SaveScreenshot(std::string(dir) + "/" + name + ".png");
    double changed = 0;
    // Pictures of different sizes cannot be compared and count as wholly changed, which is also
    // what the first shot gives while last is empty.
    if (last.pixels.size() == now.pixels.size()) {
      for (size_t i = 0; i < now.pixels.size(); ++i) {
        uint32_t a = last.pixels[i], b = now.pixels[i];
        // Pixels are 0xRRGGBBAA; the low byte, alpha, is left out. The three differences are
        // summed: 10 in each channel makes 30 and does not count, 11 in each makes 33 and does.
        int d = std::abs(int(a >> 24) - int(b >> 24)) + std::abs(int((a >> 16) & 255) - int((b >> 16) & 255)) +
                std::abs(int((a >> 8) & 255) - int((b >> 8) & 255));
        changed += d > 30;
      }
      changed /= double(now.pixels.size());
    } else {
      changed = 1;
    }
    last = std::move(now);
    return changed;
  }

  std::string dataDir;
  SdlBackend* sdl = nullptr;
  std::optional<AppContext> run;  // made before the engine, dropped after it
  std::unique_ptr<Engine> engine;
  Image last;
};

TEST_F(ShellScreensTest, EachPanelOfTheTitleIsDrawnWhenOpened) {
  EXPECT_GT(Shot("title_consent"), 0.5);
  Tap("GDPRAcceptButton");
  EXPECT_GT(Shot("title"), 0.2);
  Tap("SettingsButton");
  EXPECT_GT(Shot("settings"), 0.2);
  Tap("ManualButton");
  EXPECT_GT(Shot("manual"), 0.2);
  Tap("CloseManualButton");
  Tap("CreditsButton");
  // Four seconds bring the credits into view. No shot was taken since the manual, so the next one
  // is compared with the manual's picture.
  Run(4);
  EXPECT_GT(Shot("credits"), 0.2);
  Run(1);
  // Both pictures show the same panel a second apart, so only the scrolled text differs and the
  // threshold is low.
  EXPECT_GT(Shot("credits_later"), 0.02) << "the credits scroll while the game is paused";
  Tap("CloseCreditsButton");
  Tap("DeleteProgressButton");
  EXPECT_GT(Shot("confirmation"), 0.05);
  Tap("CancelDeleteButton");
  Tap("CloseSettingsButton");
  Tap("TipJarButton");
  EXPECT_GT(Shot("tipjar"), 0.1);
  Tap("TipButton");
  EXPECT_GT(Shot("purchase"), 0.05);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

class BattleSettingsTest : public ShellScreensTest {
 protected:
  void SetUp() override { Open(ember::scenes::kCombat); }
};

TEST_F(BattleSettingsTest, TheBattleOpensTheSamePanelAndStandsStill) {
  Run(3);
  EXPECT_GT(Shot("battle"), 0.5);
  Tap("SettingsButton");
  EXPECT_GT(Shot("battle_settings"), 0.2);
  // The scale is zero although the frames went on, which is how the panel could still open and be
  // drawn.
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// The map's settings control over an empty scene: the comet pop-up shows at
// once while it has not been seen.
class CometPopupTest : public ShellScreensTest {
 protected:
  void SetUp() override {
    // Must come before Open, which loads the scene by this name.
    Engine::RegisterScene("CometPreview", [] {
      ember::BuildPersistentServices();
      ember::BuildSettingsControl({.cometPopup = true});
    });
    Open("CometPreview");
  }
};

TEST_F(CometPopupTest, ThePopupIsDrawnAndClosesOnItsButton) {
  EXPECT_GT(Shot("comet_popup"), 0.5);
  Tap("CloseCometPopupButton");
  EXPECT_GT(Shot("comet_closed"), 0.2);
}

}  // namespace
}  // namespace eng
