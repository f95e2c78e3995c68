// Save-slot reads and writes and shared-variable notifications: what
// components may do every frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <memory>

#include "core/save_manager.h"
#include "core/save_slot.h"
#include "core/vars.h"
#include "engine/app_context.h"
#include "engine/paths.h"

using namespace ember;

namespace {

// A store holding the game's keys, read from an empty data folder, in a new
// run that the benchmark keeps while it measures.
[[nodiscard]] std::unique_ptr<eng::AppContext> FillStore() {
  auto run = std::make_unique<eng::AppContext>();
  // The folder is made and its save file deleted only on the first call in the process; later
  // calls reuse the path and write the keys again.
  static const std::string dir = [] {
    auto d = std::filesystem::temp_directory_path() / "ember-bench-core";
    std::filesystem::create_directories(d);
    std::filesystem::remove(d / "SaveData.dat");
    return d.string();
  }();
  eng::AppPaths::SetPersistentDataPath(dir);
  SaveManager::SetData("SaveDataRefresh", 1.0f);
  SaveDataGeneric<TutorialStage>("TutorialProgress", TutorialStage::FINISHED);
  for (const char* k : {"GDPR", "firstComet", "justWon", "moonCometExists"}) SaveDataGeneric<bool>(k, false);
  for (const char* k : {"MasterVolume", "MusicVolume", "SFXVolume"}) SaveDataGeneric<float>(k, 1.0f);
  for (const char* k : {"planetNumber", "MapSeed", "CurNode", "moonNum", "runID"}) SaveDataGeneric<int32_t>(k, 3);
  SaveDataGeneric<IntListPtr>("defeatedNodes", std::make_shared<IntList>(IntList{1, 2, 3}));
  SaveDataGeneric<IntArrayPtr>("currentInfoSave", std::make_shared<IntArray>(11, 5));
  SaveDataGeneric<StringListPtr>("skillsSave", std::make_shared<StringList>(StringList{"Modifiers/Plus1_Modifier"}));
  return run;
}

void BM_SlotReadInt(benchmark::State& state) {
  auto run = FillStore();
  SaveDataGeneric<int32_t> planet("planetNumber");
  // The slot is made outside the loop, so a pass times Value() alone; DoNotOptimize keeps the
  // compiler from dropping the unused result.
  for (auto _ : state) benchmark::DoNotOptimize(planet.Value());
}
BENCHMARK(BM_SlotReadInt);

void BM_SlotReadList(benchmark::State& state) {
  auto run = FillStore();
  SaveDataGeneric<IntListPtr> defeated("defeatedNodes");
  for (auto _ : state) benchmark::DoNotOptimize(defeated.Value());
}
BENCHMARK(BM_SlotReadList);

// A slot made on the spot with a default, as many components do.
void BM_SlotWithDefaultThenRead(benchmark::State& state) {
  auto run = FillStore();
  // FillStore has already stored 3 under this key, so the default is given for a key that exists,
  // and a pass pays for making the slot as well as reading it.
  for (auto _ : state) benchmark::DoNotOptimize(SaveDataGeneric<int32_t>("planetNumber", 0).Value());
}
BENCHMARK(BM_SlotWithDefaultThenRead);

void BM_SlotWriteInt(benchmark::State& state) {
  auto run = FillStore();
  SaveDataGeneric<int32_t> node("CurNode");
  int32_t i = 0;
  // Counting up from 1 makes each write differ from the one before, so no pass stores an unchanged
  // value.
  for (auto _ : state) node.SetValue(++i);
}
BENCHMARK(BM_SlotWriteInt);

void BM_VarWriteNotifies(benchmark::State& state) {
  intVar level("playerLevel", 1);
  // 64 bits because the total outgrows an int: with one listener, adding 1, 2, 3 and so on passes
  // 2,147,483,647 at the 65,536th write.
  int64_t sum = 0;
  for (int i = 0; i < state.range(0); ++i) level.OnChange.Add([&sum](int v) { sum += v; });
  int v = 0;
  for (auto _ : state) level.SetValue(++v);
  benchmark::DoNotOptimize(sum);
}
// No listeners gives the bare cost of a write; one and four show what listeners add.
BENCHMARK(BM_VarWriteNotifies)->Arg(0)->Arg(1)->Arg(4);

}  // namespace

BENCHMARK_MAIN();
