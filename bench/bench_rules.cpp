// The capture check and the enemy's choice on crowded tables. A battle where
// nobody captures for a few hands piles cards up; these must stay in
// microseconds however many lie there. The literal walk on eight cards is
// measured alongside to show what the fast rules replace.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "battle/model/battle_model.h"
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

// A whole battle on the model, no engine: the player plays the enemy's
// rule too. What a balance run or a test pays per battle for the rules.
void BM_ModelBattle(benchmark::State& state) {
  std::vector<int> deck;
  for (int i = 0; i < 40; ++i) deck.push_back(i % 10 + 1);
  std::shuffle(deck.begin(), deck.end(), std::mt19937(7));
  ember::model::Fighter side;
  side.health = side.maxHealth = 60;
  side.attack = 3;
  side.defense = 2;
  std::int64_t moves = 0;
  for (auto _ : state) {
    std::size_t next = 0;
    ember::model::BattleModel m({side, side, 2, [&] { return deck[next++ % deck.size()]; }});
    m.Start();
    while (!m.Winner()) {
      if (m.CurrentTurn() == ember::TurnState::ENEMY) {
        m.EnemyMove();
      } else {
        std::vector<int> hand, table;
        for (const auto& c : m.Player().hand) hand.push_back(c.value);
        for (const auto& c : m.Table()) table.push_back(c.value);
        const EnemyChoice choice = ChooseEnemyMove(hand, table);
        if (choice.capture.empty())
          m.Lay(Side::PLAYER, *choice.hand);
        else
          m.Capture(Side::PLAYER, *choice.hand, choice.capture);
      }
      ++moves;
    }
  }
  state.counters["moves"] = benchmark::Counter(double(moves), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_ModelBattle);
BENCHMARK(BM_CaptureCheck_WithCapture)->Arg(10)->Arg(20)->Arg(40);
BENCHMARK(BM_CaptureCheck_WithoutCapture)->Arg(10)->Arg(20)->Arg(40);
BENCHMARK(BM_EnemyChoice_WithCapture)->Arg(10)->Arg(20)->Arg(40);
BENCHMARK(BM_EnemyChoice_WithoutCapture)->Arg(10)->Arg(20)->Arg(40);
BENCHMARK(BM_WalkCaptureCheck_WithoutCapture)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkEnemyChoice_WithCapture)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
