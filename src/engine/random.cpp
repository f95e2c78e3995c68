#include "engine/random.h"

#include <chrono>

namespace eng {
namespace {
// xorshift128, seeded through a 32-bit mixer so nearby seeds differ.
RandomState g_state{{0x12345678u, 0x9abcdef0u, 0x0fedcba9u, 0x87654321u}};

uint32_t Next() {
  uint32_t* s = g_state.s;
  uint32_t t = s[3];
  uint32_t x = s[0];
  s[3] = s[2];
  s[2] = s[1];
  s[1] = x;
  t ^= t << 11;
  t ^= t >> 8;
  s[0] = t ^ x ^ (x >> 19);
  return s[0];
}
}  // namespace

void Random::InitState(int seed) {
  uint32_t z = uint32_t(seed);
  for (auto& w : g_state.s) {
    z += 0x9e3779b9u;
    uint32_t v = z;
    v = (v ^ (v >> 16)) * 0x85ebca6bu;
    v = (v ^ (v >> 13)) * 0xc2b2ae35u;
    w = v ^ (v >> 16);
    if (w == 0) w = 1;
  }
}

int Random::Range(int a, int b) {
  if (a == b) return a;
  if (a > b) std::swap(a, b);  // a range given backwards still draws inside it
  uint64_t span = uint64_t(int64_t(b) - int64_t(a));
  return int(int64_t(a) + int64_t(uint64_t(Next()) % span));
}

float Random::Value() { return float(Next() >> 8) / float(0xFFFFFF); }

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

RandomState Random::GetState() { return g_state; }
void Random::SetState(const RandomState& s) { g_state = s; }

int TickCountMs() {
  static const auto start = std::chrono::steady_clock::now();
  return int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace eng
