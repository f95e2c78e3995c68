// The capture check and the enemy's choice on crowded tables. A battle where
// nobody captures for a few hands piles cards up; these must stay in
// microseconds however many lie there. The literal walk on eight cards is
// measured alongside to show what the fast rules replace.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "battle/rules/capture.h"
#include "battle/rules/capture_oracle.h"

namespace {

using namespace ember::rules;

std::vector<int> RandomTable(std::size_t size, std::vector<int> values, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<std::size_t> pick(0, values.size() - 1);
  std::vector<int> table(size);
  for (int& v : table) v = values[pick(rng)];
  return table;
}

// With a capture: values 1 to 9 against a 10, so no equal card cuts the
// search short. Without: even values only against odd hand cards, the case
// where a removal walk never finds an exact sum and tries every order.
std::vector<int> TableWithCapture(std::size_t size) {
  return RandomTable(size, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1234u + static_cast<unsigned>(size));
}
std::vector<int> TableWithoutCapture(std::size_t size) {
  return RandomTable(size, {2, 4, 6, 8, 10}, 4321u + static_cast<unsigned>(size));
}

void BM_CaptureCheck_WithCapture(benchmark::State& state) {
  const auto table = TableWithCapture(static_cast<std::size_t>(state.range(0)));
  if (!CaptureExists(10, table)) state.SkipWithError("table has no capture");
  for (auto _ : state) benchmark::DoNotOptimize(CheckCapture(10, table));
}

void BM_CaptureCheck_WithoutCapture(benchmark::State& state) {
  const auto table = TableWithoutCapture(static_cast<std::size_t>(state.range(0)));
  if (CaptureExists(9, table)) state.SkipWithError("table has a capture");
  for (auto _ : state) benchmark::DoNotOptimize(CheckCapture(9, table));
}

void BM_EnemyChoice_WithCapture(benchmark::State& state) {
  const auto table = TableWithCapture(static_cast<std::size_t>(state.range(0)));
  const std::vector<int> hand = {10, 3, 5};
  if (ChooseEnemyMove(hand, table).capture.empty()) state.SkipWithError("no capture");
  for (auto _ : state) benchmark::DoNotOptimize(ChooseEnemyMove(hand, table));
}

void BM_EnemyChoice_WithoutCapture(benchmark::State& state) {
  const auto table = TableWithoutCapture(static_cast<std::size_t>(state.range(0)));
  const std::vector<int> hand = {9, 7, 5};
  if (!ChooseEnemyMove(hand, table).capture.empty()) state.SkipWithError("has a capture");
  for (auto _ : state) benchmark::DoNotOptimize(ChooseEnemyMove(hand, table));
}

void BM_WalkCaptureCheck_WithoutCapture(benchmark::State& state) {
  const auto table = TableWithoutCapture(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    MatchCache cache;
    benchmark::DoNotOptimize(oracle::MatchExists(9, table, 1, cache));
  }
}

void BM_WalkEnemyChoice_WithCapture(benchmark::State& state) {
  const auto table = TableWithCapture(static_cast<std::size_t>(state.range(0)));
  const std::vector<int> hand = {10, 3, 5};
  for (auto _ : state) benchmark::DoNotOptimize(oracle::ChooseCard(hand, table));
}

BENCHMARK(BM_CaptureCheck_WithCapture)->Arg(10)->Arg(20)->Arg(40);
BENCHMARK(BM_CaptureCheck_WithoutCapture)->Arg(10)->Arg(20)->Arg(40);
BENCHMARK(BM_EnemyChoice_WithCapture)->Arg(10)->Arg(20)->Arg(40);
BENCHMARK(BM_EnemyChoice_WithoutCapture)->Arg(10)->Arg(20)->Arg(40);
BENCHMARK(BM_WalkCaptureCheck_WithoutCapture)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkEnemyChoice_WithCapture)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
