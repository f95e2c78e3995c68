// The UI walk on a screen of about a thousand objects: drawing runs every
// frame, hit testing on every touch.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/ui/ui.h"

using namespace eng;

namespace {

// 10 panels (each with a group) x 10 rows x 10 cells, each cell an image with
// a text label child about every third cell: ~1,450 objects.
struct Screen {
  Engine engine{std::make_unique<HeadlessBackend>(Vec2{1125, 2436})};
  Screen() {
    EventSystem::Install(engine);
    engine.NewEmptyScene("Bench");
    engine.Build([] {
      auto* root = GameObject::CreateUI("Canvas");
      root->AddComponent<Canvas>();
      for (int p = 0; p < 10; ++p) {
        auto* panel = GameObject::CreateUI("Panel" + std::to_string(p), &root->transform());
        panel->transform().Stretch();
        panel->AddComponent<UIGroup>()->alpha = 0.9f;
        panel->AddComponent<UIImage>();
        for (int r = 0; r < 10; ++r) {
          auto* row = GameObject::CreateUI("Row", &panel->transform());
          row->transform().SetAnchors({0, 0.1f * float(r)}, {1, 0.1f * float(r + 1)});
          row->transform().SetSizeDelta({0, 0});
          for (int c = 0; c < 10; ++c) {
            auto* cell = GameObject::CreateUI("Cell", &row->transform());
            cell->transform().SetAnchors({0.1f * float(c), 0}, {0.1f * float(c + 1), 1});
            cell->transform().SetSizeDelta({-4, -4});
            cell->AddComponent<UIImage>();
            if ((c + r) % 3 == 0) cell->AddComponent<Button>();
            if (c % 3 == 0) GameObject::CreateUI("Label", &cell->transform())->AddComponent<Text>()->text = "42";
          }
        }
      }
    });
    engine.Step(1 / 60.f);
  }
};

void BM_BuildDrawList(benchmark::State& state) {
  Screen s;
  size_t n = 0;
  for (auto _ : state) {
    const auto& list = BuildDrawList();
    n = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["items"] = double(n);
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

void BM_RaycastTopHit(benchmark::State& state) {
  Screen s;
  for (auto _ : state) benchmark::DoNotOptimize(RaycastTop({600, 1200}));
}
BENCHMARK(BM_RaycastTopHit)->Unit(benchmark::kMicrosecond);

// Worst case: nothing takes the touch, so every object is visited.
void BM_RaycastTopMiss(benchmark::State& state) {
  Screen s;
  auto* canvas = FindObjectOfType<Canvas>();
  for (auto* g : canvas->gameObject().GetComponentsInChildren<UIImage>()) g->raycastTarget = false;
  for (auto _ : state) benchmark::DoNotOptimize(RaycastTop({600, 1200}));
}
BENCHMARK(BM_RaycastTopMiss)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
