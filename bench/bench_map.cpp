// One headless frame of the star map: the 13 nodes of a planet orbiting,
// their edges following, the player's ship and the open stat box.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/content.h"
#include "scenes/game_setup.h"
#include "core/save_slot.h"
#include "engine/engine.h"
#include "engine/input_driver.h"
#include "engine/paths.h"
#include "engine/ui/ui.h"
#include "map/map_manager.h"
#include "map/map_node.h"

namespace {

void BM_MapFrame(benchmark::State& state) {
  eng::AppPaths::SetPersistentDataPath("/tmp/ember-bench-map");
  eng::Engine engine(std::make_unique<eng::HeadlessBackend>());
  eng::EventSystem::Install(engine);
  ember::ConfigureGame({false, false, true});
  ember::RegisterContent();
  engine.LoadSceneNow("MapScene");
  for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
  // A beaten first node, so its neighbours glow, and one of them chosen.
  ember::MapManager* map = ember::MapManager::Instance();
  if (map && map->Current()) {
    map->Current()->SetDisabled(ember::MapNode::kBeatenTint);
    map->SetAdjacentAvailable();
    map->OnNodeClick(map->Current()->AdjacentNodes.front().get());
  }
  for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  state.counters["nodes"] = map ? double(map->AllNodes.size()) : 0;
  state.counters["components"] = double(engine.liveComponentCount());
}
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
