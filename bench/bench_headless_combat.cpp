// One headless frame of a real battle, the bot playing the player's side:
// battles run back to back, so the average covers dealing, moves, hits and
// the victory screens as well as waiting.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/content.h"
#include "scenes/game_setup.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/ui/ui.h"

namespace {

void BM_HeadlessCombatFrame(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "emberlode-bench-headless";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  eng::AppPaths::SetPersistentDataPath(dir.string());
  eng::Engine engine(std::make_unique<eng::HeadlessBackend>());
  eng::EventSystem::Install(engine);
  ember::ConfigureGame({true, false, true});
  ember::RegisterContent();
  engine.LoadSceneNow("CombatScene");
  // Past the first battle, so the first look-ups of pictures and sounds are behind.
  for (int i = 0; i < 3600; ++i) engine.Step(1.0f / 60.0f);
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  state.counters["components"] = double(engine.liveComponentCount());
}
BENCHMARK(BM_HeadlessCombatFrame)->Unit(benchmark::kMicrosecond)->Iterations(60000);

}  // namespace

BENCHMARK_MAIN();
