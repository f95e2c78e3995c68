/*
 * Drives the engine frame by frame for tests and turns gestures into input events, each followed
 * by a stepped frame in which the UI can react. The constructor and Restart both go through Start,
 * which rebuilds context, log, paths, random state and engine in a fixed order. Input goes through
 * the static InputDriver, while engine_ advances the frames.
 */
#include "support/harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/input.h"
#include "engine/input_driver.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/ui/ui.h"
#include "support/played_audio.h"

namespace eng::test {

// mkdtemp overwrites the X's in place, so it needs the string's own writable buffer. On failure
// the result is an empty string.
std::string MakeTempDir(const std::string& prefix) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  char* made = mkdtemp(tmpl.data());
  return made ? std::string(made) : std::string();
}

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options o) : opts_(std::move(o)) {
  // The new path is stored in opts_, so Restart finds the same folder again.
  if (opts_.dataDir.empty()) opts_.dataDir = MakeTempDir();
  Start();
}

Harness::~Harness() {
  // Torn down in reverse of Start: the engine goes while its context still exists.
  engine_.reset();
  PlayedAudio::StopListening();
  context_.reset();
  if (!opts_.keepDataDir) {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor. A folder
    // the caller named is removed too unless keepDataDir is set.
    std::filesystem::remove_all(opts_.dataDir, ec);
  }
}

void Harness::Start() {
  // The last run's context goes before the next is made: its stores' ends
  // must not reach the new one.
  context_.reset();
  context_ = std::make_unique<AppContext>();
  Log::Clear();
  PlayedAudio::Listen();
  AppPaths::SetPersistentDataPath(opts_.dataDir);
  // The same seed at each start makes random draws repeatable.
  Random::InitState(12345);
  engine_ = std::make_unique<Engine>(std::make_unique<HeadlessBackend>(opts_.screen));
  EventSystem::Install(*engine_);
  // Setup runs last, when the engine and data path are in place.
  if (opts_.setup) opts_.setup();
}

void Harness::Build(const std::function<void()>& build, const std::string& sceneName) {
  engine_->NewEmptyScene(sceneName);
  engine_->Build(build);
}

void Harness::Load(const std::string& sceneName) { engine_->LoadSceneNow(sceneName); }

void Harness::Step(int frames) { StepDt(opts_.frame, frames); }

void Harness::StepDt(float dt, int frames) {
  for (int i = 0; i < frames; ++i) engine_->Step(dt);
}

void Harness::RunFor(float seconds) {
  // Adding 0.5 rounds to the nearest frame, so 0.1 s at 1/60 is 6 frames even if the division
  // lands just below 6.
  int frames = int(seconds / opts_.frame + 0.5f);
  Step(frames);
}

bool Harness::RunUntil(const std::function<bool()>& done, float maxSeconds) {
  int frames = int(maxSeconds / opts_.frame + 0.5f);
  // The condition is tested before each frame, so one that already holds costs no step.
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    engine_->Step(opts_.frame);
  }
  return done();
}

GameObject* Harness::Get(const std::string& nameOrPath) {
  GameObject* go = engine_->Find(nameOrPath);
  // EXPECT does not stop the test, so callers must handle the null that follows.
  EXPECT_NE(go, nullptr) << "no active object '" << nameOrPath << "'";
  return go;
}

void Harness::TapAt(Vec2 p) {
  InputDriver::TouchDown(p);
  Step();
  InputDriver::TouchUp(p);
  Step();
}

void Harness::Tap(const GameObject& go) { TapAt(InputDriver::ScreenCentre(go)); }

void Harness::Tap(const std::string& nameOrPath) {
  if (GameObject* go = Get(nameOrPath)) Tap(*go);
}

void Harness::Press(const std::string& nameOrPath, int finger) {
  GameObject* go = Get(nameOrPath);
  if (!go) return;
  // The mask keeps the index within the eight slots; finger 8 shares slot 0.
  pressedAt_[finger & 7] = InputDriver::ScreenCentre(*go);
  InputDriver::TouchDown(pressedAt_[finger & 7], finger);
  Step();
}

void Harness::Release(const std::string& nameOrPath, int finger) {
  // The press may have hidden or destroyed the object: a hidden one is still found, and a missing
  // one is released where it was pressed.
  GameObject* go = engine_->FindIncludingInactive(nameOrPath);
  Vec2 p = go ? InputDriver::ScreenCentre(*go) : pressedAt_[finger & 7];
  InputDriver::TouchUp(p, finger);
  Step();
}

void Harness::Pinch(Vec2 c, float startGap, float endGap, int frames) {
  auto at = [&](float gap, int f) { return Vec2{c.x + (f == 0 ? -gap / 2 : gap / 2), c.y}; };
  InputDriver::TouchDown(at(startGap, 0), 100);
  InputDriver::TouchDown(at(startGap, 1), 101);
  Step();
  for (int i = 1; i <= frames; ++i) {
    // Counting from 1 ends exactly on endGap: from 100 to 200 in 10 frames the gaps run 110, 120,
    // up to 200.
    float gap = startGap + (endGap - startGap) * float(i) / float(frames);
    InputDriver::TouchMove(at(gap, 0), 100);
    InputDriver::TouchMove(at(gap, 1), 101);
    Step();
  }
  InputDriver::TouchUp(at(endGap, 0), 100);
  InputDriver::TouchUp(at(endGap, 1), 101);
  Step();
}

void Harness::PressKey(int key) {
  InputDriver::KeyDown(key);
  Step();
  InputDriver::KeyUp(key);
  Step();
}

void Harness::PauseApp() { engine_->Pause(); }
void Harness::ResumeApp() { engine_->Resume(); }

void Harness::Quit() {
  if (engine_) engine_->Quit();
}

void Harness::Restart() {
  engine_->Quit();
  // The engine must be gone before Start, whose first act is to drop the old context.
  engine_.reset();
  Start();
}

}  // namespace eng::test
