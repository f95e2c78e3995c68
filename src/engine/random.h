#pragma once
// The shared random generator. Range(int a, int b) draws from a included to
// b excluded (a when a == b); Range(float a, float b) includes both ends.
#include <cstdint>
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

// Milliseconds since the process started; what "the system's tick count" seeds use.
int TickCountMs();

}  // namespace eng
