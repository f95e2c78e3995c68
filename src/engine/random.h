#pragma once
// The shared random generator. Range(int a, int b) draws from a included to
// b excluded (a when a == b); Range(float a, float b) includes both ends.
#include <cstdint>
#include <optional>
#include <string>

namespace eng {

struct RandomState {
  uint32_t s[4];
  bool operator==(const RandomState&) const = default;
};

class Random {
 public:
  static void InitState(int seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // [0, 1]
  static RandomState GetState();
  static void SetState(const RandomState& s);
};

// The system's tick count: milliseconds since the machine started.
int TickCountMs();

// --seed N: the shared generator starts from N, and every clock-seeded draw
// takes its seed from N, the simulated clock and a count of draws, so two
// runs with the same flags play alike. std::nullopt: the clocks as they are.
void SetRunSeed(std::optional<int> seed);
std::optional<int> RunSeed();
// The seed of a draw that the game takes from the clock (deck shuffles,
// level-up points, the checkpoint rule, a new map's seed): the system's tick
// count, or under --seed a value derived from N and the simulated clock.
int SeededTicks();
// Whole seconds since 1970-01-01 00:00 UTC for identifiers (runs, sessions);
// under --seed a fixed epoch derived from N plus the simulated seconds.
int32_t SeededSeconds();

}  // namespace eng
