// The frames around scene changes, drawn offscreen (every frame, one thread,
// as a window without a GPU draws them) while the bots play a journey from
// the title: the longest frame among the few after each change (a battle, the
// map, a new planet loading) beside the longest and the median of the others.
// Art comes from the cache folder as on any start after the first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/content.h"
#include "scenes/game_setup.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/engine.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/ui/ui.h"

namespace {

using namespace eng;

// Frames after a change that count as the change's.
constexpr int kChangeFrames = 30;

void BM_SceneChangeFrames(benchmark::State& state) {
  const int changesWanted = int(state.range(0));
  for (auto _ : state) {
    auto dir = std::filesystem::temp_directory_path() / "emberlode-bench-scenes";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    AppPaths::SetPersistentDataPath(dir.string());
    SdlBackend::Options o;
    o.offscreen = true;
    o.audio = false;
    o.drawThreads = 1;
    std::string why;
    auto b = SdlBackend::Create(o, &why);
    if (!b) {
      state.SkipWithError("no SDL back end");
      return;
    }
    Engine engine(std::move(b));
    EventSystem::Install(engine);
    ember::ConfigureGame({true, false, false, false, 0});
    ember::RegisterContent();
    SetRunSeed(1);
    using Clock = std::chrono::steady_clock;
    auto frame = [&] {
      const auto t0 = Clock::now();
      engine.Step(1.0f / 60.0f);
      return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    };
    const auto l0 = Clock::now();
    engine.LoadSceneNow("TitleScene");
    const double firstLoad = std::chrono::duration<double, std::milli>(Clock::now() - l0).count();
    std::vector<double> changeFrames, otherFrames;
    std::string longestAt;
    double longest = 0;
    const Scene* scene = &engine.activeScene();
    int sinceChange = kChangeFrames, changes = 0;
    for (int i = 0; i < 60 * 60 * 60 && changes < changesWanted; ++i) {
      const double ms = frame();
      if (&engine.activeScene() != scene) {
        scene = &engine.activeScene();
        sinceChange = 0;
        ++changes;
      }
      if (sinceChange < kChangeFrames && ms > longest) {
        longest = ms;
        longestAt = engine.activeScene().name() + " frame " + std::to_string(sinceChange) + " after the change";
      }
      if (std::getenv("EMBER_BENCH_LONG_FRAMES") && ms > 33)
        std::fprintf(stderr, "%.1f ms in %s, frame %d after a change\n", ms, engine.activeScene().name().c_str(), sinceChange);
      (sinceChange++ < kChangeFrames ? changeFrames : otherFrames).push_back(ms);
    }
    std::sort(otherFrames.begin(), otherFrames.end());
    state.counters["changes"] = changes;
    state.counters["longest_change_frame_ms"] =
        changeFrames.empty() ? 0 : *std::max_element(changeFrames.begin(), changeFrames.end());
    state.counters["longest_other_frame_ms"] = otherFrames.empty() ? 0 : otherFrames.back();
    state.counters["median_other_frame_ms"] = otherFrames.empty() ? 0 : otherFrames[otherFrames.size() / 2];
    state.counters["first_load_ms"] = firstLoad;
    state.SetLabel("longest: " + longestAt);
  }
}
BENCHMARK(BM_SceneChangeFrames)->Arg(12)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
