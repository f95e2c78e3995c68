// The tween step with 300 tweens running, the most a busy battle frame has.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/tween/tween.h"

using namespace eng;
using namespace eng::tween;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Target : std::enable_shared_from_this<Target> {
  float f = 0;
  Vec3 v{0, 0, 0};
};

// Plain float tweens, endless yoyo so they never finish, every ease.
void BM_UpdateAll_300FloatTweens(benchmark::State& state) {
  ResetAll();
  std::vector<float> values(300);
  for (int i = 0; i < 300; ++i) {
    float* v = &values[i];
    To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.01f * i)
        .SetEase(static_cast<Ease>(i % kEaseCount))
        .SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) {
    UpdateAll(kDt, kDt);
    benchmark::DoNotOptimize(values.data());
  }
  ResetAll();
}
BENCHMARK(BM_UpdateAll_300FloatTweens);

// Vec3 tweens, punches and shakes bound to live targets (the life check runs every write).
void BM_UpdateAll_300BoundVec3(benchmark::State& state) {
  ResetAll();
  std::vector<std::shared_ptr<Target>> targets;
  for (int i = 0; i < 300; ++i) {
    auto t = std::make_shared<Target>();
    Target* p = t.get();
    Getter<Vec3> get = [p] { return p->v; };
    Setter<Vec3> set = [p](Vec3 v) { p->v = v; };
    Tween tw = i % 3 == 0   ? To(get, set, Vec3{10, 20, 0}, 0.7f)
               : i % 3 == 1 ? Punch(get, set, Vec3{10, 0, 0}, 0.5f, 20, 1)
                            : Shake(get, set, 0.5f, Vec3{20, 20, 0}, 10, 60);
    tw.SetLoops(-1, LoopType::Restart).SetTarget(p, t->weak_from_this());
    targets.push_back(std::move(t));
  }
  for (auto _ : state) {
    UpdateAll(kDt, kDt);
    benchmark::DoNotOptimize(targets.data());
  }
  ResetAll();
}
BENCHMARK(BM_UpdateAll_300BoundVec3);

// 100 endless sequences of three tweens and two callbacks each: the timeline walk.
void BM_UpdateAll_300TweensIn100Sequences(benchmark::State& state) {
  ResetAll();
  std::vector<float> values(300);
  int calls = 0;
  for (int s = 0; s < 100; ++s) {
    auto tw = [&](int i, float d) {
      float* v = &values[i];
      return To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, d);
    };
    Sequence seq = NewSequence();
    seq.Append(tw(3 * s, 0.3f))
        .Join(tw(3 * s + 1, 0.4f))
        .AppendCallback([&calls] { ++calls; })
        .Append(tw(3 * s + 2, 0.3f))
        .InsertCallback(0.15f, [&calls] { ++calls; })
        .SetLoops(-1, s % 2 ? LoopType::Yoyo : LoopType::Restart);
  }
  for (auto _ : state) {
    UpdateAll(kDt, kDt);
    benchmark::DoNotOptimize(values.data());
  }
  benchmark::DoNotOptimize(calls);
  ResetAll();
}
BENCHMARK(BM_UpdateAll_300TweensIn100Sequences);

// Making, running and finishing short tweens: creation and recycling.
void BM_CreateRunFinish(benchmark::State& state) {
  ResetAll();
  float v = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.05f);
    UpdateAll(kDt, kDt);
  }
  ResetAll();
}
BENCHMARK(BM_CreateRunFinish);

}  // namespace

BENCHMARK_MAIN();
