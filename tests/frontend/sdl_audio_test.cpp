// Sound output: with a device the SDL callback moves playback (frames only
// hand over levels); without one the game runs silent and frames move it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "support/offscreen_backend.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/app_context.h"

namespace eng {
namespace {

class SdlAudioTest : public ::testing::Test {
 protected:
  void TearDown() override {
    engine.reset();
    unsetenv("SDL_AUDIODRIVER");
    run.reset();
  }
  void Start(const char* driver) {
    engine.reset();
    run.reset();
    run.emplace();
    Log::Clear();
    setenv("SDL_AUDIODRIVER", driver, 1);
    auto b = test::OffscreenBackend(90, 195, /*audio=*/true);
    ASSERT_TRUE(b);
    sdl = b.get();
    engine = std::make_unique<Engine>(std::move(b));
    engine->NewEmptyScene("Audio");
    engine->Build([&] { source = GameObject::Create("Music")->AddComponent<AudioSource>(); });
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(size_t(44100) * 2 * 10, 0.1f);  // ten seconds
    source->clip = clip;
    source->Play();
  }

  SdlBackend* sdl = nullptr;
  std::optional<AppContext> run;  // made before the engine, dropped after it
  std::unique_ptr<Engine> engine;
  AudioSource* source = nullptr;
};

TEST_F(SdlAudioTest, DeviceCallbackMovesPlayback) {
  Start("dummy");
  if (!sdl->audioActive()) GTEST_SKIP() << "SDL has no dummy audio driver here";
  // Long frames in quick succession: if frames moved playback too, this would be 3+ seconds in.
  for (int i = 0; i < 10; ++i) engine->Step(0.3f);
  EXPECT_LT(source->time(), 1.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_GT(source->time(), 0.1f) << "the device pulled nothing";
}

TEST_F(SdlAudioTest, NoDeviceRunsSilentAndFramesKeepTime) {
  Start("no-such-driver");
  EXPECT_FALSE(sdl->audioActive());
  EXPECT_TRUE(Log::Contains("No sound device"));
  for (int i = 0; i < 30; ++i) engine->Step(1.0f / 60.0f);
  EXPECT_NEAR(source->time(), 0.5f, 0.01f);
}

}  // namespace
}  // namespace eng
