// Start-up cost of the generated content. The game makes RegisterArt and
// RegisterSounds at start-up; backgrounds and portraits are made per planet
// when first shown. "OneThread" is the cost on one core, "Parallel" the
// wait on this machine with the work spread over its cores.
#include <benchmark/benchmark.h>

#include "procgen/paths.h"
#include "procgen/procgen.h"

namespace {

using namespace ember::procgen;

void BM_StartupOneThread(benchmark::State& state) {
  for (auto _ : state) {
    eng::Resources res;
    RegisterArt(res, 1);
    RegisterSounds(res, 1);
    benchmark::DoNotOptimize(res.SpriteCount());
  }
}
BENCHMARK(BM_StartupOneThread)->Unit(benchmark::kMillisecond);

void BM_StartupParallel(benchmark::State& state) {
  for (auto _ : state) {
    eng::Resources res;
    RegisterArt(res, 0);
    RegisterSounds(res, 0);
    benchmark::DoNotOptimize(res.SpriteCount());
  }
}
BENCHMARK(BM_StartupParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RegisterArtOneThread(benchmark::State& state) {
  for (auto _ : state) {
    eng::Resources res;
    RegisterArt(res, 1);
    benchmark::DoNotOptimize(res.SpriteCount());
  }
}
BENCHMARK(BM_RegisterArtOneThread)->Unit(benchmark::kMillisecond);

void BM_RegisterSoundsOneThread(benchmark::State& state) {
  for (auto _ : state) {
    eng::Resources res;
    RegisterSounds(res, 1);
    benchmark::DoNotOptimize(res.LoadClip("Title Theme"));
  }
}
BENCHMARK(BM_RegisterSoundsOneThread)->Unit(benchmark::kMillisecond);

// One clip by index into the music list, then the effects as a group.
void BM_Music(benchmark::State& state) {
  const std::string& name = MusicNames()[size_t(state.range(0))];
  state.SetLabel(name);
  for (auto _ : state) benchmark::DoNotOptimize(MakeClip(name));
}
BENCHMARK(BM_Music)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_SoundEffects(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& n : SoundNames()) benchmark::DoNotOptimize(MakeClip(n));
}
BENCHMARK(BM_SoundEffects)->Unit(benchmark::kMillisecond);

// Lazy, per planet: the cost of first showing a planet.
void BM_EnsureBackground(benchmark::State& state) {
  int planet = int(state.range(0));
  state.SetLabel(PlanetName(planet));
  for (auto _ : state) {
    eng::Resources res;
    EnsureBackground(planet, res);
    benchmark::DoNotOptimize(res.SpriteCount());
  }
}
BENCHMARK(BM_EnsureBackground)->Arg(0)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);

void BM_EnsurePortraits(benchmark::State& state) {
  int planet = int(state.range(0));
  state.SetLabel(PlanetName(planet));
  for (auto _ : state) {
    eng::Resources res;
    EnsurePortraits(planet, res);
    benchmark::DoNotOptimize(res.SpriteCount());
  }
}
BENCHMARK(BM_EnsurePortraits)->Arg(0)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
