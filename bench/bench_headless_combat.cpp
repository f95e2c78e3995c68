// One headless frame of a real battle, the bot playing the player's side:
// battles run back to back (and the map between them), so the average covers
// dealing, moves, hits and the victory screens as well as waiting.
//
// BM_HeadlessCombatFrame makes every picture and sound as it is first used
// (a first run on a new machine): one music loop made is worth thousands of
// frames. BM_HeadlessCombatFrameCachedArt reads them from a cache folder, as
// the game does after its first run; its first run fills the folder. Run
// each in a process of its own (--benchmark_filter), since what one made
// stays made in the process.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "content/content.h"
#include "scenes/game_setup.h"
#include "core/game_names.h"
#include "engine/audio/clip_cache.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/ui/ui.h"

namespace {

// The timed frames only, by name, for a profiler's toggle
// (valgrind --tool=callgrind --toggle-collect='*TimedFrame*').
[[gnu::noinline]] void TimedFrame(eng::Engine& engine) { engine.Step(1.0f / 60.0f); }

void RunFrames(benchmark::State& state, const std::string& cacheFolder) {
  // A folder of this process's own: two runs at once must not share a save.
  auto dir = std::filesystem::temp_directory_path() / ("emberlode-bench-headless-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  eng::AppPaths::SetPersistentDataPath(dir.string());
  eng::ClipCache::SetFolder(cacheFolder);
  // Seeded, so every run plays the same battles.
  eng::SetRunSeed(1);
  eng::Engine engine(std::make_unique<eng::HeadlessBackend>());
  eng::EventSystem::Install(engine);
  ember::ConfigureGame({true, false, true});
  ember::RegisterContent();
  engine.LoadSceneNow(ember::scenes::kCombat);
  // Past the first battle, so the first look-ups of pictures and sounds are behind.
  for (int i = 0; i < 3600; ++i) engine.Step(1.0f / 60.0f);
  for (auto _ : state) TimedFrame(engine);
  state.counters["components"] = double(engine.liveComponentCount());
  engine.Quit();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

void BM_HeadlessCombatFrame(benchmark::State& state) { RunFrames(state, ""); }
BENCHMARK(BM_HeadlessCombatFrame)->Unit(benchmark::kMicrosecond)->Iterations(60000);

std::string CacheFolder() {
  auto cache = std::filesystem::temp_directory_path() / "emberlode-bench-art-cache";
  std::filesystem::create_directories(cache);
  return cache.string();
}

void BM_HeadlessCombatFrameCachedArt(benchmark::State& state) { RunFrames(state, CacheFolder()); }
BENCHMARK(BM_HeadlessCombatFrameCachedArt)->Unit(benchmark::kMicrosecond)->Iterations(60000);

}  // namespace

BENCHMARK_MAIN();
