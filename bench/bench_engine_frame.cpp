// One headless frame of a busy scene: 1,000 UI objects under a canvas, a
// component on every tenth, and 300 tweens running (restarted as they end).
// And one frame of the game's battle screen while the bot plays battle after
// battle (captures, exchanges, end screens), averaged over many frames.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "content/content.h"
#include "engine/app_context.h"
#include "scenes/game_setup.h"
#include "engine/paths.h"
#include "engine/random.h"

#include "engine/engine.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_tweens.h"

namespace {

// Does next to nothing in Update, so what is measured is mostly the engine's cost of calling it.
struct Spinner : eng::Component {
  float angle = 0;
  void Update() override { angle += eng::Time::deltaTime(); }
};

void BM_HeadlessFrame(benchmark::State& state) {
  eng::Engine engine(std::make_unique<eng::HeadlessBackend>());
  eng::EventSystem::Install(engine);
  engine.NewEmptyScene("Bench");
  std::vector<eng::Transform*> targets;
  engine.Build([&] {
    auto* root = eng::GameObject::CreateUI("Canvas");
    root->AddComponent<eng::Canvas>();
    eng::Transform* row = nullptr;
    for (int i = 0; i < 1000; ++i) {
      // True at i = 0, so row is set before the first item uses it as parent; 1,000 items make 50
      // rows of 20.
      if (i % 20 == 0) {
        row = &eng::GameObject::CreateUI("Row" + std::to_string(i / 20), &root->transform())->transform();
        // The integer division gives the row's index: row 0 sits at y = -1000 and row 49 at 960.
        row->SetAnchoredPosition({0, float(i / 20) * 40 - 1000});
        row->SetSizeDelta({1000, 40});
      }
      auto* go = eng::GameObject::CreateUI("Item" + std::to_string(i), row);
      go->transform().SetAnchoredPosition({float(i % 20) * 50 - 500, 0});
      go->transform().SetSizeDelta({40, 40});
      auto* img = go->AddComponent<eng::UIImage>();
      img->raycastTarget = i % 5 == 0;
      if (i % 10 == 0) go->AddComponent<Spinner>();
      // Keeps the first 300 items, which fill rows 0 to 14; the pointers are used after Build, so
      // these objects must stay alive.
      if (targets.size() < 300) targets.push_back(&go->transform());
    }
  });
  auto startTweens = [&] {
    for (size_t i = 0; i < targets.size(); ++i) {
      // The end point is taken from where the item is now, so calling this again in mid-flight
      // would shift the path. Durations run from 1.0 to 1.6 s by i % 7, which keeps the tweens
      // from all turning on the same frame.
      auto t = eng::tween::AnchorPos(*targets[i], targets[i]->anchoredPosition() + eng::Vec2{10, 10}, 1.0f + float(i % 7) * 0.1f);
      t.SetLoops(-1, eng::tween::LoopType::Yoyo);
    }
  };
  startTweens();
  // Untimed frames, so work done only when the scene and tweens start stays out of the average.
  for (int i = 0; i < 5; ++i) engine.Step(1.0f / 60.0f);
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  state.counters["tweens"] = double(eng::tween::ActiveCount());
  state.counters["components"] = double(engine.liveComponentCount());
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_BattleFrameHeadless(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "ember-bench-battle";
  // Clears what an earlier run left, so the battles don't start from its save.
  std::filesystem::remove_all(dir);
  eng::AppContext run;  // this benchmark's own run, made before its engine
  eng::AppPaths::SetPersistentDataPath(dir.string());
  // A fixed seed, set before the engine and content are made, so runs can be compared.
  eng::Random::InitState(7);
  eng::Engine engine(std::make_unique<eng::HeadlessBackend>(eng::Vec2{1125, 2436}));
  eng::EventSystem::Install(engine);
  ember::ConfigureGame({true, false, true});
  ember::RegisterContent();
  engine.LoadSceneNow("CombatScene");
  // Five seconds of game time pass before timing starts, leaving the scene's load and opening out.
  for (int i = 0; i < 300; ++i) engine.Step(1.0f / 60.0f);
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  state.counters["components"] = double(engine.liveComponentCount());
  std::filesystem::remove_all(dir);
}
// The count is fixed, not chosen by the library, so each run averages the same stretch of play:
// 6,000 frames, or 100 seconds of game time.
BENCHMARK(BM_BattleFrameHeadless)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace

BENCHMARK_MAIN();
